/*
 * Text ranges store two points and pass them through validateSpan on every read, so a range stays
 * usable after later edits. htmlText finds the closest common ancestor of the two points. It
 * writes the branch holding the start from that point on, then the whole siblings in between, then
 * the branch holding the end up to its point, and an element cut by a point gets both its tags.
 * pasteHTML splits or deletes through range_edit, inserts the parsed markup and leaves a caret
 * after it.
 */
#include "platform/page/text_range.h"

#include <vector>

#include "platform/page/document.h"
#include "platform/page/range_edit.h"
#include "platform/page/serializer.h"
#include "platform/rt/error.h"

namespace tabrix::page {

namespace {

// Writes whole the children whose index is in [from, to). A to of size_t(-1) means through the
// last child; from 1 and to 3 write the second and third children.
void SerializeChildren(const Node& parent, std::size_t from, std::size_t to, std::string& out) {
    std::size_t i = 0;
    for (const Node* c = parent.firstChild(); c && i < to; c = c->nextSibling(), ++i) {
        if (i >= from) {
            SerializeOuter(*c, out);
        }
    }
}

// Non-element nodes such as text have no tags, so the tag helpers write nothing for them.
void StartTag(const Node& n, std::string& out) {
    if (n.isElement()) {
        SerializeStartTag(static_cast<const Element&>(n), out);
    }
}

void EndTag(const Node& n, std::string& out) {
    if (n.isElement()) {
        SerializeEndTag(static_cast<const Element&>(n), out);
    }
}

// The nodes from `top` down to p.node, which lies inside it (deep pages are walked without
// recursion).
std::vector<const Node*> Chain(const Node& top, Position p) {
    // The chain is collected upward from p.node, then reversed, so chain[0] is top and the last
    // entry is p.node. p.node must be top or lie inside it.
    std::vector<const Node*> chain;
    for (const Node* n = p.node; n != &top; n = n->parentNode()) {
        chain.push_back(n);
    }
    chain.push_back(&top);
    return {chain.rbegin(), chain.rend()};
}

// What of `top` lies after the point `p` inside it, with the tags of the elements it cuts.
void SerializeAfter(const Node& top, Position p, std::string& out) {
    const std::vector<const Node*> chain = Chain(top, p);
    // Every node above the innermost is opened here and closed below, after its remaining
    // children.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        StartTag(*chain[i], out);
    }
    const Node& inner = *chain.back();
    if (inner.isText()) {
        const auto& t = static_cast<const CharacterData&>(inner);
        // In a text node the offset counts bytes, so the tail [offset, size) is written.
        SerializeTextPart(t, p.offset, t.data().size(), out);
    } else {
        StartTag(inner, out);
        // In an element the offset is a child index, and the children from it on are written
        // inside the element's own tags.
        SerializeChildren(inner, p.offset, static_cast<std::size_t>(-1), out);
        EndTag(inner, out);
    }
    // Climbing back up: at each level the siblings after the branch just written follow whole,
    // then that level's end tag.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        for (const Node* c = chain[i + 1]->nextSibling(); c; c = c->nextSibling()) {
            SerializeOuter(*c, out);
        }
        EndTag(*chain[i], out);
    }
}

// What of `top` lies before the point `p` inside it, with the tags of the elements it cuts.
void SerializeBefore(const Node& top, Position p, std::string& out) {
    const std::vector<const Node*> chain = Chain(top, p);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        StartTag(*chain[i], out);
        // At each level the siblings before the branch leading to p are written whole before
        // descending.
        for (const Node* c = chain[i]->firstChild(); c != chain[i + 1]; c = c->nextSibling()) {
            SerializeOuter(*c, out);
        }
    }
    const Node& inner = *chain.back();
    if (inner.isText()) {
        SerializeTextPart(static_cast<const CharacterData&>(inner), 0, p.offset, out);
    } else {
        StartTag(inner, out);
        SerializeChildren(inner, 0, p.offset, out);
        EndTag(inner, out);
    }
    // Only end tags remain, because nothing after the end point belongs to the range.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        EndTag(*chain[i], out);
    }
}

}  // namespace

