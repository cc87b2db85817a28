// A stored table configuration applied to a table already in the page: its background colour
// and image, its border size and colours, its cell padding and spacing. Alignment, width, the
// numbers of rows and columns and the cells' alignments stay as the table has them.
//
// Table Effects lists the configurations by its own rule: a record marked deleted ("GMDELETED"
// in its image field, as the store marks them) or named with blanks only is left out. Listing
// and locating use this one rule, so each entry applies the record it was listed from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page/element.h"
#include "tables/stores/fav_config_store.h"

namespace tabrix::tables {

inline constexpr std::string_view kNoConfigSelectedMessage =
    "An item must be selected before the configuration can be set..";
inline constexpr std::string_view kConfigNotLocatedMessage =
    "An unknown error seemed to have occured locating the data for this configuration.";

// The entries of Table Effects' list, in file order: the trimmed names of the records the rule
// above keeps. A missing or unreadable file gives none.
std::vector<FavConfigEntry> EffectConfigList(const FavConfigStore& store);

// The record that the entry at `position` (from 0), showing `name`, stands for, read afresh.
// The store may have changed since the list was made (the dialog stays open while configurations
// are saved and deleted): when the record now at that place is named otherwise, the first
// record of that name is taken; nothing when the file holds no such configuration any more.
std::optional<FavTableRecord> LocateEffectConfig(const FavConfigStore& store, std::int32_t position,
                                                 std::string_view name);

// Every row of the table and every cell of those rows loses its own colour and background image
// (written by member name).
void ClearRowAndCellColours(tabrix::page::Element* table);

// Copies the files of the configuration's image folder into the open page's web folder, never
// replacing a file of the same name there. Nothing happens when the name reaches no folder,
// the folder is missing, or no web is open.
void ImportConfigImages(const FavConfigStore& store, std::string_view name);

// Sets the table's background image (a reference to the record's picture file), background colour,
// border, border colours, cell padding and cell spacing from the record, in this order.
void SetTableFromConfig(tabrix::page::Element* table, const FavTableRecord& record);

}  // namespace tabrix::tables
