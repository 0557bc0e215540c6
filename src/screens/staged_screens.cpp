// Least behaviour of the screens, map view, editor and multiplayer calls that start-up and
// the frame make: the set-up screen is the only screen, and it has nothing on it but its layout.
// Replaced group by group as the header marks (src/screens, src/editor, src/mapview, src/net).
#include "screens/staged_screens.h"

#include "editor/pcx_import.h"
#include "screens/info_popups.h"

#include "detail_windows/station_detail.h"
#include "detail_windows/train_windows.h"
#include "detail_windows/player_windows.h"
#include "detail_windows/stock_windows.h"
#include "detail_windows/year_end_report.h"
#include "screens/message_box.h"
#include "screens/campaign_screen.h"
#include "screens/credits.h"
#include "screens/file_chooser.h"
#include "screens/chat.h"
#include "screens/main_screen.h"
#include "screens/setup_screen.h"
#include "screens/hint_schedule.h"
#include "ui/screen_update.h"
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
#include "world/message_windows.h"
#include "world/world_file.h"
#include "world/world_screens.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_tables.h"
#include "detail_windows/company_book.h"
#include "engine/pack_archive.h"
#include "engine/language.h"
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/resource_cache.h"
#include "ui/control_texts.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <iterator>
#include <string>

uint32_t g_editorBusy = 0;

uint32_t handleStagedScreenEvent(UiEvent*) {
    return 1;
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
        {kStockScreen, kStockBack},
    };
    if (event->type != EV_CONTROL_RELEASED) return 1;
    for (const Back& b : kBacks) {
        if (b.mode != g_screenMode || b.button != event->p1) continue;
        setScreenMode(kMainMapScreen, 1);
        return 0;
    }
    return 1;
}

uint8_t g_scenarioEndHandled = 0;

void resetScreenServicesState() {
    resetScreenSwitchState();
    resetStatusAreaState();
    g_scenarioEndHandled = 0;
    g_editorBusy = 0;
    resetVideoWindowState();
    resetOptionsWindowState();
    resetDeveloperCommandsState();
    g_followMode = 0;
    g_followedObject = 0;
    resetAmbientSoundState();
    resetOverviewMap();
    // The map view's own picture sets go back to the cache before a test drops the cache itself:
    // a set held past that would be drawn from freed memory by the next world's view.
    releaseMapViewImages();
    resetTrackLayingState();
    resetTrackToolState();
    resetHelpLine();
    resetMessageBoxState();
    resetChatState();
    resetMainScreenState();
    resetSetupScreenState();
    resetCompanyBookState();
    resetStationScreensState();
    resetTrainWindowsState();
    resetPlayerWindowsState();
    resetStockWindowsState();
    resetYearEndReportState();
    resetHintScheduleState();
    resetUndoRedoState();
    resetPcxImportState();
    resetInfoPopupState();
    resetCampaignScreenState();
    resetCreditsState();
    resetFileChooserState();
}

