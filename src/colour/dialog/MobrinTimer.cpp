#include "colour/dialog/MobrinTimer.h"

#include <exception>

#include "platform/rt/scope_exit.h"
#include "platform/win/clock.h"
#include "platform/win/message_loop.h"

namespace rt = tabrix::rt;
namespace win = tabrix::win;

MobrinTimer::MobrinTimer() : state_(std::make_shared<State>()) {}

MobrinTimer::~MobrinTimer() {
    state_->Enabled = false;
}

void MobrinTimer::Enabled(bool vEnabled) {
    state_->Enabled = vEnabled;
    state_->Started = false;
    RunLoop();
}

void MobrinTimer::Interval(std::int32_t vInterval) {
    if (vInterval < 1) {
        state_->Interval = 0;
        state_->Started = false;
        state_->Enabled = false;
        return;
    }
    state_->Started = false;
    state_->Interval = vInterval;
    RunLoop();
}

void MobrinTimer::Name(const std::string& vName) {
    if (!vName.empty()) {
        state_->Name = vName;
    }
}

void MobrinTimer::RunLoop() {
    // The state is held by the loop itself: a handler may destroy the timer, which disables it,
    // and the loop then ends at its next check without touching `this`.
    const std::shared_ptr<State> state = state_;
    if (!state->Enabled) {
        return;
    }
    // A loop that ends by an error (the input ended while it waited, a handler failed) leaves
    // the timer switched off, not enabled with no loop running.
    const int errors = std::uncaught_exceptions();
    const rt::ScopeExit offOnError([&state, errors] {
        if (std::uncaught_exceptions() > errors) {
            state->Enabled = false;
        }
    });
    win::TimerLoop loop("timer " + state->Name);
    for (;;) {
        if (!state->Started) {
            state->LastTick = win::GetTickCount();
            state->Started = true;
        }
        const auto interval = static_cast<std::uint32_t>(state->Interval);
        if (win::TicksBetween(state->LastTick, win::GetTickCount()) >= interval) {
            state->LastTick = win::GetTickCount();
            OnTimer();
        }
        win::DoEvents();
        if (!state->Enabled) {
            return;
        }
        // A handler may have restarted the interval or changed it: wait for what now holds.
        const std::uint32_t next =
            state->Started ? state->LastTick + static_cast<std::uint32_t>(state->Interval)
                           : win::GetTickCount();
        loop.WaitUntilTick(next);
        // Input taken while waiting ran as the messages of this pass would have.
        if (!state->Enabled) {
            return;
        }
    }
}
