// The deletion both favourite-table dialogs run from their "-" button, and the store they share
// in the add-in folder.
#pragma once

#include <cstdint>

#include "platform/win/list_box.h"
#include "tables/stores/fav_tables_store.h"

namespace tabrix::tables {

// The favourite tables kept in the add-in folder.
FavTablesStore AddinFavouriteTables();

// Deletes the favourite selected in the dialog's list of favourites after the author confirms:
// with nothing selected it says "An item must be selected before deleting." and stops;
// otherwise it asks "Are you sure about deleting this item?" and deletes only on Yes. A deletion
// that fails says so ('The favourite table "NAME" could not be deleted: REASON.'). Returns true
// when the author confirmed, so the dialog lists the favourites again, whatever the deletion
// achieved.
bool ConfirmAndDeleteFavourite(const tabrix::win::ListBox& favourites);

}  // namespace tabrix::tables
