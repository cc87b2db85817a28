/*
 * Tests FavConfigStore, which keeps favourite table configurations as fixed 172-byte records in
 * tablefav.dat inside an add-in folder, with each configuration's pictures in a folder of its name
 * under FavImages. Save appends a record and copies a picture found through a FindWebImage
 * callback; Delete drops every record of a name together with its folder. List leaves out records
 * whose image field carries the deleted marker, and each entry keeps the index of its record for
 * Load. The fault tests run the store over a FaultyFileSystem through ForEachFailingStep, failing
 * each step in turn. The file must always hold either the old records or the new ones, and no
 * scratch files may remain.
 */
#include "tables/stores/fav_config_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/fault_loop.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using tabrix::host::test::ReadFile;
using tabrix::host::test::TempDir;
using tabrix::host::test::WriteFile;
using tabrix::tables::FavConfigEntry;
using tabrix::tables::FavConfigStore;
using tabrix::tables::FavTableRecord;
using tabrix::tables::NewNameCheck;
using tabrix::test::FaultMode;
using tabrix::test::FaultRun;
using tabrix::test::ForEachFailingStep;

// The image field is set only when a name is given, so by default BgImage stays unset rather than
// empty; the store and the record code treat those two cases differently.
FavTableRecord Named(const std::string& name, const std::string& image = "") {
    FavTableRecord r;
    r.Name = name;
    r.TableAlign = "Default";
    r.Width = 800;
    r.BgColor = "#FFFFFF";
    if (!image.empty()) {
        r.BgImage = image;
    }
    return r;
}

// Builds file contents in the same record layout the store reads, so tests can plant any mix of
// records.
std::string Records(std::initializer_list<FavTableRecord> records) {
    std::string bytes;
    for (const auto& r : records) {
        bytes += tabrix::tables::EncodeFavTableRecord(r);
    }
    return bytes;
}

std::vector<std::string> Names(const std::vector<FavConfigEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.Name);
    }
    return names;
}

// The add-in folder with its FavImages folder; a web with pictures to save.
class FavConfigStoreTest : public testing::Test {
  protected:
    // Every test starts with the add-in folder and its FavImages folder, plus one picture at
    // web/images/bg.gif.
    FavConfigStoreTest() {
        fs::create_directories(addin() / "FavImages");
        WriteFile(root_.path() / "web" / "images" / "bg.gif", "GIF-bg");
    }
    fs::path addin() const { return root_.path() / "addin"; }
    fs::path file() const { return addin() / "tablefav.dat"; }
    fs::path images(const std::string& name) const { return addin() / "FavImages" / name; }

    // Finds "images/..." texts in the web, as the web's root folder would.
    tabrix::tables::FindWebImage Web() const {
        const fs::path web = root_.path() / "web";
        // Anything that is not a regular file under web gives no image, so URLs and
        // images/none.gif are not found. A found picture keeps its own file name.
        return [web](std::string_view text) -> std::optional<tabrix::tables::WebImage> {
            const fs::path local = web / std::string(text);
            if (!fs::is_regular_file(local)) {
                return std::nullopt;
            }
            return tabrix::tables::WebImage{local.filename().string(), local};
        };
    }

    TempDir root_;
};

// 172 bytes is exactly one record. A first save also makes the configuration's folder even when it
// has no picture.
TEST_F(FavConfigStoreTest, FirstSaveCreatesTheFileWithOneRecord) {
    FavConfigStore store(addin());
    EXPECT_TRUE(store.List().empty());
    ASSERT_TRUE(store.Save(Named("Blue"), "", Web()));
    EXPECT_EQ(fs::file_size(file()), 172u);
    EXPECT_EQ(Names(store.List()), std::vector<std::string>{"Blue"});
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
    EXPECT_TRUE(fs::is_directory(images("Blue")));
}

