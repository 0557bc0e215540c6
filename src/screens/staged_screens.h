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
#include "screens/options_window.h"
#include "screens/video_window.h"
#include "editor/undo_redo.h"
#include "editor/developer_commands.h"
#include "mapview/help_line.h"
#include "mapview/map_camera.h"
#include "mapview/terrain_graphics.h"

// The events of screens still to come; nothing takes them yet. 0 when the event was taken.
uint32_t handleStagedScreenEvent(UiEvent* event);
// The frames of the screens not built yet: their back button returns to the main map.
uint32_t handleScreenFrameEvent(UiEvent* event);

// (The scenario end is detail_windows/scenario_end.h; the developer commands editor/developer_commands.h.)
// Set once the decided scenario result has been handled; cleared while no result is decided.
extern uint8_t g_scenarioEndHandled;
// Game minutes are counted by the command pipeline's msToGameMinutes.


// Replaced by src/editor.
// The scenario editor holds the frame while set.
extern uint32_t g_editorBusy;


void resetScreenServicesState();
