// The rows of a table and the cells of a row as the table dialogs walk them: reading them is a
// step of the page that may fail, and a failure gives an empty collection, so the walk goes on.
#pragma once

#include "platform/page/collection.h"
#include "platform/page/element.h"

namespace tabrix::tables {

// The table's own rows, whatever section they stand in; none when `table` is no table.
tabrix::page::ElementCollection RowsOf(tabrix::page::Element* table);
// The row's cells in order; none when `row` is no row.
tabrix::page::ElementCollection CellsOf(tabrix::page::Element* row);

}  // namespace tabrix::tables
