/*
 * Exercises the Insert Table dialog through its controls over an editor with a web on disk and one
 * page open. The fixture records every paste and every picture import, answers the picture picker
 * from picture_, and queues answers for input and message boxes before the clicks that raise them.
 * The tests cover how number boxes normalise and spin, the markup Command2 pastes and where the
 * selection lands in it, and how a picked background is cut to the web. They also cover favourite
 * configurations kept in tablefav.dat with pictures under FavImages: saving, loading, deleting,
 * damaged or failing stores, and importing a loaded configuration's pictures before the paste.
 */
#include "tables/dialogs/frmInsertTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "addin/shared/AModule.h"
#include "addin/shared/forms.h"
#include "platform/host/application.h"
#include "platform/host/site_web.h"
#include "platform/page/document.h"
#include "platform/page/selector.h"
#include "platform/win/answers.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/driver.h"
#include "platform/win/settings_store.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"
#include "support/page_dialog_fixture.h"
#include "tables/dialogs/picked_picture.h"
#include "tables/dialogs/settings_record.h"
#include "tables/stores/fav_config_store.h"
#include "tables/stores/fav_table_record.h"

namespace {

namespace fs = std::filesystem;
namespace win = tabrix::win;
using tabrix::host::Application;
using tabrix::host::test::ReadFile;
using tabrix::host::test::WriteFile;

// The paste for the design values: two rows of two "&nbsp;" cells, width 800, white colours and an
// empty background.
constexpr const char* kDefaultTable =
    "<DIV ALIGN=\"Default\"><TABLE border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
    "bordercolor=\"#FFFFFF\" bordercolorlight=\"#FFFFFF\" bordercolordark=\"#FFFFFF\" "
    "bgcolor=\"#FFFFFF\" width=\"800\" background=\"\"><TR><TD>&nbsp;</TD><TD>&nbsp;</TD></TR>"
    "<TR><TD>&nbsp;</TD><TD>&nbsp;</TD></TR></TABLE></DIV>";

// The dialog over an editor with a web on disk and one page open, the add-in folder with its
// FavImages beside it; every paste and every import is heard.
class InsertTableDialog : public tabrix::tables::test::PageDialogTest {
  protected:
    void SetUp() override {
        PageDialogTest::SetUp();
        web_ = web();
        addin_ = addin();
        fs::create_directories(addin_ / "FavImages");
        // The picture the picker tests return; its bytes let a copy of it be recognised later.
        WriteFile(web_ / "images" / "logo.gif", "GIF89a-logo");
        // Paragraph "p" with bold "b" gives the caret and selection targets; the image "pic" is
        // what a control selection takes.
        OpenPage("<p id=p>ab<b id=b>x</b>cd</p><p><img id=pic src=a.gif></p>", "index.htm");
        // Only the file name of each import is kept, in the order the imports arrive.
        app_->OpenWeb()->Hooks().imported = [this](const fs::path& source,
                                                   const tabrix::host::SiteFolder&) {
            imports_.push_back(source.filename().string());
        };
        // Each pick returns picture_ as it stands at the click; an empty value acts as a cancelled
        // pick.
        app_->SetPictureAnswerer([this] { return picture_; });
        CaretIn("#b");
    }

    // The dialog is the shared instance Forms::Get hands out, so reopening within one test shows
    // the same object with what it has kept.
    frmInsertTable& Open() {
        frmInsertTable& dialog = Forms::Get<frmInsertTable>();
        dialog.Show(win::ShowMode::kModeless);
        return dialog;
    }
    // The markup of every paste so far.
    std::vector<std::string> Pastes() const {
        return Traced(tabrix::page::TraceEvent::Kind::kPaste);
    }

    // Saves the dialog's settings under `name` through "+".
    void SaveAs(const std::string& name) {
        // The name answers the input box that Command11 raises, so it must be queued before the
        // click.
        win::QueueAnswer({win::AnswerKind::kInput, name});
        win::ClickControl("Command11");
    }
    void DeleteChosen() {
        // Command10 asks for confirmation first; the queued Yes lets the chosen configuration go.
        win::QueueAnswer({win::AnswerKind::kYes, ""});
        win::ClickControl("Command10");
    }
    std::vector<std::string> Messages() const {
        // Keeps only message boxes from the shown log; input boxes are left out.
        std::vector<std::string> texts;
        for (const auto& shown : win::ShownLog()) {
            if (shown.kind == win::ShownKind::kMsgBox) {
                texts.push_back(shown.text);
            }
        }
        return texts;
    }
    // The names in FavList from first to last, as the list holds them.
    std::vector<std::string> Listed(const frmInsertTable& dialog) const {
        std::vector<std::string> names;
        for (int i = 0; i < dialog.FavList.ListCount(); ++i) {
            names.push_back(dialog.FavList.List(i));
        }
        return names;
    }

