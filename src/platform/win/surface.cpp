/*
 * Keeps a packed RGB raster and draws into it through SetPixel, which clips and resolves system
 * colours, so FillRect, Box and Line only compute coordinates. Resize builds a new surface and
 * blits the old one into it. PNG files are encoded and decoded wholly in memory through libpng
 * callbacks. libpng errors are caught by setjmp and turned into rt::Error, and the encoded bytes
 * reach the disk in one ReplaceFile call.
 */
#include "platform/win/surface.h"

#include <png.h>

#include <algorithm>
#include <string>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"

namespace tabrix::win {
namespace {

// libpng's output into memory: the file is written in one step once the image is whole.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the std::string handed to png_set_write_fn in SavePng.
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered outside the string, so flushing has nothing to do.
void NoFlush(png_structp) {}

// libpng's input from the file's bytes.
struct ByteSource {
    const std::string* bytes;
    // Read position; stays at most bytes->size(), so the subtraction in TakeBytes cannot wrap.
    std::size_t at = 0;
};

void TakeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    if (length > source->bytes->size() - source->at) {
        // png_error does not return: it long-jumps to the setjmp in ReadPng, which throws
        // kErrPathFileAccess.
        png_error(png, "the file ends inside the image");
    }
    std::copy_n(source->bytes->data() + source->at, length, reinterpret_cast<char*>(data));
    source->at += length;
}

}  // namespace

Surface::Surface(int width, int height, Colour fill) {
    Resize(width, height, fill);
}

void Surface::Resize(int width, int height, Colour fill) {
    // Negative sizes become 0, giving an empty raster.
    width = std::max(width, 0);
    height = std::max(height, 0);
    Surface next;
    next.width_ = width;
    next.height_ = height;
    next.rgb_.resize(static_cast<std::size_t>(width) * height * 3);
    next.FillRect(0, 0, width, height, fill);
    // Blit clips, so only the overlap with the old raster is copied; e.g. a 4x4 surface resized to
    // 2x6 keeps columns 0-1 of rows 0-3, and rows 4-5 stay `fill`.
    next.Blit(*this, 0, 0);
    *this = std::move(next);
}

Colour Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return -1;
    }
    // Row-major offset: on a 10-wide surface, pixel (3, 2) starts at (2*10+3)*3 = 69.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return Rgb(rgb_[i], rgb_[i + 1], rgb_[i + 2]);
}

void Surface::SetPixel(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // System colours are resolved here, once per pixel, before being split into bytes.
    const Colour c = ResolveColour(colour);
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    rgb_[i] = RedOf(c);
    rgb_[i + 1] = GreenOf(c);
    rgb_[i + 2] = BlueOf(c);
}

void Surface::FillRect(int left, int top, int right, int bottom, Colour colour) {
    // Clipping the rectangle first keeps the loops to pixels inside the raster; an empty or
    // inverted rectangle makes no pass at all.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            SetPixel(x, y, colour);
        }
    }
}

void Surface::Box(int x1, int y1, int x2, int y2, Colour outline, std::optional<Colour> fill) {
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    // The interior excludes the outline on every side: for corners (2, 2) and (5, 4) it is x 3..4
    // at y 3. The outline drawn afterwards covers columns 2..5 of rows 2 and 4, and rows 2..4 of
    // columns 2 and 5.
    if (fill) {
        FillRect(left + 1, top + 1, right, bottom, *fill);
    }
    FillRect(left, top, right + 1, top + 1, outline);
    FillRect(left, bottom, right + 1, bottom + 1, outline);
    FillRect(left, top, left + 1, bottom + 1, outline);
    FillRect(right, top, right + 1, bottom + 1, outline);
}

void Surface::Line(int x1, int y1, int x2, int y2, Colour colour) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Integer Bresenham error term; each step moves in x, y or both, depending on 2*err against dy
    // and dx. The loop stops on reaching (x2, y2) before drawing it, so equal end points draw
    // nothing.
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        SetPixel(x, y, colour);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Surface::Blit(const Surface& source, int x0, int y0) {
    for (int y = 0; y < source.height_; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= height_) {
            continue;
        }
        for (int x = 0; x < source.width_; ++x) {
            const int tx = x0 + x;
            if (tx < 0 || tx >= width_) {
                continue;
            }
            const std::size_t from = (static_cast<std::size_t>(y) * source.width_ + x) * 3;
            const std::size_t to = (static_cast<std::size_t>(ty) * width_ + tx) * 3;
            std::copy_n(source.rgb_.begin() + static_cast<std::ptrdiff_t>(from), 3,
                        rgb_.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
}

void Surface::SavePng(const std::string& path) const {
    // PNG requires a non-zero width and height.
    if (width_ == 0 || height_ == 0) {
        throw rt::Error(rt::kErrInvalidCall, "an empty surface cannot be saved as PNG");
    }
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        throw rt::Error(rt::kErrInvalidCall, "cannot start a PNG writer");
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        // Each row pointer addresses width*3 bytes of rgb_, which already matches an 8-bit RGB
        // row.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            rgb_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 3);
    }
    // libpng reports errors by long-jumping here; the writer is freed before throwing, and nothing
    // has reached the file yet.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw rt::Error(rt::kErrPathFileAccess, "cannot write " + path);
    }
    png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    rt::ReplaceFile(rt::Files(), path, bytes);
}

Surface Surface::ReadPng(const std::string& path) {
    const std::string bytes = rt::ReadFile(rt::Files(), path);
    ByteSource source{&bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw rt::Error(rt::kErrInvalidCall, "cannot start a PNG reader");
    }
    Surface surface;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw rt::Error(rt::kErrPathFileAccess, "not a readable PNG file: " + path);
    }
    png_set_read_fn(png, &source, TakeBytes);
    png_read_info(png, info);
    // These transforms turn palette, grey, low-bit, 16-bit and alpha images into 8-bit RGB,
    // matching rgb_'s 3 bytes a pixel; png_read_update_info must follow so the info reflects them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    surface.width_ = width;
    surface.height_ = height;
    surface.rgb_.assign(static_cast<std::size_t>(width) * height * 3, 0);
    rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            surface.rgb_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return surface;
}

}  // namespace tabrix::win
