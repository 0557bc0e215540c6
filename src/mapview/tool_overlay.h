// The tool overlay: one intensity byte per map cell that the tile rasteriser adds to the cell's light
// while the terrain is drawn, tinting what the current map tool would touch (a brush's area, a
// station's catchment, a city, a territory, the track usage). Buildings inside a shown catchment are
// marked in a table of the map view, never in the shared building records: a preview stays out of the
// world and its hash.
#pragma once
#include <cstddef>
#include <cstdint>

// The current map tool.
enum MapTool : int32_t {
    ToolSelect = 0,
    ToolHeightDrag = 1,
    ToolSmoothBrush = 2,
    ToolLevelBrush = 3,
    ToolTrack = 4,
    ToolPlantTrees = 5,
    ToolCutTrees = 6,
    ToolPlaceBuilding = 7,
    ToolBulldoze = 8,
    ToolPaintTerrain = 9,
    ToolFloodFill = 10,
    ToolFillMatching = 11,
    ToolPaintMix = 12,
    ToolCity = 13,
    ToolStation = 14,
    ToolRiver = 15,
    ToolPlatformMark = 16,
    ToolOverview = 17,
    ToolTerritory = 18,
    ToolCellMark = 19,
};

// The state of the current map tool (selecting a tool sets it; the tool's clicks and moves update
// the hover cell).
struct MapToolState {
    int32_t currentTool = ToolSelect;
    // The tool's options: for the brushes, trees, bulldozer, paint and territory tools A is the size
    // option 0..4; the territory tool's B is the territory (0-based); the overview's A is its mode.
    int32_t optionA = 0, optionB = 0, optionC = 0, optionD = 0;
    int32_t hoverX = -1, hoverY = -1; // the cell under the pointer while the tool previews
    uint16_t previewBuilding = 0;     // the ghost building of the building and station tools
    bool hoverShown = false;
    bool busy = false;
};
extern MapToolState g_mapTool;
// The city the map shows highlighted (its claimed cells tinted); 0 = none.
extern int32_t g_highlightedCity;
// The station whose catchment the map shows while the pointer is over it (before the selected one); 0 = none.
extern int32_t g_highlightedStation;

// Radius by the size option 0..4.
int32_t brushRadius(int32_t size);    // tools 1, 2, 3
int32_t treeRadius(int32_t size);     // 5, 6
int32_t clearingRadius(int32_t size); // 8, 16
int32_t paintRadius(int32_t size);    // 9, 12, 18

// Rebuilds the overlay from zero for the tool, the selection and the display switches; with `clear`,
// or when nothing needs it, releases it (redrawing where it was tinted when cleared).
void computeToolOverlay(int32_t clear);
// The buffer (W x H, row by row), null while released; the renderer hands it to the rasteriser.
const uint8_t* toolOverlay();
size_t toolOverlayBytes();
// The intensity of a cell; 0 off the map or while released.
int32_t toolOverlayAt(int32_t x, int32_t y);

// The catchment highlight of a building: 34 while it lies inside the catchment shown, else 0.
uint8_t catchmentHighlight(uint32_t buildingId);
void clearCatchmentHighlights();

// Releases the overlay and the marks of a world that is being replaced; the tool keeps its options,
// but no longer points at a cell or shows a ghost.
void resetToolOverlayState();