    fs::path web_;
    fs::path addin_;
    // Answer for the next picture pick; reset means the pick is cancelled.
    std::optional<std::string> picture_;
    // File names of the pictures the web imported, in order.
    std::vector<std::string> imports_;
};

// --- Number boxes -----------------------------------------------------------------------------

struct NumberCase {
    const char* box;
    const char* typed;
    const char* shown;
};
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.box << " typed \"" << c.typed << "\"";
}
class NumberBox : public InsertTableDialog, public testing::WithParamInterface<NumberCase> {};

// Setting a box triggers its change handling, so Text() shows the value after normalisation.
TEST_P(NumberBox, NormalisesEveryChange) {
    frmInsertTable& dialog = Open();
    win::SetControl(GetParam().box, GetParam().typed);
    // A reference dynamic_cast throws std::bad_cast if the control is not a text box, failing the
    // test instead of reading another control.
    const auto& box = dynamic_cast<const win::TextBox&>(win::FindControl(GetParam().box));
    EXPECT_EQ(box.Text(), GetParam().shown);
    (void)dialog;
}

// Text1 gives "1" for empty, zero or unreadable input but keeps "-2"; a number is read from the
// start, so "12abc" gives "12" and " 7" gives "7"; "&H10" is hexadecimal 16; trailing zeros after
// the point go; Text3 to Text5 fall back to "0"; "1e3" is written out as "1000" until the written
// form itself turns to "1E+20".
INSTANTIATE_TEST_SUITE_P(
    Dialog, NumberBox,
    testing::Values(NumberCase{"Text1", "", "1"}, NumberCase{"Text1", "0", "1"},
                    NumberCase{"Text1", "abc", "1"}, NumberCase{"Text1", "12abc", "12"},
                    NumberCase{"Text2", " 7", "7"}, NumberCase{"Text2", "2.50", "2.5"},
                    NumberCase{"Text2", "&H10", "16"}, NumberCase{"Text1", "-2", "-2"},
                    NumberCase{"Text2", "0.4", "0.4"}, NumberCase{"Text1", "900", "900"},
                    NumberCase{"Text3", "", "0"}, NumberCase{"Text4", "abc", "0"},
                    NumberCase{"Text5", "1e3", "1000"}, NumberCase{"Text5", "1e20", "1E+20"},
                    NumberCase{"Text4", "-0", "0"},
                    // Beyond the platform's numbers: kept as typed rather than failing.
                    NumberCase{"Text1", "1e400", "1e400"},
                    // Text boxes that are not number boxes keep what is typed.
                    NumberCase{"Text7", "80%", "80%"}, NumberCase{"Text8", "x", "x"}));

struct SpinCase {
    const char* spin;
    const char* box;
    const char* start;
    bool up;
    const char* shown;
};
class SpinRange : public InsertTableDialog, public testing::WithParamInterface<SpinCase> {};

// The spin buttons move the box by one and stop at its limits; a value already past the top, such
// as 900, is brought down to the limit.
TEST_P(SpinRange, StopsAtTheBoxsLimits) {
    Open();
    win::SetControl(GetParam().box, GetParam().start);
    win::SpinControl(GetParam().spin, GetParam().up);
    EXPECT_EQ(dynamic_cast<const win::TextBox&>(win::FindControl(GetParam().box)).Text(),
              GetParam().shown);
}

// Limits shown: Text1 from 1 to 500, Text2 at most 500, Text4 from 0 to 100, Text3 at most 100,
// Text5 at most 20.
INSTANTIATE_TEST_SUITE_P(Dialog, SpinRange,
                         testing::Values(SpinCase{"UpDown1", "Text1", "1", false, "1"},
                                         SpinCase{"UpDown1", "Text1", "500", true, "500"},
                                         SpinCase{"UpDown2", "Text2", "900", true, "500"},
                                         SpinCase{"UpDown2", "Text2", "2", true, "3"},
                                         SpinCase{"UpDown3", "Text4", "100", true, "100"},
                                         SpinCase{"UpDown3", "Text4", "0", false, "0"},
                                         SpinCase{"UpDown4", "Text3", "100", true, "100"},
                                         SpinCase{"UpDown5", "Text5", "20", true, "20"},
                                         SpinCase{"UpDown5", "Text5", "19", true, "20"}));

// --- Insert Table -----------------------------------------------------------------------------