// 2 × 172 + 60 bytes list as two records, because the 60-byte tail is not a whole record. The save
// lands at 3 × 172, so the new record replaces the tail rather than following it.
TEST_F(FavConfigStoreTest, TrailingPieceIsNoRecordAndTheNextSaveWritesOverIt) {
    WriteFile(file(), Records({Named("A"), Named("B")}) + std::string(60, 'x'));
    FavConfigStore store(addin());
    EXPECT_EQ(Names(store.List()), (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(store.Save(Named("C"), "", Web()));
    EXPECT_EQ(fs::file_size(file()), 3 * 172u);
    EXPECT_EQ(Names(store.List()), (std::vector<std::string>{"A", "B", "C"}));
}

// Of the four records, "Gone" carries the deleted marker and "   " decodes to an empty name. The
// list shows Blue, Red and "", and Red's entry points at record 2, counting the deleted one.
// Records() still returns all four, and Load with index 9, past the end, gives nothing.
TEST_F(FavConfigStoreTest, MarkedRecordsAreLeftOutAndEntriesKeepTheirRecords) {
    auto blue = Named("Blue");
    blue.Width = 1;
    auto red = Named("Red");
    red.Width = 3;
    WriteFile(file(), Records({blue, Named("Gone", "GMDELETED.gif"), red, Named("   ")}));
    FavConfigStore store(addin());
    const auto entries = store.List();
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"Blue", "Red", ""}));
    ASSERT_EQ(entries[1].Record, 2);
    EXPECT_EQ(store.Load(entries[1])->Width, 3);
    EXPECT_EQ(store.Records().size(), 4u);
    EXPECT_TRUE(store.Records()[1].Deleted);
    EXPECT_FALSE(store.Load(FavConfigEntry{"x", 9}).has_value());
}

struct NameCase {
    const char* name;
    NewNameCheck check;
};
class CheckNewName : public testing::TestWithParam<NameCase> {};

// The empty listed name makes "" a possible duplicate, but the table expects NoName, so an empty
// name is caught first. The duplicate check is case-sensitive, because "blue" is accepted.
TEST_P(CheckNewName, RefusesNamesTheListCouldNotShowAsTyped) {
    const std::vector<FavConfigEntry> listed{{"Blue", 0}, {"", 1}};
    EXPECT_EQ(FavConfigStore::CheckNewName(GetParam().name, listed), GetParam().check);
}

// Names with leading or trailing blanks, punctuation, path characters or non-ASCII letters are
// refused. The all-a name is accepted, while the same name with one more letter is refused for its
// length.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckNewName,
    testing::Values(
        NameCase{"", NewNameCheck::NoName}, NameCase{"Blue", NewNameCheck::Duplicate},
        NameCase{"blue", NewNameCheck::Accepted}, NameCase{"My Blue 2", NewNameCheck::Accepted},
        NameCase{" Blue", NewNameCheck::Invalid}, NameCase{"Blue ", NewNameCheck::Invalid},
        NameCase{"   ", NewNameCheck::Invalid}, NameCase{"Blue!", NewNameCheck::Invalid},
        NameCase{"../x", NewNameCheck::Invalid}, NameCase{"\u00c9t\u00e9", NewNameCheck::Invalid},
        NameCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", NewNameCheck::Accepted},
        NameCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", NewNameCheck::Invalid}));

struct ImageCase {
    const char* text;
    std::optional<std::string> stored;
    const char* copied;  // file expected in the configuration's folder, or ""
};
class SaveImage : public FavConfigStoreTest, public testing::WithParamInterface<ImageCase> {};

// The extra 60-letter picture lets one case check how a long picture name is cut.
TEST_P(SaveImage, DecidesTheImageField) {
    const auto& c = GetParam();
    WriteFile(root_.path() / "web" / "images" / (std::string(60, 'L') + ".gif"), "GIF-long");
    FavConfigStore store(addin());
    ASSERT_TRUE(store.Save(Named("Blue"), c.text, Web()));
    const auto loaded = store.Load(store.List().back());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->BgImage, c.stored);
    // ImageFiles lists the files in the configuration's folder under FavImages.
    const auto files = store.ImageFiles("Blue");
    if (*c.copied == '\0') {
        EXPECT_TRUE(files.empty());
    } else {
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].filename(), c.copied);
        // The record names exactly the file its folder holds.
        EXPECT_EQ(files[0].filename().string(), loaded->BgImage.value_or(""));
    }
}

