// The one file seam: what reading and replacing a file do with every kind of path a user can
// leave where a file is expected, and the one mapping of the system's errors.
#include "platform/rt/file_system.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/rt/error.h"
#include "support/faulty_file_system.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tabrix::rt;

// A fresh, uniquely named temporary folder for one test, removed with everything in it when the
// object goes. The error_code overload keeps the destructor from throwing.
class Folder {
  public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tabrix-files-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer it is given, which is why the pattern is a
        // writable string rather than a literal.
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Writes a file in one step, making missing parent folders first. The mode is set afterwards, so
// the process's creation mask cannot change the bits a case depends on.
void Write(const fs::path& file, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    fs::permissions(file, mode);
}

// Reads the whole file as raw bytes; a missing file gives an empty string, because the stream
// simply yields nothing.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry of a folder tree, so that a test can see nothing was added or left behind.
std::set<std::string> Entries(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        names.insert(entry.path().lexically_relative(root).string());
    }
    return names;
}

// The creation mask can only be read by setting it, so a value is set and the old mask is put
// straight back.
mode_t Umask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// --- Replacing ---------------------------------------------------------------------------------

struct ReplaceCase {
    // Case label, also printed by PrintTo as the parameter's name in failure output.
    const char* what;
    // Lays out the folder; returns the path the save goes to.
    std::function<fs::path(const fs::path& dir)> setUp;
    // Expected runtime error number when the save must be refused.
    int error;  // 0: the save succeeds
    // Checks what the save left (the bytes "new" when it succeeded).
    std::function<void(const fs::path& dir)> check;
};

// Lets gtest print a case by its label instead of dumping the std::function members' bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.what;
}

class Replacing : public testing::TestWithParam<ReplaceCase> {
  protected:
    Folder dir_;
};

// Lays out the folder, snapshots its entries, then saves. A case expecting success must not throw;
// a case expecting an error must throw that number and leave the folder exactly as it was. Either
// way, no scratch file may remain, and the case's own check runs last.
TEST_P(Replacing, FollowsTheRulesOfTheFileItReplaces) {
    const ReplaceCase& c = GetParam();
    const fs::path target = c.setUp(dir_.path());
    const std::set<std::string> before = Entries(dir_.path());
    if (c.error == 0) {
        rt::ReplaceFile(rt::RealFiles(), target, "new");
    } else {
        try {
            rt::ReplaceFile(rt::RealFiles(), target, "new");
            ADD_FAILURE() << "replaced";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
            // The author is told of the file asked for, not of a scratch file or a link's target.
            const std::string what = e.what();
            // Error text has the form 'text: path', and the path must be the one passed in, even
            // when the save went through links.
            EXPECT_TRUE(what.ends_with(": " + target.string())) << what;
        }
        // A refused or failed save adds nothing anywhere.
        EXPECT_EQ(Entries(dir_.path()), before);
    }
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(dir_.path()).empty());
    c.check(dir_.path());
}

