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
// the name its copy has in the image folder, and so does the table's own `background`; the name
// is written as a reference to that file (page::FileNameAsReference: "a#1.gif" as "a%231.gif"),
// while the copy keeps the bare name. A source
// is resolved against the page's own location, as the page's DOM resolves it ("local.gif" on a
// page in "sub/" is "sub/local.gif", "../images/a.gif" climbs out of it, "%20" is a blank), and
// the file it names is looked up in the web; a source that names no file of the open web (one
// outside it among them) stays as it stands and is not copied. Nothing else changes: equal text
// elsewhere in the markup stays as it is. A picture met again gets the
// name of its first copy; two pictures of the same file name from different folders get
// distinct names (see FavouritePictureNames).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/site_web.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "tables/stores/fav_tables_store.h"

namespace tabrix::tables {

struct FavouriteTableContent {
    std::string Html;
    std::vector<FavouritePicture> Pictures;
};

// The table's outer HTML with the content of every non-empty cell of its own rows replaced by
// "&nbsp;"; nothing when the copy of the table does not read back as a table.
std::optional<std::string> FormatOnlyHtml(const tabrix::page::Element& table);

// The URL the picture sources of `page` resolve against: the page's own location, through its
// BASE element when it has one. A page never saved has no location on disk; its sources are
// taken from the web's top folder `top`, where its pictures would be imported.
std::string PictureBase(const tabrix::page::Document& page, const tabrix::host::SiteFolder& top);

// The table's outer HTML with its pictures pointing at their copies, and the pictures to copy.
// Sources resolve against `base` (PictureBase) and are looked up in the open web's top folder
// `top`. A source that names no file of the web is left as it stands and not copied. Nothing when
// the copy of the table does not read back as a table.
std::optional<FavouriteTableContent> LocalisedTableContent(const tabrix::page::Element& table,
                                                           std::string_view base,
                                                           const tabrix::host::SiteFolder& top);

}  // namespace tabrix::tables
