// What the hover timer costs while the colour box has the focus and nothing happens: a wait of
// two seconds on the real clock (five ticks of 400 ms) should cost next to no processor time,
// as little as sleeping for those two seconds does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "colour/dialog/MobrinTimer.h"
#include "platform/win/clock.h"
#include "platform/win/input_source.h"

namespace {

namespace win = tabrix::win;

// A live source that has nothing to give: the author is resting the mouse.
std::shared_ptr<win::InputSource> IdleAuthor() {
    return std::make_shared<win::CallbackSource>(
        [](const std::string&, std::optional<std::uint32_t>) { return win::InputStatus::kIdle; });
}

void ReportShare(benchmark::State& state, std::clock_t cpu,
                 std::chrono::steady_clock::duration wall) {
    const double cpuMs = 1000.0 * static_cast<double>(cpu) / CLOCKS_PER_SEC;
    const double wallMs = std::chrono::duration<double, std::milli>(wall).count();
    state.counters["cpu_ms"] = cpuMs;
    state.counters["wall_ms"] = wallMs;
    state.counters["cpu_share"] = wallMs > 0 ? cpuMs / wallMs : 0;
}

// The lower bound: sleeping through the same two seconds.
void BM_SleepTwoSeconds(benchmark::State& state) {
    for (auto _ : state) {
        const std::clock_t cpu0 = std::clock();
        const auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        ReportShare(state, std::clock() - cpu0, std::chrono::steady_clock::now() - wall0);
    }
}
BENCHMARK(BM_SleepTwoSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HoverTimerIdleTwoSeconds(benchmark::State& state) {
    win::SetClock(std::make_shared<win::RealClock>());
    auto previous = win::SetInputSource(IdleAuthor());
    for (auto _ : state) {
        MobrinTimer timer;
        int ticks = 0;
        timer.OnTimer = [&] {
            if (++ticks == 5) {
                timer.Enabled(false);
            }
        };
        const std::clock_t cpu0 = std::clock();
        const auto wall0 = std::chrono::steady_clock::now();
        timer.Enabled(true);
        ReportShare(state, std::clock() - cpu0, std::chrono::steady_clock::now() - wall0);
        state.counters["ticks"] = ticks;
    }
    win::SetInputSource(previous);
}
BENCHMARK(BM_HoverTimerIdleTwoSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
