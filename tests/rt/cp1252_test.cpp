/*
 * Tests the conversions between Windows-1252 bytes, code points and UTF-8: single values both
 * ways, whole strings in each direction, and what the caller gets when a character has no byte.
 * The mapping is checked three ways: a round trip of all 256 bytes, a handful of fixed pairs, and
 * every upper-half entry against a fixture file that each test reads afresh. The UTF-8 decoder's
 * handling of malformed input is checked at the end.
 */
#include "platform/rt/cp1252.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "support/utf8_text.h"

namespace tabrix::rt {
namespace {

// Each byte must decode to valid UTF-8 and encode back to the same single byte, so no two bytes
// share a character.
TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(byte);
        EXPECT_TRUE(IsValidUtf8(utf8)) << b;
        const auto back = Utf8ToCp1252Exact(utf8);
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, byte) << b;
    }
}

struct Mapping {
    unsigned char byte;
    char32_t cp;
};
class Cp1252Mapping : public testing::TestWithParam<Mapping> {};

TEST_P(Cp1252Mapping, DecodesAndEncodes) {
    EXPECT_EQ(Cp1252ToCodePoint(GetParam().byte), GetParam().cp);
    EXPECT_EQ(CodePointToCp1252(GetParam().cp), GetParam().byte);
}

// 0x81, 0x8D, 0x8F, 0x90 and 0x9D decode to the code point of the same number, while 0x80 and the
// others shown from 0x96 to 0x9F take characters elsewhere. From 0xA0 up, the bytes shown map to
// themselves.
INSTANTIATE_TEST_SUITE_P(Table, Cp1252Mapping,
                         testing::Values(Mapping{0x41, U'A'}, Mapping{0x80, 0x20AC},
                                         Mapping{0x81, 0x81}, Mapping{0x8D, 0x8D},
                                         Mapping{0x8F, 0x8F}, Mapping{0x90, 0x90},
                                         Mapping{0x9D, 0x9D}, Mapping{0x96, 0x2013},
                                         Mapping{0x97, 0x2014}, Mapping{0x9F, 0x0178},
                                         Mapping{0xA0, 0xA0}, Mapping{0xE9, 0xE9},
                                         Mapping{0xFF, 0xFF}));

// The upper half of the code page as another implementation reads it, from a file kept with the
// tests (how it was made is written at its top).
std::map<unsigned, char32_t> UpperHalfFixture() {
    // The fixture is located through the TABRIX_SOURCE_DIR macro rather than the folder the test
    // runs in.
    std::ifstream in(std::string(TABRIX_SOURCE_DIR) + "/tests/rt/data/windows-1252-upper-half.txt");
    std::map<unsigned, char32_t> table;
    std::string line;
    while (std::getline(in, line)) {
        unsigned byte = 0;
        unsigned cp = 0;
        // Blank lines and lines starting with '#' are comments in the fixture.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // A data line reads like '0x80 U+20AC': two hex digits of byte, then the code point in
        // hex. Any other line is reported and skipped rather than ending the read.
        if (std::sscanf(line.c_str(), "0x%2X U+%X", &byte, &cp) != 2) {
            ADD_FAILURE() << "unreadable fixture line: " << line;
            continue;
        }
        // emplace fails for a byte already seen, so a duplicate line is reported.
        EXPECT_TRUE(table.emplace(byte, static_cast<char32_t>(cp)).second) << line;
    }
    return table;
}

TEST(Cp1252, TheUpperHalfMatchesAnotherImplementationEntryByEntry) {
    const auto table = UpperHalfFixture();
    // With 128 distinct keys, the lowest 0x80 and the highest 0xFF, every byte of the upper half
    // is present exactly once.
    ASSERT_EQ(table.size(), 128u);
    ASSERT_EQ(table.begin()->first, 0x80u);
    ASSERT_EQ(table.rbegin()->first, 0xFFu);
    for (const auto& [byte, cp] : table) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte << ", U+" << unsigned(cp));
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(Cp1252ToCodePoint(static_cast<unsigned char>(byte)), cp);
        EXPECT_EQ(CodePointToCp1252(cp), static_cast<unsigned char>(byte));
        EXPECT_EQ(Cp1252ToUtf8(one), tabrix::test::Utf8Of(cp));
        EXPECT_EQ(Utf8ToCp1252Exact(tabrix::test::Utf8Of(cp)), one);
    }
}

// Below the upper half the code page is ASCII, and the C1 controls it gives characters of their
// own cannot be written in it.
TEST(Cp1252, TheLowerHalfIsAsciiAndTheReplacedC1ControlsHaveNoByte) {
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        EXPECT_EQ(Cp1252ToCodePoint(static_cast<unsigned char>(byte)), byte);
        EXPECT_EQ(CodePointToCp1252(byte), static_cast<unsigned char>(byte));
    }
    // The fixture inverted, code point to byte, so that a C1 control can be looked up by its code
    // point.
    std::map<char32_t, unsigned> held;
    for (const auto& [byte, cp] : UpperHalfFixture()) {
        held.emplace(cp, byte);
    }
    for (char32_t cp = 0x80; cp <= 0x9F; ++cp) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(cp));
        // A C1 code point has a byte only when the fixture gives some byte that decodes to it, as
        // 0x81 does for U+0081. Code points the page replaces, like U+0080, have none.
        EXPECT_EQ(CodePointToCp1252(cp).has_value(), held.count(cp) == 1);
    }
}

TEST(Cp1252, UnmappableCharactersAreHandedToTheCaller) {
    const std::string text = "a\u2603b\u00e9";  // snowman cannot be held, é can
    EXPECT_FALSE(Utf8ToCp1252Exact(text).has_value());
    // The lossy form puts '?' for the snowman. The general form calls the handler with the code
    // point and lets it append anything; here the handler appends a numeric reference, 9731 being
    // U+2603.
    EXPECT_EQ(Utf8ToCp1252Lossy(text), "a?b\xE9");
    const std::string ncr = Utf8ToCp1252(text, [](char32_t cp, std::string& out) {
        out += "&#" + std::to_string(static_cast<unsigned>(cp)) + ";";
    });
    EXPECT_EQ(ncr, "a&#9731;b\xE9");
}

TEST(Utf8, MalformedBytesDecodeAsReplacementOnePerByte) {
    // Each byte that cannot start or finish a sequence gives its own U+FFFD: the lone 0xFF, and
    // 0xC3 cut off at the end.
    EXPECT_EQ(DecodeUtf8("a\xFF\xC3"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xC0\x80"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));                            // surrogate
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("x\u20ac\U0001F600")), "x\u20ac\U0001F600");
}

}  // namespace
}  // namespace tabrix::rt
