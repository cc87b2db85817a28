/*
 * Drives the Delete Table dialog through its controls over a page open in the editor. Each test
 * places the caret, shows the dialog modeless, clicks a removal option and presses Command1. It
 * then checks the markup written in place of the table through the outerHTML trace, the page body,
 * the messages shown and that the dialog unloaded. Command7 closes without removing anything.
 * IsEmptyCellMarkup, which decides which cells are left out, is checked on its own.
 */
#include "tables/dialogs/frmDelTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/dialog_observer.h"
#include "platform/win/driver.h"
#include "platform/win/message_box.h"
#include "support/page_dialog_fixture.h"
#include "tables/page/remove_table.h"

namespace {

using tabrix::page::TraceEvent;
namespace win = tabrix::win;

// A table of cells "A", "", "&nbsp;" and "B" inside the DIV that Insert Table writes.
const char* const kFourCells =
    "<div align=\"center\"><table id=\"t\"><tbody><tr><td id=\"a\">A</td><td></td></tr>"
    "<tr><td>&nbsp;</td><td>B</td></tr></tbody></table></div>";

class frmDelTableTest : public tabrix::tables::test::PageDialogTest {
  protected:
    // Modeless, so a test can keep moving the caret in the page while the dialog stays up.
    void Open() {
        dlg_.Show(win::ShowMode::kModeless);
        ASSERT_TRUE(dlg_.Visible());
    }

