// The store of favourite tables: the index "ftabfav.dat" (one line "[" name "](" description
// ")" CR LF per saved favourite), the table files "TableFavs/<name>.gmv" and the image folders
// "TabImages/<name>/". Both favourite dialogs list, save, read and delete through it. Every
// file is replaced in one step (rt::ReplaceFile), through a scratch file of a unique name.
//
// Reading the index: a line ends at CR LF or a lone CR (a lone LF belongs to the line); its
// name is the text between its first "[" and the next "]", its description the text between
// its first "(" and the next ")". A line with a name is a favourite line; it is listed only
// while its table file exists. A name reaches a path only when it is letters, digits and
// blanks; any other stored name is listed (when a table file of exactly that name is in
// TableFavs) and its line can be deleted, but no path is built from it.
//
// Every editor process shares these files. A save or deletion is made under the store's lock
// ("ftabfav.lock" in the add-in folder), from its re-read of the index to its last rename, so
// no line another editor wrote is lost; listing and reading take no lock. A save swaps a
// favourite's table file and image folder in, recorded beforehand in "ftabfav.pending": when an
// editor dies between two of its steps, the next save or deletion (under the lock) completes
// the swap, so a table file is never left with another save's pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tables/stores/store_files.h"
#include "tables/stores/store_result.h"

namespace tabrix::tables {

inline constexpr std::string_view kFavIndexFile = "ftabfav.dat";
inline constexpr std::string_view kTableFavsFolder = "TableFavs";
inline constexpr std::string_view kTabImagesFolder = "TabImages";
inline constexpr std::string_view kTableFileExtension = ".gmv";
inline constexpr std::string_view kFavIndexLockFile = "ftabfav.lock";
inline constexpr std::string_view kFavSwapFile = "ftabfav.pending";
// The header the Add Table To Favourites dialog writes into a new index: a line, then an empty
// line.
inline constexpr std::string_view kFavIndexHeader = "Favourite Tables Data File\r\r\n";
inline constexpr std::string_view kNoTableAtCursorMessage =
    "You must have your cursor in a table\rto save it to favourites!";

// One line of the index as read, and its two parts.
struct FavouriteIndexLine {
    std::string Text;  // the whole line, without its end
    std::string Name;
    std::string Description;
};

// The lines of an index's bytes (Windows-1252), by the reading rules above.
std::vector<FavouriteIndexLine> ReadIndexLines(std::string_view bytes);
// The bytes of the line a save appends, CR LF included: always exactly one index line, as each
// line break in the description (CR LF, CR or LF) is written as a blank. A description character
// Windows-1252 cannot hold is written as "?".
std::string FormatIndexLine(std::string_view name, std::string_view description);

// One listed favourite: its name, its whole index line, and the line's place in the index
// (counted from 0 over all lines).
struct FavouriteEntry {
    std::string Name;
    std::string Line;
    std::int32_t LineIndex = 0;
};

// A picture the save copies into the favourite's image folder, under the name the stored HTML
// uses for it.
struct FavouritePicture {
    std::filesystem::path Source;
    std::string Name;
};

// Chooses the names pictures get in one favourite's image folder: a picture keeps its web file
// name unless another picture of this save took it already, when it gets the first free
// "<stem>_<n><extension>" (n from 2). The same source always gets the same name, and is copied
// once.
class FavouritePictureNames {
  public:
    // The name for a picture, and whether it is new to this save (to be copied).
    std::string NameFor(const std::filesystem::path& source, std::string_view webName);
    // The pictures to copy, in the order they were first met.
    const std::vector<FavouritePicture>& Pictures() const { return pictures_; }

  private:
    std::map<std::filesystem::path, std::string> bySource_;
    std::set<std::string> taken_;
    std::vector<FavouritePicture> pictures_;
};

enum class IndexCreation { WithHeader, Empty };

class FavTablesStore {
  public:
    explicit FavTablesStore(std::filesystem::path addinFolder,
                            tabrix::rt::FileSystem& fs = tabrix::rt::Files());

    // Creates a missing index: with the header (Add Table To Favourites) or empty (Insert Table
    // From Favourites). An existing index is left as it is.
    void EnsureIndex(IndexCreation creation);

    // The favourite lines whose table file exists, in index order. An index that cannot be
    // read (or is no regular file) lists nothing.
    std::vector<FavouriteEntry> List() const;

    // True for a name a favourite can be saved under (`AModule.IsAlphaNumeric`); blanks at
    // either end are part of the name.
    static bool IsValidName(std::string_view name);

    // Saves a favourite: makes TableFavs and TabImages when they are missing, copies the
    // pictures into a new image folder, then, under the lock, writes the table file, puts the
    // new image folder in place of an older one of the name (whose files go), and appends the
    // index line to the index as it stands then (a second line for a name already listed). A
    // picture that cannot be copied is passed over. The save fails when a folder cannot be
    // made, the lock cannot be had, the index cannot be read, or the table file or the index
    // line cannot be written; it then leaves the store as it was. A name IsValidName refuses
    // fails at once.
    StoreResult Save(std::string_view name, std::string_view description,
                     std::string_view tableHtml, const std::vector<FavouritePicture>& pictures);

    // Deletes the favourite a dialog listed at `position` from the index line `line`: under the
    // lock, the index is read again and the line removed is the listed line at that position
    // when it is still `line`, else the first listed line equal to it (every other line is
    // kept, each ended by CR LF); then its table file and its image folder with its files go.
    // The deletion fails, changing nothing, when the lock cannot be had, the index cannot be
    // read or replaced, or no listed line is `line` any more (kErrFileNotFound).
    StoreResult Delete(std::int32_t position, std::string_view line);

    // The stored HTML of a favourite (the closing CR LF included); nothing when the name reaches
    // no path or the file cannot be read.
    std::optional<std::string> ReadTable(std::string_view name) const;
    // The pictures of a favourite's image folder, sorted by name, whatever their names; empty
    // when the name reaches no path or the folder does not exist.
    std::vector<std::filesystem::path> ImageFiles(std::string_view name) const;

    std::filesystem::path IndexFile() const { return folder_ / kFavIndexFile; }
    std::filesystem::path LockFile() const { return folder_ / kFavIndexLockFile; }
    // Paths of a favourite's files, for a valid name only.
    std::optional<std::filesystem::path> TableFile(std::string_view name) const;
    std::optional<std::filesystem::path> ImageFolder(std::string_view name) const;

  private:
    struct Swap;
    // Completes a swap an editor left unfinished (under the lock).
    void Repair();
    // Renames the parts of a recorded swap into place, skipping those that are there already.
    void FinishSwap(const Swap& swap);
    // Removes what a finished swap leaves: the older image folder, then the record.
    void ClearSwap(const Swap& swap);
    // The index's bytes: empty when missing; a failure to read it is thrown.
    std::string ReadIndex() const;
    // The names of the table files in TableFavs (none when it cannot be listed).
    std::set<std::string> TableFileNames() const;
    // The favourites listed from these lines.
    std::vector<FavouriteEntry> Listed(const std::vector<FavouriteIndexLine>& lines) const;

    std::filesystem::path folder_;
    tabrix::rt::FileSystem& fs_;
};

}  // namespace tabrix::tables
