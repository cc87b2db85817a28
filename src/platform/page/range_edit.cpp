#include "platform/page/range_edit.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/page/document.h"

namespace tabrix::page::range_edit {

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

std::size_t Depth(const Node* n) {
    std::size_t d = 0;
    for (; n; n = n->parentNode()) {
        ++d;
    }
    return d;
}

// The child of `ancestor` that is or holds `n`.
Node* ChildHolding(Node* ancestor, Node* n) {
    while (n && n->parentNode() != ancestor) {
        n = n->parentNode();
    }
    return n;
}

void RemoveBetween(Node* parent, Node* from, Node* to) {
    while (from && from != to) {
        Node* next = from->nextSibling();
        parent->removeChild(from);
        from = next;
    }
}

// Start tags that make the HTML5 parser close an open P (so a P cannot hold them).
bool ClosesParagraph(std::string_view n) {
    return IsOneOf(n,
                   {"address", "article", "aside", "blockquote", "center",     "details", "dialog",
                    "dir",     "div",     "dl",    "fieldset",   "figcaption", "figure",  "footer",
                    "form",    "h1",      "h2",    "h3",         "h4",         "h5",      "h6",
                    "header",  "hgroup",  "hr",    "listing",    "main",       "menu",    "nav",
                    "ol",      "p",       "pre",   "section",    "summary",    "table",   "ul",
                    "li",      "dd",      "dt",    "plaintext",  "xmp"});
}

// Elements that bound the parser's search for an open element to close.
bool IsScopeBoundary(const Element& e) {
    if (e.namespaceId() != Namespace::kHtml) {
        return true;
    }
    return IsOneOf(e.localName(), {"applet", "caption", "html", "body", "table", "td", "th",
                                   "marquee", "object", "template", "button"});
}

bool IsHeading(std::string_view n) {
    return n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6';
}

// The outermost element around `container` (inclusive) that an element named `name` cannot
// stand inside, or nullptr.
Element* BlockerFor(Element* container, std::string_view name) {
    Element* found = nullptr;
    const bool closesP = ClosesParagraph(name);
    const bool isListItem = name == "li";
    const bool isDefinition = name == "dd" || name == "dt";
    for (Element* e = container; e && !IsScopeBoundary(*e); e = e->parentElement()) {
        const std::string& n = e->localName();
        if ((closesP && n == "p") || (name == "a" && n == "a") || (isListItem && n == "li") ||
            (isDefinition && (n == "dd" || n == "dt"))) {
            found = e;
        }
        if ((isListItem && (n == "ol" || n == "ul")) || (isDefinition && n == "dl")) {
            break;
        }
    }
    // A heading closes a heading that is the innermost open element.
    if (!found && IsHeading(name) && container && container->namespaceId() == Namespace::kHtml &&
        IsHeading(container->localName())) {
        found = container;
    }
    return found;
}

// True when the element holds nothing but, at most, a chain of such empty elements.
bool IsEmptyShell(const Node* n) {
    while (true) {
        const Node* c = n->firstChild();
        if (!c) {
            return true;
        }
        if (c->nextSibling() || !c->isElement() || static_cast<const Element*>(c)->isVoid()) {
            return false;
        }
        n = c;
    }
}

// Splits the elements from `at.parent` up to `top` at the point; gives the point between the
// two halves of `top`. Halves left empty by the split are dropped.
Point SplitUpTo(Document& doc, Point at, Element* top) {
    std::vector<std::pair<Element*, Element*>> halves;  // (left, right), innermost first
    Node* node = at.parent;
    Node* ref = at.ref;
    Point between;
    while (true) {
        auto* left = static_cast<Element*>(node);
        Element* right = doc.createElement(left->localName(), left->namespaceId());
        while (ref) {
            Node* next = ref->nextSibling();
            right->appendChild(ref);
            ref = next;
        }
        left->parentNode()->insertBefore(right, left->nextSibling());
        halves.emplace_back(left, right);
        between = {left->parentNode(), right};
        if (node == top) {
            break;
        }
        ref = right;
        node = left->parentNode();
    }
    Element* left = halves.back().first;
    Element* right = halves.back().second;
    // Each right half takes its left half's attributes in their order. An id stays with one
    // element: the left half's, unless the left halves are dropped and the content lives on in
    // the right ones, which then stand as the originals did.
    const bool leftDropped = IsEmptyShell(left);
    for (auto& [l, r] : halves) {
        for (const auto& a : l->attributes()) {
            if (leftDropped || a.name != "id") {
                r->addParsedAttribute(a.name, a.value);
            }
        }
    }
    if (leftDropped) {
        left->remove();
    }
    if (IsEmptyShell(right)) {
        between.ref = right->nextSibling();
        right->remove();
    }
    return between;
}

}  // namespace

