// Command buttons, option buttons and check boxes.
#include "platform/rt/error.h"
#include "platform/win/command_button.h"
#include "platform/win/option_button.h"
#include "platform/win/pointer_input.h"
#include "platform/win/text_box.h"

namespace tabrix::win {

// Explicit instantiations matching the extern template declarations, so each StatefulControl
// specialisation is emitted here once.
template class StatefulControl<CheckBoxState>;

template class StatefulControl<OptionButtonState>;

template class StatefulControl<CommandButtonState>;
namespace {

// Enter and Space press a button.
bool IsPressKey(const AuthorAction& action) {
    // Return and Space click a command button; any other key only raises key events.
    return action.kind == ActionKind::kKey &&
           (action.key == KeyCodes::Space || action.key == KeyCodes::Return);
}

// Space chooses an option button or toggles a check box.
bool IsSpace(const AuthorAction& action) {
    return action.kind == ActionKind::kKey && action.key == KeyCodes::Space;
}

}  // namespace

// Keys and pointer actions pass; anything else goes to Refuse before Perform runs.
void CommandButton::Prepare(const AuthorAction& action) const {
    if (action.kind != ActionKind::kKey && !IsPointerAction(action)) {
        Refuse(action);
    }
}

void CommandButton::Perform(const AuthorAction& action) {
    switch (action.kind) {
        case ActionKind::kKey:
            RaiseKeyEvents(*this, action.key);
            if (IsPressKey(action)) {
                Click();
            }
            return;
        case ActionKind::kDblClick:
            // A button takes a double click as a second click.
            Click();
            return;
        case ActionKind::kClick:
            Click();
            return;
        case ActionKind::kMouseDown:
            // Positions pass through ToEventUnits first; the shift argument is always 0.
            MouseDown(action.button, 0, ToEventUnits(action.x), ToEventUnits(action.y));
            return;
        case ActionKind::kMouseMove:
            MouseMove(action.button, 0, ToEventUnits(action.x), ToEventUnits(action.y));
            return;
        case ActionKind::kMouseUp:
            MouseUp(action.button, 0, ToEventUnits(action.x), ToEventUnits(action.y));
            return;
        default:
            Refuse(action);
    }
}

ControlInfo CommandButton::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = s_.caption;
    return info;
}

void OptionButton::SetValue(bool chosen) {
    if (chosen == s_.value) {
        return;
    }
    if (!chosen) {
        s_.value = false;
        return;
    }
    // Choosing one option button clears every other option button with the same owner and
    // container. Their state is written directly, so they raise no Click; only this button clicks,
    // and only outside design.
    for (Control* c : Owner().Controls()) {
        auto* other = dynamic_cast<OptionButton*>(c);
        if (other != nullptr && other != this && other->Container() == Container()) {
            other->s_.value = false;
        }
    }
    s_.value = true;
    if (!Designing()) {
        Click();
    }
}

void OptionButton::Prepare(const AuthorAction& action) const {
    if (action.kind != ActionKind::kClick && action.kind != ActionKind::kDblClick &&
        !IsSpace(action)) {
        Refuse(action);
    }
}

void OptionButton::Perform(const AuthorAction& action) {
    if (action.kind == ActionKind::kKey) {
        std::int16_t ascii = action.key;
        KeyPress(ascii);
    }
    SetValue(true);
    // Raised after SetValue(true): on a button already chosen SetValue returns early without
    // Click, yet DblClick is still raised.
    if (action.kind == ActionKind::kDblClick) {
        DblClick();
    }
}

ControlInfo OptionButton::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = s_.value ? "True" : "False";
    info.caption = s_.caption;
    return info;
}

// Values outside 0 to 2 throw before any change; setting the current value again raises no Click.
void CheckBox::SetValue(std::int16_t value) {
    if (value < 0 || value > 2) {
        throw rt::Error(kErrInvalidPropertyValue,
                        FullName() + " cannot take the value " + std::to_string(value));
    }
    if (value == s_.value) {
        return;
    }
    s_.value = value;
    if (!Designing()) {
        Click();
    }
}

void CheckBox::Prepare(const AuthorAction& action) const {
    if (action.kind == ActionKind::kSet) {
        // Only the exact texts "0", "1" and "2" pass; Perform reads text[0] as a digit and relies
        // on this check having run.
        if (action.text != "0" && action.text != "1" && action.text != "2") {
            throw rt::Error(kErrInvalidPropertyValue,
                            FullName() + " takes 0, 1 or 2, not \"" + action.text + "\"");
        }
        return;
    }
    if (action.kind != ActionKind::kClick && !IsSpace(action)) {
        Refuse(action);
    }
}

void CheckBox::Perform(const AuthorAction& action) {
    if (action.kind == ActionKind::kSet) {
        SetValue(static_cast<std::int16_t>(action.text[0] - '0'));
        return;
    }
    if (action.kind == ActionKind::kKey) {
        std::int16_t ascii = action.key;
        KeyPress(ascii);
    }
    // Click and Space toggle: 1 gives 0, while both 0 and 2 give 1.
    SetValue(s_.value == 1 ? 0 : 1);
}

ControlInfo CheckBox::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = std::to_string(s_.value);
    info.caption = s_.caption;
    return info;
}

}  // namespace tabrix::win
