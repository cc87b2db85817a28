// Choosing a colour for a swatch of a table dialog: every colour button goes through here.
#pragma once

#include "platform/win/picture_box.h"

namespace AModule {

// Lets the author choose the colour of `swatch` (a picture box holding its colour as its
// background colour and as its tooltip text, the HTML colour text). The swatch becomes
// TargetSwatch; the colour selection dialog is then shown modally on the swatch's colour text,
// and its OK writes the chosen colour back into the swatch, while Cancel leaves it.
//
// Until the colour selection dialog stands, only TargetSwatch is set and nothing is shown, so
// the swatch keeps its colour.
void PickColour(tabrix::win::PictureBox& swatch);

}  // namespace AModule
