// The editor's add-in registry, kept in the settings store.
//
// Each add-in is one section "Addins\PROGID" of the application kAddinKey, with the keys
// "FriendlyName", "Description", "LoadBehavior" (3: load at start-up) and "Path" (the library).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::win {
class SettingsStore;
}

namespace tabrix::host {

// The editor's add-in key.
inline constexpr std::string_view kAddinKey = "HKEY_CURRENT_USER\\Software\\PageEditor";

// Load behaviour: connected at every start of the editor.
inline constexpr std::int32_t kLoadAtStartup = 3;

struct AddinRecord {
    std::string progId;
    std::string friendlyName;
    std::string description;
    std::int32_t loadBehavior = kLoadAtStartup;
    std::string path;  // the library
};

// Records (or replaces) an add-in; the default store is the process-wide one.
void RegisterAddin(const AddinRecord& record);
void RegisterAddin(const AddinRecord& record, win::SettingsStore& store);
// Removes an add-in's record; a missing record is no error.
void UnregisterAddin(std::string_view progId);
void UnregisterAddin(std::string_view progId, win::SettingsStore& store);

// Every recorded add-in, in the order of the store. A load behaviour that is no number reads 0.
std::vector<AddinRecord> RegisteredAddins(const win::SettingsStore& store);

// The path of the shared library that holds `address` (a function or object of it), as the
// loader opened it; "" when it cannot be told. An add-in's DllRegisterServer records its own
// path with it.
std::string ModulePathOf(const void* address);

}  // namespace tabrix::host
