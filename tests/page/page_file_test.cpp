// Page files: the encoding a page is read in, and the bytes it is written back as.
#include "platform/page/page_file.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tabrix::page
