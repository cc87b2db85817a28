// The memory the process may have, as the system limits it.
#pragma once

#include <cstdint>
#include <optional>

namespace tabrix::rt {

// The lower of the process's address-space and data limits (their soft values), in bytes;
// nothing when neither is set.
std::optional<std::uint64_t> MemoryLimit();

// For tests: a limit in place of the system's (nothing: no limit at all), until
// UseSystemMemoryLimit.
void SetMemoryLimitForTests(std::optional<std::uint64_t> limit);
void UseSystemMemoryLimit();

}  // namespace tabrix::rt
