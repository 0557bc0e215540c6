// What the map and radar sections need of the map view code, which lives above the toolkit: the
// view record the sections embed, the eight hooks the game installs at start-up, and the few values
// the sections read. While a hook is not installed its call answers as a world without map views:
// nothing is drawn, registered or scrolled, and no cell lies under any point.
#pragma once
#include <cstdint>

struct Bitmap;

// The view record embedded in every map section. The toolkit touches only the words named here;
// the rest belong to the map view code.
struct MapView {
    int32_t word[23] = {};
};
enum : int {
    kViewZoom = 1, // 2..7; drawing shift 7 - zoom
    kViewWidth = 4,
    kViewHeight = 5,
    kViewWord6 = 6,
    kViewRegistered = 22, // set and cleared by the map view code
};
constexpr int32_t kDefaultZoom = 5;

using MapDrawHook = void (*)(MapView* view, Bitmap* target, int32_t screenX, int32_t screenY, int32_t left,
                             int32_t top, int32_t right, int32_t bottom);
using MapViewHook = void (*)(MapView* view);
using MapScrollHook = void (*)(MapView* view, int32_t a, int32_t b);
// True with the cell under the view point; false when no cell lies there.
using MapScreenToCellHook = bool (*)(MapView* view, int32_t x, int32_t y, int32_t* cellX, int32_t* cellY);
using MapCellToScreenHook = void (*)(MapView* view, int32_t cellX, int32_t cellY, int32_t subX, int32_t subY,
                                     int32_t* outX, int32_t* outY);
using MapBoxHook = void (*)(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* box);

extern MapDrawHook g_mapDrawHook;
extern MapViewHook g_mapViewRegisterHook;
extern MapViewHook g_mapViewUnregisterHook;
extern MapScrollHook g_mapScrollByHook;
extern MapScrollHook g_mapScrollToHook;
extern MapScreenToCellHook g_mapScreenToCellHook;
extern MapCellToScreenHook g_mapCellToScreenHook;
extern MapBoxHook g_mapBoxHook; // installed for the game's own use; the toolkit never calls it

// The map size in cells, from the world model above the toolkit; 0 x 0 while not installed.
using MapSizeHook = void (*)(int32_t* width, int32_t* height);
extern MapSizeHook g_mapSizeHook;
void mapSizeInCells(int32_t* width, int32_t* height);

// The game frame the radar drag runs between steps; a screen update while not installed.
using PumpGameFrameHook = void (*)(int32_t delayMs);
extern PumpGameFrameHook g_pumpGameFrameHook;
void pumpGameFrameThroughHook(int32_t delayMs);

// The fifth shade table of the terrain colour code (the first four are the blitters'); null until the
// map view builds its tables. Sections with option bit 0x08 are darkened through it.
extern const void* g_mapShadeTable;

// Set while a map section redraws itself, so its paint leaves the shading to the redraw.
extern bool g_mapRedrawInProgress;

// The hook calls, each doing nothing while its hook is missing.
void registerMapView(MapView* view);
void unregisterMapView(MapView* view);
void scrollMapViewBy(MapView* view, int32_t dx, int32_t dy);
void scrollMapViewTo(MapView* view, int32_t x, int32_t y);
bool mapScreenToCell(MapView* view, int32_t x, int32_t y, int32_t* cellX, int32_t* cellY);
bool mapCellToScreen(MapView* view, int32_t cellX, int32_t cellY, int32_t subX, int32_t subY, int32_t* outX,
                     int32_t* outY);

void resetMapSectionHooks();
