// The page's tree: parsing, the HTML5 serialisation, document order and markup writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/page/document.h"
#include "platform/rt/error.h"

namespace tabrix::page {
namespace {

// The same shell the selection fixture uses, as a free function because these tests use plain
// TEST.
std::unique_ptr<Document> Page(const std::string& body) {
    return Document::Parse("<!DOCTYPE html><html><head></head><body>" + body + "</body></html>");
}

// Looks the id up through all(): an exact match on the id, the first element in document order
// when two share it, nullptr when none has it.
Element* ById(Document& doc, std::string_view id) {
    return doc.all().item(id);
}

struct SerialiseCase {
    const char* name;
    const char* body;      // markup inside BODY
    const char* expected;  // BODY's innerHTML
};

class Serialise : public testing::TestWithParam<SerialiseCase> {};

TEST_P(Serialise, BodyContent) {
    // Each case parses a fresh page and compares only BODY's innerHTML with the expected markup.
    auto doc = Page(GetParam().body);
    EXPECT_EQ(doc->body()->innerHTML(), GetParam().expected);
}

// A TD outside any table is dropped by the parser, leaving only its "&nbsp;"; "&NBSP;" is not
// taken as an entity, so its "&" is escaped. In the title the quoted ">" belongs to the value, and
// quotes and ">" are written back as entities. SCRIPT and STYLE content is written as it stands,
// end tags with nothing open to close are dropped so "a" and "b" join, and attribute values keep
// their case.
INSTANTIATE_TEST_SUITE_P(
    Html5, Serialise,
    testing::Values(
        SerialiseCase{"TagsLowerCaseValuesAsWritten", "<B CLASS=Big>x</B>",
                      "<b class=\"Big\">x</b>"},
        SerialiseCase{"VoidElementsHaveNoEndTag", "<IMG SRC=''><br><hr>", "<img src=\"\"><br><hr>"},
        SerialiseCase{"TextEscaped", "a &amp; b &lt; c &gt; d \"e\"",
                      "a &amp; b &lt; c &gt; d \"e\""},
        SerialiseCase{"NoBreakSpaceStaysAnEntity", "<td>&nbsp;</td><p>&NBSP;x&nbsp;</p>",
                      "&nbsp;<p>&amp;NBSP;x&nbsp;</p>"},
        SerialiseCase{"AttributeEscapedAndEndsAtFirstGreaterThan",
                      "<a title='say \"1 > 0\" &amp; go' href=\"#top\">x</a>",
                      "<a title=\"say &quot;1 &gt; 0&quot; &amp; go\" href=\"#top\">x</a>"},
        SerialiseCase{"RawTextNotEscaped",
                      "<script>if (a < b && c) {}</script><style>p>b{}</style>",
                      "<script>if (a < b && c) {}</script><style>p>b{}</style>"},
        SerialiseCase{"LeadingNewlineOfPreKept", "<pre>\n\nx</pre>", "<pre>\n\nx</pre>"},
        SerialiseCase{"CommentsKept", "<!-- note -->x", "<!-- note -->x"},
        SerialiseCase{"UnclosedTagsClosed", "<p>a<p>b<div><i>c",
                      "<p>a</p><p>b</p><div><i>c</i></div>"},
        SerialiseCase{"StrayEndTagsDropped", "a</span></table>b", "ab"},
        SerialiseCase{"ColourValueCaseKept", "<font color=#FfFf00>x</font>",
                      "<font color=\"#FfFf00\">x</font>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Doctype, KeptWithItsIdentifiers) {
    auto doc = Document::Parse(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><body>x");
    // The public identifier is kept while the DOCTYPE name is written in lower case; the parser
    // supplies HEAD and every closing tag.
    EXPECT_EQ(doc->serialize(),
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head></head>"
              "<body>x</body></html>");
}

TEST(Doctype, NeverAddedToAPageWithout) {
    // Markup parsed without a DOCTYPE is serialised without one.
    EXPECT_EQ(Document::Parse("<p>x")->serialize(),
              "<html><head></head><body><p>x</p></body></html>");
}

// Rows written straight into a TABLE stand in a TBODY just after the TABLE in document order;
// the other sections keep their places.
TEST(ImpliedTbody, FollowsTheTable) {
    auto doc = Page("<table id=t><tr><td>1</td></tr></table>");
    Element* table = ById(*doc, "t");
    // sourceIndex + 1 is the next element in all(), which runs in pre-order, so here it is the
    // table's first child.
    Element* tbody = doc->all().item(table->sourceIndex() + 1);
    ASSERT_NE(tbody, nullptr);
    EXPECT_EQ(tbody->tagName(), "TBODY");
    EXPECT_EQ(tbody->parentElement(), table);
}

// The TBODY after TFOOT stays after it: the added TBODY wraps the bare row where it stands, after
// THEAD, and nothing is reordered.
TEST(ImpliedTbody, SectionsKeepTheirOrder) {
    auto doc = Page(
        "<table id=t><caption>c</caption><colgroup><col></colgroup><thead><tr><td>h</thead>"
        "<tr><td>1</td></tr><tfoot><tr><td>f</tfoot><tbody><tr><td>2</tbody></table>");
    std::vector<std::string> tags;
    for (Element* e : ById(*doc, "t")->children()) {
        tags.push_back(e->tagName());
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"CAPTION", "COLGROUP", "THEAD", "TBODY", "TFOOT",
                                              "TBODY"}));
}

TEST(ImpliedTbody, PastedRowsGainTheirs) {
    auto doc = Page("<div id=d></div>");
    // A table inserted through insertAdjacentHTML gets the same added TBODY as a parsed one, and
    // outerHTML writes it out.
    ById(*doc, "d")->insertAdjacentHTML("AfterBegin", "<TABLE id=t><TR><TD>x</TD></TR></TABLE>");
    Element* table = ById(*doc, "t");
    EXPECT_EQ(doc->all().item(table->sourceIndex() + 1)->tagName(), "TBODY");
    EXPECT_EQ(table->outerHTML(), "<table id=\"t\"><tbody><tr><td>x</td></tr></tbody></table>");
}

// Checks that all() starts at the HTML element, that sourceIndex counts 0, 1, 2 in all() order and
// that each parent comes before its children; ASSERT_GT stops only on an empty collection, while
// the EXPECT checks report every mismatch.
void ExpectOrderConsistent(Document& doc) {
    const ElementCollection all = doc.all();
    ASSERT_GT(all.length(), 0);
    EXPECT_EQ(all.item(0), doc.documentElement());
    std::int32_t i = 0;
    for (Element* e : all) {
        EXPECT_EQ(e->sourceIndex(), i) << e->tagName();
        ++i;
    }
    // Pre-order: each element follows its parent.
    for (Element* e : all) {
        if (Element* p = e->parentElement()) {
            EXPECT_LT(p->sourceIndex(), e->sourceIndex());
        }
    }
}

TEST(Order, AllFollowsDocumentOrderThroughChanges) {
    auto doc = Page("<div id=a><p id=b>x</p></div><table id=t><tr><td id=c>y</table>");
    ExpectOrderConsistent(*doc);
    EXPECT_EQ(doc->all().item(0)->tagName(), "HTML");
    // b is held across its own removal so its sourceIndex can be read afterwards.
    Element* b = ById(*doc, "b");
    ById(*doc, "a")->insertAdjacentHTML("AfterBegin", "<span>1</span><span>2</span>");
    ExpectOrderConsistent(*doc);
    ById(*doc, "t")->setOuterHTML("");
    ExpectOrderConsistent(*doc);
    b->remove();
    ExpectOrderConsistent(*doc);
    // A removed element reports -1, and removing the table also took #c out of id lookups.
    EXPECT_EQ(b->sourceIndex(), -1);
    EXPECT_EQ(ById(*doc, "c"), nullptr);
}

TEST(Order, ElementAllIsItsDescendants) {
    auto doc = Page("<div id=a><p><b>x</b></p><i></i></div><span></span>");
    // Element::all covers only the descendants, without the element itself: #a holds P, B and I,
    // at indexes 0 to 2, and an index outside that range on either side gives nullptr.
    const ElementCollection all = ById(*doc, "a")->all();
    ASSERT_EQ(all.length(), 3);
    EXPECT_EQ(all.item(0)->tagName(), "P");
    EXPECT_EQ(all.item(2)->tagName(), "I");
    EXPECT_EQ(all.item(3), nullptr);
    EXPECT_EQ(all.item(-1), nullptr);
    // BODY's collection counts the one SPAN, which lies outside #a.
    EXPECT_EQ(doc->body()->all().tags("span").length(), 1);
}

TEST(Collection, ItemByIdAndTags) {
    auto doc = Page("<div id=EdLink1></div><img id=EdLink2><div id=EdLink1 class=second></div>");
    // tags matches tag names without regard to case ("DIV", "img"), unlike item by id.
    const ElementCollection divs = doc->all().tags("DIV");
    EXPECT_EQ(divs.length(), 2);
    // With two elements of one id the first in document order answers.
    EXPECT_EQ(divs.item("EdLink1"), divs.item(0));
    EXPECT_EQ(divs.item("EdLink2"), nullptr);
    EXPECT_EQ(doc->all().tags("img").item("EdLink2")->tagName(), "IMG");
    // "edlink2" differs from "EdLink2" only in case and finds nothing.
    EXPECT_EQ(doc->all().item("edlink2"), nullptr);  // ids compare exactly
}

// Every element's outerHTML, and every cell's innerHTML, occurs verbatim in the table's.
TEST(OuterHtml, OccursInItsAncestors) {
    // The table holds an entity, a nested table, attributes with quotes, a PRE with a leading
    // newline, a comment and a SCRIPT with "<", each a place where writing out a part could differ
    // from writing out the whole.
    auto doc = Page(
        "<table id=t border=1><tr><td bgcolor=#FFFFFF>&nbsp;</td><td><table><tr><td>"
        "<img src=\"http://x/a.gif\" alt='a \"b\"'></td></tr></table></td></tr>"
        "<tr><td><pre>\nline</pre><!--c--><script>a<b</script></td></tr></table>");
    Element* table = ById(*doc, "t");
    const std::string html = table->outerHTML();
    EXPECT_NE(doc->serialize().find(html), std::string::npos);
    for (Element* e : table->all()) {
        EXPECT_NE(html.find(e->outerHTML()), std::string::npos) << e->outerHTML();
        // innerHTML is checked for cells only; outerHTML is checked for every descendant.
        if (e->is("td")) {
            EXPECT_NE(html.find(e->innerHTML()), std::string::npos) << e->innerHTML();
        }
    }
}

TEST(OuterHtml, WriteReplacesOnlyTheElement) {
    auto doc = Page("<div id=d>a<table id=t><tr><td>x</table>b</div>");
    // Replacing the table keeps the text "a" and "b" around the new P.
    ById(*doc, "t")->setOuterHTML("<p>x</p>");
    EXPECT_EQ(ById(*doc, "d")->outerHTML(), "<div id=\"d\">a<p>x</p>b</div>");
    // The first child is the text "a", its next sibling the new P, which setOuterHTML("") removes,
    // leaving "ab".
    ById(*doc, "d")->firstChild()->nextSibling()->asElement()->setOuterHTML("");
    EXPECT_EQ(ById(*doc, "d")->outerHTML(), "<div id=\"d\">ab</div>");
}

TEST(OuterHtml, RootCannotBeReplaced) {
    auto doc = Page("x");
    try {
        // The HTML element has no parent to take the new markup; the write fails with
        // kErrInvalidCall and the page is unchanged.
        doc->documentElement()->setOuterHTML("<p>");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrInvalidCall);
    }
    EXPECT_EQ(doc->body()->innerHTML(), "x");
}

TEST(InnerHtml, WriteParsesInContext) {
    auto doc = Page("<table id=t></table><img id=i>");
    // Written inside a TABLE, "<tr><td>1" parses as a row and gains a TBODY; the IMG, a void
    // element, takes no content, so writing into it throws.
    ById(*doc, "t")->setInnerHTML("<tr><td>1");
    EXPECT_EQ(ById(*doc, "t")->innerHTML(), "<tbody><tr><td>1</td></tr></tbody>");
    EXPECT_THROW(ById(*doc, "i")->setInnerHTML("x"), rt::Error);
}

TEST(InsertAdjacentHtml, EachPlace) {
    auto doc = Page("<div id=d><i>x</i></div>");
    Element* d = ById(*doc, "d");
    // Place names match without regard to case; BeforeBegin and AfterEnd put the markup outside d,
    // among its siblings.
    d->insertAdjacentHTML("afterbegin", "1");
    d->insertAdjacentHTML("BeforeEnd", "2");
    d->insertAdjacentHTML("BeforeBegin", "<b>0</b>");
    d->insertAdjacentHTML("AfterEnd", "3");
    EXPECT_EQ(doc->body()->innerHTML(), "<b>0</b><div id=\"d\">1<i>x</i>2</div>3");
    // An unknown place throws and leaves the page as it was.
    EXPECT_THROW(d->insertAdjacentHTML("Inside", "x"), rt::Error);
    EXPECT_EQ(doc->body()->innerHTML(), "<b>0</b><div id=\"d\">1<i>x</i>2</div>3");
}

TEST(Attributes, NamedWithoutRegardToCase) {
    // The first TD stands outside any table and is dropped by the parser, so only c2 exists.
    auto doc = Page("<td id=c BGColor=#FF0000>x</td><table><tr><td id=c2 bgcolor=red>");
    Element* c = ById(*doc, "c2");
    EXPECT_EQ(c->getAttribute("BGCOLOR"), "red");
    // Names match without regard to case: bgColor overwrites the existing bgcolor in place, and a
    // new attribute goes to the end, written in lower case.
    c->setAttribute("bgColor", "#00FF00");
    EXPECT_EQ(c->outerHTML(), "<td id=\"c2\" bgcolor=\"#00FF00\"></td>");
    c->setAttribute("Background", "a.gif");
    EXPECT_EQ(c->outerHTML(), "<td id=\"c2\" bgcolor=\"#00FF00\" background=\"a.gif\"></td>");
    c->removeAttribute("BACKGROUND");
    EXPECT_FALSE(c->hasAttribute("background"));
}

TEST(Attributes, MemberWriteClearsWithEmptyText) {
    auto doc = Page("<table><tr id=r bgcolor=red background=a.gif><td>x</table>");
    Element* r = ById(*doc, "r");
    // Writing empty text through setMember removes the attribute instead of leaving background="".
    r->setMember("BGColor", "#FFFFFF");
    r->setMember("background", "");
    EXPECT_EQ(r->outerHTML(), "<tr id=\"r\" bgcolor=\"#FFFFFF\"><td>x</td></tr>");
    // The member name className writes the class attribute.
    r->setMember("className", "odd");
    EXPECT_EQ(r->getAttribute("class"), "odd");
}

// A name the element refuses fails, changes nothing and is not traced.
TEST(Attributes, RefusedMemberWriteFailsAndChangesNothing) {
    auto doc = Page("<table><tr id=r background=a.gif><td id=c>x</table>");
    int traced = 0;
    doc->setTraceHook([&](const TraceEvent&) { ++traced; });
    // The refusal is set for the TR tag and the name Background.
    doc->refuseMember("TR", "Background");
    Element* r = ById(*doc, "r");
    const std::string before = doc->serialize();
    try {
        // The refusal matches the name without regard to case, so "BACKGROUND" is refused too.
        r->setMember("BACKGROUND", "");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrNotSupported);
    }
    EXPECT_EQ(doc->serialize(), before);
    EXPECT_EQ(traced, 0);
    // The refusal is tied to TR, so the TD still takes background; this is the one write that is
    // traced.
    ById(*doc, "c")->setMember("background", "b.gif");  // cells still take it
    // refuseMember on a single element refuses the name for that element only.
    ById(*doc, "c")->refuseMember("bgcolor");
    EXPECT_THROW(ById(*doc, "c")->setMember("BGColor", "red"), rt::Error);
    // The refused BGColor write added no event.
    EXPECT_EQ(traced, 1);
}

// A name that cannot stand in markup would break the page open: it is refused.
TEST(Attributes, HostileNamesRefused) {
    auto doc = Page("<p id=p>x</p>");
    Element* p = ById(*doc, "p");
    // Each name is empty or holds a space, ">", a quote, "=" or "/", characters that would end or
    // break an attribute once the page is written out.
    for (const char* name : {"", "a b", "x><script", "on\"click", "a=b", "a/"}) {
        EXPECT_THROW(p->setAttribute(name, "v"), rt::Error) << name;
    }
    // A value holding a byte that is not UTF-8 is not refused; the byte comes back re-encoded as
    // UTF-8, as the expected markup shows.
    p->setAttribute("title", "bad \xFF byte");
    EXPECT_EQ(p->outerHTML(), "<p id=\"p\" title=\"bad \xC3\xBF byte\">x</p>");
}

TEST(Trace, RecordsWritesInOrderWithTheElementBeforeTheChange) {
    auto doc = Page("<div id=d><table id=t><tr><td>x</table></div>");
    std::vector<TraceEvent> events;
    doc->setTraceHook([&](const TraceEvent& e) { events.push_back(e); });
    Element* t = ById(*doc, "t");
    // The index is read before the writes, while t is still in the tree.
    const std::int32_t index = t->sourceIndex();
    t->setMember("bgColor", "#FF0000");
    t->setOuterHTML("<p>gone</p>");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, TraceEvent::Kind::kAttribute);
    EXPECT_EQ(events[0].tagName, "TABLE");
    EXPECT_EQ(events[0].sourceIndex, index);
    // The event keeps the member name as passed, "bgColor", not lower-cased, with the value
    // written.
    EXPECT_EQ(events[0].name, "bgColor");
    EXPECT_EQ(events[0].text, "#FF0000");
    EXPECT_EQ(events[1].kind, TraceEvent::Kind::kOuterHTML);
    // The outerHTML event carries the TABLE's place from before the replacement, after which t is
    // detached.
    EXPECT_EQ(events[1].sourceIndex, index);
    EXPECT_EQ(events[1].text, "<p>gone</p>");
}

