#include "tables/stores/fav_tables_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "support/fault_loop.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"
#include "tables/stores/fav_config_store.h"

namespace {

namespace fs = std::filesystem;
using tabrix::host::test::ReadFile;
using tabrix::host::test::TempDir;
using tabrix::host::test::WriteFile;
using tabrix::tables::FavouriteEntry;
using tabrix::tables::FavTablesStore;
using tabrix::test::FaultMode;
using tabrix::test::FaultRun;
using tabrix::test::ForEachFailingStep;

std::vector<std::string> Names(const std::vector<FavouriteEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.Name);
    }
    return names;
}

struct LinesCase {
    const char* bytes;
    std::vector<std::string> texts;
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
};
class IndexLines : public testing::TestWithParam<LinesCase> {};

TEST_P(IndexLines, FollowTheReadingRules) {
    const auto lines = tabrix::tables::ReadIndexLines(GetParam().bytes);
    std::vector<std::string> texts, names, descriptions;
    for (const auto& line : lines) {
        texts.push_back(line.Text);
        names.push_back(line.Name);
        descriptions.push_back(line.Description);
    }
    EXPECT_EQ(texts, GetParam().texts);
    EXPECT_EQ(names, GetParam().names);
    EXPECT_EQ(descriptions, GetParam().descriptions);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IndexLines,
    testing::Values(
        LinesCase{"Favourite Tables Data File\r\r\n[A](a)\r\n",
                  {"Favourite Tables Data File", "", "[A](a)"},
                  {"", "", "A"},
                  {"", "", "a"}},
        LinesCase{"[A](a)\r[B](b)", {"[A](a)", "[B](b)"}, {"A", "B"}, {"a", "b"}},
        LinesCase{"[A](a)\n[B](b)\r\n", {"[A](a)\n[B](b)"}, {"A"}, {"a"}},
        LinesCase{"[A](x)y)\r\n[B](x(y)\r\n", {"[A](x)y)", "[B](x(y)"}, {"A", "B"}, {"x", "x(y"}},
        LinesCase{"no brackets\r\n[C\r\n(d)\r\n",
                  {"no brackets", "[C", "(d)"},
                  {"", "", ""},
                  {"", "", "d"}},
        LinesCase{"", {}, {}, {}}, LinesCase{"\r\n", {""}, {""}, {""}},
        LinesCase{
            "[\xE9t\xE9](\x80)\r\n", {"[\u00e9t\u00e9](\u20ac)"}, {"\u00e9t\u00e9"}, {"\u20ac"}}));

TEST(FavouriteIndexLine, IsNameAndDescriptionInBrackets) {
    EXPECT_EQ(tabrix::tables::FormatIndexLine("Blue", "nice \u20ac \u4e2d"),
              "[Blue](nice \x80 ?)\r\n");
    EXPECT_EQ(tabrix::tables::FormatIndexLine(" Blue ", ""), "[ Blue ]()\r\n");
}

TEST(FavouriteIndexLine, ADescriptionWithLineBreaksMakesOneLine) {
    struct Case {
        const char* description;
        const char* stored;  // the description as its line holds it
    } cases[] = {
        {"a\r\n[Evil](x", "a [Evil](x"},
        {"a\r[Evil](x", "a [Evil](x"},
        {"a\n[Evil](x", "a [Evil](x"},
        {"\r\r\n\n", "   "},
        {"\n\r", "  "},
        {"end\r\n", "end "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.description));
        const std::string line = tabrix::tables::FormatIndexLine("Good", c.description);
        EXPECT_EQ(line, "[Good](" + std::string(c.stored) + ")\r\n");
        const auto read = tabrix::tables::ReadIndexLines(line);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].Name, "Good");
    }
}

TEST(FavouritePictureNames, GiveEachSourceOneFreeName) {
    tabrix::tables::FavouritePictureNames names;
    EXPECT_EQ(names.NameFor("/web/images/a.gif", "a.gif"), "a.gif");
    EXPECT_EQ(names.NameFor("/web/icons/a.gif", "a.gif"), "a_2.gif");
    EXPECT_EQ(names.NameFor("/web/images/a.gif", "a.gif"), "a.gif");
    EXPECT_EQ(names.NameFor("/web/x/a.gif", "a.gif"), "a_3.gif");
    EXPECT_EQ(names.NameFor("/web/x/a_2.gif", "a_2.gif"), "a_2_2.gif");
    EXPECT_EQ(names.NameFor("/web/y/README", "README"), "README");
    EXPECT_EQ(names.NameFor("/web/z/README", "README"), "README_2");
    EXPECT_EQ(names.NameFor("/web/z/odd", ".."), "picture");
    ASSERT_EQ(names.Pictures().size(), 7u);
    EXPECT_EQ(names.Pictures()[1].Source, "/web/icons/a.gif");
    EXPECT_EQ(names.Pictures()[1].Name, "a_2.gif");
}

