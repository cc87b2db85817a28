// The one way the platform and the add-in touch files.
//
// Every file access goes through a FileSystem: the real files, or a test's stand-in that fails
// chosen steps. The process has one current FileSystem (Files()); tests replace it as a whole.
// The interface holds only the single steps; what is built of them (reading a whole file,
// replacing a file in one step, copying, making a chain of folders) is written once below, so
// every caller keeps the same rules:
//
// - Reading opens only regular files, and never blocks: a FIFO, a device, a socket or a folder
//   reads as unreadable (kErrPathFileAccess) without being opened for reading.
// - A file is replaced in one step: the new bytes go to a scratch file of a short unique name in
//   the same folder, created exclusively and never through a link, which is then renamed over
//   the file. Any name that fits as a file fits as a save.
// - A file being written has no name until its bytes are complete and on disk (a file made with
//   no name, then linked), so a process killed meanwhile leaves nothing behind. Where the file
//   system cannot make such files, the bytes go to a named scratch file first; a process killed
//   then may leave it torn. Listings and imports never take a scratch name for a file, and a
//   named scratch file no one has written for StaleScratchAge() is removed where it is met.
// - A replaced file keeps its permission bits, and its owner and group where the process may
//   give them (root: both; anyone else: the group, when the process is one of its members);
//   they are given to the scratch file before its bits, as a change of owner clears set-id
//   bits. A file of several hard links is split from its other names. A symbolic link is followed:
//   the link stays and its target is replaced. A file with no write permission bit (or one the
//   process may not write) is read-only and is never replaced, whoever runs the program. A path
//   that is not a regular file is never replaced.
// - Every failure is an rt::Error whose number comes from one mapping of the system's error
//   (FileError): a full disk is "Disk full", not a permission error. A failed save names the
//   file the caller asked to write, never its scratch file or a link on the way.
// - A change that several editor processes share (a store's files) is made under a lock of its
//   own lock file: a lock of the open file, not of the process, so closing another descriptor of
//   that file never lets it go. Another process waits a few seconds at most, on the real clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/error.h"

