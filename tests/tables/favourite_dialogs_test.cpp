// The two favourite-table dialogs over a running editor: what the author sees in them and what
// they leave in the store and in the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "addin/shared/forms.h"
#include "platform/rt/file_system.h"
#include "platform/win/answers.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/driver.h"
#include "support/crash_loop.h"
#include "support/faulty_file_system.h"
#include "support/page_dialog_fixture.h"
#include "tables/dialogs/frmAddFavTable.h"
#include "tables/dialogs/frmInsertFavTab.h"

namespace {

namespace fs = std::filesystem;
namespace win = tabrix::win;
using tabrix::host::test::ReadFile;
using tabrix::host::test::WriteFile;
using tabrix::page::TraceEvent;

void Answer(win::AnswerKind kind) {
    win::Answer answer;
    answer.kind = kind;
    win::QueueAnswer(answer);
}

const char* const kHeader = "Favourite Tables Data File\r\r\n";

// A table with a picture of images/, one of the same name in icons/ and a background picture.
const char* const kPictureTable =
    "<table id=\"t\" border=\"1\" background=\"images/back.gif\"><tbody><tr><td id=\"c\">1</td>"
    "<td><img src=\"images/a.gif\"></td><td><img src=\"icons/a.gif\"></td></tr></tbody></table>";

// The files of a folder, by name.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FavouriteDialogs : public tabrix::tables::test::PageDialogTest {
  protected:
    void SetUp() override {
        PageDialogTest::SetUp();
        fs::create_directories(addin() / "TableFavs");
        fs::create_directories(addin() / "TabImages");
        for (const char* file : {"images/a.gif", "icons/a.gif", "images/back.gif"}) {
            WriteFile(web() / file, file);
        }
    }

    void TearDown() override {
        // Every step queued ran inside a dialog.
        EXPECT_EQ(input_->size(), 0u);
        PageDialogTest::TearDown();
    }

    fs::path index() const { return addin() / "ftabfav.dat"; }
    fs::path table(const std::string& name) const {
        return addin() / "TableFavs" / (name + ".gmv");
    }
    fs::path images(const std::string& name) const { return addin() / "TabImages" / name; }
    std::vector<std::string> ImageNames(const std::string& name) const {
        return NamesIn(images(name));
    }
    // A favourite as the store keeps it: its line appended, its table file and pictures.
    void Keep(const std::string& name, const std::string& line, const std::string& html,
              const std::vector<std::string>& pictures = {}) {
        WriteFile(index(), (fs::exists(index()) ? ReadFile(index()) : "") + line + "\r\n");
        WriteFile(table(name), html + "\r\n");
        for (const auto& p : pictures) {
            WriteFile(images(name) / p, "kept " + p);
        }
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& s : win::ShownLog()) {
            if (s.kind == win::ShownKind::kMsgBox) {
                texts.push_back(s.title + "|" + std::to_string(s.style) + "|" + s.text);
            }
        }
        return texts;
    }
    bool EverOpened(const std::string& dialog) const {
        for (const auto& s : win::ShownLog()) {
            if (s.kind == win::ShownKind::kDialogOpen && s.name == dialog) {
                return true;
            }
        }
        return false;
    }
    // Runs a step of author input inside the dialog's modal loop and looks at the dialog
    // afterwards.
    template <class Dialog>
    void Inside(std::function<void(Dialog&)> step) {
        Then([step] { step(Forms::Get<Dialog>()); });
    }

    // The Add dialog as the menu loads it; the queued steps run inside it.
    frmAddFavTable& LoadAdd() {
        frmAddFavTable& dialog = Forms::Get<frmAddFavTable>();
        dialog.Load();
        return dialog;
    }
    frmInsertFavTab& ShowInsert() {
        frmInsertFavTab& dialog = Forms::Get<frmInsertFavTab>();
        dialog.Show(win::ShowMode::kModal);
        return dialog;
    }
};

