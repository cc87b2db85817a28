// What a store's save or deletion reports to its dialog.
#pragma once

#include <string>
#include <utility>

#include "platform/rt/error.h"

namespace tabrix::tables {

// What a save or deletion of a store achieved: done, or failed for a reason, having left the
// store as it was.
struct StoreResult {
    bool Done = true;
    std::string Reason;

    static StoreResult Failed(std::string reason) { return StoreResult{false, std::move(reason)}; }
    // The reason a file error gives: the text of its number ("Disk full", "Permission denied").
    static StoreResult Failed(const tabrix::rt::Error& error);
    explicit operator bool() const { return Done; }
};

}  // namespace tabrix::tables
