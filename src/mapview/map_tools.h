// Choosing the current map tool: what each tool is (game or map-editing tool, its group, panel, cursor,
// hint and toolbar button), the options remembered per tool group, the group's last tool behind the
// pseudo ids, and `selectMapTool`, the one way the tool changes. The tool's state is `g_mapTool`
// (mapview/tool_overlay.h); nothing here is shared world state.
#pragma once
#include "mapview/tool_overlay.h"

#include <cstdint>

#include "world/track_options.h"

// Pseudo ids: the tool last used in the paint, fill, height or tree group.
enum : int32_t { kPseudoPaint = 100, kPseudoFill = 101, kPseudoHeight = 102, kPseudoTrees = 103 };
constexpr int32_t kMapToolCount = 20;

struct MapToolInfo {
    bool editing;       // only while map editing is allowed
    int8_t group;       // row of the remembered options
    int8_t panel;       // build panel kind
    int8_t cursor;      // cursor number
    int8_t hint;        // hint page kind, 0 = none
    int16_t button;     // toolbar button lit while current, 0 = none
    int16_t marker;     // marker control shown
    int16_t editMarker; // the marker while map editing is allowed
};
// The row of a tool 0..19; tools outside answer the row of tool 0.
const MapToolInfo& mapToolInfo(int32_t tool);

// The remembered options A..D of each group (signed bytes), and the last tool of the four groups.
extern int8_t g_toolGroupOptions[kMapToolCount][4];
extern int32_t g_groupLastTool[4]; // paint, fill, height, trees

// The track tool's own options take A, B and C whenever tool 4 is selected, and D goes to its drag; the
// tool passes them with each request to lay track. After every world file is loaded they are single
// track, no electrification, bridge type 1. They are this machine's: the simulation's own options
// (`g_trackOptions`) never follow them.
extern TrackOptions g_trackToolOptions;
void resetTrackToolOptions();

// Map editing is allowed in the map editor and in sandbox mode. The editing tools change the map
// directly, outside every command, so with two or more seats they stay off: peers would diverge.
bool isMapEditingAllowed();
bool mapEditingToolsUsable();

// Whether electric traction can be built for the player's company: an electric engine type is
// available to it, the option allowing any engine is set, or the game is in sandbox mode.
bool isElectricTractionAvailable();

// Makes `tool` (0..19 or a pseudo id) current with options a..d; -1 keeps the group's remembered
// value. Reselecting the current tool with nothing new does nothing unless forced; a re-entrant call
// is ignored. An editing tool that may not be used now selects tool 0 instead.
void selectMapTool(int32_t tool, bool force, int32_t a, int32_t b, int32_t c, int32_t d);

// Toolbar state of a main-screen control: lit (state bit 0x20) and shown (bit 1). Without a main
// window nothing changes.
void setToolbarControl(uint32_t id, bool lit);
void showControl(uint32_t id, bool shown);

// The remembered options, last tools and track options as at start-up (tests; the run never resets them).
void resetMapToolMemory();

// What the overview tool (17) shows on the map sections: cargo labels (mode 0), station boxes (1),
// grade labels (2); the company whose track mode 4 highlights (0 = none). Local display state.
struct OverviewDisplay {
    bool cargoLabels = false, stationBoxes = false;
    int32_t company = 0;
};
extern OverviewDisplay g_overviewDisplay;
