// The palette model's grids: the Normal and Custom palettes, the shade grids and their layout.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "colour/model/PaletteModel.h"
#include "platform/rt/error.h"
#include "support/palette_test_site.h"

namespace {

using palette_test::Box;
using palette_test::Html;

// The squares of the panel in pixels: the main grid's four columns, the shade grid's six, and the
// eight rows both share (left or top edge, right or bottom edge).
struct Span {
    int from;
    int to;
};
// Squares are 10 pixels wide with 2-pixel gaps, so each column starts 12 after the last. The main
// grid starts at x = 8 and the shade grid at x = 60.
constexpr Span kMainColumns[4] = {{8, 18}, {20, 30}, {32, 42}, {44, 54}};
constexpr Span kShadeColumns[6] = {{60, 70}, {72, 82}, {84, 94}, {96, 106}, {108, 118}, {120, 130}};
constexpr Span kRows[8] = {{8, 18},  {20, 30}, {32, 42}, {44, 54},
                           {56, 66}, {68, 78}, {80, 90}, {92, 102}};

// Builds the Rect in left, top, right, bottom order. For example, main column 3 and row 7 give
// {44, 92, 54, 102}.
tabrix::win::Rect Square(const Span& column, const Span& row) {
    return tabrix::win::Rect{column.from, row.from, column.to, row.to};
}

// Expected Normal cell: its MainCells index, its grid column and row, its name, and its hue.
struct NormalCell {
    int index;
    int column;
    int row;
    const char* name;
    std::int32_t hue;
    // Written as 0xRRGGBB and turned into the model's colour by Html.
    std::uint32_t html;
};
// Names the parameter in gtest failure output instead of a byte dump.
void PrintTo(const NormalCell& c, std::ostream* os) {
    *os << "cell " << c.index << ' ' << c.name;
}

class NormalPalette : public testing::TestWithParam<NormalCell> {};

TEST_P(NormalPalette, CellHasItsHueNameColourAndPlace) {
    Box box;
    const NormalCell& c = GetParam();
    const PaletteCell& cell = box.model.MainCells.at(c.index);
    // Index 31 is the one non-hue cell: saturation 0, luminance 240. Every other cell has
    // saturation 240 and luminance 120.
    const bool white = c.index == 31;
    EXPECT_EQ(cell.Name, c.name);
    EXPECT_EQ(cell.HLS, (HLSColor{c.hue, white ? 0 : 240, white ? 240 : 120}));
    EXPECT_EQ(cell.Color, Html(c.html));
    EXPECT_TRUE(cell.IsMain);
    EXPECT_TRUE(cell.InUse);
    EXPECT_EQ(cell.IsHue, !white);
    EXPECT_EQ(cell.CellRect, Square(kMainColumns[c.column], kRows[c.row]));
}

// Cells fill a column top to bottom, so index = column * 8 + row: 31 is column 3, row 7.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalPalette,
    testing::Values(
        NormalCell{0, 0, 0, "Red", 0, 0xFF0000}, NormalCell{1, 0, 1, "Copper", 12, 0xFF4D00},
        NormalCell{2, 0, 2, "Orange", 20, 0xFF8000}, NormalCell{3, 0, 3, "Bronze", 25, 0xFFA000},
        NormalCell{4, 0, 4, "Gold", 30, 0xFFC000}, NormalCell{5, 0, 5, "Topaz", 35, 0xFFE000},
        NormalCell{6, 0, 6, "Tourmaline", 37, 0xFFED00},
        NormalCell{7, 0, 7, "Yellow", 40, 0xFFFF00},
        NormalCell{8, 1, 0, "Turquoise", 110, 0x00FFC0}, NormalCell{9, 1, 1, "Jade", 100, 0x00FF80},
        NormalCell{10, 1, 2, "Beryl", 90, 0x00FF40}, NormalCell{11, 1, 3, "Green", 80, 0x00FF00},
        NormalCell{12, 1, 4, "Emerald", 70, 0x40FF00}, NormalCell{13, 1, 5, "Lime", 60, 0x80FF00},
        NormalCell{14, 1, 6, "Lemon", 50, 0xC0FF00}, NormalCell{15, 1, 7, "Citrine", 45, 0xE0FF00},
        NormalCell{16, 2, 0, "Cyan", 120, 0x00FFFF}, NormalCell{17, 2, 1, "Aqua", 125, 0x00E0FF},
        NormalCell{18, 2, 2, "Teal", 130, 0x00C0FF}, NormalCell{19, 2, 3, "Azure", 140, 0x0080FF},
        NormalCell{20, 2, 4, "Sapphire", 150, 0x0040FF},
        NormalCell{21, 2, 5, "Blue", 160, 0x0000FF}, NormalCell{22, 2, 6, "Indigo", 170, 0x4000FF},
        NormalCell{23, 2, 7, "Lavender", 180, 0x8000FF},
        NormalCell{24, 3, 0, "Crimson", 230, 0xFF0040}, NormalCell{25, 3, 1, "Pink", 220, 0xFF0080},
        NormalCell{26, 3, 2, "Fuschia", 210, 0xFF00C0},
        NormalCell{27, 3, 3, "Magenta", 200, 0xFF00FF},
        NormalCell{28, 3, 4, "Cobalt", 195, 0xE000FF},
        NormalCell{29, 3, 5, "Violet", 190, 0xC000FF},
        NormalCell{30, 3, 6, "Amethyst", 185, 0xA000FF},
        NormalCell{31, 3, 7, "White", 0, 0xFFFFFF}));

