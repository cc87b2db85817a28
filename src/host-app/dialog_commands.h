// The console's dialog commands: acting on the controls of the dialogs the add-in shows, by
// their names ("Text1", "Option1(2)", "ColorSel.HTMLColor", "ColorBox.DropPal"), through the
// dialog platform's driving layer.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tabrix::hostapp {

void DialogSet(const std::string& control, const std::string& value);
void DialogClick(const std::string& control);
void DialogDoubleClick(const std::string& control, std::optional<std::pair<int, int>> at);
void DialogChoose(const std::string& control, const std::string& item);
void DialogSpin(const std::string& control, bool up);
void DialogKey(const std::string& control, const std::string& key);
// `action` down, move or up; `button` left, right, or "" (a move with the buttons held).
void DialogMouse(const std::string& control, const std::string& action, int x, int y,
                 const std::string& button);
void DialogClose(const std::optional<std::string>& dialog);
// Prints "[dialog NAME] CAPTION", then one line per control of the active dialog:
// NAME KIND ["CAPTION"] [(hidden)] [(disabled)] = VALUE
void DialogShow();
void DialogSnapshot(const std::string& control, const std::string& file);

}  // namespace tabrix::hostapp
