// Choosing a colour for a swatch of a table dialog: every colour button goes through here.
#pragma once

#include "platform/win/picture_box.h"

namespace AModule {

// Lets the author choose the colour of `swatch` (a picture box holding its colour as its
// background colour and as its tooltip text, the HTML colour text). The swatch becomes
// TargetSwatch; the colour selection dialog loads, takes the swatch's colour text into its
// colour box and its text box, and is shown modally without an owner. Its OK writes the chosen
// colour back into the swatch; Cancel leaves it. A failing step is skipped.
void PickColour(tabrix::win::PictureBox& swatch);

}  // namespace AModule
