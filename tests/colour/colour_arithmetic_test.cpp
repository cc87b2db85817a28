#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "colour/model/MobrinLibColor.h"
#include "platform/rt/error.h"

namespace {

using MobrinLibColor::HLSColor;

constexpr std::int32_t Html(std::uint32_t rrggbb) {
    return static_cast<std::int32_t>(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) |
                                     ((rrggbb & 0xFF) << 16));
}

struct ToHlsCase {
    std::uint32_t html;
    HLSColor hls;
};
class RGBToHLS : public testing::TestWithParam<ToHlsCase> {};

TEST_P(RGBToHLS, GivesTheWorkedResult) {
    EXPECT_EQ(MobrinLibColor::RGBToHLS(Html(GetParam().html)), GetParam().hls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RGBToHLS,
    testing::Values(ToHlsCase{0xFF0000, {0, 240, 120}}, ToHlsCase{0x00FF00, {80, 240, 120}},
                    ToHlsCase{0x0000FF, {160, 240, 120}}, ToHlsCase{0x808080, {0, 0, 120}},
                    ToHlsCase{0xFFFFFF, {0, 0, 239}}, ToHlsCase{0x000000, {0, 0, 0}},
                    ToHlsCase{0x336699, {140, 120, 96}}, ToHlsCase{0xFF8000, {20, 240, 120}},
                    ToHlsCase{0xFF0080, {220, 240, 120}},
                    // red and green both the maximum: the red branch wins
                    ToHlsCase{0xFFFF00, {40, 240, 120}},
                    // green and blue both the maximum: the green branch wins
                    ToHlsCase{0x00FFFF, {120, 240, 120}},
                    // a light colour takes the other saturation formula
                    ToHlsCase{0xFF8080, {0, 236, 180}}));

TEST(RGBToHLSBits, OnlyTheLowThreeBytesCount) {
    EXPECT_EQ(MobrinLibColor::RGBToHLS(static_cast<std::int32_t>(0x8F000000u) | Html(0x336699)),
              (HLSColor{140, 120, 96}));
    EXPECT_EQ(MobrinLibColor::RGBToHLS(static_cast<std::int32_t>(0xFF0000FFu)),
              (HLSColor{0, 240, 120}));
}

struct ToRgbCase {
    HLSColor hls;
    std::uint32_t html;
};
class HLSToRGB : public testing::TestWithParam<ToRgbCase> {};

TEST_P(HLSToRGB, GivesTheWorkedColour) {
    EXPECT_EQ(MobrinLibColor::HLSToRGB(GetParam().hls), Html(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HLSToRGB,
    testing::Values(ToRgbCase{{0, 240, 120}, 0xFF0000}, ToRgbCase{{40, 240, 120}, 0xFFFF00},
                    ToRgbCase{{12, 240, 120}, 0xFF4D00}, ToRgbCase{{0, 0, 240}, 0xFFFFFF},
                    ToRgbCase{{0, 0, 120}, 0x808080}, ToRgbCase{{140, 120, 96}, 0x33669A},
                    ToRgbCase{{0, 240, 225}, 0xFFE0E0}, ToRgbCase{{0, 240, 40}, 0x550000},
                    // with S 0 the hue is ignored
                    ToRgbCase{{123, 0, 120}, 0x808080},
                    // L 240 is white and L 0 black, whatever the saturation
                    ToRgbCase{{80, 240, 240}, 0xFFFFFF}, ToRgbCase{{200, 120, 240}, 0xFFFFFF},
                    ToRgbCase{{80, 240, 0}, 0x000000}, ToRgbCase{{30, 0, 0}, 0x000000},
                    // hue 240 is red again
                    ToRgbCase{{240, 240, 120}, 0xFF0000}));

struct HueCase {
    std::int32_t hue;
    std::int32_t channel;
};
class HueToRGB : public testing::TestWithParam<HueCase> {};

// Levels m1 = 0 and m2 = 240, so the rising and falling ramps are easy to read.
TEST_P(HueToRGB, FollowsTheBreakPoints) {
    EXPECT_EQ(MobrinLibColor::HueToRGB(0, 240, GetParam().hue), GetParam().channel);
}

INSTANTIATE_TEST_SUITE_P(Table, HueToRGB,
                         testing::Values(HueCase{0, 0}, HueCase{20, 120}, HueCase{39, 234},
                                         HueCase{40, 240},  // 40 falls in the later branch
                                         HueCase{119, 240},
                                         HueCase{120, 240},  // 120 too: the ramp starts at 240
                                         HueCase{140, 120}, HueCase{159, 6},
                                         HueCase{160, 0},     // 160: the last branch
                                         HueCase{240, 0},     // 240 is not wrapped: m1
                                         HueCase{-220, 120},  // below 0: one wrap up
                                         HueCase{260, 120},   // above 240: one wrap down
                                         HueCase{-1, 0}, HueCase{241, 6}));

TEST(HueToRGBRounding, RoundsHalfToEven) {
    // (m2 - m1) * 20 / 240 * 6 is a half: 0.5 + m1
    EXPECT_EQ(MobrinLibColor::HueToRGB(0, 1, 20), 0);  // 0.5 -> 0
    EXPECT_EQ(MobrinLibColor::HueToRGB(1, 2, 20), 2);  // 1.5 -> 2
    EXPECT_EQ(MobrinLibColor::HueToRGB(2, 3, 20), 2);  // 2.5 -> 2
    EXPECT_EQ(MobrinLibColor::HueToRGB(0, 1, 30), 1);  // 0.75 -> 1
}

TEST(HueToRGBOverflow, IntegerProductsFailInsteadOfWrapping) {
    try {
        MobrinLibColor::HueToRGB(0, 0x40000000, 30);
        FAIL() << "no overflow";
    } catch (const tabrix::rt::Error& e) {
        EXPECT_EQ(e.number(), tabrix::rt::kErrOverflow);
    }
}

// A palette file may carry any numbers: the conversion completes, puts the hue on the circle and
// clamps saturation and luminance.
struct OutOfRangeCase {
    HLSColor given;
    std::uint32_t html;
};
class HLSToRGBOutOfRange : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(HLSToRGBOutOfRange, CompletesWithoutError) {
    EXPECT_EQ(MobrinLibColor::HLSToRGB(GetParam().given), Html(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HLSToRGBOutOfRange,
    testing::Values(OutOfRangeCase{{-80, 240, 120}, 0x0000FF},              // as hue 160
                    OutOfRangeCase{{250, 240, 120}, 0xFF4000},              // as hue 10
                    OutOfRangeCase{{INT32_MIN, 240, 120}, 0x00FFCD},        // as hue 112
                    OutOfRangeCase{{INT32_MAX, INT32_MAX, 100}, 0x00B0D5},  // as (127, 240, 100)
                    OutOfRangeCase{{0, -5, 120}, 0x808080},                 // as S 0
                    OutOfRangeCase{{0, 240, INT32_MIN}, 0x000000},          // as L 0
                    OutOfRangeCase{{40, 1000, 120}, 0xFFFF00}));            // as S 240

// Which of equal values MaxOf and MinOf keep cannot be seen in a number; it shows in the branch
// RGBToHLS takes when two channels share the maximum (#FFFF00 and #00FFFF above).
struct ExtremesCase {
    std::vector<std::int32_t> values;
    std::int32_t max;
    std::int32_t min;
};
class MaxMinOf : public testing::TestWithParam<ExtremesCase> {};

TEST_P(MaxMinOf, GiveTheLargestAndTheSmallest) {
    const std::vector<std::int32_t>& v = GetParam().values;
    std::int32_t max = 0;
    std::int32_t min = 0;
    switch (v.size()) {
        case 1:
            max = MobrinLibColor::MaxOf(v[0]);
            min = MobrinLibColor::MinOf(v[0]);
            break;
        case 3:
            max = MobrinLibColor::MaxOf(v[0], v[1], v[2]);
            min = MobrinLibColor::MinOf(v[0], v[1], v[2]);
            break;
        default:
            ASSERT_EQ(v.size(), 4u);
            max = MobrinLibColor::MaxOf(v[0], v[1], v[2], v[3]);
            min = MobrinLibColor::MinOf(v[0], v[1], v[2], v[3]);
    }
    EXPECT_EQ(max, GetParam().max);
    EXPECT_EQ(min, GetParam().min);
}

INSTANTIATE_TEST_SUITE_P(Table, MaxMinOf,
                         testing::Values(ExtremesCase{{3}, 3, 3}, ExtremesCase{{1, 5, 2}, 5, 1},
                                         ExtremesCase{{9, 4, 1}, 9, 1},
                                         ExtremesCase{{2, 7, 9}, 9, 2},
                                         ExtremesCase{{-3, 7, -3, 2}, 7, -3},
                                         ExtremesCase{{255, 255, 0}, 255, 0},
                                         ExtremesCase{{6, 6, 6, 6}, 6, 6}));

TEST(ChannelsOf, TakeTheirByte) {
    const std::int32_t c = static_cast<std::int32_t>(0xFE123456u);
    EXPECT_EQ(MobrinLibColor::RedOf(c), 0x56);
    EXPECT_EQ(MobrinLibColor::GreenOf(c), 0x34);
    EXPECT_EQ(MobrinLibColor::BlueOf(c), 0x12);
}

}  // namespace
