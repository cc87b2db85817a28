/*
 * Drives dialogs as the author would. A dotted target is parsed and resolved to a control on the
 * active or a named dialog, then checked for reach. Every public action builds AuthorActions and
 * hands them to Act. Act has the control Prepare each action before any is posted, so a refused
 * action changes nothing. It then moves the focus and runs DoEvents, which performs the posted
 * actions. Mouse buttons pressed and not yet released are remembered across calls in a single
 * mask.
 */
#include "platform/win/driver.h"

#include <algorithm>
#include <cctype>

#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/win/message_loop.h"
#include "platform/win/user_control.h"

namespace tabrix::win {
namespace {

// Button bits, 1 left and 2 right, that are down now. A move with no button given reports this
// mask.
std::int16_t& HeldButtons() {
    static std::int16_t held = 0;
    return held;
}

[[noreturn]] void Fail(const std::string& message) {
    throw rt::Error(rt::kErrInvalidCall, message);
}

struct NamePart {
    std::string name;
    int index = -1;
    std::string text;  // as written
};

// "Option1(2)" gives name Option1 and index 2, and "Option1" gives index -1. The index takes one
// to five digits, so stoi cannot overflow; "Option1()", "Option1(x)" and "(2)" fail.
NamePart ParsePart(const std::string& part, const std::string& whole) {
    NamePart p;
    p.text = part;
    const std::size_t open = part.find('(');
    if (open == std::string::npos) {
        p.name = part;
    } else {
        if (part.back() != ')' || open == 0) {
            Fail("bad control name \"" + whole + "\"");
        }
        p.name = part.substr(0, open);
        // The text between '(' and the final ')': for "A(12)", open is 1 and the size is 5, which
        // leaves 2 characters, "12".
        const std::string digits = part.substr(open + 1, part.size() - open - 2);
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; })) {
            Fail("bad control index in \"" + whole + "\"");
        }
        p.index = std::stoi(digits);
    }
    if (p.name.empty()) {
        Fail("bad control name \"" + whole + "\"");
    }
    return p;
}

// A leading, trailing or doubled dot yields an empty piece, which fails as an empty name. More
// than three pieces fail as well.
std::vector<NamePart> ParseTarget(const std::string& target) {
    std::vector<NamePart> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = target.find('.', start);
        // When no dot is left, dot - start is huge and substr takes the rest of the string.
        parts.push_back(ParsePart(target.substr(start, dot - start), target));
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    if (parts.size() > 3) {
        Fail("bad control name \"" + target + "\"");
    }
    return parts;
}

Control& ControlOf(Form& form, const NamePart& part) {
    if (Control* c = form.FindControl(part.name, part.index)) {
        return *c;
    }
    // The lookup without an index finds only controls outside an array, so an array name given
    // bare gets its own message.
    if (part.index < 0 && form.HasControlNamed(part.name)) {
        Fail(part.name + " of dialog " + form.Name() + " is a control array: give an index");
    }
    Fail("dialog " + form.Name() + " has no control " + part.text);
}

Control& ConstituentOf(Control& holder, const NamePart& part) {
    if (dynamic_cast<UserControlSite*>(&holder) == nullptr) {
        Fail(holder.FullName() + " is no user control, so it has no " + part.text);
    }
    if (Control* c = holder.FindConstituent(part.name, part.index)) {
        return *c;
    }
    Fail("user control " + holder.FullName() + " has no control " + part.text);
}

// Checks that the author can reach `control` now.
void CheckReachable(const Control& control) {
    Form* form = control.ParentForm();
    if (form == nullptr || !form->IsLoaded()) {
        Fail(control.FullName() + " is on no loaded dialog");
    }
    if (!form->Visible()) {
        Fail("dialog " + form->Name() + " is not shown");
    }
    // A modal dialog blocks every other dialog.
    if (Form* modal = ModalDialog(); modal != nullptr && modal != form) {
        Fail("dialog " + form->Name() + " is behind the modal dialog " + modal->Name());
    }
    if (!control.ShownOnScreen()) {
        Fail(control.FullName() + " of dialog " + form->Name() + " is hidden");
    }
    if (!control.TakesInput()) {
        Fail(control.FullName() + " of dialog " + form->Name() + " is disabled");
    }
}

