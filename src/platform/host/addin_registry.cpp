/*
 * Stores each add-in as one settings section named by the "Addins\" prefix plus its ProgID under
 * kAddinKey, and reads every such section back into records. Registering replaces the whole
 * section and unregistering deletes it, so a record never keeps keys from an earlier registration.
 * ModulePathOf asks the dynamic loader which shared library holds an address and returns that path
 * made absolute and normal.
 */
#include "platform/host/addin_registry.h"

#include <dlfcn.h>

#include <charconv>
#include <filesystem>

#include "platform/win/settings_store.h"

namespace tabrix::host {

namespace {

constexpr std::string_view kSectionPrefix = "Addins\\";

std::string SectionOf(std::string_view progId) {
    return std::string(kSectionPrefix) + std::string(progId);
}

}  // namespace

void RegisterAddin(const AddinRecord& record) {
    RegisterAddin(record, win::Settings());
}

void RegisterAddin(const AddinRecord& record, win::SettingsStore& store) {
    store.ReplaceSection(kAddinKey, SectionOf(record.progId),
                         {{"FriendlyName", record.friendlyName},
                          {"Description", record.description},
                          {"LoadBehavior", std::to_string(record.loadBehavior)},
                          {"Path", record.path}});
}

void UnregisterAddin(std::string_view progId) {
    UnregisterAddin(progId, win::Settings());
}

void UnregisterAddin(std::string_view progId, win::SettingsStore& store) {
    store.DeleteSection(kAddinKey, SectionOf(progId));
}

std::vector<AddinRecord> RegisteredAddins(const win::SettingsStore& store) {
    std::vector<AddinRecord> records;
    for (const std::string& section : store.Sections(kAddinKey)) {
        // A section no longer than the prefix (just "Addins\") has no ProgID, and one without the
        // prefix belongs to something else; both are skipped.
        if (section.size() <= kSectionPrefix.size() ||
            section.compare(0, kSectionPrefix.size(), kSectionPrefix) != 0) {
            continue;
        }
        AddinRecord r;
        r.progId = section.substr(kSectionPrefix.size());
        // Starts at 0, not the struct's default kLoadAtStartup, so a section with no LoadBehavior
        // key is not connected at start-up.
        r.loadBehavior = 0;
        // Keys other than these four are ignored; if a key appears twice, the later value wins.
        for (const auto& [key, value] : store.Section(kAddinKey, section)) {
            if (key == "FriendlyName") {
                r.friendlyName = value;
            } else if (key == "Description") {
                r.description = value;
            } else if (key == "Path") {
                r.path = value;
            } else if (key == "LoadBehavior") {
                std::int32_t n = 0;
                const auto [end, ec] =
                    std::from_chars(value.data(), value.data() + value.size(), n);
                // The whole value must be a number: "3" reads 3, while "3x", " 3" or "" read 0.
                r.loadBehavior = ec == std::errc() && end == value.data() + value.size() ? n : 0;
            }
        }
        records.push_back(std::move(r));
    }
    return records;
}

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return "";
    }
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, ec);
    // If the path cannot be made absolute, the loader's name is returned unchanged.
    return ec ? std::string(info.dli_fname) : path.lexically_normal().string();
}

}  // namespace tabrix::host
