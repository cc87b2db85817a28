/*
 * Drives the Add Table To Favourites dialog. On load it finds the table at the cursor, lists the
 * stored favourites and shows itself modally; when no table is found it warns and unloads. Add
 * (Command1) copies the table, either with its pictures localised into the web or as format-only
 * HTML, and saves it under the typed name. "-" (Command3) deletes a favourite through the shared
 * deletion step. The table element and its page are held in Table and page_ only from Form_Load
 * until the modal showing ends.
 */
#include "tables/dialogs/frmAddFavTable.h"

#include <string>

#include "addin/shared/AModule.h"
#include "platform/host/application.h"
#include "platform/rt/error.h"
#include "platform/win/message_box.h"
#include "tables/dialogs/favourite_deletion.h"
#include "tables/dialogs/store_messages.h"
#include "tables/page/favourite_table_content.h"
#include "tables/page/table_finder.h"
#include "tables/stores/fav_tables_store.h"

namespace win = tabrix::win;
using tabrix::rt::Require;
using tabrix::rt::Step;

// Only the three buttons are wired. The list, text boxes and options are read only when a button
// is clicked.
frmAddFavTable::frmAddFavTable() : Form("frmAddFavTable") {
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
}

void frmAddFavTable::Design() {
    SetCaption(" Add Table To Favourites");
    SetBorderStyle(win::FormBorder::kFixedToolWindow);
    SetStartUpPosition(win::StartPosition::kCenterScreen);
    SetShowInTaskbar(false);
    SetClientSize(4680, 4500);

    Label3.SetCaption("Current Favourites :");
    Label3.Move(120, 120, 2655, 255);
    List1.Move(120, 375, 3975, 1230);
    Command3.SetCaption("-");
    Command3.SetToolTipText("Delete Selected Favourite");
    Command3.Move(4200, 375, 375, 375);

    Label1.SetCaption("Name :");
    Label1.Move(120, 1770, 1095, 255);
    txtFavName.Move(1320, 1740, 3255, 315);
    Label2.SetCaption("Description :");
    Label2.Move(120, 2190, 1095, 255);
    txtFavDesc.Move(1320, 2160, 3255, 315);

    Label4.SetCaption("Save :");
    Label4.Move(120, 2610, 1095, 255);
    // Index 1, "Format and HTML", is selected by default. Command1_Click reads the options by
    // these indexes.
    win::OptionButton& withHtml = Option1.Add(1);
    withHtml.SetCaption("Format and HTML");
    withHtml.Move(1320, 2580, 1695, 255);
    withHtml.SetValue(true);
    win::OptionButton& formatOnly = Option1.Add(0);
    formatOnly.SetCaption("Format Only");
    formatOnly.Move(3120, 2580, 1455, 255);

    Label5.SetCaption(
        "It is highly recommended that pages be saved prior to saving tables from them to your "
        "favourites to ensure all images etc are within the current web.");
    Label5.Move(120, 2970, 4455, 825);

    Command2.SetStyle(1);
    Command2.SetCaption("Cancel...");
    Command2.Move(1560, 3960, 1335, 375);
    Command1.SetStyle(1);
    Command1.SetCaption("Add");
    Command1.Move(3240, 3960, 1335, 375);
}

void frmAddFavTable::Form_Load() {
    // Reset on every load, so a table found on an earlier showing is never reused.
    TableFound = false;
    FindTableAtCursor();
    if (TableFound) {
        LoadFavouriteList();
        // The modal Show returns only once the dialog has closed, which is why the table and page
        // are released after it.
        Step([this] { Show(win::ShowMode::kModal); });
    } else {
        Step([] {
            win::MsgBox(std::string(tabrix::tables::kNoTableAtCursorMessage),
                        win::MsgBoxStyle::Exclamation, std::string(tabrix::tables::kMessageTitle));
        });
        // Unloads without ever showing the dialog.
        Unload();
    }
    // The dialog has closed: the page is no longer held.
    Table = nullptr;
    page_.reset();
}

