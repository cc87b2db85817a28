/*
 * Keeps the one clock behind GetTickCount in a shared slot, a real clock from first use until
 * replaced.
 */
#include "platform/win/clock.h"

#include <utility>

namespace tabrix::win {

RealClock::RealClock(std::uint32_t start)
    : origin_(std::chrono::steady_clock::now()), start_(start) {}

std::uint32_t RealClock::Now() {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - origin_);
    // Elapsed milliseconds are truncated to 32 bits and added modulo 2^32: a start of 0xFFFFFFF0
    // plus 32 ms gives 16.
    return start_ + static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed.count()));
}

namespace {

std::shared_ptr<Clock>& Slot() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}

}  // namespace

std::shared_ptr<Clock> SetClock(std::shared_ptr<Clock> clock) {
    if (!clock) {
        clock = std::make_shared<RealClock>();
    }
    return std::exchange(Slot(), std::move(clock));
}

Clock& CurrentClock() {
    return *Slot();
}

std::uint32_t GetTickCount() {
    return Slot()->Now();
}

}  // namespace tabrix::win
