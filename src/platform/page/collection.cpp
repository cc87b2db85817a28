/*
 * Builds and queries element collections. Each collection holds a shared list and sees only the
 * range [begin_, end_) of it, so a range of a longer list costs no copy. The lookups walk that
 * range through begin() and end(), while tags copies its matches into a new list of its own.
 */
#include "platform/page/collection.h"

#include "platform/page/element.h"
#include "platform/rt/text.h"

namespace tabrix::page {

ElementCollection::ElementCollection(std::vector<Element*> items)
    : list_(std::make_shared<const std::vector<Element*>>(std::move(items))),
      begin_(0),
      end_(list_->size()) {}

ElementCollection::ElementCollection(std::shared_ptr<const std::vector<Element*>> list,
                                     std::size_t begin, std::size_t end)
    : list_(std::move(list)), begin_(begin), end_(end) {}

Element* ElementCollection::item(std::int32_t index) const {
    // A negative or too large index gives nullptr; a valid one is offset by begin_, so index 0 of
    // the range [5, 9) reads list entry 5.
    if (index < 0 || index >= length()) {
        return nullptr;
    }
    return (*list_)[begin_ + static_cast<std::size_t>(index)];
}

Element* ElementCollection::item(std::string_view id) const {
    Element* byName = nullptr;
    for (Element* e : *this) {
        // An id match returns at once, so it wins over any name match: for [name="x", id="x"],
        // item("x") gives the second element.
        if (e->getAttribute("id") == id && e->hasAttribute("id")) {
            return e;
        }
        // Only the first name match is kept, as the fallback for when no id matches.
        if (!byName && e->hasAttribute("name") && e->getAttribute("name") == id) {
            byName = e;
        }
    }
    return byName;
}

ElementCollection ElementCollection::tags(std::string_view tagName) const {
    std::vector<Element*> items;
    for (Element* e : *this) {
        if (rt::EqualsNoCase(e->localName(), tagName)) {
            items.push_back(e);
        }
    }
    // The result owns a fresh list rather than a range of this one.
    return ElementCollection(std::move(items));
}

}  // namespace tabrix::page