TEST_F(InsertTableDialog, DesignValuesPasteTheDefaultTableAtTheCaretAndClose) {
    // The caption begins with a space and the window has no control box.
    frmInsertTable& dialog = Open();
    EXPECT_EQ(dialog.Caption(), " Add Table");
    EXPECT_FALSE(dialog.ControlBox());
    // Command2 pastes at the caret and unloads the dialog in the same click.
    win::ClickControl("Command2");
    ASSERT_EQ(Pastes().size(), 1u);
    EXPECT_EQ(Pastes()[0], kDefaultTable);
    EXPECT_FALSE(dialog.IsLoaded());
}

TEST_F(InsertTableDialog, EverySettingGoesIntoTheTableAndTheSelectionIntoTheCentre) {
    app_->PageDocument()->selection().selectContents(Find("#p"));
    // The selection as the page serialises it: a bold "x" alone.
    Find("#p")->setInnerHTML("<b>x</b>");
    app_->PageDocument()->selection().selectContents(Find("#p"));
    frmInsertTable& dialog = Open();
    // Combo2 aligns the DIV, Text5 sets the border, Text3 the padding and Text4 the spacing; the
    // colour buttons hand over their colours through their tool tips.
    win::SetControl("Combo2", "Center");
    win::SetControl("Text5", "1");
    win::SetControl("Text3", "2");
    win::SetControl("Text4", "3");
    dialog.ColBorder1.SetToolTipText("#000000");
    dialog.ColBorder2.SetToolTipText("#C0C0C0");
    dialog.ColBorder3.SetToolTipText("#808080");
    win::SetControl("Text7", "100");
    // chkPerc adds "%" to the width typed in Text7.
    win::SetControl("chkPerc", "1");
    win::SetControl("Text6", "img/bg.gif");
    win::SetControl("Text1", "1");
    // Combo3 and Combo4 set valign and align on every cell.
    win::SetControl("Combo3", "Top");
    win::SetControl("Combo4", "Center");
    // One row from Text1 and the design 2 columns of Text2: Option1(1) puts the selection into the
    // centre cell, row 1 column 2.
    win::ClickControl("Option1(1)");
    win::ClickControl("Command2");
    ASSERT_EQ(Pastes().size(), 1u);
    EXPECT_EQ(Pastes()[0],
              "<DIV ALIGN=\"Center\"><TABLE border=\"1\" cellpadding=\"2\" cellspacing=\"3\" "
              "bordercolor=\"#000000\" bordercolorlight=\"#C0C0C0\" bordercolordark=\"#808080\" "
              "bgcolor=\"#FFFFFF\" width=\"100%\" background=\"img/bg.gif\"><TR><TD "
              "valign=\"Top\" align=\"Center\">&nbsp;</TD><TD valign=\"Top\" "
              "align=\"Center\"><b>x</b></TD></TR></TABLE></DIV>");
    // The centre used is written back, Text9 as the row and Text8 as the column.
    EXPECT_EQ(dialog.Text9.Text(), "1");
    EXPECT_EQ(dialog.Text8.Text(), "2");
}

// Rows and columns set, the column and row typed into Text8 and Text9, and the cell expected to
// hold the selection.
struct CellCase {
    int option;
    const char* rows;
    const char* columns;
    const char* typedColumn;  // Text8
    const char* typedRow;     // Text9
    int row;                  // the row and column that get the selection (0: none)
    int column;
};
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << "option " << c.option << ", " << c.rows << " x " << c.columns << ", typed column "
        << c.typedColumn << " row " << c.typedRow;
}
class SelectedCell : public InsertTableDialog, public testing::WithParamInterface<CellCase> {};

// Which cell of the pasted table holds the selection ("ab" of the first paragraph).
std::pair<int, int> CellHolding(const std::string& html, const std::string& content) {
    // Walks every tag: each "<TR>" starts a row and resets the column, each "<TD" opens the next
    // column, and a cell counts only if the text right after its ">" is exactly the content
    // followed by "</TD>".
    int row = 0;
    int column = 0;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        if (html.compare(at, 4, "<TR>") == 0) {
            ++row;
            column = 0;
        } else if (html.compare(at, 3, "<TD") == 0) {
            ++column;
            const std::size_t start = html.find('>', at) + 1;
            if (html.compare(start, content.size() + 5, content + "</TD>") == 0) {
                return {row, column};
            }
        }
        ++at;
    }
    // No cell holds exactly the content: {0, 0}, which the cases use for "nowhere".
    return {0, 0};
}

