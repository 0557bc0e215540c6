// Each benchmark times its target and a baseline on the same data in the same loop, and reports
// the ratio (target time / baseline time) as the counter "ratio": machines here are too noisy for
// absolute times to mean much.
#include "engine/checksum.h"
#include "engine/format.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Target, typename Baseline>
void timeAgainstBaseline(benchmark::State& state, Target target, Baseline baseline) {
    double targetSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        target();
        auto t1 = Clock::now();
        baseline();
        auto t2 = Clock::now();
        double t = std::chrono::duration<double>(t1 - t0).count();
        targetSeconds += t;
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(t);
    }
    state.counters["ratio"] = baselineSeconds > 0 ? targetSeconds / baselineSeconds : 0;
}

// Checksum of a saved-world-sized image against memcpy of the same bytes.
void BM_ChecksumVsMemcpy(benchmark::State& state) {
    size_t size = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> bytes(size), copy(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    timeAgainstBaseline(
        state, [&] { benchmark::DoNotOptimize(checksum(bytes.data(), bytes.size())); },
        [&] {
            std::memcpy(copy.data(), bytes.data(), size);
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_ChecksumVsMemcpy)->Arg(64 << 10)->Arg(4 << 20)->UseManualTime();

// Grouped integers (the most common formatter call) against snprintf of the same values.
void BM_FormatNumberVsSnprintf(benchmark::State& state) {
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back((i * 7919 % 2000003) - 1000000.0);
    std::string out;
    char buffer[32];
    timeAgainstBaseline(
        state,
        [&] {
            for (double v : values)
                benchmark::DoNotOptimize(formatNumber(out, 1, v, 10, true).data());
        },
        [&] {
            for (double v : values) {
                std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(v));
                benchmark::DoNotOptimize(buffer);
            }
        });
}
BENCHMARK(BM_FormatNumberVsSnprintf)->UseManualTime();

} // namespace
