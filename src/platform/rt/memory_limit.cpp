/*
 * Gives the process's memory ceiling, the lower of its soft address-space and data limits read
 * anew on each call, unless a test's own value, or a test's "none", held in one atomic takes their
 * place.
 */
#include "platform/rt/memory_limit.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>

namespace tabrix::rt {
namespace {

constexpr std::uint64_t kNone = ~std::uint64_t{0};
// The two highest 64-bit values are markers, not limits; SetMemoryLimitForTests clamps a test's
// limit to kSystems - 1 so it never reads as either.
constexpr std::uint64_t kSystems = kNone - 1;

// kSystems: read the system's limits; kNone: a test said there is none; else a test's limit.
std::atomic<std::uint64_t> g_forTests{kSystems};

std::optional<std::uint64_t> SoftLimit(int resource) {
    rlimit limit{};
    // A failed call and an unlimited soft value both count as no limit.
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

std::optional<std::uint64_t> MemoryLimit() {
    const std::uint64_t forTests = g_forTests.load();
    if (forTests != kSystems) {
        return forTests == kNone ? std::nullopt : std::optional<std::uint64_t>(forTests);
    }
    const auto space = SoftLimit(RLIMIT_AS);
    const auto data = SoftLimit(RLIMIT_DATA);
    if (space && data) {
        return std::min(*space, *data);
    }
    return space ? space : data;
}

void SetMemoryLimitForTests(std::optional<std::uint64_t> limit) {
    g_forTests.store(limit ? std::min(*limit, kSystems - 1) : kNone);
}

void UseSystemMemoryLimit() {
    g_forTests.store(kSystems);
}

}  // namespace tabrix::rt
