/*
 * Exercises the drawing layer: Surface pixel buffers with Box and PNG save and load, and the
 * GDI-style calls MoveToEx, LineTo, GetClientRect, DrawEdge and PtInRect on the integer handles of
 * a Window. It also covers the classic system-colour table and PictureBox drawing on a loaded
 * Form. Many checks read pixels back through RoundTrip, so they also cover what a saved PNG keeps.
 * A Window is built with a function that returns its pen colour, and it exposes its surface, hWnd
 * and hDC.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/rt/error.h"
#include "platform/win/form.h"
#include "platform/win/gdi.h"
#include "platform/win/picture_box.h"
#include "platform/win/surface.h"
#include "platform/win/system_colours.h"

namespace tabrix::win {
namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// Files go in the system temp folder under a fixed prefix, one file per test name.
std::string TempPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("tabrix_win_" + name + ".png")).string();
}

// What a saved PNG holds, read back.
Surface RoundTrip(const Surface& s, const std::string& name) {
    const std::string path = TempPng(name);
    s.SavePng(path);
    Surface back = Surface::ReadPng(path);
    // The file is deleted once read back, so repeated runs leave nothing in the temp folder.
    std::filesystem::remove(path);
    return back;
}

// Box includes both corners in its outline: (2,3), (8,9) and (8,3) are red and the inside at (5,6)
// is blue. The points (9,9) and (1,3), one step outside, stay white.
TEST(SurfaceTest, BoxDrawsOutlineAndFillBothCornersIncluded) {
    Surface s(20, 20, kWhite);
    s.Box(2, 3, 8, 9, kRed, kBlue);
    const Surface back = RoundTrip(s, "box");
    EXPECT_EQ(back.Pixel(2, 3), kRed);
    EXPECT_EQ(back.Pixel(8, 9), kRed);
    EXPECT_EQ(back.Pixel(8, 3), kRed);
    EXPECT_EQ(back.Pixel(5, 6), kBlue);
    EXPECT_EQ(back.Pixel(9, 9), kWhite);
    EXPECT_EQ(back.Pixel(1, 3), kWhite);
}

TEST(SurfaceTest, BoxWithoutFillKeepsItsInside) {
    Surface s(10, 10, kWhite);
    // A system colour is stored as the RGB it resolves to, so the corner reads back as 192, 192,
    // 192.
    s.Box(7, 7, 1, 1, kSysButtonFace, std::nullopt);  // corners in any order
    EXPECT_EQ(s.Pixel(1, 1), Rgb(192, 192, 192));
    EXPECT_EQ(s.Pixel(4, 4), kWhite);
}

// LineTo draws from the current position up to, but not including, its end point, then moves
// there. Traced: (1,8) to (1,2) in red covers y 8 down to 3, then (1,2) to (7,2) in blue covers x
// 1 to 6.
TEST(GdiTest, LineToLeavesOutItsEndPointAndPenFollowsColour) {
    Colour pen = kRed;
    // The pen function is called at each draw, so changing pen between calls recolours only the
    // lines drawn after the change.
    Window w([&] { return pen; });
    w.surface().Resize(12, 12, kWhite);
    ASSERT_TRUE(MoveToEx(w.hDC(), 1, 8, nullptr));
    ASSERT_TRUE(LineTo(w.hDC(), 1, 2));
    pen = kBlue;
    ASSERT_TRUE(LineTo(w.hDC(), 7, 2));
    const Surface back = RoundTrip(w.surface(), "line");
    EXPECT_EQ(back.Pixel(1, 8), kRed);
    EXPECT_EQ(back.Pixel(1, 3), kRed);
    EXPECT_EQ(back.Pixel(1, 2), kBlue);  // end of the first line, start of the second
    EXPECT_EQ(back.Pixel(6, 2), kBlue);
    EXPECT_EQ(back.Pixel(7, 2), kWhite);  // never drawn
    Point at;
    // Given a Point pointer, MoveToEx hands back the previous current position, which is where the
    // last LineTo ended.
    MoveToEx(w.hDC(), 0, 0, &at);
    EXPECT_EQ(at, (Point{7, 2}));
}

// Handle 0 and a number no window was issued both make each call return false.
TEST(GdiTest, HandlesThatNameNothingFail) {
    Rect r;
    EXPECT_FALSE(GetClientRect(0, &r));
    EXPECT_FALSE(LineTo(0, 1, 1));
    EXPECT_FALSE(MoveToEx(12345678, 1, 1, nullptr));
    EXPECT_FALSE(DrawEdge(0, &r, EDGE_SUNKEN, BF_RECT));
}

// Rect is left, top, right, bottom, with right and bottom exclusive: (17,17) is inside, while
// (18,10) and (10,18) are not.
TEST(GdiTest, PointInRectRightAndBottomOutside) {
    const Rect r{8, 8, 18, 18};
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{8, 8}, true}, {{17, 17}, true}, {{18, 10}, false}, {{10, 18}, false}, {{7, 10}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

// A Window's client rect is its surface size measured from the origin.
TEST(GdiTest, ClientRectIsTheSurface) {
    Window w([] { return 0; });
    w.surface().Resize(139, 157, kWhite);
    Rect r;
    ASSERT_TRUE(GetClientRect(w.hWnd(), &r));
    EXPECT_EQ(r, (Rect{0, 0, 139, 157}));
}

// A sunken edge draws two rings, outer then inner. The pixel at (5,2) lies inside both rings and
// stays white.
TEST(GdiTest, SunkenEdgeAroundARect) {
    Window w([] { return 0; });
    w.surface().Resize(10, 10, kWhite);
    Rect r{0, 0, 10, 10};
    ASSERT_TRUE(DrawEdge(w.hDC(), &r, EDGE_SUNKEN, BF_RECT));
    const Surface& s = w.surface();
    EXPECT_EQ(s.Pixel(0, 5), ResolveColour(kSysButtonShadow));  // outer top-left
    EXPECT_EQ(s.Pixel(9, 5), ResolveColour(kSysHighlight3D));   // outer bottom-right
    EXPECT_EQ(s.Pixel(1, 5), ResolveColour(kSysDarkShadow3D));  // inner top-left
    EXPECT_EQ(s.Pixel(8, 5), ResolveColour(kSysLight3D));       // inner bottom-right
    EXPECT_EQ(s.Pixel(5, 2), kWhite);
    EXPECT_EQ(r, (Rect{0, 0, 10, 10}));  // no BF_ADJUST: unchanged
}

// With right equal to left, BF_LEFT still draws its shadow column at x 4 and its highlight column
// at x 5, over y 2 to 7 with the bottom excluded.
TEST(GdiTest, EtchedLeftOnAZeroWidthRectDrawsTwoColumns) {
    Window w([] { return 0; });
    w.surface().Resize(10, 10, kWhite);
    Rect r{4, 2, 4, 8};
    ASSERT_TRUE(DrawEdge(w.hDC(), &r, EDGE_ETCHED, BF_LEFT));
    const Surface& s = w.surface();
    EXPECT_EQ(s.Pixel(4, 2), ResolveColour(kSysButtonShadow));
    EXPECT_EQ(s.Pixel(4, 7), ResolveColour(kSysButtonShadow));
    EXPECT_EQ(s.Pixel(5, 5), ResolveColour(kSysHighlight3D));
    EXPECT_EQ(s.Pixel(4, 8), kWhite);
    EXPECT_EQ(s.Pixel(6, 5), kWhite);
}

// System-colour values resolve to fixed classic RGBs, and a plain RGB value passes through
// unchanged. A system-style value the table lacks gives 0.
TEST(SystemColourTest, ClassicTable) {
    EXPECT_EQ(ResolveColour(kSysButtonFace), Rgb(192, 192, 192));
    EXPECT_EQ(ResolveColour(kSysButtonShadow), Rgb(128, 128, 128));
    EXPECT_EQ(ResolveColour(kSysHighlight3D), Rgb(255, 255, 255));
    EXPECT_EQ(ResolveColour(kSysWindow), Rgb(255, 255, 255));
    EXPECT_EQ(ResolveColour(kSysButtonText), Rgb(0, 0, 0));
    EXPECT_EQ(ResolveColour(0x00AD7373), 0x00AD7373);
    EXPECT_EQ(ResolveColour(static_cast<Colour>(0x800000FFu)), 0);  // unknown index
}

// When the folder does not exist, SavePng throws rt::Error numbered kErrPathNotFound.
TEST(SurfaceTest, SavingIntoAMissingFolderFails) {
    Surface s(2, 2);
    try {
        s.SavePng("/nonexistent-folder-tabrix/x.png");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrPathNotFound);
    }
}

}  // namespace
}  // namespace tabrix::win

namespace tabrix::win {
namespace {

// Move takes twips while the box draws in pixels, so the 40 by 30 pixel size is multiplied by
// kTwipsPerPixel. FillStyle 0 makes Box fill its inside with FillColor.
class frmPanel : public Form {
  public:
    frmPanel() : Form("frmPanel") {}
    PictureBox picPopup{*this, "picPopup"};

  protected:
    void Design() override {
        picPopup.SetScaleMode(ScaleMode::kPixels);
        picPopup.SetBorderStyle(0);
        picPopup.Move(0, 0, 40 * kTwipsPerPixel, 30 * kTwipsPerPixel);
        picPopup.SetBackColor(kSysButtonFace);
        picPopup.SetFillStyle(0);
    }
};

// The last line runs from (18,18) to (7,18), covering x 18 down to 8. It repaints in B the corner
// (8,18) that the first line drew in A, and stops short of (7,18), which keeps the back colour.
TEST(PictureBoxTest, CellFrameCornerEndsInTheSecondColourAndPenFollowsForeColor) {
    frmPanel f;
    f.Load();
    PictureBox& p = f.picPopup;
    // A frame as the palette draws it: left and top in A, right and bottom in B.
    const Colour a = Rgb(255, 255, 255);
    const Colour b = Rgb(0, 0, 0);
    const int hdc = p.hDC();
    p.SetForeColor(a);
    MoveToEx(hdc, 8, 18, nullptr);
    LineTo(hdc, 8, 8);
    LineTo(hdc, 18, 8);
    p.SetForeColor(b);
    LineTo(hdc, 18, 18);
    LineTo(hdc, 7, 18);
    const Surface back = RoundTrip(*p.ClientImage(), "frame");
    EXPECT_EQ(back.Pixel(8, 18), b);  // (Left, Bottom): first in A, last in B
    EXPECT_EQ(back.Pixel(8, 8), a);
    EXPECT_EQ(back.Pixel(18, 8), b);
    EXPECT_EQ(back.Pixel(7, 18), ResolveColour(kSysButtonFace));
    EXPECT_EQ(p.ForeColor(), b);
}

// A Box given true fills with its own line colour whatever FillColor is. FillStyle 1 leaves the
// inside as it was, and BorderStyle 1 takes two pixels off each side of the 40 by 30 client area.
TEST(PictureBoxTest, BoxOutlineAndSolidFill) {
    frmPanel f;
    f.Load();
    PictureBox& p = f.picPopup;
    p.SetFillColor(Rgb(0, 128, 0));
    p.Box(2, 2, 6, 6, kSysButtonFace);
    p.Box(10, 2, 14, 6, Rgb(255, 0, 0), true);
    EXPECT_EQ(p.Point(2, 2), Rgb(192, 192, 192));
    EXPECT_EQ(p.Point(4, 4), Rgb(0, 128, 0));
    EXPECT_EQ(p.Point(12, 4), Rgb(255, 0, 0));
    p.SetFillStyle(1);
    p.Box(20, 2, 24, 6, Rgb(0, 0, 255));
    EXPECT_EQ(p.Point(22, 4), Rgb(192, 192, 192));  // transparent fill: inside untouched
    Rect r;
    ASSERT_TRUE(GetClientRect(p.hWnd(), &r));
    EXPECT_EQ(r, (Rect{0, 0, 40, 30}));
    p.SetBorderStyle(1);
    ASSERT_TRUE(GetClientRect(p.hWnd(), &r));
    EXPECT_EQ(r, (Rect{0, 0, 36, 26}));  // the border shrinks the client area
}

}  // namespace
}  // namespace tabrix::win
