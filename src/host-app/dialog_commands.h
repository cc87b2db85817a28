// The console's dialog commands: acting on the controls of the dialogs the add-in shows, by
// their names ("Text1", "Option1(2)", "ColorSel.HTMLColor", "ColorBox.DropPal").
#pragma once

#include <optional>
#include <string>

namespace tabrix::hostapp {

void DialogSet(const std::string& control, const std::string& value);
void DialogClick(const std::string& control);
void DialogDoubleClick(const std::string& control, std::optional<float> x, std::optional<float> y);
void DialogChoose(const std::string& control, const std::string& item);
void DialogSpin(const std::string& control, bool up);
void DialogKey(const std::string& control, const std::string& key);
void DialogMouse(const std::string& control, const std::string& action, float x, float y,
                 const std::string& button);
void DialogClose(const std::optional<std::string>& dialog);
// Prints "[dialog NAME] CAPTION", then one line per control of the active dialog.
void DialogShow();
void DialogSnapshot(const std::string& control, const std::string& file);

}  // namespace tabrix::hostapp
