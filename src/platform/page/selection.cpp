/*
 * Keeps a page's selection as a stored kind plus either two boundary points or a control element,
 * and works out the visible kind and bounds from these on each read. Stored points are validated
 * against the document when set and again when read, since the tree may change in between. A
 * control that is no longer connected makes the selection read as a caret. Each setter clears the
 * other form and then calls the document's selectionChanged.
 */
#include "platform/page/selection.h"

#include "platform/page/document.h"
#include "platform/rt/error.h"

namespace tabrix::page {

namespace {

// Throws kErrObjectRequired for a null element; otherwise hands it back unchanged.
Element* Required(Element* element) {
    if (!element) {
        throw rt::Error(rt::kErrObjectRequired, "Object required.");
    }
    return element;
}

}  // namespace

// A stored span whose bounds are equal reads as a caret, so setSpan(p, p) and setCaret(p) cannot
// be told apart afterwards.
SelectionKind Selection::kind() const {
    if (kind_ == SelectionKind::kControl) {
        return controlElement() ? SelectionKind::kControl : SelectionKind::kCaret;
    }
    return start() == end() ? SelectionKind::kCaret : SelectionKind::kText;
}

std::string Selection::type() const {
    switch (kind()) {
        case SelectionKind::kCaret:
            return "None";
        case SelectionKind::kText:
            return "Text";
        case SelectionKind::kControl:
            return "Control";
    }
    return "None";
}

TextRange Selection::createRange() const {
    if (kind() == SelectionKind::kControl) {
        throw rt::Error(rt::kErrTypeMismatch, "The selection is a control and has no text range.");
    }
    return TextRange(*doc_, start(), end());
}

Element* Selection::controlElement() const {
    if (kind_ != SelectionKind::kControl || !control_ || !control_->isConnected()) {
        return nullptr;
    }
    return control_;
}

Position Selection::start() const {
    if (Element* c = controlElement()) {
        // For a control, the bounds are the points just around it: as the third child (index 2) it
        // gives (parent, 2) here and (parent, 3) in end().
        return {c->parentNode(), c->indexInParent()};
    }
    return doc_->validate(start_);
}

Position Selection::end() const {
    if (Element* c = controlElement()) {
        return {c->parentNode(), c->indexInParent() + 1};
    }
    // The end is validated together with the stored start, and only the second point of the pair
    // is kept.
    return doc_->validateSpan(start_, end_).second;
}

void Selection::setCaret(Position at) {
    setSpan(at, at);
}

void Selection::setSpan(Position start, Position end) {
    kind_ = SelectionKind::kText;
    control_ = nullptr;
    start_ = doc_->validate(start);
    end_ = doc_->validate(end);
    doc_->selectionChanged();
}

void Selection::selectControl(Element* element) {
    Required(element);
    kind_ = SelectionKind::kControl;
    control_ = element;
    // The stored points are emptied; while the control stays connected, start() and end() are
    // worked out from it instead.
    start_ = end_ = {};
    doc_->selectionChanged();
}

void Selection::setCaretIn(Element* element, bool atEnd) {
    Required(element);
    // A void element with a parent puts the caret beside it, never inside it.
    if (element->isVoid() && element->parentNode()) {
        const std::size_t i = element->indexInParent();
        setCaret({element->parentNode(), atEnd ? i + 1 : i});
        return;
    }
    setCaret({element, atEnd ? element->childCount() : 0});
}

void Selection::selectContents(Element* element) {
    Required(element);
    // A range with empty bounds, made only to reach moveToElementText; the bounds it sets become
    // the span.
    TextRange range(*doc_, {}, {});
    range.moveToElementText(element);
    setSpan(range.start(), range.end());
}

}  // namespace tabrix::page
