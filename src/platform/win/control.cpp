/*
 * Implements the base control and the registries of its owner. A control registers itself with its
 * owner, as a part of the load cycle and as a named control, in its constructor, and unregisters
 * in its destructor after taking the focus off itself. The visibility and input checks walk the
 * chain of containers; for a constituent they go on to the site that holds its user control.
 * Messages posted to a control hold only a weak handle to its window token, and load and unload
 * replace that token, so messages queued before either are dropped.
 */
#include "platform/win/control.h"

#include <algorithm>

#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "platform/win/form.h"
#include "platform/win/message_loop.h"
#include "platform/win/user_control.h"

namespace tabrix::win {

// A linear scan in creation order. The index must match exactly, so index -1 finds only a control
// outside any array.
Control* ControlOwner::FindControl(std::string_view name, int index) const {
    for (Control* c : controls_) {
        if (c->Index() == index && rt::EqualsNoCase(c->Name(), name)) {
            return c;
        }
    }
    return nullptr;
}

// Ignores the index, so a caller can tell an array name given without an index from a name that
// does not exist.
bool ControlOwner::HasControlNamed(std::string_view name) const {
    return std::any_of(controls_.begin(), controls_.end(),
                       [&](const Control* c) { return rt::EqualsNoCase(c->Name(), name); });
}

void ControlOwner::AddPart(Part* part) {
    parts_.push_back(part);
}

void ControlOwner::RemovePart(Part* part) {
    std::erase(parts_, part);
}

void ControlOwner::AddControl(Control* control) {
    controls_.push_back(control);
}

void ControlOwner::RemoveControl(Control* control) {
    std::erase(controls_, control);
}

// Builds the text for Refuse's message: a kSpin with up false gives "spin down", and a kKey with
// key 13 gives "key 13".
std::string DescribeAction(const AuthorAction& a) {
    switch (a.kind) {
        case ActionKind::kSet:
            return "set \"" + a.text + "\"";
        case ActionKind::kClick:
            return "click";
        case ActionKind::kDblClick:
            return "dblclick";
        case ActionKind::kChoose:
            return "choose \"" + a.text + "\"";
        case ActionKind::kSpin:
            return a.up ? "spin up" : "spin down";
        case ActionKind::kKey:
            return "key " + std::to_string(a.key);
        case ActionKind::kMouseDown:
            return "mouse down";
        case ActionKind::kMouseMove:
            return "mouse move";
        case ActionKind::kMouseUp:
            return "mouse up";
    }
    return "?";
}

// The tab index is the owner's control count before this control registers, so the first control
// made gets 0 and the third gets 2.
Control::Control(ControlOwner& owner, std::string name, std::string kind, Control* container)
    : owner_(&owner),
      name_(std::move(name)),
      kind_(std::move(kind)),
      container_(container),
      tabIndex_(static_cast<std::int16_t>(owner.Controls().size())),
      window_(std::make_shared<int>(0)) {
    // The owner keeps raw pointers to this object, so the destructor must remove both entries
    // again.
    owner.AddPart(this);
    owner.AddControl(this);
}

Part::~Part() = default;

Control::~Control() {
    // Moves the focus off a dying control first, so that the form holds no pointer to it.
    if (Form* form = ParentForm(); form != nullptr && form->ActiveControl() == this) {
        form->MoveFocus(nullptr);
    }
    owner_->RemoveControl(this);
    owner_->RemovePart(this);
}

std::string Control::FullName() const {
    // Name "Option1" with index 2 gives "Option1(2)".
    return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

UserControl* Control::OwningUserControl() const {
    // Null when the owner is a form.
    return dynamic_cast<UserControl*>(owner_);
}

bool Control::ShownOnScreen() const {
    // One hidden link anywhere in the container chain hides the control. A constituent's chain
    // ends inside its user control, so the check then goes on with that control's site on the
    // form.
    for (const Control* c = this; c != nullptr; c = c->container_) {
        if (!c->visible_) {
            return false;
        }
    }
    if (UserControl* uc = OwningUserControl(); uc != nullptr && uc->Site() != nullptr) {
        return uc->Site()->ShownOnScreen();
    }
    return true;
}

bool Control::TakesInput() const {
    for (const Control* c = this; c != nullptr; c = c->container_) {
        if (!c->enabled_) {
            return false;
        }
    }
    // A constituent also needs its user control to be enabled. A user control without a site
    // counts as taking input.
    if (UserControl* uc = OwningUserControl()) {
        return uc->Enabled() && (uc->Site() == nullptr || uc->Site()->TakesInput());
    }
    return true;
}

void Control::Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

ScaleMode Control::ContainerScale() const {
    return container_ != nullptr ? container_->InnerScale() : owner_->OwnScale();
}

std::int32_t Control::PixelWidth() const {
    // Integer division truncates: 1000 twips give 66 pixels, and the remaining 10 twips are lost.
    return ContainerScale() == ScaleMode::kTwips ? width_ / kTwipsPerPixel : width_;
}

std::int32_t Control::PixelHeight() const {
    return ContainerScale() == ScaleMode::kTwips ? height_ / kTwipsPerPixel : height_;
}

float Control::ToEventUnits(std::int32_t pixels) const {
    // 4 pixels give 60.0 when events use twips.
    return EventScale() == ScaleMode::kTwips ? static_cast<float>(pixels * kTwipsPerPixel)
                                             : static_cast<float>(pixels);
}

void Control::SetFocus() {
    Form* form = ParentForm();
    if (form == nullptr || !form->IsLoaded()) {
        throw rt::Error(rt::kErrInvalidCall, FullName() + " is on no loaded form");
    }
    if (!CanTakeFocus() || !ShownOnScreen() || !TakesInput()) {
        throw rt::Error(rt::kErrInvalidCall, FullName() + " cannot take the focus");
    }
    form->MoveFocus(this);
}

void Control::Post(std::function<void()> message) {
    // Only a weak handle is captured. Replacing window_ expires it, which turns the queued message
    // into a no-op.
    std::weak_ptr<int> window = window_;
    Form* form = ParentForm();
    PostMessage([window, form, message = std::move(message)] {
        if (window.expired() || form == nullptr || !form->IsLoaded()) {
            return;
        }
        Form::Busy busy(*form);
        message();
    });
}

void Control::Prepare(const AuthorAction& action) const {
    Refuse(action);
}

void Control::Perform(const AuthorAction& action) {
    Refuse(action);
}

void Control::Refuse(const AuthorAction& action) const {
    throw rt::Error(rt::kErrInvalidCall,
                    FullName() + " (" + kind_ + ") cannot take " + DescribeAction(action));
}

ControlInfo Control::Describe() const {
    // Value and caption stay empty here for subclasses to fill. A position is given only for array
    // elements.
    ControlInfo info{FullName(), kind_, "", "", visible_, enabled_, std::nullopt};
    if (index_ >= 0) {
        info.position = ControlInfo::Place{left_, top_};
    }
    return info;
}

// Name, index, container and tab index survive the load. The fresh token drops messages posted
// before it.
void Control::ResetForLoad() {
    visible_ = true;
    enabled_ = true;
    left_ = top_ = width_ = height_ = 0;
    tooltip_.clear();
    tabStop_ = true;
    window_ = std::make_shared<int>(0);
}

bool Control::Designing() const {
    const Form* form = ParentForm();
    return form != nullptr && form->Designing();
}

void Control::CopyCommonFrom(const Control& o) {
    // Name, index and window token are not copied, so a loaded array element keeps its own.
    container_ = o.container_;
    visible_ = o.visible_;
    enabled_ = o.enabled_;
    left_ = o.left_;
    top_ = o.top_;
    width_ = o.width_;
    height_ = o.height_;
    tooltip_ = o.tooltip_;
    tabStop_ = o.tabStop_;
}

std::int32_t Control::PixelLeft() const {
    return ContainerScale() == ScaleMode::kTwips ? left_ / kTwipsPerPixel : left_;
}

std::int32_t Control::PixelTop() const {
    return ContainerScale() == ScaleMode::kTwips ? top_ / kTwipsPerPixel : top_;
}

void Control::OnUnload() {
    window_ = std::make_shared<int>(0);
}

}  // namespace tabrix::win
