#include "app/game_files.h"
#include "sim/calendar.h"
#include "sim/game_start.h"
#include "sim/new_world.h"
#include "sim/world_loads.h"

#include "app/main_loop.h"
#include "economy/economy_calls.h"
#include "engine/cd_music.h"
#include "engine/language.h"
#include "engine/log.h"
#include "mapview/editor_frame.h"
#include "net/setup_protocol.h"
#include "platform/files.h"
#include "railway/railway_calls.h"
#include "sim/commands.h"
#include "sim/scenario_start.h"
#include "ui/cursor.h"
#include "ui/screen_update.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What the program's screens do around a world's load.
void panelsAfterRead() {
    resetMainWindowPanels();
}

void beginScenarioStart() {
    if (g_cursorManager) g_cursorManager->beginBusy();
    ++g_refreshSuspended;
    setEditorFrame(false);
    keepUiAlive();
}

void endScenarioStart() {
    --g_refreshSuspended;
    updateScreen();
    if (g_cursorManager) g_cursorManager->endBusy();
}

constexpr WorldLoadScreens kProgramScreens{
    .panelsAfterRead = panelsAfterRead,
    .beginScenarioStart = beginScenarioStart,
    .endScenarioStart = endScenarioStart,
    .keepAlive = keepUiAlive,
};

} // namespace

bool saveGame(const char* name, bool inMemory) {
    char* worldName = g_scenario.name;
    std::snprintf(worldName, sizeof g_scenario.name, "%s", name);
    if (inMemory) {
        recountPlayerTallies();
        return saveWorldFile(name, true);
    }
    plat::makeDir("games");
    return saveGameFile(folderFileName("games", name, ".GM2").c_str());
}

void showSpeedAfterLoad() {
    if (g_gameState.speed == 0) showTimedStatusText(getText(99), false, 3000);
    layoutSpeedControls();
}

// A logged game names the player this machine plays from its start: machines of one network game
// each play their own.
static void logLocalPlayer(bool started) {
    if (!started) return;
    const PlayerRecord* player = g_localPlayerId ? getPlayerRecord(uint32_t(g_localPlayerId)) : nullptr;
    std::string label = "Local player ";
    label += player ? std::string(player->name, strnlen(player->name, sizeof player->name)) : "none";
    logMessage(label, g_localPlayerId);
}

bool loadGame(const char* name, int32_t flag) {
    const bool loaded = loadGameWorld(name, flag, &kProgramScreens);
    if (flag == 0) logLocalPlayer(loaded);
    return loaded;
}

bool loadMapForEdit(const char* name) {
    if (!readMapKeepingSetup(name, &kProgramScreens)) return false;
    // The editor's clock walks its Junes as a game's does: the engines on sale at the map's date are no
    // news there, only those its clock brings later.
    markAvailableEngineTypesAnnounced();
    return true;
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
    const bool ok = saveWorldFile(folderFileName("maps", name, ".MP2").c_str(), false);
    if (g_cursorManager) g_cursorManager->endBusy();
    return ok;
}

bool startScenarioFromMap(const char* name) {
    const bool started = startScenarioWorld(name, &kProgramScreens);
    logLocalPlayer(started);
    return started;
}

void startRandomMap(uint32_t width, uint32_t height, bool fromPicture) {
    if (g_cursorManager) g_cursorManager->beginBusy();
    setEditorFrame(true);
    createNewWorld(width, height);
    setUpScenarioRoster();
    createTerritory();
    if (fromPicture) convertPcxToTerrain();
    markAvailableEngineTypesAnnounced(); // as for a map opened in the editor
    setMusicMood(-2);
    if (g_cursorManager) g_cursorManager->endBusy();
}

void installSetupLoaders() {
    g_setupHooks.loadGame = loadGame;
    g_setupHooks.startScenarioFromMap = startScenarioFromMap;
    g_setupHooks.setEditorFrame = setEditorFrame;
    g_setupHooks.startRandomMap = startRandomMap;
}
