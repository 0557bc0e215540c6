// The kit's standard world, KITBENCH (384 x 384, four companies, 60 trains), built in memory as the kit
// builds it and read back as kdx-sim reads it:
// - a game year of the clock on KITBENCH against the same year of an empty 384 x 384 world (kdx-sim's
//   --size 384), with and without the computer companies' pass: "days/s" and "years/min" on KITBENCH,
//   "empty days/s", "ratio" KITBENCH time / empty, and "memcpy GB/s" of this machine in the same run;
// - the RUN search of each of the 60 trains to its next stop, as a train re-routes, against a plain
//   breadth-first walk of the same track: "us/re-route", "ratio";
// - the BUILD search of a new line over about 300 cells of KITBENCH's own terrain against a plain walk
//   of the same box: "us/search", "ratio".
#include "bench_timing.h"
#include "datakit/kit_maps.h"
#include "engine/log.h"
#include "engine/stream.h"
#include "kit_bench_world.h"
#include "platform/platform.h"
#include "railway/building.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "railway/train.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "track_walk.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kYearDays = 336;
constexpr uint32_t kStep = 320; // kdx-sim's step: one 100 ms step at speed 3

bool openWorld(bool kitBench) {
    return openKitBenchWorld(kitBench);
}

double runDays(int32_t days) {
    const auto began = std::chrono::steady_clock::now();
    const uint64_t total = uint64_t(days) * kMinutesPerDay;
    for (uint64_t done = 0; done < total; done += kStep)
        advanceGameClock(uint32_t(total - done < kStep ? total - done : kStep));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// Gigabytes a second memcpy moves here, beside the game years so runs on other machines compare.
double memcpyRate() {
    std::vector<uint8_t> from(size_t(64) << 20, 1), to(from.size());
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return 4.0 * double(from.size()) / 1e9 / t;
}

// Argument 1: with the computer companies' monthly pass; 0: the world option that turns it off.
void BM_KitBenchGameYear(benchmark::State& state) {
    const bool computer = state.range(0) != 0;
    double kit = 0, empty = 0;
    for (auto _ : state) {
        if (!openWorld(true)) {
            state.SkipWithError("KITBENCH did not build or load");
            return;
        }
        g_scenario.computerOpponentsOff = computer ? 0 : 1;
        const double t = runDays(kYearDays);
        kit += t;
        state.SetIterationTime(t);
        openWorld(false);
        empty += runDays(kYearDays);
    }
    const double n = double(state.iterations());
    state.counters["days/s"] = kYearDays * n / kit;
    state.counters["years/min"] = 60.0 * n / kit;
    state.counters["empty days/s"] = kYearDays * n / empty;
    state.counters["ratio"] = kit / empty;
    state.counters["memcpy GB/s"] = memcpyRate();
    destroyWorldTables();
    destroyCommandQueueTables();
}
BENCHMARK(BM_KitBenchGameYear)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

struct Reroute {
    int32_t x0, y0, x1, y1;
    uint32_t owner;
    bool electric;
};

// Each train's search from where it stands (or its first stop, before it is on the map) to its next
// stop, after a month of running so most trains are out on the line.
std::vector<Reroute> trainReroutes() {
    std::vector<Reroute> list;
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        Train* train = getTrain(id);
        const std::vector<TrainRouteStop>& stops = trainStops(train);
        if (stops.size() < 2) continue;
        const int32_t next =
            train->nextStop >= 0 && train->nextStop < int32_t(stops.size()) ? train->nextStop : 1;
        Reroute r{};
        if (!stopCell(stops[size_t(next)], &r.x1, &r.y1)) continue;
        const TrainUnit* lead = train->onMap ? leadUnit(train) : nullptr;
        if (lead) {
            r.x0 = lead->x, r.y0 = lead->y;
        } else if (!stopCell(stops[size_t((next + 1) % int32_t(stops.size()))], &r.x0, &r.y0)) {
            continue;
        }
        if (r.x0 == r.x1 && r.y0 == r.y1) continue;
        const int32_t engine = trainEngineType(train);
        r.owner = uint32_t(train->owner);
        r.electric = engine >= 0 && g_engineTypes[size_t(engine)].powerKind == 2;
        list.push_back(r);
    }
    return list;
}

