// The editor's settings file as the editor reads it at start-up: the add-in registry's records
// and the command-bar layout, whatever bytes the file holds. Every record read back is written
// into a new file and read again unchanged; the layout the editor loaded, once written by the
// editor itself, loads again as it was and with nothing to report; a layout of another format
// is told again at every start and never written. (The add-in's own setting, read over a whole
// start of the editor, has the target addin_settings.)
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_finding.h"
#include "fuzz_scratch_folder.h"
#include "platform/host/addin_registry.h"
#include "platform/host/command_bars.h"
#include "platform/win/settings_store.h"

namespace {

namespace fs = std::filesystem;
namespace host = tabrix::host;
namespace win = tabrix::win;

bool SameRecord(const host::AddinRecord& a, const host::AddinRecord& b) {
    return a.progId == b.progId && a.friendlyName == b.friendlyName &&
           a.description == b.description && a.loadBehavior == b.loadBehavior && a.path == b.path;
}

void DescribeControls(const host::CommandBarControls& controls, std::string& out) {
    out += '(';
    for (const auto& c : controls.All()) {
        const host::CommandBarControl::Properties& p = c->Props();
        out += std::to_string(p.type) + ' ' + std::to_string(p.id) + ' ' + p.caption + '\n' +
               std::to_string(p.beginGroup) + std::to_string(p.visible) + ' ' +
               std::to_string(p.style) + ' ' + std::to_string(p.faceId) + ';';
        if (p.type == host::ControlType::Popup) {
            DescribeControls(*c->Controls(), out);
        }
    }
    out += ')';
}

// Every bar and control of a layout that is saved, as one text.
std::string Describe(const host::CommandBars& bars) {
    std::string out;
    for (const auto& bar : bars.All()) {
        out += bar->Name() + '\n' + std::to_string(bar->Position()) + ' ' +
               std::to_string(bar->BuiltIn());
        DescribeControls(*bar->Controls(), out);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fs::path& folder = fuzzing::Scratch().Path();
    const fs::path file = folder / "settings.ini";
    const fs::path copy = folder / "copy.ini";
    fs::remove(copy);
    fuzzing::PutFile(file, bytes);
    win::UseSettingsFile(file);
    win::SettingsStore& store = win::Settings();

    // The add-in registry: each record written anew reads back as it was.
    const std::vector<host::AddinRecord> records = host::RegisteredAddins(store);
    std::map<std::string, int> uses;
    for (const host::AddinRecord& record : records) {
        ++uses[record.progId];
    }
    win::SettingsStore copied(copy);
    for (const host::AddinRecord& record : records) {
        host::RegisterAddin(record, copied);
    }
    for (const host::AddinRecord& again : host::RegisteredAddins(copied)) {
        if (uses[again.progId] != 1) {
            continue;  // a name the damaged file holds twice: either record may stand
        }
        bool found = false;
        for (const host::AddinRecord& record : records) {
            found = found || SameRecord(record, again);
        }
        if (!found) {
            fuzzing::Finding("a registry record did not read back as it was written");
        }
    }

    // The layout as the editor loads it, then as it loads what it wrote itself.
    const auto layout = store.Section("Tabrix Host", "Command Bars");
    const auto format = std::find_if(layout.begin(), layout.end(),
                                     [](const auto& kv) { return kv.first == "Format"; });
    const bool otherFormat = format != layout.end() && format->second != "1";
    int reports = 0;
    std::string first;
    {
        const auto bars = host::CommandBars::Load(store, [&](const std::string&) { ++reports; });
        first = Describe(*bars);
    }
    reports = 0;
    {
        const auto bars = host::CommandBars::Load(store, [&](const std::string&) { ++reports; });
        if (Describe(*bars) != first || reports != (otherFormat ? 1 : 0)) {
            fuzzing::Finding(
                "the editor's own layout did not load back as it was, or was reported damaged");
        }
        if (otherFormat && store.Section("Tabrix Host", "Command Bars") != layout) {
            fuzzing::Finding("a layout of another format was written over");
        }
    }

    return 0;
}