TEST_F(FavouriteDialogs, AddWithoutATableAtTheCursorSaysSoAndNeverShows) {
    OpenPage("<p id=\"p\">text</p>" + std::string(kPictureTable));
    CaretIn("#p");
    frmAddFavTable& dialog = LoadAdd();
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_FALSE(EverOpened("frmAddFavTable"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tabrix|48|You must have your cursor in a "
                                                   "table\rto save it to favourites!"});
    EXPECT_FALSE(fs::exists(index()));
}

TEST_F(FavouriteDialogs, AddSavesFormatAndHtmlWithThePictures) {
    OpenPage(kPictureTable);
    CaretIn("#c");
    const std::string before = Body();
    Then([] { win::SetControl("txtFavName", "Stars"); });
    Then([] { win::SetControl("txtFavDesc", "two (a) \u4e2d"); });
    Then([] { win::ClickControl("Command1"); });
    frmAddFavTable& dialog = LoadAdd();
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(EverOpened("frmAddFavTable"));
    EXPECT_EQ(ReadFile(index()), std::string(kHeader) + "[Stars](two (a) ?)\r\n");
    EXPECT_EQ(ReadFile(table("Stars")),
              "<table id=\"t\" border=\"1\" background=\"back.gif\"><tbody><tr><td id=\"c\">1</td>"
              "<td><img src=\"a.gif\"></td><td><img src=\"a_2.gif\"></td></tr></tbody></table>"
              "\r\n");
    EXPECT_EQ(ImageNames("Stars"), (std::vector<std::string>{"a.gif", "a_2.gif", "back.gif"}));
    EXPECT_EQ(ReadFile(images("Stars") / "a_2.gif"), "icons/a.gif");
    EXPECT_EQ(Body(), before);
    EXPECT_TRUE(trace_.empty());
}

TEST_F(FavouriteDialogs, AddFormatOnlyEmptiesTheCellsAndCopiesNothing) {
    OpenPage(kPictureTable);
    CaretIn("#c");
    Then([] { win::SetControl("txtFavName", " Plain 1 "); });
    Then([] { win::ClickControl("Option1(0)"); });
    Then([] { win::ClickControl("Command1"); });
    LoadAdd();
    EXPECT_EQ(ReadFile(table(" Plain 1 ")),
              "<table id=\"t\" border=\"1\" background=\"images/back.gif\"><tbody><tr>"
              "<td id=\"c\">&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr></tbody></table>\r\n");
    EXPECT_TRUE(fs::is_directory(images(" Plain 1 ")));
    EXPECT_TRUE(ImageNames(" Plain 1 ").empty());
}

TEST_F(FavouriteDialogs, AddWithNoWebOpenKeepsTheTableAsItIs) {
    WriteFile(dir_.path() / "loose.htm",
              "<html><body>" + std::string(kPictureTable) + "</body></html>");
    app_->OpenPage(dir_.path() / "loose.htm");
    CaretIn("#c");
    Then([] { win::SetControl("txtFavName", "Loose"); });
    Then([] { win::ClickControl("Command1"); });
    LoadAdd();
    EXPECT_EQ(ReadFile(table("Loose")), std::string(kPictureTable) + "\r\n");
    EXPECT_TRUE(ImageNames("Loose").empty());
}

class AddRefusesName : public FavouriteDialogs, public testing::WithParamInterface<const char*> {};

TEST_P(AddRefusesName, AndStaysOpenWritingNothing) {
    OpenPage(kPictureTable);
    CaretIn("#c");
    const std::string name = GetParam();
    Then([name] { win::SetControl("txtFavName", name); });
    Then([] { win::ClickControl("Command1"); });
    Inside<frmAddFavTable>([](frmAddFavTable& d) {
        EXPECT_TRUE(d.Visible());
        d.Command2.SetValue(true);
    });
    LoadAdd();
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "Tabrix|64|Name given is invalid. Please use Alpha/Numeric values in naming."});
    EXPECT_EQ(ReadFile(index()), kHeader);
    EXPECT_TRUE(fs::is_empty(addin() / "TableFavs"));
    EXPECT_TRUE(fs::is_empty(addin() / "TabImages"));
}

INSTANTIATE_TEST_SUITE_P(Names, AddRefusesName,
                         testing::Values("", "Blue!", "../x", "a/b", "Caf\u00e9", "a_b"));

