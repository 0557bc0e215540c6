/*
 * Switches the main window between its game, sandbox and editor looks by sending commands to
 * controls by id. setEditorFrame does the work: it stores the editor flag, then sets tool groups,
 * button positions, frame images and rule flags from it while screen refresh is suspended.
 * resetMainWindowPanels runs it with the flag unchanged, and toggleMapEditorFromMenu with the flag
 * inverted.
 */
#include "mapview/editor_frame.h"

#include "mapview/dirty_regions.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_tools.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_screens.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace {

struct ButtonPlace {
    uint16_t id;
    int16_t x, y;
};

// The int16_t coordinates widen to uintptr_t with sign extension, so a negative one would arrive
// as a huge value.
void place(const ButtonPlace& b) {
    routeEventArgs(CMD_MOVE, b.id, uintptr_t(b.x), uintptr_t(b.y));
}

void showBits(uint32_t id, bool shown) {
    routeEventArgs(shown ? CMD_SET_STATE : CMD_CLEAR_STATE, id, 3, 0);
}

} // namespace

void setEditorRuleFlags(bool editor) {
    uint8_t* flags = g_gameState.difficulty;
    if (editor) {
        const uint8_t editorFlags[7] = {1, 1, 1, 1, 1, 0, 2};
        std::copy(std::begin(editorFlags), std::end(editorFlags), flags);
        return;
    }
    const uint8_t b = g_gameSetup.difficulty;
    // high is masked but not shifted, so it moves in steps of 8. Byte 18 gives high 16 and low 2,
    // hence 1, 1, 1, 1, 1, 0, 2, the same seven values the editor uses.
    const int32_t high = b & 56, low = b & 7;
    flags[0] = flags[1] = uint8_t(high >= 16);
    flags[2] = flags[3] = uint8_t(high >= 8);
    flags[4] = uint8_t(low >= 2);
    flags[5] = uint8_t(low == 0);
    flags[6] = uint8_t(low);
}

// The editor wins when both flags are set. The results are string literals, so the pointer sent to
// the controls stays valid.
const char* editorFrameImage(bool editor, bool sandbox) {
    return editor ? "mwfrme.imb" : sandbox ? "mwfrms.imb" : "mwfrmm.imb";
}

void setEditorFrame(bool editor) {
    // Stored before isMapEditingAllowed is asked, because the answer depends on this flag.
    g_mapEditorMode = editor;
    const bool editing = isMapEditingAllowed();
    const bool sandbox = g_sandboxMode;
    if (!findControlInAnyWindow(kMainMapSection)) { // the main window is there while its map section is
        // Before the main window exists only the flags change; the tool still drops editing tools.
        selectMapTool(ToolSelect, true, -1, -1, -1, -1);
        return;
    }
    // Paired with the decrement near the end; a return added in between would leave refreshing
    // suspended.
    ++g_refreshSuspended;
    layoutSpeedControls();
    routeEventArgs(editing ? CMD_SET_ENABLE_BITS : CMD_CLEAR_ENABLE_BITS, kEditingToolsGroup, 3, 0);
    routeEventArgs(editing ? CMD_CLEAR_ENABLE_BITS : CMD_SET_ENABLE_BITS, kGameToolsGroup, 3, 0);
    const bool sandboxGame = sandbox && !editor;
    for (uint32_t id : {kScenarioButton, kStockButton, kTerritoryButton, kUndoButton})
        showBits(id, !sandboxGame);
    showBits(kOverviewButton, !editor);
    selectMapTool(ToolSelect, true, -1, -1, -1, -1);
    // Relies on the four frame ids being consecutive (333 to 336).
    for (uint32_t id = kMapFrameTop; id <= kMapFrameRight; ++id)
        routeEventArgs(CMD_SET_IMAGE_SET, id, uintptr_t(editorFrameImage(editor, sandbox)), 0);
    if (editing) {
        // The y values match the layout's nine tool markers, so a moved slot needs its marker
        // moved too. The slot at 220 is shared: territory in the editor, overview in the sandbox.
        for (const ButtonPlace& b : {ButtonPlace{kHeightsButton, 16, 40},
                                     {kPaintButton, 16, 85},
                                     {kFillButton, 16, 130},
                                     {kTreesButton, 16, 175},
                                     {uint16_t(editor ? kTerritoryButton : kOverviewButton), 16, 220},
                                     {kTrackButton, 16, 272},
                                     {kBulldozeButton, 16, 317},
                                     {kStationButton, 16, 362},
                                     {kBuildingButton, 16, 407}})
            place(b);
        // Scenario and stock are hidden here, so train takes the slot at 273 and undo the one at
        // 221.
        if (sandbox && !editor) {
            place({kUndoButton, 964, 221});
            place({kTrainButton, 964, 273});
        } else {
            place({kUndoButton, 964, 131});
            place({kScenarioButton, 964, 176});
            place({kTrainButton, 964, 221});
            place({kStockButton, 964, 273});
        }
        place({kOptionsButton, 964, 318});
        place({kFileButton, 964, 363});
    } else {
        // Train, stock, options and file return from the right column, where an editing look may
        // have put them; these are the layout's starting positions.
        for (const ButtonPlace& b : {ButtonPlace{kTrackButton, 16, 85},
                                     {kStationButton, 16, 130},
                                     {kBulldozeButton, 16, 175},
                                     {kOverviewButton, 16, 220},
                                     {kTrainButton, 16, 272},
                                     {kStockButton, 16, 317},
                                     {kOptionsButton, 16, 362},
                                     {kFileButton, 16, 407}})
            place(b);
    }
    refreshPlayerListPanel();
    setEditorRuleFlags(editor);
    // Every cell is drawn again: the looks differ in what the map shows.
    if (g_mapWidth > 0 && g_mapHeight > 0) addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    redrawControlsOfType(kMapSectionControl, -1, -1, -1, -1);
    // Lowered first, so that updateScreen does not run under this suspension.
    --g_refreshSuspended;
    updateScreen();
}

void resetMainWindowPanels() {
    routeEventArgs(g_sandboxMode ? CMD_CLEAR_ENABLE_BITS : CMD_SET_ENABLE_BITS, 354, 1, 0);
    setListPanelTab(g_listPanelTab, true);
    setEditorFrame(g_mapEditorMode);
}

bool toggleMapEditorFromMenu() {
    if (getNetPlayerCount() >= 2) return false;
    setEditorFrame(!g_mapEditorMode);
    return true;
}
