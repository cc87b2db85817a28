/*
 * Reads a table's rows and a row's cells, each inside a Step. When the read fails, the collection
 * stays default-constructed and empty, so callers' loops run zero times instead of stopping.
 */
#include "tables/page/table_rows.h"

#include "platform/page/table.h"
#include "platform/rt/error.h"

namespace tabrix::tables {

tabrix::page::ElementCollection RowsOf(tabrix::page::Element* table) {
    tabrix::page::ElementCollection rows;
    tabrix::rt::Step([&] { rows = tabrix::page::Table(table).rows(); });
    return rows;
}

tabrix::page::ElementCollection CellsOf(tabrix::page::Element* row) {
    tabrix::page::ElementCollection cells;
    tabrix::rt::Step([&] { cells = tabrix::page::TableRow(row).cells(); });
    return cells;
}

}  // namespace tabrix::tables