const ReplaceCase kReplaceCases[] = {
    {"a new file gets the bytes and the usual bits",
     [](const fs::path& d) { return d / "new.dat"; }, 0,
     [](const fs::path& d) {
         EXPECT_EQ(Read(d / "new.dat"), "new");
         // A new file gets 0644 filtered by the creation mask, for example 0644 under a mask of
         // 022 and 0600 under 077.
         EXPECT_EQ(static_cast<mode_t>(fs::status(d / "new.dat").permissions()), 0644 & ~Umask());
     }},
    {"a private file stays private",
     [](const fs::path& d) {
         Write(d / "private.htm", "old", fs::perms(0600));
         return d / "private.htm";
     },
     0,
     [](const fs::path& d) {
         EXPECT_EQ(Read(d / "private.htm"), "new");
         // The old file's 0600 is kept rather than the 0644 a new file would get.
         EXPECT_EQ(fs::status(d / "private.htm").permissions(), fs::perms(0600));
     }},
    {"a group-writable file keeps its bits past the creation mask",
     [](const fs::path& d) {
         Write(d / "shared.dat", "old", fs::perms(0664));
         return d / "shared.dat";
     },
     0,
     [](const fs::path& d) {
         // 0664 survives even though a mask of 022 would have dropped the group write bit from a
         // newly created file.
         EXPECT_EQ(fs::status(d / "shared.dat").permissions(), fs::perms(0664));
     }},
    {"a link stays a link and its target is replaced",
     [](const fs::path& d) {
         Write(d / "real" / "target.axp", "old", fs::perms(0640));
         fs::create_directories(d / "links");
         // The link is relative to its own folder, and the check reads it back unchanged, so the
         // link itself was not rewritten.
         fs::create_symlink("../real/target.axp", d / "links" / "link.axp");
         return d / "links" / "link.axp";
     },
     0,
     [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "links" / "link.axp"));
         EXPECT_EQ(fs::read_symlink(d / "links" / "link.axp"), "../real/target.axp");
         EXPECT_EQ(Read(d / "real" / "target.axp"), "new");
         EXPECT_EQ(fs::status(d / "real" / "target.axp").permissions(), fs::perms(0640));
         // The links folder holds only the link, so the link was not turned into a regular file
         // and nothing was left beside it.
         EXPECT_EQ(Entries(d / "links"), std::set<std::string>{"link.axp"});
     }},
    {"a chain of links reaches its last target",
     [](const fs::path& d) {
         Write(d / "target", "old");
         // The chain mixes an absolute link and a relative one; both links must remain links after
         // the save.
         fs::create_symlink(d / "target", d / "second");
         fs::create_symlink("second", d / "first");
         return d / "first";
     },
     0,
     [](const fs::path& d) {
         EXPECT_EQ(Read(d / "target"), "new");
         EXPECT_TRUE(fs::is_symlink(d / "first"));
         EXPECT_TRUE(fs::is_symlink(d / "second"));
     }},
    {"a file without write bits is read-only, even for root",
     [](const fs::path& d) {
         // Run as root, the system would allow the write, so this refusal rests on the file's own
         // write bits.
         Write(d / "locked.axp", "old", fs::perms(0444));
         return d / "locked.axp";
     },
     rt::kErrPermission,
     [](const fs::path& d) {
         EXPECT_EQ(Read(d / "locked.axp"), "old");
         EXPECT_EQ(fs::status(d / "locked.axp").permissions(), fs::perms(0444));
     }},
    {"a link to a read-only file",
     [](const fs::path& d) {
         Write(d / "locked", "old", fs::perms(0400));
         fs::create_symlink("locked", d / "link");
         return d / "link";
     },
     rt::kErrPermission, [](const fs::path& d) { EXPECT_EQ(Read(d / "locked"), "old"); }},
    {"a folder is never replaced",
     [](const fs::path& d) {
         // A folder with a file's name must be left in place.
         fs::create_directories(d / "tablefav.dat");
         return d / "tablefav.dat";
     },
     rt::kErrPathFileAccess,
     [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "tablefav.dat")); }},
    {"a FIFO is never replaced",
     [](const fs::path& d) {
         EXPECT_EQ(::mkfifo((d / "ftabfav.dat").c_str(), 0644), 0);
         return d / "ftabfav.dat";
     },
     rt::kErrPathFileAccess,
     [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "ftabfav.dat")); }},
    {"a link loop",
     [](const fs::path& d) {
         // Each link points at the other, so following them never reaches a file.
         fs::create_symlink("b", d / "a");
         fs::create_symlink("a", d / "b");
         return d / "a";
     },
     rt::kErrPathFileAccess, [](const fs::path&) {}},
    {"a missing folder", [](const fs::path& d) { return d / "no" / "such.dat"; },
     rt::kErrPathNotFound, [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "no")); }},
    {"a name of 255 bytes fits as a save",
     [](const fs::path& d) { return d / (std::string(251, 'n') + ".gmv"); }, 0,
     [](const fs::path& d) { EXPECT_EQ(Read(d / (std::string(251, 'n') + ".gmv")), "new"); }},
    {"a name longer than the file system takes",
     [](const fs::path& d) { return d / (std::string(252, 'n') + ".gmv"); }, rt::kErrBadFileName,
     [](const fs::path&) {}},
    {"a path that names no file", [](const fs::path& d) { return d / "sub" / ""; },
     rt::kErrBadFileName, [](const fs::path&) {}},
};

INSTANTIATE_TEST_SUITE_P(EveryKindOfTarget, Replacing, testing::ValuesIn(kReplaceCases));

