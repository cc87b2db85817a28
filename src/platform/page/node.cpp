/*
 * Keeps each node's children as a doubly linked list, held through parent, first, last, previous
 * and next pointers plus a running child count, so appending, removing and counting take constant
 * time. The checked mutations validate, detach the child with unlink, relink it with linkBefore
 * and then call the document's treeChanged. Walks in document order climb these pointers with no
 * stack, bounded by an optional ancestor.
 */
#include "platform/page/node.h"

#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/rt/error.h"

namespace tabrix::page {

Element* Node::asElement() {
    return isElement() ? static_cast<Element*>(this) : nullptr;
}

const Element* Node::asElement() const {
    return isElement() ? static_cast<const Element*>(this) : nullptr;
}

Element* Node::parentElement() const {
    return parent_ ? parent_->asElement() : nullptr;
}

std::size_t Node::indexInParent() const {
    std::size_t n = 0;
    for (const Node* c = prev_; c; c = c->prev_) {
        ++n;
    }
    return n;
}

Node* Node::childAt(std::size_t index) const {
    if (index >= childCount_) {
        return nullptr;
    }
    // Walk from the nearer end.
    if (index > childCount_ / 2) {
        Node* c = last_;
        for (std::size_t i = childCount_ - 1; i > index; --i) {
            c = c->prev_;
        }
        return c;
    }
    Node* c = first_;
    while (index > 0) {
        c = c->next_;
        --index;
    }
    return c;
}

// A removed subtree's root has no parent and is not the document, so every node under it reports
// false.
bool Node::isConnected() const {
    const Node* n = this;
    while (n->parent_) {
        n = n->parent_;
    }
    return n == doc_;
}

bool Node::contains(const Node* other) const {
    for (; other; other = other->parent_) {
        if (other == this) {
            return true;
        }
    }
    return false;
}

Node* Node::nextInOrder(const Node* within) const {
    if (first_) {
        return first_;
    }
    return nextSkippingChildren(within);
}

// Climbs the ancestors until one has a next sibling; reaching `within` ends the walk, so a
// traversal bounded by it never leaves it.
Node* Node::nextSkippingChildren(const Node* within) const {
    const Node* n = this;
    while (n && n != within) {
        if (n->next_) {
            return n->next_;
        }
        n = n->parent_;
    }
    return nullptr;
}

Node* Node::appendChild(Node* child) {
    return insertBefore(child, nullptr);
}

Node* Node::insertBefore(Node* child, Node* ref) {
    if (!child || child->doc_ != doc_ || child->type_ == NodeType::kDocument) {
        throw rt::Error(rt::kErrInvalidCall, "The node cannot be inserted here.");
    }
    if (type_ != NodeType::kDocument && type_ != NodeType::kElement) {
        throw rt::Error(rt::kErrInvalidCall, "Only elements and documents hold children.");
    }
    if (ref && ref->parent_ != this) {
        throw rt::Error(rt::kErrInvalidCall, "The reference node is not a child of this node.");
    }
    // A child with no children can only contain this node by being it, which spares the ancestor
    // walk.
    if (child->first_ ? child->contains(this) : child == this) {
        throw rt::Error(rt::kErrInvalidCall, "A node cannot be inserted inside itself.");
    }
    // Inserting a node before itself changes nothing, and it must stop here: unlinking the child
    // would also detach `ref`, and linkBefore would then read a detached node.
    if (child == ref) {
        return child;
    }
    // The child leaves any current parent, this one included, because linkBefore does not update
    // its old neighbours.
    child->unlink();
    linkBefore(child, ref);
    doc_->treeChanged();
    return child;
}

Node* Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) {
        throw rt::Error(rt::kErrInvalidCall, "The node is not a child of this node.");
    }
    child->unlink();
    doc_->treeChanged();
    return child;
}

void Node::remove() {
    if (parent_) {
        parent_->removeChild(this);
    }
}

// Only text nodes add to the result, so comments inside add nothing, and a comment or doctype
// asked directly gives an empty string.
std::string Node::textContent() const {
    if (type_ == NodeType::kText) {
        return static_cast<const CharacterData*>(this)->data();
    }
    std::string out;
    for (const Node* n = first_; n; n = n->nextInOrder(this)) {
        if (n->type_ == NodeType::kText) {
            out += static_cast<const CharacterData*>(n)->data();
        }
    }
    return out;
}

void Node::linkBefore(Node* child, Node* ref) {
    // With ref null the child goes after last_; otherwise it takes ref's place and ref follows it.
    ++childCount_;
    child->parent_ = this;
    child->next_ = ref;
    child->prev_ = ref ? ref->prev_ : last_;
    if (child->prev_) {
        child->prev_->next_ = child;
    } else {
        first_ = child;
    }
    if (ref) {
        ref->prev_ = child;
    } else {
        last_ = child;
    }
}

void Node::unlink() {
    if (!parent_) {
        return;
    }
    --parent_->childCount_;
    if (prev_) {
        prev_->next_ = next_;
    } else {
        parent_->first_ = next_;
    }
    if (next_) {
        next_->prev_ = prev_;
    } else {
        parent_->last_ = prev_;
    }
    // Cleared so that the node reads as detached and can be linked again.
    parent_ = prev_ = next_ = nullptr;
}

}  // namespace tabrix::page
