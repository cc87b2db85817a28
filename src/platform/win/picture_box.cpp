/*
 * Implements the picture box on a Window whose surface is the client area in pixels, kept at the
 * outer pixel size less twice the border. Drawing calls convert coordinates from the box's scale
 * to pixels through ToPixels and paint on that surface, and Cls resets the surface to BackColor.
 * For display, DrawInto frames the client image with a sunken edge when there is a border.
 * ClientImage adds the controls contained in the box through DrawContained, which calls each
 * visible child's own DrawInto.
 */
#include "platform/win/picture_box.h"

#include <algorithm>

#include "platform/win/colour_text.h"
#include "platform/win/pointer_input.h"
#include "platform/win/text_box.h"

namespace tabrix::win {

// Explicit instantiation matching the extern template declaration in the header.
template class StatefulControl<PictureBoxState>;

PictureBox::PictureBox(ControlOwner& owner, std::string name, Control* container)
    : StatefulControl(owner, std::move(name), "picture", container),
      window_([this] { return s_.fore; }) {}

void PictureBox::SetBackColor(Colour colour) {
    s_.back = colour;
    // A new back colour clears the whole surface and moves the current position back to the
    // origin.
    Cls();
}

void PictureBox::SetBorderStyle(std::int16_t style) {
    s_.borderStyle = style;
    // A border change alters the client size, so the surface is sized again.
    SizeSurface();
}

int PictureBox::ToPixels(std::int32_t units) const {
    // Twips are divided with integer truncation, while pixel mode passes values through unchanged.
    return s_.scale == ScaleMode::kTwips ? units / kTwipsPerPixel : units;
}

std::int32_t PictureBox::ScaleWidth() const {
    const int px = window_.surface().width();
    // The inverse of ToPixels, applied to the surface size.
    return s_.scale == ScaleMode::kTwips ? px * kTwipsPerPixel : px;
}

std::int32_t PictureBox::ScaleHeight() const {
    const int px = window_.surface().height();
    return s_.scale == ScaleMode::kTwips ? px * kTwipsPerPixel : px;
}

void PictureBox::SizeSurface() {
    // Clamped at zero for a box smaller than its two borders.
    const int w = std::max(0, PixelWidth() - 2 * Border());
    const int h = std::max(0, PixelHeight() - 2 * Border());
    // The surface is resized only when its size really changes, so a plain move leaves the drawing
    // untouched.
    if (w != window_.surface().width() || h != window_.surface().height()) {
        window_.surface().Resize(w, h, s_.back);
    }
}

void PictureBox::Move(std::int32_t left, std::int32_t top, std::int32_t width,
                      std::int32_t height) {
    // Compared before Control::Move takes on the new size.
    const bool resized = width != Width() || height != Height();
    Control::Move(left, top, width, height);
    SizeSurface();
    // The Resize event is raised only for a real size change, and not at design time.
    if (resized && !Designing()) {
        Resize();
    }
}

void PictureBox::Cls() {
    Surface& s = window_.surface();
    s.FillRect(0, 0, s.width(), s.height(), s_.back);
    window_.CurrentPosition() = win::Point{0, 0};
}

void PictureBox::Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::optional<Colour> colour, bool filled) {
    const Colour outline = colour.value_or(s_.fore);
    std::optional<Colour> inside;
    // A filled box uses the outline colour inside; otherwise FillStyle 0 fills with FillColor, and
    // any other style leaves the inside empty.
    if (filled) {
        inside = outline;
    } else if (s_.fillStyle == 0) {
        inside = s_.fill;
    }
    window_.surface().Box(ToPixels(x1), ToPixels(y1), ToPixels(x2), ToPixels(y2), outline, inside);
}

void PictureBox::PSet(std::int32_t x, std::int32_t y, std::optional<Colour> colour) {
    window_.surface().SetPixel(ToPixels(x), ToPixels(y), colour.value_or(s_.fore));
}

Colour PictureBox::Point(std::int32_t x, std::int32_t y) const {
    return window_.surface().Pixel(ToPixels(x), ToPixels(y));
}

// A loaded copy or a reset box gets a surface matching its size, then cleared to BackColor.
void PictureBox::AfterCopy() {
    SizeSurface();
    Cls();
}

void PictureBox::Prepare(const AuthorAction& action) const {
    // Only key actions and pointer actions are accepted; every other kind is refused.
    if (action.kind != ActionKind::kKey && !IsPointerAction(action)) {
        Refuse(action);
    }
}

void PictureBox::Perform(const AuthorAction& action) {
    if (action.kind == ActionKind::kKey) {
        RaiseKeyEvents(*this, action.key);
        return;
    }
    // Positions are converted to the box's event units before the pointer events are raised.
    RaisePointer(*this, action, ToEventUnits(action.x), ToEventUnits(action.y));
}

ControlInfo PictureBox::Describe() const {
    ControlInfo info = Control::Describe();
    // The described value is the back colour as HTML colour text, after system colours are
    // resolved.
    info.value = HtmlColourText(ResolveColour(s_.back));
    return info;
}

std::optional<Surface> PictureBox::ClientImage() const {
    // Works on a copy, so drawing the children never marks the box's own surface.
    Surface image = window_.surface();
    DrawContained(Owner(), this, image, 0, 0);
    return image;
}

void PictureBox::DrawInto(Surface& target, int x, int y) const {
    if (Border() > 0) {
        // The frame covers the full outer size in BackColor, and the client image is laid over it,
        // inset by the border.
        Surface frame(PixelWidth(), PixelHeight(), s_.back);
        Rect r{0, 0, frame.width(), frame.height()};
        DrawEdgeOn(frame, &r, EDGE_SUNKEN, BF_RECT);
        target.Blit(frame, x, y);
    }
    target.Blit(*ClientImage(), x + Border(), y + Border());
}

void PictureBox::PostPaint() {
    // Painting is deferred to a posted message instead of running now.
    Post([this] { Paint(); });
}

void DrawContained(const ControlOwner& owner, const Control* container, Surface& target, int x,
                   int y) {
    for (const Control* c : owner.Controls()) {
        // Only visible controls directly in this container are drawn, each offset by its own pixel
        // position.
        if (c->Container() == container && c->Visible()) {
            c->DrawInto(target, x + c->PixelLeft(), y + c->PixelTop());
        }
    }
}

}  // namespace tabrix::win
