// The window drawing functions the dialogs call, over the drawing surfaces of this platform.
//
// A window (a picture box, a user control's own surface) owns a Surface and a device context.
// Both have handles, numbers as the functions take them; a handle that names nothing makes a
// function fail (false). The pen of a device context follows its window's foreground colour
// (so setting ForeColor changes what LineTo draws with), and the current position is kept per
// device context.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/surface.h"

namespace tabrix::win {

struct Rect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Edge kinds and sides for DrawEdge.
constexpr std::uint32_t BDR_RAISEDOUTER = 0x1;
constexpr std::uint32_t BDR_SUNKENOUTER = 0x2;
constexpr std::uint32_t BDR_RAISEDINNER = 0x4;
constexpr std::uint32_t BDR_SUNKENINNER = 0x8;
constexpr std::uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;  // 5
constexpr std::uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;  // 10
constexpr std::uint32_t EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;  // 6
constexpr std::uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;    // 9
constexpr std::uint32_t BF_LEFT = 0x1;
constexpr std::uint32_t BF_TOP = 0x2;
constexpr std::uint32_t BF_RIGHT = 0x4;
constexpr std::uint32_t BF_BOTTOM = 0x8;
constexpr std::uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;  // 15
constexpr std::uint32_t BF_MIDDLE = 0x800;
constexpr std::uint32_t BF_ADJUST = 0x2000;

// A window's drawing: its surface, its device context and its client rectangle.
class Window {
  public:
    // `pen` gives the colour LineTo draws with (the window's foreground colour).
    explicit Window(std::function<Colour()> pen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::int32_t hWnd() const { return hwnd_; }
    std::int32_t hDC() const { return hdc_; }
    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }

    // The client area: (0, 0) to its width and height, inside any border.
    Rect ClientRect() const { return Rect{0, 0, surface_.width(), surface_.height()}; }
    Colour Pen() const { return pen_ ? pen_() : 0; }
    Point& CurrentPosition() { return position_; }

  private:
    std::function<Colour()> pen_;
    Surface surface_;
    Point position_;
    std::int32_t hwnd_;
    std::int32_t hdc_;
};

// The window a handle names (nullptr for none).
Window* WindowFromHandle(std::int32_t hwnd);
Window* WindowFromDC(std::int32_t hdc);

bool GetClientRect(std::int32_t hwnd, Rect* rect);
// Left and top edges inside, right and bottom edges outside.
bool PtInRect(const Rect* rect, Point point);
bool MoveToEx(std::int32_t hdc, std::int32_t x, std::int32_t y, Point* previous);
// Draws from the current position to (x, y) with the pen, leaving out (x, y) itself, and makes
// (x, y) the current position.
bool LineTo(std::int32_t hdc, std::int32_t x, std::int32_t y);
// The classic 3-D edges: each of the outer and inner borders is one pixel wide, its top and left
// sides in one colour and its bottom and right sides in another. BF_ADJUST shrinks `rect` by the
// sides drawn; BF_MIDDLE fills the inside with the button face.
bool DrawEdge(std::int32_t hdc, Rect* rect, std::uint32_t edge, std::uint32_t flags);

// The same edge drawing straight on a surface.
void DrawEdgeOn(Surface& surface, Rect* rect, std::uint32_t edge, std::uint32_t flags);

}  // namespace tabrix::win
