// Colour arithmetic of the colour picker: colour values to hue, luminance and saturation on a
// scale of 0 to 240 and back, and the red, green and blue bytes of a colour value.
//
// The conversions scale channels by 256 and 512 (not 255 and 510), use 32-bit integer sums and
// products, double divisions in the order written, and round half to even whenever a double
// becomes an integer. Every palette colour of the colour box follows from these exact formulas.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "platform/win/system_colours.h"

namespace MobrinLibColor {

// Hue (0 red, 40 yellow, 80 green, 120 cyan, 160 blue, 200 magenta; 240 is red again),
// saturation (0 grey to 240 full colour) and luminance (0 black, 120 full colour, 240 white).
struct HLSColor {
    std::int32_t H = 0;
    std::int32_t S = 0;
    std::int32_t L = 0;
    friend bool operator==(const HLSColor&, const HLSColor&) = default;
};

// "(H, S, L)", for messages and test output.
std::ostream& operator<<(std::ostream& out, const HLSColor& hls);

// The colour value (0x00BBGGRR, each byte 0 to 255) of a hue, luminance and saturation.
// Values outside 0 to 240 (a palette file may carry them) are brought into range first: the hue
// is taken modulo 240 onto the circle, saturation and luminance are clamped to 0 and 240. Values
// inside the range are used exactly as given.
std::int32_t HLSToRGB(const HLSColor& hls);

// One channel, on the 0 to 240 scale, of the hue `hue` between the levels m1 and m2. A hue
// below 0 or above 240 is wrapped once; 240 itself stays 240.
std::int32_t HueToRGB(std::int32_t m1, std::int32_t m2, std::int32_t hue);

// The hue, saturation and luminance of a colour value's low three bytes. H is 0 to 239.
HLSColor RGBToHLS(std::int32_t color);

// The largest of the values; of equal values the first is kept.
template <class... Rest>
constexpr std::int32_t MaxOf(std::int32_t first, Rest... rest) {
    std::int32_t best = first;
    ((best = rest > best ? static_cast<std::int32_t>(rest) : best), ...);
    return best;
}

// The smallest of the values; of equal values the first is kept.
template <class... Rest>
constexpr std::int32_t MinOf(std::int32_t first, Rest... rest) {
    std::int32_t best = first;
    ((best = rest < best ? static_cast<std::int32_t>(rest) : best), ...);
    return best;
}

constexpr std::int32_t RedOf(std::int32_t color) {
    return tabrix::win::RedOf(color);
}
constexpr std::int32_t GreenOf(std::int32_t color) {
    return tabrix::win::GreenOf(color);
}
constexpr std::int32_t BlueOf(std::int32_t color) {
    return tabrix::win::BlueOf(color);
}

}  // namespace MobrinLibColor
