// A boundary point in a page's tree, as DOM ranges have it: inside a text node, `offset` counts
// bytes of its UTF-8 data; inside any other node, it counts the children before the point.
#pragma once

#include <cstddef>

namespace tabrix::page {

class Node;

struct Position {
    Node* node = nullptr;
    std::size_t offset = 0;

    friend bool operator==(const Position&, const Position&) = default;
};

}  // namespace tabrix::page
