/*
 * Runs the confirm-and-delete step shared by the favourite-table dialogs against the store in the
 * add-in folder. Every message box and list read runs in its own Step.
 */
#include "tables/dialogs/favourite_deletion.h"

#include <string>

#include "addin/shared/AModule.h"
#include "platform/rt/error.h"
#include "platform/win/message_box.h"
#include "tables/dialogs/store_messages.h"

namespace tabrix::tables {

namespace win = tabrix::win;

FavTablesStore AddinFavouriteTables() {
    return FavTablesStore(AModule::AddinFolder());
}

bool ConfirmAndDeleteFavourite(const win::ListBox& favourites, const ListedLine& listedLine) {
    const std::int32_t selected = favourites.ListIndex();
    const std::string title(kMessageTitle);
    if (selected < 0) {
        tabrix::rt::Step([&] {
            win::MsgBox(std::string(kSelectBeforeDeletingMessage), win::MsgBoxStyle::Information,
                        title);
        });
        return false;
    }
    // Starts at No, so a message box that fails to show counts as a refusal and nothing is
    // deleted.
    std::int32_t answer = win::MsgBoxResult::No;
    tabrix::rt::Step([&] {
        answer = win::MsgBox(std::string(kConfirmDeletingMessage),
                             win::MsgBoxStyle::YesNo + win::MsgBoxStyle::Question, title);
    });
    if (answer != win::MsgBoxResult::Yes) {
        return false;
    }
    std::string line;
    // The line comes from the dialog's callback. If that call fails, line stays empty and the
    // store is asked to delete an empty line.
    tabrix::rt::Step([&] { line = listedLine(selected); });
    // The store keeps every other favourite whatever step of the deletion fails.
    const StoreResult deleted = AddinFavouriteTables().Delete(selected, line);
    if (!deleted) {
        std::string name;
        tabrix::rt::Step([&] { name = favourites.List(selected); });
        ShowStoreFailure(StoreItem::FavouriteTable, StoreAction::Delete, name, deleted.Reason);
    }
    // Returns true even after a failed deletion, so the caller lists the favourites again from the
    // file.
    return true;
}

}  // namespace tabrix::tables
