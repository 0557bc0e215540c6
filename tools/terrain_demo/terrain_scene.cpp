/*
 * Builds a repeatable height field from hashed noise, turns it into projected corners, lights,
 * tiles and texture steps, and draws it cell by cell through the shared tile rasteriser state.
 * openDemo starts the engine parts, then openScene loads the ground images, generates the field
 * and installs the view hooks. From then on scrolling, zooming and redrawing of the map section
 * come back here through those hooks and read the one open Scene. The field's arrays are computed
 * once and stay unchanged while drawing; a view changes just its origin and zoom. closeDemo closes
 * the window before the scene, because the hooks and the rasteriser state point into it.
 */
#include "terrain_demo/terrain_scene.h"

#include "datakit/gen_terrain.h"
#include "datakit/hash3.h"
#include "engine/bitmap.h"
#include "engine/image_set.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/settings.h"
#include "engine/tile_raster.h"
#include "engine/tile_raster_settings.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace terrain {

namespace {

// Raw heights below this are drawn as a level surface at 40; the raw value still decides how deep
// the water looks.
constexpr int32_t kSeaLevel = 40;
constexpr uint16_t kSectionId = 253;

// Value noise 0..255 on a lattice `spacing` corners apart, interpolated in integers so the field
// is the same on every machine.
int32_t noise(uint32_t seed, int32_t spacing, int32_t x, int32_t y) {
    // Each axis splits into a lattice index and a remainder that weighs the two neighbours: with
    // spacing 48, x = 50 lies between lattice points 1 and 2 with weights 46 and 2. Coordinates
    // must not be negative, or the remainder would make a weight negative. The products are
    // divided by spacing squared once at the end, so rounding happens a single time.
    const int32_t ix = x / spacing, iy = y / spacing, fx = x % spacing, fy = y % spacing;
    auto at = [&](int32_t i, int32_t j) { return int32_t(kit::hash3(seed, uint32_t(i), uint32_t(j)) & 255); };
    const int32_t top = at(ix, iy) * (spacing - fx) + at(ix + 1, iy) * fx;
    const int32_t bottom = at(ix, iy + 1) * (spacing - fx) + at(ix + 1, iy + 1) * fx;
    return (top * (spacing - fy) + bottom * fy) / (spacing * spacing);
}

// Texture steps (1024 x texels per unzoomed pixel) of an affine map from three projected corners.
void textureSteps(const int32_t x[3], const int32_t y[3], const int32_t u[3], const int32_t v[3], int16_t* du,
                  int16_t* dv) {
    // Twice the signed area of the projected triangle. For a level cell's corners (0,0), (64,32),
    // (0,64) it is 4096; with u of 0, 64, 64 the step is 2048 x 1024 / 4096 = 512, half a texel
    // for each pixel to the right.
    const int64_t det = int64_t(x[1] - x[0]) * (y[2] - y[0]) - int64_t(x[2] - x[0]) * (y[1] - y[0]);
    auto step = [&](const int32_t a[3]) -> int16_t {
        // Three corners on one screen line span no area, so the step is 0 instead of a division by
        // zero.
        if (det == 0) return 0;
        int64_t n = (int64_t(a[1] - a[0]) * (y[2] - y[0]) - int64_t(a[2] - a[0]) * (y[1] - y[0])) * 1024;
        // A steep cell seen nearly edge-on has a tiny area and a huge step, which is held to the
        // 16 bits the gradients have.
        return int16_t(std::clamp<int64_t>(n / det, INT16_MIN, INT16_MAX));
    };
    *du = step(u);
    *dv = step(v);
}

// The 64-texel texture's corners in view order, turned by the ground's rotation.
constexpr int32_t kTexCorner[4][2] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};

// The first match wins, so the order matters: a steep cell above 200 is snow, not rock, and a
// steep shore is sand. The corner heights come in already raised to sea level, while rawHeight is
// the unraised average, which tells deep water (below 30) from shallow.
uint16_t groundFor(int32_t rawHeight, int32_t cornerMax, int32_t cornerMin, uint32_t key, int32_t variety) {
    using namespace kit;
    if (cornerMax <= kSeaLevel) return rawHeight < kSeaLevel - 10 ? kGroundDeepWater : kGroundShallowWater;
    if (cornerMin <= kSeaLevel + 4) return kGroundSand;
    if (cornerMin > 200) return kGroundSnow;
    if (cornerMax - cornerMin > 24 || cornerMin > 160) return kGroundRock;
    if (variety > 150) return kGroundForest;
    return key % 3 == 0 ? kGroundMeadow : kGroundGrass;
}

