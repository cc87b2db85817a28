// The deletion both favourite-table dialogs run from their "-" button, and the store they share
// in the add-in folder.
#pragma once

#include <cstdint>

#include "tables/fav_tables_store.h"

namespace tables {

// The favourite tables kept in the add-in folder.
FavTablesStore AddinFavouriteTables();

// Deletes the favourite listed at `selected` (-1: none) after the author confirms: with nothing
// selected it says "An item must be selected before deleting." and stops; otherwise it asks
// "Are you sure about deleting this item?" and deletes only on Yes. Returns true when the
// author confirmed, so the dialog lists the favourites again, whatever the deletion achieved.
bool ConfirmAndDeleteFavourite(std::int32_t selected);

}  // namespace tables
