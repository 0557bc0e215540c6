// What start-up, the main loop and the frame step ask of the main screen and screen framework, the
// multiplayer set-up screen, the map view's ambience and terrain and the scenario editor. Until those
// subsystems land they answer as a game showing only its set-up screen: no map, no video, no chat, no editor
// work. They sit in the screens layer that answers them; the world, railway, economy and map view still
// reach a few of them directly (the screen mode, the help line, shared images), each include listed as
// an exception of the include rule (tests/layers/include_exceptions.txt).
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

#include "screens/screen_switch.h"
#include "screens/status_area.h"

// Staged until the screens they belong to land: the set-up screen's Start (control 3135) starts the
// kit's map; on the main map screen the toolbar's 216-219 turn the main view by +1 or -1 and zoom it
// by -1 or +1, and the map tools take the map's events. 0 when the event was taken.
uint32_t handleStagedScreenEvent(UiEvent* event);
constexpr uint16_t kSetupStartButton = 3135;
constexpr const char* kKitStartMap = "KITBENCH";
// The frames of the screens not built yet: their back button returns to the main map (the campaign's
// to the set-up screen).
uint32_t handleScreenFrameEvent(UiEvent* event);

// The calls of the event routing into subsystems still to come, each with its least behaviour: the
// scenario end only marks the decided result handled, and no developer command, video window or chat
// window exists.
void endScenario();
// Set once the decided scenario result has been handled; cleared while no result is decided.
extern uint8_t g_scenarioEndHandled;
void handleDeveloperMenuCommand(uint32_t command);
void closeVideoWindowIfFinished();
// Nonzero when the chat window opened.
int32_t showChatWindow();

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
