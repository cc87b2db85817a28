/*
 * Runs the confirm-then-delete sequence for a selected favourite table against a store that is
 * built fresh from the add-in folder on each call.
 */
#include "tables/favourite_deletion.h"

#include <string>

#include "addin/AModule.h"
#include "platform/rt/error.h"
#include "platform/win/message_box.h"
#include "tables/store_messages.h"

namespace tables {

namespace win = tabrix::win;

FavTablesStore AddinFavouriteTables() {
    return FavTablesStore(AModule::AddinFolder());
}

bool ConfirmAndDeleteFavourite(std::int32_t selected) {
    const std::string title(kMessageTitle);
    if (selected < 0) {
        tabrix::rt::Step([&] {
            win::MsgBox(std::string(kSelectBeforeDeletingMessage), win::vbInformation, title);
        });
        return false;
    }
    // The answer starts as No, so a confirmation box that fails under Step leaves the favourite
    // undeleted.
    std::int32_t answer = win::vbNo;
    tabrix::rt::Step([&] {
        answer = win::MsgBox(std::string(kConfirmDeletingMessage), win::vbYesNo + win::vbQuestion,
                             title);
    });
    if (answer != win::vbYes) {
        return false;
    }
    // The store keeps every other favourite whatever step of the deletion fails.
    tabrix::rt::Step([&] { AddinFavouriteTables().Delete(selected); });
    // Returns true even if the deletion failed inside Step, so the dialog lists again whatever the
    // store now holds.
    return true;
}

}  // namespace tables
