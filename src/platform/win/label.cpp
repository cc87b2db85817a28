/*
 * Gives Label its action handling: it accepts only pointer actions, passes each to RaisePointer
 * with coordinates converted by ToEventUnits, and reports its caption as its value.
 */
#include "platform/win/label.h"

#include "platform/win/pointer_input.h"

namespace tabrix::win {

template class StatefulControl<LabelState>;

// Click, double click and the three mouse actions count as pointer actions. Prepare refuses every
// other kind, so Perform hands only these to RaisePointer.
bool IsPointerAction(const AuthorAction& action) {
    switch (action.kind) {
        case ActionKind::kClick:
        case ActionKind::kDblClick:
        case ActionKind::kMouseDown:
        case ActionKind::kMouseMove:
        case ActionKind::kMouseUp:
            return true;
        default:
            return false;
    }
}

void Label::Prepare(const AuthorAction& action) const {
    if (!IsPointerAction(action)) {
        Refuse(action);
    }
}

void Label::Perform(const AuthorAction& action) {
    RaisePointer(*this, action, ToEventUnits(action.x), ToEventUnits(action.y));
}

ControlInfo Label::Describe() const {
    ControlInfo info = Control::Describe();
    // The caption is reported as the label's value.
    info.value = s_.caption;
    return info;
}

}  // namespace tabrix::win