// The add-in folder with TableFavs and TabImages, and a few pictures to save.
class FavTablesStoreTest : public testing::Test {
  protected:
    FavTablesStoreTest() {
        fs::create_directories(addin() / "TableFavs");
        fs::create_directories(addin() / "TabImages");
        WriteFile(web() / "images" / "a.gif", "GIF-images-a");
        WriteFile(web() / "icons" / "a.gif", "GIF-icons-a");
    }
    fs::path addin() const { return root_.path() / "addin"; }
    fs::path web() const { return root_.path() / "web"; }
    fs::path index() const { return addin() / "ftabfav.dat"; }
    fs::path table(const std::string& name) const {
        return addin() / "TableFavs" / (name + ".gmv");
    }
    fs::path images(const std::string& name) const { return addin() / "TabImages" / name; }

    TempDir root_;
};

TEST_F(FavTablesStoreTest, NewIndexHasTheHeaderOrNothing) {
    FavTablesStore store(addin());
    store.EnsureIndex(tabrix::tables::IndexCreation::WithHeader);
    EXPECT_EQ(ReadFile(index()), "Favourite Tables Data File\r\r\n");
    store.EnsureIndex(tabrix::tables::IndexCreation::Empty);
    EXPECT_EQ(ReadFile(index()), "Favourite Tables Data File\r\r\n");
    fs::remove(index());
    store.EnsureIndex(tabrix::tables::IndexCreation::Empty);
    EXPECT_TRUE(fs::exists(index()));
    EXPECT_EQ(fs::file_size(index()), 0u);
    EXPECT_TRUE(store.List().empty());
}

TEST_F(FavTablesStoreTest, ListsFavouriteLinesWhoseTableFileExists) {
    WriteFile(index(), "Favourite Tables Data File\r\r\n[A](a)\r\n[Gone](g)\r\n[B](b)\r\n");
    WriteFile(table("A"), "<table></table>\r\n");
    WriteFile(table("B"), "<table></table>\r\n");
    FavTablesStore store(addin());
    const auto entries = store.List();
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(entries[1].Line, "[B](b)");
    EXPECT_EQ(entries[1].LineIndex, 4);
}

