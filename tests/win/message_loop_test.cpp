/*
 * Checks the message loop against a virtual clock and a queued input source. Each test installs a
 * fresh VirtualClock at tick 1000 and a QueueSource, whose pushed input is consumed in order by
 * whichever wait needs it. DoEvents runs posted messages. Wait moves the clock at once, except
 * inside a timer loop, where the loop takes the time tick by tick. A loop that waits with no input
 * left fails. RunTimer copies the polling loop of a timer object, so the timer tests check what
 * such code sees.
 */
#include "platform/win/message_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rt/error.h"
#include "platform/win/clock.h"
#include "platform/win/input_source.h"

namespace tabrix::win {
namespace {

class MessageLoopTest : public ::testing::Test {
  protected:
    // The clock, input source and message queue are process-wide, so each test starts at tick 1000
    // with nothing queued.
    void SetUp() override {
        clock_ = std::make_shared<VirtualClock>(1000);
        SetClock(clock_);
        source_ = std::make_shared<QueueSource>();
        SetInputSource(source_);
        ClearMessages();
    }
    void TearDown() override {
        SetClock(nullptr);
        SetInputSource(nullptr);
        ClearMessages();
    }

    // A timer loop as a timer object runs it: fires every `interval` until `ticks` is reached
    // or the test's input disables it.
    std::vector<std::uint32_t> RunTimer(std::uint32_t interval, bool& enabled) {
        std::vector<std::uint32_t> fired;
        TimerLoop loop("timer Test");
        std::uint32_t last = 0;
        while (enabled) {
            // Zero marks a loop that has not read the clock yet; the first pass starts counting
            // from the current tick.
            if (last == 0) {
                last = GetTickCount();
            }
            // TicksBetween measures the unsigned distance forward from last, so the interval still
            // elapses when the count wraps past zero.
            if (TicksBetween(last, GetTickCount()) >= interval) {
                last = GetTickCount();
                fired.push_back(last);
            }
            DoEvents();
            // Input run by DoEvents may have cleared enabled; checking here ends the loop before
            // it waits for another tick.
            if (!enabled) {
                break;
            }
            loop.WaitUntilTick(last + interval);
        }
        return fired;
    }

    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<QueueSource> source_;
};

TEST_F(MessageLoopTest, DoEventsRunsOnlyWhatWasQueuedWhenCalled) {
    std::vector<int> ran;
    PostMessage([&] {
        ran.push_back(1);
        PostMessage([&] { ran.push_back(2); });
    });
    // The message posted by the first handler is not run in the same call; each call returns how
    // many it ran.
    EXPECT_EQ(DoEvents(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(DoEvents(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(MessageLoopTest, WaitInsideTimerLoopGivesEveryTickItCovers) {
    bool enabled = true;
    source_->Push([] { Wait(1000); });
    source_->Push([&] { enabled = false; });
    // From 1000 with a 400 interval, the Wait(1000) lets the loop fire at 1400 and 1800; the next
    // tick, 2200, lies beyond the waited time.
    const auto fired = RunTimer(400, enabled);
    EXPECT_EQ(fired, (std::vector<std::uint32_t>{1400, 1800}));
    // The 200 ms the loop did not use still passed once the loop ended.
    EXPECT_EQ(GetTickCount(), 2000u);
    EXPECT_EQ(PendingVirtualTime(), 0u);
}

TEST_F(MessageLoopTest, TickCountWrapDoesNotStopTheTimer) {
    // 0xFFFFFF00 is 256 ticks short of the wrap, so the one firing, at +400, lands on tick 144 and
    // the 600 ms wait ends on 344.
    clock_->Set(0xFFFFFF00u);
    bool enabled = true;
    source_->Push([] { Wait(600); });
    source_->Push([&] { enabled = false; });
    const auto fired = RunTimer(400, enabled);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], 0xFFFFFF00u + 400u);  // wrapped past zero
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u + 600u);
}

TEST_F(MessageLoopTest, ExhaustedSourceFailsTheWaitingLoopNamingIt) {
    bool enabled = true;
    try {
        RunTimer(400, enabled);
        FAIL() << "the loop returned without input";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrNoInput);
        EXPECT_NE(std::string(e.what()).find("timer Test"), std::string::npos);
    }
    EXPECT_EQ(LoopDepth(), 0u);
}

TEST_F(MessageLoopTest, WaitOutsideATimerLoopMovesTheClockAtOnce) {
    Wait(250);
    EXPECT_EQ(GetTickCount(), 1250u);
    // Only a timer loop takes waited time tick by tick; a modal loop scope still lets Wait move
    // the clock at once.
    LoopScope modal(LoopKind::kModal, "dialog X");
    Wait(50);
    EXPECT_EQ(GetTickCount(), 1300u);
}

TEST_F(MessageLoopTest, PostedMessageWakesATimerWaitBeforeItsTick) {
    bool enabled = true;
    int handled = 0;
    // The posted message wakes the wait before tick 1400 and runs in the next DoEvents, so nothing
    // fires and the clock never moves.
    source_->Push([&] { PostMessage([&] { ++handled; }); });
    source_->Push([&] { enabled = false; });
    const auto fired = RunTimer(400, enabled);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(GetTickCount(), 1000u);
}

TEST(RealClockTest, StartsWhereAskedAndWraps) {
    RealClock clock(0xFFFFFFFFu);
    const std::uint32_t now = clock.Now();
    // The clock starts on the last tick before the wrap, so a read a moment later is either still
    // that or just past zero.
    EXPECT_TRUE(now == 0xFFFFFFFFu || now < 1000u);
    EXPECT_EQ(TicksBetween(0xFFFFFFF0u, 0x10u), 0x20u);
}

}  // namespace
}  // namespace tabrix::win
