/*
 * Constructs the Image view by handing ElementView the element, the tag list {"img"} and the name
 * "image".
 */
#include "platform/page/image.h"

namespace tabrix::page {

Image::Image(Element* element) : ElementView(element, {"img"}, "image") {}

}  // namespace tabrix::page
