// KITRIVALS: the computer opponents' world. Rolling hills of 128 x 128 cells with the kit maps' cities
// grown at once, an idle human chairman without a company and three computer chairmen, each eager to
// found a company; the rules let computer players found, expand, trade, issue and repay bonds, buy back
// shares, buy industries and set dividends. Nothing is built: whatever stands after a run the computer
// turn built. The same world is also a map whose every chairman's seat may be human (maps\KITRIVALS.MP2):
// machines of a network game start it as a new game.
#include "datakit/kit.h"
#include "datakit/kit_maps.h"
#include "datakit/worlds.h"
#include "economy/economy_records.h"

#include "economy/economy_calls.h"
#include "engine/random.h"
#include "railway/cargo_types.h"
#include "railway/city.h"
#include "railway/railway_calls.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <cstdio>
#include <cstring>

namespace kit {
namespace {

constexpr int32_t kSide = 128;
constexpr int32_t kSeed = 128 * 7607;
constexpr int32_t kStartYear = 1850;
// Chairman profiles whose founding eagerness does not hold them back when companies already exist.
constexpr int8_t kComputerProfiles[3] = {3, 5, 15};
// Rules on: selling and buying shares, bankruptcy, buy-backs, bond issues and repayments, dividends,
// the three expansion rules, industry purchases, computer founding.
constexpr int kRulesOn[] = {0, 1, 3, 5, 6, 7, 8, 12, 13, 14, 16, 21};

bool buildWorld(std::vector<uint8_t>* file, std::string* error, bool asMap) {
    createCommandQueueTables();
    prepareCargoTypes();
    setRandomSeed(kSeed);
    createNewWorld(kSide, kSide);
    const GameDate start{uint16_t(kStartYear), 1, 1, 0, 0};
    setGameDate(start, 0);
    g_gameState.startDate = start;
    g_scenario.startYear = kStartYear;
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "KITRIVALS");
    const uint32_t territory = createTerritory();
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            cellAt(x, y)->territory = uint8_t(territory);
    shapeKitTerrain(kSide);
    for (auto [x, y] : kitCitySpots(kSide))
        createNamedKitCity(x, y);
    refreshCityLinks();
    updateAllCities(1);

    for (int rule : kRulesOn)
        g_gameState.rules[rule] = 1;
    g_gameState.tradeFeeRate = 0.03f;
    // Trading in others' companies, margin and short selling allowed; computer level 2.
    g_gameState.difficulty[kMarginBuyingSwitch] = g_gameState.difficulty[kShortSellingSwitch] = 1;
    g_gameState.difficulty[kOutsideTradingSwitch] = 1;
    g_gameState.difficulty[6] = 2;
    std::memset(g_scenario.profileAllowed, 1, sizeof g_scenario.profileAllowed);

    const uint32_t human = createPlayer(0, "Idle Chairman", nullptr, 0);
    if (!human) {
        if (error) *error = "KITRIVALS: no human chairman";
        return false;
    }
    getPlayer(human)->human = 1;
    g_localPlayerId = int32_t(human);
    for (int8_t profile : kComputerProfiles) {
        const uint32_t id = createPlayer(profile, nullptr, nullptr, profile);
        if (!id) {
            if (error) *error = "KITRIVALS: no computer chairman";
            return false;
        }
        getPlayer(id)->human = 0;
        getPlayer(id)->aiKey = randomRange(-32767, 32767); // as a new game's start draws it
    }
    setKitView(kSide);
    if (asMap ? takeMapFile("kitrivals", file, true) : takeSavedGameFile("kitrivals", file)) return true;
    if (error) *error = "KITRIVALS: not saved";
    return false;
}

void generateRivalWorld(Output& out) {
    std::vector<uint8_t> file;
    std::string error;
    const bool built = buildRivalWorld(&file, &error);
    addWorldFile(out, "games\\KITRIVALS.GM2", built, file, error.empty() ? "KITRIVALS: not built" : error);
    std::vector<uint8_t> map;
    std::string mapError;
    const bool mapBuilt = buildKeepingGameState([&] { return buildWorld(&map, &mapError, true); });
    addWorldFile(out, "maps\\KITRIVALS.MP2", mapBuilt, map,
                 mapError.empty() ? "KITRIVALS map: not built" : mapError);
}

} // namespace

// The stream and the local seat are put back, so the kit's other worlds keep their bytes.
bool buildRivalWorld(std::vector<uint8_t>* file, std::string* error) {
    return buildKeepingGameState([&] { return buildWorld(file, error, false); });
}

KIT_GENERATOR("worlds, computer rivals", generateRivalWorld);

} // namespace kit
