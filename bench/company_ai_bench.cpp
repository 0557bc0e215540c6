// The computer opponents' monthly pass (`runCompanyAi`) against the month of the clock it runs in, on
// two kit worlds read back as kdx-sim reads them: KITBENCH (384 x 384, four companies, three of them
// under computer chairmen, 60 trains) and KITRIVALS (128 x 128, three computer chairmen who found their
// companies as the years run), and KITBENCH again with the scenario rules that let computer companies
// expand, buy trains and manage their money switched on. Over two game years, each month the clock runs its
// 28 days with the pass held back, then the pass runs on its own and is timed: "ms/month" the pass, "ratio"
// the pass over the month of the clock it follows, "years/min" the game years a minute of clock and pass
// together.
#include "datakit/kit_maps.h"
#include "datakit/worlds.h"
#include "economy/economy_calls.h"
#include "engine/log.h"
#include "engine/stream.h"
#include "platform/platform.h"
#include "railway/cargo_types.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "sim/world_file_load.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool readWorld(const std::vector<uint8_t>& file) {
    destroyWorldTables();
    destroyCommandQueueTables();
    createCommandQueueTables();
    prepareCargoTypes();
    if (file.empty()) return false;
    const int slot = Stream::open("\x01"
                                  "companyai",
                                  kStreamMemoryWrite, 0);
    Stream::write(slot, file.data(), int32_t(file.size()));
    Stream::close(slot);
    if (!loadWorldFile("\x01"
                       "companyai",
                       true))
        return false;
    g_commands.gameStarted = g_commands.clockStarted = true;
    return true;
}

std::vector<uint8_t> kitFile(bool rivals) {
    plat::init(plat::Backend::Headless);
    g_logLevel = 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (rivals)
        kit::buildRivalWorld(&bytes, &error);
    else
        kit::buildKitWorld("KITBENCH", &bytes, &error);
    return bytes;
}

void BM_ComputerTurnPerMonth(benchmark::State& state) {
    static const std::vector<uint8_t> files[2] = {kitFile(false), kitFile(true)};
    const int64_t world = state.range(0);
    const std::vector<uint8_t>& file = files[world == 1 ? 1 : 0];
    double turns = 0, months = 0;
    int64_t count = 0;
    for (auto _ : state) {
        if (!readWorld(file)) {
            state.SkipWithError("the kit world did not build or load");
            return;
        }
        if (world == 2)
            for (int rule : {0, 1, 3, 5, 6, 7, 8, 12, 13, 14, 16, 21})
                g_gameState.rules[rule] = 1;
        double t = 0;
        for (int month = 0; month < 24; ++month) {
            const auto m0 = Clock::now();
            g_scenario.computerOpponentsOff = true;
            for (int day = 0; day < 28; ++day)
                advanceGameClock(kMinutesPerDay);
            g_scenario.computerOpponentsOff = false;
            const auto m1 = Clock::now();
            runCompanyAi();
            const auto m2 = Clock::now();
            months += std::chrono::duration<double>(m1 - m0).count();
            t += std::chrono::duration<double>(m2 - m1).count();
            ++count;
        }
        turns += t;
        state.SetIterationTime(t);
    }
    state.counters["ms/month"] = count ? 1000.0 * turns / double(count) : 0.0;
    state.counters["ratio"] = months > 0 ? turns / months : 0.0;
    state.counters["years/min"] = turns + months > 0 ? 60.0 * double(count) / 12.0 / (turns + months) : 0.0;
    destroyWorldTables();
    destroyCommandQueueTables();
}
BENCHMARK(BM_ComputerTurnPerMonth)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"world"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