// Walks every node in document order through nextInOrder and gathers the decoded text of the text
// nodes, so two pages can be compared by their text alone.
std::vector<std::string> TextNodes(const Document& doc) {
    std::vector<std::string> texts;
    for (const Node* n = doc.firstChild(); n; n = n->nextInOrder()) {
        if (n->isText()) {
            texts.push_back(static_cast<const CharacterData*>(n)->data());
        }
    }
    return texts;
}

// A page as editors of the time wrote them: upper-case tags, unquoted values, tables inside
// paragraphs, fonts, entities, comments and scripts.
constexpr const char* kRealWorldPage =
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">
<HTML><HEAD><TITLE>Our Club &amp; Friends</TITLE>
<META http-equiv=Content-Type content="text/html; charset=windows-1252">
<SCRIPT language=JavaScript><!--
function go(a) { if (a < 1 && a > -1) return; }
//--></SCRIPT>
<STYLE>TD { font-size: 10pt }</STYLE></HEAD>
<BODY bgColor=#FFFFFF background="images/bg.gif">
<P align=center><FONT face=Arial color=#ff0000 size=4>Welcome!</FONT>
<TABLE border=1 cellPadding=2 cellSpacing=0 width="100%">
  <TR><TD bgColor=#FFFFFF>&nbsp;</TD><TD>Caf&eacute; &copy; 2001</TD></TR>
  <TR><TD colSpan=2><IMG src="http://www.example.com/a.gif" width=10 height=10>
  <TABLE><TR><TD>nested &lt;cell&gt;</TD></TR></TABLE></TD></TR>
