#include "world/world.h"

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
