// What "Add Table To Favourites" stores of a table: its markup, rewritten on a copy of the table
// so that the page itself never changes, and the pictures to copy into the favourite's image
// folder.
//
// "Format Only" keeps the table's structure and attributes and empties its text: every cell of
// the table's own rows that holds anything gets "&nbsp;" as its content; empty cells stay empty.
// Attribute values and the markup around the cells are never touched, whatever the cells held.
//
// "Format and HTML" keeps everything and points the pictures at their copies: each IMG inside
// the table whose source is a file of the open web (not an "http..." address) gets as its `src`
// the name its copy has in the image folder, and so does the table's own `background`. Nothing
// else changes: equal text elsewhere in the markup stays as it is. A picture met again gets the
// name of its first copy; two pictures of the same file name from different folders get
// distinct names (see FavouritePictureNames).
#pragma once

#include <string>
#include <vector>

#include "platform/host/site_web.h"
#include "platform/page/element.h"
#include "tables/fav_tables_store.h"

namespace tables {

struct FavouriteTableContent {
    std::string Html;
    std::vector<FavouritePicture> Pictures;
};

// The table's outer HTML with the content of every non-empty cell of its own rows replaced by
// "&nbsp;".
std::string FormatOnlyHtml(const tabrix::page::Element& table);

// The table's outer HTML with its pictures pointing at their copies, and the pictures to copy.
// `top` is the open web's top folder, where the pictures' sources are looked up. A source the
// web does not know is left as it stands and not copied.
FavouriteTableContent LocalisedTableContent(const tabrix::page::Element& table,
                                            const tabrix::host::SiteFolder& top);

}  // namespace tables
