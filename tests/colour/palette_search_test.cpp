// The palette model's lookups: the cell under a point, the nearest cell, the base cell.
#include <gtest/gtest.h>

#include "colour/model/MobrinLibColor.h"
#include "colour/model/PaletteModel.h"
#include "support/palette_test_site.h"

namespace {

using palette_test::Box;
using palette_test::Html;

struct HitCase {
    const char* what;
    std::int32_t x;
    std::int32_t y;
    const char* name;          // "" for the empty cell
    std::int32_t hoverCustom;  // after the hit; 7 was there before
};
class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheCellUnderThePoint) {
    Box box;
    box.model.ShadeBase = box.model.MainCells[0];
    box.model.BuildShades();
    box.model.HoverCustom = 7;
    const HitCase& c = GetParam();
    const PaletteCell hit = box.model.HitTest(c.x, c.y);
    EXPECT_EQ(hit.Name, c.name);
    EXPECT_EQ(hit.InUse, *c.name != '\0');
    EXPECT_EQ(box.model.HoverCustom, c.hoverCustom);
}

INSTANTIATE_TEST_SUITE_P(Table, HitTest,
                         testing::Values(HitCase{"cell 0, top left corner", 8, 8, "Red", 0},
                                         HitCase{"right edge of cell 0", 18, 10, "", 7},
                                         HitCase{"gap under cell 0", 10, 19, "", 7},
                                         HitCase{"cell 8 begins at x 20", 20, 10, "Turquoise", 8},
                                         HitCase{"cell 5", 12, 72, "Topaz", 5},
                                         HitCase{"cell 31", 50, 100, "White", -1},
                                         HitCase{"shade cell 0", 60, 8, "Faint Red", -1},
                                         HitCase{"shade cell 47", 129, 101, "Pitch Red", -1},
                                         HitCase{"separator", 57, 50, "", 7},
                                         HitCase{"below the grids", 20, 120, "", 7},
                                         HitCase{"left of the panel", -1, 10, "", 7},
                                         HitCase{"right of the panel", 153, 10, "", 7}));

TEST(HitTestPanel, APointOutsideTheClientAreaHitsNothingEvenOnACell) {
    Box box;
    box.site.panel.surface().Resize(50, 142, 0);
    EXPECT_EQ(box.model.HitTest(49, 100).Name, "White");
    EXPECT_FALSE(box.model.HitTest(50, 100).InUse);  // still inside cell 31's square
}

TEST(HitTestPanel, ReturnsACopy) {
    Box box;
    PaletteCell hit = box.model.HitTest(10, 10);
    hit.Name = "changed";
    EXPECT_EQ(box.model.MainCells[0].Name, "Red");
}

// FindNearest, with the shade grid of `base` built (-1: right after a Normal build).
struct NearestCase {
    const char* what;
    int base;
    std::int32_t color;
    const char* name;
    bool isMain;
};
class FindNearest : public testing::TestWithParam<NearestCase> {};

TEST_P(FindNearest, FindsTheNearestCellMainCellsFirst) {
    Box box;
    if (GetParam().base >= 0) {
        box.model.ShadeBase = box.model.MainCells[GetParam().base];
        box.model.BuildShades();
    }
    const PaletteCell found = box.model.FindNearest(GetParam().color);
    EXPECT_EQ(found.Name, GetParam().name);
    EXPECT_EQ(found.IsMain, GetParam().isMain);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindNearest,
    testing::Values(
        // distance 0 in the main grid: no shade cell is looked at, though a red shade matches
        NearestCase{"pure red", 0, Html(0xFF0000), "Red", true},
        // white is L 239: cell 31 at distance 1 beats the grey shade "White" at distance 1
        NearestCase{"white", 31, Html(0xFFFFFF), "White", true},
        // a shade wins when strictly nearer: (0, 236, 180) is 4 from Light Red
        NearestCase{"light red", 0, Html(0xFF8080), "Light Red", false},
        // no hue wrap: hue 235 is 5 from Crimson (230) and 235 from Red (0)
        NearestCase{"hue 235", 0, Html(0xFF0020), "Crimson", true},
        // the one empty shade cell of a Normal build counts: black is 240 from White
        NearestCase{"black before any shades", -1, 0, "", false},
        NearestCase{"black with grey shades", 31, 0, "Black", false}));

// FindBaseCell: hue cells for a coloured value, grey cells for a grey one.
struct BaseCase {
    const char* what;
    std::int32_t color;
    int index;  // -1: the empty cell
};
class FindBaseCell : public testing::TestWithParam<BaseCase> {};

TEST_P(FindBaseCell, FindsTheMainCellToBaseShadesOn) {
    Box box;
    const PaletteCell found = box.model.FindBaseCell(GetParam().color);
    if (GetParam().index < 0) {
        EXPECT_EQ(found, PaletteCell{});
    } else {
        EXPECT_EQ(found, box.model.MainCells[GetParam().index]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindBaseCell,
    testing::Values(BaseCase{"grey", Html(0x808080), 31}, BaseCase{"dark grey", Html(0x010101), 31},
                    BaseCase{"black", 0, -1},
                    // hue 115: Turquoise (110, index 8) and Cyan (120) are both 5 away
                    BaseCase{"hue 115", Html(0x00FFE0), 8}, BaseCase{"pale red", Html(0xFFE0E0), 0},
                    BaseCase{"steel blue", Html(0x336699), 19}));

TEST(FindBaseCell, HueOf115IsWhatTheTieIsAbout) {
    EXPECT_EQ(MobrinLibColor::RGBToHLS(Html(0x00FFE0)).H, 115);
}

TEST(FindNearestFile, CellsLoadedWithAnyNumbersAreMeasuredWithoutOverflow) {
    Box box;
    box.model.MainCells[0].HLS = HLSColor{INT32_MIN, INT32_MIN, INT32_MIN};
    box.model.MainCells[1].HLS = HLSColor{INT32_MAX, INT32_MAX, INT32_MAX};
    EXPECT_EQ(box.model.FindNearest(Html(0xFF8000)).Name, "Orange");
    EXPECT_EQ(box.model.FindBaseCell(Html(0xFF8000)).Name, "Orange");
}

}  // namespace
