// An ordered collection of elements: a document's or an element's `all`, `tags`, a table's
// `rows`, a row's `cells`. A collection is a snapshot: it lists the elements as they stood when
// it was made, and stays valid (its elements stay alive) whatever happens to the page later.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tabrix::page {

class Element;

class ElementCollection {
  public:
    ElementCollection() = default;
    explicit ElementCollection(std::vector<Element*> items);
    // A range [begin, end) of a shared list, without copying it.
    ElementCollection(std::shared_ptr<const std::vector<Element*>> list, std::size_t begin,
                      std::size_t end);

    std::int32_t length() const { return static_cast<std::int32_t>(end_ - begin_); }
    bool empty() const { return end_ == begin_; }
    // The element at a 0-based position; nullptr outside the collection.
    Element* item(std::int32_t index) const;
    // The first element, in collection order, whose id (or else whose name attribute) is `id`,
    // compared exactly; nullptr when there is none.
    Element* item(std::string_view id) const;
    // The elements whose tag name equals `tagName`, without regard to case.
    ElementCollection tags(std::string_view tagName) const;

    Element* const* begin() const { return list_ ? list_->data() + begin_ : nullptr; }
    Element* const* end() const { return list_ ? list_->data() + end_ : nullptr; }

  private:
    std::shared_ptr<const std::vector<Element*>> list_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace tabrix::page
