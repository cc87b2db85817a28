#include "platform/win/settings_store.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "platform/rt/number.h"
#include "platform/rt/text.h"

namespace tabrix::win {
namespace fs = std::filesystem;

namespace {

// Writes the characters of `specials`, "%" and every control character as "%XX"; with
// `guardStart`, a leading "[", "#" or ";" too, so a key never reads back as a section or comment.
std::string Escape(std::string_view text, std::string_view specials, bool guardStart) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool leading = guardStart && i == 0 && (c == '[' || c == '#' || c == ';');
        if (c < 0x20 || c == 0x7F || c == '%' ||
            specials.find(static_cast<char>(c)) != std::string_view::npos || leading) {
            out += '%';
            out += rt::HexByte(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string NameText(std::string_view name) {
    return Escape(name, "|]", true);
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {}

fs::path SettingsStore::DefaultFile() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = fs::path(home) / ".config";
    } else {
        base = fs::temp_directory_path();
    }
    return base / "tabrix" / "settings.ini";
}

namespace {

// The text of a section line and its keys, as this store writes them.
std::string SectionText(std::string_view application, std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& keys) {
    if (keys.empty()) {
        return "";
    }
    std::string text = '[' + NameText(application) + '|' + NameText(section) + "]\n";
    for (const auto& [key, value] : keys) {
        text += Escape(key, "=", true) + '=' + Escape(value, "", false) + '\n';
    }
    return text;
}

// Adds `text` after `out` on a line of its own, even when `out` ends without a line end.
void AppendLines(std::string& out, std::string_view text) {
    if (!text.empty() && !out.empty() && out.back() != '\n') {
        out += '\n';
    }
    out += text;
}

}  // namespace

std::vector<SettingsStore::Block> SettingsStore::Parse(std::string_view bytes) {
    std::vector<Block> blocks(1);  // what comes before the first section line
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view raw = bytes.substr(start, end - start);
        start = end;
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\n') {
            line.remove_suffix(1);
        }
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty() && line[0] == '[') {
            blocks.emplace_back();
            const std::size_t bar = line.find('|');
            // A damaged section line names no section: its keys are skipped with it.
            if (line.back() == ']' && bar != std::string_view::npos) {
                blocks.back().named = true;
                blocks.back().application = rt::PercentDecoded(line.substr(1, bar - 1));
                blocks.back().section =
                    rt::PercentDecoded(line.substr(bar + 1, line.size() - bar - 2));
            }
            blocks.back().text = raw;
            continue;
        }
        Block& current = blocks.back();
        current.text += raw;
        const std::size_t eq = line.find('=');
        if (!current.named || line.empty() || line[0] == '#' || line[0] == ';' ||
            eq == std::string_view::npos) {
            continue;
        }
        std::string key = rt::PercentDecoded(line.substr(0, eq));
        std::string value = rt::PercentDecoded(line.substr(eq + 1));
        SetKey(current.keys, std::move(key), std::move(value));
    }
    return blocks;
}

void SettingsStore::SetKey(Keys& keys, std::string key, std::string value) {
    for (auto& [k, v] : keys) {
        if (rt::EqualsNoCase(k, key)) {
            v = std::move(value);
            return;
        }
    }
    keys.emplace_back(std::move(key), std::move(value));
}

bool SettingsStore::Block::Is(std::string_view app, std::string_view sec) const {
    return named && rt::EqualsNoCase(application, app) && rt::EqualsNoCase(section, sec);
}

std::vector<SettingsStore::Block> SettingsStore::Read() const {
    const std::optional<std::string> bytes = rt::ReadIfExists(rt::Files(), file_);
    if (!bytes) {
        return {};  // no store yet: every key is absent
    }
    // A section written twice reads as one, its later keys over the earlier ones.
    std::vector<Block> sections;
    for (Block& block : Parse(*bytes)) {
        if (!block.named) {
            continue;
        }
        const auto same = std::find_if(sections.begin(), sections.end(), [&](const Block& b) {
            return b.Is(block.application, block.section);
        });
        if (same == sections.end()) {
            sections.push_back(std::move(block));
            continue;
        }
        for (auto& [key, value] : block.keys) {
            SetKey(same->keys, std::move(key), std::move(value));
        }
    }
    return sections;
}

