// Base of the typed views of elements (table, row, cell, image). A view is made from an element
// of its kind and fails for any other; it holds no state of its own, so every read and write goes
// to the element. An empty text written to a member clears that attribute.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tabrix::page {

class Element;

class ElementView {
  public:
    Element* element() const { return element_; }

  protected:
    ElementView(Element* element, std::initializer_list<std::string_view> tags, const char* kind);
    std::string get(std::string_view attribute) const;
    void put(std::string_view member, std::string_view value) const;

  private:
    Element* element_;
};

}  // namespace tabrix::page
