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
// The staged screens' own events: the set-up screen's Start (control 3135) starts the kit's map;
// on the main map screen the toolbar's 216-219 turn the main view by +1 or -1 and zoom it by -1 or
// +1. 0 when the event was taken.
uint32_t handleStagedScreenEvent(UiEvent* event);
constexpr uint16_t kSetupStartButton = 3135;
constexpr const char* kKitStartMap = "KITBENCH";
constexpr const char* kMainScreenLayout = "mainwin.win";
// The global default event handler.
uint32_t handleGlobalKeys(UiEvent* event);
// The help hooks of the main screen. The context pop-ups belong to the map and list screens, so no
// control has one yet (0); the default shows the control's help topic, or text 450 without one, in the
// help box beside the point.
int32_t showControlInfoHelp(int32_t x, int32_t y, uint32_t controlId, int32_t item);
int32_t showHelpTopicMessage(int32_t x, int32_t y, const char* topic);
// Game minutes are counted by the command pipeline's msToGameMinutes.

// The main screen's hint pages (by the tool's hint kind), its help line (a higher priority is not
// overwritten by a lower one until cleared) and the developer menu's undo point. Until the main screen
// lands no page is drawn and no undo point kept; the help line's text is held for whoever shows it.
void showToolHintPage(int32_t kind);
void hideToolHintPage(int32_t kind);
void setHelpLine(const char* text, int32_t priority);
void clearHelpLine(int32_t priority);
const char* helpLineText();
void saveUndoPoint();

// Videos: the playback window is not built yet, so nothing plays and the flag stays 0.
extern uint32_t g_videoPlaying;
// Whether the video can be played: false until the playback window lands.
bool videoExists(int32_t entry);
void playVideo(int32_t entry, void (*callback)());

void openChatWindow(int32_t show);
void clearChatLog();
void drawDateDisplay();
void drawMoneyDisplay();
// The shared interface images, counted per entry; each is loaded with its first reference and released
// with its last once the screens' image table lands.
void acquireSharedImage(int32_t entry);
void releaseSharedImage(int32_t entry);
int32_t sharedImageUses(int32_t entry);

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
void sendKeepAlive();
void pollNetSession();

void resetScreenServicesState();
