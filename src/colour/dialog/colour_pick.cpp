/*
 * Points the colour dialog at one swatch and opens it, seeding it with the swatch's colour text.
 */
#include "colour/dialog/colour_pick.h"

#include <string>

#include "addin/shared/AModule.h"
#include "addin/shared/forms.h"
#include "colour/dialog/ColorSel.h"
#include "platform/rt/error.h"

namespace AModule {

using tabrix::rt::Step;

void PickColour(tabrix::win::PictureBox& swatch) {
    TargetSwatch = &swatch;
    const std::string text = swatch.ToolTipText();
    ColorSel& dialog = Forms::Get<ColorSel>();
    Step([&] { dialog.Load(); });
    Step([&] { dialog.ColorBox->HTMLColor(text); });
    Step([&] { dialog.HTMLColor.SetText(text); });
    // Show comes last: being modal, it returns only after the dialog closes, so everything the
    // dialog shows must be set before it.
    Step([&] { dialog.Show(tabrix::win::ShowMode::kModal); });
}

}  // namespace AModule