// Option 1 uses the centre, row rows/2+1 and column columns/2+1 in whole numbers: 4 x 5 gives
// 4/2+1 = 3 and 5/2+1 = 3. Option 2 uses the typed cell, and a typed column past the table (4 of
// 3) places the selection in no cell; option 0 places it in no cell either.
TEST_P(SelectedCell, CentreOnlyForCenterInTableAndTheTypedCellForPlaceInCell) {
    Find("#p")->setInnerHTML("ab");
    app_->PageDocument()->selection().selectContents(Find("#p"));
    frmInsertTable& dialog = Open();
    const CellCase& c = GetParam();
    win::SetControl("Text1", c.rows);
    win::SetControl("Text2", c.columns);
    win::SetControl("Text8", c.typedColumn);
    win::SetControl("Text9", c.typedRow);
    win::ClickControl("Option1(" + std::to_string(c.option) + ")");
    win::ClickControl("Command2");
    ASSERT_EQ(Pastes().size(), 1u);
    EXPECT_EQ(CellHolding(Pastes()[0], "ab"), std::make_pair(c.row, c.column));
    if (c.option == 2) {
        // The typed cell is used as typed, never replaced by the centre.
        EXPECT_EQ(dialog.Text8.Text(), c.typedColumn);
        EXPECT_EQ(dialog.Text9.Text(), c.typedRow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, SelectedCell,
    testing::Values(CellCase{1, "2", "2", "1", "1", 2, 2}, CellCase{1, "3", "3", "1", "1", 2, 2},
                    CellCase{1, "1", "1", "5", "5", 1, 1}, CellCase{1, "4", "5", "1", "1", 3, 3},
                    CellCase{2, "4", "5", "5", "1", 1, 5}, CellCase{2, "3", "3", "1", "3", 3, 1},
                    CellCase{2, "3", "3", "4", "1", 0, 0}, CellCase{0, "3", "3", "2", "2", 0, 0}));

// With no selection the centre cell, row 2 column 2 of the design 2 x 2, is left empty instead of
// holding "&nbsp;".
TEST_F(InsertTableDialog, CenterInTableAtTheCaretLeavesTheCentreCellEmpty) {
    Open();
    win::ClickControl("Option1(1)");
    win::ClickControl("Command2");
    ASSERT_EQ(Pastes().size(), 1u);
    EXPECT_NE(Pastes()[0].find("<TR><TD>&nbsp;</TD><TD></TD></TR>"), std::string::npos);
}

// With no option clicked, the paste replaces the selected contents of "b" with the table.
TEST_F(InsertTableDialog, OverwriteReplacesTheSelection) {
    app_->PageDocument()->selection().selectContents(Find("#b"));
    Open();
    win::ClickControl("Command2");
    EXPECT_EQ(Find("#b")->innerHTML(), "");
    EXPECT_NE(Body().find("<table"), std::string::npos);
}

// 40000 rows do not fit a signed 16-bit count, so nothing is pasted and the body stays, yet the
// dialog still closes.
TEST_F(InsertTableDialog, RowsBeyondSixteenBitsChangeNothingAndClose) {
    const std::string before = Body();
    frmInsertTable& dialog = Open();
    win::SetControl("Text1", "40000");
    win::ClickControl("Command2");
    EXPECT_TRUE(Pastes().empty());
    EXPECT_EQ(Body(), before);
    EXPECT_FALSE(dialog.IsLoaded());
}

// With a control selection on the image nothing is pasted, yet the click still unloads the dialog.
TEST_F(InsertTableDialog, SelectedPictureTakesNoPasteButTheDialogCloses) {
    app_->PageDocument()->selection().selectControl(Find("#pic"));
    frmInsertTable& dialog = Open();
    win::ClickControl("Command2");
    EXPECT_TRUE(Pastes().empty());
    EXPECT_FALSE(dialog.IsLoaded());
}

TEST_F(InsertTableDialog, CancelInsertsNothing) {
    frmInsertTable& dialog = Open();
    win::ClickControl("Command7");
    EXPECT_TRUE(Pastes().empty());
    EXPECT_FALSE(dialog.IsLoaded());
}

// --- Background picture -----------------------------------------------------------------------

struct PictureCase {
    const char* source;
    const char* location;
    const char* text;
};
class PickedPicture : public testing::TestWithParam<PictureCase> {};

// BackgroundImageText turns a picked source into the text for the background box, relative to the
// web's location when it lies inside it.
TEST_P(PickedPicture, IsCutToTheWebAndDecodesBlanks) {
    EXPECT_EQ(tabrix::tables::BackgroundImageText(GetParam().source, GetParam().location),
              GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, PickedPicture,
    testing::Values(PictureCase{"/w/site/images/a.gif", "/w/site", "images/a.gif"},
                    PictureCase{"/w/site/my%20pic.gif", "/w/site", "my pic.gif"},
                    PictureCase{"file:///w/site/a.gif", "/w/site", "a.gif"},
                    PictureCase{"/w/site\\a.gif", "/w/site", "a.gif"},
                    PictureCase{"/w/other/a%20b.gif", "/w/site", "/w/other/a b.gif"},
                    PictureCase{"/w/a.gif", "", "/w/a.gif"},
                    // The address not followed by a separator and a name: kept whole.
                    PictureCase{"/w/site2/a.gif", "/w/site", "/w/site2/a.gif"},
                    PictureCase{"/w/site/", "/w/site", "/w/site/"},
                    PictureCase{"/w/site", "/w/site", "/w/site"}));

// Command8 picks a picture: Text6 takes it cut to the web, while savimage, the loaded
// configuration's image, stays empty.
TEST_F(InsertTableDialog, PickedPictureFillsTheImageBoxOnly) {
    frmInsertTable& dialog = Open();
    picture_ = (web_ / "images" / "logo.gif").string();
    win::ClickControl("Command8");
    EXPECT_EQ(dialog.Text6.Text(), "images/logo.gif");
    EXPECT_EQ(dialog.savimage.Text(), "");

    picture_.reset();  // cancelled: the box keeps what it holds
    win::ClickControl("Command8");
    EXPECT_EQ(dialog.Text6.Text(), "images/logo.gif");
}

// --- Configurations ---------------------------------------------------------------------------

TEST_F(InsertTableDialog, WithoutAStoreTheListIsEmptyAndTheDesignValuesStay) {
    // Without tablefav.dat the list is empty with no entry chosen, the boxes show the design
    // values, and Command10 refuses with a message.
    frmInsertTable& dialog = Open();
    EXPECT_EQ(dialog.FavList.ListCount(), 0);
    EXPECT_EQ(dialog.FavList.ListIndex(), -1);
    EXPECT_EQ(dialog.Text1.Text(), "2");
    win::ClickControl("Command10");
    EXPECT_EQ(Messages(), std::vector<std::string>{"An item must be selected before deleting."});
}

// Saving copies the picked picture into FavImages/Blue, adds one record, lists the name and loads
// the record back.
TEST_F(InsertTableDialog, SavedConfigurationComesBackAsTheFileKeepsIt) {
    frmInsertTable& dialog = Open();
    win::SetControl("Text7", "12.5");
    win::SetControl("chkPerc", "1");
    win::SetControl("Text1", "3.5");
    dialog.ColBack.SetToolTipText("#FF8000");
    picture_ = (web_ / "images" / "logo.gif").string();
    win::ClickControl("Command8");
    SaveAs("Blue");

    // The file holds one record; the dialog shows it read back: numbers rounded, the image by
    // the name of its copy.
    EXPECT_EQ(fs::file_size(addin_ / "tablefav.dat"), tabrix::tables::kFavTableRecordSize);
    EXPECT_EQ(ReadFile(addin_ / "FavImages" / "Blue" / "logo.gif"), "GIF89a-logo");
    EXPECT_EQ(Listed(dialog), std::vector<std::string>{"Blue"});
    EXPECT_EQ(dialog.FavList.Text(), "Blue");
    // Numbers come back rounded with halves going to the even neighbour: 12.5 gives 12 and 3.5
    // gives 4.
    EXPECT_EQ(dialog.Text7.Text(), "12");
    EXPECT_EQ(dialog.Text1.Text(), "4");
    EXPECT_EQ(dialog.chkPerc.Value(), 1);
    // Text6 and savimage both show the copy's file name, which later tells an unchanged image from
    // an edited one.
    EXPECT_EQ(dialog.Text6.Text(), "logo.gif");
    EXPECT_EQ(dialog.savimage.Text(), "logo.gif");

    // Reopened, with other values typed meanwhile: the last configuration is loaded again.
    win::ClickControl("Command7");
    Open();
    EXPECT_EQ(dialog.FavList.Text(), "Blue");
    EXPECT_EQ(dialog.Text1.Text(), "4");
    EXPECT_EQ(dialog.ColBack.ToolTipText(), "#FF8000");
    // "#FF8000" comes back with red in the low byte: red FF, green 80, blue 00 make 0x000080FF;
    // colours never set stay white.
    EXPECT_EQ(dialog.ColBack.BackColor(), 0x000080FF);
    EXPECT_EQ(dialog.ColBorder1.BackColor(), 0x00FFFFFF);
}

// A duplicate name, an empty or cancelled answer, and names with "_", blanks at either end or only
// blanks are each refused with their own message; the duplicate check is case-sensitive, so "blue"
// joins "Blue".
TEST_F(InsertTableDialog, NamesTheListCannotTakeAreRefusedWithTheirMessage) {
    frmInsertTable& dialog = Open();
    SaveAs("Blue");
    win::ClearShownLog();
    for (const char* name : {"Blue", "", "a_b", " Blue", "Blue ", "   "}) {
        SaveAs(name);
    }
    win::QueueAnswer({win::AnswerKind::kCancel, ""});
    win::ClickControl("Command11");
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "That Favourite Configuration Name Already Exists.",
                              "Table Not Saved. No Name Given.",
                              "Name given is invalid. Please use Alpha/Numeric values in naming.",
                              "Name given is invalid. Please use Alpha/Numeric values in naming.",
                              "Name given is invalid. Please use Alpha/Numeric values in naming.",
                              "Name given is invalid. Please use Alpha/Numeric values in naming.",
                              "Table Not Saved. No Name Given."}));
    SaveAs("blue");  // names differ by case
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Blue", "blue"}));
}

