/*
 * Owns the storage for the world's shared blocks and flags and answers rule questions from them.
 * Scenario rules are read afresh from g_scenario at each call, with nothing cached. Answers drawn
 * from this machine's options pass through localOptionsCount, which is false without an options
 * record or with two or more net players.
 */
#include "world/world.h"

#include <algorithm>

#include "engine/options.h"
#include "world/command_record.h"
#include "world/net_session.h"
#include "world/world_layer_hooks.h"

ScenarioBlock g_scenario;
GameStateBlock g_gameState;
GameOptionsBlock g_gameOptions;

bool g_mapEditorMode;
bool g_sandboxMode;
bool g_worldStarted;
bool g_worldLoading;
bool g_worldTearingDown;

WorldOptionSwitches g_worldOptions;
HiddenGameSwitches g_hiddenSwitches;
ScenarioTuning g_scenarioTuning;
PlayerNameRow g_playerNames[41];

namespace {
// This machine's options steer the world only while no other machine shares it.
bool localOptionsCount() {
    return g_options && getNetPlayerCount() < 2;
}
} // namespace

bool fastProductionOn() {
    // The hidden switch counts at any number of players; only the options word depends on
    // localOptionsCount.
    return g_hiddenSwitches.fastProduction || (localOptionsCount() && g_options->detailLevels[10]);
}

bool fastCityGrowthOn() {
    return g_hiddenSwitches.fastCityGrowth || (localOptionsCount() && g_options->devSwitch42002);
}

int32_t forcedEraOption() {
    // A stored value above 3 is treated as 0, which leaves the era to the year.
    return localOptionsCount() && g_options->forcedEra <= 3 ? g_options->forcedEra : 0;
}

bool allImprovementsOn() {
    return localOptionsCount() && g_options->allImprovements;
}

bool computerInvestmentOn() {
    return localOptionsCount() && g_options->computerInvestment;
}

bool quotaRuleOn() {
    return g_scenario.noExpiry != 0;
}
bool demandRuleOn() {
    return g_scenario.demandRule != 0;
}
bool trackRuleOn() {
    return g_scenario.trackRule != 0;
}
bool fixedLoadRuleOn() {
    return g_scenario.fixedLoadRule != 0;
}
bool keepAboardRuleOn() {
    return g_scenario.keepAboardRule != 0;
}
bool noCustomsRuleOn() {
    return g_scenario.noCustomsRule != 0;
}
bool demandPriceOn() {
    return g_scenario.demandPrice != 0;
}
bool freeBuildingOn() {
    return g_scenario.freeBuilding != 0;
}
bool freeBuildingTrackOn() {
    return g_scenario.freeBuildingTrack != 0;
}
bool trackLimitOn() {
    return g_scenario.trackLimit != 0;
}

int32_t costLevel() {
    // Level 2 is the middle: a step of 0 gives 2, and a step of -3 is held at 0.
    return std::clamp(2 + g_scenario.costLevelStep, 0, 4);
}

int32_t powerCostLevel(int32_t kind) {
    // A kind outside the array gets the unchanged level 1 and never reaches the index.
    if (kind < 0 || kind > 2) return 1;
    return std::clamp(1 + g_scenario.powerCostLevelStep[kind], 0, 3);
}

// Defined down here so the layers under the simulation send their records without naming it.
void submitGameCommand(const void* record) {
    // With no hook installed the record is dropped and the caller is not told.
    if (g_worldLayerHooks.submitCommand) g_worldLayerHooks.submitCommand(record);
}
