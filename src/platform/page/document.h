// The page document: the tree of one page, its element order, selection, active element,
// location and change trace.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/page/collection.h"
#include "platform/page/element.h"
#include "platform/page/node.h"
#include "platform/page/position.h"
#include "platform/page/selection.h"
#include "platform/page/trace.h"

namespace tabrix::page {

struct Location {
    std::string href = "unsaved:";
};

class Document : public Node {
  public:
    Document();
    ~Document();

    // A document parsed from UTF-8 markup (bytes that are not UTF-8 are read as Windows-1252).
    // Parsing never fails: a malformed page gets the tree an HTML5 browser would build.
    static std::unique_ptr<Document> Parse(std::string_view html);

    // The whole document's markup as UTF-8: its doctype when it has one, then its nodes.
    std::string serialize() const;
    // The same, appended to `out`.
    void serializeTo(std::string& out) const;

    Element* documentElement() const;
    Element* head() const;
    Element* body() const;

    // Every element in document order; item(n) is the element whose sourceIndex is n.
    ElementCollection all() const;

    // The element at the insertion point: by default the element that holds the selection;
    // setActiveElement fixes it (nullptr: none) until the selection next changes.
    Element* activeElement() const;
    void setActiveElement(Element* element);

    Selection& selection() { return selection_; }
    const Selection& selection() const { return selection_; }
    Location& location() { return location_; }
    const Location& location() const { return location_; }

    // The encoding the page is written in when saved, as a lower-case name ("utf-8",
    // "windows-1252" ...), and whether its file begins with a byte order mark.
    const std::string& encoding() const { return encoding_; }
    void setEncoding(std::string name) { encoding_ = std::move(name); }
    bool byteOrderMark() const { return byteOrderMark_; }
    void setByteOrderMark(bool mark) { byteOrderMark_ = mark; }

    // Listens to every paste, outerHTML write and attribute write (an empty hook: none).
    void setTraceHook(TraceHook hook) { trace_ = std::move(hook); }
    // True while a hook listens: changes build their trace events only then.
    bool tracing() const { return static_cast<bool>(trace_); }
    // Test hook: every element of this tag refuses writes by this member name.
    void refuseMember(std::string_view tagName, std::string_view memberName);

    // Node factories: new nodes are detached until inserted.
    Element* createElement(std::string_view localName, Namespace ns = Namespace::kHtml);
    CharacterData* createText(std::string data);
    CharacterData* createComment(std::string data);
    CharacterData* createDoctype(std::string data);

    // Parses markup as the content of an element like `context` (nullptr: a BODY), giving
    // detached nodes of this document in order.
    std::vector<Node*> parseFragment(std::string_view html, const Element* context);

    // A boundary point made safe to use: a point in a removed node, or none, becomes the start
    // of the body; an offset past the end is clamped.
    Position validate(Position p) const;
    // Both ends of a span made safe; an end whose node went collapses the span onto its start.
    std::pair<Position, Position> validateSpan(Position start, Position end) const;

  private:
    friend class Node;
    friend class Element;
    friend class TextRange;
    friend class Selection;

    struct Order {
        std::uint64_t stamp = 0;
        std::shared_ptr<const std::vector<Element*>> list;
    };
    void treeChanged();
    const Order& order() const;
    void emit(TraceEvent event) const;
    bool tagRefuses(const Element& element, std::string_view lowerMember) const;
    void selectionChanged() { activeFixed_ = false; }

    // Names of elements and attributes, one copy each, shared by every element and attribute
    // of that name.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };
    const std::string& sharedName(std::string_view name);
    // The shared name an attribute write by `asked` stores (folded to lower case with `fold`),
    // or nullptr when `asked` cannot stand in markup. The last two names asked are remembered:
    // writes come in runs over many elements by the same one or two names.
    const std::string* writtenAttributeName(std::string_view asked, bool fold);
    struct WrittenName {
        std::string asked;
        bool fold = false;
        const std::string* shared = nullptr;
    };

    std::unordered_set<std::string, NameHash, std::equal_to<>> names_;
    std::array<WrittenName, 2> writtenNames_;
    std::size_t nextWrittenName_ = 0;
    std::deque<Element> elements_;
    std::deque<CharacterData> characters_;
    std::uint64_t stamp_ = 1;
    mutable Order order_;
    Selection selection_{*this};
    bool activeFixed_ = false;
    Element* active_ = nullptr;
    Location location_;
    std::string encoding_ = "utf-8";
    bool byteOrderMark_ = false;
    TraceHook trace_;
    std::vector<std::pair<std::string, std::string>> refusedByTag_;  // lower-case tag, member
    std::vector<std::pair<const Element*, std::string>> refusedByElement_;  // lower-case member
};

}  // namespace tabrix::page