TEST_F(FavTablesStoreTest, SaveWritesLineTableAndPictures) {
    FavTablesStore store(addin());
    store.EnsureIndex(tabrix::tables::IndexCreation::WithHeader);
    tabrix::tables::FavouritePictureNames pictures;
    const auto first = pictures.NameFor(web() / "images" / "a.gif", "a.gif");
    const auto second = pictures.NameFor(web() / "icons" / "a.gif", "a.gif");
    const std::string html = "<table><tr><td><img src=\"" + first + "\"><img src=\"" + second +
                             "\"></td><td>\u4e2d\u20ac</td></tr></table>";
    ASSERT_TRUE(store.Save("Blue", "my \u4e2d table", html, pictures.Pictures()));
    EXPECT_EQ(ReadFile(index()), "Favourite Tables Data File\r\r\n[Blue](my ? table)\r\n");
    EXPECT_EQ(ReadFile(table("Blue")),
              "<table><tr><td><img src=\"a.gif\"><img src=\"a_2.gif\"></td><td>&#20013;\x80"
              "</td></tr></table>\r\n");
    EXPECT_EQ(ReadFile(images("Blue") / "a.gif"), "GIF-images-a");
    EXPECT_EQ(ReadFile(images("Blue") / "a_2.gif"), "GIF-icons-a");
    EXPECT_EQ(store.ReadTable("Blue"),
              "<table><tr><td><img src=\"a.gif\"><img src=\"a_2.gif\"></td><td>&#20013;\u20ac"
              "</td></tr></table>\r\n");
    EXPECT_EQ(store.ImageFiles("Blue").size(), 2u);

    // A second save of the name: a second line, the table file replaced whole.
    ASSERT_TRUE(store.Save("Blue", "again", "<table>2</table>", {}));
    EXPECT_EQ(Names(store.List()), (std::vector<std::string>{"Blue", "Blue"}));
    EXPECT_EQ(ReadFile(table("Blue")), "<table>2</table>\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(addin() / "TableFavs"), {}), 1);
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
}

// What a killed save left goes with the next change of the store, under its lock: at once where
// only that store writes under its lock, and only once stale where another writer may be busy
// (the add-in folder the configurations share, a picture folder prepared before the lock).
TEST_F(FavTablesStoreTest, TheNextChangeClearsWhatKilledSavesLeft) {
    const auto stale = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const auto age = [&](const fs::path& path) { fs::last_write_time(path, stale); };
    struct Left {
        fs::path Path;
        bool Stale;
        bool Folder;
        bool Goes;
    };
    const std::vector<Left> left = {
        {addin() / "TableFavs" / "~tbxaaaaaaaa.tmp", false, false, true},
        {addin() / "TableFavs" / "~tbxbbbbbbbb.tmp", true, false, true},
        {addin() / "~tbxcccccccc.tmp", false, false, false},
        {addin() / "~tbxdddddddd.tmp", true, false, true},
        {addin() / "TabImages" / "~tbxeeeeeeee.new", false, true, false},
        {addin() / "TabImages" / "~tbxffffffff.new", true, true, true},
        {addin() / "TabImages" / "~tbxgggggggg.old", true, true, true},
        // Not of the seam's naming: the author's own.
        {addin() / "TabImages" / "~tbxhhhhhhhh.bak", true, true, false},
        {addin() / "TableFavs" / "~tbx.tmp", true, false, false},
    };
    for (const Left& l : left) {
        if (l.Folder) {
            WriteFile(l.Path / "torn.gif", "GIF-to");
        } else {
            WriteFile(l.Path, "torn");
        }
        if (l.Stale) {
            age(l.Path);
        }
    }
    FavTablesStore store(addin());
    ASSERT_TRUE(store.Save("Blue", "b", "<table>1</table>", {}));
    for (const Left& l : left) {
        EXPECT_EQ(fs::exists(l.Path), !l.Goes) << l.Path;
    }
}

TEST_F(FavTablesStoreTest, SaveRefusesInvalidNamesAndKeepsBlanks) {
    FavTablesStore store(addin());
    for (const char* bad : {"", "../x", "a/b", "Blue!", "\u00e9"}) {
        EXPECT_FALSE(store.Save(bad, "", "<table></table>", {})) << bad;
    }
    EXPECT_FALSE(fs::exists(index()));
    ASSERT_TRUE(store.Save(" Blue ", "", "<table></table>", {}));
    EXPECT_TRUE(fs::exists(table(" Blue ")));
    EXPECT_TRUE(fs::is_directory(images(" Blue ")));
    EXPECT_EQ(Names(store.List()), std::vector<std::string>{" Blue "});
}

TEST_F(FavTablesStoreTest, SaveNeverJoinsTheLastLine) {
    WriteFile(index(), "[A](a)");
    WriteFile(table("A"), "x");
    FavTablesStore store(addin());
    ASSERT_TRUE(store.Save("B", "b", "<table></table>", {}));
    EXPECT_EQ(ReadFile(index()), "[A](a)\r\n[B](b)\r\n");
    EXPECT_EQ(Names(store.List()), (std::vector<std::string>{"A", "B"}));
}

// A missing TableFavs or TabImages is made by the first save that needs it, so a favourite is
// never listed with references to pictures that were never kept.
TEST_F(FavTablesStoreTest, SaveMakesMissingStoreFolders) {
    tabrix::tables::FavouritePictureNames pictures;
    pictures.NameFor(web() / "images" / "a.gif", "a.gif");
    FavTablesStore store(addin());
    for (const char* missing : {"TableFavs", "TabImages"}) {
        SCOPED_TRACE(missing);
        WriteFile(index(), "[A](a)\r\n");
        fs::remove_all(addin() / missing);
        ASSERT_TRUE(store.Save("Blue", "", "<table></table>", pictures.Pictures()));
        EXPECT_EQ(ReadFile(index()), "[A](a)\r\n[Blue]()\r\n");
        EXPECT_EQ(Names(store.List()), std::vector<std::string>{"Blue"});
        EXPECT_EQ(ReadFile(images("Blue") / "a.gif"), ReadFile(web() / "images" / "a.gif"));
    }
}

// A folder that cannot be made fails the save, which leaves the index as it was.
TEST_F(FavTablesStoreTest, SaveFailsWhenAStoreFolderCannotBeMade) {
    FavTablesStore store(addin());
    WriteFile(index(), "[A](a)\r\n");
    fs::remove_all(addin() / "TabImages");
    WriteFile(addin() / "TabImages", "a file in the folder's place");
    const tabrix::tables::StoreResult saved = store.Save("Blue", "", "<table></table>", {});
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(index()), "[A](a)\r\n");
    EXPECT_FALSE(fs::exists(table("Blue")));
}

