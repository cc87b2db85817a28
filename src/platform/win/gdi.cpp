/*
 * Emulates a few window drawing calls over Surface objects. Each Window takes two handle numbers
 * from one process-wide counter and registers itself under them in two maps, and its destructor
 * removes both entries. The free functions turn a handle back into its window through those maps,
 * return false when it names nothing, and draw on that window's surface. LineTo starts from the
 * position that MoveToEx or an earlier LineTo left on the window. DrawEdge draws the outer border,
 * then the inner one, each shrinking a working rectangle.
 */
#include "platform/win/gdi.h"

#include <unordered_map>
#include <utility>

namespace tabrix::win {
namespace {

struct Handles {
    // Handles are numbered upward from this start, and a window's hwnd and hdc are consecutive:
    // the first window gets 0x1000 and 0x1001, the next 0x1002 and 0x1003.
    std::int32_t next = 0x1000;
    std::unordered_map<std::int32_t, Window*> windows;
    std::unordered_map<std::int32_t, Window*> dcs;
};

// A function-local static is built on first use, so the table exists whenever the first Window is
// constructed.
Handles& TheHandles() {
    static Handles handles;
    return handles;
}

// One border of an edge: colours of its top-left and bottom-right sides.
struct Border {
    Colour topLeft;
    Colour bottomRight;
};

// A raised outer edge has light top-left and dark-shadow bottom-right sides. Any other edge gets
// the sunken colours, so callers pass only edges with an outer bit set.
Border OuterBorder(std::uint32_t edge) {
    if (edge & BDR_RAISEDOUTER) {
        return {kSysLight3D, kSysDarkShadow3D};
    }
    return {kSysButtonShadow, kSysHighlight3D};
}

// As with the outer border, any edge without the raised-inner bit takes the sunken inner colours.
Border InnerBorder(std::uint32_t edge) {
    if (edge & BDR_RAISEDINNER) {
        return {kSysHighlight3D, kSysButtonShadow};
    }
    return {kSysDarkShadow3D, kSysLight3D};
}

// Draws one border on the sides asked and shrinks the rectangle by the sides drawn.
void DrawBorder(Surface& s, Rect& r, Border b, std::uint32_t flags) {
    // Every side is drawn on the unshrunk rectangle, so bottom and right, drawn last, overwrite
    // the bottom-left and top-right corner pixels. Only then are the drawn sides trimmed:
    // {0,0,4,3} with BF_RECT becomes {1,1,3,2}.
    if (flags & BF_TOP) {
        s.FillRect(r.Left, r.Top, r.Right, r.Top + 1, b.topLeft);
    }
    if (flags & BF_LEFT) {
        s.FillRect(r.Left, r.Top, r.Left + 1, r.Bottom, b.topLeft);
    }
    if (flags & BF_BOTTOM) {
        s.FillRect(r.Left, r.Bottom - 1, r.Right, r.Bottom, b.bottomRight);
    }
    if (flags & BF_RIGHT) {
        s.FillRect(r.Right - 1, r.Top, r.Right, r.Bottom, b.bottomRight);
    }
    if (flags & BF_LEFT) {
        ++r.Left;
    }
    if (flags & BF_TOP) {
        ++r.Top;
    }
    if (flags & BF_RIGHT) {
        --r.Right;
    }
    if (flags & BF_BOTTOM) {
        --r.Bottom;
    }
}

}  // namespace

// Both handles are registered before any lookup can happen, so WindowFromHandle and WindowFromDC
// find this window as soon as it exists.
Window::Window(std::function<Colour()> pen) : pen_(std::move(pen)) {
    Handles& h = TheHandles();
    hwnd_ = h.next++;
    hdc_ = h.next++;
    h.windows[hwnd_] = this;
    h.dcs[hdc_] = this;
}

Window::~Window() {
    Handles& h = TheHandles();
    h.windows.erase(hwnd_);
    h.dcs.erase(hdc_);
}

Window* WindowFromHandle(std::int32_t hwnd) {
    auto& windows = TheHandles().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second;
}

Window* WindowFromDC(std::int32_t hdc) {
    auto& dcs = TheHandles().dcs;
    auto it = dcs.find(hdc);
    return it == dcs.end() ? nullptr : it->second;
}

bool GetClientRect(std::int32_t hwnd, Rect* rect) {
    Window* window = WindowFromHandle(hwnd);
    if (window == nullptr || rect == nullptr) {
        return false;
    }
    *rect = window->ClientRect();
    return true;
}

bool PtInRect(const Rect* rect, Point p) {
    return rect != nullptr && p.x >= rect->Left && p.x < rect->Right && p.y >= rect->Top &&
           p.y < rect->Bottom;
}

bool MoveToEx(std::int32_t hdc, std::int32_t x, std::int32_t y, Point* previous) {
    Window* window = WindowFromDC(hdc);
    if (window == nullptr) {
        return false;
    }
    // The old position is copied out before being replaced, so a caller can restore it later.
    if (previous != nullptr) {
        *previous = window->CurrentPosition();
    }
    window->CurrentPosition() = Point{x, y};
    return true;
}

bool LineTo(std::int32_t hdc, std::int32_t x, std::int32_t y) {
    Window* window = WindowFromDC(hdc);
    if (window == nullptr) {
        return false;
    }
    Point& at = window->CurrentPosition();
    // The pen colour is asked for on each call, so changing the window's foreground colour affects
    // the next line drawn.
    window->surface().Line(at.x, at.y, x, y, window->Pen());
    at = Point{x, y};
    return true;
}

void DrawEdgeOn(Surface& surface, Rect* rect, std::uint32_t edge, std::uint32_t flags) {
    // The caller's rectangle is copied so that it changes only under BF_ADJUST. Because the outer
    // border shrinks `r` first, the inner border lies one pixel inside it: {0,0,10,10} with
    // EDGE_SUNKEN and BF_RECT | BF_ADJUST ends as {2,2,8,8}.
    Rect r = *rect;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        DrawBorder(surface, r, OuterBorder(edge), flags);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        DrawBorder(surface, r, InnerBorder(edge), flags);
    }
    // The middle fill uses the rectangle left after both borders, so it never paints over them.
    if (flags & BF_MIDDLE) {
        surface.FillRect(r.Left, r.Top, r.Right, r.Bottom, kSysButtonFace);
    }
    if (flags & BF_ADJUST) {
        *rect = r;
    }
}

bool DrawEdge(std::int32_t hdc, Rect* rect, std::uint32_t edge, std::uint32_t flags) {
    Window* window = WindowFromDC(hdc);
    if (window == nullptr || rect == nullptr) {
        return false;
    }
    DrawEdgeOn(window->surface(), rect, edge, flags);
    return true;
}

}  // namespace tabrix::win
