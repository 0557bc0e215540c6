#include "app/game_files.h"
#include "sim/game_start.h"

#include "sim/commands.h"
#include "world/game_rules.h"
#include "app/main_loop.h"
#include "world/map_grid.h"
#include "economy/economy_calls.h"
#include "world/net_session.h"
#include "railway/railway_calls.h"
#include "screens/staged_screens.h"
#include "world/world_screens.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_tables.h"
#include "engine/cd_music.h"
#include "engine/language.h"
#include "world/cell_contents.h"
#include "mapview/editor_frame.h"
#include "net/setup_protocol.h"
#include "platform/files.h"
#include "ui/cursor.h"
#include "ui/screen_update.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string folderName(const char* folder, const char* name, const char* ext) {
    return std::string(folder) + "\\" + name + ext;
}

// The file name to read: the current extension, else the older one when that exists.
std::string withFallback(const char* folder, const char* name, const char* ext, const char* oldExt) {
    std::string path = folderName(folder, name, ext);
    if (!plat::fileExists(path)) {
        std::string old = folderName(folder, name, oldExt);
        if (plat::fileExists(old)) return old;
    }
    return path;
}

} // namespace

bool saveGame(const char* name, bool inMemory) {
    char* worldName = g_scenario.name;
    std::snprintf(worldName, sizeof g_scenario.name, "%s", name);
    recountPlayerTallies();
    if (inMemory) return saveWorldFile(name, true);
    plat::makeDir("games");
    return saveWorldFile(folderName("games", name, ".GM2").c_str(), false);
}

void showSpeedAfterLoad() {
    if (g_gameState.speed == 0) showTimedStatusText(getText(99), false, 3000);
    layoutSpeedControls();
}

bool loadGame(const char* name, int32_t flag) {
    const std::string path =
        flag == 0 ? withFallback("games", name, ".GM2", ".GAM") : folderName("games", name, ".GM2");
    if (!loadWorldFile(path.c_str(), false)) return false;
    resetMainWindowPanels();
    showSpeedAfterLoad();
    refreshCompanyListPanel();
    startLoadedGame();
    return true;
}

namespace {

// Reads a map keeping the set-up record the player chose; the sandbox flag comes from it.
bool readMapKeepingSetup(const char* name) {
    const GameSetupRecord kept = g_gameSetup;
    const bool ok = loadWorldFile(withFallback("maps", name, ".MP2", ".MAP").c_str(), false);
    g_gameSetup = kept;
    if (!ok) return false;
    g_sandboxMode = (g_gameSetup.difficulty >> 6) & 1;
    resetMainWindowPanels();
    setUpScenarioRoster();
    // The main window was built before the map was read: its company tab lists the map's companies
    // as after a loaded game.
    refreshCompanyListPanel();
    return true;
}

} // namespace

bool loadMapForEdit(const char* name) {
    return readMapKeepingSetup(name);
}

bool saveMap(const char* name) {
    if (g_cursorManager) g_cursorManager->beginBusy();
    seedVegetationRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    recountPlayerTallies();
    // A map starts at its scenario's date, with its cities and territory tallies current.
    const GameDate start = g_gameState.startDate;
    setGameDate(start, start.hour * 60 + start.minute);
    refreshCityLinks();
    countCellsPerTerritory();
    std::memcpy(g_scenario.worldNameCopy, g_scenario.name, sizeof g_scenario.worldNameCopy);
    plat::makeDir("maps");
    const bool ok = saveWorldFile(folderName("maps", name, ".MP2").c_str(), false);
    if (g_cursorManager) g_cursorManager->endBusy();
    return ok;
}

bool startScenarioFromMap(const char* name) {
    g_commands.newMapStart = true;
    if (g_cursorManager) g_cursorManager->beginBusy();
    ++g_refreshSuspended;
    setEditorFrame(false);
    keepUiAlive();
    const GameOptionsBlock options = g_gameOptions;
    const bool ok = readMapKeepingSetup(name);
    g_gameOptions = options;
    if (ok) beginScenario();
    --g_refreshSuspended;
    updateScreen();
    if (g_cursorManager) g_cursorManager->endBusy();
    if (!ok) {
        g_commands.newMapStart = false;
        return false;
    }
    setMusicMood(-2);
    keepUiAlive();
    std::snprintf(g_scenario.mapName, sizeof g_scenario.mapName, "%s", name);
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

void startRandomMap(uint32_t width, uint32_t height, bool fromPicture) {
    if (g_cursorManager) g_cursorManager->beginBusy();
    setEditorFrame(true);
    createNewWorld(width, height);
    setUpScenarioRoster();
    createTerritory();
    if (fromPicture) convertPcxToTerrain();
    setMusicMood(-2);
    if (g_cursorManager) g_cursorManager->endBusy();
}

void installSetupLoaders() {
    g_setupHooks.loadGame = loadGame;
    g_setupHooks.startScenarioFromMap = startScenarioFromMap;
    g_setupHooks.setEditorFrame = setEditorFrame;
    g_setupHooks.startRandomMap = startRandomMap;
}
