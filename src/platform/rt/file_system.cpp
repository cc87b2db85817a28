#include "platform/rt/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>

namespace tabrix::rt {
namespace fs = std::filesystem;

namespace {

// The system reads a name up to its first zero byte, so a path holding one would name another
// file than the one asked for: it names no file at all.
bool NamesNoFile(const fs::path& path) {
    return path.native().find('\0') != std::string::npos;
}

// The path as the system takes it.
const char* SystemName(const fs::path& path) {
    if (NamesNoFile(path)) {
        throw Error(kErrBadFileName, "Bad file name: a zero byte in the name");
    }
    return path.c_str();
}

// More links in a row than this is a loop.
constexpr int kMaxLinks = 40;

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

// The names in a folder whose kind `wanted` takes (links followed unless `flags` says not),
// sorted.
template <class Wanted>
std::vector<std::string> List(const fs::path& folder, Wanted wanted, int flags) {
    DIR* dir = ::opendir(SystemName(folder));
    if (dir == nullptr) {
        throw FileError(errno, folder);
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, flags) == 0 && wanted(info)) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

Error NotAFile(const fs::path& path) {
    return Error(kErrPathFileAccess,
                 FileErrorText(kErrPathFileAccess) + " (not a regular file): " + path.string());
}

void WriteAll(int fd, std::string_view bytes, const fs::path& file) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw FileError(n < 0 ? errno : EIO, file);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Gives a new file the owner and group of the file it stands in for, as far as the system lets
// the process: both when it may (root), else the group alone (when the process is one of the
// group's members), else neither. A copy that stays the process's own is no failure of the save.
void GiveOwner(int fd, const FileOwner& owner) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_uid == owner.User && info.st_gid == owner.Group)) {
        return;
    }
    if (::fchown(fd, owner.User, owner.Group) != 0) {
        // Not root: the group alone, which fails when the process is none of its members.
        (void)::fchown(fd, static_cast<uid_t>(-1), owner.Group);
    }
}

// What a write does with its bytes once written: a file that takes its final name straight away
// (an import) is synced first; a scratch file is synced by the replacement's own step (Sync),
// before its rename, so that a failing sync is seen as such.
enum class Durable { Now, ByItsReplacement };

// Gives a new file its owner, its permission bits (exactly `mode` when `exactMode`) and its bytes.
void Fill(int fd, std::string_view bytes, unsigned mode, bool exactMode, const fs::path& file,
          Durable durable, const std::optional<FileOwner>& owner = std::nullopt) {
    // The owner first: a change of owner clears the set-id bits the mode sets.
    if (owner) {
        GiveOwner(fd, *owner);
    }
    if (exactMode && ::fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) {
        throw FileError(errno, file);
    }
    WriteAll(fd, bytes, file);
    if (durable == Durable::Now && ::fsync(fd) != 0) {
        throw FileError(errno, file);
    }
}

std::atomic<bool>& UnnamedFilesOn() {
    static std::atomic<bool> on{true};
    return on;
}

// An open file's name under /proc: linking it there (following the link) gives a file with no
// name its first name without the privilege a link of the descriptor itself asks for.
std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// A new file with no name in `folder`, open for writing: nothing of it is seen, and a kill
// leaves nothing, until it is linked. -1 when the folder's file system (or a system without
// /proc) cannot make one; other failures are thrown as a named scratch file's would be.
int OpenUnnamed(const fs::path& folder, unsigned mode) {
    static const bool descriptorsNamed = ::access("/proc/self/fd", X_OK) == 0;
    if (!descriptorsNamed || !UnnamedFilesOn().load()) {
        return -1;
    }
    const int fd =
        ::open(SystemName(folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) {
        return fd;
    }
    const int error = errno;
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
        return -1;
    }
    throw FileError(error, folder / ScratchName());
}

