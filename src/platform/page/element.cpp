/*
 * Implements the page element: attribute reads and writes, member writes that name attributes,
 * markup replacement, and views onto the document order. Every public attribute change goes
 * through writeAttribute, which gets the stored name from the document, repairs invalid UTF-8,
 * emits a trace event while a hook listens, and then stores or removes the attribute. Markup
 * writes parse through the document's parseFragment, link the detached nodes it returns, then call
 * treeChanged. sourceIndex and all use the cached order only while the element's stamp matches the
 * document's. Refusals are kept in the document, per element and per tag, in lower case.
 */
#include "platform/page/element.h"

#include <array>

#include "platform/page/collection.h"
#include "platform/page/document.h"
#include "platform/page/page_encoding.h"
#include "platform/page/serializer.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace tabrix::page {

namespace {

// The attribute a member name writes: the member's own name, but for the members whose
// attribute is named otherwise. Written attribute names are folded to lower case.
std::string_view AttributeOfMember(std::string_view member) {
    // The size test rejects most names before the case-blind compare. For example, "CLASSNAME"
    // gives "class", while "bgColor" comes back unchanged and is folded later by writeAttribute.
    constexpr std::string_view kClassName = "className";
    constexpr std::string_view kHtmlFor = "htmlFor";
    if (member.size() == kClassName.size() && rt::EqualsNoCase(member, kClassName)) {
        return "class";
    }
    if (member.size() == kHtmlFor.size() && rt::EqualsNoCase(member, kHtmlFor)) {
        return "for";
    }
    return member;
}

}  // namespace

bool IsMarkupName(std::string_view name) {
    static constexpr auto kBreaksMarkup = [] {
        std::array<bool, 256> t{};
        // The explicit length of 12 keeps the trailing NUL in the set; without it the view would
        // end before that byte.
        for (unsigned char c : std::string_view(" \t\n\r\f/><=\"'\0", 12)) {
            t[c] = true;
        }
        return t;
    }();
    // An empty name can never stand in markup.
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (kBreaksMarkup[static_cast<unsigned char>(c)]) {
            return false;
        }
    }
    return true;
}

Element::Element(Key, Document* doc, const std::string& localName, Namespace ns)
    : Node(NodeType::kElement, doc),
      localName_(&localName),
      ns_(ns),
      void_(ns == Namespace::kHtml && IsVoidElementName(localName)) {}

void Element::addParsedAttribute(std::string_view name, std::string value) {
    // Stores the document's shared copy of the name, so every element with this attribute shares
    // one string; nothing is checked or traced.
    attrs_.push_back({ownerDocument().sharedName(name), std::move(value)});
}

std::string Element::tagName() const {
    // Upper-cased on each call for HTML; SVG and MathML names keep their stored case.
    return ns_ == Namespace::kHtml ? rt::ToUpper(*localName_) : *localName_;
}

std::string Element::id() const {
    return getAttribute("id");
}

std::int32_t Element::sourceIndex() const {
    // An element whose cached stamp differs from the stamp of the document's current order reports
    // -1.
    const auto& order = ownerDocument().order();
    return orderStamp_ == order.stamp ? index_ : -1;
}

Attribute* Element::findAttribute(std::string_view name) {
    // A linear, case-blind scan; if two attributes match, the first one wins.
    for (auto& a : attrs_) {
        if (rt::EqualsNoCase(a.name, name)) {
            return &a;
        }
    }
    return nullptr;
}

const Attribute* Element::findAttribute(std::string_view name) const {
    // The non-const overload only reads, so casting away const changes nothing.
    return const_cast<Element*>(this)->findAttribute(name);
}

bool Element::hasAttribute(std::string_view name) const {
    return findAttribute(name) != nullptr;
}

std::string Element::getAttribute(std::string_view name) const {
    const Attribute* a = findAttribute(name);
    return a ? a->value : std::string();
}

void Element::setAttribute(std::string_view name, std::string_view value) {
    // An empty value is stored as an empty attribute, not removed. A new name is folded to lower
    // case only on an HTML element.
    writeAttribute(name, name, value, false, false);
}