TextRange::TextRange(Document& doc, Position start, Position end) : doc_(&doc) {
    // The ends are swapped when given in reverse, so start_ never follows end_ at construction.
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
    // A start that comes after the end, which later edits can cause, also counts as collapsed.
    return range_edit::Compare(s, e) >= 0;
}

std::string TextRange::htmlText() const {
    const auto [s, e] = doc_->validateSpan(start_, end_);
    std::string out;
    if (range_edit::Compare(s, e) >= 0) {
        return out;
    }
    // With both ends in one node, the result is a byte slice of the text, or the whole children
    // between two child indices.
    if (s.node == e.node) {
        if (s.node->isText()) {
            SerializeTextPart(static_cast<const CharacterData&>(*s.node), s.offset, e.offset, out);
        } else {
            SerializeChildren(*s.node, s.offset, e.offset, out);
        }
        return out;
    }
    // Example: <p><b>abcd</b>xy<i>ef</i></p>, from offset 2 in "abcd" to offset 1 in "ef". The
    // common ancestor is P, and the output is "<b>cd</b>", then "xy", then "<i>e</i>".
    Node* common = range_edit::CommonAncestor(s.node, e.node);
    // The children of the common node from the one holding the start to the one holding the
    // end; the two at the ends only in part.
    const Node* first = nullptr;
    const Node* last = nullptr;
    // When the start's node is the common ancestor, its offset picks the first child written
    // whole. Otherwise the branch holding the start is written from the point on, and whole
    // writing resumes after that branch.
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
    // The end works the same way: last is either the child at the end offset, which is not
    // written, or the branch holding the end, which is written in part afterwards.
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
    // Climbs past non-element nodes, so a range inside one text node gives that text's parent
    // element.
    while (n && !n->isElement()) {
        n = n->parentNode();
    }
    return n ? n->asElement() : nullptr;
}

Element* TextRange::enclosedElement() const {
    const auto [s, e] = doc_->validateSpan(start_, end_);
    // Only a span of exactly one child of a non-text node qualifies. That child may still be a
    // non-element, which gives nullptr.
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
    // A void element has no content to hold, so the range spans the element in its parent, from
    // index i to i+1, which is the span enclosedElement reports. A void element without a parent
    // takes its own empty content instead.
    if (element->isVoid() && element->parentNode()) {
        const std::size_t i = element->indexInParent();
        start_ = {element->parentNode(), i};
        end_ = {element->parentNode(), i + 1};
    } else {
        start_ = {element, 0};
        end_ = {element, element->childCount()};
    }
}

void TextRange::select() {
    // start() and end() revalidate, so the selection receives the points as they currently stand.
    doc_->selection().setSpan(start(), end());
}

void TextRange::pasteHTML(std::string_view html) {
    // The trace hears the paste before any check, including an empty paste at a caret that then
    // changes nothing.
    if (doc_->tracing()) {
        doc_->emit({TraceEvent::Kind::kPaste, "", -1, "", std::string(html)});
    }
    const auto [s, e] = doc_->validateSpan(start_, end_);
    const bool collapsed = range_edit::Compare(s, e) >= 0;
    if (collapsed && html.empty()) {
        return;
    }
    // A caret splits the tree at its point, and a span is deleted; either one yields the insertion
    // point.
    range_edit::Point at = collapsed ? range_edit::SplitAt(s) : range_edit::DeleteContents(s, e);
    if (!html.empty()) {
        at = range_edit::InsertMarkup(*doc_, at, html);
    }
    // For "" over a span, the point left by the deletion becomes the caret.
    start_ = end_ = range_edit::ToPosition(at);
    doc_->selection().setCaret(start_);
}

}  // namespace tabrix::page
