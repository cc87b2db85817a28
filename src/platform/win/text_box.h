// Text box: editable text whose Change event fires only when the text really changes.
//
// The author's typing (a key) raises KeyDown, KeyPress (a handler may set KeyAscii to 0 to
// swallow the key) and KeyUp; a character that is not swallowed goes at the end of the text,
// Backspace removes the last character, and Enter adds a line break only to a multi-line box.
#pragma once

#include <string>

#include "platform/win/control.h"
#include "platform/win/font.h"
#include "platform/win/label.h"
#include "platform/win/system_colours.h"

namespace tabrix::win {

struct TextBoxState {
    std::string text;
    bool locked = false;
    bool multiLine = false;
    std::int32_t maxLength = 0;
    Alignment alignment = Alignment::kLeft;
    Colour back = kSysWindow;
    Colour fore = kSysWindowText;
    Font font;
};

// Instantiated once, in the platform library, which so holds the type's identity.
extern template class StatefulControl<TextBoxState>;

class TextBox : public StatefulControl<TextBoxState> {
  public:
    TextBox(ControlOwner& owner, std::string name, Control* container = nullptr)
        : StatefulControl(owner, std::move(name), "textbox", container) {}

    const std::string& Text() const { return s_.text; }
    // Raises Change when the new text differs from the present one.
    void SetText(std::string text);
    bool Locked() const { return s_.locked; }
    void SetLocked(bool locked) { s_.locked = locked; }
    bool MultiLine() const { return s_.multiLine; }
    void SetMultiLine(bool multi) { s_.multiLine = multi; }
    // 0: no limit.
    std::int32_t MaxLength() const { return s_.maxLength; }
    void SetMaxLength(std::int32_t n) { s_.maxLength = n; }
    Alignment GetAlignment() const { return s_.alignment; }
    void SetAlignment(Alignment a) { s_.alignment = a; }
    Colour BackColor() const { return s_.back; }
    void SetBackColor(Colour c) { s_.back = c; }
    Colour ForeColor() const { return s_.fore; }
    void SetForeColor(Colour c) { s_.fore = c; }
    const Font& GetFont() const { return s_.font; }
    void SetFont(Font font) { s_.font = std::move(font); }

    Event<> Change;
    KeyEvent KeyDown;
    KeyPressEvent KeyPress;
    KeyEvent KeyUp;
    Event<> Click;
    Event<> DblClick;

    bool CanTakeFocus() const override { return true; }
    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;
};

// Removes the last whole character of UTF-8 text (a Backspace).
void DropLastCharacter(std::string& text);

// The key code KeyDown reports for a typed character (letters as upper case).
std::int16_t KeyCodeOf(std::int16_t keyAscii);
// Raises KeyDown, KeyPress and KeyUp on a control that has all three; returns the KeyAscii
// left after KeyPress (0 when a handler swallowed the key).
template <class C>
std::int16_t RaiseKeyEvents(C& control, std::int16_t keyAscii) {
    std::int16_t code = KeyCodeOf(keyAscii);
    control.KeyDown(code, 0);
    std::int16_t ascii = code == 0 ? 0 : keyAscii;
    if (ascii != 0) {
        control.KeyPress(ascii);
    }
    std::int16_t up = KeyCodeOf(keyAscii);
    control.KeyUp(up, 0);
    return ascii;
}

}  // namespace tabrix::win
