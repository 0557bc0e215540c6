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

bool fastProductionOn() {
    return g_hiddenSwitches.fastProduction || (g_options && g_options->detailLevels[10] && getNetPlayerCount() < 2);
}

bool fastCityGrowthOn() {
    return g_hiddenSwitches.fastCityGrowth || (g_options && g_options->devSwitch42002 && getNetPlayerCount() < 2);
}
