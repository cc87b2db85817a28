/*
 * Checks SettingsStore, a line-based file of values keyed by application, section and key, whose
 * sections appear as [App|Sec] headers. Each test works in its own temporary folder. The store's
 * file sits in a subfolder that does not exist yet, so a write must create it. Reads are checked
 * through fresh stores on the same file, and writes are checked byte for byte. Writes are also run
 * under an installed FaultyFileSystem that counts or fails file calls, against a lock held by
 * OtherEditorLock, and cut short at every step by CutShortAtEveryStep. A write takes a .lock file
 * beside the store, which stays behind.
 */
#include "platform/win/settings_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "support/crash_loop.h"
#include "support/faulty_file_system.h"
#include "support/other_editor_lock.h"

namespace {

namespace fs = std::filesystem;
using tabrix::rt::Error;
using tabrix::win::SettingsStore;

class SettingsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and tests from sharing a folder;
        // remove_all clears anything an earlier run left.
        dir_ = fs::temp_directory_path() /
               ("tabrix-settings-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        file_ = dir_ / "sub" / "settings.ini";
    }
    void TearDown() override {
        // The lock wait is process-wide, so a test that changed it must not pass that on to the
        // next.
        tabrix::rt::SetLockWait(std::nullopt);
        fs::remove_all(dir_);
    }

    void WriteText(const std::string& text) const {
        fs::create_directories(file_.parent_path());
        // Binary mode keeps \r\n and a missing last line end exactly as the test wrote them.
        std::ofstream(file_, std::ios::binary) << text;
    }

    std::string FileText() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_, file_;
};

TEST_F(SettingsStoreTest, AbsentKeysReadEmptyEvenWithoutAFileOrFolder) {
    SettingsStore store(file_);
    EXPECT_EQ(store.Get("Korvel Media Tabrix", "System", "LegacyMenuPos"), "");
    EXPECT_FALSE(store.Find("Korvel Media Tabrix", "System", "LegacyMenuPos").has_value());
    // Reading alone never creates the file or its folder.
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsStoreTest, SavedValuesReadBackThroughAnotherStoreOnTheSameFile) {
    SettingsStore writer(file_);
    writer.Save("Korvel Media Tabrix", "System", "LegacyMenuPos", "2");
    writer.Save("Korvel Media Tabrix", "System", "Other", "x");
    writer.Save("Korvel Media Tabrix", "System", "LegacyMenuPos", "-3");
    SettingsStore reader(file_);
    // The last of two saves to one key wins.
    EXPECT_EQ(reader.Get("Korvel Media Tabrix", "System", "LegacyMenuPos"), "-3");
    // Names are matched without regard to case, as the editor's store does.
    EXPECT_EQ(reader.Get("korvel media tabrix", "SYSTEM", "other"), "x");
    EXPECT_EQ(reader.Get("Korvel Media Tabrix", "Other", "LegacyMenuPos"), "");
    // An empty value is present, not absent.
    writer.Save("A", "B", "Empty", "");
    // reader was made before this save and still finds the value.
    EXPECT_TRUE(reader.Find("A", "B", "Empty").has_value());
}

// Texts that would break a line-based file come back exactly as they were saved.
TEST_F(SettingsStoreTest, HostileNamesAndValuesRoundTrip) {
    // The names carry characters that could end a line, start a header or comment, split a key
    // from its value or begin an escape.
    const std::string names[] = {"HKEY_CURRENT_USER\\Software\\PageEditor",
                                 "a|b]c",
                                 "[x",
                                 "#y",
                                 ";z",
                                 "k=v",
                                 "50%",
                                 "line\nbreak\r"};
    SettingsStore store(file_);
    for (const std::string& n : names) {
        // The value adds an equals sign, a line break, brackets, a bar, an escape-like %41 and a
        // trailing space to each name.
        store.Save(n, n, n, n + "=\n[v]|%41 ");
    }
    SettingsStore reader(file_);
    for (const std::string& n : names) {
        EXPECT_EQ(reader.Get(n, n, n), n + "=\n[v]|%41 ") << n;
    }
    EXPECT_EQ(reader.Sections("a|b]c"), std::vector<std::string>{"a|b]c"});
}