// What a failing save case may break: the index, the table at the cursor, the files.
struct SaveScene {
    fs::path index;
    tabrix::page::Document& page;
    tabrix::page::Element& table;
    tabrix::test::FaultyFileSystem& files;
};

// A save that fails says why before the dialog closes, and leaves the store as it was: no index
// line, no table file, no picture folder, no scratch file.
struct FailedSaveCase {
    const char* what;
    std::string name;
    bool formatOnly;
    // Makes the save fail; runs once the page is open and before the dialog loads.
    std::function<void(const SaveScene& scene)> breakIt;
    const char* reason;
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) {
    *os << c.what;
}

class AddSaveFails : public FavouriteDialogs, public testing::WithParamInterface<FailedSaveCase> {};

TEST_P(AddSaveFails, SaysWhyAndLeavesTheStoreAsItWas) {
    const FailedSaveCase& c = GetParam();
    OpenPage(kPictureTable);
    CaretIn("#c");
    WriteFile(index(), kHeader);
    tabrix::test::FaultyFileSystem files;
    tabrix::test::ScopedFiles scoped(files);
    c.breakIt(SaveScene{index(), Page(), *Find("#t"), files});
    const std::string name = c.name;
    Then([name] { win::SetControl("txtFavName", name); });
    if (c.formatOnly) {
        Then([] { win::ClickControl("Option1(0)"); });
    }
    Then([] { win::ClickControl("Command1"); });
    frmAddFavTable& dialog = LoadAdd();
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tabrix|16|The favourite table \"" + c.name +
                                                   "\" could not be saved: " + c.reason + "."});
    EXPECT_EQ(ReadFile(index()), kHeader);
    EXPECT_TRUE(fs::is_empty(addin() / "TableFavs"));
    EXPECT_TRUE(fs::is_empty(addin() / "TabImages"));
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddSaveFails,
    testing::Values(FailedSaveCase{"a full disk", "Stars", true,
                                   [](const SaveScene& scene) {
                                       scene.files.FailAs(ENOSPC);
                                       scene.files.FailFrom(1, tabrix::test::FileOp::Write);
                                   },
                                   "Disk full"},
                    FailedSaveCase{"a read-only index after the pictures were copied", "Stars",
                                   false,
                                   [](const SaveScene& scene) {
                                       fs::permissions(scene.index, fs::perms::owner_read);
                                   },
                                   "Permission denied"},
                    FailedSaveCase{"a name too long for a file", std::string(252, 'L'), false,
                                   [](const SaveScene&) {}, "Bad file name"},
                    FailedSaveCase{"a copy of the table that is no table", "Stars", true,
                                   [](const SaveScene& scene) {
                                       scene.table.appendChild(scene.page.createElement("p"));
                                   },
                                   "the table could not be copied"}),
    [](const testing::TestParamInfo<FailedSaveCase>& info) {
        std::string name;
        for (const char ch : std::string(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// What both dialogs list from one index, and what the Insert dialog shows as each entry's
// description.
struct ListingCase {
    const char* name;
    const char* index;                      // nullptr: no index file
    std::vector<std::string> tables;        // table files present
    std::vector<std::string> listed;        // List1 of both dialogs
    std::vector<std::string> descriptions;  // Label5 after choosing each entry
    const char* indexAfterAdd;              // the index after the Add dialog listed it
    const char* indexAfterInsert;           // ... after the Insert dialog listed it
};

const ListingCase kListings[] = {
    {"NoIndex", nullptr, {}, {}, {}, kHeader, ""},
    {"EmptyIndexStaysEmpty", "", {}, {}, {}, "", ""},
    {"HeaderAndEmptyLinesAreNoFavourites",
     "Favourite Tables Data File\r\r\n\r\n[A](a)\r\n",
     {"A"},
     {"A"},
     {"a"},
     nullptr,
     nullptr},
    {"LinesWithoutTableFileAreNotListed",
     "[Gone](g)\r\n[A](a)\r\n[B](b)\r\n",
     {"A", "B"},
     {"A", "B"},
     {"a", "b"},
     nullptr,
     nullptr},
    // A lone CR ends a line; a lone LF belongs to it.
    {"LoneCrAndLoneLf",
     "[A](a)\r[B](b\nc)\r\n",
     {"A", "B"},
     {"A", "B"},
     {"a", "b\nc"},
     nullptr,
     nullptr},
    // ")" ends a description; without "(" there is none.
    {"DescriptionMarks",
     "[A](x)y)\r\n[B]no description\r\n[C](x(y)\r\n",
     {"A", "B", "C"},
     {"A", "B", "C"},
     {"x", "", "x(y"},
     nullptr,
     nullptr},
    {"TwoLinesOfOneName",
     "[Blue](1)\r\n[Blue](2)\r\n",
     {"Blue"},
     {"Blue", "Blue"},
     {"1", "2"},
     nullptr,
     nullptr},
    {"BinaryBytes", "\x01\x02\xff\r\n[A](\xe9)\r\n", {"A"}, {"A"}, {"\u00e9"}, nullptr, nullptr},
};

class Listing : public FavouriteDialogs, public testing::WithParamInterface<ListingCase> {
  protected:
    void SetUp() override {
        FavouriteDialogs::SetUp();
        if (GetParam().index != nullptr) {
            WriteFile(index(), GetParam().index);
        }
        for (const auto& name : GetParam().tables) {
            WriteFile(table(name), "<table></table>\r\n");
        }
        OpenPage(kPictureTable);
        CaretIn("#c");
    }
    const char* Expected(const char* after) const {
        return after != nullptr ? after : GetParam().index;
    }
    static std::vector<std::string> Items(const win::ListBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.ListCount(); ++i) {
            items.push_back(list.List(i));
        }
        return items;
    }
};

TEST_P(Listing, AddDialogListsByTheIndexRules) {
    Inside<frmAddFavTable>([this](frmAddFavTable& d) {
        EXPECT_EQ(Items(d.List1), GetParam().listed);
        EXPECT_EQ(d.List1.ListIndex(), -1);
        d.Command2.SetValue(true);
    });
    LoadAdd();
    EXPECT_EQ(ReadFile(index()), Expected(GetParam().indexAfterAdd));
}

TEST_P(Listing, InsertDialogListsAndDescribesByTheIndexRules) {
    Inside<frmInsertFavTab>([this](frmInsertFavTab& d) {
        EXPECT_EQ(Items(d.List1), GetParam().listed);
        ASSERT_EQ(d.List2.ListCount(), d.List1.ListCount());
        EXPECT_EQ(d.List1.ListIndex(), -1);
        for (std::size_t i = 0; i < GetParam().descriptions.size(); ++i) {
            d.List1.SetListIndex(static_cast<int>(i));
            EXPECT_EQ(d.Label5.Caption(), GetParam().descriptions[i]) << i;
        }
        d.Command3.SetValue(true);
    });
    ShowInsert();
    EXPECT_EQ(ReadFile(index()), Expected(GetParam().indexAfterInsert));
    EXPECT_TRUE(trace_.empty());
}

INSTANTIATE_TEST_SUITE_P(Indexes, Listing, testing::ValuesIn(kListings),
                         [](const auto& info) { return std::string(info.param.name); });

// The deletion, from either dialog's "-" button.
enum class From { Add, Insert };
class Deleting : public FavouriteDialogs, public testing::WithParamInterface<From> {
  protected:
    void SetUp() override {
        FavouriteDialogs::SetUp();
        Keep("Blue", "[Blue](one)", "<table>blue</table>", {"a.gif"});
        Keep("Blue", "[Blue](two)", "<table>blue</table>", {"a.gif"});
        Keep("Red", "[Red](red)", "<table>red</table>", {"r.gif"});
        OpenPage(kPictureTable);
        CaretIn("#c");
    }
    // Runs the steps inside the dialog chosen, then closes it.
    void Run(const std::function<void(win::ListBox&, win::CommandButton&)>& steps) {
        if (GetParam() == From::Add) {
            Inside<frmAddFavTable>([steps](frmAddFavTable& d) {
                steps(d.List1, d.Command3);
                d.Command2.SetValue(true);
            });
            LoadAdd();
        } else {
            Inside<frmInsertFavTab>([steps](frmInsertFavTab& d) {
                steps(d.List1, d.Command2);
                d.Command3.SetValue(true);
            });
            ShowInsert();
        }
    }
};

TEST_P(Deleting, RemovesTheChosenLineOnlyAfterYes) {
    const std::string indexBefore = ReadFile(index());
    std::vector<std::string> listedAfter;
    Run([&](win::ListBox& list, win::CommandButton& minus) {
        minus.SetValue(true);  // nothing chosen
        list.SetListIndex(1);  // the second "Blue"
        Answer(win::AnswerKind::kNo);
        minus.SetValue(true);
        EXPECT_EQ(ReadFile(index()), indexBefore);
        Answer(win::AnswerKind::kYes);
        minus.SetValue(true);
        EXPECT_EQ(list.ListIndex(), -1);
        for (int i = 0; i < list.ListCount(); ++i) {
            listedAfter.push_back(list.List(i));
        }
    });
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Tabrix|64|An item must be selected before deleting.",
                                        "Tabrix|36|Are you sure about deleting this item?",
                                        "Tabrix|36|Are you sure about deleting this item?"}));
    // Both "Blue" entries go with their shared table file; the first line stays in the index.
    EXPECT_EQ(listedAfter, std::vector<std::string>{"Red"});
    EXPECT_EQ(ReadFile(index()), "[Blue](one)\r\n[Red](red)\r\n");
    EXPECT_FALSE(fs::exists(table("Blue")));
    EXPECT_FALSE(fs::exists(images("Blue")));
    EXPECT_EQ(ReadFile(table("Red")), "<table>red</table>\r\n");
    EXPECT_TRUE(fs::exists(images("Red") / "r.gif"));
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin()).empty());
}

