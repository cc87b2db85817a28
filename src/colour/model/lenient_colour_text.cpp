/*
 * Reads colour text without ever failing: the text is decoded from UTF-8 so that lengths count
 * characters, and then three hex pairs are read with LenientHexDigit.
 */
#include "colour/model/lenient_colour_text.h"

#include <string>

#include "platform/rt/cp1252.h"
#include "platform/win/system_colours.h"

namespace tabrix::colour {

std::int16_t LenientHexDigit(char32_t ch) {
    if (ch >= U'0' && ch <= U'9') {
        return static_cast<std::int16_t>(ch - U'0');
    }
    if (ch >= U'A' && ch <= U'F') {
        return static_cast<std::int16_t>(ch - U'A' + 10);
    }
    return 0;
}

std::int32_t LenientColourValue(std::string_view text) {
    std::u32string s = rt::DecodeUtf8(text);
    if (s.size() < 6) {
        return 0;
    }
    // For "#FF8000" this gives R 255, G 128, B 0, while "#ff8000" gives R 0, G 128, B 0. "#12345"
    // is 6 characters long and keeps all of them, so red reads "#1" as 0 * 16 + 1 = 1.
    if (s.front() == U'#') {
        s = s.substr(s.size() - 6);
    }
    const auto pair = [](char32_t high, char32_t low) {
        return 16 * LenientHexDigit(high) + LenientHexDigit(low);
    };
    return win::Rgb(pair(s[0], s[1]), pair(s[2], s[3]), pair(s[s.size() - 2], s[s.size() - 1]));
}

}  // namespace tabrix::colour