namespace tabrix::rt {

enum class FileKind { Missing, File, Folder, Link, Other };

// Whose a file is: the numbers of its owner and of its group.
struct FileOwner {
    unsigned User = 0;
    unsigned Group = 0;
};

// A lock held on a lock file; released when destroyed (or when the process ends, however it
// ends).
class FileLock {
  public:
    virtual ~FileLock() = default;
};

// What a path names, its last symbolic link not followed.
struct FileInfo {
    FileKind Kind = FileKind::Missing;
    unsigned Mode = 0;      // permission bits
    bool Writable = false;  // a regular file with a write permission bit that the process may write
    FileOwner Owner;        // of anything that exists
    std::chrono::system_clock::time_point Modified{};  // the last change of its bytes
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // At most `limit` bytes from the start of a regular file (following links).
    virtual std::string Read(const std::filesystem::path& file, std::size_t limit) = 0;
    // A new file in `folder`, under a short name no file had, created exclusively, holding
    // `bytes` (not yet synced: see Sync). Its permission bits are `mode` as the process's creation
    // mask leaves them, or exactly `mode` when `exactMode`. With an `owner`, it takes that owner
    // and group, or only the group, or neither, as far as the process may give them, before its
    // bits are set. Returns its path; a failure leaves nothing.
    virtual std::filesystem::path WriteScratch(const std::filesystem::path& folder,
                                               std::string_view bytes, unsigned mode,
                                               bool exactMode,
                                               const std::optional<FileOwner>& owner) = 0;
    // A new file named `file`, holding `bytes` on disk, with the permission bits `mode` as the
    // creation mask leaves them. The name appears only once the bytes are complete; a name
    // taken already (by anything) fails with kErrFileExists and nothing changes.
    virtual void WriteNew(const std::filesystem::path& file, std::string_view bytes,
                          unsigned mode) = 0;
    // Makes a regular file's bytes durable (a system that stops afterwards still has them). A
    // scratch file is written without it; a replacement syncs it before its rename.
    virtual void Sync(const std::filesystem::path& file) = 0;
    // Moves a file in one step, replacing the target.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Moves a file in one step to a name no file has; fails with kErrFileExists, changing
    // nothing, when a file (or anything else) has it meanwhile.
    virtual void MoveNew(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void RemoveFile(const std::filesystem::path& file) = 0;
    // Creates one folder in an existing one; a folder that exists already is left as it is.
    virtual void CreateFolder(const std::filesystem::path& folder) = 0;
    // Removes a folder that is empty.
    virtual void RemoveFolder(const std::filesystem::path& folder) = 0;
    // The names of the regular files directly in the folder (not links), sorted.
    virtual std::vector<std::string> ListFiles(const std::filesystem::path& folder) = 0;
    // The names of the folders directly in the folder (a link to a folder too), sorted.
    virtual std::vector<std::string> ListFolders(const std::filesystem::path& folder) = 0;
    // What the path names, without following a last symbolic link. A path that does not
    // exist, or has a file where a folder should be, is Missing.
    virtual FileInfo Look(const std::filesystem::path& path) = 0;
    // The text of a symbolic link.
    virtual std::filesystem::path LinkTarget(const std::filesystem::path& link) = 0;
    // The exclusive lock of `lockFile` (a regular file, created with `mode` when missing and
    // never removed). While another process holds it, tries again until `wait` has passed on the
    // real clock, then fails with kErrPermission ("in use by another editor"). A lock this
    // process holds already is refused at once, with the same error: a process never waits on
    // itself.
    virtual std::unique_ptr<FileLock> Lock(const std::filesystem::path& lockFile,
                                           std::chrono::milliseconds wait, unsigned mode) = 0;
};

// The real files.
FileSystem& RealFiles();
// The file system every file access goes through: the real files unless a test put another in
// its place with UseFiles (nullptr: the real files again).
FileSystem& Files();
void UseFiles(FileSystem* files);

// The error for the system's error number `error` met on `path`. Its description is the
// number's text, then the path: "Disk full: /x/y".
Error FileError(int error, const std::filesystem::path& path);
// The readable text of a file error's number ("Permission denied", "Disk full", ...).
std::string FileErrorText(int number);

// The whole of a regular file.
std::string ReadFile(FileSystem& fs, const std::filesystem::path& file);
// The whole file, or nothing when it (or its folder) does not exist; other failures are thrown.
std::optional<std::string> ReadIfExists(FileSystem& fs, const std::filesystem::path& file);
// What the path names once its symbolic links are followed (Missing for a dangling link).
FileKind KindOf(FileSystem& fs, const std::filesystem::path& path);

// Replaces a file's content in one step by the rules above; a new file gets `newMode` as the
// creation mask leaves it. On any failure `file` is as it was, no scratch file is left, and the
// error is thrown.
void ReplaceFile(FileSystem& fs, const std::filesystem::path& file, std::string_view bytes,
                 unsigned newMode = 0644);
// Copies a regular file over `to` in one step, as ReplaceFile replaces it.
void CopyFile(FileSystem& fs, const std::filesystem::path& from, const std::filesystem::path& to);
// Copies a regular file into a name no file has, in one step; false, leaving everything as it
// was, when the name is taken (the file there is never replaced).
bool CopyToNewFile(FileSystem& fs, const std::filesystem::path& from,
                   const std::filesystem::path& to);
// Writes `bytes` into a name no file has, in one step, as CopyToNewFile copies.
bool WriteToNewFile(FileSystem& fs, const std::filesystem::path& to, std::string_view bytes);
// True for the name the seam gives its scratch files ("~tbx", eight lower-case letters or
// digits, ".tmp"): a save or import in progress, or one a kill cut short, never a finished file.
bool IsScratchName(std::string_view name);
// A new scratch name: "~tbx", eight random lower-case letters or digits, then `ending` (".tmp"
// for the seam's own files; a store's scratch folders end otherwise).
std::string ScratchName(std::string_view ending = ".tmp");
// How long a named scratch file stays unwritten before it is taken as left by a process that
// died: an hour, far beyond any write, so no living writer's file is ever removed.
std::chrono::seconds StaleScratchAge();
// Whether what `info` describes has not been written for `age` (always, for zero).
bool IsStale(const FileInfo& info, std::chrono::seconds age);
// The names of the regular files of a folder (ListFiles) but the scratch files. A scratch file
// older than StaleScratchAge() is removed on the way; one that cannot be is passed over.
std::vector<std::string> ListFinishedFiles(FileSystem& fs, const std::filesystem::path& folder);
// Removes the scratch files of a folder not written for `age` (every one for zero, which only
// the holder of the lock of the store that owns the folder may ask); failures are passed over.
// Returns how many went.
int RemoveScratchFiles(FileSystem& fs, const std::filesystem::path& folder,
                       std::chrono::seconds age);
// Tests turn files with no name off (and on again), to run what a file system that cannot make
// them runs.
void UseUnnamedFiles(bool use);

// Creates a folder and the folders above it that are missing.
void CreateFolders(FileSystem& fs, const std::filesystem::path& folder);

// How long a change of a shared store waits for another editor's lock: a few seconds, so an
// editor that holds it for a whole save is waited for, and a stuck one is reported.
std::chrono::milliseconds LockWait();
// Tests shorten (or restore, with nullopt) the wait.
void SetLockWait(std::optional<std::chrono::milliseconds> wait);
// The lock of a shared store, taken through `fs` with LockWait().
std::unique_ptr<FileLock> LockStore(FileSystem& fs, const std::filesystem::path& lockFile,
                                    unsigned mode = 0644);

}  // namespace tabrix::rt
