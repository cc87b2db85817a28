// Messages the table dialogs show about their stores, all with the title "Tabrix".
#pragma once

#include <string>
#include <string_view>

namespace tabrix::tables {

inline constexpr std::string_view kMessageTitle = "Tabrix";
inline constexpr std::string_view kInvalidNameMessage =
    "Name given is invalid. Please use Alpha/Numeric values in naming.";
inline constexpr std::string_view kSelectBeforeDeletingMessage =
    "An item must be selected before deleting.";
inline constexpr std::string_view kConfirmDeletingMessage =
    "Are you sure about deleting this item?";
// The reason given when "Add" cannot rewrite a copy of the table.
inline constexpr std::string_view kTableNotCopiedReason = "the table could not be copied";

// The stores a failure message names.
enum class StoreItem { FavouriteTable, Configuration };
enum class StoreAction { Save, Delete };

// 'The favourite table "NAME" could not be saved: REASON.' and its kin.
std::string StoreFailureMessage(StoreItem item, StoreAction action, std::string_view name,
                                std::string_view reason);
// Shows that message (critical icon, title "Tabrix").
void ShowStoreFailure(StoreItem item, StoreAction action, std::string_view name,
                      std::string_view reason);

}  // namespace tabrix::tables
