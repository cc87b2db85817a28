// What the serialisation escapes: the named references it writes, each meaning what the HTML
// standard's table of named references says, and attribute values holding markup characters,
// quotes and control characters, written so that the parser reads the same value back.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "platform/page/document.h"
#include "platform/page/selector.h"
#include "support/utf8_text.h"

namespace tabrix::page {
namespace {

std::unique_ptr<Document> Page(const std::string& body) {
    return Document::Parse("<!DOCTYPE html><html><head></head><body>" + body + "</body></html>");
}

// The named references of the HTML standard that may stand for a character up to U+00FF in a
// serialisation, with the character each stands for there.
const std::map<std::string, char32_t> kStandardMeaning = {
    {"amp", 0x26}, {"lt", 0x3C}, {"gt", 0x3E}, {"quot", 0x22}, {"apos", 0x27}, {"nbsp", 0xA0},
};

// Every character from U+0001 to U+00FF in a text and in an attribute value: each named
// reference the serialisation writes is one of the standard's, standing for the character it
// replaced, and the markup reads back as the same text and value.
TEST(NamedReferences, EachOneTheSerialiserWritesMeansTheCharacterItReplaced) {
    for (char32_t cp = 1; cp <= 0xFF; ++cp) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(cp));
        if (cp == '\r') {
            continue;  // the parser reads every CR as a line feed
        }
        const std::string ch = tabrix::test::Utf8Of(cp);
        auto doc = Page("<p id=k></p>");
        Element* p = QuerySelector(*doc, "#k");
        p->setAttribute("title", "a" + ch + "b");
        p->appendChild(doc->createText("a" + ch + "b"));
        const std::string html = p->outerHTML();
        static const std::regex kNamed("&([A-Za-z][A-Za-z0-9]*);");
        for (std::sregex_iterator m(html.begin(), html.end(), kNamed), end; m != end; ++m) {
            const std::string name = (*m)[1];
            const auto meaning = kStandardMeaning.find(name);
            ASSERT_NE(meaning, kStandardMeaning.end()) << "not a reference we know: &" << name;
            EXPECT_EQ(meaning->second, cp) << html;
        }
        auto back = Page(html);
        Element* q = QuerySelector(*back, "#k");
        ASSERT_NE(q, nullptr) << html;
        EXPECT_EQ(q->getAttribute("title"), "a" + ch + "b") << html;
        EXPECT_EQ(q->textContent(), "a" + ch + "b") << html;
    }
}

// Which characters are written as a named reference where; the rest stand as they are.
TEST(NamedReferences, WrittenForTheMarkupCharactersAndTheNoBreakSpace) {
    struct Case {
        char32_t cp;
        const char* inText;
        const char* inAttribute;
    } cases[] = {
        {'&', "&amp;", "&amp;"},    {'<', "&lt;", "&lt;"}, {'>', "&gt;", "&gt;"},
        {'"', "\"", "&quot;"},      {'\'', "'", "'"},      {0xA0, "&nbsp;", "&nbsp;"},
        {0xA9, "\u00a9", "\u00a9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.cp));
        auto doc = Page("<p id=k></p>");
        Element* p = QuerySelector(*doc, "#k");
        p->setAttribute("title", tabrix::test::Utf8Of(c.cp));
        p->appendChild(doc->createText(tabrix::test::Utf8Of(c.cp)));
        EXPECT_EQ(p->outerHTML(),
                  std::string("<p id=\"k\" title=\"") + c.inAttribute + "\">" + c.inText + "</p>");
    }
}

struct AttributeCase {
    const char* name;
    const char* value;    // as set through the DOM
    const char* written;  // between the quotes of the saved markup
    const char* readBack;
};

void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.name;
}

class AttributeValue : public testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeValue, IsWrittenQuotedAndReadsBack) {
    const AttributeCase& c = GetParam();
    auto doc = Page("<img id=k>");
    Element* img = QuerySelector(*doc, "#k");
    img->setAttribute("alt", c.value);
    const std::string html = img->outerHTML();
    EXPECT_EQ(html, std::string("<img id=\"k\" alt=\"") + c.written + "\">");
    auto back = Page(html + "<p id=after>x</p>");
    Element* again = QuerySelector(*back, "#k");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getAttribute("alt"), c.readBack);
    // Nothing of the value leaks out of the tag.
    EXPECT_EQ(back->body()->innerHTML(), again->outerHTML() + "<p id=\"after\">x</p>");
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, AttributeValue,
    testing::Values(AttributeCase{"LessThan", "a<b", "a&lt;b", "a<b"},
                    AttributeCase{"GreaterThan", "a>b", "a&gt;b", "a>b"},
                    AttributeCase{"TagInside", "<img src=x>", "&lt;img src=x&gt;", "<img src=x>"},
                    AttributeCase{"EndOfTagInside", "\">", "&quot;&gt;", "\">"},
                    AttributeCase{"Ampersand", "a&b", "a&amp;b", "a&b"},
                    AttributeCase{"AmpersandAtTheEnd", "a&", "a&amp;", "a&"},
                    AttributeCase{"TextOfAReference", "&amp;", "&amp;amp;", "&amp;"},
                    AttributeCase{"TextOfANumericReference", "&#60;", "&amp;#60;", "&#60;"},
                    AttributeCase{"DoubleQuotes", "say \"hi\"", "say &quot;hi&quot;", "say \"hi\""},
                    AttributeCase{"SingleQuotes", "it's 'x'", "it's 'x'", "it's 'x'"},
                    AttributeCase{"BothQuotes", "'\"'", "'&quot;'", "'\"'"},
                    AttributeCase{"OnlyAQuote", "\"", "&quot;", "\""},
                    AttributeCase{"Empty", "", "", ""},
                    AttributeCase{"Tab", "a\tb", "a\tb", "a\tb"},
                    AttributeCase{"LineFeed", "a\nb", "a\nb", "a\nb"},
                    AttributeCase{"CarriageReturnReadsAsLineFeed", "a\rb", "a\rb", "a\nb"},
                    AttributeCase{"CrLfReadsAsOneLineFeed", "a\r\nb", "a\r\nb", "a\nb"},
                    AttributeCase{"ControlU0001",
                                  "a\x01"
                                  "b",
                                  "a\x01"
                                  "b",
                                  "a\x01"
                                  "b"},
                    AttributeCase{"ControlU001F",
                                  "a\x1F"
                                  "b",
                                  "a\x1F"
                                  "b",
                                  "a\x1F"
                                  "b"},
                    AttributeCase{"DeleteU007F",
                                  "a\x7F"
                                  "b",
                                  "a\x7F"
                                  "b",
                                  "a\x7F"
                                  "b"},
                    AttributeCase{"C1ControlU0085", "a\u0085b", "a\u0085b", "a\u0085b"},
                    AttributeCase{"NoBreakSpace", "a\u00a0b", "a&nbsp;b", "a\u00a0b"},
                    AttributeCase{"BlanksAround", " a ", " a ", " a "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabrix::page
