/*
 * Implements FileSystem over POSIX calls and maps each errno to an rt::Error number in one place.
 * It also builds the stores' helpers on top of that. ReplaceFile and CopyFileWhole make
 * all-or-nothing updates: they write a scratch file fully, then rename it over the target. The
 * remaining helpers contain failures with rt::Step and report them through their results.
 */
#include "tables/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rt/error.h"

namespace tables {
namespace {

using tabrix::rt::Error;

// ENOENT becomes kErrFileNotFound, ENOTDIR becomes kErrPathNotFound, and the permission errors
// become kErrPermission. Every other errno, EEXIST and ENOTEMPTY included, keeps
// kErrPathFileAccess. The message is the system text followed by the path.
[[noreturn]] void ThrowErrno(int error, const std::filesystem::path& path) {
    int number = tabrix::rt::kErrPathFileAccess;
    switch (error) {
        case ENOENT:
            number = tabrix::rt::kErrFileNotFound;
            break;
        case ENOTDIR:
            number = tabrix::rt::kErrPathNotFound;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            number = tabrix::rt::kErrPermission;
            break;
        case EEXIST:
        case ENOTEMPTY:
            number = tabrix::rt::kErrPathFileAccess;
            break;
        default:
            break;
    }
    throw Error(number, std::string(std::strerror(error)) + ": " + path.string());
}

// A file descriptor closed on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

class RealFiles final : public FileSystem {
  public:
    std::string ReadFile(const std::filesystem::path& file) override {
        Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) {
            ThrowErrno(errno, file);
        }
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) {
            ThrowErrno(errno, file);
        }
        // A folder or a device opens too, but it is refused here with kErrPathFileAccess.
        if (!S_ISREG(info.st_mode)) {
            throw Error(tabrix::rt::kErrPathFileAccess, "Not a file: " + file.string());
        }
        std::string bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                ThrowErrno(errno, file);
            }
            if (n == 0) {
                return bytes;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }

    void WriteFile(const std::filesystem::path& file, std::string_view bytes) override {
        // O_TRUNC empties an existing file as soon as it opens, before any byte is written. The
        // 0644 mode applies only to a file created here.
        Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) {
            ThrowErrno(errno, file);
        }
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                ThrowErrno(errno, file);
            }
            // A write may take fewer bytes than offered: 100 bytes with 60 taken leaves 40 for the
            // next round.
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        // fsync keeps the on-disk promise. close runs on the released descriptor so that its error
        // is thrown and the destructor does not close the descriptor twice.
        if (::fsync(fd.get()) != 0) {
            ThrowErrno(errno, file);
        }
        if (::close(fd.release()) != 0) {
            ThrowErrno(errno, file);
        }
    }

    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            ThrowErrno(errno, from);
        }
    }

    void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // The whole file passes through memory, and the target is emptied before the write, so a
        // failure leaves it cut short.
        WriteFile(to, ReadFile(from));
    }

    void RemoveFile(const std::filesystem::path& file) override {
        if (::unlink(file.c_str()) != 0) {
            ThrowErrno(errno, file);
        }
    }

    void CreateFolder(const std::filesystem::path& folder) override {
        if (::mkdir(folder.c_str(), 0755) == 0) {
            return;
        }
        const int error = errno;
        // An existing name counts as success only when it is a folder, as checked by lstat. A
        // file, or a link to a folder, is thrown as EEXIST.
        if (error == EEXIST && Kind(folder) == FileKind::Folder) {
            return;
        }
        ThrowErrno(error, folder);
    }

    void RemoveFolder(const std::filesystem::path& folder) override {
        if (::rmdir(folder.c_str()) != 0) {
            ThrowErrno(errno, folder);
        }
    }

    std::vector<std::string> ListFiles(const std::filesystem::path& folder) override {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            ThrowErrno(errno, folder);
        }
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            struct stat info {};
            // Each entry is checked relative to the open folder without following links. Links,
            // folders and entries that cannot be checked are therefore left out.
            if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode)) {
                names.push_back(name);
            }
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    FileKind Kind(const std::filesystem::path& path) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            const int error = errno;
            // A path that runs through a file (ENOTDIR) counts as missing, just like one that is
            // absent.
            if (error == ENOENT || error == ENOTDIR) {
                return FileKind::Missing;
            }
            ThrowErrno(error, path);
        }
        if (S_ISREG(info.st_mode)) {
            return FileKind::File;
        }
        if (S_ISDIR(info.st_mode)) {
            return FileKind::Folder;
        }
        return FileKind::Other;
    }
};

}  // namespace

FileSystem& RealFileSystem() {
    static RealFiles files;
    return files;
}

std::optional<std::string> ReadIfExists(FileSystem& fs, const std::filesystem::path& file) {
    try {
        return fs.ReadFile(file);
    } catch (const Error& e) {
        // Only a missing file becomes nothing. A permission error, or a path that runs through a
        // file, is thrown again.
        if (e.number() == tabrix::rt::kErrFileNotFound) {
            return std::nullopt;
        }
        throw;
    }
}

std::optional<std::string> ReadStoreFile(FileSystem& fs, const std::filesystem::path& file) {
    std::optional<std::string> bytes;
    // An absent file gives an empty store and a failure under Step gives nothing, so a caller can
    // tell a new store from an unreadable one.
    if (!tabrix::rt::Step([&] { bytes = ReadIfExists(fs, file).value_or(std::string()); })) {
        return std::nullopt;
    }
    return bytes;
}

bool IsPlainFileName(std::string_view name) {
    // The separator set is given with its length so that the NUL character is searched for too; a
    // bare "/\0" literal would stop at the NUL.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<std::filesystem::path> VisibleFiles(FileSystem& fs,
                                                const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    tabrix::rt::Step([&] {
        // A path that is not a folder, or a Kind or ListFiles call that fails, leaves the list
        // empty.
        if (fs.Kind(folder) != FileKind::Folder) {
            return;
        }
        for (const auto& name : fs.ListFiles(folder)) {
            files.push_back(folder / name);
        }
    });
    return files;
}

void ReplaceFile(FileSystem& fs, const std::filesystem::path& file,
                 const std::filesystem::path& scratch, std::string_view bytes) {
    try {
        // The scratch file is complete before the rename, so `file` holds either its old bytes or
        // its new ones. The cleanup runs under Step so that a failed removal does not hide the
        // first error.
        fs.WriteFile(scratch, bytes);
        fs.Rename(scratch, file);
    } catch (...) {
        tabrix::rt::Step([&] { fs.RemoveFile(scratch); });
        throw;
    }
}

void CopyFileWhole(FileSystem& fs, const std::filesystem::path& from,
                   const std::filesystem::path& to) {
    auto scratch = to;
    scratch += ".tmp";
    try {
        fs.CopyFile(from, scratch);
        fs.Rename(scratch, to);
    } catch (...) {
        tabrix::rt::Step([&] { fs.RemoveFile(scratch); });
        throw;
    }
}

bool RemoveFolderWithFiles(FileSystem& fs, const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // A folder that cannot be listed is left whole, and false is returned.
    if (!tabrix::rt::Step([&] { names = fs.ListFiles(folder); })) {
        return false;
    }
    for (const auto& name : names) {
        tabrix::rt::Step([&] { fs.RemoveFile(folder / name); });
    }
    // Any file that stayed makes the folder removal fail, so false then means the folder is still
    // there.
    return tabrix::rt::Step([&] { fs.RemoveFolder(folder); });
}

}  // namespace tables
