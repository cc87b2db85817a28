/*
 * Tests BuildTableHtml, which turns TableSettings (all of them texts) and the selected HTML into a
 * TABLE inside a DIV, and the helpers it uses: CentreCell, TableSizeOf, WhatLocalRGB and
 * HexDigitValue. Row and column counts are texts rounded half to even and must fit in 16 bits, or
 * an rt::Error is thrown. Empty cells hold "&nbsp;", and the selection fills at most one cell,
 * chosen by SelectedContent. Count and SelectionCell read the produced HTML back, so the tests can
 * check placement and size without matching whole strings.
 */
#include "tables/page/table_html.h"

#include <gtest/gtest.h>

#include "platform/rt/error.h"

namespace {

using tabrix::rt::Error;
using tabrix::tables::BuildTableHtml;
using tabrix::tables::SelectedContent;
using tabrix::tables::TableSettings;

// Counts occurrences of what, overlapping ones included, because each search restarts one
// character past the last hit: "aa" in "aaa" is found at 0 and 1, giving 2.
std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) {
        ++n;
    }
    return n;
}

// With every setting at its initial value the table has two rows of two cells, is 800 wide with no
// percent sign and uses #FFFFFF for every colour with an empty background. Each cell holds
// "&nbsp;" and, with no alignment set, is a bare <TD>.
TEST(TableHtml, InitialValuesGiveTheDefaultTable) {
    EXPECT_EQ(BuildTableHtml(TableSettings{}, ""),
              "<DIV ALIGN=\"Default\"><TABLE border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
              "bordercolor=\"#FFFFFF\" bordercolorlight=\"#FFFFFF\" bordercolordark=\"#FFFFFF\" "
              "bgcolor=\"#FFFFFF\" width=\"800\" background=\"\"><TR><TD>&nbsp;</TD><TD>&nbsp;"
              "</TD></TR><TR><TD>&nbsp;</TD><TD>&nbsp;</TD></TR></TABLE></DIV>");
}

// One row of two columns puts the centre at row 1, column 2, so the selection replaces "&nbsp;" in
// the second cell while the first keeps it. WidthPercent appends "%" to "100", and the valign and
// align texts are written on every TD.
TEST(TableHtml, SelectionGoesIntoTheCentreCell) {
    TableSettings s;
    s.TableAlign = "Center";
    s.Border = "1";
    s.CellPadding = "2";
    s.CellSpacing = "3";
    s.BorderColor = "#000000";
    s.BorderColorLight = "#C0C0C0";
    s.BorderColorDark = "#808080";
    s.Width = "100";
    s.WidthPercent = true;
    s.BgImage = "img/bg.gif";
    s.Rows = "1";
    s.Columns = "2";
    s.CellVAlign = "Top";
    s.CellHAlign = "Center";
    s.Content = SelectedContent::CenterInTable;
    const auto centre = tabrix::tables::CentreCell(s.Rows, s.Columns);
    s.CellRow = centre.Row;
    s.CellColumn = centre.Column;
    EXPECT_EQ(BuildTableHtml(s, "<B>x</B>"),
              "<DIV ALIGN=\"Center\"><TABLE border=\"1\" cellpadding=\"2\" cellspacing=\"3\" "
              "bordercolor=\"#000000\" bordercolorlight=\"#C0C0C0\" bordercolordark=\"#808080\" "
              "bgcolor=\"#FFFFFF\" width=\"100%\" background=\"img/bg.gif\"><TR><TD "
              "valign=\"Top\" align=\"Center\">&nbsp;</TD><TD valign=\"Top\" "
              "align=\"Center\"><B>x</B></TD></TR></TABLE></DIV>");
}

struct CentreCase {
    const char* rows;
    const char* columns;
    const char* row;
    const char* column;
};
class CentreCellOf : public testing::TestWithParam<CentreCase> {};

