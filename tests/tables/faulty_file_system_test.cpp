// The file system the fault tests fail steps with: it must fail exactly the steps it is asked
// to, let every other one through to the real files, and say which steps it saw and failed.
#include "support/faulty_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/rt/error.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using tabrix::host::test::ReadFile;
using tabrix::host::test::TempDir;
using tabrix::host::test::WriteFile;
using tabrix::test::FaultyFileSystem;
using tabrix::test::FileOp;

// Each test gets a fresh temporary folder holding a.txt with ten digits and an empty folder, and a
// FaultyFileSystem that passes unfailed steps on to those real files.
class FaultyFiles : public testing::Test {
  protected:
    // FaultyStep counts the folder's entries as these two plus its case's extras, so this set-up
    // must not grow without changing that count.
    FaultyFiles() {
        WriteFile(dir() / "a.txt", "0123456789");
        fs::create_directories(dir() / "empty");
    }
    fs::path dir() const { return root_.path(); }

    // Runs one step; true when it threw the injected fault.
    static bool Fails(const std::function<void()>& step) {
        // Only tabrix::rt::Error is caught, and it must carry kErrPathFileAccess. Any other
        // exception escapes and fails the test instead of counting as the injected fault.
        try {
            step();
        } catch (const tabrix::rt::Error& error) {
            EXPECT_EQ(error.number(), tabrix::rt::kErrPathFileAccess);
            return true;
        }
        return false;
    }
    // Five reads of a.txt: which of them failed.
    std::vector<bool> FiveReads() {
        std::vector<bool> failed;
        for (int i = 0; i < 5; ++i) {
            failed.push_back(Fails(
                [&] { EXPECT_EQ(tabrix::rt::ReadFile(files_, dir() / "a.txt"), "0123456789"); }));
        }
        return failed;
    }

    TempDir root_;
    FaultyFileSystem files_;
};

// The same files_ serves all five rounds without Reset, and Calls() and Log() still start again at
// zero each round, so FailCall restarts the count and the log. Fired stays false until the chosen
// call runs.
TEST_F(FaultyFiles, FailsExactlyTheChosenStep) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        files_.FailCall(n);
        EXPECT_FALSE(files_.Fired());
        std::vector<bool> expected(5, false);
        expected[n - 1] = true;
        EXPECT_EQ(FiveReads(), expected);
        EXPECT_EQ(files_.Calls(), 5);
        ASSERT_TRUE(files_.Fired());
        EXPECT_EQ(files_.FirstFailure()->Op, FileOp::Read);
        EXPECT_EQ(files_.FirstFailure()->Path, dir() / "a.txt");
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(files_.Log()[i].Failed, i == n - 1);
        }
    }
}

// The sixth call never comes, so nothing fires and FirstFailure stays empty.
TEST_F(FaultyFiles, StepNeverReachedDoesNotFire) {
    files_.FailCall(6);
    EXPECT_EQ(FiveReads(), std::vector<bool>(5, false));
    EXPECT_FALSE(files_.Fired());
    EXPECT_FALSE(files_.FirstFailure());
}