// Mouse move and mouse up leave the focus where it is; every other action, mouse down included,
// moves it.
bool GivesFocus(ActionKind kind) {
    return kind != ActionKind::kMouseMove && kind != ActionKind::kMouseUp;
}

// A failing lookup, reach check or Prepare throws before anything is posted.
void Act(const std::string& target, std::vector<AuthorAction> actions) {
    Control& control = FindControl(target);
    CheckReachable(control);
    for (const AuthorAction& a : actions) {
        control.Prepare(a);
    }
    Form& form = *control.ParentForm();
    const bool givesFocus = std::any_of(actions.begin(), actions.end(),
                                        [](const AuthorAction& a) { return GivesFocus(a.kind); });
    Control* focus = givesFocus ? control.FocusTarget() : nullptr;
    for (const AuthorAction& a : actions) {
        // The control is taken by reference; Post drops the message if the control's window token
        // has expired by delivery.
        control.Post([&control, a] { control.Perform(a); });
    }
    // The focus moves before DoEvents runs the actions, and only to a target that is visible and
    // enabled.
    if (focus != nullptr && focus->ShownOnScreen() && focus->TakesInput()) {
        form.MoveFocus(focus);
    }
    DoEvents();
}

AuthorAction MakeAction(ActionKind kind) {
    AuthorAction a;
    a.kind = kind;
    return a;
}

}  // namespace

Form& DialogNamed(const std::string& name) {
    if (Form* form = FindLoadedForm(name)) {
        return *form;
    }
    Fail("no dialog " + name + " is loaded");
}

Form& ActiveDialogOrFail() {
    if (Form* form = ActiveDialog()) {
        return *form;
    }
    Fail("no dialog is shown");
}

// One part names a control on the active dialog, and three name dialog, control and constituent.
// With two parts, a first part without an index that names a loaded dialog wins. Otherwise the two
// parts are a control and its constituent on the active dialog.
Control& FindControl(const std::string& target) {
    const std::vector<NamePart> parts = ParseTarget(target);
    if (parts.size() == 1) {
        return ControlOf(ActiveDialogOrFail(), parts[0]);
    }
    if (parts.size() == 3) {
        return ConstituentOf(ControlOf(DialogNamed(parts[0].text), parts[1]), parts[2]);
    }
    if (parts[0].index < 0) {
        if (Form* form = FindLoadedForm(parts[0].name)) {
            return ControlOf(*form, parts[1]);
        }
    }
    return ConstituentOf(ControlOf(ActiveDialogOrFail(), parts[0]), parts[1]);
}

void SetControl(const std::string& target, const std::string& value) {
    AuthorAction a = MakeAction(ActionKind::kSet);
    a.text = value;
    Act(target, {a});
}

void ClickControl(const std::string& target) {
    Act(target, {MakeAction(ActionKind::kClick)});
}

void DblClickControl(const std::string& target, std::optional<std::pair<int, int>> at) {
    if (!at) {
        // Without a point, a double click is sent as a click followed by a dblclick.
        Act(target, {MakeAction(ActionKind::kClick), MakeAction(ActionKind::kDblClick)});
        return;
    }
    std::vector<AuthorAction> actions;
    for (ActionKind k : {ActionKind::kMouseDown, ActionKind::kMouseMove, ActionKind::kMouseUp,
                         ActionKind::kClick, ActionKind::kDblClick}) {
        AuthorAction a = MakeAction(k);
        a.x = at->first;
        a.y = at->second;
        // The move carries the buttons held from earlier calls; press and release use the left
        // button.
        a.button = k == ActionKind::kMouseMove ? HeldButtons() : 1;
        actions.push_back(a);
    }
    // Move first, then press and release: the pointer comes to the point before the clicks.
    std::swap(actions[0], actions[1]);
    Act(target, actions);
}

void ChooseItem(const std::string& target, const std::string& item) {
    AuthorAction a = MakeAction(ActionKind::kChoose);
    a.text = item;
    Act(target, {a});
}

