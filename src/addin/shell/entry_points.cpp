// The library's entry points, by which the editor registers, creates and unloads the add-in.
#include <cstdint>
#include <cstring>

#include "addin/shared/AModule.h"
#include "addin/shared/forms.h"
#include "addin/shell/Connect.h"
#include "platform/host/addin_interface.h"
#include "platform/host/addin_registry.h"
#include "platform/rt/error.h"

namespace host = tabrix::host;

// The add-in is built with hidden visibility; these are what the editor looks up by name.
#define TABRIX_ENTRY_POINT __attribute__((visibility("default")))

extern "C" {

TABRIX_ENTRY_POINT std::int32_t DllGetClassObject(const char* progId,
                                                  host::IDTExtensibility2** object) {
    if (progId == nullptr || object == nullptr || std::strcmp(progId, Connect::kProgId) != 0) {
        return host::kClassNotAvailable;
    }
    *object = new Connect();
    return host::kS_OK;
}

// A loaded dialog is a live object too: its code may still run (a dialog stays loaded when the
// add-in is disconnected while the editor runs).
TABRIX_ENTRY_POINT std::int32_t DllCanUnloadNow() {
    return Connect::LiveObjects() == 0 && !Forms::AnyLoaded() ? host::kS_OK : host::kS_FALSE;
}

// For a host that keeps the library mapped (a coverage-guided test process cannot unmap code it
// counts): puts the add-in's own state back as a fresh load of the library finds it, new dialog
// objects included. Refused, and nothing changed, while DllCanUnloadNow answers no.
TABRIX_ENTRY_POINT std::int32_t DllResetState() {
    if (DllCanUnloadNow() != host::kS_OK || !Forms::Renew()) {
        return host::kS_FALSE;
    }
    AModule::HostApp.reset();
    AModule::TargetSwatch = nullptr;
    return host::kS_OK;
}

TABRIX_ENTRY_POINT std::int32_t DllRegisterServer() {
    const bool ok = tabrix::rt::Step([] {
        host::AddinRecord record;
        record.progId = Connect::kProgId;
        record.friendlyName = "Korvel Media Tabrix";
        record.description = "Tabrix for the page editor";
        record.loadBehavior = host::kLoadAtStartup;
        record.path = host::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
        host::RegisterAddin(record);
    });
    return ok ? host::kS_OK : host::kE_FAIL;
}

TABRIX_ENTRY_POINT std::int32_t DllUnregisterServer() {
    const bool ok = tabrix::rt::Step([] { host::UnregisterAddin(Connect::kProgId); });
    return ok ? host::kS_OK : host::kE_FAIL;
}

}  // extern "C"
