// Saving the characters around the C1 controls, U+007F to U+00A0, in text and in an attribute
// value, in every encoding a page can be saved in. Which characters an encoding holds, and their
// bytes, come from a file made with another implementation (its top says how). A character the
// encoding holds is written as its bytes; the no-break space is always "&nbsp;"; any other is a
// numeric character reference where the parser reads that reference back as the same character,
// and otherwise the save is refused: a reference to U+0080 to U+009F is read as the Windows-1252
// character of that byte, but for the five bytes Windows-1252 leaves undefined.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/page/document.h"
#include "platform/page/page_file.h"
#include "platform/page/selector.h"
#include "platform/rt/error.h"
#include "support/utf8_text.h"

namespace tabrix::page {
namespace {

// Encoding -> character -> its bytes, for the characters the encoding holds.
using HeldCharacters = std::map<std::string, std::map<char32_t, std::string>>;

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

const HeldCharacters& Fixture() {
    static const HeldCharacters held = [] {
        HeldCharacters table;
        std::ifstream in(std::string(TABRIX_SOURCE_DIR) + "/tests/page/data/c1-range-bytes.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::istringstream words(line);
            std::string encoding;
            std::string entry;
            words >> encoding;
            auto& characters = table[encoding];
            while (words >> entry) {
                unsigned cp = 0;
                char hex[64] = {};
                if (std::sscanf(entry.c_str(), "U+%X=%63s", &cp, hex) != 2) {
                    ADD_FAILURE() << "unreadable fixture entry: " << entry;
                    continue;
                }
                characters[static_cast<char32_t>(cp)] = FromHex(hex);
            }
        }
        return table;
    }();
    return held;
}

// ASCII text in an encoding: as it is, but in the two UTF-16 byte orders.
std::string Ascii(const std::string& encoding, std::string_view text) {
    std::string out;
    for (char c : text) {
        if (encoding == "utf-16le") {
            out += c;
            out += '\0';
        } else if (encoding == "utf-16be") {
            out += '\0';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// Where the parser reads "&#N;" for 0x80 <= N <= 0x9F as N itself.
bool ReferenceReadsAsItself(char32_t cp) {
    return cp < 0x80 || cp > 0x9F || cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 ||
           cp == 0x9D;
}

enum class Place { kText, kAttribute };

struct C1Case {
    std::string encoding;
    char32_t cp;
    Place place;
};

std::string CaseName(const C1Case& c) {
    char code[16];
    std::snprintf(code, sizeof code, " U+%04X ", static_cast<unsigned>(c.cp));
    return c.encoding + code + (c.place == Place::kText ? "in text" : "in an attribute value");
}

std::vector<std::string> Encodings() {
    std::vector<std::string> encodings;
    for (const auto& [encoding, held] : Fixture()) {
        encodings.push_back(encoding);
    }
    return encodings;
}

// What a save writes for the character, by the rule above; nothing when it must be refused.
std::optional<std::string> ExpectedBytes(const C1Case& c) {
    if (c.cp == 0xA0) {
        return Ascii(c.encoding, "&nbsp;");
    }
    const auto& held = Fixture().at(c.encoding);
    if (const auto it = held.find(c.cp); it != held.end()) {
        return it->second;
    }
    if (ReferenceReadsAsItself(c.cp)) {
        return Ascii(c.encoding, "&#" + std::to_string(static_cast<unsigned>(c.cp)) + ";");
    }
    return std::nullopt;
}

// A GBK page is written as gb18030, whose four-byte forms the standard's gbk decoder reads back
// as the same characters; the standard's gbk encoder would write these as references instead.
// They are checked to differ still, so that this list goes if the writer ever follows it.
bool WrittenOtherwiseThanTheStandardsEncoder(const C1Case& c) {
    return c.encoding == "gbk" && c.cp >= 0x80 && c.cp <= 0x9F;
}

void CheckSave(const C1Case& c) {
    const std::string ch = tabrix::test::Utf8Of(c.cp);
    const std::string markup = c.place == Place::kText ? "<p id=k>[" + ch + "]</p>"
                                                       : "<p id=k title=\"[" + ch + "]\">x</p>";
    auto doc = Document::Parse("<!DOCTYPE html><html><head><meta charset=\"" + c.encoding +
                               "\"></head><body>" + markup + "</body></html>");
    doc->setEncoding(c.encoding);
    std::optional<std::string> bytes;
    std::string refusal;
    try {
        bytes = DocumentToBytes(*doc);
    } catch (const rt::Error& e) {
        refusal = e.what();
    }
    const std::optional<std::string> expected = ExpectedBytes(c);
    const auto wrote = [&](const std::string& x) {
        const std::string around = c.place == Place::kText ? "[" : "title=\"[";
        return bytes && bytes->find(Ascii(c.encoding, around) + x + Ascii(c.encoding, "]")) !=
                            std::string::npos;
    };
    if (WrittenOtherwiseThanTheStandardsEncoder(c)) {
        EXPECT_FALSE(expected ? wrote(*expected) : !bytes)
            << "now written as the standard has it: take it off the list of differences";
        return;
    }
    if (!expected) {
        EXPECT_FALSE(bytes) << "saved a character whose reference reads as another";
        return;
    }
    ASSERT_TRUE(bytes) << refusal;
    EXPECT_TRUE(wrote(*expected)) << testing::PrintToString(*bytes);
    // And the page reads back with the character.
    auto back = DocumentFromBytes(*bytes);
    Element* p = QuerySelector(*back, "#k");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(c.place == Place::kText ? p->textContent() : p->getAttribute("title"),
              "[" + ch + "]");
}

class C1RangeSave : public testing::TestWithParam<std::string> {};

TEST_P(C1RangeSave, WritesTheCharacterItsReferenceOrRefuses) {
    for (char32_t cp = 0x7F; cp <= 0xA0; ++cp) {
        for (const Place place : {Place::kText, Place::kAttribute}) {
            const C1Case c{GetParam(), cp, place};
            SCOPED_TRACE(CaseName(c));
            CheckSave(c);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEncoding, C1RangeSave, testing::ValuesIn(Encodings()),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : info.param) {
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST(C1RangeSave, CoversEveryEncodingAPageIsSavedIn) {
    std::set<std::string> encodings;
    for (const auto& [encoding, held] : Fixture()) {
        encodings.insert(encoding);
    }
    for (const char* e : {"utf-8", "utf-16le", "utf-16be", "windows-1252", "iso-8859-2", "koi8-r",
                          "macintosh", "windows-874", "x-mac-cyrillic", "shift_jis", "euc-jp",
                          "iso-2022-jp", "euc-kr", "gbk", "gb18030", "big5"}) {
        EXPECT_EQ(encodings.count(e), 1u) << e;
    }
}

}  // namespace
}  // namespace tabrix::page
