// Saving and loading KITBENCH through a named in-memory file, each against memcpy of the file's bytes;
// "MB/s" is the world file's throughput. The load is the whole road to a playable world: the file read
// and the pictures the view derives from its cells (blends, borders, rivers, marks, track).
#include "bench_timing.h"
#include "engine/stream.h"
#include "kit_bench_world.h"
#include "mapview/cell_pictures.h"
#include "mapview/world_file_view.h"
#include "sim/world_file_load.h"
#include "world/terrain_tiles.h"
#include "world/world_create.h"
#include "world/world_file.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

void reportThroughput(benchmark::State& state, size_t bytes, double seconds) {
    const double mb = double(bytes) * double(state.iterations()) / 1e6;
    state.counters["MB/s"] = seconds > 0 ? mb / seconds : 0;
    state.counters["file MB"] = double(bytes) / 1e6;
}

template <typename Work> void besideMemcpyOfFile(benchmark::State& state, Work work) {
    installWorldFileView();
    if (!openKitBenchWorld(true)) {
        state.SkipWithError("KITBENCH did not build or load");
        return;
    }
    const size_t bytes = kitBenchFile().size();
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    // Page faults cost about 16 us each on these machines: a grid block handed back to the system and
    // faulted in afresh on every load would be ~5x the load itself, so the count is shown beside the time.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const double seconds = timeAgainstBaseline(state, work, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
    getrusage(RUSAGE_SELF, &after);
    state.counters["faults/op"] = double(after.ru_minflt - before.ru_minflt) / double(state.iterations());
    reportThroughput(state, bytes, seconds);
    closeKitBenchWorld();
    resetCellDrawCache();
    g_worldFileHooks = {};
}

void BM_SaveWorldVsMemcpy(benchmark::State& state) {
    besideMemcpyOfFile(state, [] { benchmark::DoNotOptimize(saveWorldFile("saved", true)); });
}
BENCHMARK(BM_SaveWorldVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadWorldVsMemcpy(benchmark::State& state) {
    besideMemcpyOfFile(state, [] { benchmark::DoNotOptimize(loadWorldFile("\x01kitworld", true)); });
}
BENCHMARK(BM_LoadWorldVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
