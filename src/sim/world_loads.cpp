#include "sim/world_loads.h"

#include "economy/economy_calls.h"
#include "engine/cd_music.h"
#include "platform/files.h"
#include "sim/commands.h"
#include "sim/game_start.h"
#include "sim/scenario_start.h"
#include "sim/world_file_load.h"
#include "world/game_rules.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_layer_hooks.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cstdio>

std::string folderFileName(const char* folder, const char* name, const char* ext) {
    return std::string(folder) + "\\" + name + ext;
}

namespace {

// The file name to read: the current extension, else the older one when that exists.
std::string withFallback(const char* folder, const char* name, const char* ext, const char* oldExt) {
    std::string path = folderFileName(folder, name, ext);
    if (!plat::fileExists(path)) {
        std::string old = folderFileName(folder, name, oldExt);
        if (plat::fileExists(old)) return old;
    }
    return path;
}

void run(const WorldLoadScreens* screens, void (*WorldLoadScreens::*step)()) {
    if (screens && screens->*step) (screens->*step)();
}

} // namespace

bool loadGameWorld(const char* name, int32_t flag, const WorldLoadScreens* screens) {
    const std::string path =
        flag == 0 ? withFallback("games", name, ".GM2", ".GAM") : folderFileName("games", name, ".GM2");
    return loadGameFile(path.c_str(), screens);
}

bool loadGameFile(const char* path, const WorldLoadScreens* screens) {
    if (!loadWorldFile(path, false)) return false;
    g_gameState.startedFromMap = 0;
    run(screens, &WorldLoadScreens::panelsAfterRead);
    if (g_worldLayerHooks.showSpeedAfterLoad) g_worldLayerHooks.showSpeedAfterLoad();
    markRecord(RecordKind::Companies, 0);
    startLoadedGame();
    return true;
}

bool saveGameFile(const char* path) {
    recountPlayerTallies();
    return saveWorldFile(path, false);
}

bool readMapKeepingSetup(const char* name, const WorldLoadScreens* screens) {
    const GameSetupRecord kept = g_gameSetup;
    const bool ok = loadWorldFile(withFallback("maps", name, ".MP2", ".MAP").c_str(), false);
    g_gameSetup = kept;
    if (!ok) return false;
    g_sandboxMode = (g_gameSetup.difficulty >> 6) & 1;
    run(screens, &WorldLoadScreens::panelsAfterRead);
    setUpScenarioRoster();
    // The file's walked date may lie years before its start: those years are not this scenario's.
    markMonthsWalked();
    // The main window was built before the map was read: its company tab lists the map's companies
    // as after a loaded game.
    markRecord(RecordKind::Companies, 0);
    return true;
}

bool startScenarioWorld(const char* name, const WorldLoadScreens* screens) {
    g_commands.newMapStart = true;
    // A game, not the editor, whatever frame the screens show.
    g_mapEditorMode = false;
    run(screens, &WorldLoadScreens::beginScenarioStart);
    const GameOptionsBlock options = g_gameOptions;
    const bool ok = readMapKeepingSetup(name, screens);
    g_gameOptions = options;
    if (ok) {
        beginScenario();
        markMonthsWalked(); // the set-up may have moved the start year
        markAvailableEngineTypesAnnounced();
    }
    run(screens, &WorldLoadScreens::endScenarioStart);
    if (!ok) {
        g_commands.newMapStart = false;
        return false;
    }
    setMusicMood(-2);
    run(screens, &WorldLoadScreens::keepAlive);
    std::snprintf(g_scenario.mapName, sizeof g_scenario.mapName, "%s", name);
    g_gameState.startedFromMap = 1;
    g_gameState.networkGame = getSeatCount() >= 2 ? 1 : 0;
    for (int32_t trigger : {6, 0, 2})
        runEventsForTrigger(trigger);
    g_commands.newMapStart = false;
    for (int32_t t = 0; t < kEngineTypes; ++t)
        g_gameState.engineAvailable[t] = isEngineTypeAvailable(t, 0) ? 1 : 0;
    // As after a load: no machine's clock moves before every machine has its world.
    waitForAllPlayersAck();
    return true;
}
