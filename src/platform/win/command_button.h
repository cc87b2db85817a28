// Command button, plain or graphical (a picture button carries its text in its picture; its
// Caption holds that text here, so a description shows "Okay", "Cancel...").
#pragma once

#include <string>

#include "platform/win/control.h"
#include "platform/win/system_colours.h"

namespace tabrix::win {

struct CommandButtonState {
    std::string caption;
    std::int16_t style = 0;
    std::string picture;
    bool isDefault = false;
    bool isCancel = false;
    Colour back = kSysButtonFace;
};

// Instantiated once, in the platform library, which so holds the type's identity.
extern template class StatefulControl<CommandButtonState>;

class CommandButton : public StatefulControl<CommandButtonState> {
  public:
    CommandButton(ControlOwner& owner, std::string name, Control* container = nullptr)
        : StatefulControl(owner, std::move(name), "button", container) {}

    const std::string& Caption() const { return s_.caption; }
    void SetCaption(std::string caption) { s_.caption = std::move(caption); }
    // 0 standard, 1 graphical (a picture button).
    std::int16_t Style() const { return s_.style; }
    void SetStyle(std::int16_t style) { s_.style = style; }
    // The picture file of a graphical button (kept, not drawn).
    const std::string& Picture() const { return s_.picture; }
    void SetPicture(std::string path) { s_.picture = std::move(path); }
    bool Default() const { return s_.isDefault; }
    void SetDefault(bool d) { s_.isDefault = d; }
    bool Cancel() const { return s_.isCancel; }
    void SetCancel(bool c) { s_.isCancel = c; }
    Colour BackColor() const { return s_.back; }
    void SetBackColor(Colour c) { s_.back = c; }
    // Setting Value to true presses the button from code: it raises Click.
    void SetValue(bool pressed) {
        if (pressed) {
            Click();
        }
    }

    Event<> Click;
    KeyEvent KeyDown;
    KeyPressEvent KeyPress;
    KeyEvent KeyUp;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;

    bool CanTakeFocus() const override { return true; }
    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;
};

}  // namespace tabrix::win
