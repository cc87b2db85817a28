/*
 * Checks EnclosingTable, which goes from the document's active element to the nearest table around
 * it. The author's position is set either by a caret or by making an element active directly.
 * Cells, captions and header or footer sections of a nested table resolve to the inner table, and
 * content beside a nested table resolves to the outer one. The body, head, root element and no
 * active element give nothing. A long page checks the search past 32767 elements, and
 * FindTableAtCursor is checked against the fixture's open pages.
 */
#include "tables/page/table_finder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/page/document.h"
#include "platform/page/selector.h"
#include "support/page_dialog_fixture.h"

namespace {

using tabrix::page::Document;
using tabrix::page::QuerySelector;

struct FinderCase {
    const char* what;
    const char* body;
    // Where the author stands: a caret in the first element matching `caret`, or, when
    // `active` is given, that element made active on its own ("none": no active element).
    const char* caret;
    const char* active;
    const char* table;  // id of the table found; "" for none
};

// In the outer-cell case the nested table follows the caret's paragraph and is not chosen. In the
// second-body case, the empty nested table before the caret does not capture it. An active TBODY
// yields its table, and an active TABLE yields itself.
const FinderCase kFinderCases[] = {
    {"a plain cell", "<table id=t><tr><td id=c>A</td></tr></table>", "#c", nullptr, "t"},
    {"an element inside a cell", "<table id=t><tr><td><div><b id=c>A</b></div></td></tr></table>",
     "#c", nullptr, "t"},
    {"a cell of a nested table",
     "<table id=o><tr><td><table id=i><tr><td id=c>A</td></tr></table></td></tr></table>", "#c",
     nullptr, "i"},
    {"the outer cell beside a nested table",
     "<table id=o><tr><td><p id=c>x</p><table id=i><tr><td>A</td></tr></table></td></tr></table>",
     "#c", nullptr, "o"},
    {"a THEAD cell of a nested table",
     "<table id=o><tr><td><table id=i><thead><tr><th id=c>H</th></tr></thead>"
     "<tbody><tr><td>A</td></tr></tbody></table></td></tr></table>",
     "#c", nullptr, "i"},
    {"a TFOOT cell of a nested table",
     "<table id=o><tr><td><table id=i><tfoot><tr><td id=c>F</td></tr></tfoot></table>"
     "</td></tr></table>",
     "#c", nullptr, "i"},
    {"the CAPTION of a nested table",
     "<table id=o><tr><td><table id=i><caption id=c>Cap</caption><tr><td>A</td></tr></table>"
     "</td></tr></table>",
     "#c", nullptr, "i"},
    {"a THEAD cell of a table on its own",
     "<table id=t><thead><tr><td id=c>H</td></tr></thead></table>", "#c", nullptr, "t"},
    {"a body after a caption and column group",
     "<table id=t><caption>C</caption><colgroup><col></colgroup><tbody><tr><td id=c>A</td></tr>"
     "</tbody></table>",
     "#c", nullptr, "t"},
    {"the second body, the first ending with an empty nested table",
     "<table id=t><tbody><tr><td>A<table id=e></table></td></tr></tbody>"
     "<tbody><tr><td id=c>B</td></tr></tbody></table>",
     "#c", nullptr, "t"},
    {"an active TBODY", "<table id=t><tbody id=b><tr><td>A</td></tr></tbody></table>", nullptr,
     "#b", "t"},
    {"an active TABLE", "<table id=t><tr><td>A</td></tr></table>", nullptr, "#t", "t"},
    {"a paragraph outside every table", "<p id=c>x</p><table id=t><tr><td>A</td></tr></table>",
     "#c", nullptr, ""},
    {"the body itself", "<table id=t><tr><td>A</td></tr></table>", nullptr, "body", ""},
    {"the head", "<table id=t><tr><td>A</td></tr></table>", nullptr, "head", ""},
    {"the root element", "<table id=t><tr><td>A</td></tr></table>", nullptr, "html", ""},
    {"no active element", "<table id=t><tr><td>A</td></tr></table>", nullptr, "none", ""},
};

class TableFinderTest : public testing::TestWithParam<FinderCase> {};

TEST_P(TableFinderTest, FindsTheNearestEnclosingTable) {
    const FinderCase& c = GetParam();
    auto doc =
        Document::Parse(std::string("<html><head></head><body>") + c.body + "</body></html>");
    // Both branches read the element from activeElement, so the caret cases depend on setCaretIn
    // changing what the document reports as active.
    if (c.active != nullptr) {
        doc->setActiveElement(std::string(c.active) == "none" ? nullptr
                                                              : QuerySelector(*doc, c.active));
    } else {
        doc->selection().setCaretIn(QuerySelector(*doc, c.caret), false);
    }
    tabrix::page::Element* table = tabrix::tables::EnclosingTable(doc->activeElement());
    EXPECT_EQ(table ? table->id() : "", c.table);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableFinderTest, testing::ValuesIn(kFinderCases),
                         [](const testing::TestParamInfo<FinderCase>& info) {
                             // The what texts contain blanks, which gtest test names cannot hold,
                             // so cases are named by index.
                             return "Case" + std::to_string(info.index);
                         });

TEST(TableFinder, FindsATableAfterMoreThan32767Elements) {
    std::string body;
    // The 33000 spans put the table's source index above 32767, and the last check confirms it
    // lies past that point.
    for (int i = 0; i < 33000; ++i) {
        body += "<span></span>";
    }
    auto doc = Document::Parse("<html><body>" + body +
                               "<table id=t><tr><td id=c>A</td></tr></table></body></html>");
    doc->selection().setCaretIn(QuerySelector(*doc, "#c"), false);
    tabrix::page::Element* table = tabrix::tables::EnclosingTable(doc->activeElement());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->id(), "t");
    EXPECT_GT(table->sourceIndex(), 33000);
}

class FindTableAtCursorTest : public tabrix::tables::test::PageDialogTest {};

TEST_F(FindTableAtCursorTest, NoPageOpenFindsNothing) {
    const tabrix::tables::TableAtCursor found = tabrix::tables::FindTableAtCursor();
    EXPECT_FALSE(found.TableFound);
    EXPECT_EQ(found.Table, nullptr);
}

// Page b replaces page a, and the result must name b's table and hold the fixture's current page.
// Moving the caret to #p outside every table and asking again must find nothing, so no earlier
// result is reused.
TEST_F(FindTableAtCursorTest, ReadsTheActivePageAfreshOnEveryCall) {
    OpenPage("<table id=a><tr><td id=ca>A</td></tr></table>", "a.htm");
    CaretIn("#ca");
    OpenPage("<p id=p>x</p><table id=b><tr><td id=cb>B</td></tr></table>", "b.htm");
    CaretIn("#cb");
    tabrix::tables::TableAtCursor found = tabrix::tables::FindTableAtCursor();
    ASSERT_TRUE(found.TableFound);
    EXPECT_EQ(found.Table->id(), "b");
    EXPECT_EQ(found.Page.get(), &Page());

    CaretIn("#p");
    found = tabrix::tables::FindTableAtCursor();
    EXPECT_FALSE(found.TableFound);
    EXPECT_EQ(found.Table, nullptr);
}

}  // namespace