// A swap record that no save wrote (damaged, cut, or of another program) finishes nothing: it
// is dropped, and the store's files stay as they are.
TEST_F(FavTablesStoreTest, ASwapRecordThatIsNoneIsDroppedAndChangesNothing) {
    WriteFile(index(), "[A](a)\r\n");
    WriteFile(table("A"), "<table>a</table>\r\n");
    WriteFile(images("A") / "p.gif", "GIF-a");
    FavTablesStore store(addin());
    for (const std::string& record :
         {std::string("A\n~tbxabcdefgh.new\n5\n"), std::string("A\n../../x.new\n0\n0\n"),
          std::string("A\n~tbxabcdefgh.new\n3\n0\nabcdef"), std::string("\xff\x00garbage", 9)}) {
        SCOPED_TRACE(testing::PrintToString(record));
        WriteFile(addin() / "ftabfav.pending", record);
        EXPECT_FALSE(store.Delete(-1, ""));
        EXPECT_FALSE(fs::exists(addin() / "ftabfav.pending"));
        EXPECT_EQ(ReadFile(index()), "[A](a)\r\n");
        EXPECT_EQ(ReadFile(table("A")), "<table>a</table>\r\n");
        EXPECT_EQ(ReadFile(images("A") / "p.gif"), "GIF-a");
    }
}

struct DeleteCase {
    const char* index;
    std::vector<std::string> tables;  // table files present
    std::int32_t position;
    const char* line;  // the whole index line the dialog listed at that position
    bool deleted;
    const char* after;
};
class DeleteFavourite : public FavTablesStoreTest,
                        public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteFavourite, RemovesExactlyTheListedLine) {
    const auto& c = GetParam();
    WriteFile(index(), c.index);
    for (const auto& name : c.tables) {
        WriteFile(table(name), "<table></table>\r\n");
    }
    FavTablesStore store(addin());
    EXPECT_EQ(store.Delete(c.position, c.line).Done, c.deleted);
    EXPECT_EQ(ReadFile(index()), c.after);
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteFavourite,
    testing::Values(
        // The header and the empty line stay, each ended by CR LF.
        DeleteCase{"Favourite Tables Data File\r\r\n[A](a)\r\n[B](b)\r\n",
                   {"A", "B"},
                   0,
                   "[A](a)",
                   true,
                   "Favourite Tables Data File\r\n\r\n[B](b)\r\n"},
        // Unlisted lines do not shift which line goes.
        DeleteCase{"[Gone](g)\r\n[A](a)\r\n[B](b)\r\n",
                   {"A", "B"},
                   1,
                   "[B](b)",
                   true,
                   "[Gone](g)\r\n[A](a)\r\n"},
        // Of two lines of one name, only the selected one goes.
        DeleteCase{"[Blue](1)\r\n[Blue](2)\r\n", {"Blue"}, 1, "[Blue](2)", true, "[Blue](1)\r\n"},
        // Lone CR and lone LF.
        DeleteCase{"[A](a)\r[B](b\nc)\r\n", {"A", "B"}, 0, "[A](a)", true, "[B](b\nc)\r\n"},
        // A position past the list, or an empty index: nothing changes.
        DeleteCase{"[A](a)\r\n", {"A"}, 1, "", false, "[A](a)\r\n"},
        DeleteCase{"[A](a)\r\n", {"A"}, -1, "", false, "[A](a)\r\n"},
        DeleteCase{"", {}, 0, "", false, ""},
        DeleteCase{
            "binary \x01\x02\xff\r\n[A](a)", {"A"}, 0, "[A](a)", true, "binary \x01\x02\xff\r\n"},
        // Another editor saved a favourite before the listed one: the listed line goes, not the
        // one now at its position.
        DeleteCase{"[New](n)\r\n[A](a)\r\n[B](b)\r\n",
                   {"New", "A", "B"},
                   0,
                   "[A](a)",
                   true,
                   "[New](n)\r\n[B](b)\r\n"},
        // Another editor deleted the listed favourite: its position now names another, which
        // stays.
        DeleteCase{"[B](b)\r\n", {"B"}, 0, "[A](a)", false, "[B](b)\r\n"},
        // Of two lines of one name, the listed one goes wherever it moved.
        DeleteCase{"[Blue](2)\r\n[Blue](1)\r\n", {"Blue"}, 0, "[Blue](1)", true, "[Blue](2)\r\n"}));

