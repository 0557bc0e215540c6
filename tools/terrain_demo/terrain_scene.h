// A test stand-in for the map view, so a person (or a screen-shot test) can look at the terrain
// rasteriser: a generated height field, drawn into a map section through the section's hooks with
// the data kit's ground textures. It is not the map view: no world, no decals, rotation 0 only.
#pragma once
#include <cstdint>
#include <vector>

class MapSectionControl;
class Window;
struct MapView;

namespace terrain {

constexpr int32_t kMinZoom = 2, kMaxZoom = 7;
// Cells across and down of the demo's field: at the farthest zoom it fills the window's width.
constexpr int32_t kDemoMapSize = 256;

// Cells 128 x 64 pixels at zoom shift 0; corner (i, j) projects to ((i - j) x 64, (i + j) x 32 -
// 2 x height), relative to the map's top corner.
struct HeightField {
    int32_t size = 0;               // cells across and down
    std::vector<uint8_t> height;    // per corner, (size + 1)^2
    std::vector<int32_t> vertices;  // per corner: x, y
    std::vector<uint8_t> light;     // per corner, 0..31
    std::vector<uint16_t> tile;     // per cell: the tile word (terrain tile in bits 6-15)
    std::vector<uint8_t> flags;     // per cell: bit 5 own stored light
    std::vector<uint8_t> cellLight; // per cell
    std::vector<int16_t> gradients; // per cell: g0..g3
    std::vector<uint8_t> planar;    // per cell: the four corners lie in one plane
};
HeightField generateHeightField(int32_t size);

// Loads the ground textures and installs the draw and view hooks; false without "ground.imb".
// The engine (with its packs) and the window system must be running.
bool openScene(int32_t mapSize);
void closeScene();
const HeightField& sceneField();

// Sets the zoom (2..7) keeping the view's centre.
void setViewZoom(MapView* view, int32_t zoom);

// The demo program's whole life, shared with its headless test: starts the engine, the tile
// rasteriser and the window system, opens the scene and a window filled by one map section, and
// stops them all again. open answers null when the scene cannot open; the view starts at zoom 5
// over the coast nearest the middle of the map.
MapSectionControl* openDemo(int32_t mapSize);
void closeDemo();
// Draws the section at a zoom and puts the back buffer on the screen.
void showZoom(MapSectionControl* section, int32_t zoom);

} // namespace terrain