void frmAddFavTable::FindTableAtCursor() {
    const tabrix::tables::TableAtCursor found = tabrix::tables::FindTableAtCursor();
    TableFound = found.TableFound;
    Table = found.Table;
    page_ = found.Page;
}

void frmAddFavTable::LoadFavouriteList() {
    List1.Clear();
    // listedLines_ is rebuilt together with List1 because Command3_Click maps a List1 position to
    // the line at the same index.
    listedLines_.clear();
    tabrix::tables::FavTablesStore store = tabrix::tables::AddinFavouriteTables();
    // This dialog creates a missing index with its header, while the insert dialog creates an
    // empty one.
    store.EnsureIndex(tabrix::tables::IndexCreation::WithHeader);
    for (const tabrix::tables::FavouriteEntry& entry : store.List()) {
        // AddItem and push_back share one Step per entry, so an entry whose AddItem fails is left
        // out of listedLines_ too.
        Step([&] {
            List1.AddItem(entry.Name);
            listedLines_.push_back(entry.Line);
        });
    }
}

void frmAddFavTable::Command1_Click() {
    const std::string name = txtFavName.Text();
    // An invalid name returns before the table is read, and the dialog stays open for another try.
    if (!tabrix::tables::FavTablesStore::IsValidName(name)) {
        Step([] {
            win::MsgBox(std::string(tabrix::tables::kInvalidNameMessage),
                        win::MsgBoxStyle::Information, std::string(tabrix::tables::kMessageTitle));
        });
        return;
    }
    tabrix::tables::FavouriteTableContent content;
    // Both modes rewrite a copy of the table; a copy that does not come back as a table fails
    // the save rather than storing something else.
    bool copied = true;
    // The full markup is taken first. "Format and HTML" replaces it, together with its pictures,
    // only when a web is open, so with no open web the plain outerHTML is saved.
    Step([&] { content.Html = Require(Table)->outerHTML(); });
    if (Option1.Exists(1) && Option1[1].Value()) {
        Step([&] {
            const auto web = Require(Require(AModule::HostApp)->OpenWeb());
            if (!web->WebLocation().empty()) {
                const auto top = web->TopFolder();
                const std::string base =
                    tabrix::tables::PictureBase(Require(Table)->ownerDocument(), *top);
                auto localised = tabrix::tables::LocalisedTableContent(*Require(Table), base, *top);
                // copied becomes false only when localising returns nothing. If the Step fails
                // before this point, copied stays true and the outerHTML is still in content.
                copied = localised.has_value();
                if (localised) {
                    content = std::move(*localised);
                }
            }
        });
    }
    // "Format Only" replaces only the markup, so content.Pictures stays as default-constructed.
    if (Option1.Exists(0) && Option1[0].Value()) {
        Step([&] {
            auto html = tabrix::tables::FormatOnlyHtml(*Require(Table));
            copied = html.has_value();
            if (html) {
                content.Html = std::move(*html);
            }
        });
    }
    // A copy that failed is reported through the same failure message as a failed save, with
    // kTableNotCopiedReason as its reason.
    const tabrix::tables::StoreResult saved =
        copied ? tabrix::tables::AddinFavouriteTables().Save(name, txtFavDesc.Text(), content.Html,
                                                             content.Pictures)
               : tabrix::tables::StoreResult::Failed(
                     std::string(tabrix::tables::kTableNotCopiedReason));
    if (!saved) {
        tabrix::tables::ShowStoreFailure(tabrix::tables::StoreItem::FavouriteTable,
                                         tabrix::tables::StoreAction::Save, name, saved.Reason);
    }
    // The dialog unloads after Add whether or not the save succeeded.
    Unload();
}

void frmAddFavTable::Command2_Click() {
    Unload();
}

void frmAddFavTable::Command3_Click() {
    if (tabrix::tables::ConfirmAndDeleteFavourite(List1, [this](std::int32_t position) {
            // A position outside listedLines_ gives an empty line instead of an index past the end
            // of the vector.
            const auto at = static_cast<std::size_t>(position);
            return at < listedLines_.size() ? listedLines_[at] : std::string();
        })) {
        LoadFavouriteList();
    }
}