void Element::removeAttribute(std::string_view name) {
    // Writes, and so traces, only when the attribute exists; an empty value with emptyRemoves
    // erases it.
    if (hasAttribute(name)) {
        writeAttribute(name, name, "", true, false);
    }
}

void Element::setMember(std::string_view memberName, std::string_view value) {
    // Throws before any trace or change.
    if (memberName.empty() || refusesMember(memberName)) {
        throw rt::Error(rt::kErrNotSupported, "Object doesn't support this property or method: " +
                                                  std::string(memberName));
    }
    writeAttribute(memberName, AttributeOfMember(memberName), value, true, true);
}

void Element::setProperty(std::string_view memberName, std::string_view value) {
    // The same write as setMember, but the name is not checked for refusal.
    writeAttribute(memberName, AttributeOfMember(memberName), value, true, true);
}

void Element::refuseMember(std::string_view memberName) {
    // Stored in lower case so that refusesMember's exact compare matches any case.
    ownerDocument().refusedByElement_.emplace_back(this, rt::ToLower(memberName));
}

bool Element::refusesMember(std::string_view memberName) const {
    // The element's own refusals are checked first, then those of its tag.
    const std::string lower = rt::ToLower(memberName);
    const Document& doc = ownerDocument();
    for (const auto& [element, member] : doc.refusedByElement_) {
        if (element == this && member == lower) {
            return true;
        }
    }
    return doc.tagRefuses(*this, lower);
}

void Element::writeAttribute(std::string_view tracedName, std::string_view attrName,
                             std::string_view rawValue, bool emptyRemoves, bool memberWrite) {
    // A member names its attribute in any case; a new HTML attribute is named in lower case.
    const bool fold = memberWrite || ns_ == Namespace::kHtml;
    Document& doc = ownerDocument();
    // A name that cannot stand in markup gives nullptr and throws here, before any trace or
    // change.
    const std::string* written = doc.writtenAttributeName(attrName, fold);
    if (!written) {
        throw rt::Error(rt::kErrInvalidCall,
                        "Invalid attribute name: " +
                            (memberWrite ? rt::ToLower(attrName) : std::string(attrName)));
    }
    // A valid value is used as given, without a copy; an invalid one is repaired first, and both
    // the trace and the stored value use the repaired text.
    const std::string repaired = rt::IsValidUtf8(rawValue) ? std::string() : RepairUtf8(rawValue);
    const std::string_view value = repaired.empty() ? rawValue : std::string_view(repaired);
    // The event is built before the change, so it shows the current tag and sourceIndex (-1 when
    // detached) and the name as the caller asked it.
    if (doc.tracing()) {
        doc.emit({TraceEvent::Kind::kAttribute, tagName(), sourceIndex(), std::string(tracedName),
                  std::string(value)});
    }
    // Looked up by attrName, not by the folded name, so an existing attribute keeps the case of
    // its stored name.
    Attribute* a = findAttribute(attrName);
    // For example, setMember("className", "") on an element without a class returns here and adds
    // nothing.
    if (value.empty() && emptyRemoves) {
        if (a) {
            attrs_.erase(attrs_.begin() + (a - attrs_.data()));
        }
        return;
    }
    if (a) {
        a->value.assign(value);
    } else {
        // For example, setMember("ClassName", "x") on a DIV without a class adds an attribute
        // named "class".
        attrs_.push_back({*written, std::string(value)});
    }
}

std::string Element::innerHTML() const {
    std::string out;
    SerializeInner(*this, out);
    return out;
}

std::string Element::outerHTML() const {
    std::string out;
    SerializeOuter(*this, out);
    return out;
}

void Element::setInnerHTML(std::string_view html) {
    // A void element has no content, so this throws before parsing.
    if (void_) {
        throw rt::Error(rt::kErrInvalidCall, "A " + tagName() + " element has no content.");
    }
    Document& doc = ownerDocument();
    // Parsing runs before the old children are unlinked, so a throw from the parser leaves the old
    // content in place.
    std::vector<Node*> nodes = doc.parseFragment(html, this);
    while (Node* c = firstChild()) {
        c->unlink();
    }
    for (Node* n : nodes) {
        // A null reference appends, so the nodes keep their parsed order.
        linkBefore(n, nullptr);
    }
    // Marks the tree changed so that sourceIndex and all stop using the old order.
    doc.treeChanged();
}

