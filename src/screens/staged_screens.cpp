// Least behaviour of the screens, map view, editor and multiplayer calls that start-up and
// the frame make: the set-up screen is the only screen, and it has nothing on it but its layout.
// Replaced group by group as the header marks (src/screens, src/editor, src/mapview, src/net).
#include "screens/staged_screens.h"
#include "screens/message_box.h"
#include "mapview/ambient_sound.h"
#include "mapview/editor_frame.h"
#include "mapview/map_camera.h"
#include "mapview/overview_map.h"
#include "mapview/track_tool.h"
#include "mapview/tool_clicks.h"
#include "ui/layouts/screen_frames.h"
#include "mapview/terrain_colours.h"
#include "mapview/terrain_graphics.h"
#include "mapview/world_file_view.h"

#include "sim/commands.h"
#include "app/game_main.h"
#include "world/message_windows.h"
#include "world/world_file.h"
#include "world/world_tables.h"
#include "app/game_files.h"
#include "engine/pack_archive.h"
#include "engine/language.h"
#include "ui/control_texts.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <iterator>
#include <string>

uint32_t g_videoPlaying = 0;
uint32_t g_editorBusy = 0;
uint32_t g_testVariable1 = 0, g_testVariable2 = 0;
int32_t g_followMode = 0;
uint32_t g_followedObject = 0;

namespace {
constexpr int kNoHelpText = 450;
std::string g_helpLine;
int32_t g_helpLinePriority = 0;
} // namespace

uint32_t handleStagedScreenEvent(UiEvent* event) {
    if (event->type != EV_CONTROL_RELEASED)
        return g_screenMode == kMainMapScreenMode ? handleMapToolScreenEvent(event) : 1;
    if (g_screenMode == kSetupScreenMode && event->p1 == kSetupStartButton) {
        // A map that cannot be read leaves the set-up screen as it was; one that starts shows the main map.
        startScenarioFromMap(kKitStartMap);
        return 0;
    }
    if (g_screenMode != kMainMapScreenMode) return 1;
    if (event->p1 < 216 || event->p1 > 219) return handleMapToolScreenEvent(event);
    MapView* view = findMainMapView();
    if (!view) return 1;
    switch (event->p1) {
    case 216: view->rotateBy(1); break;
    case 217: view->rotateBy(-1); break;
    case 218: view->zoomBy(-1); break;
    default: view->zoomBy(1); break;
    }
    updateScreen();
    return 0;
}

uint32_t handleScreenFrameEvent(UiEvent* event) {
    struct Back {
        int32_t mode;
        uint32_t button;
    };
    static constexpr Back kBacks[] = {
        {kStationDetailScreen, kStationDetailBack}, {kTrainDetailScreen, kTrainDetailBack},
        {kCompanyDetailScreen, kCompanyDetailBack}, {kPlayerDetailScreen, kPlayerDetailBack},
        {kStationListScreen, kStationListBack},     {kTrainListScreen, kTrainListBack},
        {kCompanyListScreen, kCompanyListBack},     {kPlayerListScreen, kPlayerListBack},
        {kStockScreen, kStockBack},                 {kCampaignScreen, kCampaignBack},
    };
    if (event->type != EV_CONTROL_RELEASED) return 1;
    for (const Back& b : kBacks) {
        if (b.mode != g_screenMode || b.button != event->p1) continue;
        setScreenMode(b.mode == kCampaignScreen ? kGameSetupScreen : kMainMapScreen, 1);
        return 0;
    }
    return 1;
}

uint8_t g_scenarioEndHandled = 0;
void endScenario() {
    g_scenarioEndHandled = 1;
}
void handleDeveloperMenuCommand(uint32_t) {}
void closeVideoWindowIfFinished() {}
int32_t showChatWindow() {
    return 0;
}

int32_t showControlInfoHelp(int32_t, int32_t, uint32_t, int32_t) {
    return 0;
}
int32_t showHelpTopicMessage(int32_t x, int32_t y, const char* topic) {
    // The help box beside the pointer, until the right button is let go.
    showMessageBox(topic && *topic ? topic : getText(kNoHelpText), kBoxHelp, x, y, nullptr, 0, -1, nullptr, nullptr, 1,
                   0);
    return 1;
}

bool videoExists(int32_t) {
    return false;
}
void playVideo(int32_t, void (*)()) {}
void openChatWindow(int32_t) {}
void clearChatLog() {}

void closeNetSession() {}
void sendKeepAlive() {}
void pollNetSession() {}

void resetScreenServicesState() {
    resetScreenSwitchState();
    resetStatusAreaState();
    g_scenarioEndHandled = 0;
    g_videoPlaying = g_editorBusy = 0;
    g_testVariable1 = g_testVariable2 = 0;
    g_followMode = 0;
    g_followedObject = 0;
    resetAmbientSoundState();
    resetOverviewMap();
    resetTrackLayingState();
    resetTrackToolState();
    g_helpLine.clear();
    g_helpLinePriority = 0;
    resetMessageBoxState();
}

void showToolHintPage(int32_t) {}
void hideToolHintPage(int32_t) {}
void setHelpLine(const char* text, int32_t priority) {
    if (!g_helpLine.empty() && priority < g_helpLinePriority) return;
    g_helpLine = text ? text : "";
    g_helpLinePriority = priority;
}
void clearHelpLine(int32_t priority) {
    if (priority < g_helpLinePriority) return;
    g_helpLine.clear();
    g_helpLinePriority = 0;
    resetMessageBoxState();
}
const char* helpLineText() {
    return g_helpLine.c_str();
}
void saveUndoPoint() {}
