// The per-user settings store: texts by application, section and key.
//
// The store is an INI-style text file, by default "settings.ini" in the folder "tabrix" of the
// user's configuration folder ($XDG_CONFIG_HOME, or ~/.config). Every read goes to the file, so
// two stores on one file, or two processes, always see the same values. Every write replaces
// the whole file at once (a temporary file beside it, then a rename): a crash during a write
// leaves either the old store or the new one, never a half-written file.
//
// Layout of the file: a section line "[APPLICATION|SECTION]" followed by "KEY=VALUE" lines.
// Characters that would break a line ("%", CR, LF, and "|", "]" in names, "=" in keys, a
// leading "[", "#" or ";") are written as "%XX". Lines the reader does not understand are
// skipped, so a damaged file still gives every value it holds intact.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tabrix::win {

class SettingsStore {
  public:
    explicit SettingsStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/tabrix/settings.ini, or ~/.config/tabrix/settings.ini.
    static std::filesystem::path DefaultFile();

    const std::filesystem::path& File() const { return file_; }

    // The value of a key, or none when the key, its section or the whole file is absent.
    std::optional<std::string> Find(std::string_view application, std::string_view section,
                                    std::string_view key) const;
    // The value of a key; "" when the key, its section or the whole file is absent.
    std::string Get(std::string_view application, std::string_view section,
                    std::string_view key) const;
    // Sets one key (creating the file and its folder when needed). Throws rt::Error when the
    // file cannot be written; the store is then as it was.
    void Save(std::string_view application, std::string_view section, std::string_view key,
              std::string_view value);
    // Removes one key; a missing key is no error.
    void Delete(std::string_view application, std::string_view section, std::string_view key);
    // Removes a whole section; a missing section is no error.
    void DeleteSection(std::string_view application, std::string_view section);
    // Replaces a section by these keys and values in one write.
    void ReplaceSection(std::string_view application, std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& values);

    // The keys of a section and the sections of an application, in file order.
    std::vector<std::pair<std::string, std::string>> Section(std::string_view application,
                                                             std::string_view section) const;
    std::vector<std::string> Sections(std::string_view application) const;

  private:
    struct Entry {
        std::string application, section;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    std::vector<Entry> Read() const;
    void Write(const std::vector<Entry>& entries) const;

    std::filesystem::path file_;
};

// The process-wide store that the host and its add-ins share. It starts on
// SettingsStore::DefaultFile(); the console's --settings and tests move it elsewhere.
SettingsStore& Settings();
void UseSettingsFile(const std::filesystem::path& file);

// The editor platform's setting functions, on the process-wide store.
std::string GetSetting(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view fallback = "");
void SaveSetting(std::string_view application, std::string_view section, std::string_view key,
                 std::string_view value);
void DeleteSetting(std::string_view application, std::string_view section, std::string_view key);

}  // namespace tabrix::win