// The rasteriser state keeps pointers to this scene's arrays and images, so it must outlive any
// drawing; closeScene clears both.
struct Scene {
    HeightField field;
    ImageSet* ground = nullptr;
    uint16_t tileImage[kit::kGroundImageCount];
    uint8_t terrainTypeOf[kit::kGroundImageCount];
};
// Null while no scene is open; drawing then does nothing and the map size reads as 0.
Scene* g_scene = nullptr;
Window* g_window = nullptr;

// The projected box of the map at a zoom shift, in zoomed pixels.
void mapBox(int32_t shift, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    // Corner x runs from -n x 64 to n x 64 and y down to n x 64, while the greatest height, 255,
    // lifts a corner 510 pixels above the map's top.
    const int32_t n = g_scene ? g_scene->field.size : 0;
    *left = -(n * 64) >> shift;
    *right = (n * 64) >> shift;
    *top = -(255 * 2) >> shift;
    *bottom = (n * 64) >> shift;
}

int32_t shiftOf(const MapView* view) {
    // Zoom 7 gives shift 0, full size, and zoom 2 gives shift 5, 1/32 size. The clamp also keeps
    // the shift valid for a view whose stored zoom is out of range.
    return 7 - std::clamp(view->zoom, kMinZoom, kMaxZoom);
}

// The view's centre stays over the map.
void placeView(MapView* view, int32_t x, int32_t y) {
    int32_t left, top, right, bottom;
    mapBox(shiftOf(view), &left, &top, &right, &bottom);
    const int32_t hw = view->width / 2, hh = view->height / 2;
    // The origin is the view's upper left, so the limits are the map box moved by half a view: for
    // a view 800 wide the origin may go 400 pixels beyond the left edge.
    view->originX = std::clamp(x, left - hw, right - hw);
    view->originY = std::clamp(y, top - hh, bottom - hh);
}

// Right and bottom are inclusive. Nothing is clipped here, so the rectangle must already lie
// inside the target.
void blankRect(Bitmap* target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const uint32_t bpp = target->bytesPerPixel();
    for (int32_t y = top; y <= bottom; ++y)
        std::memset(target->pixels + (size_t(y) * target->width + size_t(left)) * bpp, 0,
                    size_t(right - left + 1) * bpp);
}