TEST_P(CentreCellOf, IsHalfRoundedDownPlusOne) {
    const auto cell = tabrix::tables::CentreCell(GetParam().rows, GetParam().columns);
    EXPECT_EQ(cell.Row, GetParam().row);
    EXPECT_EQ(cell.Column, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CentreCellOf,
    testing::Values(CentreCase{"2", "2", "2", "2"}, CentreCase{"3", "3", "2", "2"},
                    CentreCase{"1", "1", "1", "1"}, CentreCase{"4", "5", "3", "3"},
                    CentreCase{"2.5", "7", "2", "4"}, CentreCase{"-2", "0.4", "0", "1"}));

// Where the selection lands: (row, column) of the cell holding "SEL", or (0, 0) for none.
std::pair<int, int> SelectionCell(const std::string& html) {
    int row = 0;
    int r = 0;
    // Each <TR> start numbers a row. The first "SEL" after it counts only if it lies before that
    // row's "</TR>", so a selection in a later row is left for a later pass.
    for (std::size_t p = html.find("<TR>"); p != std::string::npos; p = html.find("<TR>", p + 1)) {
        ++r;
        const auto end = html.find("</TR>", p);
        const auto sel = html.find("SEL", p);
        if (sel != std::string::npos && sel < end) {
            row = r;
            int c = 0;
            // The column is the number of "<TD" starts from the row start up to the selection,
            // which counts cells with or without attributes.
            for (auto q = html.find("<TD", p); q < sel; q = html.find("<TD", q + 1)) {
                ++c;
            }
            return {row, c};
        }
    }
    return {0, 0};
}

struct PlaceCase {
    SelectedContent content;
    const char* rows;
    const char* columns;
    const char* cellRow;
    const char* cellColumn;
    std::pair<int, int> expected;
};
class SelectionPlace : public testing::TestWithParam<PlaceCase> {};

// Builds with "SEL" as the selection, then checks both that it lands in the expected cell and that
// it appears at most once, so no second cell was filled.
TEST_P(SelectionPlace, FillsTheNamedCellOnly) {
    const auto& c = GetParam();
    TableSettings s;
    s.Content = c.content;
    s.Rows = c.rows;
    s.Columns = c.columns;
    s.CellRow = c.cellRow;
    s.CellColumn = c.cellColumn;
    const auto html = BuildTableHtml(s, "SEL");
    EXPECT_EQ(SelectionCell(html), c.expected) << html;
    EXPECT_LE(Count(html, "SEL"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectionPlace,
    testing::Values(
        // "Place In Cell at" fills the typed cell: Text8 is the column, Text9 the row.
        PlaceCase{SelectedContent::PlaceInCell, "3", "4", "1", "3", {1, 3}},
        PlaceCase{SelectedContent::PlaceInCell, "3", "4", "3", "1", {3, 1}},
        // A cell outside the table, or no whole number, takes nothing.
        PlaceCase{SelectedContent::PlaceInCell, "3", "4", "4", "1", {0, 0}},
        PlaceCase{SelectedContent::PlaceInCell, "3", "4", "1.5", "1", {0, 0}},
        PlaceCase{SelectedContent::PlaceInCell, "3", "4", "abc", "1", {0, 0}},
        PlaceCase{SelectedContent::CenterInTable, "3", "3", "2", "2", {2, 2}},
        // Overwrite never carries the selection.
        PlaceCase{SelectedContent::Overwrite, "3", "3", "1", "1", {0, 0}}));

// With one 1 by 1 table and an empty selection the centre cell holds nothing rather than "&nbsp;":
// the selection text replaces the filler even when it is empty.
TEST(TableHtml, CentreCellWithOnlyTheCaretIsEmpty) {
    TableSettings s;
    s.Content = SelectedContent::CenterInTable;
    s.Rows = s.Columns = "1";
    EXPECT_NE(BuildTableHtml(s, "").find("<TR><TD></TD></TR>"), std::string::npos);
}

struct SizeCase {
    const char* rows;
    const char* columns;
    std::size_t trs;
    std::size_t tds;
};
class TableSizeFrom : public testing::TestWithParam<SizeCase> {};

// Counts <TR> and bare <TD> tags, so the cell count is rows times columns only while no alignment
// is set.
TEST_P(TableSizeFrom, RoundsHalfToEven) {
    TableSettings s;
    s.Rows = GetParam().rows;
    s.Columns = GetParam().columns;
    const auto html = BuildTableHtml(s, "");
    EXPECT_EQ(Count(html, "<TR>"), GetParam().trs);
    EXPECT_EQ(Count(html, "<TD>"), GetParam().tds);
}

// "2.5" rows gives 2 and "3.5" gives 4. A count that rounds below 1, as "-2" or "0.4" do, builds
// no rows, and 0 columns leaves rows with no cells. "&H3" is read as 3, giving 3 × 2 = 6 cells.
INSTANTIATE_TEST_SUITE_P(Table, TableSizeFrom,
                         testing::Values(SizeCase{"2.5", "1", 2, 2}, SizeCase{"3.5", "1", 4, 4},
                                         SizeCase{"-2", "3", 0, 0}, SizeCase{"0.4", "3", 0, 0},
                                         SizeCase{"2", "0", 2, 0}, SizeCase{"900", "1", 900, 900},
                                         SizeCase{"&H3", "2", 3, 6}));

// Each text rounds outside the 16-bit range ("32767.5" goes to 32768 under half-to-even), so
// BuildTableHtml throws rt::Error numbered kErrOverflow instead of returning. TableSizeOf throws
// as well.
TEST(TableHtml, RowsOutsideSixteenBitsBuildNothing) {
    for (const char* rows : {"32767.5", "40000", "-32769", "1E+300"}) {
        TableSettings s;
        s.Rows = rows;
        try {
            (void)BuildTableHtml(s, "");
            ADD_FAILURE() << rows << " built a table";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), tabrix::rt::kErrOverflow) << rows;
        }
        EXPECT_THROW(tabrix::tables::TableSizeOf(s), Error) << rows;
    }
}

// Settings are written as given, without escaping: a quote typed into Width ends up inside the
// attribute, and "%" is still appended after it.
TEST(TableHtml, TextsGoInAsTheyStand) {
    TableSettings s;
    s.TableAlign = "Default";
    s.CellVAlign = "default";  // only the exact "Default" is left out
    s.Width = "80%\"x";
    s.WidthPercent = true;
    s.Rows = s.Columns = "1";
    const auto html = BuildTableHtml(s, "");
    EXPECT_NE(html.find("<DIV ALIGN=\"Default\">"), std::string::npos);
    EXPECT_NE(html.find("<TD valign=\"default\">"), std::string::npos);
    EXPECT_NE(html.find("width=\"80%\"x%\""), std::string::npos);
}

// 32767 by 32767 cells, each carrying valign and align texts, would pass the longest string, so
// building throws kErrOutOfStringSpace.
TEST(TableHtml, TooLongForAStringIsRefused) {
    TableSettings s;
    s.Rows = s.Columns = "32767";
    s.CellVAlign = "Baseline";
    s.CellHAlign = "Justify";
    try {
        (void)BuildTableHtml(s, "");
        ADD_FAILURE() << "a table beyond the longest string was built";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), tabrix::tables::kErrOutOfStringSpace);
    }
}

