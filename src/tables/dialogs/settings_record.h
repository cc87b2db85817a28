// The Insert Table dialog's settings as a stored configuration record, and back: the bridge
// between the dialog's controls (TableSettings) and the store's records (FavTableRecord).
#pragma once

#include <string_view>

#include "tables/page/table_html.h"
#include "tables/stores/fav_table_record.h"

namespace tabrix::tables {

// A new record from the Insert Table dialog's settings, named as typed. The image field is left
// unset: the save decides it.
FavTableRecord RecordFromSettings(const TableSettings& settings, std::string_view name);

// A stored record written back into the dialog's settings (everything but the name and the
// selection options).
void LoadRecordIntoSettings(const FavTableRecord& record, TableSettings& settings);

}  // namespace tabrix::tables
