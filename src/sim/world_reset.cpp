/*
 * Undoes a world in one call: the record tables are destroyed first, then the global blocks are
 * zero-filled or given their defaults, and the modules holding state of their own reset it
 * themselves.
 */
#include "sim/world_reset.h"

#include "railway/bulldozing.h"
#include "sim/new_world.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/net_session.h"
#include "world/terrain_heights.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_layer_hooks.h"

#include <cstring>

void resetWorldState() {
    destroyWorldTables();
    fillBytes(g_scenario, 0);
    fillBytes(g_gameState, 0);
    fillBytes(g_gameOptions, 0);
    fillBytes(g_scenarioTuning, 0);
    fillBytes(g_playerNames, 0);
    fillBytes(g_gameSetup, 0);
    g_worldOptions = WorldOptionSwitches{};
    g_mapEditorMode = g_sandboxMode = g_worldStarted = g_worldLoading = false;
    resetWorldCreateState();
    fillBytes(g_viewMapName, 0);
    resetCellContentsState();
    resetTerrainHeightsState();
    resetBulldozingState();
    // The view's hook is optional and is only read here; g_worldLayerHooks itself keeps its
    // entries, unlike g_worldFileHooks below.
    if (g_worldLayerHooks.resetView) g_worldLayerHooks.resetView();
    resetGameRulesState();
    resetViewMarks();
    g_worldFileHooks = {};
}