struct RgbCase {
    const char* text;
    std::int32_t value;
};
class WhatLocalRGBOf : public testing::TestWithParam<RgbCase> {};

TEST_P(WhatLocalRGBOf, ReadsUpperCaseDigitsOnly) {
    EXPECT_EQ(tabrix::tables::WhatLocalRGB(GetParam().text), GetParam().value);
}

// Red goes into the low byte: "#FF8000" gives 255 + 128 × 256 = 33023. Lower-case letters count as
// 0, so "#ff8000" keeps only green, 128 × 256 = 32768, and "#ff0000" gives 0. Texts shorter than
// six characters, such as "#FFF" or "", give 0.
INSTANTIATE_TEST_SUITE_P(Table, WhatLocalRGBOf,
                         testing::Values(RgbCase{"#FF8000", 33023}, RgbCase{"00FF00", 65280},
                                         RgbCase{"#FFFFFF", 16777215}, RgbCase{"#ff8000", 32768},
                                         RgbCase{"#FFF", 0}, RgbCase{"#ff0000", 0},
                                         RgbCase{"#12345", 4530945}, RgbCase{"AABBCCD", 13482922},
                                         RgbCase{"", 0}, RgbCase{"##FFFFFF", 16777215},
                                         // Six characters, not six bytes.
                                         RgbCase{"\u00c9\u00c9FF", 0},
                                         RgbCase{"\u00c9\u00c9\u00c9\u00c9FF", 16711680}));

// Only 0 to 9 and A to F have values. Everything else, lower case and accented letters included,
// is 0, which is why lower-case colour texts above lose those digits.
TEST(HexDigitValue, CountsOnlyDigitsAndUpperCaseLetters) {
    EXPECT_EQ(tabrix::tables::HexDigitValue(U'0'), 0);
    EXPECT_EQ(tabrix::tables::HexDigitValue(U'9'), 9);
    EXPECT_EQ(tabrix::tables::HexDigitValue(U'A'), 10);
    EXPECT_EQ(tabrix::tables::HexDigitValue(U'F'), 15);
    for (char32_t other : {U'a', U'f', U'G', U'#', U' ', U'\u00c9'}) {
        EXPECT_EQ(tabrix::tables::HexDigitValue(other), 0);
    }
}

}  // namespace