// Gives a file with no name (OpenUnnamed) the name `name` and closes it; false, leaving it open
// and nameless, when something has that name already (a link never replaces).
bool LinkUnnamed(Descriptor& unnamed, const fs::path& name) {
    if (::linkat(AT_FDCWD, DescriptorPath(unnamed.get()).c_str(), AT_FDCWD, SystemName(name),
                 AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw FileError(errno, name);
    }
    if (::close(unnamed.release()) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        throw FileError(error, name);
    }
    return true;
}

// A scratch file made under its name first: where files with no name cannot be made.
fs::path WriteNamedScratch(const fs::path& where, std::string_view bytes, unsigned mode,
                           bool exactMode, Durable durable,
                           const std::optional<FileOwner>& owner = std::nullopt) {
    for (int attempt = 0;; ++attempt) {
        const fs::path scratch = where / ScratchName();
        Descriptor fd(::open(SystemName(scratch),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             static_cast<mode_t>(exactMode ? 0600 : mode & 07777)));
        if (fd.get() < 0) {
            if (errno == EEXIST && attempt < 100) {
                continue;
            }
            throw FileError(errno, scratch);
        }
        try {
            Fill(fd.get(), bytes, mode, exactMode, scratch, durable, owner);
            if (::close(fd.release()) != 0) {
                throw FileError(errno, scratch);
            }
        } catch (...) {
            ::unlink(scratch.c_str());
            throw;
        }
        return scratch;
    }
}

// The lock files this process holds, by device and inode: a second lock of one of them by the
// same process would wait on itself.
class HeldLocks {
  public:
    using Key = std::pair<dev_t, ino_t>;
    bool Take(Key key) {
        const std::lock_guard<std::mutex> guard(mutex_);
        return held_.insert(key).second;
    }
    void Give(Key key) {
        const std::lock_guard<std::mutex> guard(mutex_);
        held_.erase(key);
    }

  private:
    std::mutex mutex_;
    std::set<Key> held_;
};

HeldLocks& ProcessLocks() {
    static HeldLocks locks;
    return locks;
}

Error InUse(const fs::path& lockFile) {
    return Error(kErrPermission, FileErrorText(kErrPermission) +
                                     " (in use by another editor): " + lockFile.string());
}

// flock locks belong to the open file description, not to the process: closing some other
// descriptor of the same file (a read of the store) does not drop it, unlike a record lock. The
// object is this process's hold of the lock file from the start of the wait, so however the
// taking ends, the file is closed (its lock going with it) and the hold given back.
class RealFileLock final : public FileLock {
  public:
    RealFileLock(HeldLocks::Key key, const fs::path& lockFile) : key_(key) {
        if (!ProcessLocks().Take(key)) {
            throw InUse(lockFile);
        }
    }
    ~RealFileLock() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        ProcessLocks().Give(key_);
    }
    RealFileLock(const RealFileLock&) = delete;
    RealFileLock& operator=(const RealFileLock&) = delete;
    void Own(int fd) { fd_ = fd; }
    int Fd() const { return fd_; }

  private:
    HeldLocks::Key key_;
    int fd_ = -1;
};

// Opens a path that must name a regular file, never through a last link and never waiting on a
// FIFO put in its place; its status goes into `info`. Returns the descriptor.
int OpenRegular(const fs::path& file, int flags, mode_t mode, struct stat& info) {
    Descriptor fd(
        ::open(SystemName(file), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode));
    if (fd.get() < 0) {
        throw FileError(errno, file);
    }
    if (::fstat(fd.get(), &info) != 0) {
        throw FileError(errno, file);
    }
    if (!S_ISREG(info.st_mode)) {
        throw NotAFile(file);
    }
    return fd.release();
}

