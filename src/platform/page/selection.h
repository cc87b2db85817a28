// A page's selection: a caret, a text span, or a selected control (a picture, say). A control
// selection gives no text range.
#pragma once

#include <cstdint>
#include <string>

#include "platform/page/position.h"
#include "platform/page/text_range.h"

namespace tabrix::page {

class Document;
class Element;

enum class SelectionKind : std::uint8_t { kCaret, kText, kControl };

class Selection {
  public:
    explicit Selection(Document& doc) : doc_(&doc) {}

    SelectionKind kind() const;
    // "None" for a caret, "Text" for a span, "Control" for a selected control.
    std::string type() const;
    // A text range over the selection (collapsed for a caret). For a control selection there
    // is none: throws rt::Error(kErrTypeMismatch), so an assignment of it fails.
    TextRange createRange() const;
    // The selected control, or nullptr.
    Element* controlElement() const;
    Position start() const;
    Position end() const;

    // Each of these replaces the selection; the document's active element follows it again.
    void setCaret(Position at);
    void setSpan(Position start, Position end);
    void selectControl(Element* element);
    // Caret before the element's first child (or after its last); for a void element, before
    // (or after) the element itself.
    void setCaretIn(Element* element, bool atEnd);
    // The element's content as a span (a void element: the element itself).
    void selectContents(Element* element);

  private:
    Document* doc_;
    SelectionKind kind_ = SelectionKind::kCaret;
    Position start_;
    Position end_;
    Element* control_ = nullptr;
};

}  // namespace tabrix::page