TEST_P(Deleting, KeepsEveryLineWhenTheIndexCannotBeReplaced) {
    // A read-only index is never replaced, even for a program run as root: nothing goes, and
    // the author is told.
    fs::permissions(index(), fs::perms::owner_read | fs::perms::group_read);
    const std::string indexBefore = ReadFile(index());
    Run([&](win::ListBox& list, win::CommandButton& minus) {
        list.SetListIndex(2);
        Answer(win::AnswerKind::kYes);
        minus.SetValue(true);
        EXPECT_EQ(list.ListCount(), 3);
    });
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(),
              "Tabrix|16|The favourite table \"Red\" could not be deleted: Permission denied.");
    EXPECT_EQ(ReadFile(index()), indexBefore);
    EXPECT_EQ(fs::status(index()).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(ReadFile(table("Red")), "<table>red</table>\r\n");
    EXPECT_TRUE(fs::exists(images("Red") / "r.gif"));
}

// Another editor changes the index while the dialog shows its list: the deletion removes the
// line the chosen entry was listed from, wherever it is now, and a line gone meanwhile takes
// nothing else with it.
TEST_P(Deleting, RemovesTheListedLineWhereverAnotherEditorMovedIt) {
    Run([&](win::ListBox& list, win::CommandButton& minus) {
        // Listed: Blue, Blue, Red. The other editor saves Green before all of them.
        WriteFile(index(), "[Green](g)\r\n" + ReadFile(index()));
        WriteFile(table("Green"), "<table>green</table>\r\n");
        list.SetListIndex(2);  // "Red", now the fourth listed line
        Answer(win::AnswerKind::kYes);
        minus.SetValue(true);
    });
    EXPECT_EQ(ReadFile(index()), "[Green](g)\r\n[Blue](one)\r\n[Blue](two)\r\n");
    EXPECT_FALSE(fs::exists(table("Red")));
    EXPECT_EQ(ReadFile(table("Green")), "<table>green</table>\r\n");
    EXPECT_EQ(ReadFile(table("Blue")), "<table>blue</table>\r\n");
}

