// Removing the table at the cursor, or replacing it by the markup of its non-empty cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/page/element.h"

namespace tabrix::tables {

// The modes of Remove Table, by the index of their option.
enum RemoveTableMode : std::int16_t {
    kDeleteAll = 0,
    kParagraphBreaks = 1,
    kNoBreaks = 2,
    kHrBreaks = 3,
};

// The separator written after each kept cell: "<P>", " " or "<HR>"; nothing for "Delete All",
// which keeps no content (as does any other number).
std::optional<std::string_view> RemoveSeparator(std::int16_t mode);

// True when a cell's markup holds nothing but "&nbsp;" (any case) and blanks.
bool IsEmptyCellMarkup(std::string_view innerHTML);

// The markup of every non-empty cell of the table, row by row, each exactly as it stands and
// followed by the separator. Cells of tables nested in the cells are part of their cell's markup.
std::string KeptCellContent(tabrix::page::Element* table, std::string_view separator);

// Replaces the table by the content that the mode keeps; an empty content removes it. Anything
// around the table (the DIV Insert Table writes) stays. A failing step of the page is skipped.
void RemoveTable(tabrix::page::Element* table, std::int16_t mode);

}  // namespace tabrix::tables
