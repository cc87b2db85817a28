/*
 * Loads add-in libraries with dlopen and drives their objects through the connection interface.
 * libraries_ holds each opened library once, keyed by canonical path, and loaded_ holds each
 * connected add-in with its object, its AddIn instance and its library handle. Connect, reached
 * from LoadAtStartup or RegisterLibrary, opens or reuses a library, creates the object and calls
 * OnConnection; Disconnect and Release undo this, and FreeUnusedLibraries and CloseLibraries
 * unload handles. Shutdown tells the add-ins before ending; Abandon, which the destructor runs,
 * releases objects without calling them. Add-in failures go to Report and the rest carry on, while
 * register and unregister throw rt::Error.
 */
#include "platform/host/addin_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "platform/rt/number.h"
#include "platform/win/form.h"
#include "platform/win/settings_store.h"

namespace tabrix::host {
namespace fs = std::filesystem;

namespace {

// Negative results print as their unsigned bit pattern.
std::string ResultText(std::int32_t result) {
    return "0x" + rt::Hex(static_cast<std::uint32_t>(result));
}

fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(path, ec);
    // If canonicalizing fails, an absolute normalized path still gives a key that compares.
    return ec ? fs::absolute(path).lexically_normal() : c;
}

// Why a library file cannot be loaded, when its kind already tells; "" for a regular file.
// (Opening a FIFO or a device as a library could hang or read anything.)
std::string FileProblem(const fs::path& path) {
    rt::FileSystem& files = rt::Files();
    std::string magic;
    try {
        const rt::FileKind kind = rt::KindOf(files, path);
        if (kind == rt::FileKind::Missing) {
            return "no such file";
        }
        if (kind == rt::FileKind::Folder) {
            return "it is a folder, not a library";
        }
        if (kind != rt::FileKind::File) {
            return "it is not a regular file";
        }
        // Four bytes are read to compare with the ELF magic number; a shorter file yields a
        // shorter string and fails the test.
        magic = files.Read(path, 4);
    } catch (const rt::Error&) {
        return "it cannot be read";
    }
    if (magic !=
        "\x7f"
        "ELF") {
        return "it is not a library";
    }
    return "";
}

std::string ExceptionText() {
    try {
        // Rethrows the exception being handled, so it works only inside a catch handler, where
        // every caller here calls it.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown exception";
    }
}

}  // namespace

AddinLoader::AddinLoader(std::shared_ptr<Object> application, win::SettingsStore& store,
                         Reporter report)
    : application_(std::move(application)), store_(store), report_(std::move(report)) {}

AddinLoader::~AddinLoader() {
    Abandon();
}

void AddinLoader::Report(const std::string& message) const {
    // Without a reporter, messages go to standard error.
    if (report_) {
        report_(message);
    } else {
        std::cerr << "tabrix-host: " << message << '\n';
    }
}

void* AddinLoader::OpenLibrary(const std::string& path, std::string& error) {
    // With the canonical key, one library reached by two paths is opened once; a known key returns
    // its handle with no new file check.
    const std::string key = Canonical(path).string();
    for (const Library& l : libraries_) {
        if (l.path == key) {
            return l.handle;
        }
    }
    error = FileProblem(key);
    if (!error.empty()) {
        return nullptr;
    }
    // Clears any earlier message, so the dlerror below belongs to this dlopen.
    dlerror();
    // RTLD_NOW resolves every symbol at open, so an unresolved one fails here, and RTLD_LOCAL
    // keeps the library's symbols from other libraries' lookups.
    void* handle = dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* text = dlerror();
        error = text != nullptr ? text : "it cannot be loaded";
        // The loader names the file first; the report names it already.
        if (error.compare(0, key.size() + 2, key + ": ") == 0) {
            error.erase(0, key.size() + 2);
        }
        return nullptr;
    }
    libraries_.push_back({key, handle});
    return handle;
}

