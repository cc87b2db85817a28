/*
 * Builds what a favourite stores of a table on a separate copy, parsed from the table's outer
 * HTML, so the page's table is only ever read. FormatOnlyHtml blanks the copy's non-empty cells.
 * LocalisedTableContent rewrites the copy's IMG sources and its own background to names from one
 * FavouritePictureNames, which also collects the pictures to copy. PictureBase yields the URL that
 * callers pass as `base`. Both content functions give nothing unless the parsed body's first child
 * is a TABLE.
 */
#include "tables/page/favourite_table_content.h"

#include <memory>
#include <optional>

#include "addin/shared/AModule.h"
#include "platform/page/document.h"
#include "platform/page/image.h"
#include "platform/page/table.h"
#include "platform/page/url.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "tables/page/table_rows.h"

namespace tabrix::tables {
namespace {

using tabrix::page::Document;
using tabrix::page::Element;

// A copy of the table in a document of its own, so that rewriting it reaches neither the page
// nor the page's change trace.
struct TableCopy {
    // `table` points into the document that `doc` owns, so the pointer is valid only while this
    // TableCopy lives.
    std::unique_ptr<Document> doc;
    Element* table = nullptr;
};

TableCopy CopyOf(const Element& table) {
    TableCopy copy;
    // Only the first child of the new body is taken. If parsing puts anything else first, `table`
    // stays null and the callers give nothing.
    copy.doc = Document::Parse(table.outerHTML());
    if (Element* body = copy.doc->body()) {
        Element* first = body->children().item(0);
        if (first != nullptr && first->is("table")) {
            copy.table = first;
        }
    }
    return copy;
}

bool IsWebAddress(const std::string& source) {
    // The prefix is compared without regard to case, so "http:", "HTTPS:" and "https:" sources all
    // count as web addresses.
    return tabrix::rt::StartsWithNoCase(source, "HTTP");
}

// The name the picture at `source` has in the favourite's image folder; nothing when the
// source names no file of the web.
std::optional<std::string> CopyName(const std::string& source, std::string_view base,
                                    const tabrix::host::SiteFolder& top,
                                    FavouritePictureNames& names) {
    // Empty sources and web addresses are turned away before any resolving, so they are never
    // looked up or copied.
    if (source.empty() || IsWebAddress(source)) {
        return std::nullopt;
    }
    std::optional<tabrix::page::Url> url = tabrix::page::ResolveUrl(base, source);
    // Only a file URL can name a file of the web. A relative "a.gif" against a file base stays
    // file; anything resolving to another scheme is left alone.
    if (!url || url->scheme != "file") {
        return std::nullopt;
    }
    // The file is the URL's path: a query or a fragment is no part of it.
    url->query.reset();
    url->fragment.reset();
    std::optional<std::string> name;
    // If any part of the lookup fails inside the step, `name` stays empty and the caller leaves
    // the source as it stands.
    tabrix::rt::Step([&] {
        const auto file = tabrix::rt::Require(top.FolderFiles()->FileNamed(url->href()));
        // The local path identifies the picture across repeats; the file's own name is what the
        // copy's name is built from.
        name = names.NameFor(AModule::UrlToLocalPath(file->URL()), file->Name());
    });
    return name;
}

}  // namespace

std::optional<std::string> FormatOnlyHtml(const Element& table) {
    TableCopy copy = CopyOf(table);
    if (copy.table == nullptr) {
        return std::nullopt;
    }
    for (Element* row : RowsOf(copy.table)) {
        for (Element* cell : CellsOf(row)) {
            // Cells already empty are skipped so they stay empty; a cell holding just "&nbsp;" is
            // rewritten to the same text.
            if (!cell->innerHTML().empty()) {
                // Each cell is written in its own step, so a cell the copy refuses does not stop
                // the rest.
                tabrix::rt::Step([cell] { cell->setInnerHTML("&nbsp;"); });
            }
        }
    }
    return copy.table->outerHTML();
}

std::string PictureBase(const Document& page, const tabrix::host::SiteFolder& top) {
    const std::string& location = page.location().href;
    const std::string address =
        location.rfind("unsaved", 0) == 0 ? top.FolderUrl() + "/" : location;
    return tabrix::page::DocumentBaseUrl(page, tabrix::page::FileAddressAsUrl(address));
}

std::optional<FavouriteTableContent> LocalisedTableContent(const Element& table,
                                                           std::string_view base,
                                                           const tabrix::host::SiteFolder& top) {
    FavouriteTableContent content;
    TableCopy copy = CopyOf(table);
    if (copy.table == nullptr) {
        return std::nullopt;
    }
    // One name set serves every image and the background, so a file met twice anywhere in the
    // table maps to a single copy name.
    FavouritePictureNames names;
    // all() reaches images at any depth, including those in tables nested inside cells.
    for (Element* img : copy.table->all().tags("IMG")) {
        const tabrix::page::Image image(img);
        if (const auto name = CopyName(image.src(), base, top, names)) {
            image.setSrc(tabrix::page::FileNameAsReference(*name));
        }
    }
    const tabrix::page::Table view(copy.table);
    // The background is named after all images, so if it repeats an image's file it reuses that
    // image's name.
    if (const auto name = CopyName(view.background(), base, top, names)) {
        view.setBackground(tabrix::page::FileNameAsReference(*name));
    }
    content.Html = copy.table->outerHTML();
    content.Pictures = names.Pictures();
    return content;
}

}  // namespace tabrix::tables
