// The hover timer: raises OnTimer at a fixed interval without any system timer.
//
// Enabling it runs its loop inside the caller's own call: the loop raises OnTimer every Interval
// milliseconds of the tick count, lets the pending window messages run on every pass, and ends
// only when code running inside it (an OnTimer handler, or any event handler that the message
// pumping dispatches) disables the timer or writes an Interval below 1. Between passes the loop
// waits for the next message or the next tick, whichever comes first, instead of spinning.
//
// Every member may be called while the timer's own loop is on the call stack; enabling it again
// from inside starts a nested loop, and one disable ends them all. Destroying the timer inside
// its loop disables it, and the loop returns without touching the destroyed object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/event.h"

class MobrinTimer {
  public:
    MobrinTimer();
    ~MobrinTimer();
    MobrinTimer(const MobrinTimer&) = delete;
    MobrinTimer& operator=(const MobrinTimer&) = delete;

    bool Enabled() const { return state_->Enabled; }
    // Stores the flag, restarts the interval and runs the loop (which returns at once for False).
    void Enabled(bool vEnabled);

    std::int32_t Interval() const { return state_->Interval; }
    // Below 1: Interval 0 and the timer stops. Otherwise stores it, restarts the interval and
    // runs the loop.
    void Interval(std::int32_t vInterval);

    const std::string& Name() const { return state_->Name; }
    // An empty name leaves the name as it is.
    void Name(const std::string& vName);

    tabrix::win::Event<> OnTimer;

  private:
    struct State {
        bool Enabled = false;
        std::int32_t Interval = 400;
        // Tick count at the last firing; meaningful only once Started.
        std::uint32_t LastTick = 0;
        bool Started = false;
        std::string Name = "HoverTimer";
    };

    void RunLoop();

    // Shared with running loops, which outlive the timer when a handler destroys it.
    std::shared_ptr<State> state_;
};