// Scratch files are made under new short names, exclusively: whatever lies in the folder under
// any name (a planted link too) is neither followed nor touched.
TEST(ScratchFiles, AreNewShortAndNeverFollowAPlantedLink) {
    // Fifty scratch files are made in turn. Each must be new, in the given folder, at most 16
    // bytes of name and mode 0600. Each is then swapped for a link to a file outside the store, so
    // any later scratch name may already be taken by a link. The final save must neither write
    // through such a link nor fail.
    Folder dir;
    Write(dir.path() / "outside" / "victim", "keep");
    fs::create_directories(dir.path() / "store");
    std::set<fs::path> seen;
    for (int i = 0; i < 50; ++i) {
        const fs::path scratch =
            rt::RealFiles().WriteScratch(dir.path() / "store", "x", 0600, true, std::nullopt);
        EXPECT_EQ(scratch.parent_path(), dir.path() / "store");
        EXPECT_LE(scratch.filename().string().size(), 16u);
        EXPECT_TRUE(seen.insert(scratch).second) << scratch;
        EXPECT_EQ(fs::status(scratch).permissions(), fs::perms(0600));
        // The next scratch name could be any: plant a link under this one.
        fs::remove(scratch);
        fs::create_symlink(dir.path() / "outside" / "victim", scratch);
    }
    rt::ReplaceFile(rt::RealFiles(), dir.path() / "store" / "tablefav.dat", "saved");
    EXPECT_EQ(Read(dir.path() / "outside" / "victim"), "keep");
    EXPECT_EQ(Read(dir.path() / "store" / "tablefav.dat"), "saved");
}

// Whichever step of a save fails, and however, the error names the file asked for.
TEST(FileErrors, AFailedSaveNamesTheFileAskedFor) {
    // Each case makes the first call of one file operation fail with the given system error, while
    // the save goes through a link.
    const struct {
        const char* what;
        tabrix::test::FileOp op;
        int error;
    } kCases[] = {
        {"looking at the file", tabrix::test::FileOp::Kind, EACCES},
        {"following a link", tabrix::test::FileOp::Link, EIO},
        {"writing the scratch file", tabrix::test::FileOp::Write, ENOSPC},
        {"renaming it over the file", tabrix::test::FileOp::Rename, EACCES},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        Write(dir.path() / "pages" / "index.htm", "old");
        fs::create_symlink("pages/index.htm", dir.path() / "link.htm");
        tabrix::test::FaultyFileSystem faulty;
        // The chosen errno is what the failing call reports; only the first call of that operation
        // fails.
        faulty.FailAs(c.error);
        faulty.FailCall(1, c.op);
        try {
            rt::ReplaceFile(faulty, dir.path() / "link.htm", "new");
            ADD_FAILURE() << "replaced";
        } catch (const rt::Error& e) {
            // The number is what the one mapping gives for that errno, and the text names the link
            // as asked for, not the target under pages.
            EXPECT_EQ(e.number(), rt::FileError(c.error, dir.path()).number());
            EXPECT_EQ(std::string(e.what()),
                      rt::FileErrorText(e.number()) + ": " + (dir.path() / "link.htm").string());
        }
        EXPECT_TRUE(faulty.Fired());
        // The target keeps its old bytes and no scratch file remains, whichever step failed.
        EXPECT_EQ(Read(dir.path() / "pages" / "index.htm"), "old");
        EXPECT_TRUE(tabrix::test::ScratchFilesUnder(dir.path()).empty());
    }
}

// A file replaced by root keeps its owner and group, and exactly its permission bits: the
// set-id bits too, which a change of owner made after them would clear.
TEST(Replacing, KeepsTheOwnerAndGroupOfAnotherUsersFile) {
    // Giving a file to another owner takes root, so the test is skipped for any other user.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const struct {
        const char* what;
        mode_t mode;
    } kCases[] = {
        {"a page readable by its owner and group only", 0640},
        {"a program with its set-user and set-group bits", 06750},
        {"a folder's shared file, group-writable", 0660},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        const fs::path file = dir.path() / "page.htm";
        Write(file, "old");
        // The owner and group ids need not belong to real accounts. The mode is set after chown so
        // that any set-id bits the case asks for are in place at the save.
        ASSERT_EQ(::chown(file.c_str(), 4321, 8765), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        rt::ReplaceFile(rt::RealFiles(), file, "new");
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(Read(file), "new");
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 8765u);
        // 07777 keeps the permission, set-id and sticky bits and drops the file type bits.
        EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
}

