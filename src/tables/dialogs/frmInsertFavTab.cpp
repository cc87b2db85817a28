/*
 * Runs the Insert Favourite Table dialog. List1 shows the favourite names, and the hidden List2
 * holds the matching index lines at the same positions. Clicking a name shows, as the description,
 * the text GetBetween finds between "(" and ")" in that name's line. Insert Table reads the chosen
 * favourite's markup, imports the files of its image folder into the page's folder through the
 * hidden File1, and then pastes the markup over the selection. "-" deletes a favourite through the
 * shared step and lists the favourites again.
 */
#include "tables/dialogs/frmInsertFavTab.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "addin/shared/AModule.h"
#include "addin/shared/modText.h"
#include "platform/host/application.h"
#include "platform/page/document.h"
#include "platform/page/text_range.h"
#include "platform/rt/error.h"
#include "tables/dialogs/favourite_deletion.h"
#include "tables/stores/fav_tables_store.h"

namespace win = tabrix::win;
using tabrix::rt::Require;
using tabrix::rt::Step;

frmInsertFavTab::frmInsertFavTab() : Form("frmInsertFavTab") {
    List1.Click = [this] { List1_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
}

void frmInsertFavTab::Design() {
    SetCaption(" Insert Favourite Table");
    SetBorderStyle(win::FormBorder::kFixedToolWindow);
    SetStartUpPosition(win::StartPosition::kCenterScreen);
    SetShowInTaskbar(false);
    SetClientSize(4680, 3630);

    Label1.SetCaption("Favourites :");
    Label1.Move(120, 120, 2655, 255);
    List1.Move(120, 375, 3975, 1620);
    Command2.SetCaption("-");
    Command2.SetToolTipText("Delete Selected Favourite");
    Command2.Move(4200, 375, 375, 375);
    Label5.SetBorderStyle(1);
    Label5.Move(120, 2115, 4455, 855);

    Command3.SetStyle(1);
    Command3.SetCaption("Cancel...");
    Command3.Move(1560, 3120, 1335, 375);
    Command1.SetStyle(1);
    Command1.SetCaption("Insert Table");
    Command1.Move(3240, 3120, 1335, 375);

    List2.Move(120, 375, 3975, 1620);
    List2.SetVisible(false);
    File1.Move(120, 375, 3975, 1620);
    File1.SetVisible(false);
}

void frmInsertFavTab::Form_Load() {
    // File1 starts on the add-in folder. Command1_Click treats that path as the sign that no image
    // folder was set.
    Step([this] { File1.SetPath(AModule::AddinFolder().string()); });
    LoadFavouriteList();
}

void frmInsertFavTab::LoadFavouriteList() {
    List1.Clear();
    List2.Clear();
    tabrix::tables::FavTablesStore store = tabrix::tables::AddinFavouriteTables();
    // This dialog creates a missing index empty, without a header.
    store.EnsureIndex(tabrix::tables::IndexCreation::Empty);
    for (const tabrix::tables::FavouriteEntry& entry : store.List()) {
        // One Step covers both lists per entry, so an entry whose name fails to add is not added
        // to List2 either, and the two lists stay position for position.
        Step([&] {
            List1.AddItem(entry.Name);
            List2.AddItem(entry.Line);
        });
    }
}

void frmInsertFavTab::List1_Click() {
    Step([this] {
        // The description is read from List2 at the position chosen in List1.
        Label5.SetCaption(modText::GetBetween(List2.List(List1.ListIndex()), "(", ")"));
    });
}

void frmInsertFavTab::Command1_Click() {
    // A negative ListIndex means nothing is chosen.
    const std::int32_t selected = List1.ListIndex();
    // Nothing chosen: the author's selection stays and the dialog stays open.
    if (selected < 0) {
        return;
    }
    const std::string name = List1.List(selected);
    const tabrix::tables::FavTablesStore store = tabrix::tables::AddinFavouriteTables();
    // A favourite whose table file is gone pastes nothing, rather than deleting the selection.
    if (const std::optional<std::string> html = store.ReadTable(name)) {
        Step([&] {
            // When ImageFolder gives nothing, File1 keeps its earlier path, and on a first insert
            // that is the add-in folder, which the check below skips.
            if (const auto images = store.ImageFolder(name)) {
                File1.SetPath(images->string());
            }
        });
        Step([&] {
            const auto web = Require(Require(AModule::HostApp)->OpenWeb());
            // With no open web, or with File1 still on the add-in folder, nothing is imported but
            // the paste still happens.
            if (web->WebLocation().empty() || File1.Path() == AModule::AddinFolder().string()) {
                return;
            }
            const auto files = Require(Require(AModule::GetPageFolder())->FolderFiles());
            const std::filesystem::path images(File1.Path());
            for (std::int32_t i = 0; i < File1.ListCount(); ++i) {
                // One Step per file, so a file that fails to import does not stop the others.
                Step([&] { files->ImportFile((images / File1.List(i)).string()); });
            }
        });
        // The paste comes after the import and happens only when the table file was read.
        AModule::PasteAtSelection(*html);
    }
    // Unloads even when the favourite's table could not be read.
    Unload();
}

void frmInsertFavTab::Command2_Click() {
    if (tabrix::tables::ConfirmAndDeleteFavourite(
            List1, [this](std::int32_t position) { return List2.List(position); })) {
        LoadFavouriteList();
    }
}

void frmInsertFavTab::Command3_Click() {
    Unload();
}
