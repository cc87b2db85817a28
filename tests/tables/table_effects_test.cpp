/*
 * Checks the three table colouring effects (gradient, alternating colours and checker board) on
 * pages built from a list of cell counts, then reads back every row's and cell's bgcolor and
 * background as text. The gradient takes colour values with red in the low byte, so the expected
 * HTML colours go through ColourValue before each call. Besides the final colours, the tests pin
 * down several things: which attributes each effect clears, the exact writes the page sees, rows
 * that refuse a write, nested tables, a missing table, and tables past 32767 rows or cells.
 */
#include "tables/page/table_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/page/document.h"
#include "platform/page/selector.h"
#include "platform/page/table.h"

namespace {

using tabrix::page::Document;
using tabrix::page::Element;
using tabrix::page::TraceEvent;

// A page with table #t whose rows have the numbers of cells given; every row and cell starts
// with a colour and a background image of its own.
std::unique_ptr<Document> PageWithRows(const std::vector<int>& rows) {
    // The starting #111111/#222222 and r.gif/c.gif values are what later checks look for: a value
    // still present means the effect left that attribute alone, and "-" means it was removed.
    std::string html = "<html><body><table id=t>";
    for (int cells : rows) {
        html += "<tr bgcolor=#111111 background=r.gif>";
        for (int c = 0; c < cells; ++c) {
            html += "<td bgcolor=#222222 background=c.gif>x</td>";
        }
        html += "</tr>";
    }
    return Document::Parse(html + "</table></body></html>");
}

Element* TableOf(const Document& doc) {
    return tabrix::page::QuerySelector(doc, "#t");
}

// One text per row: its cells' values of the attribute, separated by blanks.
std::vector<std::string> CellAttr(const Document& doc, const char* attr) {
    // An empty row gives an empty line. "-" marks a cell without the attribute, which is how cells
    // read back after an effect writes that attribute as empty text.
    std::vector<std::string> lines;
    for (Element* row : tabrix::page::Table(TableOf(doc)).rows()) {
        std::string line;
        for (Element* cell : tabrix::page::TableRow(row).cells()) {
            line += (line.empty() ? "" : " ") +
                    (cell->hasAttribute(attr) ? cell->getAttribute(attr) : "-");
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> RowAttr(const Document& doc, const char* attr) {
    std::vector<std::string> values;
    for (Element* row : tabrix::page::Table(TableOf(doc)).rows()) {
        values.push_back(row->hasAttribute(attr) ? row->getAttribute(attr) : "-");
    }
    return values;
}

// Turns "#RRGGBB" into the gradient's value with red in the low byte and blue in the high byte.
// For example, "#FF0000" parses to 0xFF0000 and comes out as 0x0000FF, and "#123456" becomes
// 0x563412.
std::int32_t ColourValue(const std::string& html) {
    const auto v = static_cast<std::int32_t>(std::stoul(html.substr(1), nullptr, 16));
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

// The length of colours sets how many rows or cells the page gets. Each list holds both end
// colours, except the one-step case, where only colour1 appears.
struct GradientCase {
    const char* colour1;
    const char* colour2;
    std::vector<std::string> colours;
};

// Red to blue in four steps moves 255/3 = 85 = 0x55 a step. Halfway midpoints land on the even
// value: 00 to 01 over three steps has midpoint 0.5 and expects 00, while 01 to 02 has midpoint
// 1.5 and expects 02. Fifteen steps up from black give #80807F in the middle, but fifteen steps
// down from white give #808080, so the lists fix exact per-channel results.
const GradientCase kGradients[] = {
    {"#000000", "#FFFFFF", {"#000000", "#808080", "#FFFFFF"}},
    {"#FF0000", "#0000FF", {"#FF0000", "#AA0055", "#5500AA", "#0000FF"}},
    {"#0000FF", "#FF0000", {"#0000FF", "#4000BF", "#800080", "#BF0040", "#FF0000"}},
    {"#000000", "#010101", {"#000000", "#000000", "#010101"}},
    {"#010101", "#020202", {"#010101", "#020202", "#020202"}},
    {"#000000",
     "#FFFFFF",
     {"#000000", "#121212", "#242424", "#373737", "#494949", "#5B5B5B", "#6D6D6D", "#80807F",
      "#929292", "#A4A4A4", "#B6B6B6", "#C8C8C8", "#DBDBDB", "#EDEDED", "#FFFFFF"}},
    {"#FFFFFF",
     "#000000",
     {"#FFFFFF", "#EDEDED", "#DBDBDB", "#C8C8C8", "#B6B6B6", "#A4A4A4", "#929292", "#808080",
      "#6D6D6D", "#5B5B5B", "#494949", "#373737", "#242424", "#121212", "#000000"}},
    {"#123456", "#ABCDEF", {"#123456"}},
};

class GradientTest : public testing::TestWithParam<GradientCase> {};

// Rows mode with n rows of two cells: both cells of a row carry that row's step, and every cell's
// background image is cleared.
TEST_P(GradientTest, RowsTakeTheColoursDownTheTable) {
    const GradientCase& c = GetParam();
    const int n = static_cast<int>(c.colours.size());
    auto doc = PageWithRows(std::vector<int>(static_cast<std::size_t>(n), 2));
    tabrix::tables::ApplyGradientTo(TableOf(*doc), ColourValue(c.colour1), ColourValue(c.colour2),
                                    true);
    std::vector<std::string> expected;
    for (const std::string& colour : c.colours) {
        expected.push_back(colour + " " + colour);
    }
    EXPECT_EQ(CellAttr(*doc, "bgcolor"), expected);
    EXPECT_EQ(CellAttr(*doc, "background"),
              std::vector<std::string>(static_cast<std::size_t>(n), "- -"));
    // The rows keep their own attributes.
    EXPECT_EQ(RowAttr(*doc, "background"),
              std::vector<std::string>(static_cast<std::size_t>(n), "r.gif"));
    EXPECT_EQ(RowAttr(*doc, "bgcolor"),
              std::vector<std::string>(static_cast<std::size_t>(n), "#111111"));
}

// Columns mode with two rows of n cells: each row runs through all n steps on its own, so both
// lines are the same.
TEST_P(GradientTest, ColumnsTakeTheColoursAlongEachRow) {
    const GradientCase& c = GetParam();
    const int n = static_cast<int>(c.colours.size());
    auto doc = PageWithRows({n, n});
    tabrix::tables::ApplyGradientTo(TableOf(*doc), ColourValue(c.colour1), ColourValue(c.colour2),
                                    false);
    std::string line;
    for (const std::string& colour : c.colours) {
        line += (line.empty() ? "" : " ") + colour;
    }
    EXPECT_EQ(CellAttr(*doc, "bgcolor"), (std::vector<std::string>{line, line}));
}

INSTANTIATE_TEST_SUITE_P(Examples, GradientTest, testing::ValuesIn(kGradients));

// Each row spreads the gradient over its own cell count. One cell gets only colour1, two get the
// ends, and three add the #808080 midpoint. The colspan=2 cell still counts as one step, and the
// empty last row gives an empty line.
TEST(GradientColumns, EachRowRunsFromColour1ToColour2WhateverItsLength) {
    auto doc = Document::Parse(
        "<table id=t><tr><td>a</td></tr><tr><td colspan=2>a</td><td>b</td></tr>"
        "<tr><td>a</td><td>b</td><td>c</td></tr><tr></tr></table>");
    tabrix::tables::ApplyGradientTo(TableOf(*doc), 0x000000, 0xFFFFFF, false);
    EXPECT_EQ(CellAttr(*doc, "bgcolor"), (std::vector<std::string>{
                                             "#000000",
                                             "#000000 #FFFFFF",
                                             "#000000 #808080 #FFFFFF",
                                             "",
                                         }));
}

// Only the low three bytes count: 0x800000FF reads as red #FF0000 and 0x12FF0000 as blue #0000FF.
TEST(GradientColours, TheTopByteOfAColourValueIsIgnored) {
    auto doc = PageWithRows({1, 1});
    tabrix::tables::ApplyGradientTo(TableOf(*doc),
                                    static_cast<std::int32_t>(0x80000000u | 0x0000FF),
                                    static_cast<std::int32_t>(0x12FF0000u), true);
    EXPECT_EQ(CellAttr(*doc, "bgcolor"), (std::vector<std::string>{"#FF0000", "#0000FF"}));
}

// Rows 0 and 2 take the first colour and rows 1 and 3 the second, whatever their cell counts.
// Every image on cells and rows goes, but the rows keep their #111111 bgcolor.
TEST(AlternateColours, RowsAlternateDownTheTableAndLoseTheirImages) {
    auto doc = PageWithRows({2, 1, 3, 2});
    tabrix::tables::ApplyAlternateColorsTo(TableOf(*doc), "#AAAAAA", "#BBBBBB", true);
    EXPECT_EQ(CellAttr(*doc, "bgcolor"), (std::vector<std::string>{
                                             "#AAAAAA #AAAAAA",
                                             "#BBBBBB",
                                             "#AAAAAA #AAAAAA #AAAAAA",
                                             "#BBBBBB #BBBBBB",
                                         }));
    EXPECT_EQ(CellAttr(*doc, "background"), (std::vector<std::string>{"- -", "-", "- - -", "- -"}));
    EXPECT_EQ(RowAttr(*doc, "background"), std::vector<std::string>(4, "-"));
    EXPECT_EQ(RowAttr(*doc, "bgcolor"), std::vector<std::string>(4, "#111111"));
}

// The column counter starts again in each row, so every row begins with #AAAAAA. Images stay on
// cells and rows, while the rows lose their bgcolor.
TEST(AlternateColours, ColumnsStartAgainInEveryRowAndKeepTheImages) {
    auto doc = PageWithRows({3, 1, 4});
    tabrix::tables::ApplyAlternateColorsTo(TableOf(*doc), "#AAAAAA", "#BBBBBB", false);
    EXPECT_EQ(CellAttr(*doc, "bgcolor"), (std::vector<std::string>{
                                             "#AAAAAA #BBBBBB #AAAAAA",
                                             "#AAAAAA",
                                             "#AAAAAA #BBBBBB #AAAAAA #BBBBBB",
                                         }));
    EXPECT_EQ(CellAttr(*doc, "background"),
              (std::vector<std::string>{"c.gif c.gif c.gif", "c.gif", "c.gif c.gif c.gif c.gif"}));
    EXPECT_EQ(RowAttr(*doc, "background"), std::vector<std::string>(3, "r.gif"));
    EXPECT_EQ(RowAttr(*doc, "bgcolor"), std::vector<std::string>(3, "-"));
}

// The empty second swatch leaves the second cell with no bgcolor at all, rather than its starting
// #222222.
TEST(AlternateColours, TheSwatchTextsGoInAsTheyStand) {
    auto doc = PageWithRows({2});
    tabrix::tables::ApplyAlternateColorsTo(TableOf(*doc), "red", "", false);
    EXPECT_EQ(CellAttr(*doc, "bgcolor"), std::vector<std::string>{"red -"});
}

// An even row-plus-column sum gets the first colour and an odd one gets the second, so each row
// starts with the other colour from the row above.
TEST(CheckerBoard, ThreeRowsOfFourCells) {
    auto doc = PageWithRows({4, 4, 4});
    tabrix::tables::ApplyCheckerBoardTo(TableOf(*doc), "#111111", "#222222");
    EXPECT_EQ(CellAttr(*doc, "bgcolor"), (std::vector<std::string>{
                                             "#111111 #222222 #111111 #222222",
                                             "#222222 #111111 #222222 #111111",
                                             "#111111 #222222 #111111 #222222",
                                         }));
    EXPECT_EQ(CellAttr(*doc, "background"), std::vector<std::string>(3, "- - - -"));
    EXPECT_EQ(RowAttr(*doc, "background"), std::vector<std::string>(3, "-"));
}

// What each effect writes to a row of two cells, in order: the page sees exactly these writes.
TEST(EffectWrites, EachEffectWritesInItsOwnOrder) {
    // Each trace line is tag, member and written text, where an empty text is a clearing write.
    // Gradient by rows first clears every cell's bgColor, then each cell is cleared, loses its
    // background and gets its colour. Alternate by rows and the checker board first clear the
    // row's background, next clear each cell's bgColor and background, then set each colour and
    // clear the background again. Alternate by columns clears only the row's bgColor.
    const struct {
        const char* what;
        void (*apply)(Element*);
        std::vector<std::string> writes;
    } cases[] = {
        {"gradient by rows",
         [](Element* t) { tabrix::tables::ApplyGradientTo(t, 0, 0xFFFFFF, true); },
         {"TD bgColor=", "TD bgColor=", "TD bgColor=", "TD background=", "TD bgColor=#000000",
          "TD bgColor=", "TD background=", "TD bgColor=#000000"}},
        {"gradient by columns",
         [](Element* t) { tabrix::tables::ApplyGradientTo(t, 0, 0xFFFFFF, false); },
         {"TD bgColor=", "TD background=", "TD bgColor=#000000",
          "TD bgColor=", "TD background=", "TD bgColor=#FFFFFF"}},
        {"alternate by rows",
         [](Element* t) { tabrix::tables::ApplyAlternateColorsTo(t, "#A", "#B", true); },
         {"TR background=", "TD bgColor=", "TD background=", "TD bgColor=", "TD background=",
          "TD bgColor=#A", "TD background=", "TD bgColor=#A", "TD background="}},
        {"alternate by columns",
         [](Element* t) { tabrix::tables::ApplyAlternateColorsTo(t, "#A", "#B", false); },
         {"TR bgColor=", "TD bgColor=", "TD bgColor=#A", "TD bgColor=", "TD bgColor=#B"}},
        {"checker board",
         [](Element* t) { tabrix::tables::ApplyCheckerBoardTo(t, "#A", "#B"); },
         {"TR background=", "TD bgColor=", "TD background=", "TD bgColor=", "TD background=",
          "TD bgColor=#A", "TD background=", "TD bgColor=#B", "TD background="}},
    };
    for (const auto& c : cases) {
        auto doc = PageWithRows({2});
        std::vector<std::string> writes;
        // The hook is set after parsing, so only the effect's writes are recorded.
        doc->setTraceHook([&](const TraceEvent& e) {
            writes.push_back(e.tagName + " " + e.name + "=" + e.text);
        });
        c.apply(TableOf(*doc));
        EXPECT_EQ(writes, c.writes) << c.what;
    }
}

// refuseMember makes the page reject background writes on TR elements. The effects still colour
// the cells, and the refused rows keep r.gif.
TEST(Effects, RowsRefusingTheirBackgroundStillHaveTheirCellsColoured) {
    auto doc = PageWithRows({2, 2});
    doc->refuseMember("tr", "background");
    tabrix::tables::ApplyCheckerBoardTo(TableOf(*doc), "#111111", "#222222");
    EXPECT_EQ(CellAttr(*doc, "bgcolor"),
              (std::vector<std::string>{"#111111 #222222", "#222222 #111111"}));
    EXPECT_EQ(RowAttr(*doc, "background"), (std::vector<std::string>{"r.gif", "r.gif"}));
    tabrix::tables::ApplyAlternateColorsTo(TableOf(*doc), "#AAAAAA", "#BBBBBB", true);
    EXPECT_EQ(CellAttr(*doc, "bgcolor"),
              (std::vector<std::string>{"#AAAAAA #AAAAAA", "#BBBBBB #BBBBBB"}));
}

// The inner cell and its row must serialize unchanged after all three effects, so none of them
// reaches into a nested table. The outer cell #o, at row 0 and column 0, ends with the checker
// board's first colour.
TEST(Effects, ANestedTableIsLeftAlone) {
    auto doc = Document::Parse(
        "<table id=t><tr><td id=o>x<table><tr><td id=i bgcolor=#123456>n</td><td>m</td></tr>"
        "</table></td><td>y</td></tr></table>");
    const auto inner = [&] {
        return tabrix::page::QuerySelector(*doc, "#i")->outerHTML() + "|" +
               tabrix::page::QuerySelector(*doc, "#i")->parentElement()->outerHTML();
    };
    const std::string before = inner();
    tabrix::tables::ApplyGradientTo(TableOf(*doc), 0, 0xFFFFFF, false);
    tabrix::tables::ApplyAlternateColorsTo(TableOf(*doc), "#A", "#B", true);
    tabrix::tables::ApplyCheckerBoardTo(TableOf(*doc), "#A", "#B");
    EXPECT_EQ(inner(), before);
    EXPECT_EQ(tabrix::page::QuerySelector(*doc, "#o")->getAttribute("bgcolor"), "#A");
}

// A null table and a cell passed in place of a table must both leave the whole page's
// serialization unchanged.
TEST(Effects, NoTableChangesNothing) {
    auto doc = PageWithRows({2});
    const std::string before = doc->serialize();
    tabrix::tables::ApplyGradientTo(nullptr, 0, 0xFFFFFF, true);
    tabrix::tables::ApplyAlternateColorsTo(nullptr, "#A", "#B", false);
    tabrix::tables::ApplyCheckerBoardTo(tabrix::page::QuerySelector(*doc, "td"), "#A", "#B");
    EXPECT_EQ(doc->serialize(), before);
}

// Counters run past 32767 rows and cells without overflow.
TEST(Effects, TablesBeyond32767RowsAndCellsAreColouredThroughout) {
    // Row kMany/2 = 16385 is 16385/32769 of the way, 127.5 and a little more, which gives #808080.
    // In the wide row, the last two cells 32768 and 32769 alternate to #A #B, and in the gradient
    // 32768/32769 of 255 is about 254.99, so both read #FFFFFF.
    constexpr int kMany = 32770;
    auto tall = PageWithRows(std::vector<int>(kMany, 1));
    // The colours of the last row's last two cells (or its one cell).
    const auto last = [](const Document& doc) {
        const auto rows = tabrix::page::Table(TableOf(doc)).rows();
        const auto cells = tabrix::page::TableRow(rows.item(rows.length() - 1)).cells();
        std::string colours;
        // In the tall table each row has one cell, so length minus 2 is -1 and std::max keeps the
        // start at 0.
        for (std::int32_t i = std::max(0, cells.length() - 2); i < cells.length(); ++i) {
            colours += (colours.empty() ? "" : " ") + cells.item(i)->getAttribute("bgcolor");
        }
        return colours;
    };
    tabrix::tables::ApplyCheckerBoardTo(TableOf(*tall), "#A", "#B");
    EXPECT_EQ(last(*tall), "#B");  // row 32769 is odd
    tabrix::tables::ApplyAlternateColorsTo(TableOf(*tall), "#A", "#B", true);
    EXPECT_EQ(last(*tall), "#B");
    tabrix::tables::ApplyGradientTo(TableOf(*tall), 0, 0xFFFFFF, true);
    EXPECT_EQ(last(*tall), "#FFFFFF");
    EXPECT_EQ(tabrix::page::Table(TableOf(*tall))
                  .rows()
                  .item(kMany / 2)
                  ->firstChild()
                  ->asElement()
                  ->getAttribute("bgcolor"),
              "#808080");

    auto wide = PageWithRows({kMany});
    tabrix::tables::ApplyAlternateColorsTo(TableOf(*wide), "#A", "#B", false);
    EXPECT_EQ(last(*wide), "#A #B");
    tabrix::tables::ApplyGradientTo(TableOf(*wide), 0, 0xFFFFFF, false);
    EXPECT_EQ(last(*wide), "#FFFFFF #FFFFFF");
}

}  // namespace
