// A drawing surface: a real RGB raster in pixels, with the few primitives the dialogs draw
// with, saved to and read from PNG files.
//
// Every colour given is a colour value (system colours resolve through the classic table).
// Coordinates outside the raster are clipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/system_colours.h"

namespace tabrix::win {

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, Colour fill = Rgb(255, 255, 255));

    int width() const { return width_; }
    int height() const { return height_; }
    // Resizes, keeping what overlaps and filling new pixels with `fill`.
    void Resize(int width, int height, Colour fill);

    // The pixel as 0x00BBGGRR; -1 outside the raster.
    Colour Pixel(int x, int y) const;
    void SetPixel(int x, int y, Colour colour);

    // Fills the pixels with left <= x < right and top <= y < bottom.
    void FillRect(int left, int top, int right, int bottom, Colour colour);
    // A box whose corners (x1, y1) and (x2, y2) are both drawn: outline in `outline`, interior
    // in `fill` when given (else left as it is).
    void Box(int x1, int y1, int x2, int y2, Colour outline, std::optional<Colour> fill);
    // A one-pixel line from (x1, y1) towards (x2, y2); the end point itself is not drawn.
    void Line(int x1, int y1, int x2, int y2, Colour colour);
    // Copies `source` with its top-left corner at (x, y), clipped.
    void Blit(const Surface& source, int x, int y);

    // Writes an 8-bit RGB PNG; fails with rt::Error (kErrPathNotFound, kErrPermission ...).
    void SavePng(const std::string& path) const;
    // Reads a PNG (any colour type is converted to RGB); fails with rt::Error.
    static Surface ReadPng(const std::string& path);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;  // 3 bytes a pixel, rows top to bottom
};

}  // namespace tabrix::win
