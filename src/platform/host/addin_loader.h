// Loading, connecting and unloading the editor's add-ins (see addin_interface.h).
//
// Each library is opened once, however many add-ins it holds. A library none of whose add-ins
// is connected stays while its DllCanUnloadNow answers no (an object of it is alive: a dialog
// of it still loaded counts) and is closed once it answers yes: after an unregistering, and
// whenever the editor is idle (FreeUnusedLibraries). At the end (Shutdown or Abandon) the
// add-ins' dialogs are discarded without running any event of theirs, the editor unbinds every
// event sink through the before-unload hook, and then every library is closed: an add-in that
// forgets to unbind a sink must never leave the editor holding code that is gone.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/addin_interface.h"
#include "platform/host/addin_registry.h"

namespace tabrix::win {
class SettingsStore;
}

namespace tabrix::host {

class AddinLoader {
  public:
    using Reporter = std::function<void(const std::string& message)>;

    // `application` is what OnConnection receives; `report` is told of every add-in that
    // fails (by default: a line on stderr).
    AddinLoader(std::shared_ptr<Object> application, win::SettingsStore& store,
                Reporter report = {});
    // Abandons whatever is still loaded.
    ~AddinLoader();
    AddinLoader(const AddinLoader&) = delete;
    AddinLoader& operator=(const AddinLoader&) = delete;

    // Connects every registered add-in with load behaviour 3, then tells each connected one
    // that start-up is complete. One that fails is reported and skipped.
    void LoadAtStartup();

    // Connects one add-in; false (and a report) when it cannot be loaded or connected.
    bool Connect(const AddinRecord& record, ext_ConnectMode mode);
    // Disconnects one add-in by ProgID; false when it is not connected.
    bool Disconnect(const std::string& progId, ext_DisconnectMode mode);

    // Registers the add-ins of a library (its DllRegisterServer) and connects them at once.
    // Fails with rt::Error when the library cannot be loaded or registers nothing.
    void RegisterLibrary(const std::filesystem::path& library);
    // Disconnects the add-ins of a library and unregisters them (its DllUnregisterServer).
    void UnregisterLibrary(const std::filesystem::path& library);

    // The orderly end: OnBeginShutdown to each, then OnDisconnection to each, then the
    // objects go and the libraries are closed.
    void Shutdown();
    // The end of an editor that died: no add-in is called; objects and libraries just go.
    void Abandon();

    // Asks each library none of whose add-ins is connected whether it can go, and closes those
    // that answer yes.
    void FreeUnusedLibraries();

    // Runs at the end, after the add-in objects and dialogs are gone and before any library is
    // closed.
    void SetBeforeUnload(std::function<void()> hook) { beforeUnload_ = std::move(hook); }

    // ProgIDs of the connected add-ins, in connection order.
    std::vector<std::string> Connected() const;

  private:
    struct Loaded {
        AddinRecord record;
        void* library = nullptr;
        std::unique_ptr<IDTExtensibility2> object;
        std::shared_ptr<AddIn> instance;
    };
    void Report(const std::string& message) const;
    void* OpenLibrary(const std::string& path, std::string& error);
    void Release(Loaded& loaded);
    void CloseLibraries();
    bool InUse(void* handle) const;
    // Runs DllRegisterServer or DllUnregisterServer of a library; rt::Error when it fails.
    void CallServerEntry(const std::filesystem::path& library, const char* entry);
    std::vector<AddinRecord> RecordsOf(const std::filesystem::path& library) const;

    std::shared_ptr<Object> application_;
    win::SettingsStore& store_;
    Reporter report_;
    std::function<void()> beforeUnload_;
    std::vector<Loaded> loaded_;
    struct Library {
        std::string path;  // canonical
        void* handle = nullptr;
    };
    std::vector<Library> libraries_;  // each opened once
};

}  // namespace tabrix::host
