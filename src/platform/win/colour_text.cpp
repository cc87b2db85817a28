/*
 * Writes colours as "#RRGGBB" from three 16-bit channels.
 */
#include "platform/win/colour_text.h"

#include "platform/rt/number.h"

namespace tabrix::win {
namespace {

void AppendChannel(std::string& text, std::int16_t channel) {
    // The 16-bit cast keeps the channel's bit pattern: -1 gives "FFFF", while 10 gives "A", padded
    // below to "0A".
    const std::string digits = rt::Hex(static_cast<std::uint16_t>(channel));
    if (digits.size() == 1) {
        text.push_back('0');
    }
    text.append(digits);
}

}  // namespace

std::string HtmlColourText(std::int16_t red, std::int16_t green, std::int16_t blue) {
    std::string text = "#";
    AppendChannel(text, red);
    AppendChannel(text, green);
    AppendChannel(text, blue);
    return text;
}

std::string HtmlColourText(Colour colour) {
    return HtmlColourText(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

}  // namespace tabrix::win
