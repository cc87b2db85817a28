// A colour as HTML colour text: the one formatter of "#RRGGBB" for the dialogs, the console and
// the add-in. Its channels come from the split of system_colours.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/system_colours.h"

namespace tabrix::win {

// "#" and the three channels in upper-case hexadecimal, each given a leading "0" when it has a
// single digit: (255, 128, 0) gives "#FF8000". A channel outside 0 to 255 is written as its
// 16-bit pattern, as the editor's platform writes a 16-bit integer in hexadecimal: 256 gives
// "100", -1 gives "FFFF".
std::string HtmlColourText(std::int16_t red, std::int16_t green, std::int16_t blue);

// The HTML colour text of a colour value's low three bytes (0x00BBGGRR; the top byte is
// ignored): 0x000080FF gives "#FF8000".
std::string HtmlColourText(Colour colour);

}  // namespace tabrix::win
