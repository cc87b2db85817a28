// The table that "Insert Table" pastes: its whole HTML built as one string from the texts of the
// dialog's controls, and the reading of a swatch's colour text back into a colour value.
//
// Every text goes into the HTML as it stands (nothing is escaped); only the rows and columns are
// read as numbers. The dialog owns the controls; this module owns the string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix::tables {

// What becomes of the page's selection (`Option1(0)` to `Option1(2)`).
enum class SelectedContent : std::int16_t {
    Overwrite = 0,      // the table replaces the selection
    CenterInTable = 1,  // the selection goes into the centre cell
    PlaceInCell = 2,    // the selection goes into the cell typed into Text8 (column), Text9 (row)
};

// The texts and options of the dialog's controls, with their initial values.
struct TableSettings {
    std::string TableAlign = "Default";        // Combo2
    std::string Width = "800";                 // Text7
    bool WidthPercent = false;                 // chkPerc
    std::string Rows = "2";                    // Text1
    std::string Columns = "2";                 // Text2
    std::string CellSpacing = "0";             // Text4
    std::string CellPadding = "0";             // Text3
    std::string CellVAlign = "Default";        // Combo3
    std::string CellHAlign = "Default";        // Combo4
    std::string BgColor = "#FFFFFF";           // ColBack's colour text
    std::string BgImage;                       // Text6
    std::string Border = "0";                  // Text5
    std::string BorderColor = "#FFFFFF";       // ColBorder1's colour text
    std::string BorderColorLight = "#FFFFFF";  // ColBorder2's colour text
    std::string BorderColorDark = "#FFFFFF";   // ColBorder3's colour text
    SelectedContent Content = SelectedContent::Overwrite;
    std::string CellColumn = "1";  // Text8
    std::string CellRow = "1";     // Text9
};

// Rows and columns as the table is built: the boxes' numbers rounded half to even into 16 bits.
struct TableSize {
    std::int16_t Rows = 0;
    std::int16_t Columns = 0;
};

// The texts the row box (Text9) and the column box (Text8) get for "Center In Table":
// floor(rows / 2) + 1 and floor(columns / 2) + 1, the boxes read as numbers.
struct CellTexts {
    std::string Row;
    std::string Column;
};
CellTexts CentreCell(std::string_view rowsText, std::string_view columnsText);

// Throws rt::Error(kErrOverflow) when the rows or columns round outside -32768..32767; the
// dialog checks this before it imports or pastes anything.
TableSize TableSizeOf(const TableSettings& settings);

// The table's whole HTML: a DIV with the alignment around a TABLE whose every attribute is
// written, R rows of C cells. The selection's HTML goes into the cell named by CellRow and
// CellColumn unless the option is Overwrite; every other cell holds "&nbsp;". Settings for
// "Center In Table" are expected to carry the centre in those boxes already (CentreCell).
// Throws rt::Error(kErrOverflow) as TableSizeOf does, and rt::Error(kErrOutOfStringSpace) when
// the text would pass the longest string the editor's platform holds.
std::string BuildTableHtml(const TableSettings& settings, std::string_view selectionHtml);

// The longest text a string can hold on the editor's platform, and the error beyond it.
inline constexpr std::size_t kMaxStringLength = 0x7FFFFFFF;
inline constexpr int kErrOutOfStringSpace = 14;

// The dialog's names for the lenient reading of colour texts that the colour box shares
// (colour/model/lenient_colour_text.h): a lower-case digit reads as 0, a short text as black.
std::int16_t HexDigitValue(char32_t ch);
std::int32_t WhatLocalRGB(std::string_view valHex);

}  // namespace tabrix::tables