void BM_KitBenchRunSearch(benchmark::State& state) {
    if (!openWorld(true)) {
        state.SkipWithError("KITBENCH did not build or load");
        return;
    }
    runDays(28);
    const std::vector<Reroute> reroutes = trainReroutes();
    TrackWalk walk;
    RoutePath ring;
    int32_t found = 0;
    const double seconds = timeAgainstBaseline(
        state,
        [&] {
            found = 0;
            for (const Reroute& r : reroutes) {
                freeRouteResult(&ring);
                found += findRouteFull(r.x0, r.y0, r.x1, r.y1, &ring, kTrainPathSlots, false, false, nullptr,
                                       kAnyDirection, kAnyDirection, r.owner, nullptr, nullptr, false,
                                       nullptr, r.electric, false, nullptr);
            }
            benchmark::DoNotOptimize(found);
        },
        [&] {
            for (const Reroute& r : reroutes)
                benchmark::DoNotOptimize(walk.run(r.x0, r.y0, r.x1, r.y1));
        });
    if (reroutes.size() < 50 || found < int32_t(reroutes.size()) * 9 / 10)
        state.SkipWithError("too few trains found their next stop");
    state.counters["re-routes"] = double(reroutes.size());
    state.counters["found"] = double(found);
    state.counters["us/re-route"] = seconds * 1e6 / (double(state.iterations()) * double(reroutes.size()));
    freeRouteResult(&ring);
    destroyWorldTables();
    destroyCommandQueueTables();
}
BENCHMARK(BM_KitBenchRunSearch)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A line of 7 cells east and 1 south (its search box is widened to 20 x 14 cells), put on the first
// spot from the map's middle outward where the BUILD search finds one over open country: land,
// no buildings, no track.
bool openCountry(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const MapCell* cell = cellAt(x, y);
            if (!cell || cell->trackPiece || buildingAtCell(x, y)) return false;
        }
    return true;
}

void BM_KitBenchBuildSearch(benchmark::State& state) {
    if (!openWorld(true)) {
        state.SkipWithError("KITBENCH did not build or load");
        return;
    }
    // A computer company: a human one with track must start new track from its own network.
    const uint32_t company = g_companyTable->nextId(g_companyTable->firstId());
    int32_t sx = -1, sy = -1;
    RoutePath ring;
    double total = 0;
    int32_t cells = 0;
    for (int32_t r = 0; r < 180 && sx < 0; r += 4)
        for (int32_t k = 0; k < 9 && sx < 0; ++k) {
            const int32_t x = 192 + (k % 3 - 1) * r, y = 192 + (k / 3 - 1) * r;
            if (!openCountry(x - 6, y - 6, x + 13, y + 7)) continue;
            freeRouteResult(&ring);
            if (findRouteFull(x, y, x + 7, y + 1, &ring, 9999, true, false, &cells, kAnyDirection,
                              kAnyDirection, company, &total, nullptr, false, nullptr, false, false, nullptr))
                sx = x, sy = y;
        }
    if (sx < 0) {
        state.SkipWithError("no open country for a line");
        return;
    }
    BoxWalk walk{sx - 6, sy - 6, sx + 13, sy + 7, {}, {}};
    bool found = false;
    const double seconds = timeAgainstBaseline(
        state,
        [&] {
            freeRouteResult(&ring);
            found =
                findRouteFull(sx, sy, sx + 7, sy + 1, &ring, 9999, true, false, &cells, kAnyDirection,
                              kAnyDirection, company, &total, nullptr, false, nullptr, false, false, nullptr);
            benchmark::DoNotOptimize(found);
        },
        [&] { benchmark::DoNotOptimize(walk.run(sx, sy, sx + 7, sy + 1)); });
    if (!found) state.SkipWithError("no line over the terrain");
    state.counters["us/search"] = seconds * 1e6 / double(state.iterations());
    state.counters["box cells"] = double((walk.x1 - walk.x0 + 1) * (walk.y1 - walk.y0 + 1));
    state.counters["path cells"] = double(cells);
    freeRouteResult(&ring);
    destroyWorldTables();
    destroyCommandQueueTables();
}
BENCHMARK(BM_KitBenchBuildSearch)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
