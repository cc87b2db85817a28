// A text range: a span between two boundary points of a page, or a caret when both are the
// same. Ranges are values; one whose points were removed from the page by a later change falls
// back to the start of the body, and offsets past the end of their node are clamped.
#pragma once

#include <string>
#include <string_view>

#include "platform/page/position.h"

namespace tabrix::page {

class Document;
class Element;

class TextRange {
  public:
    TextRange(Document& doc, Position start, Position end);

    Document& document() const { return *doc_; }
    Position start() const;
    Position end() const;
    bool isCollapsed() const;

    // The markup of what the range holds, in the HTML5 serialisation ("" for a caret). Elements
    // cut by the range's ends appear with the part inside the range.
    std::string htmlText() const;
    // The element that holds both ends (the closest common ancestor element).
    Element* parentElement() const;
    // The element the range spans exactly (from just before it to just after it), or nullptr.
    Element* enclosedElement() const;

    // Positions the range on the element's content; for a void element (IMG, BR ...), on the
    // element itself. Throws rt::Error(kErrObjectRequired) for nullptr.
    void moveToElementText(Element* element);
    // Makes the range the document's selection.
    void select();
    // Replaces the range's content by the markup (inserts it at a caret): the markup is parsed
    // as a fragment in the context of where it lands and becomes real elements at once. Markup
    // that cannot stand inside the elements around the insertion point (a TABLE inside a P)
    // splits them there. Afterwards the range, and the document's selection, are a caret just
    // after the pasted content. "" at a caret changes nothing; "" over a span deletes it.
    void pasteHTML(std::string_view html);

  private:
    Document* doc_;
    Position start_;
    Position end_;
};

}  // namespace tabrix::page
