// A train's route search across a 384 x 384 network against a plain breadth-first walk of the same
// track to the same goal: "us/search" is the search's own time, "ratio" search time / walk time.
#include "bench_timing.h"
#include "core/map_grid.h"
#include "core/world.h"
#include "core/world_create.h"
#include "core/world_tables.h"
#include "engine/log.h"
#include "railway/route_search.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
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

// The baseline: breadth first over the same pieces' directions, no costs, no directions kept.
struct Walk {
    std::vector<uint8_t> seen;
    std::deque<uint32_t> queue;
    bool run(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        seen.assign(size_t(kSide) * kSide, 0);
        queue.clear();
        queue.push_back(uint32_t(y0 * kSide + x0));
        seen[queue.back()] = 1;
        while (!queue.empty()) {
            const uint32_t at = queue.front();
            queue.pop_front();
            const int32_t x = int32_t(at % kSide), y = int32_t(at / kSide);
            if (x == x1 && y == y1) return true;
            const MapCell* cell = cellAt(x, y);
            const TrackPiece* piece = cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
            if (!piece) continue;
            for (int32_t d = 0; d < 8; ++d) {
                if (!(piece->directions & (1u << d))) continue;
                const int32_t nx = x + kDx[d], ny = y + kDy[d];
                if (!cellAt(nx, ny)) continue;
                const uint32_t next = uint32_t(ny * kSide + nx);
                if (!seen[next]) {
                    seen[next] = 1;
                    queue.push_back(next);
                }
            }
        }
        return false;
    }
};

void BM_RunSearchAcrossNetwork(benchmark::State& state) {
    buildNetwork();
    // From the top-left corner's line to the far corner's: the search floods most of the network.
    const int32_t x0 = 3, y0 = 8, x1 = kSide - 4, y1 = 8 + 32 * 11 + 1;
    RoutePath ring;
    Walk walk;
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

} // namespace
