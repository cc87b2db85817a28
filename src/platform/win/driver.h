// Driving dialogs by name: what the console's dialog commands and tests of the dialogs use.
//
// Names:
//   "Text1", "Option1(2)"      a control of the active dialog (the innermost modal dialog, else
//                              the dialog shown last)
//   "ColorSel.HTMLColor"       control HTMLColor of the loaded dialog ColorSel
//   "ColorBox.DropPal"         when ColorBox is no loaded dialog: constituent DropPal of the
//                              active dialog's user control ColorBox
//   "ColorSel.ColorBox.DropPal" both
// Names compare without regard to case.
//
// Acting on a control checks everything first (the control exists, is shown and enabled, its
// dialog can take input, the action suits the control, an item to choose is in the list) and
// fails with rt::Error naming what was asked, changing nothing. Then the action is posted to the
// control, the control (for set, click, dblclick, choose, key, spin and mouse down) gets the
// focus with the platform's focus events, and the pending messages run. While a modal dialog is
// open, only its own controls take input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/control.h"
#include "platform/win/form.h"

namespace tabrix::win {

// The loaded dialog of that name; fails when there is none.
Form& DialogNamed(const std::string& name);
// The active dialog; fails when no dialog is shown.
Form& ActiveDialogOrFail();
// The control a name stands for (see above); fails naming what is missing.
Control& FindControl(const std::string& target);

void SetControl(const std::string& target, const std::string& value);
void ClickControl(const std::string& target);
// With a point (the control's own pixels): mouse move, down, up, click and double click there.
// Without: click and double click.
void DblClickControl(const std::string& target, std::optional<std::pair<int, int>> at = {});
void ChooseItem(const std::string& target, const std::string& item);
void SpinControl(const std::string& target, bool up);
// "Enter", "Space", or one character.
void PressKey(const std::string& target, const std::string& key);
enum class MouseAction { kDown, kMove, kUp };
// `button`: 1 left, 2 right; none: left for down and up, the buttons held for a move.
void MouseControl(const std::string& target, MouseAction action, int x, int y,
                  std::optional<std::int16_t> button = {});
// Uses the close box of the dialog named, or of the active dialog.
void CloseDialog(const std::optional<std::string>& dialog = {});

// The key code of "Enter", "Space" or one character (Windows-1252); fails for anything else.
std::int16_t KeyFromName(const std::string& key);

struct DialogDescription {
    std::string name;
    std::string caption;
    // The form's controls in the order made; a user control's constituents follow it, named
    // "ColorBox.DropPal".
    std::vector<ControlInfo> controls;
};
DialogDescription DescribeDialog(const std::optional<std::string>& dialog = {});

// Saves a drawn control's client area as an RGB PNG, one image pixel per screen pixel.
void SnapshotControl(const std::string& target, const std::string& path);

// Forgets the mouse buttons held (tests start clean).
void ReleaseMouseButtons();

}  // namespace tabrix::win
