// What an add-in library gives the editor, and what the editor gives it.
//
// An add-in is a shared library with four entry points of C linkage:
//
//   extern "C" std::int32_t DllGetClassObject(const char* progId,
//                                             tabrix::host::IDTExtensibility2** object);
//       Creates the add-in object of the class registered under progId and stores it in
//       *object: kS_OK, or kClassNotAvailable for a class the library does not have. The
//       object is the library's; the editor deletes it (through the virtual destructor) after
//       disconnecting it, before it unloads the library.
//   extern "C" std::int32_t DllCanUnloadNow();
//       kS_OK when no object of the library is alive, else kS_FALSE.
//   extern "C" std::int32_t DllRegisterServer();
//       Records the library's classes in the editor's add-in registry (addin_registry.h:
//       RegisterAddin), with their load behaviour; kS_OK or kE_FAIL.
//   extern "C" std::int32_t DllUnregisterServer();
//       Removes those records (UnregisterAddin); kS_OK or kE_FAIL.
//
// At start-up the editor loads every registered add-in whose load behaviour is 3, creates its
// object and calls OnConnection with the application (an Object that is a host::Application:
// view it with std::dynamic_pointer_cast), then OnStartupComplete. At the end it calls
// OnBeginShutdown and OnDisconnection. A running add-in can also reach the application through
// host::RunningApplication() (application.h). An exception thrown out of an entry point or a
// connection method makes the editor report the add-in and go on without it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/object.h"

namespace tabrix::host {

// Results of the entry points.
inline constexpr std::int32_t kS_OK = 0;
inline constexpr std::int32_t kS_FALSE = 1;
inline constexpr std::int32_t kE_FAIL = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kClassNotAvailable = static_cast<std::int32_t>(0x80040111u);

// Why an add-in is connected.
enum ext_ConnectMode : std::int32_t {
    ext_cm_AfterStartup = 0,  // connected while the editor runs (ticked in its add-in list)
    ext_cm_Startup = 1,       // loaded at the editor's start-up
    ext_cm_External = 2,
    ext_cm_CommandLine = 3,
};

// Why an add-in is disconnected.
enum ext_DisconnectMode : std::int32_t {
    ext_dm_HostShutdown = 0,  // the editor ends
    ext_dm_UserClosed = 1,    // unticked (unregistered) while the editor runs
};

// The values the editor passes along with each call; always empty here.
using CustomArray = std::vector<std::string>;

// The add-in instance that the editor passes to OnConnection.
class AddIn : public Object {
  public:
    AddIn(std::string progId, std::string description)
        : progId_(std::move(progId)), description_(std::move(description)) {}
    const std::string& ProgId() const { return progId_; }
    const std::string& Description() const { return description_; }
    bool Connect() const { return connected_; }
    void SetConnect(bool connected) { connected_ = connected; }

  private:
    std::string progId_, description_;
    bool connected_ = false;
};

// The connection interface every add-in object implements.
class IDTExtensibility2 {
  public:
    virtual ~IDTExtensibility2();  // out of line: the type's identity lives in the platform
    virtual void OnConnection(std::shared_ptr<Object> Application, ext_ConnectMode ConnectMode,
                              std::shared_ptr<Object> AddInInst, CustomArray& custom) = 0;
    virtual void OnDisconnection(ext_DisconnectMode RemoveMode, CustomArray& custom) = 0;
    virtual void OnAddInsUpdate(CustomArray& custom) = 0;
    virtual void OnStartupComplete(CustomArray& custom) = 0;
    virtual void OnBeginShutdown(CustomArray& custom) = 0;
};

// The entry points' types, as the editor finds them by name.
using DllGetClassObjectFn = std::int32_t (*)(const char* progId, IDTExtensibility2** object);
using DllCanUnloadNowFn = std::int32_t (*)();
using DllRegisterServerFn = std::int32_t (*)();
using DllUnregisterServerFn = std::int32_t (*)();

}  // namespace tabrix::host