TEST_F(SettingsStoreTest, DeleteAndReplaceSection) {
    SettingsStore store(file_);
    store.Save("App", "One", "a", "1");
    store.Save("App", "One", "b", "2");
    store.Save("App", "Two", "c", "3");
    store.Delete("App", "One", "a");
    // Deleting a key that is not there is not an error.
    store.Delete("App", "One", "missing");
    EXPECT_EQ(store.Get("App", "One", "a"), "");
    EXPECT_EQ(store.Get("App", "One", "b"), "2");
    // ReplaceSection drops every key not given and keeps the given order.
    store.ReplaceSection("App", "One", {{"x", "9"}, {"y", "8"}});
    EXPECT_EQ(store.Get("App", "One", "b"), "");
    const auto keys = store.Section("App", "One");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].first, "x");
    EXPECT_EQ(keys[1].second, "8");
    store.DeleteSection("App", "One");
    EXPECT_EQ(store.Sections("App"), std::vector<std::string>{"Two"});
}

TEST_F(SettingsStoreTest, DamagedLinesAreSkippedAndTheRestIsKept) {
    fs::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary)
        << "junk before any section\r\n[App|Sec]\r\nk=v\r\nno equals sign\r\n[broken\r\n"
           "lost=1\r\n[App|Sec]\r\nk2=%zz%4\r\n";
    SettingsStore store(file_);
    EXPECT_EQ(store.Get("App", "Sec", "k"), "v");
    EXPECT_EQ(store.Get("App", "Sec", "lost"), "");
    // A second [App|Sec] block adds to the first, and a malformed escape is read back as written.
    EXPECT_EQ(store.Get("App", "Sec", "k2"), "%zz%4");
}

// Each write is synced to disk: one that would leave the file as it is writes nothing.
TEST_F(SettingsStoreTest, AWriteThatChangesNothingIsNotMade) {
    SettingsStore store(file_);
    store.Save("App", "Sec", "k", "v");
    // Installed after the first save, so only the later writes are counted.
    tabrix::test::FaultyFileSystem counted;
    tabrix::test::ScopedFiles files(counted);
    const auto writes = [&] {
        return std::count_if(counted.Log().begin(), counted.Log().end(), [](const auto& call) {
            return call.Op == tabrix::test::FileOp::Write ||
                   call.Op == tabrix::test::FileOp::Rename;
        });
    };
    store.Save("App", "Sec", "k", "v");
    // Neither call changes the file's content, so neither writes nor renames.
    store.ReplaceSection("App", "Sec", {{"k", "v"}});
    EXPECT_EQ(writes(), 0);
    // Values are compared with case: v to V is a change and is written.
    store.Save("App", "Sec", "k", "V");
    EXPECT_GT(writes(), 0);
    EXPECT_EQ(SettingsStore(file_).Get("App", "Sec", "k"), "V");
}

