// The add-in's own reading of an HTML colour text back into a colour value, shared by the colour
// box (PaletteModel::WhatRGB) and the table dialogs (WhatLocalRGB). It is lenient on purpose and
// never fails: only the digits and the upper-case letters "A" to "F" count, any other character
// counts 0, and a text shorter than 6 characters gives 0. (The console reads colours strictly.)
#pragma once

#include <cstdint>
#include <string_view>

namespace tabrix::colour {

// The value of one hexadecimal digit, compared exactly: "0"-"9" and "A"-"F"; every other
// character, lower-case "a"-"f" included, gives 0.
std::int16_t LenientHexDigit(char32_t ch);

// An HTML colour text (UTF-8) as a colour value 0x00BBGGRR: fewer than 6 characters give 0; a
// leading "#" keeps the last 6 characters; pairs 1-2, 3-4 and the last two give red, green and
// blue, each pair read with LenientHexDigit.
std::int32_t LenientColourValue(std::string_view text);

}  // namespace tabrix::colour
