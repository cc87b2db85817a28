/*
 * Builds Insert Table's HTML in one string. TableSizeOf reads the row and column counts, and
 * PositionNamed checks the cell chosen for the selection. TableStart writes the DIV and the TABLE
 * opening tag with every attribute. CellStart builds the shared TD opening, and Row builds one row
 * from it. A plain row is built once and repeated, with a single content row swapped in.
 * CentreCell supplies the box texts for "Center In Table", and the two colour readers hand off to
 * the shared lenient reading.
 */
#include "tables/page/table_html.h"

#include <algorithm>
#include <cmath>

#include "colour/model/lenient_colour_text.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/rt/number.h"

namespace tabrix::tables {
namespace {

using tabrix::rt::Error;

constexpr std::string_view kEmptyCell = "&nbsp;";
constexpr std::string_view kCellEnd = "</TD>";

std::string CentreText(std::string_view countText) {
    // "5" gives floor(2.5) + 1 = 3, "4" gives 3, "1" gives 1 and "0" gives 1.
    return tabrix::rt::NumberToText(std::floor(tabrix::rt::LeadingNumber(countText) / 2) + 1);
}

// "<TD", the cell alignments the combo boxes ask for, ">".
std::string CellStart(const TableSettings& s) {
    std::string start = "<TD";
    // "Default" leaves the attribute out, so the cell takes the table's or the browser's
    // alignment.
    if (s.CellVAlign != "Default") {
        start.append(" valign=\"").append(s.CellVAlign).append("\"");
    }
    if (s.CellHAlign != "Default") {
        start.append(" align=\"").append(s.CellHAlign).append("\"");
    }
    start.append(">");
    return start;
}

std::string TableStart(const TableSettings& s) {
    std::string head;
    head.append("<DIV ALIGN=\"").append(s.TableAlign).append("\">");
    head.append("<TABLE border=\"").append(s.Border);
    head.append("\" cellpadding=\"").append(s.CellPadding);
    head.append("\" cellspacing=\"").append(s.CellSpacing);
    head.append("\" bordercolor=\"").append(s.BorderColor);
    head.append("\" bordercolorlight=\"").append(s.BorderColorLight);
    head.append("\" bordercolordark=\"").append(s.BorderColorDark);
    head.append("\" bgcolor=\"").append(s.BgColor);
    // Texts go in unchanged, even when empty. Width "80" with the percent box ticked is written as
    // width="80%".
    head.append("\" width=\"").append(s.Width).append(s.WidthPercent ? "%" : "");
    head.append("\" background=\"").append(s.BgImage).append("\">");
    return head;
}

// One row of `columns` cells; the cell at `contentColumn` (1-based, 0 for none) holds `content`.
std::string Row(std::string_view cellStart, std::int32_t columns, std::int32_t contentColumn,
                std::string_view content) {
    std::string row = "<TR>";
    // Zero columns give "<TR></TR>"; a contentColumn of 0 fills every cell with "&nbsp;".
    for (std::int32_t c = 1; c <= columns; ++c) {
        row.append(cellStart).append(c == contentColumn ? content : kEmptyCell).append(kCellEnd);
    }
    row.append("</TR>");
    return row;
}

// The 1-based position a box names, or 0 when its number is no whole position within `count`.
std::int32_t PositionNamed(std::string_view boxText, std::int32_t count) {
    const double wanted = tabrix::rt::LeadingNumber(boxText);
    // In a box of 2 rows, "2" gives 2, while "2.5", "0" and "3" each give 0.
    if (wanted >= 1 && wanted <= count && wanted == std::floor(wanted)) {
        return static_cast<std::int32_t>(wanted);
    }
    return 0;
}

}  // namespace

CellTexts CentreCell(std::string_view rowsText, std::string_view columnsText) {
    return CellTexts{CentreText(rowsText), CentreText(columnsText)};
}

TableSize TableSizeOf(const TableSettings& settings) {
    TableSize size;
    size.Rows = tabrix::rt::ToInt16(tabrix::rt::LeadingNumber(settings.Rows));
    size.Columns = tabrix::rt::ToInt16(tabrix::rt::LeadingNumber(settings.Columns));
    return size;
}

std::string BuildTableHtml(const TableSettings& settings, std::string_view selectionHtml) {
    const TableSize size = TableSizeOf(settings);
    // A negative count builds nothing, so "-3" rows gives a TABLE with no rows.
    const std::int32_t rows = std::max<std::int32_t>(size.Rows, 0);
    const std::int32_t columns = std::max<std::int32_t>(size.Columns, 0);

    std::int32_t contentRow = 0;
    std::int32_t contentColumn = 0;
    if (settings.Content != SelectedContent::Overwrite) {
        contentRow = PositionNamed(settings.CellRow, rows);
        contentColumn = PositionNamed(settings.CellColumn, columns);
        // Both positions must be valid. Row 2, column 9 in a 2 x 2 table puts the selection in no
        // cell at all.
        if (contentRow == 0 || contentColumn == 0) {
            contentRow = contentColumn = 0;
        }
    }

    // Every row but the one holding the selection is the same text: build it once and copy it,
    // so the table costs little more than writing its bytes.
    const std::string cellStart = CellStart(settings);
    const std::string head = TableStart(settings);
    const std::string plainRow = Row(cellStart, columns, 0, {});
    const std::string contentRowText =
        contentRow != 0 ? Row(cellStart, columns, contentColumn, selectionHtml) : std::string();
    constexpr std::string_view kTail = "</TABLE></DIV>";

    // The content row, when present, replaces one plain row. Working in 64 bits means 32767 long
    // rows cannot wrap before the limit is checked.
    const std::uint64_t plainRows = static_cast<std::uint64_t>(rows - (contentRow != 0 ? 1 : 0));
    const std::uint64_t length =
        head.size() + plainRows * plainRow.size() + contentRowText.size() + kTail.size();
    // The check comes before any reserve or append, so an oversized table throws without
    // allocating its text.
    if (length > kMaxStringLength) {
        throw Error(kErrOutOfStringSpace, "Out of string space");
    }

    std::string html;
    html.reserve(static_cast<std::size_t>(length));
    html.append(head);
    for (std::int32_t r = 1; r <= rows; ++r) {
        // Rows are 1-based like contentRow, so the content row lands at the row the box names.
        html.append(r == contentRow ? contentRowText : plainRow);
    }
    html.append(kTail);
    return html;
}

std::int16_t HexDigitValue(char32_t ch) {
    return tabrix::colour::LenientHexDigit(ch);
}

std::int32_t WhatLocalRGB(std::string_view valHex) {
    return tabrix::colour::LenientColourValue(valHex);
}

}  // namespace tabrix::tables
