/*
 * Puts module state back to its starting values by walking one constant table of function pointers
 * from top to bottom. Each row pairs a reset with the set it belongs to, and the two public
 * functions differ only in how they treat that tag: one runs the rows tagged for the screens and
 * the view, the other runs the whole table. The code keeps no state of its own and reports
 * nothing. A row's position is its place in the teardown, so moving one can make a reset work on
 * something an earlier row has already given up.
 */
#include "app/state_registry.h"

#include "app/game_main.h"
#include "app/main_loop.h"
#include "detail_windows/company_book.h"
#include "detail_windows/high_scores.h"
#include "detail_windows/player_windows.h"
#include "detail_windows/scenario_end.h"
#include "detail_windows/station_detail.h"
#include "detail_windows/stock_windows.h"
#include "detail_windows/train_windows.h"
#include "detail_windows/year_end_report.h"
#include "economy/event_effects.h"
#include "economy/news.h"
#include "editor/city_settings.h"
#include "editor/developer_commands.h"
#include "editor/event_editor.h"
#include "editor/pcx_import.h"
#include "editor/scenario_settings.h"
#include "editor/territory_settings.h"
#include "editor/undo_redo.h"
#include "engine/options.h"
#include "engine/tile_raster.h"
#include "mapview/ambient_sound.h"
#include "mapview/help_line.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/overview_map.h"
#include "mapview/terrain_graphics.h"
#include "mapview/track_tool.h"
#include "mapview/view_list.h"
#include "net/connections.h"
#include "net/dispatch.h"
#include "railway/route_search.h"
#include "railway/track_laying.h"
#include "screens/campaign_screen.h"
#include "screens/chat.h"
#include "screens/credits.h"
#include "screens/file_chooser.h"
#include "screens/hint_schedule.h"
#include "screens/info_popups.h"
#include "screens/main_screen.h"
#include "screens/message_box.h"
#include "screens/newspaper.h"
#include "screens/options_window.h"
#include "screens/screen_switch.h"
#include "screens/setup_screen.h"
#include "screens/status_area.h"
#include "screens/two_value_dialog.h"
#include "screens/video_window.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/world_reset.h"
#include "ui/map_section_hooks.h"
#include "ui/video_section.h"
#include "ui/window_manager.h"
#include "world/messages.h"
#include "world/production_table.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <cstdint>