TEST_P(Deleting, AnEntryAnotherEditorDeletedTakesNothingElseAndSaysSo) {
    Run([&](win::ListBox& list, win::CommandButton& minus) {
        // Listed: Blue, Blue, Red. The other editor deletes the first Blue line.
        WriteFile(index(), "[Blue](two)\r\n[Red](red)\r\n");
        list.SetListIndex(0);  // the first "Blue": its position now names the other line
        Answer(win::AnswerKind::kYes);
        minus.SetValue(true);
    });
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(),
              "Tabrix|16|The favourite table \"Blue\" could not be deleted: File not found.");
    EXPECT_EQ(ReadFile(index()), "[Blue](two)\r\n[Red](red)\r\n");
    EXPECT_EQ(ReadFile(table("Blue")), "<table>blue</table>\r\n");
    EXPECT_TRUE(fs::exists(images("Blue") / "a.gif"));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, Deleting, testing::Values(From::Add, From::Insert),
                         [](const auto& info) {
                             return std::string(info.param == From::Add ? "Add" : "Insert");
                         });

TEST_F(FavouriteDialogs, InsertDeletionKeepsTheDescriptionShown) {
    Keep("Blue", "[Blue](one)", "<table>blue</table>");
    OpenPage("<p id=\"p\">x</p>");
    Inside<frmInsertFavTab>([](frmInsertFavTab& d) {
        d.List1.SetListIndex(0);
        Answer(win::AnswerKind::kYes);
        d.Command2.SetValue(true);
        EXPECT_EQ(d.List1.ListCount(), 0);
        EXPECT_EQ(d.Label5.Caption(), "one");
        d.Command3.SetValue(true);
    });
    ShowInsert();
}

