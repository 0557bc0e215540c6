// Engine utilities, each timed against a baseline on the same data.
#include "bench_timing.h"
#include "engine/checksum.h"
#include "engine/format.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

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
