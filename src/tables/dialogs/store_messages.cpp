/*
 * Builds and shows the message for a favourite table or configuration that could not be saved or
 * deleted.
 */
#include "tables/dialogs/store_messages.h"

#include "platform/rt/error.h"
#include "platform/win/message_box.h"

namespace tabrix::tables {

std::string StoreFailureMessage(StoreItem item, StoreAction action, std::string_view name,
                                std::string_view reason) {
    // For example, FavouriteTable, Save, "Grid" and "disk full" give: The favourite table "Grid"
    // could not be saved: disk full.
    std::string message =
        item == StoreItem::FavouriteTable ? "The favourite table \"" : "The configuration \"";
    message += name;
    message +=
        action == StoreAction::Save ? "\" could not be saved: " : "\" could not be deleted: ";
    message += reason;
    message += ".";
    return message;
}

void ShowStoreFailure(StoreItem item, StoreAction action, std::string_view name,
                      std::string_view reason) {
    // This runs as an rt::Step, so a message box that fails is passed over instead of being thrown
    // from here.
    tabrix::rt::Step([&] {
        tabrix::win::MsgBox(StoreFailureMessage(item, action, name, reason),
                            tabrix::win::MsgBoxStyle::Critical, std::string(kMessageTitle));
    });
}

}  // namespace tabrix::tables
