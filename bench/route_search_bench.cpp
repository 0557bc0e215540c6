// A train's route search across a 384 x 384 network against a plain breadth-first walk of the same
// track to the same goal: "us/search" is the search's own time, "ratio" search time / walk time.
#include "bench_timing.h"
#include "engine/log.h"
#include "railway/route_search.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "track_walk.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kSide = 384;
constexpr int8_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

void layStep(int32_t x, int32_t y, int32_t d) {
    MapCell::addTrackPiece(cellAt(x, y), uint8_t(1u << d), 0, false, 1, false);
    MapCell::addTrackPiece(cellAt(x + kDx[d], y + kDy[d]), uint8_t(1u << ((d + 4) & 7)), 0, false, 1, false);
}

void layLine(int32_t x, int32_t y, int32_t d, int32_t steps) {
    for (int32_t i = 0; i < steps; ++i, x += kDx[d], y += kDy[d])
        layStep(x, y, d);
}

// Double lines east-west every 32 rows with crossovers, single lines between them, single lines
// north-south every 16 columns; at every crossing two 45-degree curves join the lines.
void buildNetwork() {
    g_logLevel = 0;
    resetWorldState();
    resetRouteSearchState();
    createNewWorld(kSide, kSide);
    struct Row {
        int32_t y;
        bool dual;
    };
    std::vector<Row> rows;
    std::vector<int32_t> columns;
    for (int32_t y = 8; y + 2 < kSide; y += 32) {
        rows.push_back({y, true});
        if (y + 16 + 2 < kSide) rows.push_back({y + 16, false});
    }
    for (const Row& row : rows) {
        layLine(2, row.y, 2, kSide - 5);
        if (row.dual) layLine(2, row.y + 1, 2, kSide - 5);
    }
    for (int32_t x = 8; x + 2 < kSide; x += 16) {
        layLine(x, 2, 4, kSide - 5);
        columns.push_back(x);
    }
    for (const Row& row : rows)
        for (int32_t x : columns) {
            const int32_t lower = row.dual ? row.y + 1 : row.y;
            layStep(x - 1, row.y, 1);               // from the row heading east, up the column
            layStep(x + 1, lower, 5);               // from the (lower) row heading west, down the column
            if (row.dual) layStep(x + 4, row.y, 3); // a crossover between the two lines
        }
}

void BM_RunSearchAcrossNetwork(benchmark::State& state) {
    buildNetwork();
    // From the top-left corner's line to the far corner's: the search floods most of the network.
    const int32_t x0 = 3, y0 = 8, x1 = kSide - 4, y1 = 8 + 32 * 11 + 1;
    RoutePath ring;
    TrackWalk walk; // the baseline: breadth first over the same pieces' directions
    bool found = false;
    const double seconds = timeAgainstBaseline(
        state,
        [&] {
            freeRouteResult(&ring);
            found =
                findRouteFull(x0, y0, x1, y1, &ring, kTrainPathSlots, false, false, nullptr, kAnyDirection,
                              kAnyDirection, 0, nullptr, nullptr, false, nullptr, false, false, nullptr);
            benchmark::DoNotOptimize(found);
        },
        [&] { benchmark::DoNotOptimize(walk.run(x0, y0, x1, y1)); });
    if (!found) state.SkipWithError("no route across the network");
    state.counters["us/search"] = seconds * 1e6 / double(state.iterations());
    state.counters["track cells"] = double(g_trackPieceTable->count);
    freeRouteResult(&ring);
    resetRouteSearchState();
    resetWorldState();
}
BENCHMARK(BM_RunSearchAcrossNetwork)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A new line over about 300 cells of varied ground (rolling heights priced as in the computer
// opponents' pass, a river to bridge, a stretch of own track to join) against a plain breadth-first
// walk of the same box: "us/search" and "ratio" as above.
constexpr int32_t kBuildSide = 64;
constexpr int32_t kBx0 = 20, kBy0 = 30, kBx1 = 27, kBy1 = 31;

void buildTerrain() {
    g_logLevel = 0;
    resetWorldState();
    resetRouteSearchState();
    createNewWorld(kBuildSide, kBuildSide);
    uint32_t seed = 12345;
    for (int32_t cy = 0; cy <= kBuildSide; ++cy)
        for (int32_t cx = 0; cx <= kBuildSide; ++cx) {
            seed = seed * 1103515245u + 12345u;
            cornerAt(cx, cy)->height = int16_t(((cx + cy) % 7) * 4 + int32_t((seed >> 16) % 9));
        }
    for (int32_t y = 0; y < kBuildSide; ++y)
        cellAt(24, y)->tile |= kTileRiver; // a river north to south
    layLine(14, 33, 2, 6);                 // own track towards the river
    g_worldOptions.computerPass = 1;
}

void BM_BuildSearchOverTerrain(benchmark::State& state) {
    buildTerrain();
    // The search box: start and goal widened by min(distance / 2 + 3, 8) cells, here 6.
    BoxWalk walk{kBx0 - 6, kBy0 - 6, kBx1 + 6, kBy1 + 6, {}, {}};
    RoutePath ring;
    bool found = false;
    double total = 0;
    int32_t cells = 0;
    const double seconds = timeAgainstBaseline(
        state,
        [&] {
            freeRouteResult(&ring);
            found = findRouteFull(kBx0, kBy0, kBx1, kBy1, &ring, 9999, true, false, &cells, kAnyDirection,
                                  kAnyDirection, 0, &total, nullptr, false, nullptr, false, false, nullptr);
            benchmark::DoNotOptimize(found);
        },
        [&] { benchmark::DoNotOptimize(walk.run(kBx0, kBy0, kBx1, kBy1)); });
    if (!found) state.SkipWithError("no line over the terrain");
    state.counters["us/search"] = seconds * 1e6 / double(state.iterations());
    state.counters["box cells"] = double((walk.x1 - walk.x0 + 1) * (walk.y1 - walk.y0 + 1));
    state.counters["path cells"] = double(cells);
    freeRouteResult(&ring);
    g_worldOptions = {};
    resetRouteSearchState();
    resetWorldState();
}
BENCHMARK(BM_BuildSearchOverTerrain)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