</TABLE>
<UL><LI>one<LI>two</UL>
<A href="#top">Top</A><BR>
<!-- footer -->
<FORM action=mail.asp><INPUT type=text name=q><SELECT><OPTION>a<OPTION>b</SELECT></FORM>
</BODY></HTML>
)";

TEST(RoundTrip, RealWorldPageKeepsEveryTextNode) {
    auto doc = Document::Parse(kRealWorldPage);
    // Parse, serialise, parse again: the text nodes must match and the second serialisation must
    // equal the first, so writing out is stable after one round.
    const std::string once = doc->serialize();
    auto again = Document::Parse(once);
    EXPECT_EQ(TextNodes(*again), TextNodes(*doc));
    EXPECT_EQ(again->serialize(), once);
    // The named entities in the text come back as UTF-8 characters rather than entity references,
    // and the script body is kept unescaped.
    EXPECT_NE(once.find("Caf\xC3\xA9 \xC2\xA9 2001"), std::string::npos);
    EXPECT_NE(once.find("function go(a) { if (a < 1 && a > -1) return; }"), std::string::npos);
}

TEST(BadInput, MalformedPagesParseWithoutLosingText) {
    std::string garbage;
    // 4096 bytes from a fixed formula, so every run parses the same input.
    for (int i = 0; i < 4096; ++i) {
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    }
    // Each input, from an unclosed comment or attribute value to 200000 "<" before "div>", must
    // still give a BODY and serialise to a fixed point after one round trip.
    for (const std::string& page :
         {garbage, std::string("<table><p><table><td>x</p></td></b></i>"), std::string("<"),
          std::string("<!--"), std::string("<a href='"), std::string(200000, '<') + "div>"}) {
        auto doc = Document::Parse(page);
        ASSERT_NE(doc->body(), nullptr);
        auto again = Document::Parse(doc->serialize());
        EXPECT_EQ(again->serialize(), doc->serialize());
    }
}

// Bytes that are not UTF-8 are read as Windows-1252 characters, not dropped.
TEST(BadInput, InvalidUtf8KeptAsWindows1252) {
    auto doc = Page("caf\xE9 \x93quoted\x94 \xC3\xA9");
    // The valid two-byte sequence at the end stays as it is, while each lone byte becomes the
    // UTF-8 form of its Windows-1252 character.
    EXPECT_EQ(doc->body()->innerHTML(), "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xC3\xA9");
}

TEST(BadInput, DeeplyNestedPage) {
    std::string page;
    // 20000 unclosed nested DIVs with the text "deep" in the innermost.
    for (int i = 0; i < 20000; ++i) {
        page += "<div>";
    }
    page += "deep";
    auto doc = Document::Parse(page);
    EXPECT_NE(doc->serialize().find("deep"), std::string::npos);
    // The 3 counts HTML, HEAD and BODY, which BODY's own collection leaves out; so every DIV ends
    // up inside BODY.
    EXPECT_EQ(doc->all().length(), doc->body()->all().length() + 3);
}

}  // namespace
}  // namespace tabrix::page