// Insertion into a page of the web's "shop" folder.
class Inserting : public FavouriteDialogs {
  protected:
    void SetUp() override {
        FavouriteDialogs::SetUp();
        Keep("Stars", "[Stars](two)",
             "<table id=\"s\"><tbody><tr><td><img src=\"a.gif\"></td>"
             "</tr></tbody></table>",
             {"a.gif", "a_2.gif", ".dot.gif"});
        fs::create_directories(web() / "shop");
    }
    void OpenShop() {
        OpenPage("<p id=\"p\">ab<b id=\"b\">cd</b></p>", "shop/list.htm");
        CaretIn("#b");
    }
    void ChooseAndInsert() {
        Then([] { win::ChooseItem("List1", "Stars"); });
        Then([] { win::ClickControl("Command1"); });
    }
    std::vector<std::string> Pastes() const { return Traced(TraceEvent::Kind::kPaste); }
};

TEST_F(Inserting, ImportsThePicturesBesideThePageWithoutOverwritingAndPastes) {
    WriteFile(web() / "shop" / "a_2.gif", "the shop's own");
    OpenShop();
    ChooseAndInsert();
    frmInsertFavTab& dialog = ShowInsert();
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(ReadFile(web() / "shop" / "a.gif"), "kept a.gif");
    EXPECT_EQ(ReadFile(web() / "shop" / "a_2.gif"), "the shop's own");
    EXPECT_EQ(Pastes(),
              std::vector<std::string>{"<table id=\"s\"><tbody><tr><td><img src=\"a.gif\">"
                                       "</td></tr></tbody></table>\r\n"});
    EXPECT_NE(Find("#s"), nullptr);
}

// Where the pictures of an insertion go: the folder of the page's own file, inside the web or
// not; the web's top folder for a page never saved; nowhere with no web open. A picture whose
// name starts with "." is a picture like any other.
struct DestinationCase {
    const char* name;
    const char* page;    // under the test folder; "" for a page never saved
    bool web;            // whether the web is open
    const char* folder;  // under the test folder; nullptr for none
};

const DestinationCase kDestinations[] = {
    {"PageInASubFolder", "web/shop/list.htm", true, "web/shop"},
    {"PageAtTheTop", "web/list.htm", true, "web"},
    {"PageNeverSaved", "", true, "web"},
    {"PageOutsideTheWeb", "x/abcd/shop/list.htm", true, "x/abcd/shop"},
    {"NoWebOpen", "web/shop/list.htm", false, nullptr},
};

