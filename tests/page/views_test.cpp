// Typed views of tables, rows, cells and pictures, and the selector the console finds them by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/page/document.h"
#include "platform/page/image.h"
#include "platform/page/selector.h"
#include "platform/page/table.h"
#include "platform/rt/error.h"

namespace tabrix::page {
namespace {

// One page serves every test here. Table t has its foot before its head in the markup, a row r1
// outside any section, a nested table n inside cell c2, and an explicit tbody holding r2. A
// picture and a two-item list follow the table.
constexpr const char* kTables =
    "<table id=t border=2 bgcolor=#FFFFFF>"
    "<tfoot><tr id=f><td id=fc>f</td></tr></tfoot>"
    "<thead><tr id=h><th>h</th></tr></thead>"
    "<tr id=r1><td id=c1>&nbsp;</td><td id=c2><table id=n><tr id=nr><td>n</td></tr></table></td>"
    "</tr><tbody><tr id=r2><td class=\"odd x\">2</td></tr></tbody></table>"
    "<p><img id=i src=\"HTTP://Example.com/A b.gif\"></p><ul><li>1</li><li>2</li></ul>";

std::unique_ptr<Document> Page() {
    return Document::Parse(std::string("<!DOCTYPE html><body>") + kTables);
}

// Collects the id of each element in the order the collection yields them, so an expected order
// can be compared in one line.
std::vector<std::string> Ids(const ElementCollection& items) {
    std::vector<std::string> ids;
    for (Element* e : items) {
        ids.push_back(e->id());
    }
    return ids;
}

TEST(TableView, RowsOfItsOwnSectionsOnly) {
    auto doc = Page();
    Table table(doc->all().item("t"));
    // Rows come as head, body, foot whatever their order in the markup, and the nested table's row
    // nr is not among them. A row's cells likewise stop at the row's own cells.
    EXPECT_EQ(Ids(table.rows()), (std::vector<std::string>{"h", "r1", "r2", "f"}));
    EXPECT_EQ(Ids(TableRow(doc->all().item("r1")).cells()), (std::vector<std::string>{"c1", "c2"}));
    // innerHTML gives the entity text '&nbsp;' back, not a raw no-break space.
    EXPECT_EQ(TableCell(doc->all().item("c1")).innerHTML(), "&nbsp;");
}

TEST(TableView, WritesTheAttributesAndClearsWithEmptyText) {
    auto doc = Page();
    Table table(doc->all().item("t"));
    EXPECT_EQ(table.border(), "2");
    // Numbers are written as their decimal text, -1 and 0 included, and an empty colour removes
    // bgcolor altogether. As the expected start tag shows, attributes already present keep their
    // place and new ones are appended in the order they are set.
    table.setBorder(-1);
    table.setCellPadding(4);
    table.setCellSpacing(0);
    table.setBgColor("");
    table.setBorderColorLight("#C0C0C0");
    const std::string html = doc->all().item("t")->outerHTML();
    EXPECT_EQ(html.substr(0, html.find('>') + 1),
              "<table id=\"t\" border=\"-1\" cellpadding=\"4\" cellspacing=\"0\" "
              "bordercolorlight=\"#C0C0C0\">");
}

// Pairs an element id with a function that builds one view over that element, so a single loop can
// try each view on an element of the wrong kind.
struct WrongKind {
    const char* id;
    int (*make)(Element*);
};

TEST(TableView, FailsForTheWrongElement) {
    auto doc = Page();
    // Each lambda builds the view and discards it, with the comma operator giving back 0. Having
    // no captures, the lambdas convert to plain function pointers through unary plus.
    const auto table = [](Element* e) { return (Table(e), 0); };
    const auto row = [](Element* e) { return (TableRow(e), 0); };
    const auto cell = [](Element* e) { return (TableCell(e), 0); };
    const auto image = [](Element* e) { return (Image(e), 0); };
    for (const WrongKind& c : {WrongKind{"r1", +table}, WrongKind{"t", +row},
                               WrongKind{"r1", +cell}, WrongKind{"c1", +image}}) {
        try {
            c.make(doc->all().item(c.id));
            ADD_FAILURE() << c.id;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), rt::kErrTypeMismatch) << c.id;
        }
    }
    // A null element is a different failure from a wrong one: object required rather than type
    // mismatch.
    try {
        Table(nullptr);
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrObjectRequired);
    }
    // A header cell is accepted as a table cell.
    EXPECT_NO_THROW(TableCell(QuerySelector(*doc, "th")));
}

// The picture's source is the attribute's text as written, and as it stands in the markup.
TEST(ImageView, SourceAsWritten) {
    auto doc = Page();
    Image img(doc->all().item("i"));
    EXPECT_EQ(img.src(), "HTTP://Example.com/A b.gif");
    // The table's parent is the body, whose markup also holds the picture. Finding src there shows
    // that the upper-case scheme and the space were neither normalised nor escaped.
    EXPECT_NE(doc->all().item("t")->parentElement()->outerHTML().find(img.src()),
              std::string::npos);
}

struct SelectorCase {
    const char* selector;
    const char* id;  // of the first match; "" for none
};

class Selector : public testing::TestWithParam<SelectorCase> {};

// Each case runs QuerySelector on a fresh page and compares the id of the single result, with an
// empty string standing for null.
TEST_P(Selector, FirstMatchInDocumentOrder) {
    auto doc = Page();
    Element* e = QuerySelector(*doc, GetParam().selector);
    EXPECT_EQ(e ? e->id() : "", GetParam().id);
}

// Tag names match without regard to case. The row r1, written directly in the table, sits in a
// tbody the parser adds: 'table#t > tbody > tr' finds r1, '#t>tr' finds nothing, and the explicit
// tbody is the second of its type. Only two list items exist, so a third matches none. Leading,
// trailing and repeated spaces are ignored.
INSTANTIATE_TEST_SUITE_P(
    Subset, Selector,
    testing::Values(SelectorCase{"TD", "fc"}, SelectorCase{"tr", "f"}, SelectorCase{"#r2", "r2"},
                    SelectorCase{"td.odd", ""}, SelectorCase{".x", ""}, SelectorCase{"#n td", ""},
                    SelectorCase{"table#t > tbody > tr", "r1"},
                    SelectorCase{"#t tbody:nth-of-type(2) > tr", "r2"},
                    SelectorCase{"td > table tr", "nr"}, SelectorCase{"#t>tr", ""},
                    SelectorCase{"p img", "i"}, SelectorCase{"ul li:nth-of-type(3)", ""},
                    SelectorCase{"*#c2", "c2"}, SelectorCase{"  #t   #c2 ", "c2"}));

TEST(Selector, ClassesAmongSeveral) {
    auto doc = Page();
    Element* e = QuerySelector(*doc, "td.odd.x");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->innerHTML(), "2");
    EXPECT_EQ(QuerySelector(*doc, "li:nth-of-type(2)")->innerHTML(), "2");
}

// Every text outside the accepted grammar throws invalid call rather than returning null: empty or
// blank text, dangling combinators, attribute selectors, groups, other pseudo-classes, nth-of-type
// with a keyword, and a bare or doubled '#' or '.'.
TEST(Selector, OutsideTheSubsetFails) {
    auto doc = Page();
    for (const char* bad : {"", "  ", "td >", "> td", "a[href]", "td,th", "li:first-child",
                            "li:nth-of-type(odd)", "#", ".", "td..x"}) {
        try {
            QuerySelector(*doc, bad);
            ADD_FAILURE() << bad;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), rt::kErrInvalidCall) << bad;
        }
    }
}

}  // namespace
}  // namespace tabrix::page
