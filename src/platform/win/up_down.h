// Up-down (spin) control bound to a buddy text box.
//
// A step starts from the number in the buddy's text when that text is a whole number (blanks
// around it allowed), else from the up-down's own Value; that start is brought into Min..Max,
// moved by Increment and held in Min..Max again. So after the author types "900" into a box
// with the range 1 to 500, a step up gives 500 and a step down 499, and a box whose text was
// written by code steps from that text. The new Value is written into the buddy's text (which
// raises the buddy's Change only when the text differs), then Change, then UpClick or
// DownClick. A number typed into the buddy is never held to the range by the up-down itself.
// Setting Value from code writes the buddy's text too and fails (error 380) outside Min..Max.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/control.h"
#include "platform/win/text_box.h"

namespace tabrix::win {

struct UpDownState {
    TextBox* buddy = nullptr;
    std::int32_t min = 0;
    std::int32_t max = 10;
    std::int32_t increment = 1;
    bool wrap = false;
    std::int32_t value = 0;
};

// Instantiated once, in the platform library, which so holds the type's identity.
extern template class StatefulControl<UpDownState>;

class UpDown : public StatefulControl<UpDownState> {
  public:
    UpDown(ControlOwner& owner, std::string name, Control* container = nullptr)
        : StatefulControl(owner, std::move(name), "updown", container) {}

    TextBox* Buddy() const { return s_.buddy; }
    void SetBuddy(TextBox* buddy) { s_.buddy = buddy; }
    std::int32_t Min() const { return s_.min; }
    void SetMin(std::int32_t v) { s_.min = v; }
    std::int32_t Max() const { return s_.max; }
    void SetMax(std::int32_t v) { s_.max = v; }
    std::int32_t Increment() const { return s_.increment; }
    void SetIncrement(std::int32_t v) { s_.increment = v; }
    bool Wrap() const { return s_.wrap; }
    void SetWrap(bool wrap) { s_.wrap = wrap; }
    std::int32_t Value() const { return s_.value; }
    void SetValue(std::int32_t value);
    // One step, as a click on an arrow.
    void Step(bool up);

    Event<> Change;
    Event<> UpClick;
    Event<> DownClick;

    Control* FocusTarget() override { return s_.buddy; }
    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;

  private:
    void Write(std::int32_t value);
};

}  // namespace tabrix::win
