/*
 * Removes a table or replaces it by its kept cell markup. RemoveTable picks a separator by mode;
 * KeptCellContent gathers each cell that IsEmptyCellMarkup does not reject, adding the separator
 * after it; the result becomes the table's outer HTML. An empty result simply removes the table.
 */
#include "tables/page/remove_table.h"

#include "addin/shared/AModule.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "tables/page/table_rows.h"

namespace tabrix::tables {

using tabrix::page::Element;
using tabrix::rt::Step;

std::optional<std::string_view> RemoveSeparator(std::int16_t mode) {
    switch (mode) {
        case kParagraphBreaks:
            return "<P>";
        case kNoBreaks:
            return " ";
        case kHrBreaks:
            return "<HR>";
        default:
            return std::nullopt;
    }
}

bool IsEmptyCellMarkup(std::string_view innerHTML) {
    // " &nbsp; &nbsp;" trims to nothing and counts as empty; "&nbsp;x" does not.
    return tabrix::rt::Trim(AModule::ReplaceAll(innerHTML, "&nbsp;", "")).empty();
}

std::string KeptCellContent(Element* table, std::string_view separator) {
    std::string content;
    for (Element* row : RowsOf(table)) {
        for (Element* cell : CellsOf(row)) {
            // A cell whose markup cannot be read is skipped, and the remaining cells are still
            // gathered.
            Step([&] {
                const std::string html = cell->innerHTML();
                if (!IsEmptyCellMarkup(html)) {
                    content += html;
                    content += separator;
                }
            });
        }
    }
    return content;
}

void RemoveTable(Element* table, std::int16_t mode) {
    if (table == nullptr) {
        return;
    }
    std::string content;
    if (const auto separator = RemoveSeparator(mode)) {
        // "Delete All" and unknown modes give no separator, so `content` stays empty and the table
        // goes.
        content = KeptCellContent(table, *separator);
    }
    // Writing empty outer HTML deletes the element itself; its parent is not touched.
    Step([&] { table->setOuterHTML(content); });
}

}  // namespace tabrix::tables
