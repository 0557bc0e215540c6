// What start-up, the main loop and the frame step ask of the main screen and screen framework, the
// multiplayer set-up screen, the map view's ambience and terrain and the scenario editor. Until those
// subsystems land they answer as a game showing only its set-up screen: no map, no video, no chat, no editor
// work. They sit in the screens layer that answers them; the world, railway, economy and map view still
// reach a few of them directly (the screen mode, the help line, shared images), each include listed as
// an exception of the include rule (tests/layers/include_exceptions.txt).
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

// Replaced by src/screens: the screen switch, dispatch, help, videos, chat and status displays.
// The screen switch: the current screen mode (-1 none, 1 main map, 11 set-up, 12 campaign).
extern int32_t g_screenMode;
constexpr int32_t kMainMapScreenMode = 1, kSetupScreenMode = 11;
// Entering the set-up screen clears the game-running, game-started and clock-started flags and the
// received batch serials; with fewer than two seats any other screen sets game running.
void setScreenMode(int32_t mode);
// Screen mode 11, the game set-up screen in its first state, drawn by the window toolkit.
void showStartScreen();
// The staged screens' own events: the set-up screen's Start (control 3135) starts the kit's map and
// shows the main map screen. 0 when the event was taken.
uint32_t handleStagedScreenEvent(UiEvent* event);
constexpr uint16_t kSetupStartButton = 3135;
constexpr const char* kKitStartMap = "KITBENCH";
constexpr const char* kMainScreenLayout = "mainwin.win";
// The global default event handler.
uint32_t handleGlobalKeys(UiEvent* event);
// Game minutes are counted by the command pipeline's msToGameMinutes.

// The main screen's help line (a higher priority is not overwritten by a lower one until cleared),
// shown through the toolkit's help line, and the developer menu's undo point (none kept yet).
void setHelpLine(const char* text, int32_t priority);
void clearHelpLine(int32_t priority);
const char* helpLineText();
void saveUndoPoint();

// Videos: the playback window is not built yet, so nothing plays and the flag stays 0.
extern uint32_t g_videoPlaying;
// Whether the video can be played: false until the playback window lands.
bool videoExists(int32_t entry);
void playVideo(int32_t entry, void (*callback)());

// A station's cargo box in a row of the side list (sideList) or on the map; until the station
// windows land, the row shows the station's name.
void drawStationCargoBox(uint32_t stationId, int32_t x, int32_t y, int32_t w, int32_t h, bool sideList);
void drawDateDisplay();
void drawMoneyDisplay();
// The shared interface images, counted per entry; each is loaded with its first reference and released
// with its last once the screens' image table lands.
void acquireSharedImage(int32_t entry);
void releaseSharedImage(int32_t entry);
int32_t sharedImageUses(int32_t entry);

// The information pop-ups of stations, trains, players, companies, cities and cars, each at (x, y),
// pinned or not. Until they land each writes its name and object to the service-call log.
void messageBoxWithSound(int32_t x, int32_t y, uint32_t stationId, bool pinned, const char* text);
void showTrainInfo(int32_t x, int32_t y, uint32_t trainId, bool pinned, const char* text);
void showPlayerInfo(int32_t x, int32_t y, uint32_t playerId, bool pinned, const char* text);
void showCompanyInfo(int32_t x, int32_t y, uint32_t companyId, bool pinned, const char* text);
void showManagerInfo(int32_t x, int32_t y, int32_t managerIndex, bool pinned, const char* text);
void drawCityInfo(int32_t x, int32_t y, uint32_t cityId, bool pinned, const char* text);
void showCarInfo(int32_t x, int32_t y, int32_t carType, bool pinned, const char* text);
void showCarTypePopup(int32_t x, int32_t y, int32_t carType, bool pinned, const char* text);
void showTextPopup(int32_t x, int32_t y, const char* text);
// The building pop-up at a point, the building of a map cell; the same log until it lands.
void showBuildingPopup(int32_t x, int32_t y, uint32_t buildingId, bool pinned, const char* text);

// Windows the main screen opens whose screens are still to come: the options window, the file
// options window (0 from the toolbar, 1 load, 2 save), the found-company window, the train purchase
// (true when a train was bought; its state 0, 1 or other), the scenario settings, the editor's undo
// and redo, the developer display benchmark. Until they land each writes its name to the log.
void openOptionsWindow();
void openFileOptionsWindow(int32_t kind);
void openFoundCompanyWindow();
bool runTrainPurchase(int32_t* state);
void openScenarioSettings();
bool editorHasUndo();
bool editorHasRedo();
void editorUndo();
void editorRedo();
void runDisplayBenchmark(int32_t kind);

// Replaced by src/editor.
// The scenario editor holds the frame while set.
extern uint32_t g_editorBusy;
// The developer commands' two test variables, read by whatever code is under test.
extern uint32_t g_testVariable1, g_testVariable2;

// Replaced by src/mapview.
// Map view: terrain graphics, the main view's zoom and follow mode (the ambient sounds are mapview/ambient_sound.h).
void loadTerrainGraphics();
// The map view's shade buffers, green-to-red ramp and fixed pixel colours, rebuilt for new colour tables.
void rebuildMapColours();
// The main screen's status displays (date, money, speed), redrawn when their detail word changes.
void refreshStatusDisplays();
void releaseMapViewImages();
extern int32_t g_followMode;
// The object the main view follows (in follow mode 2 a train id); every manual move of the view clears it.
extern uint32_t g_followedObject;
constexpr int32_t kFollowTrain = 2;

// Replaced by src/net.
// Multiplayer session calls of the frame and shut-down.
void closeNetSession();
// A chat line to players (all: kNetAllPlayers); without the session only this machine shows it.
void sendChatMessage(uint32_t to, const char* text);
void sendKeepAlive();
void pollNetSession();

void resetScreenServicesState();