// drawMapCells for the generated field: the pass fields, then every cell that reaches the clip.
void drawCells(MapView* view, Bitmap* target, int32_t screenX, int32_t screenY, int32_t left, int32_t top,
               int32_t right, int32_t bottom) {
    if (!g_scene || !target || !target->pixels) return;
    const HeightField& f = g_scene->field;
    const int32_t vw = view->width, vh = view->height;
    // The requested rectangle is relative to the view. It is cut to the view and to the target in
    // those coordinates, then moved by the view's place on the target; from here on the clip is in
    // target pixels, with inclusive edges.
    const int32_t cl = std::max({left, 0, -screenX}) + screenX;
    const int32_t ct = std::max({top, 0, -screenY}) + screenY;
    const int32_t cr = std::min({right, vw - 1, int32_t(target->width) - 1 - screenX}) + screenX;
    const int32_t cb = std::min({bottom, vh - 1, int32_t(target->height) - 1 - screenY}) + screenY;
    if (cl > cr || ct > cb) return;
    if (!g_boundsOnlyMode) blankRect(target, cl, ct, cr, cb);

    TileRasterState& s = g_tileRasterState;
    s.target = target;
    s.targetPixels = target->pixels;
    s.targetWidth = int32_t(target->width);
    s.targetHeight = int32_t(target->height);
    s.clipLeft = cl, s.clipTop = ct, s.clipRight = cr, s.clipBottom = cb;
    s.clipIsWholeView = cl == screenX && ct == screenY && cr == screenX + vw - 1 && cb == screenY + vh - 1;
    // Added to a shifted map coordinate, this gives the target pixel.
    s.originX = screenX - view->originX;
    s.originY = screenY - view->originY;
    s.zoomShift = shiftOf(view);
    s.viewRotation = 0;
    const int32_t row = f.size + 1;
    // Offsets from a cell's first corner to its four corners in the corner arrays, in the order
    // top, right, bottom, left on the screen. For 256 cells a row has 257 corners and the offsets
    // are 0, 1, 258, 257.
    const int32_t corners[4] = {0, 1, row + 1, row};
    std::copy(corners, corners + 4, s.cornerIndex);
    s.textured = true;
    s.plainFill = s.useRamp = s.animate = false;
    s.gouraudEnabled = s.zoomShift < 5; // the farthest zoom shades each cell flat
    s.hiddenLayers = 0;
    s.markCells = s.outline = false;
    s.layerImages[0] = s.layerImages[6] = g_scene->ground;
    s.terrainImages = g_scene->ground;
    s.tileImage = g_scene->tileImage;
    s.terrainTypeOf = g_scene->terrainTypeOf;
    s.terrainTileCount = kit::kGroundImageCount;
    s.waterImageBase = 0;
    s.highlightMap = nullptr;
    s.nodePool = nullptr;
    s.nodePoolSize = 0;
    s.cellDrawList = 0;

    // Only the cells whose diagonals i - j and i + j can reach the clip, with heights 0..255.
    auto floorDiv = [](int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // Screen x depends on i - j alone, 64 pixels a step at shift 0. With shift 2 and a clip edge
    // 100 pixels right of the origin, 400 / 64 gives 6, and the slack of 2 starts at 4. floorDiv
    // rounds down for negative values too, where plain division would round toward zero and lose
    // cells.
    const int32_t e0 = floorDiv((cl - s.originX) * (1 << s.zoomShift), 64) - 2;
    const int32_t e1 = floorDiv((cr - s.originX) * (1 << s.zoomShift), 64) + 2;
    // Screen y is (i + j) x 32 less twice the height. A cell reaches two steps below its first
    // corner, so the top bound starts earlier, and the bottom bound adds 510 because a tall cell
    // from further down may still rise into the clip.
    const int32_t d0 = floorDiv((ct - s.originY) * (1 << s.zoomShift), 32) - 3;
    const int32_t d1 = floorDiv((cb - s.originY) * (1 << s.zoomShift) + 2 * 255, 32) + 1;
    const int32_t margin = 2;
    // Rising j and i paint from back to front: where two cells share a screen column, the later
    // one lies nearer the viewer, so hills cover what is behind them. Changing the loop order
    // would break this.
    for (int32_t j = 0; j < f.size; ++j)
        for (int32_t i = std::max({0, d0 - j, e0 + j}); i <= std::min({f.size - 1, d1 - j, e1 + j}); ++i) {
            const int32_t* v = &f.vertices[size_t(j * row + i) * 2];
            int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
            for (int32_t k : corners) {
                const int32_t x = (v[2 * k] >> s.zoomShift) + s.originX,
                              y = (v[2 * k + 1] >> s.zoomShift) + s.originY;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            // The diagonal bounds are generous; this tests the cell's real box, with its heights,
            // against the clip.
            if (x1 < cl || x0 > cr || y1 < ct || y0 > cb) continue;
            const size_t cell = size_t(j * f.size + i);
            s.cellIndex = uint32_t(cell);
            s.cellTile = f.tile[cell];
            s.cellFlags = f.flags[cell];
            s.cellLight = f.cellLight[cell];
            for (int32_t k = 0; k < 4; ++k)
                s.mapCornerLight[k] = f.light[size_t(j * row + i + corners[k])];
            s.vertices = v;
            std::copy(&f.gradients[cell * 4], &f.gradients[cell * 4 + 4], s.gradients);
            // Cells within two pixels of a clip edge are marked for clipping; those further inside
            // are not.
            s.cellNeedsClip = x0 < cl + margin || x1 > cr - margin || y0 < ct + margin || y1 > cb - margin;
            const bool flat = (s.cellFlags & 0x20) || !s.gouraudEnabled;
            // A cell whose corners lie in one plane can be drawn as a single polygon; a bent one
            // goes to the quad routine.
            if (f.planar[cell] && !(s.cellFlags & 0x80))
                drawTilePolygon(flat, 0);
            else
                drawTileQuad(flat);
        }
    if (!g_boundsOnlyMode) growDrawRect(cl, ct, cr, cb);
}

void registerView(MapView* view) {
    view->attached = 1;
}
void unregisterView(MapView* view) {
    view->attached = 0;
}
void scrollTo(MapView* view, int32_t x, int32_t y) {
    // Scrolling past the edge stops at placeView's limits, for relative scrolls as well, since
    // scrollBy comes through here.
    placeView(view, x, y);
}
void scrollBy(MapView* view, int32_t dx, int32_t dy) {
    scrollTo(view, view->originX + dx, view->originY + dy);
}
void fieldSize(int32_t* width, int32_t* height) {
    *width = *height = g_scene ? g_scene->field.size : 0;
}

// The game frame the toolkit asks for after a view moved: the map sections redraw.
void frame() {
    redrawAllMapSections();
    updateScreen(true, false);
}

} // namespace

// Works in three passes that must keep their order: heights for the corners, then projected
// vertices and lights from neighbouring heights, then the cells, which read both. The same size
// gives the same field on any run.
HeightField generateHeightField(int32_t size) {
    HeightField f;
    f.size = size;
    const int32_t row = size + 1;
    f.height.resize(size_t(row) * row);
    for (int32_t j = 0; j < row; ++j)
        for (int32_t i = 0; i < row; ++i) {
            // Weights 5, 2 and 1 sum to 8, so the blend stays within 0..255, with the widest
            // lattice shaping the land. The stretch below then turns 100 into -63 + 110 = 47, just
            // above the sea, and 68 into -25, held at 0.
            int32_t h = (noise(1, 48, i, j) * 5 + noise(2, 16, i, j) * 2 + noise(3, 6, i, j)) / 8;
            // Stretch toward the ends so the field has seas and peaks.
            h = std::clamp((h - 128) * 9 / 4 + 110, 0, 255);
            f.height[size_t(j * row + i)] = uint8_t(h);
        }
    // Coordinates off the map repeat the border corner, so slopes can be taken at the edges.
    auto raw = [&](int32_t i, int32_t j) {
        return int32_t(f.height[size_t(std::clamp(j, 0, size) * row + std::clamp(i, 0, size))]);
    };
    // Drawing and slopes use this height, which makes the sea a level surface.
    auto ground = [&](int32_t i, int32_t j) { return std::max(raw(i, j), kSeaLevel); };
    f.vertices.resize(f.height.size() * 2);
    f.light.resize(f.height.size());
    for (int32_t j = 0; j < row; ++j)
        for (int32_t i = 0; i < row; ++i) {
            const size_t k = size_t(j * row + i);
            f.vertices[2 * k] = (i - j) * 64;
            f.vertices[2 * k + 1] = (i + j) * 32 - 2 * ground(i, j);
            // Lit from the upper left of the screen: slopes facing it are brighter.
            const int32_t slope = ground(i + 1, j) - ground(i - 1, j) + ground(i, j + 1) - ground(i, j - 1);
            // Level surroundings give 16; a difference of 3 in height moves the light by one step,
            // held within 2..31.
            f.light[k] = uint8_t(std::clamp(16 - slope / 3, 2, 31));
        }
    const size_t cells = size_t(size) * size;
    f.tile.resize(cells);
    f.flags.resize(cells);
    f.cellLight.resize(cells);
    f.gradients.resize(cells * 4);
    f.planar.resize(cells);
    for (int32_t j = 0; j < size; ++j)
        for (int32_t i = 0; i < size; ++i) {
            const size_t c = size_t(j * size + i);
            // The same corner order as in drawCells; the texture steps below depend on it.
            const int32_t ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            int32_t hi = 0, lo = 255, sum = 0, lightSum = 0;
            int32_t x[4], y[4];
            for (int k = 0; k < 4; ++k) {
                const int32_t h = ground(ci[k], cj[k]);
                // The extremes use the sea surface, but the sum uses raw heights, since depth
                // could not be told from the level surface.
                hi = std::max(hi, h), lo = std::min(lo, h), sum += raw(ci[k], cj[k]);
                const size_t at = size_t(cj[k] * row + ci[k]);
                x[k] = f.vertices[2 * at], y[k] = f.vertices[2 * at + 1];
                lightSum += f.light[at];
            }
            // One hash serves two choices: its remainder by 3 picks meadow or grass, and bits 8
            // and 9 the rotation.
            const uint32_t key = kit::hash3(7, uint32_t(i), uint32_t(j));
            const uint16_t image = groundFor(sum / 4, hi, lo, key, noise(4, 12, i, j));
            const int32_t rotation = int32_t(key >> 8) & 3;
            const bool water = image <= kit::kGroundShallowWater;
            // The image number starts at bit 6 and the rotation sits in bits 4 and 5: image 3
            // turned by 2 gives 192 + 32 = 224. Sixteen bits leave room for image numbers below
            // 1024.
            f.tile[c] = uint16_t(image << 6 | rotation << 4);
            f.flags[c] = water ? 0x20 : 0; // water keeps one light over the cell
            f.cellLight[c] = uint8_t(water ? 16 : lightSum / 4);
            // Four corners over a square cell are in one plane exactly when both diagonals have
            // the same height sum: 50, 60, 70, 60 is planar (120 and 120), 50, 60, 70, 61 is not.
            f.planar[c] =
                ground(ci[0], cj[0]) + ground(ci[2], cj[2]) == ground(ci[1], cj[1]) + ground(ci[3], cj[3]);
            // Gradients follow the texture as the ground's rotation lays it on the cell.
            int32_t u[4], v[4];
            // Rotation 1 gives the first corner (64, 0) and the second (64, 64); the texture turns
            // while the cell stays put.
            for (int k = 0; k < 4; ++k)
                u[k] = kTexCorner[(k + rotation) & 3][0], v[k] = kTexCorner[(k + rotation) & 3][1];
            int16_t* g = &f.gradients[c * 4];
            const int32_t x1[3] = {x[0], x[1], x[2]}, y1[3] = {y[0], y[1], y[2]};
            const int32_t u1[3] = {u[0], u[1], u[2]}, v1[3] = {v[0], v[1], v[2]};
            // The cell is split along the diagonal from corner 0 to corner 2. This right-hand half
            // fills the odd gradients, u in g1 and v in g3; the left-hand half below fills g0 and
            // g2.
            textureSteps(x1, y1, u1, v1, &g[1], &g[3]);
            const int32_t x2[3] = {x[0], x[2], x[3]}, y2[3] = {y[0], y[2], y[3]};
            const int32_t u2[3] = {u[0], u[2], u[3]}, v2[3] = {v[0], v[2], v[3]};
            textureSteps(x2, y2, u2, v2, &g[0], &g[2]);
        }
    return f;
}

// An open scene is closed first, so this may be called again. On failure no scene is left and no
// hook is installed.
bool openScene(int32_t mapSize) {
    closeScene();
    // A missing pack item would stop the program; the demo explains itself instead.
    if (!packItemExists(kit::kDemoGroundSet)) return false;
    ImageSet* ground = loadImageSet(kit::kDemoGroundSet);
    if (!ground) return false;
    // The tables below name images up to this count, so a smaller set is given back and refused.
    if (ground->images.size() < kit::kGroundImageCount) {
        releaseResource(ground);
        return false;
    }
    g_scene = new Scene;
    g_scene->ground = ground;
    g_scene->field = generateHeightField(mapSize);
    for (uint16_t t = 0; t < kit::kGroundImageCount; ++t) {
        g_scene->tileImage[t] = t;
        g_scene->terrainTypeOf[t] = t <= kit::kGroundShallowWater ? kWaterTerrainType : 0;
    }
    // The hooks go in last, when the scene they read is complete.
    g_mapViewHooks.draw = drawCells;
    g_mapViewHooks.registerView = registerView;
    g_mapViewHooks.unregisterView = unregisterView;
    g_mapViewHooks.scrollBy = scrollBy;
    g_mapViewHooks.scrollTo = scrollTo;
    g_mapViewHooks.mapSize = fieldSize;
    g_screenHooks.runGameFrame = frame;
    return true;
}

// Does nothing when no scene is open. The hooks are taken out before the memory they use is freed,
// and the rasteriser state is reset because it still holds pointers into the deleted scene.
void closeScene() {
    if (!g_scene) return;
    resetMapSectionHooks();
    g_screenHooks.runGameFrame = nullptr;
    releaseResource(g_scene->ground);
    delete g_scene;
    g_scene = nullptr;
    g_tileRasterState = TileRasterState{};
}

// Needs an open scene; the reference ends with closeScene.
const HeightField& sceneField() {
    return g_scene->field;
}

// Changes the view without drawing it. For a view 800 wide at origin 100, going from zoom 5 to 6
// takes the centre 500 to 2000 at full size, then to 1000 at the new shift, so the origin becomes
// 600. Near the edge placeView may move the centre.
void setViewZoom(MapView* view, int32_t zoom) {
    const int32_t hw = view->width / 2, hh = view->height / 2;
    const int32_t oldShift = shiftOf(view);
    // The centre at zoom shift 0, then at the new shift.
    const int32_t cx = (view->originX + hw) * (1 << oldShift),
                  cy = (view->originY + hh) * (1 << oldShift);
    view->zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const int32_t shift = shiftOf(view);
    placeView(view, (cx >> shift) - hw, (cy >> shift) - hh);
}

namespace {
// The view opens over the shore nearest the middle of the map, where there is most to see.
void lookAtTheCoast(MapView* view) {
    const HeightField& f = g_scene->field;
    int32_t best = INT32_MAX;
    // The middle corner is the fallback for a field with no sand.
    size_t corner = size_t(f.size / 2) * size_t(f.size + 1) + size_t(f.size / 2);
    for (int32_t j = 0; j < f.size; ++j)
        for (int32_t i = 0; i < f.size; ++i) {
            const int32_t d = std::abs(i - f.size / 2) + std::abs(j - f.size / 2);
            // The strict comparison keeps the first of equally near cells. Tiles have size entries
            // a row but corners size + 1, hence the two index formulas.
            if (f.tile[size_t(j * f.size + i)] >> 6 == kit::kGroundSand && d < best)
                best = d, corner = size_t(j * (f.size + 1) + i);
        }
    const int32_t shift = shiftOf(view);
    placeView(view, (f.vertices[2 * corner] >> shift) - view->width / 2,
              (f.vertices[2 * corner + 1] >> shift) - view->height / 2);
}
} // namespace

MapSectionControl* openDemo(int32_t mapSize) {
    // In a window, at the desktop's colour kind. The rasteriser's settings are made first, as the
    // game's options code makes them: making them later resets the engine settings under the open
    // window (the display mode among them).
    resetTileRasterSettings();
    g_engineSettings->displayMode = 0;
    initUi();
    startTileRasteriser();
    installSectionKinds();
    g_refreshSuspended = 0; // the window system starts suspended until the program is up
    // closeDemo copes with this half-open state: the window is still null and the scene is closed.
    if (!openScene(mapSize)) {
        closeDemo();
        return nullptr;
    }
    g_window = new Window;
    Window& w = *g_window;
    w.x = w.originX = w.y = w.originY = 0;
    // The window takes its size from the back buffer, so the window system must be up before this.
    w.w = w.originW = w.layoutWidth = w.frameW = int32_t(g_backBuffer.width);
    w.h = w.originH = w.layoutHeight = w.frameH = int32_t(g_backBuffer.height);
    addWindowToStack(g_window, 1, true, 0);
    ControlRecord r;
    r.id = kSectionId;
    r.width = int16_t(w.w);
    r.height = int16_t(w.h);
    auto* section = new MapSectionControl(&r);
    section->view.width = r.width;
    section->view.height = r.height;
    g_window->addControl(section);
    // The same id as the section's record, which makes this section the main view.
    g_mainViewId = kSectionId;
    // Needs the scene open and the view's size set, as it centres by half the width and height.
    lookAtTheCoast(&section->view);
    return section;
}

void closeDemo() {
    // The window goes while the scene and its view hooks are still in place.
    if (g_window) {
        closeWindow(g_window);
        delete g_window;
        g_window = nullptr;
    }
    closeScene();
    shutdownUi();
    stopTileRasteriser();
}

void showZoom(MapSectionControl* section, int32_t zoom) {
    // The zoom is clamped, so a caller that needs the actual value reads it back from the view.
    setViewZoom(&section->view, zoom);
    section->refresh();
    updateScreen(true, false);
}

} // namespace terrain
