// Scratch files: a file being written has no name until it is whole, a process killed in the
// middle of a write leaves nothing a listing or an import takes, and what a kill left under a
// scratch name goes once no one can be writing it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "support/crash_loop.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tabrix::rt;
using tabrix::host::test::TempDir;
using tabrix::test::ScratchFilesUnder;

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Sets a file's last change `age` back from now.
void MakeOld(const fs::path& file, std::chrono::seconds age) {
    const auto when = std::chrono::file_clock::now() - age;
    fs::last_write_time(file, when);
}

// ---- the name rule

struct NameCase {
    const char* label;
    const char* name;
    bool scratch;
};

const NameCase kNames[] = {
    {"LettersAndDigits", "~tbxabcd1234.tmp", true},
    {"DigitsOnly", "~tbx00000000.tmp", true},
    {"LettersOnly", "~tbxzzzzzzzz.tmp", true},
    {"UpperCaseLetters", "~tbxABCD1234.tmp", false},
    {"SevenLetters", "~tbxabcd123.tmp", false},
    {"NineLetters", "~tbxabcd12345.tmp", false},
    {"AHyphen", "~tbxabcd-234.tmp", false},
    {"ABlank", "~tbxabcd 234.tmp", false},
    {"UpperCaseExtension", "~tbxabcd1234.TMP", false},
    {"NoTilde", "tbxabcd1234.tmp", false},
    {"AnotherStart", "~tbyabcd1234.tmp", false},
    {"ALongerExtension", "~tbxabcd1234.tmpx", false},
    {"SomethingBefore", "x~tbxabcd1234.tmp", false},
    {"NoLetters", "~tbx.tmp", false},
    {"APicture", "a.gif", false},
    {"Empty", "", false},
};

class ScratchName : public testing::TestWithParam<NameCase> {};

TEST_P(ScratchName, IsTheSeamsOwnNameOnly) {
    EXPECT_EQ(rt::IsScratchName(GetParam().name), GetParam().scratch) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, ScratchName, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             return std::string(info.param.label);
                         });

// ---- writes, with files of no name and with the named scratch files of a file system that
// cannot make them

enum class Scratch { Unnamed, Named };

std::string ScratchText(Scratch scratch) {
    return scratch == Scratch::Unnamed ? "FilesWithNoName" : "NamedScratchFiles";
}

void PrintTo(Scratch scratch, std::ostream* os) {
    *os << ScratchText(scratch);
}

std::string ScratchCaseName(const testing::TestParamInfo<Scratch>& info) {
    return ScratchText(info.param);
}

class ScratchWrites : public testing::TestWithParam<Scratch> {
  protected:
    void SetUp() override { rt::UseUnnamedFiles(GetParam() == Scratch::Unnamed); }
    void TearDown() override { rt::UseUnnamedFiles(true); }
    TempDir folder_;
};

TEST_P(ScratchWrites, AScratchFileIsWholeAndNamedByTheRule) {
    const fs::path scratch =
        rt::RealFiles().WriteScratch(folder_.path(), "the bytes", 0640, true, std::nullopt);
    EXPECT_EQ(scratch.parent_path(), folder_.path());
    EXPECT_TRUE(rt::IsScratchName(scratch.filename().string())) << scratch;
    EXPECT_EQ(Read(scratch), "the bytes");
    EXPECT_EQ(fs::status(scratch).permissions(), fs::perms(0640));
    EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{scratch.filename().string()});
}

TEST_P(ScratchWrites, ANewFileNeverReplacesWhatHasTheName) {
    const fs::path taken = folder_.path() / "a.gif";
    Write(taken, "the web's own");
    const fs::path link = folder_.path() / "b.gif";
    fs::create_symlink("nowhere.gif", link);
    for (const fs::path& name : {taken, link}) {
        try {
            rt::RealFiles().WriteNew(name, "imported", 0644);
            ADD_FAILURE() << "a taken name was written: " << name;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), rt::kErrFileExists) << e.what();
        }
    }
    EXPECT_EQ(Read(taken), "the web's own");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(folder_.path() / "nowhere.gif"));
    EXPECT_EQ(Names(folder_.path()), (std::vector<std::string>{"a.gif", "b.gif"}));

    rt::RealFiles().WriteNew(folder_.path() / "c.gif", "imported", 0644);
    EXPECT_EQ(Read(folder_.path() / "c.gif"), "imported");
    EXPECT_EQ(Names(folder_.path()), (std::vector<std::string>{"a.gif", "b.gif", "c.gif"}));
}

// A write killed half-way, by the system itself: past the file size limit the process gets
// SIGXFSZ, whose default is to end it, in the middle of its write, with none of its own
// clean-up run.
void KilledMidWrite(const std::function<void()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            write();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not cut short";
    ASSERT_EQ(WTERMSIG(status), SIGXFSZ);
}

TEST_P(ScratchWrites, AWriteKilledHalfWayIsNeitherListedNorImported) {
    const fs::path page = folder_.path() / "page.htm";
    const fs::path picture = folder_.path() / "a.gif";
    Write(page, "old page");
    const std::string big(64 * 1024, 'x');
    const fs::path source = folder_.path() / "big" / "b.gif";
    Write(source, big);

    KilledMidWrite([&] { rt::ReplaceFile(rt::RealFiles(), page, big); });
    KilledMidWrite([&] { rt::CopyToNewFile(rt::RealFiles(), source, picture); });

    EXPECT_EQ(Read(page), "old page");
    EXPECT_FALSE(fs::exists(picture));
    const auto left = ScratchFilesUnder(folder_.path());
    if (GetParam() == Scratch::Unnamed) {
        // Nothing of the two writes ever had a name.
        EXPECT_TRUE(left.empty()) << left.front();
    } else {
        ASSERT_EQ(left.size(), 2u);
        for (const fs::path& torn : left) {
            EXPECT_LT(fs::file_size(torn), big.size()) << torn;
        }
    }
    EXPECT_EQ(rt::ListFinishedFiles(rt::RealFiles(), folder_.path()),
              std::vector<std::string>{"page.htm"});
}

