// Frame pacing on the real clock: each benchmark runs a frame loop that only calls
// Fps::wait for three seconds and reports the achieved frames per second and the share of
// one core the loop used (process CPU time over wall time).
#include "timer/Fps.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_FpsWait(benchmark::State& state) {
    const auto rate = static_cast<uint32_t>(state.range(0));
    QvTimer::Core::Fps fps(rate);
    fps.wait();  // start on a frame boundary
    int64_t frames = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    for (auto _ : state) {
        fps.wait();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = cpuSeconds() - cpuStart;
    state.counters["fps"] = static_cast<double>(frames) / wall;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["wall_s"] = wall;
    state.counters["cpu_ms"] = cpu * 1000.0;
    state.counters["cpu_pct"] = 100.0 * cpu / wall;
}

} // namespace

BENCHMARK(BM_FpsWait)->Arg(60)->Iterations(180)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FpsWait)->Arg(30)->Iterations(90)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FpsWait)->Arg(144)->Iterations(432)->Unit(benchmark::kMillisecond)->UseRealTime();
// The ten-second case: 600 frames expected.
BENCHMARK(BM_FpsWait)->Arg(60)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
