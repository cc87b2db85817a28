// The clicks, double clicks and mouse events that drawn and plain controls share, so each kind
// takes the author's pointer actions the same way.
#pragma once

#include "platform/win/control.h"

namespace tabrix::win {

// Raises the event an action stands for; false when the action is no pointer action.
// Mouse positions go from the control's own pixels into `control`'s event scale.
bool IsPointerAction(const AuthorAction& action);

template <class C>
void RaisePointer(C& control, const AuthorAction& action, float x, float y) {
    switch (action.kind) {
        case ActionKind::kClick:
            control.Click();
            break;
        case ActionKind::kDblClick:
            control.DblClick();
            break;
        case ActionKind::kMouseDown:
            control.MouseDown(action.button, 0, x, y);
            break;
        case ActionKind::kMouseMove:
            control.MouseMove(action.button, 0, x, y);
            break;
        case ActionKind::kMouseUp:
            control.MouseUp(action.button, 0, x, y);
            break;
        default:
            break;
    }
}

}  // namespace tabrix::win
