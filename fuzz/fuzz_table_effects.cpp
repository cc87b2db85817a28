// A stored table configuration applied to any table of any page, as Table Effects applies it:
// the record's background, colours, border, padding and spacing set on the table, the colours of
// its rows and cells cleared, the configuration's pictures imported into the page's folder, and
// the colour effects drawn with the record's colours. The input is the record's 172 bytes as
// "tablefav.dat" holds them, a byte choosing where the page lies and which way the effects run,
// then the page's bytes; every table of the page is taken, up to 64.
//
// The page keeps its elements: only attributes change, and of the table's own only those the
// configuration sets; it still saves (or refuses with a clear error) and reads back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_editor.h"
#include "fuzz_finding.h"
#include "platform/page/collection.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/page/page_file.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "tables/dialogs/fav_config_effect.h"
#include "tables/page/table_effects.h"
#include "tables/page/table_html.h"
#include "tables/stores/fav_config_store.h"
#include "tables/stores/fav_table_record.h"

namespace {

namespace fs = std::filesystem;
namespace page = tabrix::page;

// Every element's name in document order.
std::vector<std::string> Names(const page::Document& doc) {
    std::vector<std::string> names;
    auto all = doc.all();
    for (std::int32_t i = 0; i < all.length(); ++i) {
        names.push_back(all.item(i)->localName());
    }
    return names;
}

// The table's attributes but those a configuration sets.
std::vector<std::pair<std::string, std::string>> KeptAttributes(const page::Element& table) {
    static const std::set<std::string> kSet = {"background",  "bgcolor",          "border",
                                               "bordercolor", "bordercolorlight", "bordercolordark",
                                               "cellpadding", "cellspacing"};
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& a : table.attributes()) {
        if (kSet.count(std::string(a.name)) == 0) {
            kept.emplace_back(a.name, a.value);
        }
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < tabrix::tables::kFavTableRecordSize + 1) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tabrix::tables::FavTableRecord record =
        tabrix::tables::DecodeFavTableRecord(bytes.substr(0, tabrix::tables::kFavTableRecordSize));
    const std::uint8_t choice = data[tabrix::tables::kFavTableRecordSize];
    fuzzing::Editor& editor = fuzzing::TheEditor();
    const fs::path file =
        editor.OpenBytes(choice, bytes.substr(tabrix::tables::kFavTableRecordSize + 1));
    const auto doc = editor.App().PageDocument();

    // The add-in folder: the configuration "Fuzz" has a picture.
    const fs::path addin = fuzzing::Scratch().Path() / "addin-effects";
    static const bool made = [&] {
        fs::create_directories(addin / tabrix::tables::kFavImagesFolder / "Fuzz");
        fuzzing::PutFile(addin / tabrix::tables::kFavImagesFolder / "Fuzz" / "fuzzcfg.gif",
                         "GIF89a");
        return true;
    }();
    (void)made;
    const tabrix::tables::FavConfigStore store(addin);

    const std::vector<std::string> names = Names(*doc);
    auto found = doc->all().tags("TABLE");
    const std::int32_t count = std::min<std::int32_t>(found.length(), 64);
    for (std::int32_t i = 0; i < count; ++i) {
        page::Element* table = found.item(i);
        const auto kept = KeptAttributes(*table);
        tabrix::tables::SetTableFromConfig(table, record);
        tabrix::tables::ClearRowAndCellColours(table);
        if (KeptAttributes(*table) != kept || Names(*doc) != names) {
            fuzzing::Finding(
                "the configuration changed the table's own attributes or the page's elements");
        }
        const std::int32_t colour1 = tabrix::tables::WhatLocalRGB(record.BgColor);
        const std::int32_t colour2 = tabrix::tables::WhatLocalRGB(record.BorderColor);
        const bool byRows = (choice & 0x80) != 0;
        tabrix::tables::ApplyGradientTo(table, colour1, colour2, byRows);
        tabrix::tables::ApplyAlternateColorsTo(table, record.BgColor, record.BorderColorLight,
                                               byRows);
        tabrix::tables::ApplyCheckerBoardTo(table, record.BorderColorDark, record.BgColor);
        if (Names(*doc) != names) {
            fuzzing::Finding("a colour effect changed the page's elements");
        }
    }
    tabrix::tables::ImportConfigImages(store, record.Name);
    const fs::path imported = file.parent_path() / "fuzzcfg.gif";
    if (fs::exists(imported) != (tabrix::rt::Trim(record.Name) == "Fuzz")) {
        fuzzing::Finding("the configuration's picture missing, or one imported for another name");
    }
    fs::remove(imported);

    try {
        const std::string saved = page::DocumentToBytes(*doc);
        (void)page::DocumentFromBytes(saved);
    } catch (const tabrix::rt::Error&) {
        // A character the page's encoding cannot write: refused with a clear error.
    }
    return 0;
}