// Saved by another user, who may not give a file away: the replaced file keeps its group when
// that user is one of the group's members, and takes the user's own group otherwise.
TEST(Replacing, KeepsTheGroupWhenTheSaverIsOneOfItsMembers) {
    // Switching to another user takes root, so the test is skipped for any other user.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may run a save as another user";
    }
    // The saver's own group is the fallback when the file's group cannot be kept.
    constexpr uid_t kSaver = 5555;
    constexpr gid_t kSaversGroup = 6666;
    constexpr gid_t kSharedGroup = 8765;  // the saver is one of its members
    const struct {
        const char* what;
        gid_t fileGroup;
        gid_t keptGroup;
    } kCases[] = {
        {"a group the saver is a member of", kSharedGroup, kSharedGroup},
        {"a group the saver is not a member of", 9999, kSaversGroup},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        // The folder and the file are opened to everyone, so the unprivileged saver can make a
        // scratch file there and write the file.
        fs::permissions(dir.path(), fs::perms::all);
        const fs::path file = dir.path() / "shared.htm";
        Write(file, "old", fs::perms(0666));
        ASSERT_EQ(::chown(file.c_str(), 4321, c.fileGroup), 0) << std::strerror(errno);
        // The save runs in a child that drops privileges in the order groups, group, user: after
        // setuid the child can no longer change its groups. Exit 2 means the switch failed, 3
        // means the save threw, and 0 means it succeeded.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const gid_t groups[] = {kSharedGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(kSaversGroup) != 0 ||
                ::setuid(kSaver) != 0) {
                ::_exit(2);
            }
            try {
                rt::ReplaceFile(rt::RealFiles(), file, "new");
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that stopped for any other reason, or with a nonzero code, fails the case before
        // anything is read.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(Read(file), "new");
        // The file now belongs to the saver, not to 4321, while the group follows the case and the
        // 0666 bits are kept.
        EXPECT_EQ(info.st_uid, kSaver);
        EXPECT_EQ(info.st_gid, c.keptGroup);
        EXPECT_EQ(info.st_mode & 07777, 0666u);
    }
}

// --- Reading -----------------------------------------------------------------------------------

struct ReadCase {
    // Case label, also printed by PrintTo.
    const char* what;
    // Makes the path to read inside the test's folder.
    std::function<fs::path(const fs::path& dir)> setUp;
    // Expected error number for the read.
    int error;
};

// Lets gtest print a case by its label.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class Reading : public testing::TestWithParam<ReadCase> {};

