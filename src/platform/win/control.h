// Controls: what every control of a dialog has, and the owners that hold them.
//
// A dialog owns its controls as members, each made with its owner (the form, or a user control
// for its constituents), its name and, when it lies inside a frame or picture box, that container:
//
//   win::TextBox Text1{*this, "Text1"};
//   win::Frame Frame2{*this, "Frame2"};
//   win::OptionButton Check{*this, "Check", &Frame2};
//
// At every load of its form a control goes back to its defaults and the form's Design() gives it
// its design values again; the dialog object itself, with its own fields, lives on.
//
// Positions and sizes are in the scale of the container (twips on a form, unless the container
// draws in pixels). The author's actions (the driving layer, driver.h) reach a control through
// Prepare (checks, throws, changes nothing) and Perform (does it, raising the events a real
// control would).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/event.h"
#include "platform/win/surface.h"

namespace tabrix::win {

class Control;
class Form;
class UserControl;

enum class ScaleMode : std::int16_t { kTwips = 1, kPixels = 3 };
constexpr int kTwipsPerPixel = 15;

// Key codes the dialogs react to.
namespace KeyCodes {
inline constexpr std::int16_t Return = 13;
inline constexpr std::int16_t Space = 32;
}  // namespace KeyCodes

// Something of a form or user control that takes part in its load cycle.
class Part {
  public:
    virtual ~Part();  // out of line: the type's identity lives in the platform
    // Back to the defaults, before the form's Design() runs.
    virtual void ResetForLoad() {}
    // After Design(): user controls are created here.
    virtual void AfterDesign() {}
    // The form unloads: its windows go.
    virtual void OnUnload() {}
};

// Holds controls by name: a form, or a user control for its constituents.
class ControlOwner {
  public:
    ControlOwner() = default;
    virtual ~ControlOwner() = default;
    ControlOwner(const ControlOwner&) = delete;
    ControlOwner& operator=(const ControlOwner&) = delete;

    // The form these controls are on (for a user control, its container's form), if any.
    virtual Form* HostForm() = 0;
    // The scale of controls placed directly on this owner.
    virtual ScaleMode OwnScale() const { return ScaleMode::kTwips; }

    // A control by name (compared without regard to case) and array index (-1: no array).
    Control* FindControl(std::string_view name, int index = -1) const;
    // True when some control has this name, whatever its index.
    bool HasControlNamed(std::string_view name) const;
    // In the order they were made (array elements in the order they were loaded).
    const std::vector<Control*>& Controls() const { return controls_; }

    void AddPart(Part* part);
    void RemovePart(Part* part);
    void AddControl(Control* control);
    void RemoveControl(Control* control);

  protected:
    const std::vector<Part*>& Parts() const { return parts_; }

  private:
    std::vector<Part*> parts_;
    std::vector<Control*> controls_;
};

// One line of a dialog description (the console's `show`).
struct ControlInfo {
    std::string name;     // "Text1", "Option1(2)"
    std::string kind;     // "label", "textbox", "button", ...
    std::string value;    // text, value or chosen item (a label's or button's caption)
    std::string caption;  // the caption of an option button, check box or frame
    bool visible = true;
    bool enabled = true;
    // Left and top in the container's scale, given for the elements of a control array, which
    // code often places at run time (a grid of labels).
    struct Place {
        std::int32_t left = 0;
        std::int32_t top = 0;
    };
    std::optional<Place> position;
};

enum class ActionKind {
    kSet,
    kClick,
    kDblClick,
    kChoose,
    kSpin,
    kKey,
    kMouseDown,
    kMouseMove,
    kMouseUp
};

// One author action on one control. Mouse positions are in the control's own pixels.
struct AuthorAction {
    ActionKind kind = ActionKind::kClick;
    std::string text;         // kSet: the text or value; kChoose: the item
    bool up = true;           // kSpin
    std::int16_t key = 0;     // kKey: the key's character code (13 Enter, 32 Space ...)
    std::int16_t button = 1;  // mouse: 1 left, 2 right
    std::int32_t x = 0;
    std::int32_t y = 0;
};

std::string DescribeAction(const AuthorAction& action);

class Control : public Part {
  public:
    Control(ControlOwner& owner, std::string name, std::string kind, Control* container = nullptr);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    // The index in its control array, -1 for a control that is not in one.
    std::int16_t Index() const { return index_; }
    void SetIndex(std::int16_t index) { index_ = index; }
    // "Text1", or "Option1(2)" for an array element.
    std::string FullName() const;
    const std::string& Kind() const { return kind_; }
    ControlOwner& Owner() const { return *owner_; }
    Form* ParentForm() const { return owner_->HostForm(); }
    // The user control this is a constituent of, if any.
    UserControl* OwningUserControl() const;
    Control* Container() const { return container_; }
    void SetContainer(Control* container) { container_ = container; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible) { visible_ = visible; }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Visible and enabled through the whole chain of containers.
    bool ShownOnScreen() const;
    bool TakesInput() const;

    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    void SetLeft(std::int32_t v) { Move(v, top_, width_, height_); }
    void SetTop(std::int32_t v) { Move(left_, v, width_, height_); }
    void SetWidth(std::int32_t v) { Move(left_, top_, v, height_); }
    void SetHeight(std::int32_t v) { Move(left_, top_, width_, v); }
    virtual void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    const std::string& ToolTipText() const { return tooltip_; }
    void SetToolTipText(std::string text) { tooltip_ = std::move(text); }
    std::int16_t TabIndex() const { return tabIndex_; }
    void SetTabIndex(std::int16_t index) { tabIndex_ = index; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool stop) { tabStop_ = stop; }

