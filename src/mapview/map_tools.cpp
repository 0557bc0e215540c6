/*
 * Switches the map view from one tool to another and keeps what a switch needs: a constant table
 * of each tool's panel, cursor and controls, and the options last used per group. selectMapTool is
 * the centre. It settles the tool id, fills in missing options from the group's row, takes down
 * what the old tool showed, stores the new state in g_mapTool and opens the new tool's panel and
 * markers. The teardown reads the old tool and options out of g_mapTool, so it must run before
 * they are overwritten.
 */
#include "mapview/map_tools.h"
#include "economy/economy_records.h"
#include "world/message_windows.h"

#include "engine/hooks.h"
#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/sound.h"
#include "mapview/build_panels.h"
#include "mapview/help_line.h"
#include "mapview/main_window_ids.h"
#include "mapview/tool_clicks.h"
#include "mapview/track_pictures.h"
#include "mapview/track_tool.h"
#include "mapview/view_list.h"
#include "mapview/view_screen_hooks.h"
#include "railway/building.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/map_section_hooks.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>

// Rows are picked by MapToolInfo::group, not by tool, so tools 9 and 12 share row 9. An option has
// to fit in -128..127 to come back unchanged.
int8_t g_toolGroupOptions[kMapToolCount][4];
TrackOptions g_trackToolOptions = kStandingTrackOptions;
int32_t g_groupLastTool[4];