TEST_F(FavTablesStoreTest, DeleteRemovesTheFavouritesFilesOnly) {
    WriteFile(index(), "[Blue](1)\r\n[Blue](2)\r\n[Red](r)\r\n");
    WriteFile(table("Blue"), "x");
    WriteFile(table("Red"), "x");
    WriteFile(images("Blue") / "a.gif", "x");
    WriteFile(images("Red") / "r.gif", "x");
    FavTablesStore store(addin());
    ASSERT_TRUE(store.Delete(0, "[Blue](1)"));
    // Both Blue entries vanish with their shared table file; the other line stays.
    EXPECT_EQ(Names(store.List()), std::vector<std::string>{"Red"});
    EXPECT_EQ(ReadFile(index()), "[Blue](2)\r\n[Red](r)\r\n");
    EXPECT_FALSE(fs::exists(images("Blue")));
    EXPECT_TRUE(fs::exists(images("Red") / "r.gif"));
    EXPECT_TRUE(fs::is_directory(addin() / "TabImages"));
}

TEST_F(FavTablesStoreTest, StoredNamesOutsideTheRulesReachNoPath) {
    WriteFile(root_.path() / "x.gmv", "outside");
    WriteFile(root_.path() / "x" / "keep.gif", "outside");
    WriteFile(index(), "[../../x](d)\r\n[Caf\xE9](c)\r\n");
    WriteFile(addin() / "TableFavs" / "Caf\u00e9.gmv", "x");
    WriteFile(addin() / "TabImages" / "Caf\u00e9" / "c.gif", "x");
    FavTablesStore store(addin());
    EXPECT_EQ(Names(store.List()), std::vector<std::string>{"Caf\u00e9"});
    EXPECT_FALSE(store.ReadTable("../../x"));
    EXPECT_FALSE(store.ReadTable("Caf\u00e9"));
    EXPECT_TRUE(store.ImageFiles("Caf\u00e9").empty());
    ASSERT_TRUE(store.Delete(0, "[Caf\u00e9](c)"));
    EXPECT_EQ(ReadFile(index()), "[../../x](d)\r\n");
    EXPECT_TRUE(fs::exists(addin() / "TableFavs" / "Caf\u00e9.gmv"));
    EXPECT_TRUE(fs::exists(root_.path() / "x.gmv"));
    EXPECT_TRUE(fs::exists(root_.path() / "x" / "keep.gif"));
}

// An index that cannot be read lists nothing, and a save or a deletion fails without touching
// anything: no line can be added to it, and the favourite's table file stays as it was.
TEST_F(FavTablesStoreTest, UnreadableIndexListsNothingAndLosesNothing) {
    fs::create_directories(index());
    WriteFile(table("A"), "x");
    FavTablesStore store(addin());
    EXPECT_TRUE(store.List().empty());
    EXPECT_FALSE(store.Delete(0, "[A](a)"));
    const tabrix::tables::StoreResult saved = store.Save("A", "", "<table>new</table>", {});
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.Reason, "Path/File access error");
    EXPECT_TRUE(fs::is_directory(index()));
    EXPECT_EQ(ReadFile(table("A")), "x");
    EXPECT_FALSE(fs::exists(images("A")));
}