// Nothing but a regular file is opened for reading, so nothing ever waits on a FIFO or a device.
TEST_P(Reading, OnlyRegularFilesAndNeverBlocks) {
    // Every path must be refused with its own error. Each case also checks that ReadIfExists gives
    // nullopt for a plain missing file rather than throwing.
    Folder dir;
    const fs::path path = GetParam().setUp(dir.path());
    try {
        rt::ReadFile(rt::RealFiles(), path);
        FAIL() << "read";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), GetParam().error) << e.what();
    }
    EXPECT_EQ(rt::ReadIfExists(rt::RealFiles(), dir.path() / "missing"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfPath, Reading,
    testing::Values(ReadCase{"a FIFO",
                             [](const fs::path& d) {
                                 EXPECT_EQ(::mkfifo((d / "tablefav.dat").c_str(), 0644), 0);
                                 return d / "tablefav.dat";
                             },
                             rt::kErrPathFileAccess},
                    ReadCase{"a link to a FIFO",
                             [](const fs::path& d) {
                                 EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0644), 0);
                                 fs::create_symlink("fifo", d / "link");
                                 return d / "link";
                             },
                             rt::kErrPathFileAccess},
                    ReadCase{"a device", [](const fs::path&) { return fs::path("/dev/zero"); },
                             rt::kErrPathFileAccess},
                    ReadCase{"a folder",
                             [](const fs::path& d) {
                                 fs::create_directories(d / "ftabfav.dat");
                                 return d / "ftabfav.dat";
                             },
                             rt::kErrPathFileAccess},
                    ReadCase{"a missing file", [](const fs::path& d) { return d / "missing"; },
                             rt::kErrFileNotFound},
                    ReadCase{"a missing folder",
                             [](const fs::path& d) { return d / "no" / "file"; },
                             rt::kErrPathNotFound},
                    ReadCase{"a file where a folder should be",
                             [](const fs::path& d) {
                                 // A regular file used as a folder counts as path not found, like
                                 // a missing folder.
                                 Write(d / "file", "x");
                                 return d / "file" / "inner";
                             },
                             rt::kErrPathNotFound}),
    [](const testing::TestParamInfo<ReadCase>& info) {
        // Gtest test names may hold only letters, digits and underscores, so every other character
        // becomes '_'; 'a FIFO' becomes 'a_FIFO'.
        std::string name;
        for (const char ch : std::string(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST(Reading, TakesAtMostTheLimit) {
    Folder dir;
    Write(dir.path() / "long", std::string(100000, 'x'));
    // The second argument caps the bytes returned, while ReadFile reads the whole 100000.
    EXPECT_EQ(rt::RealFiles().Read(dir.path() / "long", 512).size(), 512u);
    EXPECT_EQ(rt::ReadFile(rt::RealFiles(), dir.path() / "long").size(), 100000u);
}

// --- One mapping of the system's errors --------------------------------------------------------

TEST(FileErrors, OneNumberForEachSystemError) {
    // ENOENT splits by the path's parent: a missing file in an existing folder is file not found,
    // while a missing folder is path not found. The same text appears both in the error and in
    // FileErrorText for its number.
    Folder dir;
    Write(dir.path() / "present", "x");
    const struct {
        int error;
        fs::path path;
        int number;
        const char* text;
    } cases[] = {
        {ENOENT, dir.path() / "missing", rt::kErrFileNotFound, "File not found"},
        {ENOENT, dir.path() / "no" / "file", rt::kErrPathNotFound, "Path not found"},
        {ENOTDIR, dir.path() / "present" / "x", rt::kErrPathNotFound, "Path not found"},
        {EACCES, dir.path() / "present", rt::kErrPermission, "Permission denied"},
        {EPERM, dir.path() / "present", rt::kErrPermission, "Permission denied"},
        {EROFS, dir.path() / "present", rt::kErrPermission, "Permission denied"},
        {ENOSPC, dir.path() / "present", rt::kErrDiskFull, "Disk full"},
        {EDQUOT, dir.path() / "present", rt::kErrDiskFull, "Disk full"},
        {EFBIG, dir.path() / "present", rt::kErrDiskFull, "Disk full"},
        {ENAMETOOLONG, dir.path() / "present", rt::kErrBadFileName, "Bad file name"},
        {EEXIST, dir.path() / "present", rt::kErrFileExists, "File already exists"},
        {ENOMEM, dir.path() / "present", rt::kErrOutOfMemory, "Out of memory"},
        {EISDIR, dir.path(), rt::kErrPathFileAccess, "Path/File access error"},
        {EIO, dir.path() / "present", rt::kErrPathFileAccess, "Path/File access error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(std::strerror(c.error)) + " on " + c.path.string());
        const rt::Error error = rt::FileError(c.error, c.path);
        EXPECT_EQ(error.number(), c.number);
        // The error's text is the number's text, a colon and space, then the path.
        EXPECT_EQ(std::string(error.what()), std::string(c.text) + ": " + c.path.string());
        EXPECT_EQ(rt::FileErrorText(c.number), c.text);
    }
}

// --- Built of the steps ------------------------------------------------------------------------

TEST(FileSteps, CopyCreateFoldersAndKinds) {
    Folder dir;
    Write(dir.path() / "a.gif", "GIF");
    rt::CreateFolders(rt::RealFiles(), dir.path() / "x" / "y" / "z");
    EXPECT_TRUE(fs::is_directory(dir.path() / "x" / "y" / "z"));
    // Making folders that already exist is not an error.
    rt::CreateFolders(rt::RealFiles(), dir.path() / "x" / "y" / "z");  // there already
    rt::CopyFile(rt::RealFiles(), dir.path() / "a.gif", dir.path() / "x" / "a.gif");
    EXPECT_EQ(Read(dir.path() / "x" / "a.gif"), "GIF");
    fs::create_symlink("a.gif", dir.path() / "link");
    fs::create_symlink("gone", dir.path() / "dangling");
    // KindOf follows links, so a link to a file is a File and a dangling link is Missing, while
    // Look reports the link itself.
    EXPECT_EQ(rt::KindOf(rt::RealFiles(), dir.path() / "link"), rt::FileKind::File);
    EXPECT_EQ(rt::KindOf(rt::RealFiles(), dir.path() / "dangling"), rt::FileKind::Missing);
    EXPECT_EQ(rt::KindOf(rt::RealFiles(), dir.path() / "x"), rt::FileKind::Folder);
    EXPECT_EQ(rt::RealFiles().Look(dir.path() / "link").Kind, rt::FileKind::Link);
    // Only the regular file is listed as a file and only the real folder as a folder; neither link
    // appears in either list.
    EXPECT_EQ(rt::RealFiles().ListFiles(dir.path()), std::vector<std::string>{"a.gif"});
    EXPECT_EQ(rt::RealFiles().ListFolders(dir.path()), std::vector<std::string>{"x"});

    // A copy into a new name never replaces what has the name.
    Write(dir.path() / "taken.gif", "mine");
    EXPECT_FALSE(
        rt::CopyToNewFile(rt::RealFiles(), dir.path() / "a.gif", dir.path() / "taken.gif"));
    // A dangling link also holds the name, so the copy returns false instead of writing a new file
    // where the link points.
    EXPECT_FALSE(rt::CopyToNewFile(rt::RealFiles(), dir.path() / "a.gif", dir.path() / "dangling"));
    EXPECT_EQ(Read(dir.path() / "taken.gif"), "mine");
    EXPECT_TRUE(rt::CopyToNewFile(rt::RealFiles(), dir.path() / "a.gif", dir.path() / "new.gif"));
    EXPECT_EQ(Read(dir.path() / "new.gif"), "GIF");
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(dir.path()).empty());
}

// The system reads a name up to its first zero byte: a path holding one must not reach the file
// named by what comes before it, for looking, reading or writing.
TEST(FileSteps, APathHoldingAZeroByteNamesNoFile) {
    Folder dir;
    Write(dir.path() / "a.gif", "GIF");
    // The explicit length keeps the zero byte and 'junk' in the string; without it the name would
    // stop at the zero.
    const fs::path zeroed = dir.path() / std::string("a.gif\0junk", 10);
    EXPECT_EQ(rt::KindOf(rt::RealFiles(), zeroed), rt::FileKind::Missing);
    EXPECT_EQ(rt::RealFiles().Look(zeroed).Kind, rt::FileKind::Missing);
    // Each step must throw bad file name, and none may touch a.gif.
    for (const auto& [what, step] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"read", [&] { (void)rt::ReadFile(rt::RealFiles(), zeroed); }},
             {"replace", [&] { rt::ReplaceFile(rt::RealFiles(), zeroed, "new"); }},
             {"copy", [&] { rt::CopyFile(rt::RealFiles(), dir.path() / "a.gif", zeroed); }},
             {"remove", [&] { rt::RealFiles().RemoveFile(zeroed); }},
         }) {
        SCOPED_TRACE(what);
        try {
            step();
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), rt::kErrBadFileName);
        }
    }
    EXPECT_EQ(Read(dir.path() / "a.gif"), "GIF");
    // Afterwards the folder holds only a.gif, so no step created or removed anything.
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"a.gif"});
}

// A test can put its own files in place of the process's, and the real ones come back.
TEST(FileSteps, TheProcessHasOneSeamThatTestsReplace) {
    // Files() is the process's current file system. ScopedFiles puts another in its place for its
    // own lifetime and the real one comes back when it goes.
    EXPECT_EQ(&rt::Files(), &rt::RealFiles());
    {
        tabrix::test::FaultyFileSystem faulty;
        tabrix::test::ScopedFiles scoped(faulty);
        EXPECT_EQ(&rt::Files(), &faulty);
    }
    EXPECT_EQ(&rt::Files(), &rt::RealFiles());
}

}  // namespace
