// Saving and loading a 384 x 384 world through a named in-memory file, each against memcpy of the
// file's bytes; "MB/s" is the world file's throughput.
#include "bench_timing.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "engine/log.h"
#include "engine/stream.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kSide = 384;

// A map with varied terrain and heights; the tables are those of a new world.
size_t buildWorld() {
    g_logLevel = 0;
    resetWorldState();
    resetWorldFileState();
    createNewWorld(kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            cellAt(x, y)->tile = uint16_t(((x * 7 + y * 3) % 17) << 6 | (x & 15));
    for (int32_t i = 0; i < (kSide + 1) * (kSide + 1); ++i)
        g_mapCorners[i].height = int16_t(i * 31 % 200 - 50);
    saveWorldFile("bench", true);
    const int slot = Stream::open("bench", kStreamMemoryRead);
    const uint8_t* data = nullptr;
    int32_t length = 0;
    Stream::buffer(slot, &data, &length);
    Stream::close(slot);
    return size_t(length);
}

void reportThroughput(benchmark::State& state, size_t bytes, double seconds) {
    const double mb = double(bytes) * double(state.iterations()) / 1e6;
    state.counters["MB/s"] = seconds > 0 ? mb / seconds : 0;
    state.counters["file MB"] = double(bytes) / 1e6;
}

template <typename Work> void besideMemcpyOfFile(benchmark::State& state, Work work) {
    const size_t bytes = buildWorld();
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    const double seconds = timeAgainstBaseline(state, work, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
    reportThroughput(state, bytes, seconds);
    shutdownStreamTable();
    resetWorldState();
}

void BM_SaveWorldVsMemcpy(benchmark::State& state) {
    besideMemcpyOfFile(state, [] { benchmark::DoNotOptimize(saveWorldFile("saved", true)); });
}
BENCHMARK(BM_SaveWorldVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadWorldVsMemcpy(benchmark::State& state) {
    besideMemcpyOfFile(state, [] { benchmark::DoNotOptimize(loadWorldFile("bench", true)); });
}
BENCHMARK(BM_LoadWorldVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
