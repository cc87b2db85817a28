// Messages the table dialogs show about their stores, all with the title "Tabrix".
#pragma once

#include <string_view>

namespace tables {

inline constexpr std::string_view kMessageTitle = "Tabrix";
inline constexpr std::string_view kInvalidNameMessage =
    "Name given is invalid. Please use Alpha/Numeric values in naming.";
inline constexpr std::string_view kSelectBeforeDeletingMessage =
    "An item must be selected before deleting.";
inline constexpr std::string_view kConfirmDeletingMessage =
    "Are you sure about deleting this item?";

}  // namespace tables
