// Finding elements by a CSS selector, of the subset the console's commands take: type names
// (any case) and "*", "#id", ".class", ":nth-of-type(n)", compounds of these ("td.odd#c"), and
// the descendant (" ") and child (">") combinators.
#pragma once

#include <string_view>

namespace tabrix::page {

class Element;
class Node;

// The first element in document order inside `scope` (a document or an element; the scope
// itself excluded) that the selector matches, or nullptr. A selector outside the subset throws
// rt::Error(kErrInvalidCall) naming it.
Element* QuerySelector(const Node& scope, std::string_view selector);

}  // namespace tabrix::page