// A store file that is no regular file (a FIFO, a folder) reads as unreadable without anything
// waiting on it: nothing is listed, saves and deletions fail and say why, and the path is never
// replaced.
TEST_F(FavTablesStoreTest, StoreFilesThatAreNoFilesAreNeverReadNorReplaced) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFOs" : "folders");
        fs::remove_all(index());
        fs::remove_all(addin() / "tablefav.dat");
        for (const fs::path& path : {index(), addin() / "tablefav.dat"}) {
            if (fifo) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            } else {
                fs::create_directories(path);
            }
        }
        WriteFile(table("A"), "<table>a</table>\r\n");
        FavTablesStore favourites(addin());
        tabrix::tables::FavConfigStore configs(addin());
        tabrix::tables::FavTableRecord record;
        record.Name = "Green";
        EXPECT_TRUE(favourites.List().empty());
        EXPECT_TRUE(configs.List().empty());
        for (const tabrix::tables::StoreResult& result :
             {favourites.Save("A", "", "<table>new</table>", {}), favourites.Delete(0, "[A]()"),
              configs.Save(record, "", {}), configs.Delete("Green")}) {
            EXPECT_FALSE(result);
            EXPECT_EQ(result.Reason, "Path/File access error");
        }
        favourites.EnsureIndex(tabrix::tables::IndexCreation::WithHeader);
        EXPECT_EQ(fs::is_fifo(index()), fifo);
        EXPECT_EQ(fs::is_fifo(addin() / "tablefav.dat"), fifo);
        EXPECT_EQ(fs::is_directory(index()), !fifo);
        EXPECT_EQ(ReadFile(table("A")), "<table>a</table>\r\n");
        EXPECT_FALSE(fs::exists(images("A")));
        EXPECT_FALSE(fs::exists(addin() / "FavImages" / "Green"));
    }
}

// Links planted where the stores once wrote their scratch files lead nowhere: every save writes
// a scratch file of a new name. The stores' files keep the bits their owner gave them.
TEST_F(FavTablesStoreTest, SavesFollowNoPlantedLinkAndKeepTheStoresBits) {
    const fs::path victim = root_.path() / "outside" / "victim";
    WriteFile(victim, "keep");
    for (const fs::path& planted : {addin() / "tempfav.fav", addin() / "tabletmp.dat",
                                    fs::path(table("Blue").string() + ".tmp"),
                                    addin() / "ftabfav.dat.tmp", addin() / "tablefav.dat.tmp"}) {
        fs::create_symlink(victim, planted);
    }
    WriteFile(index(), "[A](a)\r\n");
    fs::permissions(index(), fs::perms(0600));
    WriteFile(table("A"), "<table>a</table>\r\n");
    FavTablesStore store(addin());
    ASSERT_TRUE(store.Save("Blue", "b", "<table>b</table>", {}));
    ASSERT_TRUE(store.Delete(0, "[A](a)"));
    tabrix::tables::FavConfigStore configs(addin());
    tabrix::tables::FavTableRecord record;
    record.Name = "Green";
    ASSERT_TRUE(configs.Save(record, "", {}));
    fs::permissions(configs.File(), fs::perms(0640));
    ASSERT_TRUE(configs.Delete("Green"));

    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_EQ(ReadFile(index()), "[Blue](b)\r\n");
    EXPECT_EQ(fs::status(index()).permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(configs.File()).permissions(), fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(addin() / "tempfav.fav"));
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
}

TEST_F(FavTablesStoreTest, LongIndexListsAndDeletesQuickly) {
    std::string bytes = "Favourite Tables Data File\r\r\n";
    for (int i = 0; i < 10000; ++i) {
        bytes += "[F" + std::to_string(i % 100) + "](d)\r\n";
    }
    WriteFile(index(), bytes);
    for (int i = 0; i < 100; i += 2) {
        WriteFile(table("F" + std::to_string(i)), "x");
    }
    FavTablesStore store(addin());
    ASSERT_EQ(store.List().size(), 5000u);
    ASSERT_TRUE(store.Delete(4999, "[F98](d)"));
    EXPECT_EQ(tabrix::tables::ReadIndexLines(ReadFile(index())).size(), 10001u);
}

