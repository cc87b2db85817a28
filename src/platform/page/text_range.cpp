#include "platform/page/text_range.h"

#include "platform/page/document.h"
#include "platform/page/range_edit.h"
#include "platform/page/serializer.h"
#include "platform/rt/error.h"

namespace tabrix::page {

namespace {

void SerializeChildren(const Node& parent, std::size_t from, std::size_t to, std::string& out) {
    std::size_t i = 0;
    for (const Node* c = parent.firstChild(); c && i < to; c = c->nextSibling(), ++i) {
        if (i >= from) {
            SerializeOuter(*c, out);
        }
    }
}

// What of `node` lies after the point `p` inside it (p.node is node or one of its descendants).
void SerializeAfter(const Node& node, Position p, std::string& out) {
    if (&node == p.node) {
        if (node.isText()) {
            const auto& t = static_cast<const CharacterData&>(node);
            SerializeTextPart(t, p.offset, t.data().size(), out);
        } else if (node.isElement() || node.nodeType() == NodeType::kDocument) {
            if (node.isElement()) {
                SerializeStartTag(static_cast<const Element&>(node), out);
            }
            SerializeChildren(node, p.offset, static_cast<std::size_t>(-1), out);
            if (node.isElement()) {
                SerializeEndTag(static_cast<const Element&>(node), out);
            }
        }
        return;
    }
    const Node* branch = p.node;
    while (branch->parentNode() != &node) {
        branch = branch->parentNode();
    }
    if (node.isElement()) {
        SerializeStartTag(static_cast<const Element&>(node), out);
    }
    SerializeAfter(*branch, p, out);
    for (const Node* c = branch->nextSibling(); c; c = c->nextSibling()) {
        SerializeOuter(*c, out);
    }
    if (node.isElement()) {
        SerializeEndTag(static_cast<const Element&>(node), out);
    }
}

// What of `node` lies before the point `p` inside it.
void SerializeBefore(const Node& node, Position p, std::string& out) {
    if (&node == p.node) {
        if (node.isText()) {
            SerializeTextPart(static_cast<const CharacterData&>(node), 0, p.offset, out);
        } else {
            if (node.isElement()) {
                SerializeStartTag(static_cast<const Element&>(node), out);
            }
            SerializeChildren(node, 0, p.offset, out);
            if (node.isElement()) {
                SerializeEndTag(static_cast<const Element&>(node), out);
            }
        }
        return;
    }
    const Node* branch = p.node;
    while (branch->parentNode() != &node) {
        branch = branch->parentNode();
    }
    if (node.isElement()) {
        SerializeStartTag(static_cast<const Element&>(node), out);
    }
    for (const Node* c = node.firstChild(); c != branch; c = c->nextSibling()) {
        SerializeOuter(*c, out);
    }
    SerializeBefore(*branch, p, out);
    if (node.isElement()) {
        SerializeEndTag(static_cast<const Element&>(node), out);
    }
}

}  // namespace

TextRange::TextRange(Document& doc, Position start, Position end) : doc_(&doc) {
    auto [s, e] = doc.validateSpan(start, end);
    if (range_edit::Compare(s, e) > 0) {
        std::swap(s, e);
    }
    start_ = s;
    end_ = e;
}

Position TextRange::start() const {
    return doc_->validateSpan(start_, end_).first;
}

Position TextRange::end() const {
    return doc_->validateSpan(start_, end_).second;
}

bool TextRange::isCollapsed() const {
    const auto [s, e] = doc_->validateSpan(start_, end_);
    return range_edit::Compare(s, e) >= 0;
}

std::string TextRange::htmlText() const {
    const auto [s, e] = doc_->validateSpan(start_, end_);
    std::string out;
    if (range_edit::Compare(s, e) >= 0) {
        return out;
    }
    if (s.node == e.node) {
        if (s.node->isText()) {
            SerializeTextPart(static_cast<const CharacterData&>(*s.node), s.offset, e.offset, out);
        } else {
            SerializeChildren(*s.node, s.offset, e.offset, out);
        }
        return out;
    }
    Node* common = range_edit::CommonAncestor(s.node, e.node);
    // The children of the common node from the one holding the start to the one holding the
    // end; the two at the ends only in part.
    const Node* first = nullptr;
    const Node* last = nullptr;
    if (common == s.node) {
        first = common->childAt(s.offset);
    } else {
        const Node* branch = s.node;
        while (branch->parentNode() != common) {
            branch = branch->parentNode();
        }
        SerializeAfter(*branch, s, out);
        first = branch->nextSibling();
    }
    if (common == e.node) {
        last = common->childAt(e.offset);
    } else {
        last = e.node;
        while (last->parentNode() != common) {
            last = last->parentNode();
        }
    }
    for (const Node* c = first; c && c != last; c = c->nextSibling()) {
        SerializeOuter(*c, out);
    }
    if (common != e.node) {
        SerializeBefore(*last, e, out);
    }
    return out;
}

Element* TextRange::parentElement() const {
    const auto [s, e] = doc_->validateSpan(start_, end_);
    Node* n = range_edit::CommonAncestor(s.node, e.node);
    while (n && !n->isElement()) {
        n = n->parentNode();
    }
    return n ? n->asElement() : nullptr;
}

Element* TextRange::enclosedElement() const {
    const auto [s, e] = doc_->validateSpan(start_, end_);
    if (s.node != e.node || s.node->isText() || e.offset != s.offset + 1) {
        return nullptr;
    }
    Node* child = s.node->childAt(s.offset);
    return child ? child->asElement() : nullptr;
}

void TextRange::moveToElementText(Element* element) {
    if (!element) {
        throw rt::Error(rt::kErrObjectRequired, "Object required.");
    }
    if (&element->ownerDocument() != doc_) {
        throw rt::Error(rt::kErrInvalidCall, "The element belongs to another page.");
    }
    if (element->isVoid() && element->parentNode()) {
        const std::size_t i = element->indexInParent();
        start_ = {element->parentNode(), i};
        end_ = {element->parentNode(), i + 1};
    } else {
        start_ = {element, 0};
        end_ = {element, element->childCount()};
    }
}

void TextRange::collapse(bool toStart) {
    const auto [s, e] = doc_->validateSpan(start_, end_);
    start_ = end_ = toStart ? s : e;
}

void TextRange::select() {
    doc_->selection().setSpan(start(), end());
}

void TextRange::pasteHTML(std::string_view html) {
    doc_->emit({TraceEvent::Kind::kPaste, "", -1, "", std::string(html)});
    const auto [s, e] = doc_->validateSpan(start_, end_);
    const bool collapsed = range_edit::Compare(s, e) >= 0;
    if (collapsed && html.empty()) {
        return;
    }
    range_edit::Point at = collapsed ? range_edit::SplitAt(s) : range_edit::DeleteContents(s, e);
    if (!html.empty()) {
        at = range_edit::InsertMarkup(*doc_, at, html);
    }
    start_ = end_ = range_edit::ToPosition(at);
    doc_->selection().setCaret(start_);
}

}  // namespace tabrix::page