namespace {

//                                   editing group panel cursor hint button marker editMarker
constexpr MapToolInfo kTools[kMapToolCount] = {
    {false, 0, 0, 0, 0, 0, 0, 0},                                       // 0 select
    {true, 1, 5, 14, 3, kHeightsButton, kToolMarker1, kToolMarker1},    // 1 height drag
    {true, 1, 5, 14, 3, kHeightsButton, kToolMarker1, kToolMarker1},    // 2 smooth brush
    {true, 1, 5, 14, 3, kHeightsButton, kToolMarker1, kToolMarker1},    // 3 level brush
    {false, 4, 7, 10, 5, kTrackButton, kToolMarker2, kToolMarker6},     // 4 track
    {true, 5, 3, 11, 1, kTreesButton, kToolMarker4, kToolMarker4},      // 5 plant trees
    {true, 5, 3, 9, 2, kTreesButton, kToolMarker4, kToolMarker4},       // 6 cut trees
    {true, 7, 2, 15, 6, kBuildingButton, kToolMarker9, kToolMarker9},   // 7 place building
    {false, 8, 8, 13, 4, kBulldozeButton, kToolMarker4, kToolMarker7},  // 8 bulldoze
    {true, 9, 6, 12, 0, kPaintButton, kToolMarker2, kToolMarker2},      // 9 paint
    {true, 10, 9, 17, 0, kFillButton, kToolMarker3, kToolMarker3},      // 10 flood fill
    {true, 10, 9, 17, 0, kFillButton, kToolMarker3, kToolMarker3},      // 11 fill matching
    {true, 9, 6, 12, 0, kPaintButton, kToolMarker2, kToolMarker2},      // 12 paint mix
    {true, 13, 2, 15, 6, kBuildingButton, kToolMarker9, kToolMarker9},  // 13 city
    {false, 14, 1, 15, 6, kStationButton, kToolMarker3, kToolMarker8},  // 14 station
    {true, 15, 2, 21, 6, kBuildingButton, kToolMarker9, kToolMarker9},  // 15 river
    {true, 16, 2, 15, 6, kBuildingButton, kToolMarker9, kToolMarker9},  // 16 platform mark
    {false, 17, 11, 0, 0, kOverviewButton, kToolMarker5, kToolMarker5}, // 17 overview
    {true, 18, 4, 23, 0, kTerritoryButton, kToolMarker5, kToolMarker5}, // 18 territory
    {true, 19, 2, 15, 6, kBuildingButton, kToolMarker9, kToolMarker9},  // 19 cell mark
};

// The group rows of the pseudo ids, and which slot of g_groupLastTool a group keeps.
int32_t lastToolSlot(int32_t group) {
    // The slots run in the order of the pseudo ids, so id 102 (height) reads slot 2. Groups
    // without such a memory, such as track, answer -1 and are skipped by the caller.
    switch (group) {
    case 9:
        return 0;
    case 10:
        return 1;
    case 1:
        return 2;
    case 5:
        return 3;
    default:
        return -1;
    }
}

// Shown while overview mode 4 is on. The ids 3606 to 3610 that follow it belong to the five modes
// and are handled in enterOverview.
constexpr int32_t kOverviewCompanyControl = 3605;

// The overview's display state: what the map sections read while tool 17 shows it.
bool g_trackLabelFontHeld = false;

// The flag lets the track tool and the overview share one hold on the font: a second take does
// nothing, so one release is enough to give it back.
void takeTrackLabelFont() {
    if (g_trackLabelFontHeld) return;
    acquireTrackLabelFont();
    g_trackLabelFontHeld = true;
}
// May be called when nothing is held. leaveOverview relies on that, since it calls this for every
// mode although modes 1, 3 and 4 take no font.
void dropTrackLabelFont() {
    if (!g_trackLabelFontHeld) return;
    releaseTrackLabelFont();
    g_trackLabelFontHeld = false;
}

void setCursorNumber(int32_t n) {
    if (g_cursorManager) g_cursorManager->setCursor(n);
}

// Step 12: the toolbar follows the tool.
void lightToolbar(int32_t tool) {
    // Every button is set again on each call, lit or dark, so the previous tool need not be known.
    // Markers are shared between tools: outside map editing kToolMarker2 is shown for track here
    // and hidden again a few lines down for paint. selectMapTool shows the chosen tool's marker
    // after this call, and that is what finally counts.
    const bool editing = isMapEditingAllowed();
    setToolbarControl(kTrackButton, tool == ToolTrack);
    showControl(editing ? kToolMarker6 : kToolMarker2, tool == ToolTrack);
    setToolbarControl(kStationButton, tool == ToolStation);
    showControl(editing ? kToolMarker8 : kToolMarker3, false);
    if (!g_mapEditorMode) {
        setToolbarControl(kOverviewButton, tool == ToolOverview);
        showControl(kToolMarker5, tool == ToolOverview);
    }
    setToolbarControl(kBulldozeButton, tool == ToolBulldoze);
    showControl(editing ? kToolMarker7 : kToolMarker4, tool == ToolBulldoze);
    // False with two or more players as well as outside map editing, and it then darkens all the
    // editing buttons whatever the tool is.
    const bool usable = mapEditingToolsUsable();
    setToolbarControl(kHeightsButton, usable && tool >= 1 && tool <= 3);
    showControl(kToolMarker1, false);
    setToolbarControl(kPaintButton, usable && (tool == 9 || tool == 12));
    showControl(kToolMarker2, false);
    setToolbarControl(kFillButton, usable && (tool == 10 || tool == 11));
    showControl(kToolMarker3, false);
    setToolbarControl(kTreesButton, usable && (tool == 5 || tool == 6));
    showControl(kToolMarker4, false);
    setToolbarControl(kTerritoryButton, usable && tool == 18);
    showControl(kToolMarker5, false);
    setToolbarControl(kBuildingButton,
                      usable && (tool == 7 || tool == 13 || tool == 15 || tool == 16 || tool == 19));
    showControl(kToolMarker9, false);
}

// The grade-label mode is options word 30, which the renderer reads (and every load clears).
void setGradeLabelWord(uint32_t on) {
    if (g_options) g_options->oneStartFlag = on;
}

// Ends what tool 17 showed; `nextTool`/`nextMode` is what comes after.
void leaveOverview(int32_t nextTool, int32_t nextMode) {
    // Reads the mode being left from g_mapTool, so this has to be called before step 14 stores the
    // new options.
    const int32_t mode = g_mapTool.optionA;
    dropTrackLabelFont();
    g_overviewDisplay.cargoLabels = g_overviewDisplay.stationBoxes = false;
    setGradeLabelWord(0);
    redrawAllMapSections();
    // Going from mode 4 to mode 4 with another company skips this: the control stays shown, and
    // enterOverview sets the new company and refreshes the track itself.
    if (mode == 4 && !(nextTool == ToolOverview && nextMode == 4)) {
        showControl(kOverviewCompanyControl, false);
        g_overviewDisplay.company = 0;
        redrawAllMapSections();
        refreshTrackGraphicsWholeMap();
    }
    if (mode == 3) {
        // With the mode at -1 the recomputed overlay no longer finds mode 3. Step 14 overwrites
        // the -1 with the next tool's option.
        g_mapTool.optionA = -1;
        computeToolOverlay(0);
    }
}

void enterOverview(int32_t mode, int32_t company) {
    // Controls 3606 to 3610 stand for modes 0 to 4. For mode 2 control 3608 gets the enable bits
    // and the other four lose them.
    for (int32_t g = 0; g < 5; ++g)
        routeEventArgs(g == mode ? CMD_SET_ENABLE_BITS : CMD_CLEAR_ENABLE_BITS, uintptr_t(3606 + g), 3, 0);
    switch (mode) {
    case 0:
        takeTrackLabelFont();
        g_overviewDisplay.cargoLabels = true;
        redrawAllMapSections();
        break;
    case 1:
        g_overviewDisplay.stationBoxes = true;
        redrawAllMapSections();
        break;
    case 2:
        takeTrackLabelFont();
        setGradeLabelWord(1);
        redrawAllMapSections();
        break;
    case 3:
        computeToolOverlay(0);
        break;
    case 4: {
        // A counter, so it has to be lowered again on the way out. It keeps the list selection
        // made by the code below from sounding like a click.
        ++g_soundSuppressCount;
        // Set before the redraws are asked for, because they read the highlighted company from
        // here. Company 0 highlights none and leaves the list's selection alone.
        g_overviewDisplay.company = company;
        showControl(kOverviewCompanyControl, true);
        if (company != 0) routeEventArgs(CMD_SELECT_BY_DATA, kOverviewCompanyControl, uintptr_t(company), 0);
        redrawAllMapSections();
        refreshTrackGraphicsWholeMap();
        --g_soundSuppressCount;
        break;
    }
    default:
        break;
    }
}

} // namespace

