/*
 * Tests the runtime's number helpers against tables of inputs. It covers parsing a text's leading
 * number and printing it back, half-to-even rounding and its 16- and 32-bit conversions,
 * overflow-checked integer arithmetic, and upper-case hex. It also checks Step, which runs one
 * statement and reports whether it threw. Each parameterised suite sends every row through one
 * assertion, so a new behaviour is usually one more row.
 */
#include "platform/rt/number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rt/error.h"

namespace tabrix::rt {
namespace {

struct TextCase {
    const char* text;
    const char* normalised;  // LeadingNumber, then NumberToText
};
class NumberBoxText : public testing::TestWithParam<TextCase> {};

// Each row is parsed and then printed back, so one expected string pins both halves at once.
TEST_P(NumberBoxText, NormalisesToShortestDecimal) {
    EXPECT_EQ(NumberToText(LeadingNumber(GetParam().text)), GetParam().normalised)
        << "text: \"" << GetParam().text << "\"";
}

// Whitespace is skipped even between digits ("1 2 3" gives 123). Parsing stops at the first
// character that cannot continue a number ("12,5" gives 12, "1e+x" gives 1), and D also marks an
// exponent. Printing keeps at most 15 significant digits: sixteen digits switch to E notation with
// a signed exponent of at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberBoxText,
    testing::Values(TextCase{"2.50", "2.5"}, TextCase{"&H10", "16"}, TextCase{" 7", "7"},
                    TextCase{"12abc", "12"}, TextCase{"", "0"}, TextCase{"abc", "0"},
                    TextCase{"1 2 3", "123"}, TextCase{"\t-\n4", "-4"}, TextCase{"+8", "8"},
                    TextCase{"3.1.4", "3.1"}, TextCase{".5", "0.5"}, TextCase{"5.", "5"},
                    TextCase{"1e3", "1000"}, TextCase{"1E+20", "1E+20"},
                    TextCase{"2.5e-7", "2.5E-07"}, TextCase{"1e", "1"}, TextCase{"1e+x", "1"},
                    TextCase{"1d2", "100"}, TextCase{"&O17", "15"}, TextCase{"&hff", "255"},
                    TextCase{"&Hxyz", "0"}, TextCase{"&", "0"}, TextCase{"-0", "0"},
                    TextCase{"0.000123", "0.000123"},
                    TextCase{"123456789012345", "123456789012345"},
                    TextCase{"1234567890123456", "1.23456789012346E+15"}, TextCase{"0.1", "0.1"},
                    TextCase{"1e-400", "0"}, TextCase{"12,5", "12"}));

TEST(LeadingNumber, TooLargeForADoubleIsAnOverflow) {
    // An underflow such as 1e-400 quietly becomes 0 in the table above, but a value beyond the
    // double range throws.
    EXPECT_THROW(LeadingNumber("1e400"), Error);
}

struct RoundCase {
    double value;
    double rounded;
};
class HalfToEven : public testing::TestWithParam<RoundCase> {};

TEST_P(HalfToEven, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().rounded);
    EXPECT_EQ(ToInt32(GetParam().value), static_cast<std::int32_t>(GetParam().rounded));
    EXPECT_EQ(ToInt16(GetParam().value), static_cast<std::int16_t>(GetParam().rounded));
}

// At -32768.5, half-even gives -32768, which fits in 16 bits; rounding half away from zero would
// give -32769 and overflow.
INSTANTIATE_TEST_SUITE_P(Table, HalfToEven,
                         testing::Values(RoundCase{0.5, 0}, RoundCase{-0.5, 0}, RoundCase{1.5, 2},
                                         RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-2.5, -2},
                                         RoundCase{-1.5, -2}, RoundCase{2.4999, 2},
                                         RoundCase{2.5001, 3}, RoundCase{32766.5, 32766},
                                         RoundCase{-32768.5, -32768}));

TEST(IntegerConversion, OverflowIsAnErrorNotAWrap) {
    // 32767.5 rounds half-even to 32768, one past the limit, so it throws while 32767.4 does not;
    // NaN is refused too.
    for (double v : {32767.5, 32768.0, -32769.0, std::nan("")}) {
        EXPECT_THROW(ToInt16(v), Error) << v;
    }
    EXPECT_EQ(ToInt16(32767.4), 32767);
    EXPECT_EQ(ToInt32(2147483647.4), 2147483647);
    for (double v : {2147483647.5, -2147483649.0, 1e300}) {
        EXPECT_THROW(ToInt32(v), Error) << v;
    }
    try {
        ToInt16(40000);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrOverflow);
    }
}

TEST(CheckedArithmetic, OverflowsInsteadOfWrapping) {
    // 46340 squared is 2147395600, just under the 32-bit limit, while 46341 squared is 2147488281,
    // just over. The 16-bit variants are checked the same way against 32767 and -32768, for
    // example 256 * 128 = 32768.
    EXPECT_EQ(CheckedMul(46340, 46340), 2147395600);
    EXPECT_THROW(CheckedMul(46341, 46341), Error);
    EXPECT_THROW(CheckedAdd(2147483647, 1), Error);
    EXPECT_THROW(CheckedSub(-2147483647 - 1, 1), Error);
    EXPECT_EQ(CheckedAdd16(32766, 1), 32767);
    EXPECT_THROW(CheckedAdd16(32767, 1), Error);
    EXPECT_THROW(CheckedMul16(256, 128), Error);
    EXPECT_THROW(CheckedSub16(-32768, 1), Error);
}

TEST(Hex, UpperCaseDigits) {
    EXPECT_EQ(HexByte(0), "00");
    EXPECT_EQ(HexByte(0x0A), "0A");
    EXPECT_EQ(HexByte(0xFF), "FF");
    EXPECT_EQ(Hex(0), "0");
    EXPECT_EQ(Hex(0xFF), "FF");
    // Hex prints no leading zeros and treats the top bit as a digit rather than a sign, while
    // HexByte pads to two digits.
    EXPECT_EQ(Hex(0x8000000F), "8000000F");
}

TEST(Step, SkipsAFailingStatementAndGoesOn) {
    int reached = 0;
    // Step catches the overflow and returns false instead of letting it propagate, and the next
    // Step still runs.
    EXPECT_FALSE(Step([] { ToInt16(1e6); }));
    EXPECT_TRUE(Step([&] { reached = 1; }));
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace tabrix::rt
