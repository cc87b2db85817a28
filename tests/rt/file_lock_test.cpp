// The lock every editor process takes around a change of a shared store: held by the open file,
// waited for a bounded time, never waited on by its own process, and gone with its holder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"
#include "support/other_editor_lock.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tabrix::rt;
using namespace std::chrono_literals;

using OtherEditor = tabrix::test::OtherEditorLock;

// Whether a separate process could take the lock now.
bool FreeForAnotherProcess(const fs::path& lockFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(lockFile.c_str(), O_RDONLY);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class FileLockTest : public ::testing::Test {
  protected:
    void TearDown() override { rt::SetLockWait(std::nullopt); }
    tabrix::host::test::TempDir folder_;
    fs::path lockFile_ = folder_.path() / "store.lock";
};

TEST_F(FileLockTest, IsMadeWhenMissingAndHeldUntilReleased) {
    {
        const auto lock = rt::LockStore(rt::RealFiles(), lockFile_, 0600);
        EXPECT_TRUE(fs::is_regular_file(lockFile_));
        EXPECT_EQ(fs::status(lockFile_).permissions() & fs::perms::all, fs::perms(0600));
        EXPECT_FALSE(FreeForAnotherProcess(lockFile_));
    }
    EXPECT_TRUE(FreeForAnotherProcess(lockFile_));
    EXPECT_TRUE(fs::exists(lockFile_)) << "a lock file is never removed: it would race a taker";
}

TEST_F(FileLockTest, SurvivesAnotherDescriptorOfTheFileClosing) {
    // A record lock of the process would be dropped here: any close of the file releases it.
    const auto lock = rt::LockStore(rt::RealFiles(), lockFile_);
    ::close(::open(lockFile_.c_str(), O_RDONLY | O_CLOEXEC));
    (void)rt::ReadFile(rt::RealFiles(), lockFile_);
    EXPECT_FALSE(FreeForAnotherProcess(lockFile_));
}

TEST_F(FileLockTest, WaitsForAnotherEditorThenSaysItIsInUse) {
    rt::SetLockWait(200ms);
    OtherEditor other(lockFile_);
    ASSERT_TRUE(other.Take());
    try {
        (void)rt::LockStore(rt::RealFiles(), lockFile_);
        FAIL() << "took a lock another editor holds";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrPermission);
        EXPECT_NE(std::string(e.what()).find("in use by another editor"), std::string::npos)
            << e.what();
    }
}

TEST_F(FileLockTest, IsTakenWhenAnotherEditorLetsGoInTime) {
    rt::SetLockWait(10s);
    OtherEditor other(lockFile_);
    ASSERT_TRUE(other.Take());
    auto release = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(100ms);
        other.Release();
    });
    const auto lock = rt::LockStore(rt::RealFiles(), lockFile_);
    EXPECT_NE(lock, nullptr);
    release.get();
}

TEST_F(FileLockTest, IsFreedWhenItsHolderDies) {
    const pid_t child = ::fork();
    if (child == 0) {
        const auto lock = rt::LockStore(rt::RealFiles(), lockFile_);
        ::_exit(0);  // no destructor runs: the system lets the lock go with the process
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    rt::SetLockWait(0ms);
    EXPECT_NE(rt::LockStore(rt::RealFiles(), lockFile_), nullptr);
}

TEST_F(FileLockTest, ItsOwnLockIsRefusedAtOnce) {
    rt::SetLockWait(60s);
    const auto lock = rt::LockStore(rt::RealFiles(), lockFile_);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW((void)rt::LockStore(rt::RealFiles(), lockFile_), rt::Error);
    // Not a timing goal: a wait of a minute would show as a test that hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST_F(FileLockTest, SomethingElseInItsPlaceIsNoLock) {
    rt::SetLockWait(0ms);
    ASSERT_EQ(::mkfifo(lockFile_.c_str(), 0644), 0);
    EXPECT_THROW((void)rt::LockStore(rt::RealFiles(), lockFile_), rt::Error);
    const fs::path folderLock = folder_.path() / "folder.lock";
    fs::create_directory(folderLock);
    EXPECT_THROW((void)rt::LockStore(rt::RealFiles(), folderLock), rt::Error);
    const fs::path linkLock = folder_.path() / "link.lock";
    fs::create_symlink(folder_.path() / "elsewhere", linkLock);
    EXPECT_THROW((void)rt::LockStore(rt::RealFiles(), linkLock), rt::Error);
    EXPECT_FALSE(fs::exists(folder_.path() / "elsewhere"));
}

TEST_F(FileLockTest, IsAStepTheFaultInjectorCanFail) {
    tabrix::test::FaultyFileSystem files;
    files.FailCall(1, tabrix::test::FileOp::Lock);
    EXPECT_THROW((void)rt::LockStore(files, lockFile_), rt::Error);
    EXPECT_TRUE(files.Fired());
    EXPECT_FALSE(fs::exists(lockFile_));
}

}  // namespace