TEST(BuildPalette, NormalLeavesOneEmptyShadeCell) {
    Box box;
    EXPECT_EQ(box.model.MainLast, 31);
    EXPECT_EQ(box.model.ShadeLast, 0);
    ASSERT_EQ(box.model.ShadeCells.size(), 1u);
    // The one shade cell left is a default-constructed cell.
    EXPECT_EQ(box.model.ShadeCells[0], PaletteCell{});
    EXPECT_EQ(box.model.MainCells[31].CellRect, (tabrix::win::Rect{44, 92, 54, 102}));
}

struct PalTypeCase {
    const char* given;
    const char* kept;
};
class BuildPaletteName : public testing::TestWithParam<PalTypeCase> {};

// An empty name becomes "Normal"; a name the model does not know shows the Normal cells and is
// kept, so the control writes it back as it was given.
TEST_P(BuildPaletteName, BuildsTheNormalCells) {
    Box box;
    // Shades are built first, so the checks below show BuildPalette resets ShadeLast to 0 for
    // these names.
    box.model.ShadeBase = box.model.MainCells[0];
    box.model.BuildShades();
    box.model.PalType = GetParam().given;
    box.model.BuildPalette();
    EXPECT_EQ(box.model.PalType, GetParam().kept);
    // Index 8 holding Turquoise shows the Normal cells were built, also for "custom", whose case
    // differs from "Custom".
    EXPECT_EQ(box.model.MainCells[8].Name, "Turquoise");
    EXPECT_EQ(box.model.ShadeLast, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BuildPaletteName,
                         testing::Values(PalTypeCase{"", "Normal"}, PalTypeCase{"Normal", "Normal"},
                                         PalTypeCase{"Windows", "Windows"},
                                         PalTypeCase{"custom", "custom"}));

TEST(BuildPalette, CustomShowsTheCustomCellsAndKeepsTheWhiteCellAndShades) {
    Box box;
    // Shades from the Blue cell are built first, to show a Custom build leaves them and ShadeLast
    // 47 untouched.
    box.model.ShadeBase = box.model.MainCells[21];
    box.model.BuildShades();
    const auto shades = box.model.ShadeCells;
    box.model.CustomCells[31].Color = Html(0x123456);  // never shown
    box.model.CustomCells[3].Color = Html(0xABCDEF);
    box.model.PalType = "Custom";
    box.model.BuildPalette();
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(box.model.MainCells[i].Name, "Custom") << i;
    }
    // Cell 0 still shows red because the default custom cells copy the Normal colours.
    EXPECT_EQ(box.model.MainCells[0].Color, Html(0xFF0000));
    EXPECT_EQ(box.model.MainCells[3].Color, Html(0xABCDEF));
    EXPECT_EQ(box.model.MainCells[31].Name, "White");
    EXPECT_EQ(box.model.MainCells[31].Color, Html(0xFFFFFF));
    // the copies are laid out in the main grid, though the custom cells have no rectangles
    EXPECT_EQ(box.model.CustomCells[9].CellRect, tabrix::win::Rect{});
    // Column 1, row 1 of the main grid.
    EXPECT_EQ(box.model.MainCells[9].CellRect, (tabrix::win::Rect{20, 20, 30, 30}));
    EXPECT_EQ(box.model.ShadeCells, shades);
    EXPECT_EQ(box.model.ShadeLast, 47);
}