    // The scale of this control's position (its container's), and of controls inside it.
    ScaleMode ContainerScale() const;
    virtual ScaleMode InnerScale() const { return ScaleMode::kTwips; }
    // Size in pixels.
    std::int32_t PixelWidth() const;
    std::int32_t PixelHeight() const;

    // Focus: a control that can have it gets it with the focus events of the platform.
    virtual bool CanTakeFocus() const { return false; }
    // The control that gets the focus when the author acts on this one (an up-down: its buddy).
    virtual Control* FocusTarget() { return CanTakeFocus() ? this : nullptr; }
    // Gives this control the focus; fails when it cannot have it.
    void SetFocus();
    Event<> GotFocus;
    Event<> LostFocus;

    // Queues `message` to run at the next DoEvents, as a message to this control's window: it
    // is dropped when the window has gone (its form unloaded) by then.
    void Post(std::function<void()> message);

    // Author actions (see the file comment). The defaults refuse every action.
    virtual void Prepare(const AuthorAction& action) const;
    virtual void Perform(const AuthorAction& action);

    virtual ControlInfo Describe() const;
    // The constituent of a user control; nullptr for other controls.
    virtual Control* FindConstituent(std::string_view name, int index) {
        (void)name;
        (void)index;
        return nullptr;
    }
    // The client area as an image, one pixel per screen pixel (drawn controls only).
    virtual std::optional<Surface> ClientImage() const { return std::nullopt; }
    // Posts the Paint of a drawn control (its form became visible).
    virtual void PostPaint() {}

    void ResetForLoad() override;
    void OnUnload() override;

    // True while the form's Design() gives the controls their design values: setting a value
    // then raises no event, as design values are loaded without any.
    bool Designing() const;

    // Copies the common properties of another control (a control array's Load).
    void CopyCommonFrom(const Control& other);
    // Draws this control (and what it contains) into `target` with its top-left corner at
    // (x, y) in pixels; controls that draw nothing leave it.
    virtual void DrawInto(Surface& target, int x, int y) const {
        (void)target;
        (void)x;
        (void)y;
    }
    std::int32_t PixelLeft() const;
    std::int32_t PixelTop() const;

  protected:
    [[noreturn]] void Refuse(const AuthorAction& action) const;
    // A pixel position of this control in the scale its mouse events use.
    virtual ScaleMode EventScale() const { return ContainerScale(); }
    float ToEventUnits(std::int32_t pixels) const;

  private:
    ControlOwner* owner_;
    std::string name_;
    std::string kind_;
    Control* container_;
    std::int16_t index_ = -1;
    bool visible_ = true;
    bool enabled_ = true;
    std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string tooltip_;
    std::int16_t tabIndex_;
    bool tabStop_ = true;
    std::shared_ptr<int> window_;  // alive while the control's window exists
};

// A control kind whose own properties live in one struct: they go back to the struct's defaults
// at each load, and a control array's Load copies them with the common ones.
template <class State>
class StatefulControl : public Control {
  public:
    using Control::Control;

    void CopyFrom(const StatefulControl& other) {
        CopyCommonFrom(other);
        s_ = other.s_;
        AfterCopy();
    }
    void ResetForLoad() override {
        Control::ResetForLoad();
        s_ = State{};
        AfterReset();
    }

  protected:
    virtual void AfterCopy() {}
    virtual void AfterReset() {}
    State s_;
};

}  // namespace tabrix::win
