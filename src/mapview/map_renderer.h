// The map renderer: one map view drawn into a bitmap. Terrain tiles go through the engine's tile
// rasteriser; the cells are visited diagonal by diagonal from the back of the picture to the front;
// around the map's silhouette the section is black.
#pragma once
#include <cstdint>

struct Bitmap;
struct MapView;
struct MapViewRecord;
struct RotationVertex;
struct RotationCellEntry;

// The per-frame detail switches, from the zoom and the options record; valid during a frame.
struct MapDetailSwitches {
    int32_t spritePalette = 16;
    bool smoothLight = false;
    int32_t terrainLevel = 0; // 0 full, 1 reduced, 2 lowest
    bool waterAnimation = false;
    bool decorations = false;
    bool buildings = false;
    bool trackDetail = false;
    bool movingObjects = false;
    bool shadows = false;
    bool labels = false;
    bool gradeLabels = false;
    bool previewLabels = false;
    bool trackFittings = false;
    bool depthSort = false;
    bool cargoLabels = false;    // the overview tool's cargo-label mode
    bool stationBoxes = false;   // the overview tool's station-box mode, main view only
    uint32_t ownershipFlags = 0; // options word 22: 0 none, 1 other companies', 2 every company's
    bool operator==(const MapDetailSwitches&) const = default;
};
enum : int32_t { kTerrainLevelFull = 0, kTerrainLevelReduced = 1, kTerrainLevelLowest = 2 };

// The view flags of a frame: which view is drawn and which special passes run (the object pass
// follows the engine's g_objectPassMode, pick mode g_mapPick).
struct MapFrameModes {
    bool mainView = false;
    bool selectionView = false; // the section with control id 254
    bool objectPass = false;
    bool pickMode = false;
};

// What the frame knows while drawMapView runs; cleared on every way out. The sprite passes read it.
struct MapFrame {
    MapView* view = nullptr;
    Bitmap* target = nullptr;
    int32_t rotation = 0;
    int32_t shift = 0;
    int32_t offsetX = 0, offsetY = 0; // full-scale value >> shift, plus this, is a target pixel
    int32_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
    MapFrameModes modes;
    MapDetailSwitches detail;
    const RotationVertex* vertices = nullptr;
    const RotationCellEntry* cells = nullptr;
    int32_t sectionX = 0, sectionY = 0;
    bool open = false;
    bool savedClipMode = false;
    int32_t savedDrawBottom = 0;
};
extern MapFrame g_mapFrame;

// Steps 3-7 of a frame (the context set, caches brought up to date, the screen clip, the sprite list)
// and step 13 (everything restored and cleared). drawMapView runs between them; false when there is
// nothing to draw, with nothing left open.
bool openMapFrame(MapView* view, Bitmap* target, int32_t sectionX, int32_t sectionY, int32_t* x0, int32_t* y0,
                  int32_t* x1, int32_t* y1);
void closeMapFrame();
// Raised by the frame step while it refreshes the animated images: no map is drawn meanwhile.
extern int32_t g_animatedImageRefreshDepth;

// Draws cells x0..x1, y0..y1 (clipped to the map; 0, 0, 9999, 9999 for all) of the view into the
// target, the view's section having its top-left corner at (sectionX, sectionY). The map-draw hook, so
// it takes the record a section hands it.
void drawMapView(MapViewRecord* record, Bitmap* target, int32_t sectionX, int32_t sectionY, int32_t x0,
                 int32_t y0, int32_t x1, int32_t y1);

// A scroll of the view by (dx, dy) pixels drawn the quick way: the section's picture on the target
// moves, and only the bands it uncovers are drawn, in clip mode. The result equals a full redraw.
void scrollMapPicture(MapView* view, Bitmap* target, int32_t sectionX, int32_t sectionY, int32_t dx,
                      int32_t dy);

// Sets the detail switches of the current frame from its zoom shift, rotation and modes.
void setMapDetailSwitches();
const MapDetailSwitches& mapDetailSwitches();

// The diagonal walk: diagonal k (0 at the back) of the rectangle starts at the returned cell and runs
// with kDiagonalStep[rotation] while it stays inside. w + h - 1 diagonals.
extern const int8_t kDiagonalStep[4][2];
void diagonalStart(int32_t rotation, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t k, int32_t* x,
                   int32_t* y);
// Visits every cell of the rectangle in drawing order.
template <typename Fn>
void forEachCellBackToFront(int32_t rotation, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Fn&& fn) {
    const int32_t diagonals = (x1 - x0 + 1) + (y1 - y0 + 1) - 1;
    const int32_t dx = kDiagonalStep[rotation & 3][0], dy = kDiagonalStep[rotation & 3][1];
    for (int32_t k = 0; k < diagonals; ++k) {
        int32_t x, y;
        diagonalStart(rotation, x0, y0, x1, y1, k, &x, &y);
        for (; x >= x0 && x <= x1 && y >= y0 && y <= y1; x += dx, y += dy)
            fn(x, y);
    }
}

// Clears everything of the frame's screen clip outside the map's silhouette; the frame's state must be set.
void drawMapBackground();
// Draws the earth walls under the map's two front edges, down to kWallDepth, into the frame's
// screen clip; the frame's state must be set.
void drawMapEdgeWalls();
constexpr int32_t kWallDepth = -320;
// The wall palettes by rotation, for the two front edges in drawing order.
extern const int32_t kWallPalette[4][2];

// The renderer's diagonal parity bit: bit 0 of the main view's rotation (0 without a main view). A
// diagonal direction whose bit 1 equals it runs across the screen in that view, not up and down.
int32_t mapDiagonalParity();

// Frees the terrain kept from earlier frames (it is drawn again when next needed).
void forgetKeptGround();
// Off, every frame draws its terrain and what stands on it in the one walk, keeping nothing.
extern bool g_keepMapGround;
