// A replacement's bytes reach the disk before they take the file's place: the sync is a step of
// its own, and a save whose sync fails says so and leaves the old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tabrix::rt;
using tabrix::test::FileOp;

using tabrix::host::test::ReadFile;

// One way of saving a file. Each case runs through both tests below: once watching the order of
// file-system calls, once with the sync made to fail.
struct SyncCase {
    const char* name;
    bool existing;  // the target holds "old bytes" before the save
    std::function<void(rt::FileSystem&, const fs::path& folder, const fs::path& target)> save;
};

class ReplacementSync : public testing::TestWithParam<SyncCase> {
  protected:
    // Only the copy case reads source.htm. The target holds old bytes only when the case says it
    // exists, so the failure test can check that they survive.
    void SetUp() override {
        target_ = folder_.path() / "page.htm";
        std::ofstream(folder_.path() / "source.htm", std::ios::binary) << "new bytes";
        if (GetParam().existing) {
            std::ofstream(target_, std::ios::binary) << "old bytes";
        }
    }
    tabrix::host::test::TempDir folder_;
    fs::path target_;
};

TEST_P(ReplacementSync, ComesBetweenTheWriteAndTheRename) {
    tabrix::test::FaultyFileSystem files;
    GetParam().save(files, folder_.path(), target_);
    EXPECT_EQ(ReadFile(target_), "new bytes");
    // Gives the index of the first logged call of the given kind, or -1 if the save never made
    // one; a missing sync or rename then fails the equality checks below.
    const auto stepOf = [&](FileOp op) {
        for (int i = 0; i < files.Calls(); ++i) {
            if (files.Log()[static_cast<std::size_t>(i)].Op == op) {
                return i;
            }
        }
        return -1;
    };
    const int write = stepOf(FileOp::Write);
    const int sync = stepOf(FileOp::Sync);
    const int rename = stepOf(FileOp::Rename);
    ASSERT_GE(write, 0);
    EXPECT_EQ(sync, write + 1) << "the scratch file is synced right after it is written";
    EXPECT_EQ(rename, sync + 1) << "and only then renamed over the file";
    // The synced file sits in the target's own folder, so the rename that follows stays within one
    // folder.
    EXPECT_EQ(files.Log()[static_cast<std::size_t>(sync)].Path.parent_path(), folder_.path());
}

TEST_P(ReplacementSync, ThatFailsFailsTheSaveAndKeepsTheOldFile) {
    tabrix::test::FaultyFileSystem files;
    // Sets up the faulty file system to make a Sync call fail.
    files.FailCall(1, FileOp::Sync);
    try {
        GetParam().save(files, folder_.path(), target_);
        FAIL() << "a save whose sync failed reported success";
    } catch (const rt::Error& e) {
        // The message must name the target path the caller gave, not only the scratch file's path.
        EXPECT_NE(std::string(e.what()).find(target_.string()), std::string::npos)
            << "names the file asked for: " << e.what();
    }
    // This confirms the injected fault really fired, so the save cannot pass these checks by
    // failing some other way.
    ASSERT_TRUE(files.Fired());
    if (GetParam().existing) {
        EXPECT_EQ(ReadFile(target_), "old bytes");
    } else {
        EXPECT_FALSE(fs::exists(target_));
    }
    // Whatever the outcome, no scratch file may remain in the folder.
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(folder_.path()).empty());
}

// The name field becomes the test's suffix, as in
// EverySave/ReplacementSync.ComesBetweenTheWriteAndTheRename/CopyOverAFile.
INSTANTIATE_TEST_SUITE_P(
    EverySave, ReplacementSync,
    testing::Values(SyncCase{"ReplaceAFile", true,
                             [](rt::FileSystem& f, const fs::path&, const fs::path& t) {
                                 rt::ReplaceFile(f, t, "new bytes");
                             }},
                    SyncCase{"MakeANewFile", false,
                             [](rt::FileSystem& f, const fs::path&, const fs::path& t) {
                                 rt::ReplaceFile(f, t, "new bytes");
                             }},
                    SyncCase{"CopyOverAFile", true,
                             [](rt::FileSystem& f, const fs::path& d, const fs::path& t) {
                                 rt::CopyFile(f, d / "source.htm", t);
                             }}),
    [](const testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// Sync on the real file system throws for a path that does not exist and for a folder, and
// succeeds once a regular file is there.
TEST(RealSync, RefusesWhatIsNoRegularFile) {
    tabrix::host::test::TempDir folder;
    EXPECT_THROW(rt::RealFiles().Sync(folder.path() / "missing"), rt::Error);
    EXPECT_THROW(rt::RealFiles().Sync(folder.path()), rt::Error);
    std::ofstream(folder.path() / "a", std::ios::binary) << "a";
    EXPECT_NO_THROW(rt::RealFiles().Sync(folder.path() / "a"));
}

}  // namespace