// From step 3 on every read fails, and the failed calls still count toward Calls().
TEST_F(FaultyFiles, FailsFromTheChosenStepOn) {
    files_.FailFrom(3);
    EXPECT_EQ(FiveReads(), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(files_.Calls(), 5);
}

// Only writes count toward the trigger, so the read and the Look do not move it. The second write,
// into empty/, fails and leaves that folder empty. The third write passes because FailCall fails
// one call only. Calls() still counts all five steps of every kind.
TEST_F(FaultyFiles, CountsOnlyStepsOfTheChosenKind) {
    files_.FailCall(2, FileOp::Write);
    EXPECT_FALSE(Fails([&] { files_.WriteScratch(dir(), "b1", 0644, false, std::nullopt); }));
    EXPECT_FALSE(Fails([&] { tabrix::rt::ReadFile(files_, dir() / "a.txt"); }));
    EXPECT_FALSE(Fails([&] { files_.Look(dir() / "a.txt"); }));
    EXPECT_TRUE(
        Fails([&] { files_.WriteScratch(dir() / "empty", "c1", 0644, false, std::nullopt); }));
    EXPECT_FALSE(Fails([&] { files_.WriteScratch(dir(), "d1", 0644, false, std::nullopt); }));
    EXPECT_EQ(files_.Calls(), 5);
    ASSERT_TRUE(files_.Fired());
    EXPECT_EQ(files_.FirstFailure()->Op, FileOp::Write);
    EXPECT_EQ(files_.FirstFailure()->Path, dir() / "empty");
    EXPECT_TRUE(fs::is_empty(dir() / "empty"));
}

// After Reset the failing rule is gone too, not only the log, so the five later reads all pass.
TEST_F(FaultyFiles, ResetStopsFailingAndEmptiesTheLog) {
    files_.FailFrom(1);
    EXPECT_TRUE(Fails([&] { tabrix::rt::ReadFile(files_, dir() / "a.txt"); }));
    files_.Reset();
    EXPECT_EQ(files_.Calls(), 0);
    EXPECT_FALSE(files_.Fired());
    EXPECT_EQ(FiveReads(), std::vector<bool>(5, false));
}

// Every kind of step can fail, and a failed step changes nothing.
struct StepCase {
    // Used both by PrintTo and as the suffix of each generated test name.
    const char* name;
    FileOp op;
    // Runs one file-system step in the test folder; it may do set-up with std::filesystem
    // directly, outside the counted calls.
    std::function<void(FaultyFileSystem&, const fs::path&)> step;
    // What the folder holds after the step failed: file name and bytes ("-" for missing).
    std::vector<std::pair<std::string, std::string>> left;
    // Entries besides a.txt and empty/ that the step's set-up made.
    int extra = 0;
};

// GoogleTest finds this overload and prints a case by its name, since the std::function member has
// no printable value.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultyStep : public FaultyFiles, public testing::WithParamInterface<StepCase> {};

// FailCall(1) makes the case's one counted step the failing one. Exactly one call must be logged,
// with the case's kind and marked failed.
TEST_P(FaultyStep, FailsAndChangesNothing) {
    const StepCase& c = GetParam();
    files_.FailCall(1);
    EXPECT_TRUE(Fails([&] { c.step(files_, dir()); }));
    // ASSERT rather than EXPECT, because the checks below index Log()[0].
    ASSERT_EQ(files_.Calls(), 1);
    EXPECT_EQ(files_.Log()[0].Op, c.op);
    EXPECT_TRUE(files_.Log()[0].Failed);
    for (const auto& [name, bytes] : c.left) {
        SCOPED_TRACE(name);
        // The "-" marker means the file must not exist after the failed step.
        if (bytes == "-") {
            EXPECT_FALSE(fs::exists(dir() / name));
        } else {
            EXPECT_EQ(ReadFile(dir() / name), bytes);
        }
    }
    EXPECT_TRUE(fs::is_directory(dir() / "empty"));
    // The folder must hold a.txt, empty/ and the case's own extras and nothing else, so a failed
    // step leaves no scratch or half-made file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()),
              2 + static_cast<int>(c.extra));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FaultyStep,
    testing::Values(
        StepCase{"Read",
                 FileOp::Read,
                 [](auto& f, const fs::path& d) { f.Read(d / "a.txt", 100); },
                 {{"a.txt", "0123456789"}}},
        StepCase{"Write",
                 FileOp::Write,
                 [](auto& f, const fs::path& d) {
                     // A failed write must leave the folder exactly as the fixture made it.
                     f.WriteScratch(d, "abcdefgh", 0644, false, std::nullopt);
                 },
                 {{"a.txt", "0123456789"}}},
        StepCase{"Rename",
                 FileOp::Rename,
                 [](auto& f, const fs::path& d) { f.Rename(d / "a.txt", d / "b.txt"); },
                 {{"a.txt", "0123456789"}, {"b.txt", "-"}}},
        StepCase{"RemoveFile",
                 FileOp::RemoveFile,
                 [](auto& f, const fs::path& d) { f.RemoveFile(d / "a.txt"); },
                 {{"a.txt", "0123456789"}}},
        StepCase{"CreateFolder",
                 FileOp::CreateFolder,
                 [](auto& f, const fs::path& d) { f.CreateFolder(d / "new"); },
                 {{"new", "-"}}},
        StepCase{"RemoveFolder",
                 FileOp::RemoveFolder,
                 [](auto& f, const fs::path& d) { f.RemoveFolder(d / "empty"); },
                 {}},
        StepCase{"List", FileOp::List, [](auto& f, const fs::path& d) { f.ListFiles(d); }, {}},
        StepCase{"Kind", FileOp::Kind, [](auto& f, const fs::path& d) { f.Look(d / "a.txt"); }, {}},
        StepCase{"Link",
                 FileOp::Link,
                 [](auto& f, const fs::path& d) {
                     // The link is made through std::filesystem, so it is not counted; LinkTarget
                     // is the first counted call and the one that fails. The link itself is the
                     // case's one extra entry.
                     fs::create_symlink("a.txt", d / "link");
                     f.LinkTarget(d / "link");
                 },
                 {{"a.txt", "0123456789"}},
                 1},
        StepCase{"Sync",
                 FileOp::Sync,
                 [](auto& f, const fs::path& d) { f.Sync(d / "a.txt"); },
                 {{"a.txt", "0123456789"}}},
        StepCase{"Lock",
                 FileOp::Lock,
                 [](auto& f, const fs::path& d) {
                     (void)f.Lock(d / "a.lock", std::chrono::milliseconds(0), 0644);
                 },
                 {{"a.txt", "0123456789"}}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
