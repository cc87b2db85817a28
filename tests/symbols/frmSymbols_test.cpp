/*
 * Tests the symbols dialog over an editor with one open page. Hovering a cell previews its
 * character and the markup it would insert, and double-clicking pastes that markup at the caret
 * and closes the dialog. On opening, the dialog shows 191 cells, fifteen to a row, with its design
 * values. SymbolsDialog opens the page and places the caret before any test runs, Open shows the
 * one shared form instance modelessly, and Changes reads the trace the base fixture fills, so an
 * empty list means the page was left untouched. When there is no page, no host or a selected
 * picture, nothing is inserted, yet the dialog still closes.
 */
#include "symbols/frmSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "addin/shared/AModule.h"
#include "addin/shared/forms.h"
#include "platform/page/document.h"
#include "platform/page/selector.h"
#include "platform/rt/error.h"
#include "support/page_dialog_fixture.h"

namespace {

namespace win = tabrix::win;

// The dialog over an editor with one page open, the caret in the middle of its paragraph
// ("ab|cd"), every change to the page heard through the page trace.
class SymbolsDialog : public tabrix::tables::test::PageDialogTest {
  protected:
    void SetUp() override {
        PageDialogTest::SetUp();
        // The caret goes before "cd" inside the bold element, so an inserted character ends up as
        // the first text of #b. The picture paragraph serves the selected-picture test.
        OpenPage("<p id=p>ab<b id=b>cd</b></p><p><img id=pic src=a.gif></p>", "index.htm");
        CaretIn("#b");
    }

