/*
 * Checks the colour helpers used for table pages. RGBToHTML writes each channel after "#" in
 * upper-case hex. GradientColours and GradientColourAt spread a run of positions between two
 * integer colours, which keep red in the low byte. AlternateColour and CheckerColour pick one of
 * two colour texts from row and cell counters. Gradient cases give their colours as text and turn
 * them into colour values through WhatLocalRGB.
 */
#include "tables/page/colour_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "tables/page/table_html.h"

namespace {

using tabrix::tables::GradientColours;

struct RgbCase {
    std::int16_t r, g, b;
    const char* text;
};
class RGBToHTMLOf : public testing::TestWithParam<RgbCase> {};

TEST_P(RGBToHTMLOf, WritesTwoUpperCaseDigitsEach) {
    EXPECT_EQ(tabrix::tables::RGBToHTML(GetParam().r, GetParam().g, GetParam().b), GetParam().text);
}

// The last case shows that channels are not clamped: 256 is written as 100 and -1 as FFFF, so the
// text grows past seven characters.
INSTANTIATE_TEST_SUITE_P(Table, RGBToHTMLOf,
                         testing::Values(RgbCase{0, 0, 0, "#000000"},
                                         RgbCase{255, 128, 15, "#FF800F"},
                                         RgbCase{1, 10, 16, "#010A10"},
                                         RgbCase{256, 0, -1, "#10000FFFF"}));

struct GradientCase {
    const char* from;
    const char* to;
    std::vector<std::string> colours;
};
class Gradient : public testing::TestWithParam<GradientCase> {};

// The run length is the number of expected colours, so each case checks both how many colours come
// back and the colour at every position.
TEST_P(Gradient, GivesEveryPositionItsColour) {
    const auto& c = GetParam();
    const auto colours =
        GradientColours(tabrix::tables::WhatLocalRGB(c.from), tabrix::tables::WhatLocalRGB(c.to),
                        static_cast<std::int32_t>(c.colours.size()));
    EXPECT_EQ(colours, c.colours);
}

// Three steps from black to white give 80 in the middle, because 127.5 goes to the even 128. Red
// to blue in four moves 85 (55) per step, so the second colour is AA0055. A run of one yields only
// colour one.
INSTANTIATE_TEST_SUITE_P(
    Table, Gradient,
    testing::Values(
        GradientCase{"#000000", "#FFFFFF", {"#000000", "#808080", "#FFFFFF"}},
        GradientCase{"#FF0000", "#0000FF", {"#FF0000", "#AA0055", "#5500AA", "#0000FF"}},
        GradientCase{"#0000FF", "#FF0000", {"#0000FF", "#4000BF", "#800080", "#BF0040", "#FF0000"}},
        // Halves go to the even neighbour.
        GradientCase{"#000000", "#010101", {"#000000", "#000000", "#010101"}},
        GradientCase{"#010101", "#020202", {"#010101", "#020202", "#020202"}},
        // Blue in single precision: 7 x (255 / 14) is 127.499992, so position 7 has 7F blue.
        GradientCase{
            "#000000",
            "#FFFFFF",
            {"#000000", "#121212", "#242424", "#373737", "#494949", "#5B5B5B", "#6D6D6D", "#80807F",
             "#929292", "#A4A4A4", "#B6B6B6", "#C8C8C8", "#DBDBDB", "#EDEDED", "#FFFFFF"}},
        GradientCase{"#123456", "#FFFFFF", {"#123456"}}));

// Running from white to black, position 7 has 80 in every channel, unlike the 7F blue of the
// forward fifteen-step run above.
TEST(Gradient, ReverseFifteenRowsHasGreyAtSeven) {
    const auto colours = GradientColours(0xFFFFFF, 0x000000, 15);
    ASSERT_EQ(colours.size(), 15u);
    EXPECT_EQ(colours[7], "#808080");
    EXPECT_EQ(colours.front(), "#FFFFFF");
    EXPECT_EQ(colours.back(), "#000000");
}

TEST(Gradient, IgnoresTheTopByteAndEmptyRuns) {
    // A system colour's top bit does not leak into the channels.
    EXPECT_EQ(
        tabrix::tables::GradientColourAt(static_cast<std::int32_t>(0x80000005), 0x000005, 1, 0),
        "#050000");
    // A run of zero yields no colours, while GradientColourAt with a count of zero still answers
    // colour one, even at position 3.
    EXPECT_TRUE(GradientColours(0, 0xFFFFFF, 0).empty());
    EXPECT_EQ(tabrix::tables::GradientColourAt(0x0000FF, 0xFFFFFF, 0, 3), "#FF0000");
}

TEST(Gradient, LongRunsPastSixteenBitsStillEndOnColourTwo) {
    // 40000 positions are more than a 16-bit counter holds, yet the first and last colours must
    // still be exactly the two ends.
    const auto colours = GradientColours(0x000000, 0xFFFFFF, 40000);
    EXPECT_EQ(colours.front(), "#000000");
    EXPECT_EQ(colours.back(), "#FFFFFF");
}

// AlternateColour follows the parity of its counter, and CheckerColour the parity of row plus
// cell, so every even sum gives colour one.
TEST(AlternateAndChecker, FollowTheirCounters) {
    const std::string one = "#111111";
    const std::string two = "#222222";
    std::vector<std::string> alternate;
    for (int p = 0; p < 4; ++p) {
        alternate.push_back(tabrix::tables::AlternateColour(p, one, two));
    }
    EXPECT_EQ(alternate, (std::vector<std::string>{one, two, one, two}));
    // Three rows of four cells: 1 2 1 2 / 2 1 2 1 / 1 2 1 2.
    std::string board;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            board += tabrix::tables::CheckerColour(r, c, one, two) == one ? '1' : '2';
        }
        board += '/';
    }
    EXPECT_EQ(board, "1212/2121/1212/");
    // 40001 + 40000 is odd, so counters beyond 16 bits still give colour two.
    EXPECT_EQ(tabrix::tables::CheckerColour(40001, 40000, one, two), two);
    EXPECT_EQ(tabrix::tables::AlternateColour(40001, one, two), two);
}

}  // namespace