// An empty text and "x" store an empty image field. URLs in any letter case and an images/ path
// the web cannot find leave the field unset. A long name is cut to 50 letters, losing ".gif", and
// the copied file takes that cut name, so the record and the folder agree.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveImage,
    testing::Values(
        ImageCase{"", std::string(), ""}, ImageCase{"x", std::string(), ""},
        ImageCase{"HTTP://example/bg.gif", std::nullopt, ""},
        ImageCase{"hTtPs://example/bg.gif", std::nullopt, ""},
        ImageCase{"images/none.gif", std::nullopt, ""},
        ImageCase{"images/bg.gif", std::string("bg.gif"), "bg.gif"},
        ImageCase{"images/LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL.gif",
                  std::string(50, 'L'), "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"}));

// A missing FavImages is made by the first save that needs it, so the image is kept.
TEST_F(FavConfigStoreTest, SaveWithoutFavImagesMakesItAndKeepsTheImage) {
    // FavImages is removed before the store is made, so the save itself must create it before
    // copying bg.gif.
    fs::remove_all(addin() / "FavImages");
    FavConfigStore store(addin());
    ASSERT_TRUE(store.Save(Named("Blue"), "images/bg.gif", Web()));
    EXPECT_EQ(store.Load(store.List().back())->BgImage, "bg.gif");
    ASSERT_EQ(store.ImageFiles("Blue").size(), 1u);
    EXPECT_EQ(store.ImageFiles("Blue").front().filename(), "bg.gif");
}

// The record holds a picture's name in Windows-1252: a name it can hold is kept letter for
// letter; any other is refused as a bad file name, and the store stays as it was, rather than
// keeping "??.gif", which names no file or the file of another configuration.
TEST_F(FavConfigStoreTest, APictureNameTheRecordCannotHoldIsRefused) {
    struct Case {
        const char* picture;
        bool held;
    } cases[] = {
        {"caf\u00e9 \u20ac5.gif", true},  // letters of the code page, the euro sign among them
        {"\u65e5\u672c.gif", false},     {"\u03a9mega.gif", false},
        {"a\u2013\u0160.gif", true},  // en dash and S caron, both in the code page
        {"snow\u2603.gif", false},
    };
    // Each case has its own temporary root, so one case's saved folder cannot hide a later case's
    // outcome.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        TempDir root;
        const fs::path addin = root.path() / "addin";
        fs::create_directories(addin / "FavImages");
        WriteFile(root.path() / "web" / c.picture, "GIF");
        FavConfigStore store(addin);
        ASSERT_TRUE(store.Save(Named("Old"), "", Web()));
        const std::string before = ReadFile(addin / "tablefav.dat");
        // The finder ignores the text and always offers the case's picture, so only the picture's
        // name decides the outcome.
        const auto find = [&](std::string_view) {
            return std::optional(
                tabrix::tables::WebImage{c.picture, root.path() / "web" / c.picture});
        };
        // StoreResult converts to true on success and carries the refusal text in Reason.
        const tabrix::tables::StoreResult saved = store.Save(Named("Blue"), c.picture, find);
        if (c.held) {
            ASSERT_TRUE(saved) << saved.Reason;
            EXPECT_EQ(store.Load(store.List().back())->BgImage, c.picture);
            EXPECT_TRUE(fs::exists(addin / "FavImages" / "Blue" / c.picture));
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(saved.Reason, std::string("Bad file name \"") + c.picture + "\"");
            // A refused save leaves the file byte for byte as it was and makes no folder for the
            // new configuration.
            EXPECT_EQ(ReadFile(addin / "tablefav.dat"), before);
            EXPECT_FALSE(fs::exists(addin / "FavImages" / "Blue"));
        }
    }
}

TEST_F(FavConfigStoreTest, DeleteRemovesEveryRecordOfTheNameAndItsFolderOnly) {
    // "  Blue  " decodes as Blue, and one Blue record is already marked deleted. Delete removes
    // all three Blue records but keeps the case-different "blue" and the deleted Red record.
    WriteFile(file(), Records({Named("Blue"), Named("Red", "GMDELETED"), Named("  Blue  "),
                               Named("Blue", "GMDELETED"), Named("blue")}));
    WriteFile(images("Blue") / "bg.gif", "x");
    WriteFile(images("Red") / "r.gif", "x");
    WriteFile(addin() / "FavImages" / "loose.gif", "x");
    FavConfigStore store(addin());
    ASSERT_TRUE(store.Delete("Blue"));
    const auto records = store.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Record.Name, "Red");
    EXPECT_TRUE(records[0].Deleted);
    EXPECT_EQ(records[1].Record.Name, "blue");
    // Only Blue's folder goes; Red's picture and the loose file directly under FavImages stay.
    EXPECT_FALSE(fs::exists(images("Blue")));
    EXPECT_TRUE(fs::exists(images("Red") / "r.gif"));
    EXPECT_TRUE(fs::exists(addin() / "FavImages" / "loose.gif"));
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
}