OverviewDisplay g_overviewDisplay;

const MapToolInfo& mapToolInfo(int32_t tool) {
    return kTools[(tool >= 0 && tool < kMapToolCount) ? tool : 0];
}

void resetTrackToolOptions() {
    g_trackToolOptions.single = 1;
    g_trackToolOptions.electrify = 0;
    g_trackToolOptions.bridgeType = 1;
}

void resetMapToolMemory() {
    // Everything is cleared first, so an option without its own line below starts at 0.
    for (auto& row : g_toolGroupOptions)
        std::fill(std::begin(row), std::end(row), int8_t(0));
    for (int32_t g : {1, 2, 3})
        g_toolGroupOptions[g][0] = 2;
    // Gives the track row {1, 0, 1, 0}: single track, no electrification, bridge type 1, the same
    // start as resetTrackToolOptions.
    g_toolGroupOptions[4][0] = 1, g_toolGroupOptions[4][2] = 1;
    g_toolGroupOptions[5][0] = g_toolGroupOptions[6][0] = 1;
    g_toolGroupOptions[7][0] = 25;
    g_toolGroupOptions[9][0] = 1, g_toolGroupOptions[9][1] = 6;
    g_toolGroupOptions[10][0] = 2, g_toolGroupOptions[10][1] = 6;
    g_toolGroupOptions[14][0] = 8, g_toolGroupOptions[14][2] = 8;
    g_toolGroupOptions[18][0] = 1;
    g_groupLastTool[0] = ToolPaintTerrain;
    g_groupLastTool[1] = ToolFloodFill;
    g_groupLastTool[2] = ToolHeightDrag;
    g_groupLastTool[3] = ToolPlantTrees;
    resetTrackToolOptions();
    g_overviewDisplay = OverviewDisplay{};
    // Given back, not forgotten: the view list counts the font's users.
    dropTrackLabelFont();
}

namespace {
// Fills the tables during static initialisation, before any tool is chosen. The font flag is still
// false then, so the reset makes no call into the view list at that early point.
const bool g_memoryReady = (resetMapToolMemory(), true);
}

bool isMapEditingAllowed() {
    return g_mapEditorMode || g_sandboxMode;
}

bool mapEditingToolsUsable() {
    return isMapEditingAllowed() && getNetPlayerCount() < 2;
}

