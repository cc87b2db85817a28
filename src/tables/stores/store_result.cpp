/*
 * Turns a caught runtime error into a failed result, using a lock refusal's own reason in place of
 * the text for its error number.
 */
#include "tables/stores/store_result.h"

#include "platform/rt/file_system.h"
#include "tables/stores/store_files.h"

namespace tabrix::tables {

StoreResult StoreResult::Failed(const tabrix::rt::Error& error) {
    if (const auto* refused = dynamic_cast<const StoreLockRefused*>(&error)) {
        return Failed(refused->Reason());
    }
    return Failed(tabrix::rt::FileErrorText(error.number()));
}

}  // namespace tabrix::tables