class RealFileSystem final : public FileSystem {
  public:
    std::string Read(const fs::path& file, std::size_t limit) override {
        // Look before opening: opening a FIFO or a device may block or act.
        struct stat info {};
        if (::stat(SystemName(file), &info) != 0) {
            throw FileError(errno, file);
        }
        if (!S_ISREG(info.st_mode)) {
            throw NotAFile(file);
        }
        Descriptor fd(::open(SystemName(file), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (fd.get() < 0) {
            throw FileError(errno, file);
        }
        if (::fstat(fd.get(), &info) != 0) {
            throw FileError(errno, file);
        }
        if (!S_ISREG(info.st_mode)) {
            throw NotAFile(file);  // replaced between the look and the opening
        }
        std::string bytes;
        char buffer[65536];
        while (bytes.size() < limit) {
            const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
            const ssize_t n = ::read(fd.get(), buffer, want);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                throw FileError(errno, file);
            }
            if (n == 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

    fs::path WriteScratch(const fs::path& folder, std::string_view bytes, unsigned mode,
                          bool exactMode, const std::optional<FileOwner>& owner) override {
        const fs::path where = folder.empty() ? fs::path(".") : folder;
        Descriptor unnamed(OpenUnnamed(where, exactMode ? 0600 : mode & 07777));
        if (unnamed.get() < 0) {
            return WriteNamedScratch(where, bytes, mode, exactMode, Durable::ByItsReplacement,
                                     owner);
        }
        Fill(unnamed.get(), bytes, mode, exactMode, where, Durable::ByItsReplacement, owner);
        for (int attempt = 0;; ++attempt) {
            const fs::path scratch = where / ScratchName();
            if (LinkUnnamed(unnamed, scratch)) {
                return scratch;
            }
            if (attempt == 100) {
                throw FileError(EEXIST, scratch);
            }
        }
    }

    void WriteNew(const fs::path& file, std::string_view bytes, unsigned mode) override {
        const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        Descriptor unnamed(OpenUnnamed(folder, mode & 07777));
        if (unnamed.get() < 0) {
            const fs::path scratch = WriteNamedScratch(folder, bytes, mode, false, Durable::Now);
            try {
                MoveNew(scratch, file);
            } catch (...) {
                ::unlink(scratch.c_str());
                throw;
            }
            return;
        }
        Fill(unnamed.get(), bytes, mode, false, file, Durable::Now);
        if (!LinkUnnamed(unnamed, file)) {
            throw FileError(EEXIST, file);  // a name taken meanwhile is never replaced
        }
    }

    void Sync(const fs::path& file) override {
        struct stat info {};
        const Descriptor fd(OpenRegular(file, O_RDONLY, 0, info));
        if (::fsync(fd.get()) != 0) {
            throw FileError(errno, file);
        }
    }

    void Rename(const fs::path& from, const fs::path& to) override {
        if (::rename(SystemName(from), SystemName(to)) != 0) {
            throw FileError(errno, to);
        }
    }

    void MoveNew(const fs::path& from, const fs::path& to) override {
        // A second name that fails when the name is taken, then the first name goes.
        if (::link(SystemName(from), SystemName(to)) != 0) {
            throw FileError(errno, to);
        }
        ::unlink(SystemName(from));
    }

    void RemoveFile(const fs::path& file) override {
        if (::unlink(SystemName(file)) != 0) {
            throw FileError(errno, file);
        }
    }

    void CreateFolder(const fs::path& folder) override {
        if (::mkdir(SystemName(folder), 0755) == 0) {
            return;
        }
        const int error = errno;
        if (error == EEXIST && Look(folder).Kind == FileKind::Folder) {
            return;
        }
        throw FileError(error, folder);
    }

    void RemoveFolder(const fs::path& folder) override {
        if (::rmdir(SystemName(folder)) != 0) {
            throw FileError(errno, folder);
        }
    }

    std::vector<std::string> ListFiles(const fs::path& folder) override {
        return List(
            folder, [](const struct stat& info) { return S_ISREG(info.st_mode); },
            AT_SYMLINK_NOFOLLOW);
    }

    std::vector<std::string> ListFolders(const fs::path& folder) override {
        return List(
            folder, [](const struct stat& info) { return S_ISDIR(info.st_mode); }, 0);
    }

    FileInfo Look(const fs::path& path) override {
        if (NamesNoFile(path)) {
            return FileInfo{};
        }
        struct stat info {};
        if (::lstat(SystemName(path), &info) != 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR) {
                return FileInfo{};
            }
            throw FileError(error, path);
        }
        FileInfo result;
        result.Mode = static_cast<unsigned>(info.st_mode & 07777);
        result.Owner =
            FileOwner{static_cast<unsigned>(info.st_uid), static_cast<unsigned>(info.st_gid)};
        result.Modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) +
                std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        if (S_ISREG(info.st_mode)) {
            result.Kind = FileKind::File;
            // The permission bits decide for everyone, the program run as root included; the
            // system's own check adds what the bits of another owner forbid.
            result.Writable = (info.st_mode & 0222) != 0 &&
                              ::faccessat(AT_FDCWD, SystemName(path), W_OK, AT_EACCESS) == 0;
        } else if (S_ISDIR(info.st_mode)) {
            result.Kind = FileKind::Folder;
        } else if (S_ISLNK(info.st_mode)) {
            result.Kind = FileKind::Link;
        } else {
            result.Kind = FileKind::Other;
        }
        return result;
    }

    fs::path LinkTarget(const fs::path& link) override {
        std::string text(PATH_MAX, '\0');
        const ssize_t n = ::readlink(SystemName(link), text.data(), text.size());
        if (n < 0) {
            throw FileError(errno, link);
        }
        text.resize(static_cast<std::size_t>(n));
        return text;
    }

    std::unique_ptr<FileLock> Lock(const fs::path& lockFile, std::chrono::milliseconds wait,
                                   unsigned mode) override {
        // Read-only is enough for a lock, so a lock file another user made still serves; never
        // through a link, and never blocking on a FIFO planted in its place.
        struct stat info {};
        Descriptor fd(
            OpenRegular(lockFile, O_RDONLY | O_CREAT, static_cast<mode_t>(mode & 0777), info));
        auto lock =
            std::make_unique<RealFileLock>(HeldLocks::Key{info.st_dev, info.st_ino}, lockFile);
        lock->Own(fd.release());
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (::flock(lock->Fd(), LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            if (error != EWOULDBLOCK) {
                throw FileError(error, lockFile);
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                throw InUse(lockFile);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lock;
    }
};

std::atomic<FileSystem*>& Current() {
    static std::atomic<FileSystem*> current{nullptr};
    return current;
}

// The path a save through `file` writes, its symbolic links followed, and what it names.
std::pair<fs::path, FileInfo> FollowLinks(FileSystem& files, const fs::path& file) {
    fs::path path = file;
    for (int links = 0;; ++links) {
        const FileInfo info = files.Look(path);
        if (info.Kind != FileKind::Link) {
            return {path, info};
        }
        if (links == kMaxLinks) {
            throw FileError(ELOOP, file);
        }
        const fs::path target = files.LinkTarget(path);
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

// Runs one step of writing `file`; a failure is told as a failure to write `file` itself, the
// name the caller knows, never as one of the scratch file or of a link on the way.
template <class Step>
auto AsFailureOf(const fs::path& file, Step step) {
    try {
        return step();
    } catch (const Error& e) {
        throw Error(e.number(), FileErrorText(e.number()) + ": " + file.string());
    }
}

}  // namespace

FileSystem& RealFiles() {
    static RealFileSystem files;
    return files;
}

FileSystem& Files() {
    FileSystem* files = Current().load();
    return files != nullptr ? *files : RealFiles();
}

void UseFiles(FileSystem* files) {
    Current().store(files);
}

std::string FileErrorText(int number) {
    switch (number) {
        case kErrBadFileName:
            return "Bad file name";
        case kErrFileNotFound:
            return "File not found";
        case kErrFileExists:
            return "File already exists";
        case kErrDiskFull:
            return "Disk full";
        case kErrPermission:
            return "Permission denied";
        case kErrPathNotFound:
            return "Path not found";
        case kErrOutOfMemory:
            return "Out of memory";
        default:
            return "Path/File access error";
    }
}

Error FileError(int error, const fs::path& path) {
    int number = kErrPathFileAccess;
    switch (error) {
        case ENOENT: {
            // Not found is the file's own answer only when its folder is there.
            struct stat info {};
            const fs::path folder = path.parent_path();
            number = folder.empty() || (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                         ? kErrFileNotFound
                         : kErrPathNotFound;
            break;
        }
        case ENOTDIR:
            number = kErrPathNotFound;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            number = kErrPermission;
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            number = kErrDiskFull;
            break;
        case ENAMETOOLONG:
            number = kErrBadFileName;
            break;
        case ENOMEM:
            number = kErrOutOfMemory;
            break;
        case EEXIST:
            number = kErrFileExists;
            break;
        default:
            break;
    }
    return Error(number, FileErrorText(number) + ": " + path.string());
}

std::string ReadFile(FileSystem& fs, const fs::path& file) {
    return fs.Read(file, std::string::npos);
}

std::optional<std::string> ReadIfExists(FileSystem& fs, const fs::path& file) {
    try {
        return ReadFile(fs, file);
    } catch (const Error& e) {
        if (e.number() == kErrFileNotFound || e.number() == kErrPathNotFound) {
            return std::nullopt;
        }
        throw;
    }
}

FileKind KindOf(FileSystem& fs, const fs::path& path) {
    return FollowLinks(fs, path).second.Kind;
}

void ReplaceFile(FileSystem& fs, const fs::path& file, std::string_view bytes, unsigned newMode) {
    if (!file.has_filename()) {
        throw Error(kErrBadFileName, FileErrorText(kErrBadFileName) + ": " + file.string());
    }
    // Plain references, not structured bindings: the lambdas below take them, which clang 14
    // cannot do with a binding.
    const std::pair<fs::path, FileInfo> followed =
        AsFailureOf(file, [&] { return FollowLinks(fs, file); });
    const fs::path& target = followed.first;
    const FileInfo& info = followed.second;
    if (info.Kind == FileKind::File && !info.Writable) {
        throw Error(kErrPermission,
                    FileErrorText(kErrPermission) + " (read-only): " + file.string());
    }
    if (info.Kind != FileKind::File && info.Kind != FileKind::Missing) {
        throw NotAFile(file);
    }
    const bool replacing = info.Kind == FileKind::File;
    const fs::path scratch = AsFailureOf(file, [&] {
        return fs.WriteScratch(target.parent_path(), bytes, replacing ? info.Mode : newMode,
                               replacing, replacing ? std::optional(info.Owner) : std::nullopt);
    });
    try {
        // On disk before it takes the file's place: a system that stops at any moment keeps the
        // old file or the whole new one.
        AsFailureOf(file, [&] { fs.Sync(scratch); });
        AsFailureOf(file, [&] { fs.Rename(scratch, target); });
    } catch (...) {
        try {
            fs.RemoveFile(scratch);
        } catch (...) {
            // The rename's failure is the one to report.
        }
        throw;
    }
}

void CopyFile(FileSystem& fs, const fs::path& from, const fs::path& to) {
    ReplaceFile(fs, to, ReadFile(fs, from));
}

namespace {
// Writes a file under a name no file has; false when the name was taken meanwhile.
bool WriteNewUnlessTaken(FileSystem& fs, const fs::path& to, std::string_view bytes) {
    try {
        AsFailureOf(to, [&] { fs.WriteNew(to, bytes, 0644); });
    } catch (const Error& e) {
        if (e.number() == kErrFileExists) {
            return false;
        }
        throw;
    }
    return true;
}
}  // namespace

bool CopyToNewFile(FileSystem& fs, const fs::path& from, const fs::path& to) {
    // Looked at first, so a name that is taken costs no read of the source.
    return fs.Look(to).Kind == FileKind::Missing && WriteNewUnlessTaken(fs, to, ReadFile(fs, from));
}

bool WriteToNewFile(FileSystem& fs, const fs::path& to, std::string_view bytes) {
    return fs.Look(to).Kind == FileKind::Missing && WriteNewUnlessTaken(fs, to, bytes);
}

std::string ScratchName(std::string_view ending) {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(::getpid()));
    std::string name = "~tbx";
    for (int i = 0; i < 8; ++i) {
        name += kDigits[random() % (sizeof kDigits - 1)];
    }
    return name += ending;
}

bool IsScratchName(std::string_view name) {
    constexpr std::string_view kStart = "~tbx";
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::size_t kLetters = 8;
    if (name.size() != kStart.size() + kLetters + kEnd.size() || !name.starts_with(kStart) ||
        !name.ends_with(kEnd)) {
        return false;
    }
    const std::string_view letters = name.substr(kStart.size(), kLetters);
    return std::all_of(letters.begin(), letters.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::chrono::seconds StaleScratchAge() {
    return std::chrono::hours(1);
}

bool IsStale(const FileInfo& info, std::chrono::seconds age) {
    return age.count() == 0 || std::chrono::system_clock::now() - info.Modified >= age;
}

namespace {

// Removes the scratch file when it has not been written for `age` (whatever its age for zero);
// true when it went. Its writer, if it still lived, would have written it since.
bool RemoveIfStale(FileSystem& fs, const fs::path& file, std::chrono::seconds age) {
    try {
        const FileInfo info = fs.Look(file);
        if (info.Kind != FileKind::File || !IsStale(info, age)) {
            return false;
        }
        fs.RemoveFile(file);
        return true;
    } catch (const Error&) {
        return false;  // another process removed it first, or it may not be removed: left
    }
}

}  // namespace

std::vector<std::string> ListFinishedFiles(FileSystem& fs, const fs::path& folder) {
    std::vector<std::string> names = fs.ListFiles(folder);
    std::erase_if(names, [&](const std::string& name) {
        if (!IsScratchName(name)) {
            return false;
        }
        RemoveIfStale(fs, folder / name, StaleScratchAge());
        return true;
    });
    return names;
}

int RemoveScratchFiles(FileSystem& fs, const fs::path& folder, std::chrono::seconds age) {
    std::vector<std::string> names;
    try {
        names = fs.ListFiles(folder);
    } catch (const Error&) {
        return 0;
    }
    int removed = 0;
    for (const std::string& name : names) {
        if (IsScratchName(name) && RemoveIfStale(fs, folder / name, age)) {
            ++removed;
        }
    }
    return removed;
}

void UseUnnamedFiles(bool use) {
    UnnamedFilesOn().store(use);
}

namespace {
std::atomic<long long>& LockWaitMs() {
    static std::atomic<long long> wait{-1};
    return wait;
}
}  // namespace

std::chrono::milliseconds LockWait() {
    const long long set = LockWaitMs().load();
    return set >= 0 ? std::chrono::milliseconds(set) : std::chrono::milliseconds(3000);
}

void SetLockWait(std::optional<std::chrono::milliseconds> wait) {
    LockWaitMs().store(wait ? wait->count() : -1);
}

std::unique_ptr<FileLock> LockStore(FileSystem& fs, const fs::path& lockFile, unsigned mode) {
    return fs.Lock(lockFile, LockWait(), mode);
}

void CreateFolders(FileSystem& fs, const fs::path& folder) {
    if (folder.empty() || KindOf(fs, folder) == FileKind::Folder) {
        return;
    }
    const fs::path parent = folder.parent_path();
    if (parent != folder && folder.has_relative_path()) {
        CreateFolders(fs, parent);
    }
    fs.CreateFolder(folder);
}

}  // namespace tabrix::rt