// "../../x" and "   " come from the file, not through CheckNewName. ImageFolder gives nothing for
// them, so ImageFiles and Delete touch no folder. Delete still drops their records, with ""
// matching the blank name as it decodes.
TEST_F(FavConfigStoreTest, StoredNamesThatCouldLeaveFavImagesReachNoFolder) {
    WriteFile(root_.path() / "x" / "keep.gif", "x");
    WriteFile(addin() / "FavImages" / "keep.gif", "x");
    WriteFile(file(), Records({Named("../../x"), Named("   "), Named("Red")}));
    FavConfigStore store(addin());
    EXPECT_EQ(Names(store.List()), (std::vector<std::string>{"../../x", "", "Red"}));
    EXPECT_FALSE(store.ImageFolder("../../x"));
    EXPECT_FALSE(store.ImageFolder("   "));
    EXPECT_TRUE(store.ImageFiles("../../x").empty());
    ASSERT_TRUE(store.Delete("../../x"));
    ASSERT_TRUE(store.Delete(""));
    EXPECT_EQ(Names(store.List()), std::vector<std::string>{"Red"});
    EXPECT_TRUE(fs::exists(root_.path() / "x" / "keep.gif"));
    EXPECT_TRUE(fs::exists(addin() / "FavImages" / "keep.gif"));
}

TEST_F(FavConfigStoreTest, UnreadableFileListsNothingAndChangesNothing) {
    // A folder where tablefav.dat should be makes the file unreadable. Save and Delete fail, and
    // the folder is left in place.
    fs::create_directories(file());  // a folder where the file should be
    FavConfigStore store(addin());
    EXPECT_TRUE(store.List().empty());
    EXPECT_FALSE(store.Save(Named("Blue"), "", Web()));
    EXPECT_FALSE(store.Delete("Blue"));
    EXPECT_TRUE(fs::is_directory(file()));
}

// 1000 bytes hold five whole records, and the 140-byte tail is ignored. Some of the garbage
// records may read as deleted, so List may show fewer than five.
TEST_F(FavConfigStoreTest, GarbageAndLargeFilesListWhatCanBeRead) {
    std::string garbage;
    for (int i = 0; i < 1000; ++i) {
        garbage.push_back(static_cast<char>(i * 131 + 7));
    }
    WriteFile(file(), garbage);
    FavConfigStore store(addin());
    EXPECT_EQ(store.Records().size(), 5u);
    EXPECT_LE(store.List().size(), 5u);
    ASSERT_TRUE(store.Save(Named("Blue"), "", Web()));
    EXPECT_EQ(store.List().back().Name, "Blue");

    std::string many;
    const auto one = tabrix::tables::EncodeFavTableRecord(Named("R"));
    for (int i = 0; i < 30000; ++i) {
        many += one;
    }
    // The file is rewritten behind the same store object, and List sees all 30000 records, so the
    // store reads the file afresh rather than keeping what it saw before.
    WriteFile(file(), many);
    EXPECT_EQ(store.List().size(), 30000u);
    ASSERT_TRUE(store.Save(Named("Blue"), "", Web()));
    EXPECT_EQ(store.List().size(), 30001u);
}