bool isElectricTractionAvailable() {
    return anyEngineAvailable();
}

void setToolbarControl(uint32_t id, bool lit) {
    routeEventArgs(lit ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateHighlighted, 0);
}

void showControl(uint32_t id, bool shown) {
    routeEventArgs(shown ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown, 0);
}

// From step 4 on, st.busy is set, and from step 11 on g_refreshSuspended is raised; both are
// undone in the last lines. An early return added in between would leave tool changes blocked or
// the screen update held.
void selectMapTool(int32_t tool, bool force, int32_t a, int32_t b, int32_t c, int32_t d) {
    MapToolState& st = g_mapTool;
    // Step 1.
    if (tool == ToolTrack) {
        // Forces 0 instead of leaving -1, so step 8 also stores 0 as the remembered
        // electrification.
        if (!isElectricTractionAvailable()) b = 0;
        if (getSessionMinimumVersion() < 9005 || !packItemExists("bpaddtr2.win")) d = 0;
    }
    // Step 2.
    if (tool >= kPseudoPaint && tool <= kPseudoTrees)
        tool = g_groupLastTool[tool == kPseudoPaint    ? 0
                               : tool == kPseudoFill   ? 1
                               : tool == kPseudoHeight ? 2
                                                       : 3];
    // Ids outside the tools close the panel and leave the tool as it is (step 15's last rule).
    if (tool < 0 || tool >= kMapToolCount) {
        // Reached by ids such as -1 or 104, since 100 to 103 have become real tools by now. It
        // comes before the busy test, so it also works from a nested call.
        closeBuildPanel();
        return;
    }
    // An editing tool outside the editor, or with peers that could not follow it, is tool 0.
    if (mapToolInfo(tool).editing && tool != ToolPlaceBuilding && !mapEditingToolsUsable()) tool = ToolSelect;
    // Placing a building follows a looser rule than the other editing tools: map editing must be
    // allowed, but the number of players does not matter.
    if (tool == ToolPlaceBuilding && !isMapEditingAllowed()) tool = ToolSelect;
    // Step 3.
    auto same = [](int32_t arg, int32_t cur) { return arg == -1 || arg == cur; };
    // An argument of -1 counts as unchanged, so asking for the current tool with four times -1
    // ends here.
    if (!force && tool == st.currentTool && same(a, st.optionA) && same(b, st.optionB) &&
        same(c, st.optionC) && same(d, st.optionD))
        return;
    // Step 4.
    if (st.busy) return;
    // The panel, hook and frame calls below may lead back into this method; such a nested request
    // is dropped, not queued.
    st.busy = true;
    // Step 5.
    if (tool != ToolSelect) {
        clearCatchmentHighlights();
        g_highlightedCity = 0;
    }
    // Step 6.
    const int32_t group = mapToolInfo(tool).group;
    // The tool has already been checked, so a refused editing tool arrives here as tool 0, whose
    // group has no slot, and the group's last tool stays as it was.
    if (int32_t slot = lastToolSlot(group); slot >= 0) g_groupLastTool[slot] = tool;
    // Points into the stored row, so the changes below are remembered. Step 7 puts a remembered
    // bridge type above the current era back to 1: in era 2 a stored 4 becomes 1.
    int8_t* remembered = g_toolGroupOptions[group];
    // Step 7.
    if (tool == ToolTrack && remembered[2] > getEraForYear()) remembered[2] = 1;
    // Step 8.
    int32_t opt[4] = {a, b, c, d};
    // Explicit options overwrite the row, -1 reads from it. With the track row at {1, 0, 1, 0}, a
    // call with A = 0 and the rest -1 gives {0, 0, 1, 0}, and the row then holds the same.
    for (int32_t i = 0; i < 4; ++i) {
        if (opt[i] == -1)
            opt[i] = remembered[i];
        else
            remembered[i] = int8_t(opt[i] & 0xFF);
    }
    // Step 9.
    if (tool == ToolOverview && opt[0] == 4) {
        const int32_t company = opt[1];
        // The record must be live before getCompany's result is used. The fallback is the first
        // roster company, or 0 without companies; it comes after step 8, so the group's row keeps
        // the number asked for.
        if (company < 1 || !isLiveRecord(g_companyTable, uint32_t(company)) ||
            !getCompany(uint32_t(company))->active) {
            const Company* first = getCompanyCount() > 0 ? getRosterCompany(0) : nullptr;
            opt[1] = first ? int32_t(first->id) : 0;
        }
    }
    // Step 10.
    if (tool == ToolTrack) {
        g_trackToolOptions.single = uint8_t(opt[0] != 0);
        g_trackToolOptions.electrify = uint8_t(opt[1] != 0);
        // Clamped because the value may come from a signed byte: -3 becomes 0. g_mapTool still
        // receives the unclamped option in step 14.
        g_trackToolOptions.bridgeType = uint8_t(std::clamp(opt[2], 0, kBridgeTypes - 1));
        g_trackDrag.optionD = opt[3];
    }
    // Step 11.
    const int32_t old = st.currentTool;
    const bool changed = old != tool;
    // Holds the screen update while the old tool is taken down and the new one set up, so no
    // half-changed state is drawn.
    ++g_refreshSuspended;
    if (tool != ToolSelect && g_viewScreenHooks.saveUndoPoint) g_viewScreenHooks.saveUndoPoint();
    // Step 12.
    lightToolbar(tool);
    // Step 13.
    switch (old) {
    // The numbers passed to closeInfoPanelFor are the hint column of kTools for these tools, so
    // the two have to be changed together. All of this also runs when the same tool is chosen with
    // other options.
    case 1:
    case 2:
    case 3:
        closeInfoPanelFor(3);
        break;
    case 5:
        closeInfoPanelFor(1);
        break;
    case 6:
        closeInfoPanelFor(2);
        break;
    case 8:
        closeInfoPanelFor(4);
        break;
    case 7:
    case 14:
        closeInfoPanelFor(6);
        if (st.previewBuilding) deleteGhostBuilding(st.previewBuilding);
        // Cleared so that the next change does not delete the same ghost building a second time.
        st.previewBuilding = 0;
        break;
    default:
        break;
    }
    if ((old >= 1 && old <= 3) || (old >= 5 && old <= 16 && old != ToolTrack) || old == 19)
        eraseMapToolHover();
    if (old == ToolTrack) {
        // Released here even when the next tool wants the font too; step 15 takes it again, so the
        // hold stays a single one.
        dropTrackLabelFont();
        closeInfoPanelFor(5);
        clearHelpLine(2);
        clearTrackPreviewOfTool();
    } else if (old == ToolOverview) {
        leaveOverview(tool, opt[0]);
    } else if (old == ToolTerritory && changed) {
        // Hides the territory tool from whatever reads the current tool while the sections and
        // overlay are worked out anew. The id is put back until step 14 stores the new one.
        st.currentTool = -1;
        redrawAllMapSections();
        computeToolOverlay(0);
        st.currentTool = ToolTerritory;
    }
    // Step 14.
    st.optionA = opt[0], st.optionB = opt[1], st.optionC = opt[2], st.optionD = opt[3];
    // -1 means no hovered cell, so a position found under the old tool is not carried into the new
    // one.
    st.hoverX = st.hoverY = -1;
    st.currentTool = tool;
    // Step 15.
    const MapToolInfo& info = mapToolInfo(tool);
    if (tool == ToolTrack) takeTrackLabelFont();
    openBuildPanel(info.panel);
    // Tied to a real change of tool, so altering an option of the current tool does not trigger it
    // again.
    if (changed && info.hint) centreViewOnSelection(info.hint);
    if (tool != ToolSelect)
        showControl(uint32_t(isMapEditingAllowed() ? info.editMarker : info.marker), true);
    setCursorNumber(info.cursor);
    if (tool == ToolTerritory) {
        fillTerritoryList();
        redrawAllMapSections();
        computeToolOverlay(0);
    }
    if (tool == ToolOverview) enterOverview(st.optionA, st.optionB);
    // Step 16.
    if (buildPanelKind() != 0) refreshBuildPanel();
    // Lowered before the frame is pumped, so that frame can already show the new tool. Busy is
    // cleared after it, so a tool change asked for during that frame is ignored.
    --g_refreshSuspended;
    pumpGameFrameThroughHook(0);
    st.busy = false;
}
