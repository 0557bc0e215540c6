// KITTERR: the territories' world. Rolling hills of 96 x 96 cells cut into twelve territories in a
// four by three grid, two of them with a part of their own (a child territory drawn as its parent), the
// kit maps' cities on it and two companies: the human chairman's and a computer rival's. Half the
// territories sell their train and track rights one by one at prices that differ from one to the next,
// the rest only as one bundle; neither company holds any right yet. Saved as a map (maps\KITTERR.MP2).
#include "datakit/kit.h"
#include "datakit/kit_maps.h"
#include "datakit/worlds.h"
#include "economy/economy_records.h"

#include "economy/economy_calls.h"
#include "engine/random.h"
#include "railway/cargo_types.h"
#include "railway/city.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace kit {
namespace {

constexpr int32_t kSide = 96;
constexpr int32_t kSeed = 96 * 7621;
constexpr int32_t kStartYear = 1860;
constexpr int32_t kColumns = 4, kRows = 3, kTerritories = kColumns * kRows;
constexpr const char* kNames[kTerritories] = {"Northmoor", "Ashvale",  "Brackenby", "Coldwater",
                                              "Dunmere",   "Eastwold", "Fernley",   "Greyhaven",
                                              "Holloway",  "Ironside", "Kestrel",   "Lowfield"};
// Rules on: share trades, bankruptcy, buy-backs, bonds, dividends, take-overs and votes.
constexpr int kRulesOn[] = {0, 1, 3, 5, 6, 7, 8, 9};

bool fail(std::string* error, const char* why) {
    if (error) *error = std::string("KITTERR: ") + why;
    return false;
}

bool buildWorld(std::vector<uint8_t>* file, std::string* error) {
    createCommandQueueTables();
    prepareCargoTypes();
    setRandomSeed(kSeed);
    createNewWorld(kSide, kSide);
    const GameDate start{uint16_t(kStartYear), 1, 1, 0, 0};
    setGameDate(start, 0);
    g_gameState.startDate = start;
    g_scenario.startYear = kStartYear;
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "KITTERR");
    uint32_t ids[kTerritories] = {};
    for (int32_t n = 0; n < kTerritories; ++n) {
        ids[n] = createTerritory();
        Territory* t = ids[n] ? territoryById(ids[n]) : nullptr;
        if (!t) return fail(error, "no territory");
        std::snprintf(t->name, sizeof t->name, "%s", kNames[n]);
        t->inUse = t->topLevel = 1;
        t->sellsRightsSingly = n % 2 == 0;
        t->settingFlags[0] = t->settingFlags[1] = 1; // the train and track rights for sale
        // No free access: a scenario's start gives each company only what the territory gives freely.
        std::fill(std::begin(t->access), std::end(t->access), uint8_t(0));
        t->settings[0] = uint16_t(50 + 25 * n);
        t->settings[1] = uint16_t(100 + 40 * n);
    }
    // Two parts, each the middle of its parent's block.
    uint32_t parts[2] = {};
    const int32_t parents[2] = {5, 10};
    for (int32_t k = 0; k < 2; ++k) {
        parts[k] = createTerritory();
        Territory* t = parts[k] ? territoryById(parts[k]) : nullptr;
        if (!t) return fail(error, "no part territory");
        std::snprintf(t->name, sizeof t->name, "%s Vale", kNames[parents[k]]);
        t->inUse = 1;
        t->topLevel = 0;
        t->parent = uint8_t(ids[parents[k]]);
        std::fill(std::begin(t->access), std::end(t->access), uint8_t(0));
    }
    const int32_t bw = kSide / kColumns, bh = kSide / kRows;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const int32_t n = (y / bh) * kColumns + x / bw;
            uint32_t id = ids[n];
            for (int32_t k = 0; k < 2; ++k)
                if (n == parents[k] && x % bw >= bw / 4 && x % bw < 3 * bw / 4 && y % bh >= bh / 4 &&
                    y % bh < 3 * bh / 4)
                    id = parts[k];
            cellAt(x, y)->territory = uint8_t(id);
        }
    shapeKitTerrain(kSide);
    std::vector<uint32_t> towns;
    for (auto [x, y] : kitCitySpots(kSide))
        if (const uint32_t id = createNamedKitCity(x, y)) towns.push_back(id);
    refreshCityLinks();
    updateAllCities(1);
    // The second town's industry weights differ from the others' (0, 100 and 200 % in turn), so the
    // editor's copy of its weights shows in the rows it lands in.
    if (towns.size() < 2) return fail(error, "too few towns");
    City* second = getCity(towns[1]);
    for (int32_t k = 0; k < int32_t(sizeof second->kindWeights / sizeof second->kindWeights[0]); ++k)
        second->kindWeights[k] = uint16_t(k % 3 * 100);
    for (int rule : kRulesOn)
        g_gameState.rules[rule] = 1;
    g_gameState.tradeFeeRate = 0.03f;

    const uint32_t human = createPlayer(0, "Territory Chairman", nullptr, 0);
    const uint32_t rival = createPlayer(1, nullptr, nullptr, 3);
    if (!human || !rival) return fail(error, "no chairman");
    g_localPlayerId = int32_t(human);
    const uint32_t own = createCompany(int32_t(human), -1, "Border Lines", 1000000);
    const uint32_t other = createCompany(int32_t(rival), -1, "Frontier Rail", 1000000);
    if (!own || !other) return fail(error, "no company");
    getPlayer(human)->human = 1;
    getPlayer(rival)->human = 0;
    for (uint32_t c : {own, other})
        for (uint32_t id = 1; id < uint32_t(kMaxTerritories); ++id)
            getCompany(c)->territories[id].access = 0;
    g_currentCompanyId = int32_t(own);
    setKitView(kSide);
    return takeMapFile("kitterr", file) || fail(error, "not saved");
}

void generateTerritoryWorld(Output& out) {
    std::vector<uint8_t> map;
    std::string error;
    const bool built = buildKeepingGameState([&] { return buildWorld(&map, &error); });
    addWorldFile(out, "maps\\KITTERR.MP2", built, map, error.empty() ? "KITTERR: not built" : error);
}

} // namespace

KIT_GENERATOR("worlds, territories", generateTerritoryWorld);

} // namespace kit
