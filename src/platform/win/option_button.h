// Option button and check box.
//
// Option buttons form one group per container (the form, a frame, a picture box), whatever
// their names: choosing one clears the others of its group. A group may have none chosen, as
// every option starts unchosen at each load. Click fires when a button becomes chosen, by the
// author or by code; choosing the chosen one again raises nothing.
//
// A check box's Value is 0 (unchecked), 1 (checked) or 2 (greyed); Click fires when the value
// changes, by the author (a click toggles) or by code.
#pragma once

#include <string>

#include "platform/win/control.h"

namespace tabrix::win {

struct OptionButtonState {
    std::string caption;
    bool value = false;
};

// Instantiated once, in the platform library, which so holds the type's identity.
extern template class StatefulControl<OptionButtonState>;

class OptionButton : public StatefulControl<OptionButtonState> {
  public:
    OptionButton(ControlOwner& owner, std::string name, Control* container = nullptr)
        : StatefulControl(owner, std::move(name), "option", container) {}

    const std::string& Caption() const { return s_.caption; }
    void SetCaption(std::string caption) { s_.caption = std::move(caption); }
    bool Value() const { return s_.value; }
    void SetValue(bool chosen);

    Event<> Click;
    Event<> DblClick;
    KeyPressEvent KeyPress;

    bool CanTakeFocus() const override { return true; }
    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;

  protected:
    // A loaded copy starts unchosen.
    void AfterCopy() override { s_.value = false; }
};

struct CheckBoxState {
    std::string caption;
    std::int16_t value = 0;
};

// Instantiated once, in the platform library, which so holds the type's identity.
extern template class StatefulControl<CheckBoxState>;

class CheckBox : public StatefulControl<CheckBoxState> {
  public:
    CheckBox(ControlOwner& owner, std::string name, Control* container = nullptr)
        : StatefulControl(owner, std::move(name), "checkbox", container) {}

    const std::string& Caption() const { return s_.caption; }
    void SetCaption(std::string caption) { s_.caption = std::move(caption); }
    std::int16_t Value() const { return s_.value; }
    // Fails with error 380 for a value other than 0, 1 or 2.
    void SetValue(std::int16_t value);

    Event<> Click;
    KeyPressEvent KeyPress;

    bool CanTakeFocus() const override { return true; }
    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;
};

constexpr int kErrInvalidPropertyValue = 380;

}  // namespace tabrix::win
