// The symbol inserter's entity table and the layout of its grid of characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::symbols {

// One text per character code 0 to 256; empty where the code has no named entity. 103 codes
// have one: the four markup characters, "&frasl;" for the slash, "&ndash;" and "&mdash;" for
// 150 and 151, and the Latin-1 entity set for 160 to 255.
using EntityTable = std::array<std::string_view, 257>;
const EntityTable& SymbolEntities();

// What a double-click on the code inserts: its named entity, else "&#" code ";".
std::string InsertionText(std::int32_t code);

// The caption of the code's cell: its Windows-1252 character, as UTF-8.
std::string SymbolCaption(std::int32_t code);

// Where the grid's labels stand, in twips. The template label (element 0) gives the first cell
// and the cell size.
struct GridTemplate {
    std::int32_t Left = 15;
    std::int32_t Top = 15;
    std::int32_t Width = 195;
    std::int32_t Height = 195;
};
inline constexpr std::int32_t kCellsPerRow = 15;

struct SymbolCell {
    std::int32_t Code;
    std::int32_t Row;     // from 0
    std::int32_t Column;  // from 0
    std::int32_t Left;
    std::int32_t Top;
};

// The visible cells in grid order: codes 32 to 126, then 160 to 255, 15 to a row (191 cells in
// 13 rows). Every other label (1 to 31, 127 to 159, 256) stays hidden.
std::vector<SymbolCell> SymbolGrid(const GridTemplate& cellTemplate = GridTemplate{});

}  // namespace tabrix::symbols
