// The game's state, from its screens down to its world, back to what a process starts with: for a
// test or benchmark that starts the game again after another has shut it down.
#pragma once
#include "app/game_main.h"
#include "app/main_loop.h"
#include "detail_windows/company_book.h"
#include "detail_windows/player_windows.h"
#include "detail_windows/scenario_end.h"
#include "detail_windows/station_detail.h"
#include "detail_windows/stock_windows.h"
#include "detail_windows/train_windows.h"
#include "detail_windows/year_end_report.h"
#include "editor/developer_commands.h"
#include "editor/pcx_import.h"
#include "editor/undo_redo.h"
#include "screens/campaign_screen.h"
#include "screens/chat.h"
#include "screens/credits.h"
#include "screens/file_chooser.h"
#include "screens/hint_schedule.h"
#include "screens/info_popups.h"
#include "screens/main_screen.h"
#include "screens/message_box.h"
#include "screens/options_window.h"
#include "screens/screen_switch.h"
#include "screens/setup_screen.h"
#include "screens/status_area.h"
#include "screens/video_window.h"
#include "mapview/ambient_sound.h"
#include "mapview/help_line.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/overview_map.h"
#include "mapview/terrain_graphics.h"
#include "mapview/track_tool.h"
#include "sim/commands.h"
#include "railway/track_laying.h"
#include "world/messages.h"
#include "world/world_create.h"
#include "engine/options.h"
#include "engine/tile_raster.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"

// The screens', detail windows', editor's and map view's state alone, for a fixture that keeps its own
// toolkit and world.
inline void resetScreenServicesState() {
    resetScreenSwitchState();
    resetStatusAreaState();
    g_scenarioEndHandled = 0;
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

inline void resetGameState() {
    resetScreenServicesState();
    resetGameMainState();
    resetMainLoopState();
    resetWindowManagerState();
    resetScreenUpdateState();
    resetOptionsState();
    resetCommandState();
    resetMessagesState();
    resetWorldState();
    resetTileRasterState();
    resetMapToolMemory();
}
