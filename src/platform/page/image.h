// The image interface of a picture (IMG) of the page.
#pragma once

#include <string>
#include <string_view>

#include "platform/page/element_view.h"

namespace tabrix::page {

class Image : public ElementView {
  public:
    explicit Image(Element* element);  // an IMG
    // The source exactly as the attribute holds it.
    std::string src() const { return get("src"); }
    void setSrc(std::string_view value) const { put("src", value); }
};

}  // namespace tabrix::page
