// Label: a caption on a form, which takes no focus but has clicks and mouse events.
#pragma once

#include <string>

#include "platform/win/control.h"
#include "platform/win/font.h"
#include "platform/win/system_colours.h"

namespace tabrix::win {

// The explicit numbers fix the stored values 0, 1 and 2, which the int16 underlying type keeps.
enum class Alignment : std::int16_t { kLeft = 0, kRight = 1, kCenter = 2 };

// Holds all of a label's properties in one struct that StatefulControl keeps as s_. The defaults
// give an opaque label without a border, in the system button colours.
struct LabelState {
    std::string caption;
    Alignment alignment = Alignment::kLeft;
    Colour back = kSysButtonFace;
    Colour fore = kSysButtonText;
    std::int16_t backStyle = 1;
    std::int16_t borderStyle = 0;
    Font font;
};

// Instantiated once, in the platform library, which so holds the type's identity.
extern template class StatefulControl<LabelState>;

// Every accessor below reads or writes a field of s_ and raises no event. Of the events, only
// those reached through RaisePointer fire from author actions.
class Label : public StatefulControl<LabelState> {
  public:
    Label(ControlOwner& owner, std::string name, Control* container = nullptr)
        : StatefulControl(owner, std::move(name), "label", container) {}

    const std::string& Caption() const { return s_.caption; }
    void SetCaption(std::string caption) { s_.caption = std::move(caption); }
    Alignment GetAlignment() const { return s_.alignment; }
    void SetAlignment(Alignment a) { s_.alignment = a; }
    Colour BackColor() const { return s_.back; }
    void SetBackColor(Colour c) { s_.back = c; }
    Colour ForeColor() const { return s_.fore; }
    void SetForeColor(Colour c) { s_.fore = c; }
    // 0 transparent, 1 opaque.
    std::int16_t BackStyle() const { return s_.backStyle; }
    void SetBackStyle(std::int16_t style) { s_.backStyle = style; }
    // 0 none, 1 fixed single.
    std::int16_t BorderStyle() const { return s_.borderStyle; }
    void SetBorderStyle(std::int16_t style) { s_.borderStyle = style; }
    const Font& GetFont() const { return s_.font; }
    void SetFont(Font font) { s_.font = std::move(font); }

    Event<> Click;
    Event<> DblClick;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;

    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;
};

}  // namespace tabrix::win