// A save whose new content cannot be put in place leaves the old store whole, and no scratch
// file beside it: only its lock file, which stays for good.
TEST_F(SettingsStoreTest, AFailedReplacementLeavesTheOldStore) {
    SettingsStore store(file_);
    store.Save("App", "Sec", "kept", "old");
    const std::string before = FileText();

    {
        tabrix::test::FaultyFileSystem faulty;
        tabrix::test::ScopedFiles files(faulty);
        // Failing the first rename stops the save from putting its new content in place.
        faulty.FailCall(1, tabrix::test::FileOp::Rename);
        EXPECT_THROW(store.Save("App", "Sec", "kept", "new"), Error);
        EXPECT_TRUE(faulty.Fired());
    }
    EXPECT_EQ(FileText(), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Only the store and its lock file remain; nothing the failed save wrote is left beside them.
    EXPECT_EQ(names, (std::vector<std::string>{"settings.ini", "settings.ini.lock"}));

    // A new store reads the old value and can write again, so the lock file left behind does not
    // block it.
    SettingsStore restarted(file_);
    EXPECT_EQ(restarted.Get("App", "Sec", "kept"), "old");
    restarted.Save("App", "Sec", "kept", "after");
    EXPECT_EQ(SettingsStore(file_).Get("App", "Sec", "kept"), "after");
}

// A write changes its own section and nothing else: every other line stays byte for byte, even
// those this store would never write itself, so another program's section survives it.
struct KeptBytesCase {
    const char* name;
    std::string before;
    std::string after;  // once "k" of [App|Sec] is set to "v"
};

// Lets gtest print a case by its name in test output.
void PrintTo(const KeptBytesCase& c, std::ostream* out) {
    *out << c.name;
}

class KeptBytesTest : public SettingsStoreTest,
                      public testing::WithParamInterface<KeptBytesCase> {};

TEST_P(KeptBytesTest, OnlyTheChangedSectionIsWritten) {
    WriteText(GetParam().before);
    // A fresh store is made for each case, so only the file on disk carries the before text into
    // the write.
    SettingsStore(file_).Save("App", "Sec", "k", "v");
    EXPECT_EQ(FileText(), GetParam().after);
}

// From the cases: an appended section uses \n line ends whatever the file uses, and a missing last
// line end is added before it. Headers match without case, so [app|sec] counts as the changed
// section. A blank line or comment inside the changed section goes with it.
INSTANTIATE_TEST_SUITE_P(
    Table, KeptBytesTest,
    testing::Values(
        KeptBytesCase{"CommentsJunkAndOddEscapes",
                      "; a note\njunk\n[Other|One]\n# inside\nA=%41%zz\nno equals\n",
                      "; a note\njunk\n[Other|One]\n# inside\nA=%41%zz\nno equals\n"
                      "[App|Sec]\nk=v\n"},
        KeptBytesCase{"CarriageReturns", "[Other|One]\r\nx=1\r\n",
                      "[Other|One]\r\nx=1\r\n[App|Sec]\nk=v\n"},
        KeptBytesCase{"NoLineEndAtTheEnd", "[Other|One]\nx=1",
                      "[Other|One]\nx=1\n[App|Sec]\nk=v\n"},
        KeptBytesCase{"ADamagedSectionLineAndItsLines", "[broken\nlost=1\n[Other|One]\nx=1\n",
                      "[broken\nlost=1\n[Other|One]\nx=1\n[App|Sec]\nk=v\n"},
        KeptBytesCase{"AnotherSectionWrittenTwice", "[Other|One]\nx=1\n[Other|One]\nx=2\n",
                      "[Other|One]\nx=1\n[Other|One]\nx=2\n[App|Sec]\nk=v\n"},
        // The changed section itself is written whole at its first place, its keys merged.
        KeptBytesCase{"TheChangedSectionWrittenTwice",
                      "[app|sec]\na=1\n[Other|One]\nx=1\n[App|Sec]\nk=old\nb=2\n",
                      "[app|sec]\na=1\nk=v\nb=2\n[Other|One]\nx=1\n"},
        KeptBytesCase{
            "TheChangedSectionBetweenOthers",
            "[Before|S]\nx=1\n[App|Sec]\nk=old\n\n; dropped with its section\n[After|S]\ny=2\n",
            "[Before|S]\nx=1\n[App|Sec]\nk=v\n[After|S]\ny=2\n"},
        KeptBytesCase{"NothingToChange", "[App|Sec]\r\nk=v\r\n", "[App|Sec]\r\nk=v\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    std::function<void(SettingsStore&)> write;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

// Each write changes kBefore, as KilledAtAnyStepLeavesTheOldFileOrTheNew asserts before cutting it
// short.
const WriteCase kWrites[] = {
    {"Save", [](SettingsStore& s) { s.Save("App", "Sec", "k", "new"); }},
    {"SaveToANewSection", [](SettingsStore& s) { s.Save("App", "New", "k", "v"); }},
    {"Delete", [](SettingsStore& s) { s.Delete("App", "Sec", "k"); }},
    {"DeleteSection", [](SettingsStore& s) { s.DeleteSection("App", "Other"); }},
    {"ReplaceSection",
     [](SettingsStore& s) {
         s.ReplaceSection("App", "Other", {{"z", "9"}});
     }},
};

class SettingsWriteTest : public SettingsStoreTest, public testing::WithParamInterface<WriteCase> {
  protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        WriteText(kBefore);
    }
    // The lock is a file beside the store, named by appending .lock to the store's full name.
    fs::path LockFile() const { return fs::path(file_.string() + ".lock"); }
    static constexpr const char* kBefore = "[App|Sec]\nk=old\n[App|Other]\nx=1\n";
};

// While another editor holds the lock, a write waits for it, then fails as the lock's failure
// and leaves the file as it was; let go in time, the write is made.
TEST_P(SettingsWriteTest, WaitsForAnotherEditorsLock) {
    using namespace std::chrono_literals;
    // The lock is taken before the store is made, as another running editor would hold it.
    tabrix::test::OtherEditorLock other(LockFile());
    ASSERT_TRUE(other.Take());
    // The write waits at most 200 ms for the lock before failing.
    tabrix::rt::SetLockWait(200ms);
    SettingsStore store(file_);
    try {
        GetParam().write(store);
        FAIL() << "wrote while another editor held the lock";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), tabrix::rt::kErrPermission);
        EXPECT_NE(std::string(e.what()).find("in use by another editor"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(FileText(), kBefore);

    tabrix::rt::SetLockWait(20s);
    // Released 100 ms later from another thread, well inside the 20 s wait, so the write below
    // goes through; get() waits for that thread and passes on anything it threw.
    auto release = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(100ms);
        other.Release();
    });
    // The same store that failed above is used again.
    GetParam().write(store);
    release.get();
    EXPECT_NE(FileText(), kBefore);
}

// A write killed at any of its steps leaves the file as it was or as the whole write leaves it,
// and the lock goes with the killed editor: the next write is made at once.
TEST_P(SettingsWriteTest, KilledAtAnyStepLeavesTheOldFileOrTheNew) {
    // A whole write first gives the only other text that a cut-short write may leave.
    SettingsStore whole(file_);
    GetParam().write(whole);
    const std::string after = FileText();
    ASSERT_NE(after, kBefore);
    // The first callback restores kBefore before each run, the second is the write to cut short,
    // with its store made inside it, and the third checks what is left.
    tabrix::test::CutShortAtEveryStep(
        [&] { WriteText(kBefore); },
        [&](tabrix::rt::FileSystem&) {
            SettingsStore store(file_);
            GetParam().write(store);
        },
        [&](int) {
            const std::string text = FileText();
            EXPECT_TRUE(text == kBefore || text == after) << text;
            // A zero lock wait means a lock left by the cut-short write would fail this write at
            // once instead of being waited out.
            tabrix::rt::SetLockWait(std::chrono::milliseconds(0));
            SettingsStore(file_).Save("Next", "Write", "made", "1");
            EXPECT_EQ(SettingsStore(file_).Get("Next", "Write", "made"), "1");
            tabrix::rt::SetLockWait(std::nullopt);
        });
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsWriteTest, testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, AnUnwritableFolderFailsAndLeavesNothing) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "file") << "x";
    // A folder path that runs through a file fails the write with kErrPathNotFound.
    SettingsStore store(dir_ / "file" / "settings.ini");  // a file where a folder should be
    try {
        store.Save("App", "Sec", "k", "v");
        FAIL() << "a store under a file must not be writable";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), tabrix::rt::kErrPathNotFound);
    }
    // A store that exists but is a folder cannot be read, and is never overwritten.
    fs::create_directories(dir_ / "folder.ini");
    SettingsStore folder(dir_ / "folder.ini");
    EXPECT_THROW(folder.Save("App", "Sec", "k", "v"), Error);
    // The folder is still a folder after the failed save.
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.ini"));
}

