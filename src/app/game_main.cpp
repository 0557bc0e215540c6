/*
 * Takes the program from its command line to a running main loop and, at the end, releases what
 * the start set up. startGame opens the start screen, where initGame brings up texts, options,
 * engine and toolkit in a fixed order, and then repeats runMainLoopPass without returning. The
 * engine, toolkit, world and network layers reach the game through tables of function pointers,
 * which installGameHooks fills and removeGameHooks empties. g_gameStartCount ties the two ends
 * together: repeated starts share one set-up, and shutdownGame releases it when the last of them
 * ends.
 */
#include "app/game_main.h"
#include "net/lobby_start.h"

#include "app/game_files.h"
#include "app/layout_catalog.h"
#include "app/main_loop.h"
#include "detail_windows/company_book.h"
#include "detail_windows/company_list.h"
#include "detail_windows/player_windows.h"
#include "detail_windows/station_detail.h"
#include "detail_windows/stock_windows.h"
#include "detail_windows/train_windows.h"
#include "detail_windows/year_end_report.h"
#include "editor/city_settings.h"
#include "editor/pcx_import.h"
#include "engine/alloc_tracker.h"
#include "engine/cd_music.h"
#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/settings.h"
#include "engine/startup.h"
#include "engine/text_utils.h"
#include "engine/tile_raster.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/terrain_graphics.h"
#include "mapview/view_screen_hooks.h"
#include "net/connections.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/session_commands.h"
#include "net/setup_protocol.h"
#include "platform/dev_menu.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/settings_store.h"
#include "railway/cargo_types.h"
#include "railway/train_incidents.h"
#include "screens/campaign_screen.h"
#include "screens/chat.h"
#include "screens/event_routing.h"
#include "screens/file_options.h"
#include "screens/info_popups.h"
#include "screens/main_screen.h"
#include "screens/message_box.h"
#include "screens/newspaper.h"
#include "screens/screen_switch.h"
#include "screens/setup_screen.h"
#include "screens/setup_window_ids.h"
#include "screens/status_area.h"
#include "screens/video_window.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/control_texts.h"
#include "ui/cursor.h"
#include "ui/map_section_hooks.h"
#include "ui/screen_update.h"
#include "ui/video_section.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/world_create.h"
#include "world/world_layer_hooks.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cstring>

// Starts still open: initGame adds one, shutdownGame takes one off, and the real work happens on
// the steps from 0 to 1 and from 1 to 0.
int32_t g_gameStartCount = 0;