class InsertingInto : public Inserting, public testing::WithParamInterface<DestinationCase> {
  protected:
    // Every picture file under the test folder outside the add-in folder, by its path there.
    std::vector<std::string> PicturesOutsideTheStore() const {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
            const fs::path rel = e.path().lexically_relative(dir_.path());
            if (e.is_regular_file() && e.path().extension() == ".gif" && *rel.begin() != "addin") {
                found.push_back(rel.string());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_P(InsertingInto, PutsThePicturesInThePagesOwnFolderOnly) {
    const DestinationCase& c = GetParam();
    const std::vector<std::string> before = PicturesOutsideTheStore();
    if (c.web) {
        app_->OpenWebFolder(web());
    }
    if (*c.page == '\0') {
        app_->NewPage();
    } else {
        WriteFile(dir_.path() / c.page, "<html><body><p id=\"b\">x</p></body></html>");
        app_->OpenPage(dir_.path() / c.page);
    }
    Page().selection().setCaretIn(Page().body(), false);
    ChooseAndInsert();
    ShowInsert();
    EXPECT_EQ(Pastes().size(), 1u);
    std::vector<std::string> expected = before;
    if (c.folder != nullptr) {
        for (const char* picture : {".dot.gif", "a.gif", "a_2.gif"}) {
            expected.push_back((fs::path(c.folder) / picture).string());
            EXPECT_EQ(ReadFile(dir_.path() / c.folder / picture), std::string("kept ") + picture);
        }
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(PicturesOutsideTheStore(), expected);
}

INSTANTIATE_TEST_SUITE_P(Pages, InsertingInto, testing::ValuesIn(kDestinations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Inserting, NothingChosenChangesNothingAndStaysOpen) {
    OpenShop();
    const std::string before = Body();
    Then([] { win::ClickControl("Command1"); });
    Inside<frmInsertFavTab>([](frmInsertFavTab& d) {
        EXPECT_TRUE(d.Visible());
        d.Command3.SetValue(true);
    });
    ShowInsert();
    EXPECT_TRUE(Pastes().empty());
    EXPECT_EQ(Body(), before);
    EXPECT_FALSE(fs::exists(web() / "shop" / "a.gif"));
}

TEST_F(Inserting, AMissingTableFilePastesNothingAndCloses) {
    OpenShop();
    Page().selection().selectContents(Find("#b"));
    const std::string before = Body();
    Then([this] { fs::remove(table("Stars")); });
    ChooseAndInsert();
    frmInsertFavTab& dialog = ShowInsert();
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(Pastes().empty());
    EXPECT_EQ(Body(), before);
    EXPECT_FALSE(fs::exists(web() / "shop" / "a.gif"));
}

// What an editor killed in the middle of a save or an import left: a scratch file written a
// moment ago (perhaps still being written) and one no one has written for two hours, in the
// favourite's picture folder and in the page's folder.
TEST_F(Inserting, ScratchFilesLeftByAKillAreNeitherListedNorImportedAndTheStaleOnesGo) {
    const fs::path shop = web() / "shop";
    for (const fs::path& folder : {images("Stars"), shop}) {
        WriteFile(folder / "~tbxhalfdone.tmp", "GIF8");
        WriteFile(folder / "~tbxlongdead.tmp", "GIF8");
        fs::last_write_time(folder / "~tbxlongdead.tmp",
                            fs::file_time_type::clock::now() - std::chrono::hours(2));
    }
    OpenShop();
    ChooseAndInsert();
    ShowInsert();
    EXPECT_EQ(Pastes().size(), 1u);
    EXPECT_EQ(ImageNames("Stars"),
              (std::vector<std::string>{".dot.gif", "a.gif", "a_2.gif", "~tbxhalfdone.tmp"}));
    EXPECT_EQ(NamesIn(shop), (std::vector<std::string>{".dot.gif", "a.gif", "a_2.gif", "list.htm",
                                                       "~tbxhalfdone.tmp"}));
    EXPECT_EQ(ReadFile(shop / "~tbxhalfdone.tmp"), "GIF8");
    // The web's own listing of the folder shows the finished files only.
    EXPECT_EQ(app_->OpenWeb()->FolderAt(shop)->FolderFiles()->Count(), 4);
}

// An insertion killed before any of its file steps, with files of no name and with the named
// scratch files of a file system that cannot make them: the page's folder holds whole pictures
// only, and nothing a kill left there is taken by a later listing (nor so by an import).
class InsertingCutShort : public Inserting, public testing::WithParamInterface<bool> {};

TEST_P(InsertingCutShort, NeverLeavesATornPictureForALaterListingOrImport) {
    const fs::path shop = web() / "shop";
    const bool unnamed = GetParam();
    OpenShop();
    tabrix::test::CutShortAtEveryStep(
        [&] {
            for (const std::string& name : NamesIn(shop)) {
                if (name != "list.htm") {
                    fs::remove(shop / name);
                }
            }
        },
        [&](tabrix::rt::FileSystem&) {
            tabrix::rt::UseUnnamedFiles(unnamed);
            ChooseAndInsert();
            ShowInsert();
        },
        [&](int) {
            for (const std::string& name :
                 tabrix::rt::ListFinishedFiles(tabrix::rt::RealFiles(), shop)) {
                if (name != "list.htm") {
                    EXPECT_EQ(ReadFile(shop / name), "kept " + name);
                }
            }
            const auto left = tabrix::test::ScratchFilesUnder(dir_.path());
            if (unnamed) {
                EXPECT_TRUE(left.empty()) << left.front();
            }
            for (const fs::path& file : left) {
                EXPECT_EQ(file.parent_path(), shop) << "left where nothing was written";
            }
            EXPECT_EQ(ImageNames("Stars"),
                      (std::vector<std::string>{".dot.gif", "a.gif", "a_2.gif"}));
        });
    EXPECT_EQ(NamesIn(shop),
              (std::vector<std::string>{".dot.gif", "a.gif", "a_2.gif", "list.htm"}));
}

INSTANTIATE_TEST_SUITE_P(Scratch, InsertingCutShort, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FilesWithNoName"
                                                           : "NamedScratchFiles");
                         });

TEST_F(Inserting, ASelectedPictureTakesNoPasteButThePicturesCome) {
    OpenPage("<p><img id=\"pic\" src=\"x.gif\"></p>", "shop/list.htm");
    Page().selection().selectControl(Find("#pic"));
    ChooseAndInsert();
    frmInsertFavTab& dialog = ShowInsert();
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(Pastes().empty());
    EXPECT_TRUE(fs::exists(web() / "shop" / "a.gif"));
}

TEST_F(Inserting, WithNoWebOpenPastesAndImportsNothing) {
    WriteFile(dir_.path() / "loose.htm", "<html><body><p id=\"b\">x</p></body></html>");
    app_->OpenPage(dir_.path() / "loose.htm");
    CaretIn("#b");
    ChooseAndInsert();
    ShowInsert();
    EXPECT_EQ(Pastes().size(), 1u);
    EXPECT_FALSE(fs::exists(dir_.path() / "a.gif"));
    EXPECT_FALSE(fs::exists(web() / "a.gif"));
}

TEST_F(Inserting, AnImportTheEditorRefusesStopsNoOtherStep) {
    OpenShop();
    app_->OpenWeb()->Hooks().refuseImport = [](const fs::path& source, const auto&) {
        return source.filename() == "a.gif";
    };
    ChooseAndInsert();
    ShowInsert();
    EXPECT_FALSE(fs::exists(web() / "shop" / "a.gif"));
    EXPECT_EQ(ReadFile(web() / "shop" / "a_2.gif"), "kept a_2.gif");
    EXPECT_EQ(Pastes().size(), 1u);
}

TEST_F(Inserting, AStoredNameOutsideTheRulesReachesNoFile) {
    WriteFile(index(), "[Caf\xe9](c)\r\n");
    WriteFile(addin() / "TableFavs" / "Caf\u00e9.gmv", "<table>c</table>\r\n");
    WriteFile(addin() / "TabImages" / "Caf\u00e9" / "c.gif", "c");
    OpenShop();
    Then([] { win::ChooseItem("List1", "Caf\u00e9"); });
    Then([] { win::ClickControl("Command1"); });
    ShowInsert();
    EXPECT_TRUE(Pastes().empty());
    EXPECT_FALSE(fs::exists(web() / "shop" / "c.gif"));
}

}  // namespace