// A record whose image reads "GMDELETED" is skipped, and so is the tail shorter than a record.
// Opening loads the last entry (rows 3); choosing "Two" loads its own record, the third in the
// file, not the second that its list position would point at.
TEST_F(InsertTableDialog, ChoosingAnEntryLoadsItsOwnRecordPastMarkedOnes) {
    tabrix::tables::FavConfigStore store(addin_);
    auto record = [](const char* name, const char* rows, const char* image) {
        tabrix::tables::TableSettings s;
        s.Rows = rows;
        tabrix::tables::FavTableRecord r = tabrix::tables::RecordFromSettings(s, name);
        r.BgImage = image;
        return tabrix::tables::EncodeFavTableRecord(r);
    };
    WriteFile(addin_ / "tablefav.dat", record("One", "1", "") + record("Gone", "9", "GMDELETED") +
                                           record("Two", "2", "") + record("Three", "3", "") +
                                           "short tail");
    frmInsertTable& dialog = Open();
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(dialog.Text1.Text(), "3");
    win::ChooseItem("FavList", "Two");
    EXPECT_EQ(dialog.Text1.Text(), "2");
    win::ChooseItem("FavList", "One");
    EXPECT_EQ(dialog.Text1.Text(), "1");
}

struct StoreFileCase {
    const char* what;
    std::string bytes;
    int listed;
};
void PrintTo(const StoreFileCase& c, std::ostream* os) {
    *os << c.what;
}
class BadStoreFile : public InsertTableDialog, public testing::WithParamInterface<StoreFileCase> {};

