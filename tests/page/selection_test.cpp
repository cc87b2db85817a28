// Selection and text ranges: the three kinds of selection, htmlText, pasteHTML and the active
// element that follows them.
#include <gtest/gtest.h>

#include <string>

#include "platform/page/document.h"
#include "platform/page/selector.h"
#include "platform/rt/error.h"

namespace tabrix::page {
namespace {

// Fixture that wraps each test's markup in a fixed DOCTYPE/HTML/HEAD/BODY shell, so body() reads
// back only that markup and every test works on its own freshly parsed Document.
class SelectionTest : public testing::Test {
  protected:
    void load(const std::string& body) {
        // Assigning doc destroys the previous Document, so Element or Node pointers taken before a
        // second load would point into a freed tree.
        doc = Document::Parse("<!DOCTYPE html><html><head></head><body>" + body + "</body></html>");
    }
    // A miss records a failure that names the selector, but the test goes on and nullptr is still
    // returned, so a caller that dereferences the result would crash instead of stopping cleanly.
    Element* find(std::string_view selector) {
        Element* e = QuerySelector(*doc, selector);
        EXPECT_NE(e, nullptr) << selector;
        return e;
    }
    // BODY's serialised children, in the form the expected strings use: lower-case tag names and
    // double-quoted attribute values.
    std::string body() { return doc->body()->innerHTML(); }
    // Every element's sourceIndex is its place in `all`.
    void expectOrderConsistent() {
        std::int32_t i = 0;
        for (Element* e : doc->all()) {
            // ASSERT_EQ inside a void helper returns only from the helper; the calling test keeps
            // running after a mismatch.
            ASSERT_EQ(e->sourceIndex(), i++);
        }
    }