// Two favourites with their files, and every single failure of a deletion or a save.
class FavTablesFaults : public FavTablesStoreTest {
  protected:
    // Names in the add-in folder that only a change in progress has: scratch files and folders
    // and the swap record.
    std::vector<std::string> ScratchLeft() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(addin())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("~tbx", 0) == 0 || name == "ftabfav.pending") {
                left.push_back(fs::relative(entry.path(), addin()).string());
            }
        }
        return left;
    }
    static std::vector<std::string> FileNames(const fs::path& folder) {
        std::vector<std::string> names;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static constexpr const char* kIndex = "Favourite Tables Data File\r\r\n[A](a)\r\n[B](b)\r\n";
    FavTablesFaults() { Restore(); }
    void Restore() {
        // A disk that went away leaves a scratch file its save could not remove; the folder is
        // put back as it was before the next run.
        for (const auto& scratch : tabrix::test::ScratchFilesUnder(addin())) {
            fs::remove(scratch);
        }
        WriteFile(index(), kIndex);
        for (const char* name : {"A", "B"}) {
            fs::remove_all(images(name));
            WriteFile(table(name), std::string("<table>") + name + "</table>\r\n");
            WriteFile(images(name) / "p.gif", name);
        }
        fs::remove_all(images("C"));
        fs::remove(table("C"));
    }
    void ExpectFavourite(const std::string& name) {
        EXPECT_EQ(ReadFile(table(name)), "<table>" + name + "</table>\r\n");
        EXPECT_EQ(ReadFile(images(name) / "p.gif"), name);
    }
};

TEST_F(FavTablesFaults, DeletionLosesNothingWhateverStepFails) {
    tabrix::test::FaultyFileSystem faulty;
    FavTablesStore store(addin(), faulty);
    ASSERT_TRUE(store.Delete(1, "[B](b)"));
    const std::string afterDelete = "Favourite Tables Data File\r\n\r\n[A](a)\r\n";
    ASSERT_EQ(ReadFile(index()), afterDelete);
    for (const FaultMode mode : {FaultMode::Once, FaultMode::FromThenOn}) {
        ForEachFailingStep(
            {faulty, addin(), mode}, [&] { Restore(); },
            [&] { return store.Delete(1, "[B](b)").Done; },
            [&](const FaultRun& run) {
                const auto now = ReadFile(index());
                ASSERT_TRUE(now == kIndex || now == afterDelete);
                // A deletion that left the index as it was says so.
                EXPECT_FALSE(now == kIndex && run.Succeeded);
                ExpectFavourite("A");
                if (now == kIndex) {
                    ExpectFavourite("B");
                }
                if (mode == FaultMode::Once) {
                    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
                }
            });
    }
}

TEST_F(FavTablesFaults, SaveLosesNothingWhateverStepFails) {
    tabrix::test::FaultyFileSystem faulty;
    FavTablesStore store(addin(), faulty);
    tabrix::tables::FavouritePictureNames pictures;
    pictures.NameFor(web() / "images" / "a.gif", "a.gif");
    ASSERT_TRUE(store.Save("B", "b2", "<table>B2</table>", pictures.Pictures()));
    ForEachFailingStep(
        {faulty, addin()}, [&] { Restore(); },
        [&] { return store.Save("B", "b2", "<table>B2</table>", pictures.Pictures()).Done; },
        [&](const FaultRun& run) {
            const auto now = ReadFile(index());
            const bool saved = now == std::string(kIndex) + "[B](b2)\r\n";
            EXPECT_TRUE(now == kIndex || saved);
            EXPECT_EQ(run.Succeeded, saved);
            ExpectFavourite("A");
            // The table file and the pictures of the name are both the old ones or both the
            // new ones, never a piece and never a mix.
            EXPECT_EQ(ReadFile(table("B")),
                      saved ? "<table>B2</table>\r\n" : "<table>B</table>\r\n");
            // (A picture that could not be copied is passed over.)
            const auto pictures = FileNames(images("B"));
            if (saved) {
                EXPECT_TRUE(pictures.empty() || pictures == std::vector<std::string>{"a.gif"});
            } else {
                EXPECT_EQ(pictures, std::vector<std::string>{"p.gif"});
            }
            // Litter a saved change could not clear stays only with its record, and the next
            // change clears it.
            if (!ScratchLeft().empty()) {
                EXPECT_TRUE(saved);
                EXPECT_TRUE(fs::exists(addin() / "ftabfav.pending"));
                EXPECT_FALSE(FavTablesStore(addin()).Delete(-1, ""));
                EXPECT_EQ(ScratchLeft(), std::vector<std::string>{});
                EXPECT_EQ(ReadFile(table("B")), "<table>B2</table>\r\n");
                EXPECT_EQ(FileNames(images("B")), std::vector<std::string>{"a.gif"});
            }
        });
}

}  // namespace