Node* CommonAncestor(Node* a, Node* b) {
    std::size_t da = Depth(a);
    std::size_t db = Depth(b);
    while (da > db) {
        a = a->parentNode();
        --da;
    }
    while (db > da) {
        b = b->parentNode();
        --db;
    }
    while (a != b) {
        a = a->parentNode();
        b = b->parentNode();
    }
    return a;
}

int Compare(Position a, Position b) {
    if (a.node == b.node) {
        return a.offset < b.offset ? -1 : (a.offset > b.offset ? 1 : 0);
    }
    Node* common = CommonAncestor(a.node, b.node);
    if (common == a.node) {
        // b lies inside a child of a's node: before the point a when that child stands before it.
        return ChildHolding(common, b.node)->indexInParent() < a.offset ? 1 : -1;
    }
    if (common == b.node) {
        return -Compare(b, a);
    }
    if (!common) {
        return 0;
    }
    return ChildHolding(common, a.node)->indexInParent() <
                   ChildHolding(common, b.node)->indexInParent()
               ? -1
               : 1;
}

Point SplitAt(Position p) {
    Node* n = p.node;
    if (!n->isText()) {
        return {n, n->childAt(p.offset)};
    }
    auto* text = static_cast<CharacterData*>(n);
    Node* parent = text->parentNode();
    if (p.offset == 0) {
        return {parent, text};
    }
    if (p.offset >= text->data().size()) {
        return {parent, text->nextSibling()};
    }
    CharacterData* rest = text->ownerDocument().createText(text->data().substr(p.offset));
    text->mutableData().resize(p.offset);
    parent->insertBefore(rest, text->nextSibling());
    return {parent, rest};
}

Position ToPosition(Point p) {
    return {p.parent, p.ref ? p.ref->indexInParent() : p.parent->childCount()};
}

Point DeleteContents(Position start, Position end) {
    if (start.node == end.node && start.node->isText()) {
        auto* text = static_cast<CharacterData*>(start.node);
        text->mutableData().erase(start.offset, end.offset - start.offset);
        if (text->data().empty()) {
            Node* parent = text->parentNode();
            Node* next = text->nextSibling();
            parent->removeChild(text);
            return {parent, next};
        }
        return SplitAt(start);
    }
    // Points between nodes stay right whatever is split after them: the end first.
    const Point e = SplitAt(end);
    const Point s = SplitAt(start);
    Node* common = CommonAncestor(s.parent, e.parent);
    Node* node = s.parent;
    Node* startRef = s.ref;
    while (node != common) {
        RemoveBetween(node, startRef, nullptr);
        startRef = node->nextSibling();
        node = node->parentNode();
    }
    node = e.parent;
    Node* endRef = e.ref;
    while (node != common) {
        RemoveBetween(node, node->firstChild(), endRef);
        endRef = node;
        node = node->parentNode();
    }
    RemoveBetween(common, startRef, endRef);
    return {common, endRef};
}

Point InsertMarkup(Document& doc, Point at, std::string_view html) {
    Element* context = at.parent->asElement();
    std::vector<Node*> nodes = doc.parseFragment(html, context);
    if (nodes.empty()) {
        return at;
    }
    Element* top = nullptr;
    for (Node* n : nodes) {
        const Element* e = n->asElement();
        if (!e || e->namespaceId() != Namespace::kHtml) {
            continue;
        }
        Element* blocker = BlockerFor(context, e->localName());
        if (blocker && (!top || blocker->contains(top))) {
            top = blocker;
        }
    }
    if (top) {
        at = SplitUpTo(doc, at, top);
    }
    for (Node* n : nodes) {
        at.parent->insertBefore(n, at.ref);
    }
    return at;
}

}  // namespace tabrix::page::range_edit
