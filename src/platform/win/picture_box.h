// Picture box: a drawn control with its own window and surface, and a container.
//
// Its surface is the client area in pixels: the outer size less a 2-pixel sunken border when
// BorderStyle is 1 (the default). Drawing coordinates and mouse positions are in its ScaleMode
// (twips by default, or pixels). The pen of its device context follows ForeColor, so LineTo
// draws in the colour last given to ForeColor. A box drawn with Box is outlined in the colour
// given (ForeColor when none) and filled with FillColor when FillStyle is solid (0); a filled box
// (BF) is drawn wholly in the colour given. Setting BackColor clears the surface to it.
// Paint is raised when its form becomes visible and by Refresh.
#pragma once

#include <optional>
#include <string>

#include "platform/win/control.h"
#include "platform/win/gdi.h"
#include "platform/win/system_colours.h"

namespace tabrix::win {

struct PictureBoxState {
    Colour back = kSysButtonFace;
    Colour fore = kSysButtonText;
    Colour fill = 0;
    std::int16_t fillStyle = 1;
    std::int16_t borderStyle = 1;
    ScaleMode scale = ScaleMode::kTwips;
    bool autoRedraw = false;
    std::string picture;
};

// Instantiated once, in the platform library, which so holds the type's identity.
extern template class StatefulControl<PictureBoxState>;

class PictureBox : public StatefulControl<PictureBoxState> {
  public:
    PictureBox(ControlOwner& owner, std::string name, Control* container = nullptr);

    Colour BackColor() const { return s_.back; }
    void SetBackColor(Colour colour);
    Colour ForeColor() const { return s_.fore; }
    void SetForeColor(Colour colour) { s_.fore = colour; }
    Colour FillColor() const { return s_.fill; }
    void SetFillColor(Colour colour) { s_.fill = colour; }
    // 0 solid, 1 transparent (the default).
    std::int16_t FillStyle() const { return s_.fillStyle; }
    void SetFillStyle(std::int16_t style) { s_.fillStyle = style; }
    // 0 none, 1 fixed single (a 2-pixel sunken border).
    std::int16_t BorderStyle() const { return s_.borderStyle; }
    void SetBorderStyle(std::int16_t style);
    ScaleMode GetScaleMode() const { return s_.scale; }
    void SetScaleMode(ScaleMode mode) { s_.scale = mode; }
    bool AutoRedraw() const { return s_.autoRedraw; }
    void SetAutoRedraw(bool on) { s_.autoRedraw = on; }
    // A picture file shown in it (kept, not drawn).
    const std::string& Picture() const { return s_.picture; }
    void SetPicture(std::string path) { s_.picture = std::move(path); }

    std::int32_t hWnd() const { return window_.hWnd(); }
    std::int32_t hDC() const { return window_.hDC(); }
    Window& window() { return window_; }
    const Surface& surface() const { return window_.surface(); }
    // The client area's size in the picture box's scale.
    std::int32_t ScaleWidth() const;
    std::int32_t ScaleHeight() const;

    void Cls();
    // The box method: corners (x1, y1) and (x2, y2), both drawn, in the picture box's scale.
    void Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
             std::optional<Colour> colour = std::nullopt, bool filled = false);
    void PSet(std::int32_t x, std::int32_t y, std::optional<Colour> colour = std::nullopt);
    // The colour at a point, -1 outside.
    Colour Point(std::int32_t x, std::int32_t y) const;
    // Repaints: raises Paint at once.
    void Refresh() { Paint(); }

    Event<> Click;
    Event<> DblClick;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;
    Event<> Paint;
    KeyEvent KeyDown;
    KeyPressEvent KeyPress;
    KeyEvent KeyUp;
    Event<> Resize;

    void Move(std::int32_t left, std::int32_t top, std::int32_t width,
              std::int32_t height) override;
    ScaleMode InnerScale() const override { return s_.scale; }
    bool CanTakeFocus() const override { return true; }
    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;
    std::optional<Surface> ClientImage() const override;
    void DrawInto(Surface& target, int x, int y) const override;
    void PostPaint() override;

  protected:
    ScaleMode EventScale() const override { return s_.scale; }
    void AfterCopy() override;
    void AfterReset() override { AfterCopy(); }

  private:
    int Border() const { return s_.borderStyle == 1 ? 2 : 0; }
    int ToPixels(std::int32_t units) const;
    void SizeSurface();

    Window window_;
};

// Draws the controls whose container is `container` (or that lie directly on `owner` when
// `container` is null) into `target`, offset by (x, y) pixels.
void DrawContained(const ControlOwner& owner, const Control* container, Surface& target, int x,
                   int y);

}  // namespace tabrix::win
