// The per-user settings store: texts by application, section and key.
//
// The store is an INI-style text file, by default "settings.ini" in the folder "tabrix" of the
// user's configuration folder ($XDG_CONFIG_HOME, or ~/.config). Every read goes to the file, so
// two stores on one file, or two processes, always see the same values. Every write replaces
// the whole file at once (a temporary file beside it, then a rename): a crash during a write
// leaves either the old store or the new one, never a half-written file.
//
// Several editors share the file. Every write takes the lock of the lock file beside it (its
// name + ".lock"), reads the file again and changes only the one section it was asked to
// change: what another editor wrote meanwhile stays, and every other section keeps its bytes
// exactly, lines this store does not understand included. While another editor holds the lock,
// a write waits a few seconds, then fails with rt::Error kErrPermission and changes nothing.
//
// Layout of the file: a section line "[APPLICATION|SECTION]" followed by "KEY=VALUE" lines.
// Characters that would break a line ("%", CR, LF, and "|", "]" in names, "=" in keys, a
// leading "[", "#" or ";") are written as "%XX". Lines the reader does not understand are
// skipped, so a damaged file still gives every value it holds intact.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tabrix::win {

class SettingsStore {
  public:
    using Keys = std::vector<std::pair<std::string, std::string>>;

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
    void ReplaceSection(std::string_view application, std::string_view section, const Keys& values);
    // The one way every write goes: under the file's lock, `change` is handed the section's
    // keys as the file holds them now and returns whether it changed them; the section is then
    // written back, and nothing else. It runs under the lock, so it must not wait for anything.
    void UpdateSection(std::string_view application, std::string_view section,
                       const std::function<bool(Keys& keys)>& change);

    // The keys of a section and the sections of an application, in file order.
    Keys Section(std::string_view application, std::string_view section) const;
    std::vector<std::string> Sections(std::string_view application) const;

  private:
    // A section line with the lines up to the next one (or the lines before the first), as the
    // file holds them, and the keys read from them.
    struct Block {
        std::string text;
        bool named = false;  // false: the lines before any section, or a damaged section line
        std::string application, section;
        Keys keys;
        bool Is(std::string_view app, std::string_view sec) const;
    };
    static std::vector<Block> Parse(std::string_view bytes);
    // Sets a key, matched without regard to case, or adds it at the end.
    static void SetKey(Keys& keys, std::string key, std::string value);
    // The file's sections, each once (a section written twice reads as one).
    std::vector<Block> Read() const;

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