void SpinControl(const std::string& target, bool up) {
    AuthorAction a = MakeAction(ActionKind::kSpin);
    a.up = up;
    Act(target, {a});
}

// "Enter" gives 13 and "Space" gives 32. Any other single character gives its Windows-1252 byte,
// so "A" gives 65 and "é" gives 233. "enter" in lower case fails, being five characters.
std::int16_t KeyFromName(const std::string& key) {
    if (key == "Enter") {
        return KeyCodes::Return;
    }
    if (key == "Space") {
        return KeyCodes::Space;
    }
    const std::u32string cps = rt::DecodeUtf8(key);
    if (cps.size() == 1) {
        if (auto byte = rt::CodePointToCp1252(cps[0])) {
            return static_cast<std::int16_t>(*byte);
        }
    }
    Fail("unknown key \"" + key + "\": give Enter, Space or one character");
}

void PressKey(const std::string& target, const std::string& key) {
    AuthorAction a = MakeAction(ActionKind::kKey);
    a.key = KeyFromName(key);
    Act(target, {a});
}

void MouseControl(const std::string& target, MouseAction action, int x, int y,
                  std::optional<std::int16_t> button) {
    AuthorAction a;
    a.x = x;
    a.y = y;
    switch (action) {
        case MouseAction::kDown:
            a.kind = ActionKind::kMouseDown;
            a.button = button.value_or(1);
            break;
        case MouseAction::kMove:
            a.kind = ActionKind::kMouseMove;
            a.button = button.value_or(HeldButtons());
            break;
        case MouseAction::kUp:
            a.kind = ActionKind::kMouseUp;
            a.button = button.value_or(1);
            break;
    }
    Act(target, {a});
    // The mask changes only after Act succeeds. A down on 1 and then on 2 gives 3; an up on 1 then
    // leaves 2.
    if (action == MouseAction::kDown) {
        HeldButtons() = static_cast<std::int16_t>(HeldButtons() | a.button);
    } else if (action == MouseAction::kUp) {
        HeldButtons() = static_cast<std::int16_t>(HeldButtons() & ~a.button);
    }
}

void CloseDialog(const std::optional<std::string>& dialog) {
    Form& form = dialog ? DialogNamed(*dialog) : ActiveDialogOrFail();
    if (!form.Visible()) {
        Fail("dialog " + form.Name() + " is not shown");
    }
    if (Form* modal = ModalDialog(); modal != nullptr && modal != &form) {
        Fail("dialog " + form.Name() + " is behind the modal dialog " + modal->Name());
    }
    // Without a control box the author cannot close the dialog this way.
    if (!form.ControlBox()) {
        Fail("dialog " + form.Name() + " has no close box");
    }
    form.CloseBox();
    // Runs whatever CloseBox posted.
    DoEvents();
}

DialogDescription DescribeDialog(const std::optional<std::string>& dialog) {
    Form& form = dialog ? DialogNamed(*dialog) : ActiveDialogOrFail();
    DialogDescription d{form.Name(), form.Caption(), {}};
    for (Control* c : form.Controls()) {
        d.controls.push_back(c->Describe());
        // Each constituent follows its site as "Site.Part"; a site with no instance adds nothing.
        if (auto* site = dynamic_cast<UserControlSite*>(c); site && site->Instance()) {
            for (Control* part : site->Instance()->Controls()) {
                ControlInfo info = part->Describe();
                info.name = c->FullName() + "." + info.name;
                d.controls.push_back(info);
            }
        }
    }
    return d;
}

// No reach check is made here, so a hidden control can still be captured.
void SnapshotControl(const std::string& target, const std::string& path) {
    Control& control = FindControl(target);
    const std::optional<Surface> image = control.ClientImage();
    if (!image) {
        Fail(control.FullName() + " is not a drawn control");
    }
    image->SavePng(path);
}

void ReleaseMouseButtons() {
    // Clears the mask without raising any mouse-up.
    HeldButtons() = 0;
}

}  // namespace tabrix::win
