// Colour values and the system colours.
//
// A colour value is a 32-bit integer in the layout 0x00BBGGRR. A value with the top bit set
// names a system colour (0x80000000 | index), which drawing resolves through a fixed table of
// the classic Windows scheme, so pictures look the same on every machine.
#pragma once

#include <cstdint>

namespace tabrix::win {

using Colour = std::int32_t;

constexpr Colour kSysScrollbar = static_cast<Colour>(0x80000000u);
constexpr Colour kSysWindow = static_cast<Colour>(0x80000005u);
constexpr Colour kSysWindowText = static_cast<Colour>(0x80000008u);
constexpr Colour kSysButtonFace = static_cast<Colour>(0x8000000Fu);
constexpr Colour kSysButtonShadow = static_cast<Colour>(0x80000010u);
constexpr Colour kSysButtonText = static_cast<Colour>(0x80000012u);
constexpr Colour kSysHighlight3D = static_cast<Colour>(0x80000014u);  // 3-D highlight
constexpr Colour kSysDarkShadow3D = static_cast<Colour>(0x80000015u);
constexpr Colour kSysLight3D = static_cast<Colour>(0x80000016u);

constexpr Colour kWhite = 0x00FFFFFF;

constexpr bool IsSystemColour(Colour colour) {
    return (colour & 0x80000000) != 0;
}

// The plain 0x00BBGGRR colour that `colour` draws as: itself (top byte cleared), or the classic
// scheme's entry for a system colour (black for an index the table lacks).
Colour ResolveColour(Colour colour);

constexpr std::uint8_t RedOf(Colour c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

}  // namespace tabrix::win