void SettingsStore::UpdateSection(std::string_view application, std::string_view section,
                                  const std::function<bool(Keys& keys)>& change) {
    rt::FileSystem& files = rt::Files();
    const fs::path folder = file_.parent_path();
    if (rt::KindOf(files, folder) == rt::FileKind::Missing) {
        // No folder, so no store: a change that adds nothing needs neither.
        Keys none;
        if (!change(none)) {
            return;
        }
        // A folder that cannot be made shows in the lock's own error.
        rt::Step([&] { rt::CreateFolders(files, folder); });
    }
    // From the re-read to the rename, no other editor writes the file: what it wrote since this
    // process last read it is in the text read here, and stays.
    const auto lock = rt::LockStore(files, fs::path(file_.string() + ".lock"), 0600);
    const std::optional<std::string> held = rt::ReadIfExists(files, file_);
    const std::vector<Block> blocks = Parse(held.value_or(std::string()));
    const Block* first = nullptr;
    Keys keys;
    for (const Block& block : blocks) {
        if (block.Is(application, section)) {
            first = first != nullptr ? first : &block;
            for (const auto& [key, value] : block.keys) {
                SetKey(keys, key, value);
            }
        }
    }
    if (!change(keys)) {
        return;
    }
    // Every other section, and every line this store does not understand, stays as it stands,
    // byte for byte; the changed section takes the place of its first appearance.
    std::string text =
        held ? "" : "# Tabrix settings: [application|section], then key=value lines.\n";
    const std::string changed = first != nullptr
                                    ? SectionText(first->application, first->section, keys)
                                    : SectionText(application, section, keys);
    bool placed = false;
    for (const Block& block : blocks) {
        if (block.Is(application, section)) {
            if (!placed) {
                AppendLines(text, changed);
                placed = true;
            }
            continue;
        }
        AppendLines(text, block.text);
    }
    if (!placed) {
        AppendLines(text, changed);
    }
    // Each write is synced to disk: one that would leave the file as it is is not made.
    if (held && *held == text) {
        return;
    }
    rt::ReplaceFile(files, file_, text, 0600);
}

std::optional<std::string> SettingsStore::Find(std::string_view application,
                                               std::string_view section,
                                               std::string_view key) const {
    for (const Block& b : Read()) {
        if (b.Is(application, section)) {
            for (const auto& [k, v] : b.keys) {
                if (rt::EqualsNoCase(k, key)) {
                    return v;
                }
            }
        }
    }
    return std::nullopt;
}

std::string SettingsStore::Get(std::string_view application, std::string_view section,
                               std::string_view key) const {
    return Find(application, section, key).value_or(std::string());
}

void SettingsStore::Save(std::string_view application, std::string_view section,
                         std::string_view key, std::string_view value) {
    UpdateSection(application, section, [&](Keys& keys) {
        const Keys before = keys;
        SetKey(keys, std::string(key), std::string(value));
        return keys != before;
    });
}

void SettingsStore::Delete(std::string_view application, std::string_view section,
                           std::string_view key) {
    UpdateSection(application, section, [&](Keys& keys) {
        return std::erase_if(keys,
                             [&](const auto& kv) { return rt::EqualsNoCase(kv.first, key); }) > 0;
    });
}

void SettingsStore::DeleteSection(std::string_view application, std::string_view section) {
    UpdateSection(application, section, [](Keys& keys) {
        const bool had = !keys.empty();
        keys.clear();
        return had;
    });
}

void SettingsStore::ReplaceSection(std::string_view application, std::string_view section,
                                   const Keys& values) {
    UpdateSection(application, section, [&](Keys& keys) {
        if (keys == values) {
            return false;
        }
        keys = values;
        return true;
    });
}

SettingsStore::Keys SettingsStore::Section(std::string_view application,
                                           std::string_view section) const {
    for (Block& b : Read()) {
        if (b.Is(application, section)) {
            return std::move(b.keys);
        }
    }
    return {};
}

std::vector<std::string> SettingsStore::Sections(std::string_view application) const {
    std::vector<std::string> names;
    for (Block& b : Read()) {
        if (rt::EqualsNoCase(b.application, application) && !b.keys.empty()) {
            names.push_back(std::move(b.section));
        }
    }
    return names;
}

namespace {

std::mutex& StoreMutex() {
    static std::mutex m;
    return m;
}

// Never destroyed and never moved, so a reference to it stays good for the whole process.
SettingsStore& CurrentStore() {
    static SettingsStore* store = new SettingsStore(SettingsStore::DefaultFile());
    return *store;
}

}  // namespace

SettingsStore& Settings() {
    std::lock_guard lock(StoreMutex());
    return CurrentStore();
}

void UseSettingsFile(const fs::path& file) {
    std::lock_guard lock(StoreMutex());
    CurrentStore() = SettingsStore(file);
}

std::string GetSetting(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view fallback) {
    return Settings().Find(application, section, key).value_or(std::string(fallback));
}

void SaveSetting(std::string_view application, std::string_view section, std::string_view key,
                 std::string_view value) {
    Settings().Save(application, section, key, value);
}

void DeleteSetting(std::string_view application, std::string_view section, std::string_view key) {
    Settings().Delete(application, section, key);
}

}  // namespace tabrix::win
