#include "addin/colour_pick.h"

#include "addin/AModule.h"

namespace AModule {

void PickColour(tabrix::win::PictureBox& swatch) {
    TargetSwatch = &swatch;
    // The colour selection dialog is shown from here: loaded, given the swatch's colour text
    // (its tooltip) in its colour box and its text box, then shown modally without an owner.
}

}  // namespace AModule
