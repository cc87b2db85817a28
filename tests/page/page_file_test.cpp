// Page files: the encoding a page is read in, and the bytes it is written back as.
#include "platform/page/page_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/page/collection.h"
#include "platform/page/element.h"
#include "platform/page/node.h"
#include "platform/rt/error.h"

namespace tabrix::page {
namespace {

struct EncodingCase {
    const char* name;
    std::string bytes;
    const char* encoding;
    const char* text;  // BODY's text as UTF-8
};

class ReadPage : public testing::TestWithParam<EncodingCase> {};

TEST_P(ReadPage, FindsTheEncodingAndKeepsTheBytes) {
    const EncodingCase& c = GetParam();
    auto doc = DocumentFromBytes(c.bytes);
    EXPECT_EQ(doc->encoding(), c.encoding);
    EXPECT_EQ(doc->body()->textContent(), c.text);
    // Bytes handed over as a file's read as the same bytes seen in place.
    auto taken = DocumentFromFileBytes(c.bytes);
    EXPECT_EQ(taken->encoding(), c.encoding);
    EXPECT_EQ(taken->byteOrderMark(), doc->byteOrderMark());
    EXPECT_EQ(taken->serialize(), doc->serialize());
    // Saved unchanged, the page reads back the same.
    auto again = DocumentFromBytes(DocumentToBytes(*doc));
    EXPECT_EQ(again->encoding(), c.encoding);
    EXPECT_EQ(again->serialize(), doc->serialize());
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ReadPage,
    testing::Values(
        EncodingCase{"Utf8WithoutDeclaration", "<p>caf\xC3\xA9", "utf-8", "caf\xC3\xA9"},
        EncodingCase{"NotUtf8MeansWindows1252", "<p>caf\xE9 \x80", "windows-1252",
                     "caf\xC3\xA9 \xE2\x82\xAC"},
        EncodingCase{"MetaCharset", "<meta charset=\"windows-1252\"><p>\xC3\xA9", "windows-1252",
                     "\xC3\x83\xC2\xA9"},
        EncodingCase{"MetaHttpEquivLatin1",
                     "<META http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\">"
                     "<p>\x93q\x94",
                     "windows-1252", "\xE2\x80\x9Cq\xE2\x80\x9D"},
        EncodingCase{"DeclaredUtf8WithBadBytes", "<meta charset=utf-8><p>a\xE9z", "utf-8",
                     "a\xC3\xA9z"},
        EncodingCase{"Windows1251", "<meta charset=windows-1251><p>\xC0\xE1", "windows-1251",
                     "\xD0\x90\xD0\xB1"},
        EncodingCase{"ShiftJis", "<meta charset=shift_jis><p>\x82\xA0", "shift_jis",
                     "\xE3\x81\x82"},
        // 0x80 is U+0080 itself; 0xFD begins no character; a lead byte at the end reads alone.
        EncodingCase{"ShiftJisBrokenSequences", "<meta charset=shift_jis><p>\x82\xA0\x80\xFDz\x82",
                     "shift_jis",
                     "\xE3\x81\x82\xC2\x80\xC3\xBD"
                     "z\xE2\x80\x9A"},
        // The shift state lasts across the text: "\xE6\x97\xA5\xE6\x9C\xAC" is not read as
        // one character and ASCII.
        EncodingCase{"Iso2022JpKeepsItsState",
                     "<meta charset=iso-2022-jp><p>\x1B$BF|K\\\x1B(Bx\x1B(J\\\x1B(I6\x1B(B",
                     "iso-2022-jp",
                     "\xE6\x97\xA5\xE6\x9C\xAC"
                     "x\xC2\xA5\xEF\xBD\xB6"},
        EncodingCase{"Iso2022JpStrayEscape", "<meta charset=iso-2022-jp><p>a\x1Bz", "iso-2022-jp",
                     "a\x1Bz"},
        EncodingCase{"GbkLabelReadsGb18030", "<meta charset=gb2312><p>\xD6\xD0\x80\x94\x39\xFC\x36",
                     "gbk", "\xE4\xB8\xAD\xE2\x82\xAC\xF0\x9F\x98\x80"},
        EncodingCase{"EucKrReadsUhc", "<meta charset=euc-kr><p>\xC7\xD1\x8C\x63", "euc-kr",
                     "\xED\x95\x9C\xEB\x98\xA0"},
        // A byte the encoding leaves undefined keeps its Windows-1252 character.
        EncodingCase{"SingleByteUndefinedByte", "<meta charset=windows-1253><p>\xE1\xAA",
                     "windows-1253", "\xCE\xB1\xC2\xAA"},
        EncodingCase{"ReplacementLabelIsNoDeclaration", "<meta charset=iso-2022-kr><p>caf\xE9",
                     "windows-1252", "caf\xC3\xA9"},
        EncodingCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF<p>x", "utf-8", "x"},
        EncodingCase{"Utf16LittleEndian", std::string("\xFF\xFE<\0p\0>\0\xE9\0", 10), "utf-16le",
                     "\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WritePage, KeepsDoctypeAndEncoding) {
    const std::string bytes =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
        "<html><head><meta charset=windows-1252></head><body>caf\xE9</body></html>";
    auto doc = DocumentFromBytes(bytes);
    const std::string out = DocumentToBytes(*doc);
    EXPECT_EQ(out.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", 0),
              0u);
    EXPECT_NE(out.find("<body>caf\xE9</body>"), std::string::npos);
    EXPECT_NE(doc->serialize().find("caf\xC3\xA9"), std::string::npos);  // UTF-8 inside
}

// A character the page's encoding cannot hold is written as a numeric character reference.
TEST(WritePage, UnencodableCharactersBecomeReferences) {
    auto doc = DocumentFromBytes("<meta charset=windows-1252><body><p id=p>x</p>");
    doc->all().item("p")->setInnerHTML("\xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80");
    const std::string out = DocumentToBytes(*doc);
    EXPECT_NE(out.find("<p id=\"p\">\x80 &#937; &#128512;</p>"), std::string::npos);
    auto again = DocumentFromBytes(out);
    EXPECT_EQ(again->all().item("p")->textContent(), "\xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80");
}

TEST(WritePage, NoDoctypeAddedAndUtf8ByteOrderMarkKept) {
    auto doc = DocumentFromBytes("\xEF\xBB\xBF<p>x");
    EXPECT_EQ(DocumentToBytes(*doc), "\xEF\xBB\xBF<html><head></head><body><p>x</p></body></html>");
}

TEST(ReadPage, BinaryGarbageLosesNoText) {
    std::string bytes = "<p>start ";
    for (int i = 1; i < 256; ++i) {
        if (i != '<' && i != '&' && i != '\r') {
            bytes += static_cast<char>(i);
        }
    }
    bytes += " end";
    auto doc = DocumentFromBytes(bytes);
    EXPECT_EQ(doc->encoding(), "windows-1252");
    const std::string text = doc->body()->textContent();
    EXPECT_EQ(text.rfind("start ", 0), 0u);
    EXPECT_NE(text.find("\xC3\xBF end"), std::string::npos);  // the last byte, 0xFF, is kept
    auto again = DocumentFromBytes(DocumentToBytes(*doc));
    EXPECT_EQ(again->body()->textContent(), text);
}

// A page with one word in a script, a comment, an attribute value and a paragraph, written as
// the serialiser writes it.
std::string PageWith(const std::string& charset, const std::string& word) {
    return "<!DOCTYPE html><html><head><meta charset=\"" + charset +
           "\"><script id=\"s\">var s = \"" + word + "\";</script></head><body><!--" + word +
           "--><p id=\"p\" title=\"" + word + "\">" + word + "</p></body></html>";
}

void ExpectWordInEveryPlace(Document& doc, const std::string& word) {
    EXPECT_EQ(doc.all().item("s")->textContent(), "var s = \"" + word + "\";");
    const Node* comment = doc.body()->firstChild();
    ASSERT_TRUE(comment && comment->nodeType() == NodeType::kComment);
    EXPECT_EQ(static_cast<const CharacterData*>(comment)->data(), word);
    EXPECT_EQ(doc.all().item("p")->getAttribute("title"), word);
    EXPECT_EQ(doc.all().item("p")->textContent(), word);
}

struct PlacesCase {
    const char* name;
    const char* charset;   // as the META declares it
    const char* encoding;  // the encoding the page is read in
    std::string bytes;     // the word in that encoding
    const char* text;      // the word as UTF-8
};

class EveryPlace : public testing::TestWithParam<PlacesCase> {};

TEST_P(EveryPlace, OpenAndSaveKeepTheTextAndTheBytes) {
    const PlacesCase& c = GetParam();
    const std::string bytes = PageWith(c.charset, c.bytes);
    auto doc = DocumentFromBytes(bytes);
    EXPECT_EQ(doc->encoding(), c.encoding);
    ExpectWordInEveryPlace(*doc, c.text);
    const std::string saved = DocumentToBytes(*doc);
    EXPECT_EQ(saved, bytes);
    ExpectWordInEveryPlace(*DocumentFromBytes(saved), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, EveryPlace,
    testing::Values(
        PlacesCase{"Iso2022Jp", "iso-2022-jp", "iso-2022-jp", "\x1B$BF|K\\8l\x1B(B",
                   "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        // The second byte of U+8868 is "\", of the half-width katakana none.
        PlacesCase{"ShiftJis", "shift_jis", "shift_jis", "\x93\xFA\x96{\x8C\xEA\x95\\\xB6",
                   "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE8\xA1\xA8\xEF\xBD\xB6"},
        PlacesCase{"EucJp", "euc-jp", "euc-jp", "\xC6\xFC\xCB\xDC\xB8\xEC",
                   "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        PlacesCase{"Gb18030", "gb18030", "gb18030", "\xD6\xD0\xCE\xC4\xA8\xA6\x94\x39\xFC\x36",
                   "\xE4\xB8\xAD\xE6\x96\x87\xC3\xA9\xF0\x9F\x98\x80"},
        PlacesCase{"Gbk", "gb2312", "gbk", "\xD6\xD0\xCE\xC4\x94\x39\xFC\x36",
                   "\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80"},
        PlacesCase{"Big5", "big5", "big5", "\xA4\xA4\xA4\xE5", "\xE4\xB8\xAD\xE6\x96\x87"},
        PlacesCase{"EucKr", "euc-kr", "euc-kr", "\xC7\xD1\xB1\xB9\xBE\xEE\x8C\x63",
                   "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4\xEB\x98\xA0"},
        PlacesCase{"Koi8R", "koi8-r", "koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4",
                   "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        PlacesCase{"Windows1251", "windows-1251", "windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2",
                   "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        PlacesCase{"Windows1252", "windows-1252", "windows-1252", "caf\xE9 \x80",
                   "caf\xC3\xA9 \xE2\x82\xAC"},
        PlacesCase{"Utf8", "utf-8", "utf-8", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80",
                   "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReferenceCase {
    const char* name;
    const char* charset;
    const char* text;     // UTF-8, put into a paragraph and an attribute value
    const char* written;  // how the page's bytes hold it there
};

class OutsideTheEncoding : public testing::TestWithParam<ReferenceCase> {};

// In text and attribute values a character the encoding cannot hold is a numeric character
// reference, which reads back as the character; what it holds stays itself.
TEST_P(OutsideTheEncoding, IsAReferenceInTextAndAttributeValues) {
    const ReferenceCase& c = GetParam();
    auto doc = DocumentFromBytes(PageWith(c.charset, "x"));
    Element* p = doc->all().item("p");
    p->setInnerHTML(c.text);
    p->setAttribute("title", c.text);
    const std::string out = DocumentToBytes(*doc);
    EXPECT_NE(
        out.find("<p id=\"p\" title=\"" + std::string(c.written) + "\">" + c.written + "</p>"),
        std::string::npos)
        << out;
    auto again = DocumentFromBytes(out);
    EXPECT_EQ(again->all().item("p")->textContent(), c.text);
    EXPECT_EQ(again->all().item("p")->getAttribute("title"), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, OutsideTheEncoding,
    testing::Values(
        ReferenceCase{"Koi8R", "koi8-r", "\xD0\xAF \xC3\xA9\xE2\x82\xAC", "\xF1 &#233;&#8364;"},
        ReferenceCase{"Windows1252", "windows-1252", "\xC3\xA9\xCE\xA9\xF0\x9F\x98\x80",
                      "\xE9&#937;&#128512;"},
        ReferenceCase{"Iso2022Jp", "iso-2022-jp", "\xEF\xBD\xB6\xE6\x97\xA5\x1B",
                      "&#65398;\x1B$BF|\x1B(B&#27;"},
        // Shift_JIS writes U+00A5 as "\", which reads back as "\": not the character.
        ReferenceCase{"ShiftJisYen", "shift_jis", "\xC2\xA5\\", "&#165;\\"},
        ReferenceCase{"EucKr", "euc-kr", "\xED\x95\x9C\xF0\x9F\x98\x80", "\xC7\xD1&#128512;"},
        ReferenceCase{"Big5", "big5", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xA4\xA4&#128512;"},
        ReferenceCase{"Gb18030HoldsEverything", "gb18030", "\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::string page;
    const char* where;      // how the message names the place
    const char* character;  // how it names the character
};

class RefusedSave : public testing::TestWithParam<RefusedCase> {};

// Where the parser reads no references, a character the encoding cannot hold fails the save
// with an error that names it and its place. Bytes that do not decode are read as Windows-1252
// characters, which Shift_JIS does not hold.
TEST_P(RefusedSave, NamesTheCharacterAndItsPlace) {
    const RefusedCase& c = GetParam();
    auto doc = DocumentFromBytes(c.page);
    try {
        (void)DocumentToBytes(*doc);
        ADD_FAILURE() << "saved";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrInvalidCall);
        const std::string message = e.what();
        EXPECT_NE(message.find(doc->encoding()), std::string::npos) << message;
        EXPECT_NE(message.find(c.where), std::string::npos) << message;
        EXPECT_NE(message.find(c.character), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, RefusedSave,
    testing::Values(RefusedCase{"Comment", "<meta charset=shift_jis><body><!--a\xFD-->",
                                "in a comment inside <body>", "\"\xC3\xBD\" (U+00FD)"},
                    RefusedCase{"Script", "<meta charset=shift_jis><script>a\xFD</script>",
                                "in the text of <script> (element 3 of the page)", "U+00FD"},
                    RefusedCase{"Style", "<meta charset=shift_jis><style>a\xFD</style>",
                                "in the text of <style>", "U+00FD"},
                    RefusedCase{"Doctype", "<!DOCTYPE html\xFD><meta charset=shift_jis>",
                                "in the doctype", "U+00FD"},
                    RefusedCase{"TagName", "<meta charset=shift_jis><body><x\xFD>",
                                "in the tag name of <x", "U+00FD"},
                    RefusedCase{"AttributeName", "<meta charset=shift_jis><body><p d\xFD=1>",
                                "in the name of the attribute \"d\xC3\xBD\" of <p>", "U+00FD"},
                    RefusedCase{"NulInTagName",
                                std::string("<meta charset=koi8-r><body><x\0y>", 32),
                                "in the tag name of <x\xEF\xBF\xBDy>", "U+FFFD"},
                    RefusedCase{"HalfWidthKatakanaInIso2022JpComment",
                                "<meta charset=iso-2022-jp><!--\x1B(I6\x1B(B-->",
                                "in a comment inside <head>", "U+FF76"},
                    RefusedCase{"EscapeInIso2022JpComment",
                                "<meta charset=iso-2022-jp><!--a\x1Bz-->",
                                "in a comment inside <head>", "U+001B"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the page's own code adds is checked the same way.
TEST(RefusedSave, CharacterPutIntoAScriptOrComment) {
    auto doc = DocumentFromBytes(PageWith("koi8-r", "x"));
    Element* script = doc->all().item("s");
    script->setInnerHTML("var s = \"\xCE\xA9\";");
    EXPECT_THROW((void)DocumentToBytes(*doc), rt::Error);
    script->setInnerHTML("var s = \"\\u03A9\";");
    doc->all().item("p")->setInnerHTML("<!-- \xC3\xA9 -->");
    EXPECT_THROW((void)DocumentToBytes(*doc), rt::Error);
}

// A NUL in a tag name is read as U+FFFD by the HTML tokenizer, and written so.
TEST(WritePage, NulInATagNameIsWrittenAsReplacementCharacter) {
    auto doc = DocumentFromBytes(std::string("<body><x\0y a\0b=1>t</x\0y>", 24));
    const std::string out = DocumentToBytes(*doc);
    EXPECT_NE(out.find("<x\xEF\xBF\xBDy a\xEF\xBF\xBD"
                       "b=\"1\">t</x\xEF\xBF\xBDy>"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace tabrix::page
