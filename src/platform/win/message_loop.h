// The window-message queue of the one user-interface thread, and the loops that wait on it.
//
// Author actions become messages: acting on a control posts what the platform would deliver
// (focus changes are sent at once, clicks, keys and mouse events are posted) and then lets the
// pending messages run. DoEvents runs the messages queued when it was called. A loop that waits
// (a modal dialog, a timer loop between its ticks) takes the next step of the input source when
// nothing is queued; when the source has ended, the loop fails with an error naming what waited,
// so nothing ever hangs.
//
// Virtual time: with the virtual clock, `Wait(ms)` inside a timer loop hands the time to that
// loop, which moves the clock on only up to its next tick, so a `wait 1000` under a 400 ms timer
// gives two ticks. Anywhere else the clock moves on at once. With the real clock, Wait sleeps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tabrix::win {

using Message = std::function<void()>;

// Queues a message; it runs on the user-interface thread at the next DoEvents or in a waiting
// loop. Safe to call from any thread (a waiting loop blocks on the queue and wakes for it).
void PostMessage(Message message);
std::size_t PendingMessages();
// Drops every queued message (tests start clean).
void ClearMessages();

// Runs the messages that are queued now; messages posted while they run wait for the next call.
// Returns how many ran.
std::size_t DoEvents();

// Moves time on by `ms` (a script's `wait MS`), as described above.
void Wait(std::uint32_t ms);

// Time given by Wait to a timer loop and not yet used by it.
std::uint64_t PendingVirtualTime();

// What a loop that waits for input is, for the loop stack and error messages.
enum class LoopKind { kModal, kTimer };

// Marks a waiting loop for its whole life (RAII): which loop is innermost decides who gets the
// time of a Wait. A timer loop that ends hands the time it did not use back to the clock.
class LoopScope {
  public:
    LoopScope(LoopKind kind, std::string what);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

    const std::string& what() const { return what_; }
    LoopKind kind() const { return kind_; }

    // Returns once a message is queued or a step of input has been taken. Fails with
    // rt::Error(kErrNoInput) when the input source has ended.
    void WaitForInput();
    // Returns at once when a message is queued or the tick count has reached `tick` (compared
    // modulo 2^32); else uses time handed over by Wait, or takes a step of input, or blocks on
    // the message queue until the tick (real clock). Fails like WaitForInput.
    void WaitUntilTick(std::uint32_t tick);

  private:
    LoopKind kind_;
    std::string what_;
};

// The number of waiting loops on the stack (0 at the top level).
std::size_t LoopDepth();

// A timer loop as used by timer objects that raise their event every interval:
//   win::TimerLoop loop("timer Hover Timer");
//   while (enabled) { ...fire when due...; win::DoEvents(); if (!enabled) break;
//                     loop.WaitUntilTick(last + interval); }
class TimerLoop : public LoopScope {
  public:
    explicit TimerLoop(std::string what) : LoopScope(LoopKind::kTimer, std::move(what)) {}
};

}  // namespace tabrix::win
