/*
 * Tests MobrinTimer, a hover timer whose Enabled(true) runs a message loop inside the call. The
 * fixture installs a virtual clock at tick 1000 and a queue input source. Each queued item (mostly
 * a Wait) advances time, and OnTimer fires once per interval meanwhile. Enabled(true) returns only
 * after the timer is turned off: by a handler, an input item, a posted message, an interval below
 * 1, or destroying the timer. If input runs out while the timer is still on, it throws rt::Error
 * with kErrNoInput. TearDown removes clock, source and pending messages so no state reaches the
 * next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colour/dialog/MobrinTimer.h"
#include "platform/rt/error.h"
#include "platform/win/clock.h"
#include "platform/win/input_source.h"
#include "platform/win/message_loop.h"

namespace {

namespace win = tabrix::win;
using Ticks = std::vector<std::uint32_t>;

class HoverTimer : public testing::Test {
  protected:
    void SetUp() override { Start(1000); }
    void TearDown() override {
        win::SetClock(nullptr);
        win::SetInputSource(nullptr);
        win::ClearMessages();
    }
    // A test can call this again to restart at another tick; it replaces the clock and source set
    // up by SetUp.
    void Start(std::uint32_t tick) {
        clock = std::make_shared<win::VirtualClock>(tick);
        win::SetClock(clock);
        source = std::make_shared<win::QueueSource>();
        win::SetInputSource(source);
        win::ClearMessages();
    }
    // Records the tick count of every OnTimer and runs `then` after it with the event's number.
    void Record(std::function<void(std::size_t)> then = nullptr) {
        // `then` is captured by value because Record's parameter is gone when the timer fires.
        timer.OnTimer = [this, then] {
            fired.push_back(win::GetTickCount());
            if (then) {
                // The count is 1-based, since `fired` already holds this event.
                then(fired.size());
            }
        };
    }

    std::shared_ptr<win::VirtualClock> clock;
    std::shared_ptr<win::QueueSource> source;
    MobrinTimer timer;
    Ticks fired;
};

TEST_F(HoverTimer, StartsDisabledAt400Milliseconds) {
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 400);
    EXPECT_EQ(timer.Name(), "HoverTimer");
}

TEST_F(HoverTimer, EnablingRunsUntilSomethingInsideDisablesIt) {
    Record();
    // Trace: enabled at 1000, the Wait runs to 2000 with events at 1400 and 1800, then the next
    // item turns the timer off.
    source->Push([] { win::Wait(1000); });
    source->Push([this] { timer.Enabled(false); });
    timer.Enabled(true);
    // the first event an interval after enabling, not at once
    EXPECT_EQ(fired, (Ticks{1400, 1800}));
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(win::GetTickCount(), 2000u);
    EXPECT_EQ(win::LoopDepth(), 0u);
}

TEST_F(HoverTimer, AHandlerThatDisablesEndsTheLoop) {
    Record([this](std::size_t n) {
        if (n == 3) {
            timer.Enabled(false);
        }
    });
    // The long Wait is cut short: the third event at 2200 turns the timer off and the loop ends.
    source->Push([] { win::Wait(10000); });
    timer.Enabled(true);
    EXPECT_EQ(fired, (Ticks{1400, 1800, 2200}));
}

TEST_F(HoverTimer, APendingMessageRunsOnThePassAndCanStopTheTimer) {
    Record();
    // A posted message runs on the first pass, before any waiting, so nothing fires and the clock
    // stays at 1000.
    win::PostMessage([this] { timer.Enabled(false); });
    timer.Enabled(true);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(win::GetTickCount(), 1000u);
}

struct StopCase {
    std::int32_t interval;
};
class IntervalBelowOne : public HoverTimer, public testing::WithParamInterface<StopCase> {};

TEST_P(IntervalBelowOne, WrittenWhileRunningStopsTheTimer) {
    // Any value below 1, even INT32_MIN, is stored as 0 and stops the timer after the first event
    // at 1400.
    Record([this](std::size_t) { timer.Interval(GetParam().interval); });
    source->Push([] { win::Wait(1000); });
    timer.Enabled(true);
    EXPECT_EQ(fired, (Ticks{1400}));
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, IntervalBelowOne,
                         testing::Values(StopCase{0}, StopCase{-1}, StopCase{INT32_MIN}));

TEST_F(HoverTimer, IntervalWrittenWhileDisabledIsStoredAndReturnsAtOnce) {
    Record();
    source->Push([] { win::Wait(1000); });
    timer.Interval(250);
    EXPECT_EQ(timer.Interval(), 250);
    EXPECT_FALSE(timer.Enabled());
    // Writing the interval while disabled asks for no input, so the queued Wait is still there; -5
    // is stored as 0.
    EXPECT_EQ(source->size(), 1u);  // no input was asked for
    timer.Interval(-5);
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_TRUE(fired.empty());
}

TEST_F(HoverTimer, IntervalWrittenWhileRunningRestartsWithTheNewInterval) {
    Record([this](std::size_t n) {
        if (n == 1) {
            // The new loop runs on 100 ms from 1400, giving 1500 and 1600. The third event turns
            // off both loops.
            timer.Interval(100);  // a nested loop, on the new interval
        } else if (n == 3) {
            timer.Enabled(false);
        }
    });
    source->Push([] { win::Wait(1000); });
    timer.Enabled(true);
    EXPECT_EQ(fired, (Ticks{1400, 1500, 1600}));
    EXPECT_EQ(win::LoopDepth(), 0u);
}

TEST_F(HoverTimer, EmptyNameKeepsThePreviousName) {
    timer.Name("Hover Timer");
    timer.Name("");
    EXPECT_EQ(timer.Name(), "Hover Timer");
}

TEST_F(HoverTimer, ASlowHandlerGetsTheNextEventAfterOneMorePassWithoutCatchingUp) {
    std::vector<std::string> order;
    timer.OnTimer = [&] {
        order.push_back("tick " + std::to_string(win::GetTickCount()));
        if (order.size() == 1) {
            // Trace: the first event at 1400 moves the clock to 2400 and posts a message. The
            // message runs on the next pass, then one event at 2400 without catching up 1800 and
            // 2200, then 2800.
            clock->Advance(1000);  // the handler takes 1000 ms
            win::PostMessage([&] { order.push_back("message"); });
        }
        if (order.size() >= 4) {
            timer.Enabled(false);
        }
    };
    source->Push([] { win::Wait(5000); });
    timer.Enabled(true);
    EXPECT_EQ(order, (std::vector<std::string>{"tick 1400", "message", "tick 2400", "tick 2800"}));
}

struct WrapCase {
    std::uint32_t start;
    Ticks expected;
};
class TickCount : public HoverTimer, public testing::WithParamInterface<WrapCase> {};

// Elapsed time uses unsigned wraparound. For example, 0xFFFFFF00 + 400 (0x190) wraps to 0x90, and
// 0x90 + 0x190 = 0x220.
TEST_P(TickCount, EveryStartGivesTheTrueElapsedTime) {
    Start(GetParam().start);
    Record([this](std::size_t n) {
        if (n == 2) {
            timer.Enabled(false);
        }
    });
    source->Push([] { win::Wait(1000); });
    timer.Enabled(true);
    EXPECT_EQ(fired, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TickCount,
    testing::Values(WrapCase{0xFFFFFF00u, {0x00000090u, 0x00000220u}},  // wraps before the 1st
                    WrapCase{0xFFFFFE00u, {0xFFFFFF90u, 0x00000120u}},  // wraps between them
                    WrapCase{0u, {400u, 800u}}));  // a count of 0 is a tick like any other

TEST_F(HoverTimer, EnablingAgainInsideNestsAndOneDisableEndsBoth) {
    std::size_t depth = 0;
    Record([&](std::size_t n) {
        depth = std::max(depth, win::LoopDepth());
        if (n == 1) {
            // Enabling again from inside the handler nests a second loop (depth 2). Events keep
            // the same 400 ms spacing, and one disable at 2200 ends both loops.
            timer.Enabled(true);
        } else if (n == 3) {
            timer.Enabled(false);
        }
    });
    source->Push([] { win::Wait(5000); });
    timer.Enabled(true);
    EXPECT_EQ(fired, (Ticks{1400, 1800, 2200}));
    EXPECT_EQ(depth, 2u);
    EXPECT_EQ(win::LoopDepth(), 0u);
}

TEST_F(HoverTimer, DestroyingTheTimerInsideItsHandlerEndsTheLoop) {
    auto owned = std::make_unique<MobrinTimer>();
    // The raw pointer is kept because `owned` is reset inside the handler. The loop must stop
    // after that single event and leave no loop running.
    MobrinTimer* raw = owned.get();
    int events = 0;
    owned->OnTimer = [&] {
        ++events;
        owned.reset();
    };
    source->Push([] { win::Wait(1000); });
    raw->Enabled(true);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(win::LoopDepth(), 0u);
}

TEST_F(HoverTimer, DestroyingTheTimerFromInputWhileWaitingEndsTheLoop) {
    auto owned = std::make_unique<MobrinTimer>();
    MobrinTimer* raw = owned.get();
    int events = 0;
    owned->OnTimer = [&] { ++events; };
    // This input item destroys the timer before any event is due.
    source->Push([&] { owned.reset(); });
    raw->Enabled(true);
    EXPECT_EQ(events, 0);
}

TEST_F(HoverTimer, InputThatEndsWhileWaitingFailsAndLeavesTheTimerOff) {
    Record();
    // The Wait only reaches 1500, so one event fires at 1400 before the queue is empty. The error
    // names the timer and leaves it off with no loop running.
    source->Push([] { win::Wait(500); });
    try {
        timer.Enabled(true);
        FAIL() << "returned";
    } catch (const tabrix::rt::Error& e) {
        EXPECT_EQ(e.number(), tabrix::rt::kErrNoInput);
        EXPECT_NE(std::string(e.what()).find("timer HoverTimer"), std::string::npos);
    }
    EXPECT_EQ(fired, (Ticks{1400}));
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(win::LoopDepth(), 0u);
}

}  // namespace
