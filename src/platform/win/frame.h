// Frame: a captioned container (option groups, controls hidden and shown together), and the
// decorations that only show: image, line and shape.
#pragma once

#include <string>

#include "platform/win/control.h"
#include "platform/win/system_colours.h"

namespace tabrix::win {

class Frame : public Control {
  public:
    Frame(ControlOwner& owner, std::string name, Control* container = nullptr)
        : Control(owner, std::move(name), "frame", container) {}
    ~Frame() override;
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    ControlInfo Describe() const override {
        ControlInfo info = Control::Describe();
        info.caption = caption_;
        return info;
    }
    void ResetForLoad() override {
        Control::ResetForLoad();
        caption_.clear();
    }

  private:
    std::string caption_;
};

class Image : public Control {
  public:
    Image(ControlOwner& owner, std::string name, Control* container = nullptr)
        : Control(owner, std::move(name), "image", container) {}
    ~Image() override;
    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string path) { picture_ = std::move(path); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch) { stretch_ = stretch; }
    Event<> Click;
    Event<> DblClick;
    void Prepare(const AuthorAction& action) const override {
        if (action.kind != ActionKind::kClick && action.kind != ActionKind::kDblClick) {
            Refuse(action);
        }
    }
    void Perform(const AuthorAction& action) override {
        if (action.kind == ActionKind::kClick) {
            Click();
        } else {
            DblClick();
        }
    }
    void ResetForLoad() override {
        Control::ResetForLoad();
        picture_.clear();
        stretch_ = false;
    }

  private:
    std::string picture_;
    bool stretch_ = false;
};

class Line : public Control {
  public:
    Line(ControlOwner& owner, std::string name, Control* container = nullptr)
        : Control(owner, std::move(name), "line", container) {}
    ~Line() override;
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Colour BorderColor = kSysWindowText;
    void ResetForLoad() override {
        Control::ResetForLoad();
        X1 = Y1 = X2 = Y2 = 0;
        BorderColor = kSysWindowText;
    }
};

class Shape : public Control {
  public:
    Shape(ControlOwner& owner, std::string name, Control* container = nullptr)
        : Control(owner, std::move(name), "shape", container) {}
    ~Shape() override;
    // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
    std::int16_t ShapeKind = 0;
    Colour BackColor = kSysWindow;
    Colour FillColor = 0;
    std::int16_t FillStyle = 1;
    Colour BorderColor = kSysWindowText;
    void ResetForLoad() override {
        Control::ResetForLoad();
        ShapeKind = 0;
        BackColor = kSysWindow;
        FillColor = 0;
        FillStyle = 1;
        BorderColor = kSysWindowText;
    }
};

}  // namespace tabrix::win
