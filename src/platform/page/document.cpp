/*
 * Owns the nodes of one parsed page and answers questions about its tree. Parse and parseFragment
 * repair input that is not valid UTF-8 before handing it to the HTML parser. treeChanged bumps a
 * stamp, and order() rebuilds the cached document-order list of elements only when that stamp has
 * moved, writing each element's index and subtree end as it goes; all() hands out ranges of that
 * list. validate turns a stale or unusable position into one that can be used in the current tree.
 */
#include "platform/page/document.h"

#include "platform/page/html_parser.h"
#include "platform/page/page_encoding.h"
#include "platform/page/serializer.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/text.h"

namespace tabrix::page {

Document::Document() : Node(NodeType::kDocument, this) {}

Document::~Document() = default;

std::unique_ptr<Document> Document::Parse(std::string_view html) {
    auto doc = std::make_unique<Document>();
    if (rt::IsValidUtf8(html)) {
        html_parser::ParseDocument(*doc, html);
    } else {
        html_parser::ParseDocument(*doc, RepairUtf8(html));
    }
    return doc;
}

std::string Document::serialize() const {
    std::string out;
    serializeTo(out);
    return out;
}

void Document::serializeTo(std::string& out) const {
    // Only a capacity guess of 24 bytes per element plus 256; 100 elements reserve 2,656 more
    // bytes. The output is the same either way.
    out.reserve(out.size() + elements_.size() * 24 + 256);
    SerializeInner(*this, out);
}

Element* Document::documentElement() const {
    // Doctype, comment and text children are skipped, so the first element child is the root.
    for (Node* n = firstChild(); n; n = n->nextSibling()) {
        if (Element* e = n->asElement()) {
            return e;
        }
    }
    return nullptr;
}

Element* Document::head() const {
    Element* root = documentElement();
    for (Node* n = root ? root->firstChild() : nullptr; n; n = n->nextSibling()) {
        if (Element* e = n->asElement(); e && e->is("head")) {
            return e;
        }
    }
    return nullptr;
}

Element* Document::body() const {
    Element* root = documentElement();
    for (Node* n = root ? root->firstChild() : nullptr; n; n = n->nextSibling()) {
        // A frameset counts as the body, whichever comes first among the root's children.
        if (Element* e = n->asElement(); e && (e->is("body") || e->is("frameset"))) {
            return e;
        }
    }
    return nullptr;
}

ElementCollection Document::all() const {
    const Order& o = order();
    // The range shares the cached list, so it keeps the order it had even after a later rebuild
    // replaces order_.list.
    return ElementCollection(o.list, 0, o.list->size());
}

Element* Document::activeElement() const {
    // Once setActiveElement has been called, the selection no longer decides; a stored element
    // that is gone from the tree gives nullptr.
    if (activeFixed_) {
        return active_ && active_->isConnected() ? active_ : nullptr;
    }
    // For a control selection the control's parent is active; otherwise the range's parent, or the
    // root when the range has none.
    if (Element* control = selection_.controlElement()) {
        return control->parentElement();
    }
    Element* holder = selection_.createRange().parentElement();
    return holder ? holder : documentElement();
}

void Document::setActiveElement(Element* element) {
    activeFixed_ = true;
    active_ = element;
}

void Document::refuseMember(std::string_view tagName, std::string_view memberName) {
    // Both names are stored lowercased; tagRefuses compares the member exactly, so callers pass it
    // in lowercase.
    refusedByTag_.emplace_back(rt::ToLower(tagName), rt::ToLower(memberName));
}

bool Document::tagRefuses(const Element& element, std::string_view lowerMember) const {
    for (const auto& [tag, member] : refusedByTag_) {
        if (member == lowerMember && rt::EqualsNoCase(element.localName(), tag)) {
            return true;
        }
    }
    return false;
}

const std::string& Document::sharedName(std::string_view name) {
    // Each distinct name is stored once, so equal texts always give the same stored string.
    if (auto it = names_.find(name); it != names_.end()) {
        return *it;
    }
    return *names_.emplace(name).first;
}

const std::string* Document::writtenAttributeName(std::string_view asked, bool fold) {
    for (const WrittenName& w : writtenNames_) {
        // A slot whose shared pointer is null is still empty and never matches.
        if (w.shared && w.fold == fold && w.asked == asked) {
            return w.shared;
        }
    }
    // Text that is not a markup name gives nullptr and is not cached.
    if (!IsMarkupName(asked)) {
        return nullptr;
    }
    const std::string& shared = sharedName(fold ? rt::ToLower(asked) : std::string(asked));
    writtenNames_[nextWrittenName_] = {std::string(asked), fold, &shared};
    // Slots are refilled in turn: after the last slot the index wraps to 0, so the oldest entry is
    // overwritten first.
    nextWrittenName_ = (nextWrittenName_ + 1) % writtenNames_.size();
    return &shared;
}

Element* Document::createElement(std::string_view localName, Namespace ns) {
    return &elements_.emplace_back(Key{}, this, sharedName(localName), ns);
}

CharacterData* Document::createText(std::string data) {
    return &characters_.emplace_back(Key{}, NodeType::kText, this, std::move(data));
}

CharacterData* Document::createComment(std::string data) {
    return &characters_.emplace_back(Key{}, NodeType::kComment, this, std::move(data));
}

CharacterData* Document::createDoctype(std::string data) {
    return &characters_.emplace_back(Key{}, NodeType::kDoctype, this, std::move(data));
}

std::vector<Node*> Document::parseFragment(std::string_view html, const Element* context) {
    if (rt::IsValidUtf8(html)) {
        return html_parser::ParseFragment(*this, html, context);
    }
    return html_parser::ParseFragment(*this, RepairUtf8(html), context);
}

Position Document::validate(Position p) const {
    Node* n = p.node;
    // A position with no node, a node of another document or a node cut from the tree moves to the
    // start of the body, else of the root, else of the document.
    if (!n || &n->ownerDocument() != this || !n->isConnected()) {
        Node* home = body();
        if (!home) {
            home = documentElement();
        }
        if (!home) {
            home = const_cast<Document*>(this);
        }
        return {home, 0};
    }
    switch (n->nodeType()) {
        case NodeType::kText: {
            const std::string& d = static_cast<CharacterData*>(n)->data();
            // The offset is clamped to the text and then moved back to the lead byte: in "aé" (61
            // C3 A9) offset 2 becomes 1.
            std::size_t off = std::min(p.offset, d.size());
            // Never inside a UTF-8 sequence.
            while (off > 0 && off < d.size() &&
                   (static_cast<unsigned char>(d[off]) & 0xC0) == 0x80) {
                --off;
            }
            return {n, off};
        }
        case NodeType::kComment:
        case NodeType::kDoctype:
            // No position can lie inside these nodes, so offset 0 means before the node and any
            // other offset means after it: a comment at child index 3 with offset 1 gives {parent,
            // 4}.
            return {n->parentNode(), n->indexInParent() + (p.offset > 0 ? 1 : 0)};
        case NodeType::kElement:
            // A void element with no parent falls through and is clamped like any other element.
            if (static_cast<Element*>(n)->isVoid() && n->parentNode()) {
                return {n->parentNode(), n->indexInParent() + (p.offset > 0 ? 1 : 0)};
            }
            [[fallthrough]];
        case NodeType::kDocument:
            return {n, std::min(p.offset, n->childCount())};
    }
    // Reached only by a node type the switch does not list.
    return p;
}

std::pair<Position, Position> Document::validateSpan(Position start, Position end) const {
    const Position s = validate(start);
    const bool endGone =
        !end.node || &end.node->ownerDocument() != this || !end.node->isConnected();
    // When the end is no longer usable the span collapses to the validated start.
    return {s, endGone ? s : validate(end)};
}

void Document::treeChanged() {
    // Changing the stamp makes the next order() rebuild the list.
    ++stamp_;
}

const Document::Order& Document::order() const {
    if (order_.stamp == stamp_ && order_.list) {
        return order_;
    }
    auto list = std::make_shared<std::vector<Element*>>();
    list->reserve(elements_.size());
    const auto close = [&](const Node* n) {
        if (const Element* e = n->asElement()) {
            // subtreeEnd_ is the list size when the element's subtree is finished, so its
            // descendants occupy [index_ + 1, subtreeEnd_): in html(head, body), html gets 0 and
            // 3, head gets 1 and 2, body gets 2 and 3.
            e->subtreeEnd_ = static_cast<std::int32_t>(list->size());
        }
    };
    const Node* n = firstChild();
    while (n) {
        if (const Element* e = n->asElement()) {
            // orderStamp_ records which build index_ belongs to.
            e->orderStamp_ = stamp_;
            e->index_ = static_cast<std::int32_t>(list->size());
            list->push_back(const_cast<Element*>(e));
        }
        if (n->firstChild()) {
            n = n->firstChild();
            continue;
        }
        close(n);
        // Climbs to the nearest ancestor with a next sibling, closing each ancestor on the way;
        // reaching the document ends the walk.
        while (!n->nextSibling()) {
            n = n->parentNode();
            if (n == this) {
                n = nullptr;
                break;
            }
            close(n);
        }
        if (n) {
            n = n->nextSibling();
        }
    }
    order_.stamp = stamp_;
    order_.list = std::move(list);
    return order_;
}

void Document::emit(TraceEvent event) const {
    if (trace_) {
        // With no trace hook set, the event is dropped.
        trace_(event);
    }
}

}  // namespace tabrix::page
