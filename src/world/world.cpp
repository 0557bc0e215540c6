#include "world/world.h"

#include "engine/options.h"
#include "world/net_session.h"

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
    return g_hiddenSwitches.fastProduction || (localOptionsCount() && g_options->detailLevels[10]);
}

bool fastCityGrowthOn() {
    return g_hiddenSwitches.fastCityGrowth || (localOptionsCount() && g_options->devSwitch42002);
}

int32_t forcedEraOption() {
    return localOptionsCount() && g_options->forcedEra <= 3 ? g_options->forcedEra : 0;
}

bool allImprovementsOn() {
    return localOptionsCount() && g_options->allImprovements;
}

bool computerInvestmentOn() {
    return localOptionsCount() && g_options->computerInvestment;
}