    frmDelTable dlg_;
};

struct ModeCase {
    const char* option;   // the option clicked
    const char* written;  // the markup that replaces the table
    const char* body;     // the page's body afterwards
};

// Option 0 writes nothing; options 1, 2 and 3 write each non-empty cell followed by "<P>", a space
// or "<HR>". The cells "" and "&nbsp;" are left out, so only "A" and "B" appear; the body shows
// the page's own reparse, where "<P>" becomes closed paragraphs.
const ModeCase kModes[] = {
    {"Option1(0)", "", "<div align=\"center\"></div>"},
    {"Option1(1)", "A<P>B<P>", "<div align=\"center\">A<p>B</p><p></p></div>"},
    {"Option1(2)", "A B ", "<div align=\"center\">A B </div>"},
    {"Option1(3)", "A<HR>B<HR>", "<div align=\"center\">A<hr>B<hr></div>"},
};

class RemoveModeTest : public frmDelTableTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(RemoveModeTest, ReplacesTheTableByItsNonEmptyCells) {
    const ModeCase& c = GetParam();
    OpenPage(kFourCells);
    CaretIn("#a");
    Open();
    win::ClickControl(c.option);
    win::ClickControl("Command1");
    EXPECT_EQ(Traced(TraceEvent::Kind::kOuterHTML), std::vector<std::string>{c.written});
    EXPECT_EQ(Body(), c.body);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(dlg_.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Modes, RemoveModeTest, testing::ValuesIn(kModes));

// Only "&nbsp;" in any letter case and plain spaces make a cell empty; a newline, a tab, a tag or
// any other text keeps it.
TEST(RemoveTableCells, EmptyMeansOnlyNbspAndBlanksInAnyCase) {
    const struct {
        const char* html;
        bool empty;
    } cases[] = {
        {"", true},          {"&nbsp;", true},    {"&NBSP;", true}, {" &Nbsp;  &nbsp; ", true},
        {"&nbsp;\n", false}, {"\t&nbsp;", false}, {"<br>", false},  {"&nbsp;x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tabrix::tables::IsEmptyCellMarkup(c.html), c.empty) << "[" << c.html << "]";
    }
}

// The kept cell's inner markup, bold text and nested table included, is written unchanged with
// only the space of option 2 after it.
TEST_F(frmDelTableTest, AKeptCellKeepsItsMarkupExactly) {
    OpenPage(
        "<table id=t><tr><td id=a><b>x</b>&nbsp;<table><tbody><tr><td>n</td></tr></tbody>"
        "</table></td></tr></table>");
    const std::string cell = Find("#a")->innerHTML();
    CaretIn("#a");
    Open();
    win::ClickControl("Option1(2)");
    win::ClickControl("Command1");
    EXPECT_EQ(Traced(TraceEvent::Kind::kOuterHTML), std::vector<std::string>{cell + " "});
}

// With every cell empty nothing is written, so the table simply goes and no "<HR>" is left behind.
TEST_F(frmDelTableTest, KeepingTheContentOfEmptyCellsRemovesTheTable) {
    OpenPage("<p>before</p><table id=t><tr><td id=a>&nbsp;</td><td>  </td></tr></table>");
    CaretIn("#a");
    Open();
    win::ClickControl("Option1(3)");
    win::ClickControl("Command1");
    EXPECT_EQ(Body(), "<p>before</p>");
}

// With the caret outside any table, Command1 only shows the message and unloads.
TEST_F(frmDelTableTest, NoTableAtTheCursorSaysSoAndChangesNothing) {
    OpenPage("<p id=p>x</p><table><tr><td>A</td></tr></table>");
    const std::string before = Body();
    CaretIn("#p");
    Open();
    win::ClickControl("Command1");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tabrix|48|No Table Found!"});
    EXPECT_EQ(Body(), before);
    EXPECT_FALSE(dlg_.IsLoaded());
}

TEST_F(frmDelTableTest, NoPageLeftOpenSaysNoTableFound) {
    Open();
    win::ClickControl("Command1");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tabrix|48|No Table Found!"});
    EXPECT_FALSE(dlg_.IsLoaded());
}

// RemoveMode starts at 0 and keeps the last option clicked after Command7 unloads the dialog, so
// pressing Command1 after reopening, with no option shown selected, still removes with option 3.
TEST_F(frmDelTableTest, TheModeOutlivesTheWindowWhileTheOptionsReopenUnselected) {
    OpenPage(kFourCells);
    CaretIn("#a");
    Open();
    EXPECT_EQ(dlg_.RemoveMode, 0);
    win::ClickControl("Option1(3)");
    win::ClickControl("Command7");
    EXPECT_FALSE(dlg_.IsLoaded());
    EXPECT_EQ(Body(), kFourCells);

    Open();
    for (std::int16_t i = 0; i <= 3; ++i) {
        EXPECT_FALSE(dlg_.Option1[i].Value()) << i;
    }
    win::ClickControl("Command1");
    EXPECT_EQ(Body(), "<div align=\"center\">A<hr>B<hr></div>");
}

// The table is looked up from the caret when Command1 is pressed, not when the dialog opens:
// moving into table "two" makes it the one replaced by "two ".
TEST_F(frmDelTableTest, TheTableIsFoundWhenRemoveTableIsPressed) {
    OpenPage(
        "<table id=one><tr><td id=c1>one</td></tr></table>"
        "<table id=two><tr><td id=c2>two</td></tr></table>");
    CaretIn("#c1");
    Open();
    CaretIn("#c2");  // the dialog is modeless: the author moves on in the page
    win::ClickControl("Option1(2)");
    win::ClickControl("Command1");
    EXPECT_EQ(Body(),
              "<table id=\"one\"><tbody><tr><td id=\"c1\">one</td></tr></tbody></table>two ");
}

struct NestedCase {
    const char* what;
    const char* caret;
    const char* body;  // afterwards, with "Delete All"
};

// Option 0 removes only the innermost table around the caret, a THEAD cell included; the caret in
// the outer cell removes the outer table with the inner one inside it.
const NestedCase kNested[] = {
    {"a cell of the inner table", "#ic",
     "<table id=\"o\"><tbody><tr><td id=\"oc\">x</td></tr></tbody></table>"},
    {"a THEAD cell of the inner table", "#ih",
     "<table id=\"o\"><tbody><tr><td id=\"oc\">x</td></tr></tbody></table>"},
    {"a cell of the outer table", "#oc", ""},
};

class NestedRemoveTest : public frmDelTableTest, public testing::WithParamInterface<NestedCase> {};

TEST_P(NestedRemoveTest, RemovesOnlyTheTableAtTheCursor) {
    const NestedCase& c = GetParam();
    OpenPage(
        "<table id=o><tr><td id=oc>x<table id=i><thead><tr><th id=ih>H</th></tr></thead>"
        "<tbody><tr><td id=ic>A</td></tr></tbody></table></td></tr></table>");
    CaretIn(c.caret);
    Open();
    win::ClickControl("Option1(0)");
    win::ClickControl("Command1");
    EXPECT_EQ(Body(), c.body) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Nested, NestedRemoveTest, testing::ValuesIn(kNested));

}  // namespace
