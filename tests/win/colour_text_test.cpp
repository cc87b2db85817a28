/*
 * Checks HtmlColourText, which writes "#" followed by red, green and blue in upper-case hex with
 * at least two digits each. The colour comes either from three 16-bit channels or from one Colour
 * value.
 */
#include "platform/win/colour_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tabrix::win::Colour;
using tabrix::win::HtmlColourText;

struct ChannelCase {
    std::int16_t red, green, blue;
    const char* text;
};

TEST(HtmlColourText, WritesEachChannelInUpperCaseWithAtLeastTwoDigits) {
    const ChannelCase cases[] = {
        {255, 128, 0, "#FF8000"},
        {0, 0, 0, "#000000"},
        {10, 0, 255, "#0A00FF"},
        // Beyond a byte a channel is written as its 16-bit pattern, as wide as it needs.
        {256, 0, 15, "#100000F"},
        {-1, 0, 0, "#FFFF0000"},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HtmlColourText(c.red, c.green, c.blue), c.text);
    }
}

TEST(HtmlColourText, ReadsAColourValueRedFirstAndIgnoresItsTopByte) {
    // A Colour holds red in its low byte: 0x000080FF gives red FF, green 80 and blue 00. The 0x80
    // top byte of 0x8000000F is dropped, leaving "#0F0000".
    EXPECT_EQ(HtmlColourText(Colour{0x000080FF}), "#FF8000");
    EXPECT_EQ(HtmlColourText(Colour{0x00123456}), "#563412");
    EXPECT_EQ(HtmlColourText(static_cast<Colour>(0x8000000Fu)), "#0F0000");
}

}  // namespace