    // Owned by the fixture; every Element and Node pointer that find hands out is valid only while
    // this Document lives.
    std::unique_ptr<Document> doc;
};

// With no call yet made to the selection, a freshly parsed page reports type "None", an empty
// htmlText and BODY as the active element.
TEST_F(SelectionTest, NewPageHasACaretInTheBody) {
    load("<p>x</p>");
    EXPECT_EQ(doc->selection().type(), "None");
    EXPECT_EQ(doc->selection().createRange().htmlText(), "");
    EXPECT_EQ(doc->activeElement(), doc->body());
}

TEST_F(SelectionTest, CaretGivesAnEmptyRangeAndPasteInsertsThere) {
    load("<p id=p>ab</p>");
    // With true the caret ends up after "ab", as the pasted result shows; setting the caret also
    // makes #p the active element.
    doc->selection().setCaretIn(find("#p"), true);
    EXPECT_EQ(doc->activeElement(), find("#p"));
    TextRange r = doc->selection().createRange();
    EXPECT_TRUE(r.isCollapsed());
    EXPECT_EQ(r.htmlText(), "");
    r.select();
    // The upper-case B comes back as lower-case b because the pasted markup is parsed into the
    // tree and serialised again, not echoed.
    r.pasteHTML("<B>x</B>");
    EXPECT_EQ(body(), "<p id=\"p\">ab<b>x</b></p>");
    // The caret stands just after the pasted content: a second paste follows the first.
    doc->selection().createRange().pasteHTML("y");
    EXPECT_EQ(body(), "<p id=\"p\">ab<b>x</b>y</p>");
}

TEST_F(SelectionTest, EmptyPasteOverACaretChangesNothing) {
    load("<p id=p>ab</p>");
    // Offset 1 of the text "ab" puts the caret between a and b; the whole document's serialisation
    // is compared, not just BODY, so a change anywhere in the page is caught.
    doc->selection().setCaret({find("#p")->firstChild(), 1});
    const std::string before = doc->serialize();
    doc->selection().createRange().pasteHTML("");
    EXPECT_EQ(doc->serialize(), before);
}

TEST_F(SelectionTest, SpanGivesItsMarkupAndPasteReplacesIt) {
    load("<p id=p>a<B>x</B>b</p>");
    // selectContents covers all of #p's children, so htmlText is #p's inner markup and the paste
    // replaces all of it while #p itself stays.
    doc->selection().selectContents(find("#p"));
    EXPECT_EQ(doc->selection().type(), "Text");
    TextRange r = doc->selection().createRange();
    EXPECT_EQ(r.htmlText(), "a<b>x</b>b");
    r.pasteHTML("<i>new</i>");
    EXPECT_EQ(body(), "<p id=\"p\"><i>new</i></p>");
}

TEST_F(SelectionTest, EmptyPasteOverASpanDeletesIt) {
    load("<div id=EdLink1><img id=EdLink2 src=\"a.gif\"></div>");
    // The range starts from the page's initial "None" selection; moveToElementText then puts it
    // over the DIV's contents, and find is used so the check does not depend on how the IMG's id
    // is written out.
    TextRange r = doc->selection().createRange();
    r.moveToElementText(find("#EdLink1"));
    r.select();
    EXPECT_NE(r.htmlText().find("src=\"a.gif\""), std::string::npos);
    // The empty paste deletes the IMG but keeps the DIV whose contents the range covered.
    r.pasteHTML("");
    EXPECT_EQ(body(), "<div id=\"EdLink1\"></div>");
}

TEST_F(SelectionTest, SpanAcrossElementsKeepsTheCutElements) {
    load("<p id=a>one two</p><p id=b>three four</p>");
    Node* one = find("#a")->firstChild();
    Node* three = find("#b")->firstChild();
    // Offsets count characters in each text node: offset 4 of "one two" falls after "one " and
    // offset 5 of "three four" after "three", so the range holds "two" and "three". Both cut P
    // elements appear in htmlText with their ids, and BODY, their common ancestor, is the
    // parentElement. The paste keeps each half left outside the range in its own P and puts X
    // between them at BODY level.
    doc->selection().setSpan({one, 4}, {three, 5});
    TextRange r = doc->selection().createRange();
    EXPECT_EQ(r.htmlText(), "<p id=\"a\">two</p><p id=\"b\">three</p>");
    EXPECT_EQ(r.parentElement(), doc->body());
    r.pasteHTML("X");
    EXPECT_EQ(body(), "<p id=\"a\">one </p>X<p id=\"b\"> four</p>");
}

TEST_F(SelectionTest, SpanInsideOneTextNode) {
    load("<p id=p>a &lt;b&gt; c</p>");
    // Offsets count decoded characters: in "a <b> c" offsets 2 to 5 cover "<b>", which htmlText
    // writes back as entities; the pasted "&amp;" becomes a single "&" character, serialised again
    // as an entity.
    doc->selection().setSpan({find("#p")->firstChild(), 2}, {find("#p")->firstChild(), 5});
    EXPECT_EQ(doc->selection().createRange().htmlText(), "&lt;b&gt;");
    doc->selection().createRange().pasteHTML("&amp;");
    EXPECT_EQ(body(), "<p id=\"p\">a &amp; c</p>");
}

// A selected picture is a control: no text range, so an assignment from createRange fails and
// leaves the old range, and nothing can be pasted through it.
TEST_F(SelectionTest, ControlSelectionGivesNoTextRange) {
    load("<div id=d><img id=i src=a.gif></div>");
    TextRange kept = doc->selection().createRange();
    kept.moveToElementText(find("#d"));
    // Selecting the IMG as a control makes the selection's type "Control" with the IMG as
    // controlElement.
    doc->selection().selectControl(find("#i"));
    EXPECT_EQ(doc->selection().type(), "Control");
    EXPECT_EQ(doc->selection().controlElement(), find("#i"));
    try {
        // createRange throws before the assignment happens, so kept still holds its earlier range
        // over #d's contents, which is why its htmlText is the IMG.
        kept = doc->selection().createRange();
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrTypeMismatch);
    }
    EXPECT_EQ(kept.htmlText(), "<img id=\"i\" src=\"a.gif\">");
    // The active element is #d, the picture's container, not the IMG itself.
    EXPECT_EQ(doc->activeElement(), find("#d"));
}

TEST_F(SelectionTest, MoveToElementTextOfAPictureSpansThePicture) {
    load("<div id=d>a<img id=i src=\"\">b</div>");
    TextRange r = doc->selection().createRange();
    // On a void element moveToElementText spans the element itself, since it has no contents, so
    // enclosedElement is the IMG and the paste swaps it for the new IMG, leaving the text "a" and
    // "b" on either side.
    r.moveToElementText(find("#i"));
    EXPECT_EQ(r.enclosedElement(), find("#i"));
    EXPECT_EQ(r.htmlText(), "<img id=\"i\" src=\"\">");
    r.pasteHTML("<img src=\"b.gif\">");
    EXPECT_EQ(find("#d")->innerHTML(), "a<img src=\"b.gif\">b");
}

// One row of the Paste suite: the page body, the element whose first text node takes the caret,
// the character offset there, the markup pasted and the BODY innerHTML it must give.
struct PasteCase {
    const char* name;
    const char* body;
    const char* caretIn;  // selector of the element holding the caret's text
    std::size_t offset;   // in its first text node
    const char* html;
    const char* expected;
};

// Takes a PasteCase and has no fixture state; each case parses its own Document.
class Paste : public testing::TestWithParam<PasteCase> {};

// Markup that cannot stand where it lands splits its container, so the saved page parses back
// to the same tree.
TEST_P(Paste, SplitsWhatCannotHoldIt) {
    const PasteCase& c = GetParam();
    // This shell leaves out HTML, HEAD and the closing tags for the parser to supply;
    // holder->firstChild() must be a text node for the offset to count characters.
    auto doc = Document::Parse(std::string("<!DOCTYPE html><body>") + c.body);
    Element* holder = QuerySelector(*doc, c.caretIn);
    ASSERT_NE(holder, nullptr);
    doc->selection().setCaret({holder->firstChild(), c.offset});
    doc->selection().createRange().pasteHTML(c.html);
    const std::string page = doc->body()->innerHTML();
    EXPECT_EQ(page, c.expected);
    // Parsing the saved page again and getting the same markup shows the split left nothing the
    // parser would rearrange, such as a TABLE inside a P.
    auto again = Document::Parse(std::string("<!DOCTYPE html><body>") + page);
    EXPECT_EQ(again->body()->innerHTML(), page);
}

// In TableInParagraph "abcd" is cut at offset 2 and both P halves carry class="x"; in
// DivInBoldInParagraph the id stays on the first P only and the B is split too, so "y" stays bold.
// At offset 0 no empty P is left before the table, a TD can hold a TABLE so the cell is not split,
// a link inside a link splits the outer A in two, and inline B needs no split. The lambda turns
// each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Editor, Paste,
    testing::Values(
        PasteCase{"TableInParagraph", "<p class=x>abcd</p>", "p", 2,
                  "<TABLE><TR><TD>1</TD></TR></TABLE>",
                  "<p class=\"x\">ab</p><table><tbody><tr><td>1</td></tr></tbody></table>"
                  "<p class=\"x\">cd</p>"},
        PasteCase{"DivInBoldInParagraph", "<p id=k>a<b>xy</b>c</p>", "b", 1, "<div>D</div>",
                  "<p id=\"k\">a<b>x</b></p><div>D</div><p><b>y</b>c</p>"},
        PasteCase{"TableAtStartOfParagraphLeavesNoEmptyHalf", "<p id=k>abc</p>", "p", 0,
                  "<table><tr><td>1</table>",
                  "<table><tbody><tr><td>1</td></tr></tbody></table><p id=\"k\">abc</p>"},
        PasteCase{"LinkInLink", "<a href=a>xy</a>", "a", 1, "<a href=b>L</a>",
                  "<a href=\"a\">x</a><a href=\"b\">L</a><a href=\"a\">y</a>"},
        PasteCase{"TableInCellStaysInTheCell", "<table><tr><td>ab</td></tr></table>", "td", 1,
                  "<table><tr><td>in</table>",
                  "<table><tbody><tr><td>a<table><tbody><tr><td>in</td></tr></tbody></table>b"
                  "</td></tr></tbody></table>"},
        PasteCase{"InlineInParagraphNoSplit", "<p>ab</p>", "p", 1, "<b>B</b>",
                  "<p>a<b>B</b>b</p>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, SourceIndexAgreesWithAllAfterPastesAndRemovals) {
    // sourceIndex is checked against all() after three edits: a table pasted into a P, which
    // splits it, a cell's contents replaced, and the whole table removed, after which #c no longer
    // matches.
    load("<p id=p>ab</p><table id=t><tr><td id=c>x</td></tr></table>");
    doc->selection().setCaret({find("#p")->firstChild(), 1});
    doc->selection().createRange().pasteHTML("<table><tr><td>1</td><td>2</td></tr></table>");
    expectOrderConsistent();
    doc->selection().selectContents(find("#c"));
    doc->selection().createRange().pasteHTML("<div><span>s</span></div>");
    expectOrderConsistent();
    find("#t")->setOuterHTML("");
    expectOrderConsistent();
    EXPECT_EQ(QuerySelector(*doc, "#c"), nullptr);
}

// The selection of a removed part of the page falls back to the start of the body.
TEST_F(SelectionTest, SelectionInRemovedContentFallsBack) {
    load("<div id=d><p id=p>x</p></div>");
    doc->selection().selectContents(find("#p"));
    // Removing #d takes the selected #p with it.
    find("#d")->setOuterHTML("");
    EXPECT_EQ(doc->selection().type(), "None");
    EXPECT_EQ(doc->activeElement(), doc->body());
    // With BODY now empty, the fallback caret at its start makes "ok" the whole body.
    doc->selection().createRange().pasteHTML("ok");
    EXPECT_EQ(body(), "ok");
}

TEST_F(SelectionTest, ActiveElementCanBeFixedUntilTheSelectionMoves) {
    load("<table><tr><td id=c>x</td></tr></table><p id=p>y</p>");
    // The caret placed in #c makes the cell the active element.
    doc->selection().setCaretIn(find("#c"), false);
    EXPECT_EQ(doc->activeElement(), find("#c"));
    // find("tbody") finds the TBODY the parser added, as none is in the markup; setActiveElement
    // overrides the selection's choice, even with nullptr.
    doc->setActiveElement(find("tbody"));
    EXPECT_EQ(doc->activeElement(), find("tbody"));
    doc->setActiveElement(nullptr);
    EXPECT_EQ(doc->activeElement(), nullptr);
    // Moving the selection replaces the override with the newly selected element.
    doc->selection().selectContents(find("#p"));
    EXPECT_EQ(doc->activeElement(), find("#p"));
}

TEST_F(SelectionTest, SpanOverADeepPage) {
    std::string deep;
    // 5000 unclosed nested DIVs, with "end" as the text of the innermost one.
    for (int i = 0; i < 5000; ++i) {
        deep += "<div>";
    }
    load("<p id=a>start</p>" + deep + "end");
    Node* end = QuerySelector(*doc, "#a")->nextSibling();
    // Walks first children down to the text "end", where the loop stops as a text node has no
    // child.
    while (end->firstChild()) {
        end = end->firstChild();
    }
    // The span runs from offset 2 of "start" to offset 1 of "end".
    doc->selection().setSpan({find("#a")->firstChild(), 2}, {end, 1});
    const std::string html = doc->selection().createRange().htmlText();
    // The first 22 characters are the cut P with "art" (10 for the start tag, 3 for the text, 4
    // for the end tag) and the opening of the first DIV.
    EXPECT_EQ(html.substr(0, 22), "<p id=\"a\">art</p><div>");
    EXPECT_NE(html.find("<div>e</div></div>"), std::string::npos);
    doc->selection().createRange().pasteHTML("");
    // Deleting the span leaves "st" from the P and "nd" from the innermost DIV.
    EXPECT_EQ(doc->body()->textContent(), "stnd");
}

// The road of picking a picture through a hidden placeholder: paste a DIV, put an IMG in it,
// select the IMG, let the editor set its source, read the DIV's markup, empty the DIV.
TEST_F(SelectionTest, PlaceholderRoad) {
    load("<p id=p>ab</p>");
    doc->selection().setCaret({find("#p")->firstChild(), 1});
    TextRange r = doc->selection().createRange();
    r.select();
    // The DIV pasted at offset 1 of "ab" cannot stand in a P, so it splits the P into "a" and "b",
    // as the final body shows; the second P gets no id.
    r.pasteHTML("<DIV ID=EdLink1 style='visibility:hidden; position:absolute;'></DIV>");
    // all().tags("DIV") narrows the collection to DIV elements before item looks the id up among
    // them.
    doc->all().tags("DIV").item("EdLink1")->insertAdjacentHTML("AfterBegin",
                                                               "<IMG ID=EdLink2 SRC=''>");
    TextRange step4 = doc->selection().createRange();
    step4.moveToElementText(doc->all().tags("IMG").item("EdLink2"));
    step4.select();
    // The range over the IMG encloses it, so enclosedElement returns the IMG.
    Element* placeholder = doc->selection().createRange().enclosedElement();
    ASSERT_NE(placeholder, nullptr);
    // The space in the source is written out as it stands, as the expected htmlText shows.
    placeholder->setAttribute("src", "images/a b.gif");  // as the editor's picture dialog does
    doc->selection().selectControl(placeholder);
    TextRange step7 = step4;
    // With a control selected createRange throws, so step7 keeps the copy of step4's range it was
    // given.
    EXPECT_THROW(step7 = doc->selection().createRange(), rt::Error);
    // Moved onto the DIV's contents, the range's htmlText is the IMG with its new source, and the
    // empty paste empties the DIV without removing it.
    step7.moveToElementText(doc->body()->all().tags("DIV").item("EdLink1"));
    step7.select();
    EXPECT_EQ(step7.htmlText(), "<img id=\"EdLink2\" src=\"images/a b.gif\">");
    step7.pasteHTML("");
    EXPECT_EQ(body(),
              "<p id=\"p\">a</p><div id=\"EdLink1\" style=\"visibility:hidden; "
              "position:absolute;\"></div><p>b</p>");
}

TEST_F(SelectionTest, PastedTableWithAllItsSections) {
    load("<div id=d>x</div>");
    // The caret goes to the end of #d's contents, after "x".
    doc->selection().setCaretIn(find("#d"), true);
    // The bare TR after THEAD gets a TBODY of its own, so the children read CAPTION, COLGROUP,
    // THEAD, then two TBODYs, then TFOOT.
    doc->selection().createRange().pasteHTML(
        "<TABLE id=t><CAPTION>c</CAPTION><COLGROUP><COL></COLGROUP><THEAD><TR><TD>h</THEAD>"
        "<TR><TD>1</TD></TR><TBODY><TR><TD>2</TBODY><TFOOT><TR><TD>f</TFOOT></TABLE>");
    std::vector<std::string> tags;
    for (Element* e : find("#t")->children()) {
        tags.push_back(e->tagName());
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"CAPTION", "COLGROUP", "THEAD", "TBODY", "TBODY",
                                              "TFOOT"}));
    // The element before the first TBODY is no table here.
    Element* tbody = find("#t tbody");
    // find("#t tbody") gives the first TBODY, the added one; the element just before it in all()
    // is the TD "h" that ends the THEAD.
    EXPECT_EQ(doc->all().item(tbody->sourceIndex() - 1)->tagName(), "TD");
    expectOrderConsistent();
}

TEST_F(SelectionTest, PasteIsTraced) {
    load("<p id=p>x</p>");
    std::vector<std::string> pasted;
    // The hook keeps only paste events and records their text as passed, so "<TABLE>" is logged as
    // written, not as the tree it becomes.
    doc->setTraceHook([&](const TraceEvent& e) {
        if (e.kind == TraceEvent::Kind::kPaste) {
            pasted.push_back(e.text);
        }
    });
    doc->selection().createRange().pasteHTML("<TABLE>");
    // An empty paste is traced as well, in call order after the first.
    doc->selection().createRange().pasteHTML("");
    EXPECT_EQ(pasted, (std::vector<std::string>{"<TABLE>", ""}));
}

}  // namespace
}  // namespace tabrix::page