// A record of the design settings under the given name, as a save would write it.
std::string NamedRecord(const std::string& name) {
    return tabrix::tables::EncodeFavTableRecord(
        tabrix::tables::RecordFromSettings(tabrix::tables::TableSettings(), name));
}
std::string ManyRecords(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += NamedRecord("Config" + std::to_string(i));
    }
    return bytes;
}

// Whatever records can be read are listed with the last one chosen; a save then adds the new name
// after them all.
TEST_P(BadStoreFile, ListsWhatCanBeReadAndTheNextSaveLosesNothing) {
    WriteFile(addin_ / "tablefav.dat", GetParam().bytes);
    frmInsertTable& dialog = Open();
    EXPECT_EQ(dialog.FavList.ListCount(), GetParam().listed);
    EXPECT_EQ(dialog.FavList.ListIndex(), GetParam().listed - 1);
    SaveAs("Blue");
    EXPECT_EQ(dialog.FavList.ListCount(), GetParam().listed + 1);
    EXPECT_EQ(dialog.FavList.Text(), "Blue");
}

// Bytes too short for a record list nothing; a run of 0xFF bytes and an all-zero record still list
// as records; 30000 records are listed in full.
INSTANTIATE_TEST_SUITE_P(
    Dialog, BadStoreFile,
    testing::Values(StoreFileCase{"empty", "", 0}, StoreFileCase{"short tail", "Blu", 0},
                    StoreFileCase{"garbage", std::string(172 * 2 + 9, '\xFF'), 2},
                    StoreFileCase{"zero bytes", std::string(172, '\0'), 1},
                    StoreFileCase{"30000 records", ManyRecords(30000), 30000}));

// A folder where the file should be: nothing lists, the save adds no entry, and the folder stays.
TEST_F(InsertTableDialog, UnreadableStoreListsNothingAndKeepsTheDesignValues) {
    fs::create_directories(addin_ / "tablefav.dat");
    frmInsertTable& dialog = Open();
    EXPECT_EQ(dialog.FavList.ListCount(), 0);
    SaveAs("Blue");
    EXPECT_EQ(dialog.FavList.ListCount(), 0);
    EXPECT_TRUE(fs::is_directory(addin_ / "tablefav.dat"));
    EXPECT_EQ(dialog.Text1.Text(), "2");
}

