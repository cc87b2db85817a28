#include "tables/stores/store_result.h"

#include "platform/rt/file_system.h"

namespace tabrix::tables {

StoreResult StoreResult::Failed(const tabrix::rt::Error& error) {
    return Failed(tabrix::rt::FileErrorText(error.number()));
}

}  // namespace tabrix::tables
