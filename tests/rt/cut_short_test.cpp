// A replacement killed before any of its file steps leaves the old file or the new one, and the
// loop that cuts a change short really ends the child where it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rt/file_system.h"
#include "support/crash_loop.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tabrix::rt;
using tabrix::test::CutShort;

using tabrix::host::test::ReadFile;

TEST(CutShort, AReplacementLeavesTheOldFileOrTheNewOne) {
    tabrix::host::test::TempDir folder;
    const fs::path file = folder.path() / "page.htm";
    int cuts = 0;
    tabrix::test::CutShortAtEveryStep(
        [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "old bytes"; },
        [&](rt::FileSystem& files) { rt::ReplaceFile(files, file, "new bytes"); },
        [&](int) {
            ++cuts;
            const std::string now = ReadFile(file);
            EXPECT_TRUE(now == "old bytes" || now == "new bytes") << now;
        });
    EXPECT_GE(cuts, 3) << "a look, a scratch file and a rename at least";
    EXPECT_EQ(ReadFile(file), "new bytes");
}

TEST(CutShort, TheChildEndsBeforeTheStepItNames) {
    tabrix::host::test::TempDir folder;
    const fs::path a = folder.path() / "a";
    const fs::path b = folder.path() / "b";
    const auto twoFolders = [&](rt::FileSystem& files) {
        files.CreateFolder(a);
        files.CreateFolder(b);
    };
    EXPECT_EQ(tabrix::test::CutShortAt(2, twoFolders), CutShort::AtStep);
    EXPECT_TRUE(fs::is_directory(a));
    EXPECT_FALSE(fs::exists(b));
    fs::remove(a);
    EXPECT_EQ(tabrix::test::CutShortAt(3, twoFolders), CutShort::Finished);
    EXPECT_TRUE(fs::is_directory(b));
    EXPECT_EQ(tabrix::test::CutShortAt(1, [](rt::FileSystem&) { throw 1; }), CutShort::Failed);
}

}  // namespace
