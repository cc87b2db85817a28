// A favourite table's file, "TableFavs/<name>.gmv": the table's HTML in Windows-1252, then
// CR LF. Nothing else.
#pragma once

#include <string>
#include <string_view>

namespace tabrix::tables {

// The file's bytes for a table's HTML (UTF-8). A character Windows-1252 cannot hold is written
// as a decimal numeric character reference where the page decodes references (text and
// attribute values), so the pasted table shows the same; where it does not (comments, and the
// raw text of script, style and the like) and inside tags outside attribute values, it is
// written as "?".
std::string EncodeFavouriteTableFile(std::string_view html);

// The HTML a file holds, as UTF-8 (the closing CR LF stays: it is pasted with the table).
std::string DecodeFavouriteTableFile(std::string_view bytes);

}  // namespace tabrix::tables
