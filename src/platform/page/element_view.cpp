/*
 * Typed element views: the constructor checks that the element is one of the allowed HTML tags,
 * reads go to getAttribute, and writes go to setProperty.
 */
#include "platform/page/element_view.h"

#include "platform/page/element.h"
#include "platform/rt/error.h"

namespace tabrix::page {

ElementView::ElementView(Element* element, std::initializer_list<std::string_view> tags,
                         const char* kind)
    : element_(element) {
    // A null element is the first failure; otherwise the first matching tag accepts, and no match
    // throws a type mismatch naming both the tag and the kind.
    if (!element) {
        throw rt::Error(rt::kErrObjectRequired, "Object required.");
    }
    for (auto tag : tags) {
        if (element->is(tag)) {
            return;
        }
    }
    throw rt::Error(rt::kErrTypeMismatch,
                    "Type mismatch: a " + element->tagName() + " element is no " + kind + ".");
}

std::string ElementView::get(std::string_view attribute) const {
    return element_->getAttribute(attribute);
}

void ElementView::put(std::string_view member, std::string_view value) const {
    // setProperty is never refused, maps the member to its attribute, and clears that attribute on
    // an empty value.
    element_->setProperty(member, value);
}

}  // namespace tabrix::page
