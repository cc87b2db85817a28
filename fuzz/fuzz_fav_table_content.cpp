// The content "Add Table To Favourites" makes of any table of any page: "Format Only" and
// "Format and HTML" with its pictures pointed at their copies. The input is a byte choosing where
// the page lies (which its picture sources resolve against), then the page's bytes; every table
// of the page is taken, up to 64.
//
// Either result is one table whose elements and attributes are those of the source table: all
// of them for "Format and HTML", apart from the pictures' sources and the table's background,
// which may name their copies (and then a picture to copy, whose name the reference gives once
// its "%25", "%23" and "%3F" are read back, with no other "%", "#" or "?" in it, so that it
// resolves to that file); the table, its own rows and cells
// for "Format Only", where each own cell holding anything holds "&nbsp;" and an empty one stays
// empty. The page itself never changes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_editor.h"
#include "fuzz_finding.h"
#include "fuzz_parser_fault.h"
#include "platform/page/collection.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "tables/page/favourite_table_content.h"
#include "tables/page/table_rows.h"

namespace {

namespace page = tabrix::page;

struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool operator==(const Tag&) const = default;
};

std::vector<std::pair<std::string, std::string>> AttributesOf(const page::Element& e) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& a : e.attributes()) {
        out.emplace_back(a.name, a.value);
    }
    return out;
}

// The table's own rows' cells.
std::set<const page::Element*> OwnCells(page::Element* table) {
    std::set<const page::Element*> cells;
    for (page::Element* row : tabrix::tables::RowsOf(table)) {
        for (page::Element* cell : tabrix::tables::CellsOf(row)) {
            cells.insert(cell);
        }
    }
    return cells;
}

// The elements of the table in document order, the content of its own cells left out when
// `ownCellsOnly`.
void Walk(const page::Element& e, const std::set<const page::Element*>& cells, bool ownCellsOnly,
          std::vector<Tag>& out) {
    out.push_back({e.localName(), AttributesOf(e)});
    if (ownCellsOnly && cells.count(&e) != 0) {
        return;
    }
    for (page::Node* child = e.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (const page::Element* element = child->asElement()) {
            Walk(*element, cells, ownCellsOnly, out);
        }
    }
}

std::vector<Tag> TagsOf(page::Element* table, bool ownCellsOnly) {
    std::vector<Tag> tags;
    Walk(*table, OwnCells(table), ownCellsOnly, tags);
    return tags;
}

// Whether `reference` is how a copy's name is written: "%", "#" and "?" escaped, and nothing
// else, so that it names that very file.
bool NamesACopy(std::string_view reference,
                const std::vector<tabrix::tables::FavouritePicture>& pictures) {
    std::string name;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const char c = reference[i];
        if (c == '#' || c == '?') {
            return false;
        }
        if (c != '%') {
            name += c;
            continue;
        }
        const std::string_view escape = reference.substr(i, 3);
        if (escape == "%25") {
            name += '%';
        } else if (escape == "%23") {
            name += '#';
        } else if (escape == "%3F") {
            name += '?';
        } else {
            return false;
        }
        i += 2;
    }
    return std::any_of(pictures.begin(), pictures.end(),
                       [&](const auto& picture) { return picture.Name == name; });
}

// The one table the markup holds; the document is kept in `doc`.
page::Element* OnlyTable(std::string_view html, std::unique_ptr<page::Document>& doc) {
    doc = page::Document::Parse(html);
    page::Element* body = doc->body();
    if (body == nullptr || body->children().length() != 1) {
        return nullptr;
    }
    page::Element* first = body->children().item(0);
    return first->is("table") ? first : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzing::Editor& editor = fuzzing::TheEditor();
    editor.OpenBytes(data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const auto doc = editor.App().PageDocument();
    if (fuzzing::ShowsParserFault(*doc)) {
        return 0;
    }
    const auto top = editor.App().OpenWeb()->TopFolder();
    const std::string before = doc->documentElement()->outerHTML();
    const std::string base = tabrix::tables::PictureBase(*doc, *top);

    auto tablesOfPage = doc->all().tags("TABLE");
    const std::int32_t count = std::min<std::int32_t>(tablesOfPage.length(), 64);
    for (std::int32_t i = 0; i < count; ++i) {
        page::Element* source = tablesOfPage.item(i);
        const auto formatOnly = tabrix::tables::FormatOnlyHtml(*source);
        const auto localised = tabrix::tables::LocalisedTableContent(*source, base, *top);
        // The table's own markup read back on its own must be the table: where the parser builds
        // another one there, that is a matter of the page's reading and writing, which
        // page_html checks, and the favourite cannot be held to the source.
        std::unique_ptr<page::Document> alone;
        page::Element* reread = OnlyTable(source->outerHTML(), alone);
        if (reread == nullptr || TagsOf(reread, false) != TagsOf(source, false)) {
            continue;
        }

        if (formatOnly) {
            const auto& html = formatOnly;
            std::unique_ptr<page::Document> copy;
            page::Element* table = OnlyTable(*html, copy);
            if (table == nullptr || TagsOf(table, true) != TagsOf(source, true)) {
                fuzzing::Finding("Format Only gave no table of the source's rows and cells");
            }
            const auto sourceCells = tabrix::tables::RowsOf(source);
            std::vector<const page::Element*> before;
            for (page::Element* row : sourceCells) {
                for (page::Element* cell : tabrix::tables::CellsOf(row)) {
                    before.push_back(cell);
                }
            }
            std::size_t at = 0;
            for (page::Element* row : tabrix::tables::RowsOf(table)) {
                for (page::Element* cell : tabrix::tables::CellsOf(row)) {
                    const std::string want = before.at(at++)->innerHTML().empty() ? "" : "&nbsp;";
                    if (cell->innerHTML() != want) {
                        fuzzing::Finding("a cell of Format Only holds the wrong content");
                    }
                }
            }
        }

        if (const auto& content = localised) {
            std::unique_ptr<page::Document> copy;
            page::Element* table = OnlyTable(content->Html, copy);
            if (table == nullptr) {
                fuzzing::Finding("Format and HTML gave no table");
            }
            std::vector<Tag> want = TagsOf(source, false);
            std::vector<Tag> got = TagsOf(table, false);
            if (want.size() != got.size()) {
                fuzzing::Finding("Format and HTML changed the table's elements");
            }
            // Only a picture's source and the table's own background may name a copy.
            for (std::size_t t = 0; t < want.size(); ++t) {
                const char* movable = t == 0 ? "background" : want[t].name == "img" ? "src" : "";
                // A source rewritten names one of the copies.
                if (want[t].attributes.size() == got[t].attributes.size()) {
                    for (std::size_t a = 0; a < got[t].attributes.size(); ++a) {
                        const auto& [name, value] = got[t].attributes[a];
                        if (name == movable && value != want[t].attributes[a].second &&
                            !NamesACopy(value, content->Pictures)) {
                            fuzzing::Finding("a rewritten picture source names no copy");
                        }
                    }
                }
                for (auto* tags : {&want, &got}) {
                    for (auto& [name, value] : (*tags)[t].attributes) {
                        if (name == movable) {
                            value.clear();
                        }
                    }
                }
                if (!(want[t] == got[t])) {
                    fuzzing::Finding(
                        "Format and HTML changed an attribute besides a picture's source");
                }
            }
        }
    }
    if (doc->documentElement()->outerHTML() != before) {
        fuzzing::Finding("the page changed");
    }
    return 0;
}
