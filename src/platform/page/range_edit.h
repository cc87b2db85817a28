// Edits of the tree at a range: deleting what a span holds and inserting pasted markup, as a
// browser's editor does them. Used by text ranges.
#pragma once

#include <string_view>

#include "platform/page/position.h"

namespace tabrix::page {

class Document;

namespace range_edit {

// An insertion point between nodes: before `ref`, a child of `parent` (nullptr: at the end).
struct Point {
    Node* parent = nullptr;
    Node* ref = nullptr;
};

// Order of two boundary points of one tree: negative, zero or positive.
int Compare(Position a, Position b);
// The closest node that holds both (nullptr when they are in different trees).
Node* CommonAncestor(Node* a, Node* b);

// The boundary point as an insertion point, splitting the text node it cuts.
Point SplitAt(Position p);
Position ToPosition(Point p);

// Deletes what lies between two valid boundary points (start before end); gives the point where
// the span was.
Point DeleteContents(Position start, Position end);

// Inserts markup, parsed in the context of the point's parent, at the point. Elements around the
// point that the markup cannot stand inside (a P around a TABLE, an A around an A) are split
// there first. Gives the point just after the inserted content.
Point InsertMarkup(Document& doc, Point at, std::string_view html);

}  // namespace range_edit
}  // namespace tabrix::page
