// How the add-in's stores use the platform's files (rt::FileSystem): reading a store file,
// the names a store may build paths from, the files of an image folder, removing one, the lock
// every change of a store is made under, and the scratch folders a change prepares in.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/file_system.h"
#include "tables/stores/store_result.h"

namespace tabrix::tables {

// The most a store reads of one of its files. The stores read their files whole, so a file far
// beyond what the add-in ever writes (a damaged disk, a file put there by mistake) is refused as
// unreadable instead of being read into memory: an index or configuration file holds one short
// line or record a favourite, so tens of megabytes are millions of them; a table file holds a
// table of a page, and no page the host opens in the memory of a usual machine comes near a
// gigabyte (a page needs about 40 bytes of memory a byte to open).
constexpr std::size_t kStoreFileLimit = std::size_t{32} << 20;  // ftabfav.dat, tablefav.dat
constexpr std::size_t kTableFileLimit = std::size_t{1} << 30;   // TableFavs/<name>.gmv

// A store file's bytes: empty when it does not exist. Any other failure is thrown, and a path
// that is not a regular file (a FIFO, a device, a socket, a folder) is unreadable: it is never
// opened for reading, so nothing waits on it. A file over `limit` bytes is unreadable too
// (kErrPathFileAccess); no more than `limit` and one bytes of it are read.
std::string ReadStoreFile(tabrix::rt::FileSystem& fs, const std::filesystem::path& file,
                          std::size_t limit = kStoreFileLimit);
// The same for a file that must be there: a missing one is thrown as well.
std::string ReadWholeStoreFile(tabrix::rt::FileSystem& fs, const std::filesystem::path& file,
                               std::size_t limit);

// The store's lock could not be had: another editor held it past the wait, or the lock file
// could not be made. Its reason is the error's text without the lock file's path.
class StoreLockRefused : public tabrix::rt::Error {
  public:
    StoreLockRefused(const tabrix::rt::Error& error, std::string reason)
        : tabrix::rt::Error(error.number(), error.what()), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

// The lock of a store (rt::LockStore), held until the returned lock goes; StoreLockRefused when
// it cannot be had.
std::unique_ptr<tabrix::rt::FileLock> TakeStoreLock(tabrix::rt::FileSystem& fs,
                                                    const std::filesystem::path& lockFile);

// A new, empty folder in `parent` under a scratch name ("~tbx", eight letters or digits, then
// `ending`, such as ".new"), which no stored name can reach and no listing shows.
std::filesystem::path MakeScratchFolder(tabrix::rt::FileSystem& fs,
                                        const std::filesystem::path& parent,
                                        std::string_view ending);

// Makes a store's folder when nothing has its name; anything there already is left for the
// store's later steps to take or refuse (a link to a folder is taken).
void MakeMissingFolder(tabrix::rt::FileSystem& fs, const std::filesystem::path& folder);

// True for a folder name MakeScratchFolder gives with `ending`.
bool IsScratchFolderName(std::string_view name, std::string_view ending);
// Removes the scratch folders of `parent` (names of MakeScratchFolder with one of `endings`)
// that nobody changed for the file seam's stale age: a save killed while it prepared or swapped
// them; a living save's folder is far younger. Failures are passed over.
void RemoveStaleScratchFolders(tabrix::rt::FileSystem& fs, const std::filesystem::path& parent,
                               std::initializer_list<std::string_view> endings);

// Inside a catch-all of a store change: the failure the exception being handled stands for, an
// rt::Error itself or an allocation that found no memory as "Out of memory"; anything else is a
// fault of the code and is thrown on.
StoreResult CaughtStoreFailure();

// True for a file name that stays inside its folder (not empty, ".", ".." and no "/").
bool IsPlainFileName(std::string_view name);

// The files of a folder as a file list shows them: every plain file but the file seam's scratch
// files (no other file is hidden), sorted by name; none when the folder does not exist or cannot
// be listed.
std::vector<std::filesystem::path> VisibleFiles(tabrix::rt::FileSystem& fs,
                                                const std::filesystem::path& folder);

// Removes a folder with the plain files in it; anything else left in it keeps the folder.
// Failures of single files are passed over; returns true when the folder is gone.
bool RemoveFolderWithFiles(tabrix::rt::FileSystem& fs, const std::filesystem::path& folder);

// What a store operation changed so far, so that a failed one can leave the store as it was:
// the files it wrote, with what they held before (nothing for a new file), and the folders it
// made. Each change is made in one step and thrown when it fails (having changed nothing).
class StoreChanges {
  public:
    explicit StoreChanges(tabrix::rt::FileSystem& fs) : fs_(fs) {}

    // Replaces `file` by `bytes` (rt::ReplaceFile).
    void Replace(const std::filesystem::path& file, std::string_view bytes);
    // Copies `from` over `to`.
    void Copy(const std::filesystem::path& from, const std::filesystem::path& to);
    // Creates the folder in an existing one; a folder that exists already is not this change's.
    void MakeFolder(const std::filesystem::path& folder);

    // Puts back every change, the last first: an older file gets its bytes again, a new one
    // goes, and so does a folder that was made. Failures are passed over.
    void Undo();

  private:
    struct Change {
        std::filesystem::path Path;
        std::optional<std::string> Before;  // the file's bytes before; none for a new one
        bool Folder = false;
    };
    tabrix::rt::FileSystem& fs_;
    std::vector<Change> changes_;
};

}  // namespace tabrix::tables
