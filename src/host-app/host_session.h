// One run of the editor: its application, its add-ins, and the wiring that turns what the
// editor shows into console output. A restart ends the run and starts another on the same
// settings, as quitting and starting the editor again would.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/host/addin_loader.h"
#include "platform/host/application.h"

namespace tabrix::hostapp {

class HostSession {
  public:
    // Uses the process-wide settings store (its file set by the caller).
    HostSession();
    ~HostSession();

    // Creates the application from the saved settings and connects the add-ins that load at
    // start-up.
    void Start();
    // The orderly end (add-ins told and disconnected), or with `crash` the end of an editor
    // that died: no add-in is called, nothing more is saved.
    void Stop(bool crash);
    // The orderly end when the process ends next: the pages still open are left to the end of
    // the process, as tearing down a large page's tree node by node would only delay the exit.
    void StopAtExit();
    bool Running() const { return app_ != nullptr; }
    // Between two commands: the add-in libraries that are no longer in use and say they can
    // go are unloaded.
    void Idle();

    host::Application& App() const;
    host::AddinLoader& Addins() const;
    // Registers and connects an add-in library, or disconnects and unregisters it.
    void RegisterAddin(const std::string& library);
    void UnregisterAddin(const std::string& library);

    // Trace mode: page changes, imports and the errors the add-in's procedures suppress are
    // printed.
    void SetTrace(bool on);
    bool Trace() const { return trace_; }

    // Page paths of scripts: relative ones are taken inside the open web, when there is one.
    std::filesystem::path PagePath(const std::string& text) const;

  private:
    std::shared_ptr<host::Application> app_;
    std::unique_ptr<host::AddinLoader> addins_;
    bool trace_ = false;
};

}  // namespace tabrix::hostapp