bool AddinLoader::Connect(const AddinRecord& record, ext_ConnectMode mode) {
    // A progId already connected is a no-op that counts as success; no second object is made.
    for (const Loaded& l : loaded_) {
        if (l.record.progId == record.progId) {
            return true;
        }
    }
    const std::string who = "add-in " + record.progId + ": ";
    if (record.path.empty()) {
        Report(who + "no library is recorded");
        return false;
    }
    std::string error;
    // Once opened, the library stays in libraries_ even when a later step fails, until it is freed
    // or closed.
    void* library = OpenLibrary(record.path, error);
    if (library == nullptr) {
        Report(who + "cannot load " + record.path + ": " + error);
        return false;
    }
    auto getClassObject =
        reinterpret_cast<DllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    if (getClassObject == nullptr) {
        Report(who + record.path + " has no entry point DllGetClassObject");
        return false;
    }
    Loaded loaded{record, library, nullptr,
                  std::make_shared<AddIn>(record.progId, record.description)};
    try {
        IDTExtensibility2* object = nullptr;
        const std::int32_t result = getClassObject(record.progId.c_str(), &object);
        // Ownership is taken before the result is checked, so an object returned with a failure
        // result is still freed.
        loaded.object.reset(object);
        if (result != kS_OK || object == nullptr) {
            Report(who + "the library gives no object of this class (" + ResultText(result) + ")");
            return false;
        }
        CustomArray custom;
        // Marked connected before OnConnection, so the add-in sees itself connected during the
        // call; the catch clears it.
        loaded.instance->SetConnect(true);
        loaded.object->OnConnection(application_, mode, loaded.instance, custom);
    } catch (...) {
        Report(who + "failed to connect: " + ExceptionText());
        loaded.instance->SetConnect(false);
        // Destroying the object may throw too; that second failure is reported through
        // rt::ReportCaught.
        try {
            loaded.object.reset();
        } catch (...) {
            rt::ReportCaught();
        }
        return false;
    }
    // Only an object whose OnConnection returned is kept.
    loaded_.push_back(std::move(loaded));
    return true;
}

void AddinLoader::LoadAtStartup() {
    std::vector<AddinRecord> records;
    try {
        // If the registry cannot be read, no add-in loads at start-up.
        records = RegisteredAddins(store_);
    } catch (...) {
        Report("cannot read the add-in registry: " + ExceptionText());
        return;
    }
    for (const AddinRecord& record : records) {
        if (record.loadBehavior == kLoadAtStartup) {
            Connect(record, ext_cm_Startup);
        }
    }
    // OnStartupComplete comes only after every start-up connection is tried, once for each add-in
    // then connected.
    for (Loaded& l : loaded_) {
        try {
            CustomArray custom;
            l.object->OnStartupComplete(custom);
        } catch (...) {
            Report("add-in " + l.record.progId + ": OnStartupComplete failed: " + ExceptionText());
        }
    }
}

void AddinLoader::Release(Loaded& loaded) {
    // The instance is marked disconnected before the object is destroyed.
    loaded.instance->SetConnect(false);
    try {
        loaded.object.reset();
    } catch (...) {
        Report("add-in " + loaded.record.progId + ": failed to end: " + ExceptionText());
    }
}

bool AddinLoader::Disconnect(const std::string& progId, ext_DisconnectMode mode) {
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if (it->record.progId == progId) {
            try {
                CustomArray custom;
                // A failing OnDisconnection is reported; the add-in is released and removed all
                // the same.
                it->object->OnDisconnection(mode, custom);
            } catch (...) {
                Report("add-in " + progId + ": OnDisconnection failed: " + ExceptionText());
            }
            Release(*it);
            // The erase ends the search, as it invalidates the iterator.
            loaded_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<AddinRecord> AddinLoader::RecordsOf(const fs::path& library) const {
    std::vector<AddinRecord> found;
    const fs::path wanted = Canonical(library);
    // A registry read failure here is not caught and reaches the caller.
    for (const AddinRecord& r : RegisteredAddins(store_)) {
        if (!r.path.empty() && Canonical(r.path) == wanted) {
            found.push_back(r);
        }
    }
    return found;
}

void AddinLoader::CallServerEntry(const fs::path& library, const char* entry) {
    std::string error;
    // The library is kept open even if its entry point is missing or fails.
    void* handle = OpenLibrary(library.string(), error);
    if (handle == nullptr) {
        throw rt::Error(rt::kErrFileNotFound, "cannot load " + library.string() + ": " + error);
    }
    // Both server entries take no arguments and return a result, so one pointer type serves for
    // both.
    auto call = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, entry));
    if (call == nullptr) {
        throw rt::Error(rt::kErrNotSupported, library.string() + " has no entry point " + entry);
    }
    std::int32_t result = kE_FAIL;
    try {
        result = call();
    } catch (...) {
        throw rt::Error(rt::kErrInvalidCall, std::string(entry) + " of " + library.string() +
                                                 " failed: " + ExceptionText());
    }
    if (result != kS_OK) {
        throw rt::Error(rt::kErrInvalidCall, std::string(entry) + " of " + library.string() +
                                                 " failed (" + ResultText(result) + ")");
    }
}