TEST(SettingsDefaultFile, FollowsTheConfigurationFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The variable is saved and put back so later tests see the environment as it was.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg/home", 1);
    EXPECT_EQ(SettingsStore::DefaultFile(), fs::path("/cfg/home/tabrix/settings.ini"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the rule says
    // Only the relative result is ruled out; the path the store uses instead is not checked here.
    EXPECT_NE(SettingsStore::DefaultFile(), fs::path("relative/tabrix/settings.ini"));
    if (old) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

TEST_F(SettingsStoreTest, ProcessWideSettingFunctions) {
    // UseSettingsFile points the process-wide functions at this test's file.
    tabrix::win::UseSettingsFile(file_);
    EXPECT_EQ(tabrix::win::GetSetting("App", "Sec", "k", "fallback"), "fallback");
    tabrix::win::SaveSetting("App", "Sec", "k", "");
    // An empty saved value is present, so the fallback is not used.
    EXPECT_EQ(tabrix::win::GetSetting("App", "Sec", "k", "fallback"), "");
    tabrix::win::DeleteSetting("App", "Sec", "k");
    // Without a fallback, a missing key reads as empty.
    EXPECT_EQ(tabrix::win::GetSetting("App", "Sec", "k"), "");
    EXPECT_EQ(tabrix::win::Settings().File(), file_);
}

}  // namespace
