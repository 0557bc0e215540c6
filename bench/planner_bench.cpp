// The computer route planner on the kit's worlds, each call against one plain breadth-first walk of the
// whole map in the same iteration ("ratio": the call's time over the walk's); what each call built is
// counted per call ("stations", "track pieces"):
// - chooseCityPair for a computer company founded on KITTOWNS, two towns with no railway yet and two
//   hamlets added (the planner links only after three pairs have passed, and two towns are one pair):
//   the pair search, the costing of the candidates and the link it builds ("ms/call", "linked" calls
//   that built). KITBENCH has none to link: every town has a station or no free ground by its centre;
// - planCompanyConnection for one of KITBENCH's computer companies: the candidate cities, their
//   costing and the connection it builds ("ms/call", "planned").
// Both companies get 100,000,000: KITBENCH's towns are 76 cells apart and most have a station by now,
// so the free ones 73 cells or more from a network are worth costing only within a budget that large.
// Each iteration opens its world afresh (untimed), so every call plans on the same world.
#include "bench_timing.h"
#include "economy/company_books.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/route_planner.h"
#include "kit_bench_world.h"
#include "railway/city.h"
#include "railway/railway_records.h"
#include "track_walk.h"
#include "world/records/economy.h"
#include "world/world_tables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace {

constexpr double kPlannerCash = 100000000.0;

// A company as the planner needs it: enough cash, and rights to lay track and build stations in every
// territory.
void readyForPlanning(uint32_t company) {
    Company* c = getCompany(company);
    Company::moveCash(c, kCashItem, kPlannerCash - c->balance[kCashItem]);
    for (CompanyTerritoryBlock& t : c->territories)
        t.access |= 3;
    g_plannerCompanyId = company;
}

template <typename Plan>
void planOnKitWorld(benchmark::State& state, const char* world, uint32_t (*pickCompany)(), Plan plan,
                    const char* doneCounter) {
    using Clock = std::chrono::steady_clock;
    double planned = 0, planSeconds = 0, walkSeconds = 0, stations = 0, pieces = 0;
    BoxWalk walk{0, 0, 0, 0, {}, {}};
    for (auto _ : state) {
        state.PauseTiming();
        if (!openKitWorld(world)) {
            state.SkipWithError("the kit world did not build or load");
            return;
        }
        const uint32_t company = pickCompany();
        if (!company) {
            state.SkipWithError("no company to plan for");
            return;
        }
        readyForPlanning(company);
        walk.x1 = g_mapWidth - 1, walk.y1 = g_mapHeight - 1;
        const int32_t stationsBefore = recordCount(g_stationTable),
                      piecesBefore = recordCount(g_trackPieceTable);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        planned += plan();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(walk.run(g_mapWidth / 2, g_mapHeight / 2, -1, -1));
        const auto t2 = Clock::now();
        const double t = std::chrono::duration<double>(t1 - t0).count();
        planSeconds += t;
        walkSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(t);
        stations += recordCount(g_stationTable) - stationsBefore;
        pieces += recordCount(g_trackPieceTable) - piecesBefore;
        g_plannerCompanyId = 0;
    }
    const double n = double(state.iterations());
    state.counters["ms/call"] = planSeconds * 1e3 / n;
    state.counters[doneCounter] = planned;
    state.counters["stations"] = stations / n;
    state.counters["track pieces"] = pieces / n;
    state.counters["ratio"] = walkSeconds > 0 ? planSeconds / walkSeconds : 0;
    closeKitBenchWorld();
}

uint32_t newComputerCompanyAmongHamlets() {
    for (const auto& [x, y] : {std::pair{54, 8}, std::pair{8, 54}})
        if (const uint32_t id = createCityAt(x, y)) getCity(id)->rawProduction = 1.0f;
    return createCompany(0, -1, "Planner Lines", int32_t(kPlannerCash));
}

// KITBENCH's second company, a computer company with its lines and stations.
uint32_t kitBenchComputerCompany() {
    return g_companyTable->nextId(g_companyTable->firstId());
}

void BM_KitTownsChooseCityPair(benchmark::State& state) {
    planOnKitWorld(
        state, "KITTOWNS", newComputerCompanyAmongHamlets, [] { return chooseCityPair(0); }, "linked");
}
BENCHMARK(BM_KitTownsChooseCityPair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_KitBenchPlanCompanyConnection(benchmark::State& state) {
    planOnKitWorld(
        state, "KITBENCH", kitBenchComputerCompany, [] { return planCompanyConnection(); }, "planned");
}
BENCHMARK(BM_KitBenchPlanCompanyConnection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