void Element::setOuterHTML(std::string_view html) {
    Node* parent = parentNode();
    // The parent must be an element: the root element, whose parent is the document, cannot be
    // replaced.
    if (!parent || parent->nodeType() == NodeType::kDocument) {
        throw rt::Error(rt::kErrInvalidCall,
                        "The outer HTML of an element without a parent element cannot be set.");
    }
    Document& doc = ownerDocument();
    if (doc.tracing()) {
        // Traced before the change, so the event names the element being replaced.
        doc.emit({TraceEvent::Kind::kOuterHTML, tagName(), sourceIndex(), "", std::string(html)});
    }
    std::vector<Node*> nodes = doc.parseFragment(html, parent->asElement());
    // The next sibling is taken before unlinking so the new nodes land where this element stood;
    // markup that parses to no nodes just removes the element.
    Node* ref = nextSibling();
    unlink();
    for (Node* n : nodes) {
        parent->linkBefore(n, ref);
    }
    doc.treeChanged();
}

void Element::insertAdjacentHTML(std::string_view where, std::string_view html) {
    Document& doc = ownerDocument();
    Node* parent = nullptr;
    Node* ref = nullptr;
    const Element* context = this;
    // The where names are compared without case; any other name throws.
    if (rt::EqualsNoCase(where, "BeforeBegin") || rt::EqualsNoCase(where, "AfterEnd")) {
        parent = parentNode();
        if (!parent || parent->nodeType() == NodeType::kDocument) {
            throw rt::Error(rt::kErrInvalidCall, "Nothing can be inserted beside this element.");
        }
        // Inserting before this element gives "BeforeBegin"; inserting before its next sibling, or
        // appending when it has none, gives "AfterEnd".
        ref = rt::EqualsNoCase(where, "BeforeBegin") ? this : nextSibling();
        context = parent->asElement();
    } else if (rt::EqualsNoCase(where, "AfterBegin") || rt::EqualsNoCase(where, "BeforeEnd")) {
        if (void_) {
            throw rt::Error(rt::kErrInvalidCall, "A " + tagName() + " element has no content.");
        }
        parent = this;
        // "AfterBegin" on an element with no children gets a null reference and appends.
        ref = rt::EqualsNoCase(where, "AfterBegin") ? firstChild() : nullptr;
    } else {
        throw rt::Error(rt::kErrInvalidCall,
                        "Invalid position for insertAdjacentHTML: " + std::string(where));
    }
    std::vector<Node*> nodes = doc.parseFragment(html, context);
    for (Node* n : nodes) {
        parent->linkBefore(n, ref);
    }
    doc.treeChanged();
}

ElementCollection Element::all() const {
    const auto& order = ownerDocument().order();
    // A stamp mismatch means no cached order applies, so the subtree is walked, bounded by this
    // element.
    if (orderStamp_ != order.stamp) {
        // Not in the document: collect the descendants directly.
        std::vector<Element*> items;
        for (Node* n = firstChild(); n; n = n->nextInOrder(this)) {
            if (Element* e = n->asElement()) {
                items.push_back(e);
            }
        }
        return ElementCollection(std::move(items));
    }
    // A slice of the shared order list: with index_ 3 and subtreeEnd_ 7, the items are the
    // elements at 4, 5 and 6.
    return ElementCollection(order.list, static_cast<std::size_t>(index_) + 1,
                             static_cast<std::size_t>(subtreeEnd_));
}

ElementCollection Element::children() const {
    std::vector<Element*> items;
    // Direct children only; text and comment nodes are skipped.
    for (Node* n = firstChild(); n; n = n->nextSibling()) {
        if (Element* e = n->asElement()) {
            items.push_back(e);
        }
    }
    return ElementCollection(std::move(items));
}

Element* Element::closest(std::string_view htmlLocalName) const {
    // The search starts at the parent, so this element never matches; is() matches HTML elements
    // only.
    for (Element* p = parentElement(); p; p = p->parentElement()) {
        if (p->is(htmlLocalName)) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace tabrix::page
