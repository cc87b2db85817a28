// The colour effects of Table Effects written into a table of the page: a gradient, alternating
// colours and a checker board. The colours are chosen by colour_effects.h; these write them.
//
// Only the table's own rows and their cells are reached (rows of tables nested in its cells are
// not), whatever section a row stands in; a cell spanning several columns is one position.
// Every write to the page runs on its own with errors suppressed: a write the page refuses is
// skipped and the effect goes on. Counters are 32-bit, so any table size is coloured alike.
#pragma once

#include <cstdint>
#include <string>

#include "platform/page/element.h"

namespace tabrix::tables {

// The gradient from colour 1 (first row or cell) to colour 2 (last), colour values 0x00BBGGRR.
// By rows every cell of a row takes the row's colour; by columns each row runs the whole
// gradient along its own cells. Cells lose their background image; rows are not changed.
void ApplyGradientTo(tabrix::page::Element* table, std::int32_t colour1, std::int32_t colour2,
                     bool byRows);

// Two colour texts alternating from colour 1. By rows: the rows lose their background image
// (written by member name, as the row's typed interface has no such member) and every cell of
// the row takes the row's colour, losing its background image. By columns: each row starts
// again with colour 1 in its first cell, the rows lose their own colour and no background image
// is touched.
void ApplyAlternateColorsTo(tabrix::page::Element* table, const std::string& colour1,
                            const std::string& colour2, bool byRows);

// A checker board of two colour texts: the first cell of the first row takes colour 1. Rows and
// cells lose their background images.
void ApplyCheckerBoardTo(tabrix::page::Element* table, const std::string& colour1,
                         const std::string& colour2);

}  // namespace tabrix::tables
