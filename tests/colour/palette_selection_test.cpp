// The active and selected cells and what the model reports when they change; the cell frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/model/PaletteModel.h"
#include "platform/win/system_colours.h"
#include "support/palette_test_site.h"

namespace {

using palette_test::Box;
using palette_test::Html;
using Log = std::vector<std::string>;
namespace win = tabrix::win;

// Each test starts from a model with a selected cell and an active cell that are both set. The
// active cell is in use but has no name, so it differs from every named cell.
class Selection : public testing::Test {
  protected:
    Selection() {
        // as the colour box leaves it after creation: black selected, an unnamed active cell
        box.model.SelectedCell = box.model.FindNearest(0);
        box.model.ActiveCell.InUse = true;
    }
    tabrix::colour::PaletteModel& model() { return box.model; }
    const PaletteCell& Cell(int i) { return box.model.MainCells[i]; }
    // Returns the calls logged so far and empties the log, so each check sees only the calls made
    // since the previous take.
    Log TakeLog() { return std::exchange(box.site.log, {}); }
    Box box;
};

// The expected order is both property notifications, then the Change event, then the repaint.
TEST_F(Selection, SetActiveWithANewColourNotifiesRaisesChangeAndRepaints) {
    std::int32_t seen = -1;
    // The handler reads the model, not its argument, which shows ActiveCell is already updated
    // when Change is raised.
    box.site.onChange = [&](std::int32_t&) { seen = model().ActiveCell.Color; };
    model().SetActive(Cell(2));
    EXPECT_EQ(TakeLog(), (Log{"notify ActiveColor", "notify ActiveText", "Change", "PaintMain"}));
    EXPECT_EQ(model().ActiveCell.Name, "Orange");
    EXPECT_EQ(seen, Html(0xFF8000));  // the handler reads the new colour
}

// Sameness is judged by colour alone: a cell with Orange's colour but another name causes no log
// entry and keeps the stored name.
TEST_F(Selection, SetActiveWithTheActiveColourDoesNothing) {
    model().SetActive(Cell(2));
    TakeLog();
    PaletteCell same = Cell(2);
    same.Name = "Other";
    model().SetActive(same);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(model().ActiveCell.Name, "Orange");
}

TEST_F(Selection, AChangeHandlerThatAssignsItsArgumentChangesTheActiveColour) {
    // The handler gets the colour by reference; whatever it writes becomes the active colour,
    // while the name stays that of the cell passed in.
    box.site.onChange = [](std::int32_t& c) { c = Html(0x123456); };
    model().SetActive(Cell(5));
    EXPECT_EQ(model().ActiveCell.Color, Html(0x123456));
    EXPECT_EQ(model().ActiveCell.Name, "Topaz");
}

// SetSelected raises Click where SetActive raises Change, and it stores the cell's text form in
// SelectedHTML.
TEST_F(Selection, SetSelectedWithANewColourStoresItsTextNotifiesAndClicks) {
    model().SetSelected(Cell(2));
    EXPECT_EQ(TakeLog(), (Log{"notify SelectedColor", "notify Text", "Click", "PaintMain"}));
    EXPECT_EQ(model().SelectedCell.Name, "Orange");
    EXPECT_EQ(model().SelectedHTML, "#FF8000");
}

// With an unchanged selected colour there is no notification or Click. A repaint still happens
// while the active cell differs, here the unnamed one from the fixture. Once Orange is also
// active, nothing is logged at all.
TEST_F(Selection, SetSelectedWithTheSelectedColourOnlyRepaintsWhenActiveDiffers) {
    model().SetSelected(Cell(2));
    TakeLog();
    PaletteCell same = Cell(2);
    same.Name = "Other";
    model().SetSelected(same);
    EXPECT_EQ(TakeLog(), Log{"PaintMain"});
    EXPECT_EQ(model().SelectedCell.Name, "Orange");  // a cell of the same colour is no change

    model().SetActive(Cell(2));
    TakeLog();
    model().SetSelected(same);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(Selection, SetSelectedOfTheSelectedCellItselfIsSafe) {
    model().SetSelected(Cell(2));
    // The argument refers to the very cell SetSelected assigns to; the stored name must still be
    // Orange afterwards.
    model().SetSelected(model().SelectedCell);
    EXPECT_EQ(model().SelectedCell.Name, "Orange");
}

// SelectColor picks Red as the shade base for #FF8080 and rebuilds all 48 shades (index 0 to 47).
// It then selects the nearest cell, which is now the new Light Red shade. The active cell is left
// alone.
TEST_F(Selection, SelectColorRebasesShadesAndSelectsTheNearestCell) {
    model().SetActive(Cell(0));
    TakeLog();
    model().SelectColor(Html(0xFF8080));
    EXPECT_EQ(model().ShadeBase.Name, "Red");
    EXPECT_EQ(model().ShadeLast, 47);
    EXPECT_EQ(model().SelectedCell.Name, "Light Red");  // a new shade takes part in the search
    EXPECT_EQ(model().SelectedHTML, "#FF8080");
    EXPECT_EQ(model().ActiveCell.Name, "Red");
    EXPECT_EQ(TakeLog(), (Log{"notify SelectedColor", "notify Text", "Click", "PaintMain"}));
}

// DrawCellFrame on the panel, checked by its pixels.
struct FrameCase {
    const char* what;
    bool show;
    bool sunken;
    win::Colour topLeft;
    win::Colour bottomRight;
};
class DrawCellFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(DrawCellFrame, DrawsTheOutlineInTwoColours) {
    Box box;
    const win::Surface& s = box.site.panel.surface();
    // The table holds system colour codes; ResolveColour turns them into the pixel values the
    // surface holds.
    const win::Colour a = win::ResolveColour(GetParam().topLeft);
    const win::Colour b = win::ResolveColour(GetParam().bottomRight);
    // A known background, so any pixel the frame should not touch can be recognised.
    box.site.panel.surface().FillRect(0, 0, 153, 142, Html(0x102030));
    const PaletteCell& cell = box.model.MainCells[9];  // (20, 20) to (30, 30)
    box.model.DrawCellFrame(cell, GetParam().show, GetParam().sunken);
    for (int i = 20; i <= 30; ++i) {
        // Pixel (20, 30) belongs to the bottom edge, drawn last in B, so the left edge is checked
        // only down to y 29.
        EXPECT_EQ(s.Pixel(20, i == 30 ? 29 : i), a) << "left " << i;
        // Likewise (30, 20) belongs to the right edge, so the top edge is checked only up to x 29.
        EXPECT_EQ(s.Pixel(i == 30 ? 29 : i, 20), a) << "top " << i;
        EXPECT_EQ(s.Pixel(30, i == 20 ? 21 : i), b) << "right " << i;
        EXPECT_EQ(s.Pixel(i, 30), b) << "bottom " << i;
    }
    EXPECT_EQ(s.Pixel(30, 20), b);  // the top edge leaves out its end; the right edge starts there
    EXPECT_EQ(s.Pixel(20, 30), b);  // the bottom left corner: drawn first in A, last in B
    EXPECT_EQ(s.Pixel(19, 30), Html(0x102030));  // the last line stops before Left - 1
    EXPECT_EQ(s.Pixel(25, 25), Html(0x102030));  // the interior stays
    EXPECT_EQ(s.Pixel(31, 30), Html(0x102030));
    // foreColor keeps the unresolved system code of the last pen used.
    EXPECT_EQ(box.site.foreColor, GetParam().bottomRight);  // the pen stays at B
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawCellFrame,
    testing::Values(FrameCase{"raised", true, false, win::kSysHighlight3D, win::kSysButtonShadow},
                    FrameCase{"sunken", true, true, win::kSysButtonShadow, win::kSysHighlight3D},
                    FrameCase{"erased", false, true, win::kSysButtonFace, win::kSysButtonFace},
                    FrameCase{"erased raised", false, false, win::kSysButtonFace,
                              win::kSysButtonFace}));

// Compares every pixel of the panel with a copy taken before the call, and checks that the pen was
// never changed from its default.
TEST(DrawCellFrameEmpty, TheEmptyCellDrawsNothing) {
    Box box;
    const win::Surface before = box.site.panel.surface();
    box.model.DrawCellFrame(PaletteCell{}, true, true);
    for (int y = 0; y < 142; ++y) {
        for (int x = 0; x < 153; ++x) {
            ASSERT_EQ(box.site.panel.surface().Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(box.site.foreColor, win::kSysButtonText);
}

struct HtmlCase {
    std::int16_t r, g, b;
    const char* html;
};
class MakeHTML : public testing::TestWithParam<HtmlCase> {};

// Each channel becomes two zero-padded upper-case hex digits, for example 10 as "0A".
TEST_P(MakeHTML, WritesTwoUpperCaseDigitsEach) {
    EXPECT_EQ(tabrix::colour::PaletteModel::MakeHTML(GetParam().r, GetParam().g, GetParam().b),
              GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(Table, MakeHTML,
                         testing::Values(HtmlCase{255, 128, 0, "#FF8000"},
                                         HtmlCase{0, 0, 0, "#000000"},
                                         HtmlCase{10, 0, 255, "#0A00FF"}));

struct RgbCase {
    const char* text;
    std::int32_t color;
};
class WhatRGB : public testing::TestWithParam<RgbCase> {};

// Red comes from the first two characters, green from the next two, and blue from the last two.
// The result is R | G << 8 | B << 16, so "#FF8000" gives 255 + 128 * 256 = 33023. Fewer than six
// characters give 0. Lengths count characters, not bytes.
TEST_P(WhatRGB, ReadsUpperCaseHexOnly) {
    EXPECT_EQ(tabrix::colour::PaletteModel::WhatRGB(GetParam().text), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhatRGB,
    testing::Values(RgbCase{"#FF8000", 33023}, RgbCase{"FF8000", 33023},
                    RgbCase{"#ff8000", 32768},  // only the 8 and the 0 count
                    RgbCase{"1234567", 0x12 | 0x34 << 8 | 0x67 << 16},
                    RgbCase{"#12345", 0x01 | 0x23 << 8 | 0x45 << 16},  // "#" stays in the red pair
                    RgbCase{"12345", 0}, RgbCase{"", 0}, RgbCase{"#", 0},
                    RgbCase{"#00000FF", 0xFF0000},  // "#" and then the last six
                    RgbCase{"GHIJKL", 0},           // not digits: 0 each
                    RgbCase{"\u00c9\u00c9FFFF", 0xFF << 8 | 0xFF << 16},  // six characters
                    RgbCase{"\u00c9FFFF", 0}));  // five characters (six bytes): too short

// Only '0' to '9' and 'A' to 'F' have values; lower-case letters, other characters and non-ASCII
// characters count as 0.
TEST(HexDigit, DigitsAndUpperCaseLettersOnly) {
    const struct {
        char32_t digit;
        std::int32_t value;
    } cases[] = {{U'0', 0}, {U'9', 9}, {U'A', 10}, {U'F', 15}, {U'a', 0},
                 {U'f', 0}, {U'G', 0}, {U'#', 0},  {U' ', 0},  {U'\u00c9', 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(tabrix::colour::PaletteModel::HexDigit(c.digit), c.value)
            << static_cast<int>(c.digit);
    }
}

}  // namespace