// Blue, saved last, is the chosen one. A No answer keeps it; Yes deletes it with its picture
// folder, loads Green (rows 5) and leaves Green's folder, made here so there is one to check.
TEST_F(InsertTableDialog, DeletingAsksFirstAndLeavesTheOthers) {
    frmInsertTable& dialog = Open();
    win::SetControl("Text1", "5");
    SaveAs("Green");
    win::SetControl("Text1", "7");
    SaveAs("Blue");
    fs::create_directories(addin_ / "FavImages" / "Green");

    win::QueueAnswer({win::AnswerKind::kNo, ""});
    win::ClickControl("Command10");
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Green", "Blue"}));

    DeleteChosen();
    EXPECT_EQ(Listed(dialog), std::vector<std::string>{"Green"});
    EXPECT_EQ(dialog.Text1.Text(), "5");
    EXPECT_FALSE(fs::exists(addin_ / "FavImages" / "Blue"));
    EXPECT_TRUE(fs::exists(addin_ / "FavImages" / "Green"));

    // The last one gone: an empty list, and the fields keep what they show.
    DeleteChosen();
    EXPECT_EQ(dialog.FavList.ListCount(), 0);
    EXPECT_EQ(dialog.Text1.Text(), "5");
    // The FavImages folder itself stays when the last configuration goes.
    EXPECT_TRUE(fs::exists(addin_ / "FavImages"));
}

// The first read, then the first rename, fails in turn during deletion: both entries stay listed,
// Blue stays chosen, and the failure is reported after the confirmation.
TEST_F(InsertTableDialog, FailedDeletionKeepsEveryConfigurationListed) {
    frmInsertTable& dialog = Open();
    SaveAs("Green");
    SaveAs("Blue");
    tabrix::test::FaultyFileSystem faulty;
    tabrix::test::ScopedFiles files(faulty);
    for (const tabrix::test::FileOp op :
         {tabrix::test::FileOp::Read, tabrix::test::FileOp::Rename}) {
        win::ClearShownLog();
        faulty.FailCall(1, op);
        DeleteChosen();
        EXPECT_TRUE(faulty.Fired());
        EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Green", "Blue"}));
        EXPECT_EQ(dialog.FavList.Text(), "Blue");
        EXPECT_EQ(Messages(), (std::vector<std::string>{
                                  "Are you sure about deleting this item?",
                                  "The configuration \"Blue\" could not be deleted: Path/File "
                                  "access error."}));
    }
}

// A save that cannot write the file says why, and the list, the file and the image folders stay
// as they were: the picture it had copied goes again.
TEST_F(InsertTableDialog, FailedSaveSaysWhyAndChangesNothing) {
    frmInsertTable& dialog = Open();
    SaveAs("Green");
    const std::string before = ReadFile(addin_ / "tablefav.dat");
    win::SetControl("Text6", "images/logo.gif");
    tabrix::test::FaultyFileSystem faulty;
    tabrix::test::ScopedFiles files(faulty);
    // ENOSPC reaches the author as "Disk full.".
    faulty.FailAs(ENOSPC);
    faulty.FailCall(2, tabrix::test::FileOp::Rename);  // the picture's copy is the first
    win::ClearShownLog();
    SaveAs("Blue");
    ASSERT_TRUE(faulty.Fired());
    // The failing rename is the store file's, not the picture's.
    EXPECT_EQ(faulty.FirstFailure()->Path, addin_ / "tablefav.dat");
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "The configuration \"Blue\" could not be saved: Disk full."});
    EXPECT_EQ(Listed(dialog), std::vector<std::string>{"Green"});
    EXPECT_EQ(ReadFile(addin_ / "tablefav.dat"), before);
    EXPECT_FALSE(fs::exists(addin_ / "FavImages" / "Blue"));
    // No scratch file from the failed write is left in the add-in folder.
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(addin_).empty());
}

// --- Import of a configuration's pictures ------------------------------------------------------

class ConfigurationImages : public InsertTableDialog {
  protected:
    // A configuration "Blue" whose background is the web's logo, saved and loaded.
    frmInsertTable& OpenWithBlue() {
        // The pick is cut to "images/logo.gif", and saving keeps its copy as
        // FavImages/Blue/logo.gif.
        frmInsertTable& dialog = Open();
        picture_ = (web_ / "images" / "logo.gif").string();
        win::ClickControl("Command8");
        SaveAs("Blue");
        return dialog;
    }
};

// With the loaded image unchanged, Command2 imports every file of FavImages/Blue, dot files too,
// in name order into the web's top folder before pasting, and the background names the copy's
// file.
TEST_F(ConfigurationImages, UnchangedImageImportsTheFolderBeforeThePaste) {
    WriteFile(addin_ / "FavImages" / "Blue" / "extra.gif", "GIF89a-extra");
    WriteFile(addin_ / "FavImages" / "Blue" / ".dot.gif", "GIF89a-dot");  // no file is hidden
    OpenWithBlue();
    win::ClickControl("Command2");
    EXPECT_EQ(imports_, (std::vector<std::string>{".dot.gif", "extra.gif", "logo.gif"}));
    EXPECT_EQ(ReadFile(web_ / "logo.gif"), "GIF89a-logo");
    ASSERT_EQ(Pastes().size(), 1u);
    EXPECT_NE(Pastes()[0].find("background=\"logo.gif\""), std::string::npos);
}