    // Shown modeless so that Show returns and the test can drive the dialog. Forms::Get hands back
    // the same instance each time, as the close-and-reopen test checks.
    frmSymbols& Open() {
        frmSymbols& dialog = Forms::Get<frmSymbols>();
        dialog.Show(win::ShowMode::kModeless);
        return dialog;
    }
    // The name of a cell in the ASymb control array, as the input helpers and DescribeDialog's
    // control names use it.
    static std::string Cell(int code) { return "ASymb(" + std::to_string(code) + ")"; }
    // The markup of every change made to the page so far.
    std::vector<std::string> Changes() const {
        // Unlike Traced, this keeps every kind of trace event, so any change at all to the page
        // shows up.
        std::vector<std::string> texts;
        for (const auto& e : trace_) {
            texts.push_back(e.text);
        }
        return texts;
    }
};

// Names each instance after its code, for example Code233. The codes within one instantiation must
// therefore differ, because gtest rejects two tests with the same name.
template <class Case>
std::string ByCode(const testing::TestParamInfo<Case>& info) {
    return "Code" + std::to_string(info.param.code);
}

struct HoverCase {
    int code;
    const char* preview;
    const char* html;
};
class SymbolsHover : public SymbolsDialog, public testing::WithParamInterface<HoverCase> {};

TEST_P(SymbolsHover, PreviewsTheCharacterAndTheHtmlItWouldInsert) {
    frmSymbols& dialog = Open();
    // Only a mouse move over the cell: the preview updates, while the dialog stays open and the
    // page is untouched.
    win::MouseControl(Cell(GetParam().code), win::MouseAction::kMove, 3, 4);
    EXPECT_EQ(dialog.lblPreview.Caption(), GetParam().preview);
    EXPECT_EQ(dialog.Text1.Text(), GetParam().html);
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_TRUE(Changes().empty());
}

// The cases cover three kinds of markup: a numeric reference (65, 32), a named entity (38, 233)
// and the slash, which maps to the fraction slash's entity rather than its own character.
INSTANTIATE_TEST_SUITE_P(Cells, SymbolsHover,
                         testing::Values(HoverCase{65, "A", "&#65;"}, HoverCase{38, "&", "&amp;"},
                                         HoverCase{47, "/", "&frasl;"}, HoverCase{32, " ", "&#32;"},
                                         HoverCase{233, "\u00e9", "&eacute;"}),
                         ByCode<HoverCase>);

struct InsertCase {
    int code;
    const char* pasted;     // the markup given to the page
    const char* character;  // what stands at the caret afterwards
};
class SymbolsInsert : public SymbolsDialog, public testing::WithParamInterface<InsertCase> {};

TEST_P(SymbolsInsert, PastesAtTheCaretAndCloses) {
    frmSymbols& dialog = Open();
    // Exactly one change is expected. The #b text then starts with the character, and innerHTML
    // writes 160 and 60 back as "&nbsp;" and "&lt;", so those cases expect the entity.
    win::DblClickControl(Cell(GetParam().code));
    EXPECT_EQ(Changes(), std::vector<std::string>{GetParam().pasted});
    EXPECT_EQ(Find("#b")->innerHTML(), std::string(GetParam().character) + "cd");
    EXPECT_FALSE(dialog.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Cells, SymbolsInsert,
                         testing::Values(InsertCase{233, "&eacute;", "\u00e9"},
                                         InsertCase{126, "&#126;", "~"},
                                         InsertCase{160, "&nbsp;", "&nbsp;"},
                                         InsertCase{60, "&lt;", "&lt;"},
                                         InsertCase{65, "&#65;", "A"}),
                         ByCode<InsertCase>);

TEST_F(SymbolsDialog, OpensWithTheGridOfVisibleCellsAndDesignValues) {
    Open();
    const win::DialogDescription d = win::DescribeDialog();
    EXPECT_EQ(d.name, "frmSymbols");
    EXPECT_EQ(d.caption, " Dizi Razuzur");

    std::vector<win::ControlInfo> visible;
    int hidden = 0;
    for (const win::ControlInfo& c : d.controls) {
        // rfind at position 0 tests for a prefix, so only elements of the ASymb array are counted.
        if (c.name.rfind("ASymb(", 0) != 0) {
            continue;
        }
        ASSERT_TRUE(c.position.has_value()) << c.name;
        if (c.visible) {
            visible.push_back(c);
        } else {
            ++hidden;
        }
    }
    // Of the 257 elements, 32 to 126 (95) and 160 to 255 (96) are visible. The hidden 66 are the
    // template, 31, 33 and 1.
    ASSERT_EQ(visible.size(), 191u);
    EXPECT_EQ(hidden, 257 - 191);  // the template, 1 to 31, 127 to 159 and 256

    // Gives an empty optional for a code with no visible cell, whether hidden or absent.
    const auto at = [&](int code) {
        const auto it = std::find_if(visible.begin(), visible.end(),
                                     [&](const auto& c) { return c.name == Cell(code); });
        return it == visible.end() ? std::optional<win::ControlInfo>{} : *it;
    };
    struct Place {
        int code;
        int row;     // from 1
        int column;  // from 1
        const char* caption;
    };
    for (const Place& p :
         {Place{32, 1, 1, " "}, Place{46, 1, 15, "."}, Place{47, 2, 1, "/"}, Place{126, 7, 5, "~"},
          Place{160, 7, 6, "\u00a0"}, Place{255, 13, 11, "\u00ff"}}) {
        const auto cell = at(p.code);
        ASSERT_TRUE(cell) << p.code;
        // Each cell is 195 apart, starting at 15. Code 126 is the 95th cell: 95 = 6 × 15 + 5, so
        // it sits in row 7, column 5, at left 15 + 4 × 195 = 795. Code 160 follows it directly
        // because 127 to 159 are skipped.
        EXPECT_EQ(cell->position->left, 15 + (p.column - 1) * 195) << p.code;
        EXPECT_EQ(cell->position->top, 15 + (p.row - 1) * 195) << p.code;
        EXPECT_EQ(cell->value, p.caption) << p.code;
    }
    // Codes 150 and 151 have entities but no visible cell.
    for (int code : {0, 1, 31, 127, 150, 151, 159, 256}) {
        EXPECT_FALSE(at(code)) << code;
    }
    // A hidden cell takes no action of the author.
    EXPECT_THROW(win::DblClickControl(Cell(150)), tabrix::rt::Error);

    // The design values: a disabled text box holding "&", a "-" preview and no control box.
    frmSymbols& dialog = Forms::Get<frmSymbols>();
    EXPECT_FALSE(dialog.Text1.Enabled());
    EXPECT_EQ(dialog.Text1.Text(), "&");
    EXPECT_EQ(dialog.lblPreview.Caption(), "-");
    EXPECT_FALSE(dialog.ControlBox());
}

TEST_F(SymbolsDialog, CloseUnloadsAndTheNextOpeningStartsFromTheDesign) {
    frmSymbols& dialog = Open();
    // The hover changes the preview first, so the reopen below shows that the design values come
    // back.
    win::MouseControl(Cell(90), win::MouseAction::kMove, 0, 0);
    EXPECT_EQ(dialog.lblPreview.Caption(), "Z");
    // Command3 closes without inserting anything.
    win::ClickControl("Command3");
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(Changes().empty());

    Open();
    EXPECT_EQ(&Forms::Get<frmSymbols>(), &dialog);
    EXPECT_EQ(dialog.lblPreview.Caption(), "-");
    EXPECT_EQ(dialog.Text1.Text(), "&");
    EXPECT_EQ(dialog.ASymb.Count(), 257u);
}

// Whatever stands in the way of the paste, nothing is inserted and the dialog still closes.
TEST_F(SymbolsDialog, InsertsNothingWithoutAPageAndCloses) {
    // With no page open there is nowhere to paste.
    app_->ClosePage();
    frmSymbols& dialog = Open();
    win::DblClickControl(Cell(233));
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(Changes().empty());
}

TEST_F(SymbolsDialog, InsertsNothingIntoASelectedPictureAndCloses) {
    // A selected control (the picture) leaves no caret in text to take the character.
    app_->PageDocument()->selection().selectControl(Find("#pic"));
    const std::string before = app_->PageDocument()->body()->innerHTML();
    frmSymbols& dialog = Open();
    win::DblClickControl(Cell(65));
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(app_->PageDocument()->body()->innerHTML(), before);
}

TEST_F(SymbolsDialog, InsertsNothingWhenNotConnectedAndCloses) {
    // Without AModule::HostApp the dialog cannot reach the editor at all.
    AModule::HostApp.reset();
    frmSymbols& dialog = Open();
    win::DblClickControl(Cell(65));
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(Changes().empty());
}

}  // namespace