TEST(InitCustPal, MakesCustomHueCellsAndAWhiteCell) {
    Box box;
    ASSERT_EQ(box.model.CustomCells.size(), 32u);
    for (int i = 0; i < 31; ++i) {
        const PaletteCell& cell = box.model.CustomCells[i];
        EXPECT_EQ(cell.Name, "Custom");
        EXPECT_EQ(cell.Color, box.model.MainCells[i].Color) << i;
        EXPECT_TRUE(cell.IsMain && cell.IsHue && cell.InUse);
        EXPECT_EQ(cell.CellRect, tabrix::win::Rect{});
    }
    EXPECT_EQ(box.model.CustomCells[31].Name, "White");
    EXPECT_FALSE(box.model.CustomCells[31].IsHue);
}

TEST(InitCustPal, AShortHueListEndsInWhiteCells) {
    Box box;
    // Hue 160 gives blue 0x0000FF and hue 80 gives green 0x00FF00, the colours of the Normal Blue
    // and Green cells. Custom cells past the list turn White.
    box.model.CustomPal = std::vector<std::int32_t>{160, 80};
    box.model.InitCustPal();
    box.model.PalType = "Custom";
    box.model.BuildPalette();
    EXPECT_EQ(box.model.CustomCells[1].Color, Html(0x00FF00));
    EXPECT_EQ(box.model.CustomCells[2].Name, "White");
    EXPECT_EQ(box.model.CustomCells[31].Name, "White");
    EXPECT_EQ(box.model.MainCells[0].Color, Html(0x0000FF));
    EXPECT_EQ(box.model.MainCells[2].Name, "Orange");  // beyond the list: as it was
}

struct RefusedPal {
    const char* what;
    HueArray pal;
    int error;
};
class CustomPalRefused : public testing::TestWithParam<RefusedPal> {};

TEST_P(CustomPalRefused, NothingChanges) {
    Box box;
    box.model.PalType = "Custom";
    box.model.BuildPalette();
    // Snapshots are taken after a successful Custom build, so the checks show a refused call
    // leaves both grids as they were.
    const auto main = box.model.MainCells;
    const auto custom = box.model.CustomCells;
    box.model.CustomPal = GetParam().pal;
    // Each method must refuse the value by itself, naming CustomPal in its message.
    for (const auto& step : {&tabrix::colour::PaletteModel::InitCustPal,
                             &tabrix::colour::PaletteModel::BuildPalette}) {
        try {
            (box.model.*step)();
            ADD_FAILURE() << "accepted";
        } catch (const tabrix::rt::Error& e) {
            EXPECT_EQ(e.number(), GetParam().error);
            EXPECT_NE(std::string(e.what()).find("CustomPal"), std::string::npos);
        }
        EXPECT_EQ(box.model.MainCells, main);
        EXPECT_EQ(box.model.CustomCells, custom);
    }
}

// No value gives a type mismatch. 32 hues, more than the 31 hue cells, gives a subscript error.
INSTANTIATE_TEST_SUITE_P(Table, CustomPalRefused,
                         testing::Values(RefusedPal{"empty value", std::nullopt,
                                                    tabrix::rt::kErrTypeMismatch},
                                         RefusedPal{"32 hues", std::vector<std::int32_t>(32, 10),
                                                    tabrix::rt::kErrSubscript}));

// The shade grid of a hue base: one saturation a column, one luminance and prefix a row.
struct ShadeRow {
    int row;
    const char* name;
    std::int32_t luminance;  // of a grey base: in column 0, and 5 less a column
    // One expected colour per column, 0 to 5.
    std::array<std::uint32_t, 6> colours;
};
class RedShades : public testing::TestWithParam<ShadeRow> {};