// Three configurations with their folders, and every single failure of a deletion or a save.
class FavConfigFaults : public FavConfigStoreTest {
  protected:
    // Three configurations, each with a record naming its picture and a folder holding that
    // picture.
    FavConfigFaults() {
        original_ = Records({Named("A", "a.gif"), Named("B", "b.gif"), Named("C", "c.gif")});
        Restore();
    }
    // Runs before every faulted attempt so that each one starts from the same folder. tabletmp.dat
    // is removed in case a failed step left it, name[0] + 32 gives the lower-case picture name,
    // and D's folder is removed for the save test.
    void Restore() {
        WriteFile(file(), original_);
        fs::remove(addin() / "tabletmp.dat");
        for (const char* name : {"A", "B", "C"}) {
            WriteFile(images(name) / (std::string(1, static_cast<char>(name[0] + 32)) + ".gif"),
                      "x");
        }
        fs::remove_all(images("D"));
    }
    // The file holds whole records: the originals with or without `changed`.
    void ExpectWhole(const std::string& changedFile) {
        const auto now = ReadFile(file());
        // The file may be the original or the fully changed one, never a mix. A's and C's folders
        // must survive in every outcome.
        EXPECT_TRUE(now == original_ || now == changedFile);
        for (const char* name : {"A", "C"}) {
            EXPECT_TRUE(fs::exists(images(name)));
        }
        // While the file still lists B, B's picture must still be there.
        if (now == original_) {
            EXPECT_TRUE(fs::exists(images("B") / "b.gif"));
        }
    }
    std::string original_;
};

// A fault-free deletion first records the bytes a finished deletion leaves.
TEST_F(FavConfigFaults, DeletionLosesNothingWhateverStepFails) {
    const auto afterDelete = Records({Named("A", "a.gif"), Named("C", "c.gif")});
    tabrix::test::FaultyFileSystem faulty;
    FavConfigStore store(addin(), faulty);
    ASSERT_TRUE(store.Delete("B"));
    ASSERT_EQ(ReadFile(file()), afterDelete);
    for (const FaultMode mode : {FaultMode::Once, FaultMode::FromThenOn}) {
        // Each run restores the folder, deletes B with one step, or every step from one on,
        // failing, and then checks the outcome. The count of steps tried is returned, and a
        // deletion takes at least four.
        const int steps = ForEachFailingStep(
            {faulty, addin(), mode}, [&] { Restore(); }, [&] { return store.Delete("B").Done; },
            [&](const FaultRun& run) {
                ExpectWhole(afterDelete);
                // A deletion that left the file as it was says so.
                EXPECT_FALSE(ReadFile(file()) == original_ && run.Succeeded);
                // Leftover scratch files are ruled out only when one step fails; when every later
                // step fails as well, the test lets them stay.
                if (mode == FaultMode::Once) {
                    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
                }
            });
        EXPECT_GE(steps, 4);
    }
}

// Failing the first read, the first rename or the first write each makes Delete report failure.
// The file, B's picture and the scratch-free folder are all left as they were.
TEST_F(FavConfigFaults, ReadFailureAndFailedRenameChangeNothing) {
    tabrix::test::FaultyFileSystem faulty;
    FavConfigStore store(addin(), faulty);
    for (auto op :
         {tabrix::test::FileOp::Read, tabrix::test::FileOp::Rename, tabrix::test::FileOp::Write}) {
        SCOPED_TRACE(tabrix::test::FileOpName(op));
        Restore();
        faulty.FailCall(1, op);
        EXPECT_FALSE(store.Delete("B"));
        EXPECT_TRUE(faulty.Fired());
        EXPECT_EQ(ReadFile(file()), original_);
        EXPECT_TRUE(fs::exists(images("B") / "b.gif"));
        EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
    }
}

// The finder always offers web/d.gif. A fault-free save first gives the expected four-record file,
// and every faulted save must end at the original or at that file.
TEST_F(FavConfigFaults, SaveLosesNothingWhateverStepFails) {
    WriteFile(root_.path() / "web" / "d.gif", "GIF-d");
    const auto find = [&](std::string_view) {
        return std::optional<tabrix::tables::WebImage>(
            tabrix::tables::WebImage{"d.gif", root_.path() / "web" / "d.gif"});
    };
    tabrix::test::FaultyFileSystem faulty;
    FavConfigStore store(addin(), faulty);
    ASSERT_TRUE(store.Save(Named("D"), "d.gif", find));
    const auto afterSave = ReadFile(file());
    ASSERT_EQ(afterSave.size(), 4 * 172u);
    ForEachFailingStep(
        {faulty, addin()}, [&] { Restore(); },
        [&] { return store.Save(Named("D"), "d.gif", find).Done; },
        [&](const FaultRun& run) {
            ExpectWhole(afterSave);
            // A save that left the file as it was says so.
            EXPECT_FALSE(ReadFile(file()) == original_ && run.Succeeded);
            EXPECT_TRUE(fs::exists(images("B") / "b.gif"));
            EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
        });
}

}  // namespace
