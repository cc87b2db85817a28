/*
 * Supports the Table Effects dialog by listing stored table configurations and applying one to a
 * table in the page. EffectConfigList and LocateEffectConfig both filter the store's records
 * through ListedRecords, so a list position and name can still be mapped to a record after the
 * file changes. Applying a configuration uses ClearRowAndCellColours, ImportConfigImages and
 * SetTableFromConfig. Each wraps every page or host call in its own Step, so one failed setting
 * does not stop the others.
 */
#include "tables/dialogs/fav_config_effect.h"

#include "addin/shared/AModule.h"
#include "platform/page/table.h"
#include "platform/page/url.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "tables/page/table_rows.h"

namespace tabrix::tables {

using tabrix::page::Element;
using tabrix::rt::Step;

namespace {

// The records Table Effects lists, in file order.
std::vector<StoredFavConfig> ListedRecords(const FavConfigStore& store) {
    std::vector<StoredFavConfig> listed;
    for (StoredFavConfig& stored : store.Records()) {
        // These two tests are the whole listing rule. A name made only of blanks trims to empty
        // and is skipped, like a record marked deleted.
        if (!stored.Deleted && !tabrix::rt::Trim(stored.Record.Name).empty()) {
            listed.push_back(std::move(stored));
        }
    }
    return listed;
}

// Trimmed, so the shown name and the matched name are the same text. A record named "  Blue "
// lists and matches as "Blue".
std::string ListedName(const FavTableRecord& record) {
    return tabrix::rt::Trim(record.Name);
}

}  // namespace

std::vector<FavConfigEntry> EffectConfigList(const FavConfigStore& store) {
    std::vector<FavConfigEntry> entries;
    // The record's own index in the store travels with its name, so a later load can find the
    // record.
    for (const StoredFavConfig& stored : ListedRecords(store)) {
        entries.push_back(FavConfigEntry{ListedName(stored.Record), stored.Index});
    }
    return entries;
}

std::optional<FavTableRecord> LocateEffectConfig(const FavConfigStore& store, std::int32_t position,
                                                 std::string_view name) {
    // Read afresh on every call, not taken from a list kept by the dialog.
    std::vector<StoredFavConfig> listed = ListedRecords(store);
    // Fast path: the entry still sits at its listed position with the same name. For example, if
    // position 2 was listed as "Blue" and listed[2] is now "Red", the code falls through to the
    // search by name.
    if (position >= 0 && static_cast<std::size_t>(position) < listed.size() &&
        ListedName(listed[static_cast<std::size_t>(position)].Record) == name) {
        return std::move(listed[static_cast<std::size_t>(position)].Record);
    }
    // Fallback: the first listed record with that name is taken, so with duplicate names the
    // earliest in file order wins.
    for (StoredFavConfig& stored : listed) {
        if (ListedName(stored.Record) == name) {
            return std::move(stored.Record);
        }
    }
    return std::nullopt;
}

// Clears both the colour member and the image member of every row and cell. Each write is its own
// Step, so a row or cell that rejects one member still has the others cleared.
void ClearRowAndCellColours(Element* table) {
    for (Element* row : RowsOf(table)) {
        Step([&] { row->setMember("BGColor", ""); });
        Step([&] { row->setMember("background", ""); });
        for (Element* cell : CellsOf(row)) {
            Step([&] { cell->setMember("BGColor", ""); });
            Step([&] { cell->setMember("background", ""); });
        }
    }
}

// An empty file list ends early, before the host is asked for a web.
void ImportConfigImages(const FavConfigStore& store, std::string_view name) {
    const std::vector<std::filesystem::path> files = store.ImageFiles(name);
    if (files.empty()) {
        return;
    }
    // web stays empty when there is no host application, which ends the import just as having no
    // open web does.
    std::string web;
    Step([&] {
        if (AModule::HostApp) {
            web = AModule::HostApp->OpenWeb()->WebLocation();
        }
    });
    if (web.empty()) {
        return;
    }
    const auto folder = AModule::GetPageFolder();
    if (!folder) {
        return;
    }
    // One Step per file, so a file that fails to import does not stop the rest.
    for (const std::filesystem::path& file : files) {
        Step([&] { folder->FolderFiles()->ImportFile(file.string()); });
    }
}

void SetTableFromConfig(Element* table, const FavTableRecord& record) {
    std::optional<tabrix::page::Table> view;
    // If wrapping the element as a Table fails, view stays empty and nothing is set.
    Step([&] { view.emplace(table); });
    if (!view) {
        return;
    }
    const tabrix::page::Table& t = *view;
    // The record keeps the picture's file name; the page gets a reference that resolves to it.
    Step([&] {
        // value_or("") turns a record without an image into an empty name before trimming.
        t.setBackground(
            tabrix::page::FileNameAsReference(tabrix::rt::Trim(record.BgImage.value_or(""))));
    });
    // Colour texts are trimmed. The border and the spacing numbers go in as the record has them.
    Step([&] { t.setBgColor(tabrix::rt::Trim(record.BgColor)); });
    Step([&] { t.setBorder(record.Border); });
    Step([&] { t.setBorderColor(tabrix::rt::Trim(record.BorderColor)); });
    Step([&] { t.setBorderColorLight(tabrix::rt::Trim(record.BorderColorLight)); });
    Step([&] { t.setBorderColorDark(tabrix::rt::Trim(record.BorderColorDark)); });
    Step([&] { t.setCellPadding(record.CellPadding); });
    Step([&] { t.setCellSpacing(record.CellSpacing); });
}

}  // namespace tabrix::tables
