/*
 * Keeps one process-wide message queue, guarded by a mutex and a condition variable, together with
 * a stack of the waiting loops now alive and a count of virtual time handed to timer loops.
 * PostMessage fills the queue from any thread, while DoEvents and the LoopScope waits drain or
 * watch it on the user-interface thread. Wait looks at the clock kind and the innermost loop to
 * choose between sleeping, banking time for a timer loop and advancing the virtual clock.
 * WaitUntilTick spends banked time in steps no longer than the distance to its tick, and a timer
 * scope that ends passes any rest on to the clock.
 */
#include "platform/win/message_loop.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rt/error.h"
#include "platform/win/clock.h"
#include "platform/win/input_fault.h"
#include "platform/win/input_source.h"

namespace tabrix::win {
namespace {

// How long a loop blocks on the queue before it asks an idle source again.
constexpr std::uint32_t kIdleRetryMs = 100;

// The condition variable is notified after each push, so a loop blocked in BlockOnQueue wakes
// early instead of sleeping out its full wait.
struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<Message> messages;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// The innermost loop is last: each LoopScope pushes itself when built and removes itself when
// destroyed, so the back entry decides who receives the time of a Wait.
std::vector<LoopScope*>& Loops() {
    static std::vector<LoopScope*> loops;
    return loops;
}

// Milliseconds banked by Wait for the innermost timer loop; WaitUntilTick spends them and the
// ending scope hands the rest to the clock.
std::uint64_t& HandedTime() {
    static std::uint64_t time = 0;
    return time;
}

// Blocks until a message is queued or `ms` have passed.
void BlockOnQueue(std::uint32_t ms) {
    Queue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    // The predicate returns at once if something is already queued and guards against spurious
    // wakeups.
    q.posted.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !q.messages.empty(); });
}

// A wrap-aware test: the unsigned difference read as signed is non-negative when now is at or past
// tick, within half of 2^32; for example, now 5 and tick 0xFFFFFFF0 differ by 21, so the tick
// counts as reached.
bool Reached(std::uint32_t now, std::uint32_t tick) {
    return static_cast<std::int32_t>(now - tick) >= 0;
}

// Records the text through NoteInputFault before throwing kErrNoInput with the same text.
[[noreturn]] void FailNoInput(const std::string& what) {
    const std::string message = "the input ended while " + what + " was waiting for it";
    NoteInputFault(message);
    throw rt::Error(rt::kErrNoInput, message);
}

}  // namespace

void PostMessage(Message message) {
    Queue& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        q.messages.push_back(std::move(message));
    }
    // Notifies after the lock is released, so a woken waiter can take the mutex at once.
    q.posted.notify_all();
}

std::size_t PendingMessages() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.messages.size();
}

void ClearMessages() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.messages.clear();
}

std::size_t DoEvents() {
    // The count is taken up front, so messages posted by the running ones wait for the next call:
    // with 3 queued, where the first posts one more, 3 run and 1 stays.
    std::size_t count = PendingMessages();
    std::size_t ran = 0;
    while (ran < count) {
        Message message;
        {
            Queue& q = TheQueue();
            std::lock_guard lock(q.mutex);
            // The queue can shrink meanwhile, for instance through ClearMessages, so the loop
            // stops early rather than run past the end.
            if (q.messages.empty()) {
                break;
            }
            message = std::move(q.messages.front());
            q.messages.pop_front();
        }
        ++ran;
        // An empty function is skipped but still counted as run.
        if (message) {
            message();
        }
    }
    return ran;
}

void Wait(std::uint32_t ms) {
    Clock& clock = CurrentClock();
    auto* virtualClock = dynamic_cast<VirtualClock*>(&clock);
    // Any clock other than the virtual one really sleeps for the whole time.
    if (virtualClock == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // Under an innermost timer loop the time is banked instead of applied, so WaitUntilTick can
    // release it one tick at a time.
    if (!Loops().empty() && Loops().back()->kind() == LoopKind::kTimer) {
        HandedTime() += ms;
        return;
    }
    virtualClock->Advance(ms);
}

std::uint64_t PendingVirtualTime() {
    return HandedTime();
}

std::size_t LoopDepth() {
    return Loops().size();
}

LoopScope::LoopScope(LoopKind kind, std::string what) : kind_(kind), what_(std::move(what)) {
    Loops().push_back(this);
}

LoopScope::~LoopScope() {
    auto& loops = Loops();
    auto it = std::find(loops.begin(), loops.end(), this);
    if (it != loops.end()) {
        loops.erase(it);
    }
    // Time handed to this timer loop that it did not use still passes.
    if (kind_ == LoopKind::kTimer && (loops.empty() || loops.back()->kind() != LoopKind::kTimer)) {
        // The bank is reset to zero here; with a real clock the rest is simply dropped.
        std::uint64_t rest = std::exchange(HandedTime(), 0);
        if (auto* clock = dynamic_cast<VirtualClock*>(&CurrentClock())) {
            clock->Advance(static_cast<std::uint32_t>(rest));
        }
    }
}

void LoopScope::WaitForInput() {
    for (;;) {
        // Queued messages come first: the caller runs them before any input is taken.
        if (PendingMessages() > 0) {
            return;
        }
        std::shared_ptr<InputSource> source = CurrentInputSource();
        // No time limit is given to the source here.
        switch (source->Next(what_, std::nullopt)) {
            case InputStatus::kTaken:
                return;
            case InputStatus::kExhausted:
                FailNoInput(what_);
            // An idle source is asked again after at most 100 ms, or sooner when a message is
            // posted.
            case InputStatus::kIdle:
                BlockOnQueue(kIdleRetryMs);
                break;
        }
    }
}

void LoopScope::WaitUntilTick(std::uint32_t tick) {
    for (;;) {
        if (PendingMessages() > 0) {
            return;
        }
        Clock& clock = CurrentClock();
        const std::uint32_t now = clock.Now();
        if (Reached(now, tick)) {
            return;
        }
        const std::uint32_t remaining = TicksBetween(now, tick);
        auto* virtualClock = dynamic_cast<VirtualClock*>(&clock);
        // Banked time is spent only up to the tick: with 1000 ms banked and the tick 400 ms away,
        // the clock moves 400, 600 stay banked, and the next pass finds the tick reached.
        if (virtualClock != nullptr && HandedTime() > 0) {
            const std::uint32_t step =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(HandedTime(), remaining));
            HandedTime() -= step;
            virtualClock->Advance(step);
            // Goes round again to re-read the clock and check for messages before anything else.
            continue;
        }
        std::shared_ptr<InputSource> source = CurrentInputSource();
        // The distance to the tick is handed to the source as its limit.
        switch (source->Next(what_, remaining)) {
            case InputStatus::kTaken:
                return;
            case InputStatus::kExhausted:
                FailNoInput(what_);
            case InputStatus::kIdle:
                // With a real clock, the loop blocks until the tick or until the next post.
                if (virtualClock == nullptr) {
                    BlockOnQueue(remaining);
                } else {
                    // The virtual clock moves only by Wait: block a while on the queue only.
                    BlockOnQueue(kIdleRetryMs);
                }
                break;
        }
    }
}

}  // namespace tabrix::win
