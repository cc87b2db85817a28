/*
 * Works out the colours of table-cell effects. Gradients run linearly between two colours, channel
 * by channel. Alternation picks one of two colours by position, or by row and position. Gradient
 * colours are turned into HTML text by RGBToHTML.
 */
#include "tables/page/colour_effects.h"

#include <cmath>
#include <cstdlib>

#include "platform/rt/number.h"
#include "platform/win/colour_text.h"

namespace tabrix::tables {
namespace win = tabrix::win;
namespace {

struct Channels {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};

Channels ChannelsOf(std::int32_t colour) {
    return Channels{win::RedOf(colour), win::GreenOf(colour), win::BlueOf(colour)};
}

}  // namespace

std::string RGBToHTML(std::int16_t R, std::int16_t G, std::int16_t B) {
    return win::HtmlColourText(R, G, B);
}

std::string GradientColourAt(std::int32_t colour1, std::int32_t colour2, std::int32_t steps,
                             std::int32_t position) {
    const Channels c1 = ChannelsOf(colour1);
    const Channels c2 = ChannelsOf(colour2);
    // No steps (a run of one): every position is colour 1.
    const double s = steps >= 1 ? steps : HUGE_VAL;
    double stepR = std::abs(c2.red - c1.red) / s;
    double stepG = std::abs(c2.green - c1.green) / s;
    // The blue step is held in single precision, and so is every sum made with it.
    float stepB = static_cast<float>(std::abs(c1.blue - c2.blue) / s);
    // Each step is worked out as a size first, then given the sign of its channel's change.
    if (c2.red < c1.red) {
        stepR = -stepR;
    }
    if (c2.green < c1.green) {
        stepG = -stepG;
    }
    if (c2.blue < c1.blue) {
        stepB = -stepB;
    }
    const double p = position;
    // For example, red going from 0 to 200 over 2 steps gives a step of 100, so positions 0, 1 and
    // 2 get red 0, 100 and 200.
    const auto red = tabrix::rt::ToInt16(c1.red + p * stepR);
    const auto green = tabrix::rt::ToInt16(c1.green + p * stepG);
    const float product = static_cast<float>(p * static_cast<double>(stepB));
    const float sum = static_cast<float>(static_cast<double>(c1.blue) + product);
    const auto blue = tabrix::rt::ToInt16(sum);
    return RGBToHTML(red, green, blue);
}

std::vector<std::string> GradientColours(std::int32_t colour1, std::int32_t colour2,
                                         std::int32_t count) {
    std::vector<std::string> colours;
    if (count <= 0) {
        return colours;
    }
    colours.reserve(static_cast<std::size_t>(count));
    // A single colour is colour 1, taken as position 0 of a one-step run.
    if (count == 1) {
        colours.push_back(GradientColourAt(colour1, colour2, 1, 0));
        return colours;
    }
    for (std::int32_t p = 0; p < count; ++p) {
        // Dividing by count - 1 makes the last position reach colour 2.
        colours.push_back(GradientColourAt(colour1, colour2, count - 1, p));
    }
    return colours;
}

const std::string& AlternateColour(std::int32_t position, const std::string& colour1,
                                   const std::string& colour2) {
    // Returns a reference to one of the arguments, so the result lives only as long as they do.
    // Position 0 gives colour 1.
    return position % 2 == 0 ? colour1 : colour2;
}

// A row and a position of equal parity get colour 1. For example, row 0 with position 2 gives
// colour 1, and row 1 with position 2 gives colour 2.
const std::string& CheckerColour(std::int32_t row, std::int32_t position,
                                 const std::string& colour1, const std::string& colour2) {
    // Parity of r + c without the sum, which could pass 32 bits.
    return (row % 2 == position % 2) ? colour1 : colour2;
}

}  // namespace tabrix::tables