TEST_P(RedShades, EveryColumnOfTheRow) {
    Box box;
    box.model.ShadeBase = box.model.MainCells[0];
    box.model.BuildShades();
    const ShadeRow& r = GetParam();
    // Saturation falls by 40 per column. The row gives luminance and name, and the cell index is
    // column * 8 + row.
    const std::int32_t saturations[6] = {240, 200, 160, 120, 80, 40};
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const PaletteCell& cell = box.model.ShadeCells.at(c * 8 + r.row);
        EXPECT_EQ(cell.Name, r.name);
        EXPECT_EQ(cell.HLS, (HLSColor{0, saturations[c], r.luminance}));
        EXPECT_EQ(cell.Color, Html(r.colours[c]));
        EXPECT_FALSE(cell.IsMain);
        EXPECT_TRUE(cell.IsHue && cell.InUse);
        EXPECT_EQ(cell.CellRect, Square(kShadeColumns[c], kRows[r.row]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RedShades,
    testing::Values(
        ShadeRow{0, "Faint Red", 225, {0xFFE0E0, 0xFEE2E2, 0xFBE5E5, 0xF7E9E9, 0xF5EBEB, 0xF3EDED}},
        ShadeRow{1, "Pale Red", 210, {0xFFC0C0, 0xFBC5C5, 0xF5CBCB, 0xF0D0D0, 0xEBD5D5, 0xE5DBDB}},
        ShadeRow{2, "Light Red", 180, {0xFF8080, 0xF58B8B, 0xEB9595, 0xE0A0A0, 0xD5ABAB, 0xCBB5B5}},
        ShadeRow{3, "Red", 120, {0xFF0000, 0xEB1515, 0xD52B2B, 0xC04040, 0xAB5555, 0x956B6B}},
        ShadeRow{4, "Dense Red", 105, {0xE00000, 0xCD1313, 0xBB2525, 0xA93737, 0x954B4B, 0x825E5E}},
        ShadeRow{5, "Deep Red", 90, {0xC00000, 0xB01010, 0xA02020, 0x903030, 0x804040, 0x705050}},
        ShadeRow{6, "Dark Red", 60, {0x800000, 0x750B0B, 0x6B1515, 0x602020, 0x552B2B, 0x4B3535}},
        ShadeRow{
            7, "Pitch Red", 40, {0x550000, 0x4E0707, 0x470E0E, 0x401515, 0x391D1D, 0x322323}}));

class GreyShades : public testing::TestWithParam<ShadeRow> {};

TEST_P(GreyShades, EveryColumnOfTheRow) {
    Box box;
    box.model.ShadeBase = box.model.MainCells[31];
    box.model.BuildShades();
    const ShadeRow& r = GetParam();
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const int k = c * 8 + r.row;
        const PaletteCell& cell = box.model.ShadeCells.at(k);
        // The last cell, column 5 of row 7, would have luminance 30 - 25 = 5 but is Black at 0
        // instead.
        if (k == 47) {
            EXPECT_EQ(cell.Name, "Black");
            EXPECT_EQ(cell.HLS, (HLSColor{0, 0, 0}));
        } else {
            EXPECT_EQ(cell.Name, r.name);
            EXPECT_EQ(cell.HLS, (HLSColor{0, 0, r.luminance - 5 * c}));
        }
        EXPECT_EQ(cell.Color, Html(r.colours[c]));
        EXPECT_FALSE(cell.IsMain || cell.IsHue);
        EXPECT_TRUE(cell.InUse);
        EXPECT_EQ(cell.CellRect, Square(kShadeColumns[c], kRows[r.row]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GreyShades,
    testing::Values(
        ShadeRow{0, "White", 240, {0xFFFFFF, 0xFBFBFB, 0xF5F5F5, 0xF0F0F0, 0xEBEBEB, 0xE5E5E5}},
        ShadeRow{1, "Silver", 210, {0xE0E0E0, 0xDBDBDB, 0xD5D5D5, 0xD0D0D0, 0xCBCBCB, 0xC5C5C5}},
        ShadeRow{2, "Chrome", 180, {0xC0C0C0, 0xBBBBBB, 0xB5B5B5, 0xB0B0B0, 0xABABAB, 0xA5A5A5}},
        ShadeRow{3, "Titanium", 150, {0xA0A0A0, 0x9B9B9B, 0x959595, 0x909090, 0x8B8B8B, 0x858585}},
        ShadeRow{4, "Grey", 120, {0x808080, 0x7B7B7B, 0x757575, 0x707070, 0x6B6B6B, 0x656565}},
        ShadeRow{5, "Dark Grey", 90, {0x606060, 0x5B5B5B, 0x555555, 0x505050, 0x4B4B4B, 0x454545}},
        ShadeRow{6, "Charcoal", 60, {0x404040, 0x3B3B3B, 0x353535, 0x303030, 0x2B2B2B, 0x252525}},
        ShadeRow{7, "Pitch", 30, {0x202020, 0x1B1B1B, 0x151515, 0x101010, 0x0B0B0B, 0x000000}}));

TEST(BuildShades, GreyGridEndsInCharcoalAndBlack) {
    Box box;
    box.model.ShadeBase = box.model.MainCells[31];
    box.model.BuildShades();
    // Cell 46 is column 5, row 6: 60 - 25 = 35.
    EXPECT_EQ(box.model.ShadeCells[46].Name, "Charcoal");
    EXPECT_EQ(box.model.ShadeCells[46].HLS.L, 35);
    EXPECT_EQ(box.model.ShadeCells[47].Name, "Black");
    EXPECT_EQ(box.model.ShadeCells[47].HLS.L, 0);
}

TEST(BuildShades, LayoutCorners) {
    Box box;
    box.model.ShadeBase = box.model.MainCells[0];
    box.model.BuildShades();
    // 6 columns by 8 rows make 48 cells, so the last index is 47.
    EXPECT_EQ(box.model.ShadeCols, 6);
    EXPECT_EQ(box.model.ShadeRows, 8);
    EXPECT_EQ(box.model.ShadeLast, 47);
    EXPECT_EQ(box.model.ShadeCells[0].CellRect, (tabrix::win::Rect{60, 8, 70, 18}));
    EXPECT_EQ(box.model.ShadeCells[47].CellRect, (tabrix::win::Rect{120, 92, 130, 102}));
}

TEST(BuildShades, CustomBaseRunsFromFaintToPitchCustom) {
    Box box;
    box.model.PalType = "Custom";
    box.model.BuildPalette();
    // Cell 19 still holds Azure's colour after the Custom build, so its hue is 140. The rows name
    // it "Custom" with the usual prefixes, and cell 47 has saturation 40 and luminance 40.
    box.model.ShadeBase = box.model.MainCells[19];
    box.model.BuildShades();
    EXPECT_EQ(box.model.ShadeCells[0].Name, "Faint Custom");
    EXPECT_EQ(box.model.ShadeCells[3].Name, "Custom");
    EXPECT_EQ(box.model.ShadeCells[3].Color, Html(0x0080FF));
    EXPECT_EQ(box.model.ShadeCells[47].Name, "Pitch Custom");
    EXPECT_EQ(box.model.ShadeCells[47].HLS, (HLSColor{140, 40, 40}));
}

TEST(BuildShades, BlackBaseGivesGreysOfHueZero) {
    Box box;
    // Colour 0 finds a cell that is not in use. Its shades are still built as greys of hue 0.
    box.model.ShadeBase = box.model.FindBaseCell(0);
    EXPECT_FALSE(box.model.ShadeBase.InUse);
    box.model.BuildShades();
    EXPECT_EQ(box.model.ShadeCells[0].Name, "White");
    EXPECT_EQ(box.model.ShadeCells[0].HLS, (HLSColor{0, 0, 240}));
}

TEST(BuildShades, AFileHueOutsideTheCircleStillBuilds) {
    Box box;
    box.model.ShadeBase = box.model.MainCells[0];
    // INT32_MAX leaves 127 when divided by 240, which matches the colour below. The base's
    // saturation and luminance do not carry over: cell 3's colour is hue 127 at full saturation
    // and luminance 120.
    box.model.ShadeBase.HLS = HLSColor{INT32_MAX, INT32_MIN, 7};
    box.model.BuildShades();
    EXPECT_EQ(box.model.ShadeCells[3].HLS.H, INT32_MAX);
    EXPECT_EQ(box.model.ShadeCells[3].Color, Html(0x00D3FF));  // as hue 127
}

}  // namespace
