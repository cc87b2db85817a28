/*
 * Forwards each dialog command to the platform's driving layer, turning the console's word forms
 * into the driver's types where they differ. DialogMouse maps its action and button words to the
 * driver's enum and button number, and DialogShow prints the active dialog and one escaped line
 * per control.
 */
#include "host-app/dialog_commands.h"

#include <iostream>
#include <string>

#include "host-app/output.h"
#include "platform/win/driver.h"

namespace tabrix::hostapp {

void DialogSet(const std::string& control, const std::string& value) {
    win::SetControl(control, value);
}

void DialogClick(const std::string& control) {
    win::ClickControl(control);
}

void DialogDoubleClick(const std::string& control, std::optional<std::pair<int, int>> at) {
    win::DblClickControl(control, at);
}

void DialogChoose(const std::string& control, const std::string& item) {
    win::ChooseItem(control, item);
}

void DialogSpin(const std::string& control, bool up) {
    win::SpinControl(control, up);
}

void DialogKey(const std::string& control, const std::string& key) {
    win::PressKey(control, key);
}

void DialogMouse(const std::string& control, const std::string& action, int x, int y,
                 const std::string& button) {
    // The action has been checked by Console::Mouse to be down, move or up, so any other word here
    // becomes a move.
    const win::MouseAction kind = action == "down" ? win::MouseAction::kDown
                                  : action == "up" ? win::MouseAction::kUp
                                                   : win::MouseAction::kMove;
    // Left is passed as 1 and right as 2; an empty button leaves the value unset.
    std::optional<std::int16_t> pressed;
    if (button == "left") {
        pressed = 1;
    } else if (button == "right") {
        pressed = 2;
    }
    win::MouseControl(control, kind, x, y, pressed);
}

void DialogClose(const std::optional<std::string>& dialog) {
    win::CloseDialog(dialog);
}

void DialogShow() {
    const win::DialogDescription d = win::DescribeDialog();
    PrintEvent("dialog " + d.name, d.caption);
    // Texts are escaped so a caption or value holding a line break still prints as one line.
    for (const win::ControlInfo& c : d.controls) {
        std::string line = c.name + " " + c.kind;
        if (!c.caption.empty()) {
            line += " \"" + EscapeText(c.caption) + "\"";
        }
        if (!c.visible) {
            line += " (hidden)";
        }
        if (!c.enabled) {
            line += " (disabled)";
        }
        // The position is optional; the line gets its left and top only when the driver reports
        // one.
        if (c.position) {
            line += " at (" + std::to_string(c.position->left) + ", " +
                    std::to_string(c.position->top) + ")";
        }
        std::cout << line << " = " << EscapeText(c.value) << std::endl;
    }
}

void DialogSnapshot(const std::string& control, const std::string& file) {
    win::SnapshotControl(control, file);
}

}  // namespace tabrix::hostapp
