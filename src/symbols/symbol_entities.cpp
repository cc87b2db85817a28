/*
 * Maps character codes to the HTML the dialog inserts and lays out its grid. Named entities sit in
 * a table built once on first use; a code with no entry falls back to a numeric reference.
 * Captions turn a single code-page 1252 byte into UTF-8, and SymbolGrid places the printable ASCII
 * codes and then 160 to 255, row by row from the template cell.
 */
#include "symbols/symbol_entities.h"

#include "platform/rt/cp1252.h"

namespace tabrix::symbols {
namespace {

// The Latin-1 entity set, codes 160 to 255 in order.
constexpr std::array<std::string_view, 96> kLatin1 = {
    "&nbsp;",   "&iexcl;",  "&cent;",   "&pound;",  "&curren;", "&yen;",    "&brvbar;", "&sect;",
    "&uml;",    "&copy;",   "&ordf;",   "&laquo;",  "&not;",    "&shy;",    "&reg;",    "&macr;",
    "&deg;",    "&plusmn;", "&sup2;",   "&sup3;",   "&acute;",  "&micro;",  "&para;",   "&middot;",
    "&cedil;",  "&sup1;",   "&ordm;",   "&raquo;",  "&frac14;", "&frac12;", "&frac34;", "&iquest;",
    "&Agrave;", "&Aacute;", "&Acirc;",  "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;",
    "&Egrave;", "&Eacute;", "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",
    "&ETH;",    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   "&times;",
    "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", "&THORN;",  "&szlig;",
    "&agrave;", "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",  "&aelig;",  "&ccedil;",
    "&egrave;", "&eacute;", "&ecirc;",  "&euml;",   "&igrave;", "&iacute;", "&icirc;",  "&iuml;",
    "&eth;",    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",  "&otilde;", "&ouml;",   "&divide;",
    "&oslash;", "&ugrave;", "&uacute;", "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",  "&yuml;",
};

EntityTable LoadEntityTable() {
    // Value-initialised, so every unlisted code holds an empty view, which InsertionText reads as
    // no entity.
    EntityTable table{};
    table[34] = "&quot;";
    table[38] = "&amp;";
    table[60] = "&lt;";
    table[62] = "&gt;";
    // The slash gets the fraction slash's entity, and the code page's dashes their own.
    table[47] = "&frasl;";
    table[150] = "&ndash;";
    table[151] = "&mdash;";
    for (std::size_t i = 0; i < kLatin1.size(); ++i) {
        // Index i of kLatin1 is code 160 + i; i = 0 fills code 160 with "&nbsp;".
        table[160 + i] = kLatin1[i];
    }
    return table;
}

}  // namespace

const EntityTable& SymbolEntities() {
    // Built on the first call only; the language makes this initialisation happen once even with
    // concurrent first calls.
    static const EntityTable table = LoadEntityTable();
    return table;
}

std::string InsertionText(std::int32_t code) {
    // Out-of-range codes and empty entries fall back to a numeric reference: 38 gives "&amp;", 65
    // gives "&#65;" and 300 gives "&#300;".
    if (code >= 0 && code < static_cast<std::int32_t>(SymbolEntities().size()) &&
        !SymbolEntities()[static_cast<std::size_t>(code)].empty()) {
        return std::string(SymbolEntities()[static_cast<std::size_t>(code)]);
    }
    return "&#" + std::to_string(code) + ";";
}

std::string SymbolCaption(std::int32_t code) {
    if (code < 0 || code > 255) {
        return {};
    }
    // Codes 0 to 255 become one byte, read as code page 1252.
    const char byte = static_cast<char>(static_cast<unsigned char>(code));
    return tabrix::rt::Cp1252ToUtf8(std::string_view(&byte, 1));
}

std::vector<SymbolCell> SymbolGrid(const GridTemplate& cellTemplate) {
    std::vector<SymbolCell> cells;
    // 95 printable ASCII codes (32 to 126) plus 96 codes (160 to 255) make 191.
    cells.reserve(191);
    std::int32_t column = 0;
    std::int32_t row = 0;
    // row and column are captured by reference, so each call places the next cell; code 160
    // follows 126 directly as the 96th cell, with no gap.
    const auto place = [&](std::int32_t code) {
        cells.push_back(SymbolCell{code, row, column,
                                   cellTemplate.Left + column * cellTemplate.Width,
                                   cellTemplate.Top + row * cellTemplate.Height});
        if (++column == kCellsPerRow) {
            column = 0;
            ++row;
        }
    };
    for (std::int32_t code = 32; code <= 126; ++code) {
        place(code);
    }
    for (std::int32_t code = 160; code <= 255; ++code) {
        place(code);
    }
    return cells;
}

}  // namespace tabrix::symbols