// The loaded configuration's picture is imported under its file name and referred to with "%",
// "#" and "?" escaped; a picture the author typed goes into the table as typed.
TEST_F(ConfigurationImages, TheLoadedPictureIsReferredToAsItsFile) {
    const struct {
        const char* what;
        const char* typed;  // nullptr: the loaded picture is kept
        const char* background;
    } kCases[] = {
        {"the loaded picture", nullptr, "background=\"a%231 50%25 why%3F.gif\""},
        {"a typed reference", "pics/b#2.gif", "background=\"pics/b#2.gif\""},
    };
    // Each pass rewrites the store and reopens the dialog, so neither case depends on the other.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        imports_.clear();
        tabrix::tables::FavTableRecord r =
            tabrix::tables::RecordFromSettings(tabrix::tables::TableSettings(), "Odd");
        r.BgImage = "a#1 50% why?.gif";
        WriteFile(addin_ / "tablefav.dat", tabrix::tables::EncodeFavTableRecord(r));
        WriteFile(addin_ / "FavImages" / "Odd" / "a#1 50% why?.gif", "GIF89a-odd");
        frmInsertTable& dialog = Open();
        ASSERT_EQ(dialog.Text6.Text(), "a#1 50% why?.gif");
        if (c.typed != nullptr) {
            win::SetControl("Text6", c.typed);
        }
        const std::size_t pasted = Pastes().size();
        win::ClickControl("Command2");
        ASSERT_EQ(Pastes().size(), pasted + 1);
        EXPECT_NE(Pastes().back().find(c.background), std::string::npos) << Pastes().back();
        EXPECT_EQ(imports_, c.typed != nullptr ? std::vector<std::string>()
                                               : std::vector<std::string>{"a#1 50% why?.gif"});
    }
}

// Imports follow only while Text6 still holds the loaded image: editing it, or picking even the
// same file (which shows "images/logo.gif"), stops them.
TEST_F(ConfigurationImages, EditedOrPickedImageImportsNothing) {
    OpenWithBlue();
    win::SetControl("Text6", "logo2.gif");
    win::ClickControl("Command2");
    OpenWithBlue();
    win::ClickControl("Command8");  // the same picture, picked again
    win::ClickControl("Command2");
    EXPECT_TRUE(imports_.empty());
    EXPECT_EQ(Pastes().size(), 2u);
}

// After the last deletion Text6 still equals savimage, yet with no configuration chosen nothing is
// imported, neither loose files in FavImages nor files of the add-in folder.
TEST_F(ConfigurationImages, StaleImageAfterTheLastDeletionImportsNothing) {
    WriteFile(addin_ / "FavImages" / "loose.gif", "loose");
    WriteFile(addin_ / "addin.gif", "addin");
    frmInsertTable& dialog = OpenWithBlue();
    DeleteChosen();
    ASSERT_EQ(dialog.FavList.ListCount(), 0);
    ASSERT_EQ(dialog.Text6.Text(), dialog.savimage.Text());
    win::ClickControl("Command2");
    EXPECT_TRUE(imports_.empty());
    EXPECT_EQ(Pastes().size(), 1u);
}

// A configuration named "../../x" would point outside FavImages to the folder holding
// "secret.gif"; no import follows and the paste goes on.
TEST_F(ConfigurationImages, StoredNameOutsideFavImagesReachesNoFolder) {
    WriteFile(dir_.path() / "x" / "secret.gif", "secret");
    tabrix::tables::TableSettings s;
    tabrix::tables::FavTableRecord r = tabrix::tables::RecordFromSettings(s, "../../x");
    r.BgImage = "secret.gif";
    WriteFile(addin_ / "tablefav.dat", tabrix::tables::EncodeFavTableRecord(r));
    frmInsertTable& dialog = Open();
    ASSERT_EQ(dialog.Text6.Text(), "secret.gif");
    win::ClickControl("Command2");
    EXPECT_TRUE(imports_.empty());
    EXPECT_EQ(Pastes().size(), 1u);
}

// With the configuration's folder gone there is nothing to import, and the paste still happens.
TEST_F(ConfigurationImages, MissingImageFolderImportsNothingAndStillPastes) {
    OpenWithBlue();
    fs::remove_all(addin_ / "FavImages" / "Blue");
    win::ClickControl("Command2");
    EXPECT_TRUE(imports_.empty());
    EXPECT_EQ(Pastes().size(), 1u);
}

}  // namespace
