/*
 * Writes the Table Effects colours into a page table. Each effect walks the table's own rows
 * through RowsOf and CellsOf, takes colour texts from colour_effects, and writes them through
 * helpers that wrap every write in its own Step. Within each cell the old colour is cleared first,
 * then the background image, then the new colour is set, except where the effect leaves images
 * alone. A failed write is skipped and the walk continues.
 */
#include "tables/page/table_effects.h"

#include <string>
#include <vector>

#include "platform/page/collection.h"
#include "platform/page/table.h"
#include "platform/rt/error.h"
#include "tables/page/colour_effects.h"
#include "tables/page/table_rows.h"

namespace tabrix::tables {

using tabrix::page::Element;
using tabrix::page::ElementCollection;
using tabrix::page::TableCell;
using tabrix::page::TableRow;
using tabrix::rt::Step;

namespace {

// The typed cell view is made afresh for each write; an empty text clears the cell's colour
// attribute.
void SetCellColour(Element* cell, const std::string& colour) {
    Step([&] { TableCell(cell).setBgColor(colour); });
}

void ClearCellBackground(Element* cell) {
    Step([&] { TableCell(cell).setBackground(""); });
}

// The row's background image, which only the row's run-time dispatch knows.
void ClearRowBackground(Element* row) {
    // Written by member name through the row's run-time dispatch rather than a typed setter.
    Step([&] { row->setMember("background", ""); });
}

// Every cell of the row loses its colour, then its background image.
void ClearCells(const ElementCollection& cells) {
    for (Element* cell : cells) {
        SetCellColour(cell, "");
        ClearCellBackground(cell);
    }
}

}  // namespace

void ApplyGradientTo(Element* table, std::int32_t colour1, std::int32_t colour2, bool byRows) {
    const ElementCollection rows = RowsOf(table);
    if (byRows) {
        // Positions run from 0 to rows - 1, so the last row takes colour 2. With 3 rows the steps
        // are 2, at positions 0, 1 and 2. With one row the steps are 0 and the row takes colour 1;
        // with no rows the loop never runs.
        const std::int32_t steps = rows.length() - 1;
        std::int32_t position = 0;
        for (Element* row : rows) {
            const ElementCollection cells = CellsOf(row);
            // Every cell of the row is cleared before the row's colour text is worked out; the
            // second pass then clears again, drops the image and sets the colour.
            for (Element* cell : cells) {
                SetCellColour(cell, "");
            }
            const std::string colour = GradientColourAt(colour1, colour2, steps, position);
            for (Element* cell : cells) {
                SetCellColour(cell, "");
                ClearCellBackground(cell);
                SetCellColour(cell, colour);
            }
            ++position;
        }
        return;
    }
    // Every row runs the whole gradient along its own cells; rows of one length share one run
    // of colour texts, worked out when the length first differs from the row before.
    std::vector<std::string> run;
    for (Element* row : rows) {
        const ElementCollection cells = CellsOf(row);
        // For rows of 4, 4 and 3 cells, the run is built for the first row, reused for the second
        // and rebuilt for the third. A row of no cells matches the initial empty run and writes
        // nothing. The run always has exactly as many entries as the row has cells, so
        // run[position] stays in range.
        if (static_cast<std::size_t>(cells.length()) != run.size()) {
            run = GradientColours(colour1, colour2, cells.length());
        }
        std::size_t position = 0;
        for (Element* cell : cells) {
            SetCellColour(cell, "");
            ClearCellBackground(cell);
            SetCellColour(cell, run[position]);
            ++position;
        }
    }
}

void ApplyAlternateColorsTo(Element* table, const std::string& colour1, const std::string& colour2,
                            bool byRows) {
    const ElementCollection rows = RowsOf(table);
    if (byRows) {
        // Counting rows from 0 gives the first row colour 1.
        std::int32_t position = 0;
        for (Element* row : rows) {
            ClearRowBackground(row);
            const ElementCollection cells = CellsOf(row);
            ClearCells(cells);
            const std::string& colour = AlternateColour(position, colour1, colour2);
            for (Element* cell : cells) {
                SetCellColour(cell, colour);
                ClearCellBackground(cell);
            }
            ++position;
        }
        return;
    }
    for (Element* row : rows) {
        // By columns only the row's own colour is cleared through the typed row; neither rows nor
        // cells lose their background image here.
        Step([&] { TableRow(row).setBgColor(""); });
        // Reset for each row, so the first cell of every row takes colour 1.
        std::int32_t position = 0;
        for (Element* cell : CellsOf(row)) {
            SetCellColour(cell, "");
            SetCellColour(cell, AlternateColour(position, colour1, colour2));
            ++position;
        }
    }
}

void ApplyCheckerBoardTo(Element* table, const std::string& colour1, const std::string& colour2) {
    // Both counters start at 0, so cell (0,0) takes colour 1 and cells (0,1) and (1,0) take colour
    // 2.
    std::int32_t row_number = 0;
    for (Element* row : RowsOf(table)) {
        ClearRowBackground(row);
        const ElementCollection cells = CellsOf(row);
        ClearCells(cells);
        std::int32_t position = 0;
        for (Element* cell : cells) {
            SetCellColour(cell, CheckerColour(row_number, position, colour1, colour2));
            ClearCellBackground(cell);
            ++position;
        }
        ++row_number;
    }
}

}  // namespace tabrix::tables
