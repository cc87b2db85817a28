// The file operations the add-in's stores make, behind one interface: the real files, or a
// stand-in that fails chosen calls so that every store can be shown to lose nothing when a step
// fails (see faulty_file_system.h).
//
// Every failing call throws rt::Error with the number the editor's platform would raise:
// kErrFileNotFound for a file that is not there, kErrPathNotFound for a missing folder,
// kErrPermission, kErrPathFileAccess for anything else.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

enum class FileOp { Read, Write, Rename, Copy, RemoveFile, CreateFolder, RemoveFolder, List, Kind };

enum class FileKind { Missing, File, Folder, Other };

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The whole file as bytes.
    virtual std::string ReadFile(const std::filesystem::path& file) = 0;
    // Creates or empties the file and writes the bytes, on disk before it returns. A write that
    // fails half-way can leave part of the bytes: write scratch files, then ReplaceFile.
    virtual void WriteFile(const std::filesystem::path& file, std::string_view bytes) = 0;
    // Moves a file in one step, replacing the target.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Copies a file, replacing the target.
    virtual void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void RemoveFile(const std::filesystem::path& file) = 0;
    // Creates one folder in an existing one; a folder that exists already is left as it is.
    virtual void CreateFolder(const std::filesystem::path& folder) = 0;
    // Removes a folder that is empty.
    virtual void RemoveFolder(const std::filesystem::path& folder) = 0;
    // The names of the plain files directly in the folder, sorted.
    virtual std::vector<std::string> ListFiles(const std::filesystem::path& folder) = 0;
    // What the path names, without following a last symbolic link (which is Other).
    virtual FileKind Kind(const std::filesystem::path& path) = 0;
};

// The real files.
FileSystem& RealFileSystem();

// The file's bytes, or nothing when it does not exist; other failures are thrown.
std::optional<std::string> ReadIfExists(FileSystem& fs, const std::filesystem::path& file);

// A store file's bytes: empty when it does not exist, nothing when it cannot be read.
std::optional<std::string> ReadStoreFile(FileSystem& fs, const std::filesystem::path& file);

// True for a file name that stays inside its folder (not empty, ".", ".." and no "/").
bool IsPlainFileName(std::string_view name);

// The files of a folder as a file list shows them: every plain file, whatever its name (no file
// is hidden), sorted by name; none when the folder does not exist or cannot be listed.
std::vector<std::filesystem::path> VisibleFiles(FileSystem& fs,
                                                const std::filesystem::path& folder);

// Replaces a file's content in one step: the bytes go to `scratch` first, which is then renamed
// over `file`. On any failure the scratch file is removed (as far as possible), `file` is as it
// was, and the error is thrown.
void ReplaceFile(FileSystem& fs, const std::filesystem::path& file,
                 const std::filesystem::path& scratch, std::string_view bytes);

// Copies a file in one step: the copy goes to `<to>.tmp` first, which is then renamed over `to`.
// On any failure the scratch copy is removed (as far as possible), `to` is as it was, and the
// error is thrown.
void CopyFileWhole(FileSystem& fs, const std::filesystem::path& from,
                   const std::filesystem::path& to);

// Removes a folder with the plain files in it; anything else left in it keeps the folder.
// Failures of single files are passed over; returns true when the folder is gone.
bool RemoveFolderWithFiles(FileSystem& fs, const std::filesystem::path& folder);

}  // namespace tables
