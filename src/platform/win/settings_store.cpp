#include "platform/win/settings_store.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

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

std::vector<SettingsStore::Entry> SettingsStore::Read() const {
    std::vector<Entry> entries;
    const std::optional<std::string> bytes = rt::ReadIfExists(rt::Files(), file_);
    if (!bytes) {
        return entries;  // no store yet: every key is absent
    }
    std::istringstream in(*bytes);
    std::string line;
    Entry* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            const std::size_t bar = line.find('|');
            current = nullptr;
            if (line.back() != ']' || bar == std::string::npos) {
                continue;  // damaged section line: its keys are skipped with it
            }
            std::string application = rt::PercentDecoded(std::string_view(line).substr(1, bar - 1));
            std::string section =
                rt::PercentDecoded(std::string_view(line).substr(bar + 1, line.size() - bar - 2));
            for (Entry& e : entries) {
                if (rt::EqualsNoCase(e.application, application) &&
                    rt::EqualsNoCase(e.section, section)) {
                    current = &e;
                }
            }
            if (current == nullptr) {
                entries.push_back(Entry{std::move(application), std::move(section), {}});
                current = &entries.back();
            }
            continue;
        }
        const std::size_t eq = line.find('=');
        if (current == nullptr || eq == std::string::npos) {
            continue;
        }
        std::string key = rt::PercentDecoded(std::string_view(line).substr(0, eq));
        std::string value = rt::PercentDecoded(std::string_view(line).substr(eq + 1));
        bool replaced = false;
        for (auto& [k, v] : current->keys) {
            if (rt::EqualsNoCase(k, key)) {
                v = value;
                replaced = true;
            }
        }
        if (!replaced) {
            current->keys.emplace_back(std::move(key), std::move(value));
        }
    }
    return entries;
}

void SettingsStore::Write(const std::vector<Entry>& entries) const {
    std::ostringstream text;
    text << "# Tabrix settings: [application|section], then key=value lines.\n";
    for (const Entry& e : entries) {
        if (e.keys.empty()) {
            continue;
        }
        text << '[' << NameText(e.application) << '|' << NameText(e.section) << "]\n";
        for (const auto& [key, value] : e.keys) {
            text << Escape(key, "=", true) << '=' << Escape(value, "", false) << '\n';
        }
    }

    rt::FileSystem& files = rt::Files();
    // A store that already holds exactly this text is left as it is: the command bars and the
    // add-ins write their whole layout at every change, often unchanged, and each write is
    // synced to disk. A store that cannot be read is written, which tells its own error.
    std::optional<std::string> held;
    try {
        held = rt::ReadIfExists(files, file_);
    } catch (const rt::Error&) {
    }
    if (held && *held == text.str()) {
        return;
    }
    // A folder that cannot be made shows in the replacement's own error.
    rt::Step([&] { rt::CreateFolders(files, file_.parent_path()); });
    rt::ReplaceFile(files, file_, text.str(), 0600);
}

std::optional<std::string> SettingsStore::Find(std::string_view application,
                                               std::string_view section,
                                               std::string_view key) const {
    for (const Entry& e : Read()) {
        if (rt::EqualsNoCase(e.application, application) && rt::EqualsNoCase(e.section, section)) {
            for (const auto& [k, v] : e.keys) {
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
    std::vector<Entry> entries = Read();
    Entry* target = nullptr;
    for (Entry& e : entries) {
        if (rt::EqualsNoCase(e.application, application) && rt::EqualsNoCase(e.section, section)) {
            target = &e;
        }
    }
    if (target == nullptr) {
        entries.push_back(Entry{std::string(application), std::string(section), {}});
        target = &entries.back();
    }
    for (auto& [k, v] : target->keys) {
        if (rt::EqualsNoCase(k, key)) {
            v = std::string(value);
            Write(entries);
            return;
        }
    }
    target->keys.emplace_back(std::string(key), std::string(value));
    Write(entries);
}

void SettingsStore::Delete(std::string_view application, std::string_view section,
                           std::string_view key) {
    std::vector<Entry> entries = Read();
    bool changed = false;
    for (Entry& e : entries) {
        if (rt::EqualsNoCase(e.application, application) && rt::EqualsNoCase(e.section, section)) {
            std::erase_if(e.keys, [&](const auto& kv) {
                const bool match = rt::EqualsNoCase(kv.first, key);
                changed = changed || match;
                return match;
            });
        }
    }
    if (changed) {
        Write(entries);
    }
}

void SettingsStore::DeleteSection(std::string_view application, std::string_view section) {
    std::vector<Entry> entries = Read();
    const std::size_t before = entries.size();
    std::erase_if(entries, [&](const Entry& e) {
        return rt::EqualsNoCase(e.application, application) && rt::EqualsNoCase(e.section, section);
    });
    if (entries.size() != before) {
        Write(entries);
    }
}

void SettingsStore::ReplaceSection(std::string_view application, std::string_view section,
                                   const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<Entry> entries = Read();
    std::erase_if(entries, [&](const Entry& e) {
        return rt::EqualsNoCase(e.application, application) && rt::EqualsNoCase(e.section, section);
    });
    entries.push_back(Entry{std::string(application), std::string(section), values});
    Write(entries);
}

std::vector<std::pair<std::string, std::string>> SettingsStore::Section(
    std::string_view application, std::string_view section) const {
    for (Entry& e : Read()) {
        if (rt::EqualsNoCase(e.application, application) && rt::EqualsNoCase(e.section, section)) {
            return std::move(e.keys);
        }
    }
    return {};
}

std::vector<std::string> SettingsStore::Sections(std::string_view application) const {
    std::vector<std::string> names;
    for (Entry& e : Read()) {
        if (rt::EqualsNoCase(e.application, application) && !e.keys.empty()) {
            names.push_back(std::move(e.section));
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
