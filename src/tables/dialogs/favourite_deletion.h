// The deletion both favourite-table dialogs run from their "-" button, and the store they share
// in the add-in folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/list_box.h"
#include "tables/stores/fav_tables_store.h"

namespace tabrix::tables {

// The favourite tables kept in the add-in folder.
FavTablesStore AddinFavouriteTables();

// The whole index line a dialog listed at a position of its list.
using ListedLine = std::function<std::string(std::int32_t position)>;

// Deletes the favourite selected in the dialog's list of favourites after the author confirms:
// with nothing selected it says "An item must be selected before deleting." and stops;
// otherwise it asks "Are you sure about deleting this item?" and deletes only on Yes the index
// line the entry was listed from (`listedLine`), wherever another editor's change has moved it.
// A deletion that fails, or finds that line gone, says so ('The favourite table "NAME" could not
// be deleted: REASON.'). Returns true when the author confirmed, so the dialog lists the
// favourites again, whatever the deletion achieved.
bool ConfirmAndDeleteFavourite(const tabrix::win::ListBox& favourites,
                               const ListedLine& listedLine);

}  // namespace tabrix::tables
