// The tick count: milliseconds as an unsigned 32-bit counter that wraps after about 49.7 days.
//
// The counter reads an injectable clock. The real clock counts from the start of the process;
// the virtual clock stands still until it is told to move (a script's `wait MS`, or a test), so
// timer loops and hover ticks run the same way on every run.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace tabrix::win {

class Clock {
  public:
    virtual ~Clock() = default;
    // The current tick count.
    virtual std::uint32_t Now() = 0;
    // True for a clock that moves only when told to.
    virtual bool IsVirtual() const = 0;
};

// Milliseconds of the system's steady clock since this object was made, plus a start value
// (so a test can start it just below the wrap).
class RealClock : public Clock {
  public:
    explicit RealClock(std::uint32_t start = 0);
    std::uint32_t Now() override;
    bool IsVirtual() const override { return false; }

  private:
    std::chrono::steady_clock::time_point origin_;
    std::uint32_t start_;
};

class VirtualClock : public Clock {
  public:
    explicit VirtualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t Now() override { return now_; }
    bool IsVirtual() const override { return true; }
    void Set(std::uint32_t tick) { now_ = tick; }
    // Moves the clock on; the counter wraps modulo 2^32 as the real one does.
    void Advance(std::uint32_t ms) { now_ += ms; }

  private:
    std::uint32_t now_;
};

// The clock behind GetTickCount. Setting nullptr puts back a real clock. Returns the old one.
std::shared_ptr<Clock> SetClock(std::shared_ptr<Clock> clock);
Clock& CurrentClock();

std::uint32_t GetTickCount();

// Milliseconds from `earlier` to `later`, taken modulo 2^32, so a wrap in between still gives
// the true elapsed time.
constexpr std::uint32_t TicksBetween(std::uint32_t earlier, std::uint32_t later) {
    return later - earlier;
}

}  // namespace tabrix::win
