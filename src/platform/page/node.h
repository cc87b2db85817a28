// The nodes of a page's tree: elements, text, comments and the doctype, under a Document.
//
// Nodes belong to their document for its whole life: a node removed from the tree stays valid
// (detached) until the document goes, so a reference the add-in still holds never dangles.
// Every change of the tree goes through the few mutation functions here, which tell the
// document so that its cached element order is rebuilt on next use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::page {

class Document;
class Element;
class ElementCollection;

enum class NodeType : std::uint8_t { kDocument, kElement, kText, kComment, kDoctype };
enum class Namespace : std::uint8_t { kHtml, kSvg, kMathMl };

class Node {
  public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeType nodeType() const { return type_; }
    bool isElement() const { return type_ == NodeType::kElement; }
    bool isText() const { return type_ == NodeType::kText; }
    Element* asElement();
    const Element* asElement() const;

    Document& ownerDocument() const { return *doc_; }
    Node* parentNode() const { return parent_; }
    Element* parentElement() const;
    Node* firstChild() const { return first_; }
    Node* previousSibling() const { return prev_; }
    Node* nextSibling() const { return next_; }

    // Number of children (O(1)), and the position of this node among its parent's
    // (O(siblings before it)).
    std::size_t childCount() const { return childCount_; }
    std::size_t indexInParent() const;
    Node* childAt(std::size_t index) const;  // nullptr past the end
    // True when the node is in its document's tree (not removed, not a parsed fragment).
    bool isConnected() const;
    // True when `other` is this node or inside it.
    bool contains(const Node* other) const;
    // The next node in document order (pre-order), staying inside `within` when given.
    Node* nextInOrder(const Node* within = nullptr) const;
    // The next node in document order that is not inside this node.
    Node* nextSkippingChildren(const Node* within = nullptr) const;

    // Tree changes. `child` must belong to the same document and must not contain this node;
    // a child that has a parent is moved. `ref` (for insertBefore) is a child of this node or
    // nullptr for the end. Failures throw rt::Error(kErrInvalidCall) and change nothing.
    Node* appendChild(Node* child);
    Node* insertBefore(Node* child, Node* ref);
    Node* removeChild(Node* child);
    // Removes this node from its parent, when it has one.
    void remove();
    // For tree builders: appends a new, detached node of this document as the last child, with
    // no checks and no notice to the document (a tree being built has no element order yet).
    void appendParsedChild(Node* child) { linkBefore(child, nullptr); }

    // The text of the node and all its descendants (text nodes only).
    std::string textContent() const;

    // Passkey: only the document constructs nodes.
    class Key {
        friend class Document;
        Key() = default;
    };

  protected:
    Node(NodeType type, Document* doc) : type_(type), doc_(doc) {}
    ~Node() = default;

  private:
    friend class Document;
    friend class Element;
    void linkBefore(Node* child, Node* ref);  // no checks, no notification
    void unlink();                            // no checks, no notification

    NodeType type_;
    std::uint32_t childCount_ = 0;  // beside the type, in the same eight bytes
    Document* doc_;
    Node* parent_ = nullptr;
    Node* first_ = nullptr;
    Node* last_ = nullptr;
    Node* prev_ = nullptr;
    Node* next_ = nullptr;
};

// Text, comment or doctype: a node that holds only characters (UTF-8). A doctype holds what
// stands between "<!DOCTYPE " and ">" when serialised (`html PUBLIC "..." "..."`).
class CharacterData : public Node {
  public:
    CharacterData(Key, NodeType type, Document* doc, std::string data)
        : Node(type, doc), data_(std::move(data)) {}
    const std::string& data() const { return data_; }
    std::string& mutableData() { return data_; }

  private:
    std::string data_;
};

struct Attribute {
    // As the parser gives it (lower case for HTML elements): the document's one copy of the name.
    std::string_view name;
    std::string value;
};

}  // namespace tabrix::page
