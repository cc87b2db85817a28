// An element of the page: its tag, attributes, place in the document order and markup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page/node.h"

namespace tabrix::page {

// True for a name that can stand as a tag or attribute name in markup: not empty, no blank,
// quote, "<", ">", "/", "=" or NUL.
bool IsMarkupName(std::string_view name);

class Element : public Node {
  public:
    // `localName` is the document's own copy of the name, which every element of that name
    // shares.
    Element(Key, Document* doc, const std::string& localName, Namespace ns);

    // The tag name: upper case for HTML elements ("TABLE"), as written for SVG and MathML.
    std::string tagName() const;
    // The tag name as stored: lower case for HTML elements ("table").
    const std::string& localName() const { return *localName_; }
    Namespace namespaceId() const { return ns_; }
    // True for an HTML element of this local name (lower case).
    bool is(std::string_view htmlLocalName) const {
        return ns_ == Namespace::kHtml && *localName_ == htmlLocalName;
    }
    // Void elements (IMG, BR, HR, INPUT ...) have no content and no end tag.
    bool isVoid() const { return void_; }

    // The value of the "id" attribute, "" when none.
    std::string id() const;
    // Position in the document's `all` collection: 0 for the root element; -1 when the element
    // is not in the document. O(1) after the first call following a change of the tree.
    std::int32_t sourceIndex() const;

    // Attributes, named without regard to case. getAttribute gives "" for a missing one. A name
    // that cannot stand in markup throws rt::Error(kErrInvalidCall).
    const std::vector<Attribute>& attributes() const { return attrs_; }
    bool hasAttribute(std::string_view name) const;
    std::string getAttribute(std::string_view name) const;
    void setAttribute(std::string_view name, std::string_view value);
    void removeAttribute(std::string_view name);
    // For tree builders: adds an attribute as parsed, with no trace and no checks.
    void addParsedAttribute(std::string_view name, std::string value);
    void reserveParsedAttributes(std::size_t count) { attrs_.reserve(count); }

    // A write through the element's run-time dispatch by member name ("BGColor", "background").
    // The member names its attribute without regard to case ("className" names "class"); an
    // empty value clears the attribute. A name the element refuses throws
    // rt::Error(kErrNotSupported) and changes nothing.
    void setMember(std::string_view memberName, std::string_view value);
    // A write through the element's typed interface (a table's `bgColor`): as setMember, but
    // never refused. The trace shows `memberName`.
    void setProperty(std::string_view memberName, std::string_view value);
    // Test hook: this element refuses writes by `memberName` from now on (any case).
    void refuseMember(std::string_view memberName);
    bool refusesMember(std::string_view memberName) const;

    // Markup of the content, and of the element itself, in the HTML5 serialisation. An
    // element's outerHTML occurs verbatim in the outerHTML of each of its ancestors.
    std::string innerHTML() const;
    std::string outerHTML() const;
    // Replaces the content by the markup, parsed in the context of this element.
    void setInnerHTML(std::string_view html);
    // Replaces the element by the markup, parsed in the context of its parent; "" removes it.
    void setOuterHTML(std::string_view html);
    // `where` is "BeforeBegin", "AfterBegin", "BeforeEnd" or "AfterEnd" (any case).
    void insertAdjacentHTML(std::string_view where, std::string_view html);

    // Descendants in document order; element children in order.
    ElementCollection all() const;
    ElementCollection children() const;
    // The first ancestor (not this element) that is the HTML element of this local name.
    Element* closest(std::string_view htmlLocalName) const;

  private:
    friend class Document;
    Attribute* findAttribute(std::string_view name);
    const Attribute* findAttribute(std::string_view name) const;
    // The write every public attribute change goes through: traced, then stored. A member write
    // (setMember, setProperty) names its attribute in any case, folded to lower case when new.
    void writeAttribute(std::string_view tracedName, std::string_view attrName,
                        std::string_view value, bool emptyRemoves, bool memberWrite);

    const std::string* localName_;
    Namespace ns_;
    bool void_;
    std::vector<Attribute> attrs_;
    // Cache of the document order: valid while orderStamp_ equals the document's stamp.
    mutable std::uint64_t orderStamp_ = 0;
    mutable std::int32_t index_ = -1;
    mutable std::int32_t subtreeEnd_ = -1;  // index just past the last descendant
};

}  // namespace tabrix::page