// An import cut short before any of its steps leaves the picture whole or missing, never a
// name a later listing takes for a picture it is not.
TEST_P(ScratchWrites, AnImportCutShortAtEveryStepLeavesThePictureWholeOrMissing) {
    const fs::path source = folder_.path() / "kept" / "a.gif";
    Write(source, std::string(20000, 'p'));
    const fs::path web = folder_.path() / "web";
    const bool unnamed = GetParam() == Scratch::Unnamed;
    tabrix::test::CutShortAtEveryStep(
        [&] {
            fs::remove_all(web);
            fs::create_directories(web);
        },
        [&](rt::FileSystem& files) {
            rt::UseUnnamedFiles(unnamed);
            rt::CopyToNewFile(files, source, web / "a.gif");
        },
        [&](int) {
            const auto listed = rt::ListFinishedFiles(rt::RealFiles(), web);
            for (const std::string& name : listed) {
                EXPECT_EQ(name, "a.gif");
                EXPECT_EQ(Read(web / name), Read(source));
            }
            if (unnamed) {
                EXPECT_TRUE(ScratchFilesUnder(web).empty());
            }
        });
    EXPECT_EQ(Read(web / "a.gif"), Read(source));
}

INSTANTIATE_TEST_SUITE_P(Scratch, ScratchWrites, testing::Values(Scratch::Unnamed, Scratch::Named),
                         ScratchCaseName);

// ---- what a kill left

struct LeftFile {
    const char* name;
    int ageMinutes;
};

// A picture, scratch files of several ages, and names that only look like scratch files.
const LeftFile kLeft[] = {
    {"a.gif", 600},
    {"~tbxfresh000.tmp", 0},
    {"~tbxhalfhour.tmp", 30},
    {"~tbxtwohours.tmp", 120},
    {"~tbxlastweek.tmp", 10080},
    {"~tbxOLD00000.tmp", 600},
    {"~tbx.tmp", 600},
};

class LeftByAKill : public testing::Test {
  protected:
    void SetUp() override {
        for (const LeftFile& file : kLeft) {
            Write(folder_.path() / file.name, file.name);
            MakeOld(folder_.path() / file.name, std::chrono::minutes(file.ageMinutes));
        }
    }
    TempDir folder_;
};

TEST_F(LeftByAKill, AListingSkipsScratchFilesAndRemovesTheStaleOnes) {
    EXPECT_EQ(rt::ListFinishedFiles(rt::RealFiles(), folder_.path()),
              (std::vector<std::string>{"a.gif", "~tbx.tmp", "~tbxOLD00000.tmp"}));
    // Written within the hour: perhaps still being written, so left.
    EXPECT_EQ(Names(folder_.path()),
              (std::vector<std::string>{"a.gif", "~tbx.tmp", "~tbxOLD00000.tmp", "~tbxfresh000.tmp",
                                        "~tbxhalfhour.tmp"}));
}

TEST_F(LeftByAKill, ARemovalByAgeKeepsWhatMayStillBeWritten) {
    EXPECT_EQ(rt::RemoveScratchFiles(rt::RealFiles(), folder_.path(), rt::StaleScratchAge()), 2);
    EXPECT_EQ(Names(folder_.path()),
              (std::vector<std::string>{"a.gif", "~tbx.tmp", "~tbxOLD00000.tmp", "~tbxfresh000.tmp",
                                        "~tbxhalfhour.tmp"}));
    // The store's own lock holder knows no one writes there: every scratch file goes.
    EXPECT_EQ(rt::RemoveScratchFiles(rt::RealFiles(), folder_.path(), std::chrono::seconds(0)), 2);
    EXPECT_EQ(Names(folder_.path()),
              (std::vector<std::string>{"a.gif", "~tbx.tmp", "~tbxOLD00000.tmp"}));
}

TEST_F(LeftByAKill, AScratchFileThatCannotBeRemovedIsStillNotListed) {
    tabrix::test::FaultyFileSystem files;
    files.FailFrom(1, tabrix::test::FileOp::RemoveFile);
    EXPECT_EQ(rt::ListFinishedFiles(files, folder_.path()),
              (std::vector<std::string>{"a.gif", "~tbx.tmp", "~tbxOLD00000.tmp"}));
    EXPECT_EQ(rt::RemoveScratchFiles(files, folder_.path(), std::chrono::seconds(0)), 0);
    EXPECT_EQ(Names(folder_.path()).size(), std::size(kLeft));
}

TEST(ScratchRemoval, AFolderThatCannotBeListedRemovesNothing) {
    TempDir folder;
    EXPECT_EQ(
        rt::RemoveScratchFiles(rt::RealFiles(), folder.path() / "missing", std::chrono::seconds(0)),
        0);
    EXPECT_THROW(rt::ListFinishedFiles(rt::RealFiles(), folder.path() / "missing"), rt::Error);
}

}  // namespace