void AddinLoader::RegisterLibrary(const fs::path& library) {
    CallServerEntry(library, "DllRegisterServer");
    // Only records whose library path resolves to this file count; none after a successful
    // registration is an error.
    const auto records = RecordsOf(library);
    if (records.empty()) {
        throw rt::Error(rt::kErrInvalidCall, library.string() + " registered no add-in");
    }
    for (const AddinRecord& r : records) {
        // A failed connection is reported, not thrown.
        Connect(r, ext_cm_AfterStartup);
    }
}

void AddinLoader::UnregisterLibrary(const fs::path& library) {
    // Records are read before DllUnregisterServer removes them; a progId not connected is skipped
    // by Disconnect.
    for (const AddinRecord& r : RecordsOf(library)) {
        Disconnect(r.progId, ext_dm_UserClosed);
    }
    CallServerEntry(library, "DllUnregisterServer");
    FreeUnusedLibraries();
}

bool AddinLoader::InUse(void* handle) const {
    return std::any_of(loaded_.begin(), loaded_.end(),
                       [handle](const Loaded& l) { return l.library == handle; });
}

void AddinLoader::FreeUnusedLibraries() {
    for (auto it = libraries_.begin(); it != libraries_.end();) {
        // The default keeps the library: one in use, one without the entry point, or one whose
        // answer threw.
        std::int32_t answer = kS_FALSE;
        if (!InUse(it->handle)) {
            // A library without the entry point cannot say, and stays to the end.
            if (auto canUnload =
                    reinterpret_cast<DllCanUnloadNowFn>(dlsym(it->handle, "DllCanUnloadNow"))) {
                try {
                    answer = canUnload();
                } catch (...) {
                    Report("DllCanUnloadNow of " + it->path + " failed: " + ExceptionText());
                }
            }
        }
        if (answer == kS_OK) {
            dlclose(it->handle);
            it = libraries_.erase(it);
        } else {
            ++it;
        }
    }
}

void AddinLoader::Shutdown() {
    for (Loaded& l : loaded_) {
        try {
            CustomArray custom;
            l.object->OnBeginShutdown(custom);
        } catch (...) {
            Report("add-in " + l.record.progId + ": OnBeginShutdown failed: " + ExceptionText());
        }
    }
    while (!loaded_.empty()) {
        // Disconnect erases the front each time, so the loop ends; OnBeginShutdown has by then
        // reached every add-in.
        Disconnect(loaded_.front().record.progId, ext_dm_HostShutdown);
    }
    CloseLibraries();
}

void AddinLoader::Abandon() {
    for (Loaded& l : loaded_) {
        Release(l);
    }
    loaded_.clear();
    CloseLibraries();
}

void AddinLoader::CloseLibraries() {
    // With no library opened, forms are not touched and the hook does not run.
    if (libraries_.empty()) {
        return;
    }
    // The editor ends: its add-ins' dialogs go as a process's windows do, running nothing.
    win::DiscardAllForms();
    // The hook runs once, after the forms are discarded and before the first library is unloaded.
    if (beforeUnload_) {
        beforeUnload_();
    }
    // Newest first, so that each library's own references go before it.
    for (auto it = libraries_.rbegin(); it != libraries_.rend(); ++it) {
        if (auto canUnload =
                reinterpret_cast<DllCanUnloadNowFn>(dlsym(it->handle, "DllCanUnloadNow"))) {
            try {
                // The answer is ignored.
                canUnload();  // asked as the editor asks; at its end it unloads either way
            } catch (...) {
                rt::ReportCaught();
            }
        }
        dlclose(it->handle);
    }
    libraries_.clear();
}

std::vector<std::string> AddinLoader::Connected() const {
    std::vector<std::string> ids;
    // Ids come in the order of connection.
    for (const Loaded& l : loaded_) {
        ids.push_back(l.record.progId);
    }
    return ids;
}

}  // namespace tabrix::host
