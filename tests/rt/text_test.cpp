/*
 * Tests the text helpers. Trimming removes only spaces from the ends. The case-blind find returns
 * a byte offset or npos. Case mapping covers letters written in UTF-8 and leaves non-letters and
 * invalid bytes alone.
 */
#include "platform/rt/text.h"

#include <gtest/gtest.h>

namespace tabrix::rt {
namespace {

TEST(Trim, RemovesBlanksOnlyFromTheEnds) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    // A tab is not a blank for Trim, so both tabs stay.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimStart("  a "), "a ");
    EXPECT_EQ(TrimEnd("  a "), "  a");
}

struct FindCase {
    const char* haystack;
    const char* needle;
    std::size_t from;
    std::size_t expected;
};
class FindIgnoringCase : public testing::TestWithParam<FindCase> {};

TEST_P(FindIgnoringCase, FindsTheFirstMatch) {
    const auto& c = GetParam();
    EXPECT_EQ(FindNoCase(c.haystack, c.needle, c.from), c.expected);
}

// The search starts at byte from, and an empty needle is found at from itself. A from at or past
// the end gives npos otherwise. In "xÉtÉ", é matches É at byte 1. ß is not expanded to SS, so
// "SSB" is not found. The 0xFF byte is kept as it is, so "BC" is found at byte 2.
constexpr auto npos = std::string::npos;
INSTANTIATE_TEST_SUITE_P(Table, FindIgnoringCase,
                         testing::Values(FindCase{"Hello World", "WORLD", 0, 6},
                                         FindCase{"aAa", "A", 1, 1}, FindCase{"aAa", "a", 3, npos},
                                         FindCase{"abc", "", 2, 2}, FindCase{"abc", "x", 0, npos},
                                         FindCase{"abc", "a", 9, npos},
                                         FindCase{"x\u00c9t\u00c9", "\u00e9T", 0, 1},  // É / é
                                         FindCase{"\u0160koda", "\u0161KODA", 0, 0},   // Š / š
                                         FindCase{"a\xFF"
                                                  "b\u00dfB",
                                                  "SSB", 0, npos},  // ß does not expand
                                         FindCase{"a\xFF"
                                                  "bcd",
                                                  "BC", 0, 2}));  // bad byte kept

// ÿ and œ map to Ÿ and Œ, which lie outside the Latin-1 range; ÷ and × are not letters and stay as
// they are.
TEST(Case, FoldingCoversTheCodePageLetters) {
    EXPECT_EQ(ToUpper("abc\u00e9\u00ff\u0153\u00f7"), "ABC\u00c9\u0178\u0152\u00f7");
    EXPECT_EQ(ToLower("ABC\u00c9\u0178\u00d7"), "abc\u00e9\u00ff\u00d7");
    EXPECT_TRUE(EqualsNoCase("Tabrix", "tABRIX"));
    EXPECT_FALSE(EqualsNoCase("Tabrix", "Tabri"));
    // A text shorter than the prefix can never start with it, so "ht" does not match "http".
    EXPECT_TRUE(StartsWithNoCase("HTTP://x", "http"));
    EXPECT_FALSE(StartsWithNoCase("ht", "http"));
}

}  // namespace
}  // namespace tabrix::rt
