#include "symbols/symbol_entities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/page/document.h"
#include "platform/page/selector.h"
#include "support/utf8_text.h"

namespace {

using tabrix::symbols::InsertionText;

struct InsertCase {
    std::int32_t code;
    const char* caption;
    const char* text;
};
class Insertion : public testing::TestWithParam<InsertCase> {};

TEST_P(Insertion, IsTheEntityOrTheNumericReference) {
    EXPECT_EQ(tabrix::symbols::SymbolCaption(GetParam().code), GetParam().caption);
    EXPECT_EQ(InsertionText(GetParam().code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Insertion,
    testing::Values(InsertCase{65, "A", "&#65;"}, InsertCase{38, "&", "&amp;"},
                    InsertCase{47, "/", "&frasl;"}, InsertCase{32, " ", "&#32;"},
                    InsertCase{34, "\"", "&quot;"}, InsertCase{60, "<", "&lt;"},
                    InsertCase{62, ">", "&gt;"}, InsertCase{233, "\u00e9", "&eacute;"},
                    InsertCase{126, "~", "&#126;"}, InsertCase{160, "\u00a0", "&nbsp;"},
                    InsertCase{215, "\u00d7", "&times;"}, InsertCase{247, "\u00f7", "&divide;"},
                    InsertCase{255, "\u00ff", "&yuml;"}, InsertCase{150, "\u2013", "&ndash;"},
                    InsertCase{151, "\u2014", "&mdash;"}, InsertCase{128, "\u20ac", "&#128;"}));

TEST(SymbolEntities, HoldsExactlyTheNamedEntries) {
    const auto& table = tabrix::symbols::SymbolEntities();
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](auto t) { return !t.empty(); }), 103);
    EXPECT_TRUE(table[0].empty());
    EXPECT_TRUE(table[256].empty());
    for (std::int32_t code = 160; code <= 255; ++code) {
        const auto entity = table[static_cast<std::size_t>(code)];
        ASSERT_GE(entity.size(), 3u) << code;
        EXPECT_EQ(entity.front(), '&');
        EXPECT_EQ(entity.back(), ';');
        EXPECT_EQ(entity.find(' '), std::string_view::npos);
    }
}

// The character a code's insertion text stands for, read as the page's parser reads it.
std::string ParsedText(const std::string& html) {
    const auto doc = tabrix::page::Document::Parse("<!DOCTYPE html><body><p id=k>" + html + "</p>");
    const auto* p = tabrix::page::QuerySelector(*doc, "#k");
    return p ? p->textContent() : "(no paragraph)";
}

// Every cell of the grid inserts its own character: the page reads the inserted text as the
// character the cell shows, which for the codes shown is also the Unicode character of that
// number. The slash is the one exception: it inserts the fraction slash's entity.
TEST(SymbolGrid, EveryCellInsertsTheCharacterItShows) {
    const auto grid = tabrix::symbols::SymbolGrid();
    ASSERT_EQ(grid.size(), 191u);
    for (const auto& cell : grid) {
        SCOPED_TRACE(testing::Message()
                     << "code " << cell.Code << ": " << InsertionText(cell.Code));
        const std::string parsed = ParsedText(InsertionText(cell.Code));
        if (cell.Code == 47) {
            EXPECT_EQ(InsertionText(cell.Code), "&frasl;");
            EXPECT_EQ(parsed, "\u2044");
            continue;
        }
        EXPECT_EQ(parsed, tabrix::test::Utf8Of(static_cast<char32_t>(cell.Code)));
        EXPECT_EQ(parsed, tabrix::symbols::SymbolCaption(cell.Code));
    }
}

// The two dashes the grid does not show still insert the code page's characters of 150 and 151.
TEST(SymbolEntities, TheDashesStandForTheCodePagesDashes) {
    EXPECT_EQ(ParsedText(InsertionText(150)), "\u2013");
    EXPECT_EQ(ParsedText(InsertionText(151)), "\u2014");
}

TEST(SymbolGrid, LaysOut191CellsFifteenToARow) {
    const auto grid = tabrix::symbols::SymbolGrid();
    ASSERT_EQ(grid.size(), 191u);
    EXPECT_EQ(grid.front().Code, 32);
    EXPECT_EQ(grid.front().Left, 15);
    EXPECT_EQ(grid.front().Top, 15);
    EXPECT_EQ(grid.back().Row, 12);  // 13 rows
    const auto find = [&](std::int32_t code) {
        return *std::find_if(grid.begin(), grid.end(), [&](auto& c) { return c.Code == code; });
    };
    // 160 is the sixth cell of the seventh row; 255 the eleventh of the thirteenth.
    EXPECT_EQ(find(160).Row, 6);
    EXPECT_EQ(find(160).Column, 5);
    EXPECT_EQ(find(160).Left, 15 + 5 * 195);
    EXPECT_EQ(find(160).Top, 15 + 6 * 195);
    EXPECT_EQ(find(255).Row, 12);
    EXPECT_EQ(find(255).Column, 10);
    EXPECT_EQ(find(126).Row, 6);
    EXPECT_EQ(find(126).Column, 4);
    EXPECT_EQ(std::count_if(grid.begin(), grid.end(), [](auto& c) { return c.Column == 14; }), 12);
}

}  // namespace
