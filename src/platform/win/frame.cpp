#include "platform/win/frame.h"

namespace tabrix::win {

// Out of line, so that each type's identity lives in the platform library alone.
Frame::~Frame() = default;
Image::~Image() = default;
Line::~Line() = default;
Shape::~Shape() = default;

}  // namespace tabrix::win
