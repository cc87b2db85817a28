// The colour swatches of the table dialogs, one design for both: a label before the swatch, the
// swatch itself (a picture box holding one colour as its background colour and, as HTML colour
// text, as its tooltip text) and the button beside it that picks its colour (PickColour).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/command_button.h"
#include "platform/win/label.h"
#include "platform/win/picture_box.h"

namespace tabrix::colour {

// The colour text of a swatch at design time.
inline constexpr std::string_view kWhiteColourText = "#FFFFFF";

// Where a control goes in its container, in twips.
struct Place {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct SwatchLayout {
    Place label;
    Place swatch;
    Place pick;
};

// A swatch row as a dialog's design sets it: the label's caption and every part's place, the
// swatch white. Captions, styles and tab order of the pick button stay the dialog's.
void DesignSwatch(win::Label& label, std::string_view caption, win::PictureBox& swatch,
                  win::CommandButton& pick, const SwatchLayout& layout);

// The swatch holds `colourText`: as its tooltip text, and as its background colour the value
// that text reads as (the lenient reading, so a text the author typed in lower case shows black).
void ShowSwatchColour(win::PictureBox& swatch, std::string_view colourText);

}  // namespace tabrix::colour