namespace {

// A word whose module keeps no reset of its own.
void stopFollowing() {
    // A table row can hold only a function without arguments or result, so these two globals get a
    // small wrapper that fits one.
    g_followMode = 0;
    // Cleared together with the mode; otherwise the value from the finished game would still be
    // there when a later game turns following on.
    g_followedObject = 0;
}

// The tag decides only whether the narrower reset runs a row. Neither function runs the Program
// rows alone; they are reached through resetProgramState, after the rows above them.
enum class ResetSet : uint8_t { ScreensAndView, Program };

// Rows are constant data, so a new reset needs just a row at the right place and no registration
// call at start-up.
struct StateReset {
    // Read by resetScreensAndViewState alone; the full reset ignores it.
    ResetSet set;
    // Called without a null check, so a row must name a real function. With no result to return, a
    // reset cannot tell the loop to stop before the later rows.
    void (*reset)();
};

// The screens and the view first (the set a fixture with its own toolkit and world resets alone),
// then the program's start-up and loop, the toolkit, the simulation down to the world, and the
// engine's settings last. The screens close their windows before the toolkit forgets them.
constexpr StateReset kStateResets[] = {
    {ResetSet::ScreensAndView, resetScreenSwitchState},
    {ResetSet::ScreensAndView, resetStatusAreaState},
    {ResetSet::ScreensAndView, resetScenarioEndState},
    {ResetSet::ScreensAndView, resetVideoWindowState},
    {ResetSet::ScreensAndView, resetOptionsWindowState},
    {ResetSet::ScreensAndView, resetDeveloperCommandsState},
    {ResetSet::ScreensAndView, stopFollowing},
    {ResetSet::ScreensAndView, resetAmbientSoundState},
    {ResetSet::ScreensAndView, resetOverviewMap},
    // The tools give the track label font back before the view list forgets its users.
    {ResetSet::ScreensAndView, resetMapToolMemory},
    {ResetSet::ScreensAndView, resetViewList},
    {ResetSet::ScreensAndView, resetMapViewState},
    // The map view's own picture sets go back to the cache before a test drops the cache itself:
    // a set held past that would be drawn from freed memory by the next world's view.
    {ResetSet::ScreensAndView, releaseMapViewImages},
    {ResetSet::ScreensAndView, resetTrackLayingState},
    {ResetSet::ScreensAndView, resetTrackToolState},
    {ResetSet::ScreensAndView, resetHelpLine},
    {ResetSet::ScreensAndView, resetMessageBoxState},
    {ResetSet::ScreensAndView, resetTwoValueDialogState},
    {ResetSet::ScreensAndView, resetChatState},
    {ResetSet::ScreensAndView, resetMainScreenState},
    {ResetSet::ScreensAndView, resetSetupScreenState},
    {ResetSet::ScreensAndView, resetCompanyBookState},
    {ResetSet::ScreensAndView, resetStationScreensState},
    {ResetSet::ScreensAndView, resetTrainWindowsState},
    {ResetSet::ScreensAndView, resetPlayerWindowsState},
    {ResetSet::ScreensAndView, resetStockWindowsState},
    {ResetSet::ScreensAndView, resetYearEndReportState},
    {ResetSet::ScreensAndView, resetHighScoresState},
    {ResetSet::ScreensAndView, resetHintScheduleState},
    {ResetSet::ScreensAndView, resetUndoRedoState},
    {ResetSet::ScreensAndView, resetPcxImportState},
    {ResetSet::ScreensAndView, resetCitySettingsState},
    {ResetSet::ScreensAndView, resetEventEditorState},
    {ResetSet::ScreensAndView, resetScenarioSettingsState},
    {ResetSet::ScreensAndView, resetTerritorySettingsState},
    {ResetSet::ScreensAndView, resetInfoPopupState},
    {ResetSet::ScreensAndView, resetCampaignScreenState},
    {ResetSet::ScreensAndView, resetCreditsState},
    {ResetSet::ScreensAndView, resetFileChooserState},
    {ResetSet::ScreensAndView, resetNewspaperState},
    {ResetSet::Program, resetGameMainState},
    {ResetSet::Program, resetMainLoopState},
    {ResetSet::Program, resetWindowManagerState},
    {ResetSet::Program, resetMapSectionHooks},
    {ResetSet::Program, resetVideoSections},
    {ResetSet::Program, resetNetDispatchHooks},
    {ResetSet::Program, resetDirectPlayErrorReport},
    {ResetSet::Program, resetCommandState},
    {ResetSet::Program, resetCalendarState},
    {ResetSet::Program, resetNewsState},
    {ResetSet::Program, resetLocalEventState},
    {ResetSet::Program, resetRouteSearchState},
    {ResetSet::Program, resetMessagesState},
    {ResetSet::Program, resetWorldFileState},
    {ResetSet::Program, resetWorldState},
    {ResetSet::Program, resetProductionTable},
    {ResetSet::Program, resetWorldSelections},
    {ResetSet::Program, resetOptionsState},
    {ResetSet::Program, resetTileRasterState},
};

} // namespace

// Filters by tag instead of stopping at the first Program row, so a screen reset placed further
// down would still be run. The matching rows keep their relative order from the table.
void resetScreensAndViewState() {
    for (const StateReset& r : kStateResets)
        if (r.set == ResetSet::ScreensAndView) r.reset();
}

// Needs no call of resetScreensAndViewState beforehand: the screen rows are part of this walk, and
// calling both would run them twice.
void resetProgramState() {
    // Array order is call order: resetMapToolMemory runs before resetViewList, for example, and
    // resetOptionsState comes after the world's resets.
    for (const StateReset& r : kStateResets)
        r.reset();
}
