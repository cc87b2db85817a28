// The store of named table configurations: "tablefav.dat" (one FavTableRecord per
// configuration, in the order of saving) and one folder "FavImages/<name>/" per configuration
// holding the copy of its background image.
//
// The store keeps nothing between calls: each operation reads the file afresh. A file that
// cannot be read (or is no regular file) lists nothing, and a save or deletion that fails at any
// step leaves "tablefav.dat" as it was: it is replaced in one step (rt::ReplaceFile).
//
// Every editor process shares these files: a save or deletion is made under the store's lock
// ("tablefav.lock" in the add-in folder), from its re-read of the records to its last change,
// so no record another editor wrote is lost. Listing and loading take no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/stores/fav_table_record.h"
#include "tables/stores/store_files.h"
#include "tables/stores/store_result.h"

namespace tabrix::tables {

inline constexpr std::string_view kFavConfigFile = "tablefav.dat";
inline constexpr std::string_view kFavImagesFolder = "FavImages";
inline constexpr std::string_view kFavConfigLockFile = "tablefav.lock";

// One entry of a list of configurations: the name shown (trimmed) and the record it was listed
// from (counted from 0 in the file).
struct FavConfigEntry {
    std::string Name;
    std::int32_t Record = 0;
};

// Every whole record of the file, in file order, with its place and its marker.
struct StoredFavConfig {
    FavTableRecord Record;
    std::int32_t Index = 0;
    bool Deleted = false;
};

// The outcome of the checks on a name typed for a new configuration.
enum class NewNameCheck { Accepted, NoName, Invalid, Duplicate };
inline constexpr std::string_view kNoNameMessage = "Table Not Saved. No Name Given.";
inline constexpr std::string_view kDuplicateNameMessage =
    "That Favourite Configuration Name Already Exists.";

// A picture of the open web found for the image text: its web file name and its local path.
struct WebImage {
    std::string Name;
    std::filesystem::path LocalPath;
};
// Looks up the web file whose name or URL is the image text; nothing when there is none.
using FindWebImage = std::function<std::optional<WebImage>(std::string_view imageText)>;

class FavConfigStore {
  public:
    explicit FavConfigStore(std::filesystem::path addinFolder,
                            tabrix::rt::FileSystem& fs = tabrix::rt::Files());

    // The configurations in file order, leaving out records marked deleted; a name of blanks
    // only gives an empty entry. A missing or unreadable file gives none.
    std::vector<FavConfigEntry> List() const;
    // Every whole record, marked or not, for listing rules of other dialogs.
    std::vector<StoredFavConfig> Records() const;
    // The record a list entry stands for; nothing when it cannot be read.
    std::optional<FavTableRecord> Load(const FavConfigEntry& entry) const;

    // The checks a typed name passes before a save: not empty; letters, digits and blanks only,
    // with no blank at either end, not blanks only, at most 50 characters; not a listed name
    // (case-sensitive).
    static NewNameCheck CheckNewName(std::string_view name,
                                     const std::vector<FavConfigEntry>& listed);

    // Saves a configuration as the next record (over a trailing piece shorter than a record).
    // The image text (the dialog's background image) decides the image field: fewer than 2
    // characters keep none (blanks); a text beginning "HTTP" leaves the field unset; otherwise
    // the web file found for it is copied into the configuration's folder under the name the
    // record keeps (a copy that fails is passed over); a picture whose name the record's code
    // page cannot hold fails the save, for the reason 'Bad file name "NAME"', before anything
    // changes. The save fails when the file cannot be read or replaced, or the lock cannot be
    // had; it then leaves the store as it was, the
    // image copy and the folder it made removed. FavImages is made when missing. The name is
    // expected to have passed CheckNewName.
    StoreResult Save(FavTableRecord record, std::string_view imageText, const FindWebImage& find);

    // Removes every record whose trimmed name is `name` (marked or not), then the
    // configuration's image folder with its files, all under the lock. Fails, having changed
    // nothing, when the lock cannot be had or the file cannot be read or replaced.
    StoreResult Delete(std::string_view name);

    // The image folder of a configuration, for a name that may reach one (letters, digits and
    // inner blanks); nothing for any other name, so a stored "../x" reaches nothing.
    std::optional<std::filesystem::path> ImageFolder(std::string_view name) const;
    // The files of an existing image folder, sorted by name, whatever their names; empty when
    // the name reaches no folder or the folder does not exist.
    std::vector<std::filesystem::path> ImageFiles(std::string_view name) const;

    std::filesystem::path File() const { return folder_ / kFavConfigFile; }
    std::filesystem::path LockFile() const { return folder_ / kFavConfigLockFile; }

  private:
    // The file's bytes; empty when it does not exist; nothing when it cannot be read.
    std::optional<std::string> ReadBytes() const;

    std::filesystem::path folder_;
    tabrix::rt::FileSystem& fs_;
};

}  // namespace tabrix::tables
