// The world's global blocks and flags.
#pragma once
#include <cstdint>
#include <cstring>

#include "world/records/blocks.h"

// Sets every byte of a plain block: a world's blocks start zeroed, or as a reset leaves them.
template <typename T> void fillBytes(T& object, int value) {
    std::memset(static_cast<void*>(&object), value, sizeof(T));
}

extern ScenarioBlock g_scenario;
extern GameStateBlock g_gameState;
extern GameOptionsBlock g_gameOptions;

extern bool g_mapEditorMode; // developer menu item 42006
extern bool g_sandboxMode;
extern bool g_worldStarted;
extern bool g_worldLoading;     // set by the world-file loader while it reads
extern bool g_worldTearingDown; // set while destroyWorldTables empties every table and the grid

// Switches the world rules read, kept with the world.
struct WorldOptionSwitches {
    bool trackLimitReached; // a search found more new track than the company may still lay
    int32_t computerPass;   // raised while the computer opponents' pass runs
    bool gameTypeOverride;  // scenario events for single-player or multiplayer games run in either
    // The scenario's founding switches, off = allowed: founding companies, and founding another once
    // the player has founded one.
    bool foundingOff, repeatFoundingOff;
};
extern WorldOptionSwitches g_worldOptions;

// The scenario's railway rules, read from its block at each use (so a loaded or edited scenario
// rules at once).
bool quotaRuleOn();
bool demandRuleOn();
bool trackRuleOn();
bool fixedLoadRuleOn();
bool keepAboardRuleOn();
bool noCustomsRuleOn();
bool demandPriceOn();
bool freeBuildingOn();
bool freeBuildingTrackOn();
bool trackLimitOn(); // companies lay at most their track allowance
int32_t costLevel(); // 0 to 4: deliveries and track pay x 0.8 to x 1.2
// Per engine power kind (steam, diesel, electric) the cost level 0 to 3: running cost x 1.15, 1.0,
// 0.85, 0; upkeep x 1.05, 1.0, 0.95, 0.
int32_t powerCostLevel(int32_t kind);

// The switches a lone player's chat phrases turn on; they last until the world is torn down.
struct HiddenGameSwitches {
    uint32_t doubleTrainResult, allEnginesAvailable, fastProduction, fastCityGrowth;
    uint32_t noWreck; // as the command line's "/nowreck", for this world only
};
extern HiddenGameSwitches g_hiddenSwitches;
// Production intervals halved / the houses' growth target doubled: the chat's switch, or the developer
// menu's word at 48 / at 60 of the options. The options are this machine's own, so their words count
// only with fewer than two seats; every machine of a networked game computes alike.
bool fastProductionOn();
bool fastCityGrowthOn();
// The options record's switches of the world's rules (forced era 1..3, 0 = by the year; every
// improvement offered; the computer players invest), likewise counted only with fewer than two seats.
int32_t forcedEraOption();
bool allImprovementsOn();
bool computerInvestmentOn();

// The working tuning derived from the scenario (`applyScenarioTuning`).
// A cargo setting as the world runs with it: the scenario's choice and the years it applies in.
struct TunedCargo {
    uint8_t mode, firstCargo, secondCargo;
    float factor;
    int32_t firstYear, lastYear;
};
struct ScenarioTuning {
    float factors[3];
    int32_t timeoutMs;
    TunedCargo rows[4];
};
extern ScenarioTuning g_scenarioTuning;

// The player name table: 41 rows of portrait and two name texts, the second the biography; row i
// holds chairman profile i's.
struct PlayerNameRow {
    int32_t portrait; // -1 = unused
    char name[31];
    char secondName[251];
};
extern PlayerNameRow g_playerNames[41];