namespace {
constexpr int kMissingDataText = 2930;
constexpr int kOpeningVideoEntry = 12;

// The developer menu "mnuDflt": the switches the options record, the engine and the toolkit keep,
// the control kinds to outline, the radio groups and the station detail screen's editing aids.
std::vector<plat::DevMenuItem> developerMenu() {
    // The ids are a contract with syncDebugMenuChecks in main_loop.cpp, which ticks and greys
    // items by the same numbers. An id changed here has to change there too.
    std::vector<plat::DevMenuItem> menu = {
        {42001, "Skip Opening Video"},
        {42003, "Draw polygon lines"},
        {42004, "Highlight Object Squares"},
        {42005, "Draw dirty rectangles"},
        {42007, "Show In-game Videos"},
        {42011, "Show multiplayer statistics"},
        {42012, "Dim out track owned by other companies"},
        {42014, "Allow any engine to be purchased"},
        {42016, "Memory Usage Monitor"},
        {42017, "Option 42017"},
        {42018, "Disable building fizzle"},
        {42019, "Allow any building to be purchased"},
        {42020, "Always allow electric track to be purchased"},
        {42021, "Frame Rate Monitor"},
        {42022, "Keep running"},
        {42023, "Show text rectangles"},
        {42024, "Draw window solid rectangles"},
        {42026, "Network Debug Mode"},
        {42027, "Network Ignore Heartbeats"},
        {42028, "Allow out of order campaign"},
    };
    // Labels take consecutive ids from the first one, so their order is their meaning: a label put
    // in the middle shifts the id of each one after it.
    auto add = [&](uint32_t first, std::initializer_list<const char*> labels) {
        uint32_t id = first;
        for (const char* label : labels)
            menu.push_back({id++, label});
    };
    // Nine ids, 42050 to 42058, standing for bits 0 to 8 of controlOutlineMask in the same order.
    add(42050, {"Button       ", "Text         ", "Picture      ", "List Box     ", "Map Section  ",
                "Radar Section", "Video Section", "Zone         ", "Check Box    "});
    // The labels run from -1 to 5. The id is made signed before the subtraction, since 42360 -
    // 42361 in unsigned arithmetic would wrap to a huge number instead of giving -1.
    for (uint32_t id = 42360; id <= 42366; ++id)
        menu.push_back({id, "Value " + std::to_string(int32_t(id) - 42361)});
    add(42370, {"Default", "Wood Only", "Wood and Stone", "All Types"});
    // The option holds the item's index and not the milliseconds: " 300 ms" is id 42382, ticked
    // when simulatedLag is 2. The packet loss and throughput groups below work the same way.
    add(42380, {"   None", " 100 ms", " 300 ms", " 700 ms", "1500 ms", "3000 ms"});
    add(42390, {" None", " 0.1%", " 1.0%", " 5.0%", "10.0%", "25.0%", "50.0%"});
    add(42400, {"None", "Speed 1", "Speed 2", "Speed 3", "Speed 4"});
    // Two groups of twenty values, ticked from testVariable1 (42210 to 42229) and testVariable2
    // (42250 to 42269).
    for (uint32_t base : {42210u, 42250u})
        for (uint32_t v = 0; v < 20; ++v)
            menu.push_back({base + v, "Value " + std::to_string(v)});
    add(44300, {"Add all buildings", "Remove all buildings"});
    // The position of a label is its bit in a station's improvements mask: "Turntable" is the
    // thirteenth, so it has id 44322 and bit 12.
    add(44310, {"Small Station",    "Medium Station",   "Large Station",  "Telephone",    "Telegraph",
                "Small Restaurant", "Large Restaurant", "Saloon",         "Post Office",  "Customs House",
                "Sand Tower",       "Water Tower",      "Turntable",      "Double Track", "Station Track",
                "Large Hotel",      "Small Hotel",      "Liquid Storage", "Cold Storage", "Grain Elevator",
                "Warehouse",        "Roundhouse",       "Engine Shop"});
    // Labels count from 1 but backgrounds from 0: "Landscape 1" has id 44380, which is ticked for
    // background 0.
    for (uint32_t n = 1; n <= 8; ++n)
        menu.push_back({44379 + n, "Landscape " + std::to_string(n)});
    add(44400, {"Victorian", "Colonial ", "Mission Revival", "Tudor", "Byzantine", "Kyoto Revival"});
    // The developer commands' own items: shots, the tutorial, the scenario texts, the colour-depth
    // test, the switches without a word of their own, and the player items that do nothing.
    add(44000, {"Full Screen 8 Bit .PCX", "Full Screen 24 Bit .PCX"});
    // Ids 44002 to 44006 carry on from the two items above. The height is twice the width, and the
    // second space before "high" pads the one-digit heights: 4, 6 and 8 get it, 10 and 12 do not.
    for (uint32_t n = 2; n <= 6; ++n)
        menu.push_back({44000 + n, "Multi-Screen " + std::to_string(n) + " wide by " + std::to_string(2 * n) +
                                       (2 * n < 10 ? "  high" : " high") + " 24 Bit .PCX"});
    add(44100, {"Reset the tutorial", "Export Scenario Text", "Import Scenario Text"});
    for (uint32_t n = 1; n <= 5; ++n)
        menu.push_back({44199 + n, std::to_string(n) + (n == 1 ? " bit  per channel" : " bits per channel")});
    // Kept apart from the other 42xxx switches; syncDebugMenuChecks greys this item when two or
    // more players share the game.
    menu.push_back({42006, "Map editor mode"});
    add(42008, {"None", "All", "Show smacker statistics"});
    add(41300,
        {"AddPlayer", "Switch Control To Next Player", "AddCompany", "Switch Control To Next Company"});
    return menu;
}

bool fileOpens(const std::string& name) {
    return plat::fileExists(name);
}

// The seams the game answers, each filled here; the map view fills its own.
void installGameHooks() {
    g_mainViewId = kMainMapSection;
    // Most of these engine calls land in main_loop.cpp. The shutdown entry leads back to
    // shutdownGame, so the engine can end the game without knowing this layer.
    g_engineHooks.idle = keepUiAlive;
    g_engineHooks.pixelFormatChanged = reinitForPixelFormat;
    g_engineHooks.shutdown = shutdownGame;
    g_engineHooks.displayModeChanged = redrawAfterModeChange;
    g_engineHooks.colorTablesChanged = rebuildAfterColourTablesChange;
    g_engineHooks.detailPresetApplied = repaintAfterDetailPreset;
    g_engineHooks.syncDebugMenuChecks = syncDebugMenuChecks;
    // The hook passes its force flag as an integer, so the lambda turns any nonzero value into
    // true.
    g_engineHooks.setCursorIfCurrent = [](int32_t cursor, int32_t force) {
        setCursorIfCurrent(cursor, force != 0);
    };
    g_screenHooks.screenDispatcher = dispatchScreenEvent;
    g_screenHooks.commandKeyHandler = handleCommandKey;
    g_screenHooks.runGameFrame = runGameFrame;
    g_screenHooks.pumpGameFrame = pumpGameFrame;
    // The engine asks the session calls whether a session is open: the network layer answers while it
    // runs one, the plain values of a lone game otherwise.
    g_netHooks.sessionOpen = isNetSessionOpen;
    installMapViewHooks();
    // The world's calls that the screens answer; the simulation filled its own at compile time.
    installNewWorldScreen();
    g_worldLayerHooks.showSpeedAfterLoad = showSpeedAfterLoad;
    installStatusAreaHooks();
    installScreenSwitchHooks();
    installMessageBoxHooks();
    installNewspaperHooks();
    installMainScreenHooks();
    installCompanyBookRoutines();
    installStationScreens();
    installTrainWindowHooks();
    installPlayerWindowHooks();
    installCompanyListRoutines();
    installStockWindowHooks();
    watchRecordMarks(true);
    installEditorWindowHooks();
    installCampaignScreen();
    installYearEndReport();
    // Filled by position. saveMap, loadMapForEdit and startScenarioFromMap have the same
    // signature, so two of them swapped by mistake would still compile and then open or write the
    // wrong kind of file.
    g_gameFileHooks = GameFileHooks{saveGame, loadGame, saveMap, loadMapForEdit, startScenarioFromMap};
    installSetupScreen();
    installSetupLoaders();
    installPcxImport();
    installInfoPopupHooks();
    // What the network session shows and runs while it waits.
    g_netSessionUiHooks.runFrame = runGameFrame;
    g_netSessionUiHooks.showStatus = [](const char* text, uint32_t ms) {
        showTimedStatusText(text, false, ms);
    };
    g_netSessionUiHooks.onSetupScreen = [] { return g_screenMode == kGameSetupScreen; };
    g_netSessionUiHooks.becameHost = [] {
        // The choose-a-map button goes on: this machine now chooses the session's map.
        routeEventArgs(CMD_SET_STATE, kSetupChooseMap, kStateActive, 0);
        updateScreen();
    };
    g_netSessionUiHooks.showCornerText = [](const char* text) { showCornerText(text, true); };
    g_netSessionUiHooks.messageBox = [](const char* text) {
        showMessageBox(text, kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
    };
    // The session's commands reach the pipeline, a game alone included: set-up runs through the queue.
    installSessionCommands();
    // The set-up screen opens, hosts and joins sessions on the program's own machine.
    installSetupSessionCalls();
    installLobbyStart();
}

// What installGameHooks filled, emptied when the game ends: a toolkit or world started later in the
// process answers as one with no game above it. The engine's own members go with the engine.
void removeGameHooks() {
    g_screenHooks = {};
    // Just this one member is cleared, because installGameHooks set no other in g_netHooks. The
    // tables emptied whole around it belong to the game.
    g_netHooks.sessionOpen = nullptr;
    g_netSessionUiHooks = {};
    g_messageWindowHooks = {};
    g_viewScreenHooks = {};
    g_worldScreenHooks.companyLeftGame = nullptr;
    g_gameFileHooks = {};
    // Set to a working function rather than null: a world run later without the program's screens
    // still has something to call when it wants its main map shown.
    g_worldLayerHooks.showMainMap = runGameWithoutScreens;
    g_worldLayerHooks.showSpeedAfterLoad = nullptr;
    uninstallMainScreenHooks();
    uninstallSetupScreen();
    removeCompanyBookRoutines();
    removeStationScreens();
    removeTrainWindowHooks();
    removePlayerWindowHooks();
    removeStockWindowHooks();
    watchRecordMarks(false);
    removeEditorWindowHooks();
    removeMapViewHooks();
    removePcxImport();
}
} // namespace

// Recognises the language by words expected in two texts, either of which is enough. The tests do
// not exclude one another, so a later match replaces an earlier one: a hit for both 2 and 1 ends
// as 1. Without a hit the number stays 0. The language tables must be loaded first.
void detectLanguage() {
    const char* t28 = getText(28);
    const char* t67 = getText(67);
    auto hit = [&](const char* a, const char* b) {
        return findSubstring(t28, a, false) != nullptr || findSubstring(t67, b, false) != nullptr;
    };
    int32_t language = 0;
    if (hit("Echec", "ce nouveau")) language = 2;
    if (hit("Vorsitzenden", "neues")) language = 1;
    if (hit("Fallimento", "disponsibile una nuova")) language = 3;
    if (hit("Fracaso", "un nuevo edificio")) language = 4;
    g_languageStyle = language;
}

// Run once with the switch and the option at 0: the option becomes 1, the mode 2 and the
// command-line mark 1. The next run without it, reading those values back, returns to option 0,
// mode 1 and mark 0. Does nothing until both records exist.
void apply800x600Switch(bool given) {
    OptionsRecord* o = g_options;
    if (!o || !g_engineSettings) return;
    if (given) {
        // The mark is set just when the option was off, so a player's own choice of 800x600 is not
        // undone later. On a second run with the switch the option is already 1 and the mark keeps
        // its earlier value, so the forced mode can still be taken back.
        if (o->use800x600 == 0) o->use800x600FromCommandLine = 1;
        o->use800x600 = 1;
        g_engineSettings->displayMode = 2;
        return;
    }
    // If neither the option nor the mode still says 800x600, there is nothing to take back and
    // just the mark is cleared below.
    if (o->use800x600FromCommandLine && (o->use800x600 || g_engineSettings->displayMode == 2)) {
        o->use800x600 = 0;
        g_engineSettings->displayMode = 1;
    }
    o->use800x600FromCommandLine = 0;
}

void locateGameData() {
    if (!fileOpens(".\\DATA\\kdx.PK2")) {
        shutDown(getText(kMissingDataText));
        // Leaves the search out after the fatal text, even if shutDown comes back here.
        return;
    }
    const char* kPak = "\\DATA\\kdx.PAK";
    // Tried in order, and the first folder whose pack opens wins. The folder from the settings
    // store takes part when that setting exists. If none opens, g_secondDataFolder keeps the last
    // one tried, so g_secondDataFound has to be asked before the folder is used.
    std::vector<std::string> candidates = {"..\\corvana"};
    if (auto appPath =
            plat::readSetting("HKEY_LOCAL_MACHINE\\Software\\Vantry Software\\Corvana\\1.0\\AppPath")) {
        std::string path = *appPath;
        // A stored path longer than 299 characters is cut to that length, and its pack is then
        // looked for under the shortened name.
        if (path.size() > 299) path.resize(299);
        candidates.push_back(path);
    }
    candidates.push_back("c:\\program files\\corvana");
    candidates.push_back("");
    g_secondDataFound = 0;
    for (const std::string& folder : candidates) {
        g_secondDataFolder = folder;
        // Folder and pack name are joined with nothing between them; the separator is the
        // backslash that kPak starts with.
        if (fileOpens(formatMessage("%1%2", folder.c_str(), kPak))) {
            g_secondDataFound = 1;
            break;
        }
    }
}

void initGame() {
    // A repeated start keeps the running engine, hooks and tables, and just brings the 800x600
    // option into line with the display mode.
    if (++g_gameStartCount > 1) {
        if (g_engineSettings && g_engineSettings->displayMode == 2 && g_options) g_options->use800x600 = 1;
        return;
    }
    g_screenHooks.defaultEventHandler = handleGlobalKeys;
    g_logLevel = 0;
    const bool use800 = readCommandLineSwitches();
    loadLanguageTables();
    setControlTextCatalog(layoutCatalog());
    detectLanguage();
    loadOptionsFileWithDefaults();
    if (!g_engineSettings) initEngineSettings();
    // The switch was read at the top but is applied here, because apply800x600Switch returns at
    // once unless both the options and the engine settings are there.
    apply800x600Switch(use800);
    plat::setDevMenuItems(developerMenu());
    g_cdDriveIndex = -1;
    g_cdDriveIndex = plat::findCdDrive();
    locateGameData();
    engineStartup();
    initUi();
    startTileRasteriser();
    installGameHooks();
    loadTerrainGraphics();
    // The fixed tables' start-up columns, prepared in the same start-up pass as the terrain graphics.
    prepareCargoTypes();
    // The set-up layout has two possible names; "set.win" is taken when the packs hold no
    // "setup.win".
    g_setupLayoutName = packItemExists("setup.win") ? "setup.win" : "set.win";
    // Keeps the option in step with mode 2 however that mode was chosen, since the F4 key in
    // main_loop.cpp picks its full-screen mode from the option.
    if (g_engineSettings->displayMode == 2 && g_options) g_options->use800x600 = 1;
}

void playOpeningVideo() {
    // Without the video the step goes the way of a start without it, so the display still opens.
    if (g_options && g_options->playOpeningVideo == 1 && g_autoNetStart == 0 &&
        videoExists(kOpeningVideoEntry)) {
        // Saved as 0 for as long as the film runs and put back to 1 afterwards. A run that ends in
        // the middle of the film therefore leaves 0 in the file, and the next start goes without
        // it.
        g_options->playOpeningVideo = 0;
        saveOptionsFile();
        logMessage("POS 1");
        playVideo(kOpeningVideoEntry, nullptr);
        logMessage("POS 2");
        if (g_cursorManager) {
            g_cursorManager->endBusy();
            g_cursorManager->setCursor(0);
        }
        g_options->playOpeningVideo = 1;
        saveOptionsFile();
        return;
    }
    // Without the film, a stored full-screen mode is set back to 0, the window, and then entered
    // through setDisplayModeNumber: 2 with the 800x600 option, otherwise 1. A stored 0 is left as
    // it is.
    if (g_engineSettings && g_engineSettings->displayMode != 0) {
        g_engineSettings->displayMode = 0;
        setDisplayModeNumber(g_options && g_options->use800x600 ? 2 : 1);
    }
}

// The update comes last, so what the event changed is on the display before the next pass waits
// for input again.
void runMainLoopPass() {
    pumpWindowMessages();
    UiEvent ev;
    waitForEvent(&ev);
    dispatchInputEvent(&ev);
    flushPendingScreenUpdate();
}

void startGame(const char* commandLine) {
    openStartScreen(commandLine);
    // There is no way out of this loop; the program ends from inside a pass, as the noreturn mark
    // in the header promises.
    for (;;)
        runMainLoopPass();
}

void openStartScreen(const char* commandLine) {
    copyCommandLine(commandLine);
    g_startupFinished = false;
    initGame();
    if (g_cursorManager) g_cursorManager->hide(false);
    ++g_refreshSuspended;
    pauseMusic();
    showFirstScreen();
    // Set to 0 rather than lowered by one, so holds left behind during the start are dropped too
    // and the first screen can be shown.
    g_refreshSuspended = 0;
    g_startupFinished = true;
    playOpeningVideo();
    if (g_cursorManager) {
        g_cursorManager->show(false);
        g_cursorManager->setCursor(0);
        g_cursorManager->show(true);
        g_cursorManager->show(true);
    }
    resumeMusic();
    setMusicMood(0);
}

void showFirstScreen() {
    showStartScreen();
    loadVideoSubtitles();
}

// Needs the toolkit and engine still running, because it switches the screen mode and frees
// images; shutdownGame therefore calls it first.
void destroyWorld() {
    setScreenMode(-1);
    closeNetSession();
    destroyWorldTables();
    clearMessageHistory();
    clearChatLog();
    releaseSharedImage(15);
    releaseMapViewImages();
    destroyWorldTables();
    destroyCommandQueueTables();
}

void shutdownGame() {
    logMessage("Game Shutdown");
    // A call without an open start does nothing. With two starts open the count goes from 2 to 1
    // and the game stays up; the next call brings it to 0 and goes on.
    if (g_gameStartCount <= 0 || --g_gameStartCount > 0) return;
    destroyWorld();
    closeScreenWindows();
    // The hooks go after the world and the windows, whose closing may still call through them, and
    // before the toolkit and engine they hang on.
    removeGameHooks();
    freeLanguageTables();
    freeOptionsRecord();
    shutdownUi();
    stopTileRasteriser();
    engineShutdown();
    // Comes last so that memory freed by the steps above is not counted as leaked.
    reportMemoryLeaks();
}

// Sets the start-up globals back without releasing the engine or the world. With the count at 0,
// the next initGame does the full start again.
void resetGameMainState() {
    std::memset(g_commandLine, 0, sizeof g_commandLine);
    g_gameStartCount = 0;
    g_autoNetStart = g_noWreck = g_secondDataFound = 0;
    g_secondDataFolder.clear();
    g_setupLayoutName.clear();
    uninstallMainScreenHooks();
}
