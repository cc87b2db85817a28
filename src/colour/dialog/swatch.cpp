/*
 * Lays out a swatch row and shows a colour in a swatch; Put moves a control to a Place, with
 * position and size set in one Move.
 */
#include "colour/dialog/swatch.h"

#include "colour/model/lenient_colour_text.h"

namespace tabrix::colour {
namespace {

void Put(win::Control& control, const Place& at) {
    control.Move(at.left, at.top, at.width, at.height);
}

}  // namespace

void DesignSwatch(win::Label& label, std::string_view caption, win::PictureBox& swatch,
                  win::CommandButton& pick, const SwatchLayout& layout) {
    label.SetCaption(std::string(caption));
    Put(label, layout.label);
    Put(swatch, layout.swatch);
    // Going through ShowSwatchColour sets the design white on the tooltip and the background
    // together, the same way a picked colour is shown.
    ShowSwatchColour(swatch, kWhiteColourText);
    Put(pick, layout.pick);
}

void ShowSwatchColour(win::PictureBox& swatch, std::string_view colourText) {
    // The tooltip keeps the text exactly as given; only the background goes through the lenient
    // reading.
    swatch.SetToolTipText(std::string(colourText));
    swatch.SetBackColor(LenientColourValue(colourText));
}

}  // namespace tabrix::colour
