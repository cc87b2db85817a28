// The table at the cursor: the one rule by which Remove Table, Table Effects and Add Table To
// Favourites decide which table of the page the author means.
//
// The table at the cursor is the nearest TABLE element enclosing the page's active element (the
// element at the insertion point), an active TABLE being its own table. The walk up passes
// cells, rows, every table section, captions, column groups and any other element; it stops at
// BODY, at the root element, or at an element without a parent, so a caret outside every table
// (or in the head) finds none. A caret in a table nested in another table's cell finds the
// inner table, whichever section of it holds the caret.
#pragma once

#include <memory>

#include "platform/page/document.h"
#include "platform/page/element.h"

namespace tabrix::tables {

struct TableAtCursor {
    // True exactly when the walk reached a TABLE.
    bool TableFound = false;
    // That TABLE; nullptr when none was found.
    tabrix::page::Element* Table = nullptr;
    // The page the table belongs to, held while the finder's caller works on the table.
    std::shared_ptr<tabrix::page::Document> Page;
};

// The table enclosing `start` (itself when it is a TABLE); nullptr for none or no start.
tabrix::page::Element* EnclosingTable(tabrix::page::Element* start);

// The table at the cursor of the page open in the host (AModule::HostApp's active document).
// Every failing step counts as not found: no page open, no active element.
TableAtCursor FindTableAtCursor();

}  // namespace tabrix::tables
