/*
 * Moves, turns and zooms map views and converts between screen points and map cells. A view's
 * origin is in world pixels, where a flat cell at zoom z is 2^z wide and half as tall. Turning and
 * zooming measure from the limits in g_mapPixelBounds, which must be filled for the current map
 * size first. Each change of a view ends in commonTail, which marks the map, redraws sections if
 * needed and sets the main view's move times. Terrain picks use the full-scale vertices of the
 * current rotation and remember one answer. Hooks installed near the end let other code reach all
 * this.
 */
#include "mapview/map_camera.h"

#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/options.h"
#include "engine/timing.h"
#include "mapview/build_panels.h"
#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/mark_drain.h"
#include "mapview/overview_map.h"
#include "mapview/railway_view_hooks.h"
#include "mapview/record_pictures.h"
#include "mapview/tool_clicks.h"
#include "mapview/tool_overlay.h"
#include "mapview/track_pictures.h"
#include "mapview/track_tool.h"
#include "mapview/view_list.h"
#include "mapview/world_file_view.h"
#include "railway/railway_view.h"
#include "railway/track_laying.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/screen_mode.h"
#include "world/sim_math.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"
#include "world/world_file.h"
#include "world/world_layer_hooks.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Tick of the main view's last change. Zero is kept for no change since the reset, so commonTail
// stores 1 when the clock itself reads 0.
uint32_t g_lastViewMoveTime = 0;
int32_t g_followMode = 0;
// Set to 0 when the main view is turned, zoomed or scrolled to another origin. setGeometry leaves
// it alone.
uint32_t g_followedObject = 0;
uint32_t g_nextAmbientUpdateTime = 0;
// Indexed by zoom, then by rotation for left and right. The values depend on the map's size, so
// they go stale when it changes, until fillMapPixelBounds runs again.
MapPixelBounds g_mapPixelBounds[kMaxZoom + 1];

namespace {

constexpr uint16_t kPanelMapId = 254;
constexpr int32_t kMainScreenMode = 1;
constexpr int32_t kPanelTrainMode = 2;

// The terrain pick's one remembered query and answer.
struct TerrainPick {
    // While false, the other fields are not compared, so the next pick has to search.
    bool valid = false;
    int32_t zoom, originX, originY, width, height, rotation, px, py;
    int32_t cellX, cellY, result;
};
TerrainPick g_pick;

bool isMainView(const MapView* view) {
    return view && view == findMainMapView();
}

// Null when no window holds the control or it is of another type, so each caller tests the result.
RadarSectionControl* radar() {
    return dynamic_cast<RadarSectionControl*>(findControlInAnyWindow(kMainOverviewMap));
}

// The middle row's height: the view's height, but 487 for the main view of 508 rows on a display
// 1024 pixels wide, whose lower rows the status area covers.
int32_t middleHeight(const MapView* view) {
    // Turning and zooming keep the point at half this height fixed, so here the fixed row is 243
    // instead of 254.
    if (isMainView(view) && view->height == 508 && g_displaySizeTable[currentDisplayMode()].width == 1024)
        return 487;
    return view->height;
}

int32_t boundsLeft(int32_t z, int32_t r) {
    return g_mapPixelBounds[z].left[r & 3];
}
int32_t boundsRight(int32_t z, int32_t r) {
    return g_mapPixelBounds[z].right[r & 3];
}

// After every change: the whole map to reclassify, the sections redrawn (unless the caller drew
// them), and for the main view the move times.
void commonTail(MapView* view, bool redraw = true) {
    view->addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    if (redraw) redrawSectionsOf(view);
    if (!isMainView(view)) return;
    const uint32_t now = getTickMs();
    g_lastViewMoveTime = now ? now : 1;
    g_nextAmbientUpdateTime = now + (g_options && g_options->slowMachine ? 600 : 400);
}

// The section that can take a scroll by moving its picture: the view's one shown section, painted
// and not waiting for a whole repaint, that no window above it overlaps (the back buffer then holds
// only the map and its window's controls there), outside the special drawing modes. The rectangles
// of its window's other controls that lie over it are listed: their pixels move with the picture.
struct Rect {
    int32_t left, top, right, bottom;
};
// A null result makes scrollTo redraw in full. The list is filled only once a section has passed
// the tests, so it stays empty on a null result.
MapSectionControl* quickScrollSection(const MapView* view, std::vector<Rect>* over) {
    if (g_boundsOnlyMode || g_animationOnlyMode || g_mapViewHooks.draw != drawMapView || g_refreshSuspended)
        return nullptr;
    for (Window* w = g_bottomWindow; w; w = w->above)
        for (Control* k = w->firstControl; k; k = k->next) {
            if (k->rec.typeBit != kMapSectionControl) continue;
            auto* section = static_cast<MapSectionControl*>(k);
            if (mapViewOf(section) != view) continue;
            if (!section->isShown() || section->isWhollyInDirtyList() || section->isOverlappedByWindowAbove())
                return nullptr;
            const int32_t l = section->screenX(), t = section->screenY();
            const int32_t r = l + section->rec.width - 1, b = t + section->rec.height - 1;
            for (Control* other = w->firstControl; other; other = other->next) {
                if (other == k || !other->isShown()) continue;
                const int32_t ol = other->screenX(), ot = other->screenY();
                const int32_t orr = ol + other->rec.width - 1, ob = ot + other->rec.height - 1;
                // Right and bottom edges are inclusive, hence the -1 above and the <= here: a
                // control that shares a single pixel column with the section counts as lying over
                // it.
                if (ol <= r && orr >= l && ot <= b && ob >= t) over->push_back({ol, ot, orr, ob});
            }
            return section;
        }
    return nullptr;
}

void eraseRadarFrame(RadarSectionControl* mini) {
    if (mini) mini->redrawViewFrame();
}

// Corner k of the cell whose corner 0 is at entry, in a rotation's vertex cache.
bool cellCorners(int32_t rotation, int32_t entry, RotationVertex p[4]) {
    // On screen corner 0 is the top, 1 the right, 2 the left and 3 the bottom. Without vertices
    // for the rotation, p is left unset, so a caller must test the result or have checked the
    // vertices itself.
    const RotationVertex* vertices = rotationVertices(rotation);
    if (!vertices) return false;
    // The cache is laid out in rotated order with one more vertex than cells in a row. In odd
    // rotations a row runs along the map's height: on a map of 100 by 60, corner 2 is 61 entries
    // on, not 101.
    const int32_t row = ((rotation & 1) ? g_mapHeight : g_mapWidth) + 1;
    p[0] = vertices[entry];
    p[1] = vertices[entry + 1];
    p[2] = vertices[entry + row];
    p[3] = vertices[entry + row + 1];
    return true;
}

// Track direction steps, clockwise from north.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Turns a point of 0 to 63 within a cell along with the map, so (10, 20) in rotation 1 becomes
// (20, 53). u and v are copies, so a caller may pass the same variables as input and output.
void turnPoint(int32_t rotation, int32_t u, int32_t v, int32_t* tu, int32_t* tv) {
    switch (rotation & 3) {
    case 0:
        *tu = u, *tv = v;
        break;
    case 1:
        *tu = v, *tv = 63 - u;
        break;
    case 2:
        *tu = 63 - u, *tv = 63 - v;
        break;
    default:
        *tu = 63 - v, *tv = u;
        break;
    }
}

} // namespace

void fillMapPixelBounds() {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    for (int32_t z = kMinZoom; z <= kMaxZoom; ++z) {
        // For a map of 100 by 60 at zoom 6, rotation 0 gives left -1920 and right 3200, and
        // rotation 1 gives -3200 and 1920. The bottom is 2560 in all four rotations, since it
        // depends only on the sum of the sides.
        MapPixelBounds& b = g_mapPixelBounds[z];
        for (int32_t r = 0; r < 4; ++r) {
            const int32_t wr = (r & 1) ? h : w, hr = (r & 1) ? w : h;
            b.left[r] = -(hr * (1 << z)) / 2;
            b.right[r] = (wr * (1 << z)) / 2;
        }
        b.top = 0;
        b.bottom = (w + h) * (1 << z) / 4;
    }
}

int32_t mainViewZoom() {
    const MapView* view = findMainMapView();
    return view ? view->zoom : 0;
}

void redrawSectionsOf(const MapView* view) {
    for (Window* w = g_bottomWindow; w; w = w->above)
        for (Control* k = w->firstControl; k; k = k->next)
            if (k->rec.typeBit == kMapSectionControl) {
                auto* section = static_cast<MapSectionControl*>(k);
                if (mapViewOf(section) == view) section->redraw(-1, -1, -1, -1);
            }
}

void MapView::setRotation(int32_t r) {
    // Subtracting as unsigned cannot overflow, and the mask keeps the quarter turns needed: from
    // rotation 3 to 1 it gives 2.
    rotateBy(int32_t((uint32_t(r) - uint32_t(rotation)) & 3));
}

void MapView::rotateBy(int32_t n) {
    // The mask also handles negative turns: -1 becomes 3 quarter turns forward.
    const int32_t d = n & 3;
    // Whole turns leave the view as it is.
    if (d == 0) return;
    const int32_t r = rotation & 3, r2 = (r + d) & 3;
    const bool main = isMainView(this);
    RadarSectionControl* mini = main ? radar() : nullptr;
    if (main) g_followedObject = 0;
    eraseRadarFrame(mini);
    const int32_t hv = middleHeight(this);
    int32_t e = 0;
    // The height under the view's centre has to be read before the origin or rotation changes.
    // With no vertices or no cell under the centre, e stays 0 and the turn is made about flat
    // ground.
    if (rotationVertices(r)) {
        int32_t cx, cy;
        if (screenToCellOnTerrain(this, width / 2, hv / 2, &cx, &cy))
            if (const MapCorner* corner = cornerAt(cx, cy)) e = corner->height;
    }
    const int32_t z = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The number of pixels by which height e lifts the ground at this zoom: 2e at zoom 7, e at
    // zoom 6, e/2 at zoom 5. Adding it puts the centre on the flat map, where the turn is exact;
    // it is taken off again at the end.
    const double a = 2.0 / double(1 << (7 - z)) * e;
    originY = saturatingToInt32(originY + a);
    const int32_t cx = originX + width / 2 - boundsLeft(z, r);
    // cx is the centre's distance from the left limit, c2 twice its distance from the top. Both
    // span the same range, so a quarter turn can exchange them. On a 100 by 100 map at zoom 6 the
    // right corner has cx 6400 and c2 3200; one turn gives x = -3200 + 3200 = 0 and t = 6400 -
    // 6400 = 0, the top corner.
    const int32_t c2 = 2 * (originY + hv / 2 - g_mapPixelBounds[z].top);
    int32_t t = 0;
    if (d == 1) {
        originX = boundsLeft(z, r2) + c2;
        t = 2 * g_mapPixelBounds[z].bottom - cx;
    } else if (d == 2) {
        originX = boundsRight(z, r2) - cx;
        t = 2 * g_mapPixelBounds[z].bottom - c2;
    } else {
        originX = boundsRight(z, r2) - c2;
        t = 2 * g_mapPixelBounds[z].top + cx;
    }
    // Up to here originX held the new centre. Half the view's size turns it back into the upper
    // left corner, and t is halved because it counts double pixels.
    originX -= width / 2;
    originY = saturatingToInt32(double(t / 2) - hv / 2 - a);
    rotation = r2;
    updateRotationImageSets();
    commonTail(this);
    eraseRadarFrame(mini);
    if (!main) return;
    if (g_screenMode == kMainScreenMode && g_infoPanelMode == kPanelTrainMode)
        if (auto* panel = dynamic_cast<MapSectionControl*>(findControlInAnyWindow(kPanelMapId)))
            if (MapView* view = mapViewOf(panel); view != this) view->rotateBy(d);
    if (g_worldScreenHooks.drawCompassButtons) g_worldScreenHooks.drawCompassButtons();
    reorientCellDrawCache(0, 0, g_mapWidth - 1, g_mapHeight - 1);
}

void MapView::setZoom(int32_t z) {
    if (z < kMinZoom || z > kMaxZoom) return;
    zoomBy(z - zoom);
}

void MapView::zoomBy(int32_t n) {
    if (n == 0) return;
    const bool main = isMainView(this);
    if (main) {
        if (RadarSectionControl* mini = radar()) mini->refresh();
        g_followedObject = 0;
    }
    const int32_t z = zoom, z2 = zoom + n;
    if (z2 < kMinZoom || z2 > kMaxZoom || z < kMinZoom || z > kMaxZoom) return;
    // Each zoom step doubles or halves the scale, so n = -1 gives 0.5. The centre's distances from
    // the left and top limits are scaled and then measured from the new zoom's limits, which keeps
    // the same flat point in the middle.
    const double f = std::ldexp(1.0, n);
    const int32_t r = rotation & 3, hv = middleHeight(this);
    originX = saturatingToInt32((originX + width / 2 - boundsLeft(z, r)) * f + boundsLeft(z2, r)) - width / 2;
    originY = saturatingToInt32((originY + hv / 2 - g_mapPixelBounds[z].top) * f + g_mapPixelBounds[z2].top) -
              hv / 2;
    zoom = z2;
    commonTail(this);
    chooseLabelFonts(this);
}

void MapView::scrollBy(int32_t dx, int32_t dy) {
    scrollTo(originX + dx, originY + dy);
}

// The origin is taken as given, with no limit to the map's edges. An unchanged origin returns at
// once, so it neither ends following nor sets the move times.
void MapView::scrollTo(int32_t x, int32_t y) {
    if (x == originX && y == originY) return;
    RadarSectionControl* mini = isMainView(this) ? radar() : nullptr;
    if (isMainView(this)) g_followedObject = 0;
    eraseRadarFrame(mini);
    // A shown, uncovered section moves its picture and draws only the bands it uncovers.
    std::vector<Rect> over;
    if (MapSectionControl* section = quickScrollSection(this, &over)) {
        const int32_t sx = section->screenX(), sy = section->screenY();
        // The shift must be worked out while the view still has its old origin. This branch
        // assigns no origin itself; the view and the shift go to scrollMapPicture.
        const int32_t dx = x - originX, dy = y - originY;
        scrollMapPicture(this, &g_backBuffer, sx, sy, dx, dy);
        // The picture is already right on the back buffer: the screen only needs it presented. The
        // controls over it are painted again, and where their moved pixels landed the map too.
        const int32_t right = sx + section->rec.width - 1, bottom = sy + section->rec.height - 1;
        addScreenDirtyRect(sx, sy, right, bottom, true);
        for (const Rect& c : over) {
            addScreenDirtyRect(c.left, c.top, c.right, c.bottom, false);
            // The picture moves against the scroll: with dx = 10, the pixels of a control at x =
            // 100 land at x = 90. The rectangle is cut to the section, and one pushed wholly
            // outside comes out reversed and is dropped.
            const Rect moved{std::max(c.left - dx, sx), std::max(c.top - dy, sy),
                             std::min(c.right - dx, right), std::min(c.bottom - dy, bottom)};
            if (moved.left <= moved.right && moved.top <= moved.bottom)
                addScreenDirtyRect(moved.left, moved.top, moved.right, moved.bottom, false);
        }
        commonTail(this, false);
    } else {
        originX = x;
        originY = y;
        commonTail(this);
    }
    eraseRadarFrame(mini);
}

void MapView::setGeometry(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (isMainView(this))
        if (RadarSectionControl* mini = radar()) mini->refresh();
    originX = x;
    originY = y;
    width = w;
    height = h;
    commonTail(this);
}

int32_t screenToCell(MapView* view, int32_t px, int32_t py, int32_t* cellX, int32_t* cellY, bool onTerrain) {
    return onTerrain ? screenToCellOnTerrain(view, px, py, cellX, cellY)
                     : screenToCellFlat(view, px, py, cellX, cellY);
}

// Ignores terrain height. The cell is written even when it lies off the map, and only the result,
// 1 or 0, tells the two apart.
int32_t screenToCellFlat(const MapView* view, int32_t px, int32_t py, int32_t* cellX, int32_t* cellY) {
    const int32_t x = view->originX + px, y2 = 2 * (view->originY + py);
    // On flat ground 2y + x grows by 2^zoom per column and 2y - x by the same per row. At zoom 6
    // the world pixel (100, 60) gives a = 220 and b = 20, so column 3, row 0. The shift rounds
    // down, so a point just outside gives -1 and not 0.
    const int32_t a = y2 + x, b = y2 - x, s = std::clamp(view->zoom, kMinZoom, kMaxZoom);
    const int32_t w = g_mapWidth, h = g_mapHeight;
    int32_t cx, cy;
    switch (view->rotation & 3) {
    case 0:
        cx = a >> s, cy = b >> s;
        break;
    case 1:
        cx = w - 1 - (b >> s), cy = a >> s;
        break;
    case 2:
        cx = w - 1 - (a >> s), cy = h - 1 - (b >> s);
        break;
    default:
        cx = b >> s, cy = h - 1 - (a >> s);
        break;
    }
    *cellX = cx;
    *cellY = cy;
    return cx >= 0 && cx < w && cy >= 0 && cy < h ? 1 : 0;
}

int32_t screenToCellOnTerrain(const MapView* view, int32_t px, int32_t py, int32_t* cellX, int32_t* cellY) {
    TerrainPick& c = g_pick;
    // The key holds the view's fields and the point, not the terrain. When heights or the map
    // change under an unmoved view, forgetTerrainPick must be called or the old cell is returned.
    if (c.valid && c.zoom == view->zoom && c.originX == view->originX && c.originY == view->originY &&
        c.width == view->width && c.height == view->height && c.rotation == view->rotation && c.px == px &&
        c.py == py) {
        *cellX = c.cellX;
        *cellY = c.cellY;
        return c.result;
    }
    // The miss is stored before the search, so a point that hits nothing is remembered too and
    // gives cell (-1, -1) with result 0.
    c = TerrainPick{
        true, view->zoom, view->originX, view->originY, view->width, view->height, view->rotation, px, py, -1,
        -1,   0};
    const int32_t r = view->rotation & 3, s = 7 - std::clamp(view->zoom, kMinZoom, kMaxZoom);
    // The bounds are limited to the map, so a view not yet classified for a new world reads nothing
    // beyond it.
    int32_t b[4] = {view->drawnCellBounds[0], view->drawnCellBounds[1], view->drawnCellBounds[2],
                    view->drawnCellBounds[3]};
    const bool onMap = clipRectToMap(b[0], b[1], b[2], b[3]);
    const RotationVertex* vertices = rotationVertices(r);
    if (vertices && onMap) {
        const float x = float(view->originX + px), y = float(view->originY + py);
        // The scan starts at the cell nearest the viewer in each rotation and works away, so the
        // first hit is the ground in front. In rotation 0 that start is the highest column and
        // row, in rotation 2 the lowest. Changing a sign here would let hidden cells behind a hill
        // win.
        static constexpr int32_t kStepDX[4] = {-1, 1, 1, -1}, kStepDY[4] = {-1, -1, 1, 1};
        const int32_t dx = kStepDX[r], dy = kStepDY[r];
        const int32_t w = g_mapWidth;
        bool found = false;
        for (int32_t cy = dy < 0 ? b[3] : b[1]; !found && cy >= b[1] && cy <= b[3]; cy += dy)
            for (int32_t cx = dx < 0 ? b[2] : b[0]; !found && cx >= b[0] && cx <= b[2]; cx += dx) {
                // A view without cell flags has all the cells within its bounds tested.
                if (view->cellFlags && !(view->cellFlags[size_t(cy) * w + cx] & kViewCellTerrainVisible))
                    continue;
                RotationVertex p[4];
                cellCorners(r, cellIndexRotated(cx, cy, r), p);
                const float x0 = float(p[0].x >> s), y0 = float(p[0].y >> s);
                const float x3 = float(p[3].x >> s), y3 = float(p[3].y >> s);
                // A vertical line through the top corner splits the cell, and only the half
                // holding the point is tested, using the right or the left corner.
                const RotationVertex& side = x >= x0 ? p[1] : p[2];
                const float xs = float(side.x >> s), ys = float(side.y >> s);
                // A corner straight below the top one leaves no width to hit.
                if (xs == x0 || xs == x3) continue;
                const bool between = x >= x0 ? x <= xs : x >= xs;
                if (!between || y < std::min(y0, ys) || y > std::max(y3, ys)) continue;
                // The point must not lie above the edge from the top corner to the side corner.
                // With the top at (0, 0) and the side at (32, 16), the edge is at y = 8 for x =
                // 16, so y = 7 misses. The equal-x test above also keeps this division from being
                // by zero.
                if (y < y0 + (ys - y0) / (xs - x0) * (x - x0)) continue;
                if (y > y3 + (ys - y3) / (xs - x3) * (x - x0)) continue;
                c.cellX = cx, c.cellY = cy, c.result = 1;
                found = true;
            }
    }
    *cellX = c.cellX;
    *cellY = c.cellY;
    return c.result;
}

void forgetTerrainPick() {
    g_pick = TerrainPick{};
}

void cellPointToWorldPixel(const MapView* view, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t* outX,
                           int32_t* outY) {
    // Works on the flat map at full scale, 64 units to a cell side, and uses only the view's
    // rotation, not its origin or zoom. In rotation 0, the point (32, 32) of cell (3, 1) has xs
    // 224 and ys 96, which gives the pixel (128, 160).
    const int32_t xs = 64 * x + sx, ys = 64 * y + sy;
    const int32_t w = g_mapWidth, h = g_mapHeight;
    int32_t rx, ry;
    switch (view->rotation & 3) {
    case 0:
        rx = xs, ry = ys;
        break;
    case 1:
        rx = ys, ry = 64 * w - 1 - xs;
        break;
    case 2:
        rx = 64 * w - 1 - xs, ry = 64 * h - 1 - ys;
        break;
    default:
        rx = 64 * h - 1 - ys, ry = xs;
        break;
    }
    *outX = rx - ry;
    *outY = saturatingToInt32((rx + ry) * 0.5);
}

// Blends the four corners, so the point follows sloping ground: u runs from corner 0 towards
// corner 1, v towards corner 2. The result is at full scale, not the view's zoom. The entry must
// already belong to the given rotation.
void projectCellPoint(int32_t rotation, int32_t entry, int32_t u, int32_t v, int32_t* outX, int32_t* outY) {
    RotationVertex p[4];
    if (!cellCorners(rotation, entry, p)) {
        *outX = *outY = 0;
        return;
    }
    const float fu = float(u) / 64.0f, fv = float(v) / 64.0f;
    *outX = saturatingToInt32(((p[3].x - p[1].x) * fu + (p[2].x - p[0].x) * (1 - fu)) * fv +
                              (p[1].x - p[0].x) * fu + p[0].x);
    *outY = saturatingToInt32(((p[3].y - p[1].y) * fu + (p[2].y - p[0].y) * (1 - fu)) * fv +
                              (p[1].y - p[0].y) * fu + p[0].y);
}

void cellPointForRotation(int32_t rotation, int32_t entry, int32_t u, int32_t v, int32_t* outX,
                          int32_t* outY) {
    int32_t tu, tv;
    turnPoint(rotation, u, v, &tu, &tv);
    projectCellPoint(rotation, entry, tu, tv, outX, outY);
}

// Takes the height for a point on raised track from the end of a walk along it, then steps back to
// the asked cell on a level plane. Slopes under the cells between therefore do not bend the
// result.
void raisedTrackPoint(int32_t rotation, int32_t x, int32_t y, int32_t u, int32_t v, bool turn, int32_t* outX,
                      int32_t* outY) {
    const int32_t r = rotation & 3;
    if (turn) turnPoint(r, u, v, &u, &v);
    int32_t cx = x, cy = y;
    const MapCell* cell = cellAt(cx, cy);
    const TrackPiece* piece = cell && cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
    // Each step moves toward the viewer, so the walk ends within the map's size.
    for (int32_t guard = g_mapWidth + g_mapHeight; piece && guard > 0; --guard) {
        const uint8_t mask = piece->directions | piece->secondMask;
        int32_t next = -1;
        for (int32_t d = 0; d < 8 && next < 0; ++d) {
            // Lets through four neighbouring directions out of eight: 2 to 5 in rotation 0, 4 to 7
            // in rotation 1. No two of them are opposite, so the walk cannot turn back on itself.
            // The lowest direction that leads to a raised crossing is taken.
            if (!(mask & (1 << d)) || ((d - 2 - 2 * r) & 7) > 3) continue;
            const int32_t nx = cx + kStepX[d], ny = cy + kStepY[d];
            if (nx < 0 || ny < 0 || nx >= g_mapWidth - 1 || ny >= g_mapHeight - 1) continue;
            if (cellAt(nx, ny)->subtype & kCellRaisedCrossing) next = d;
        }
        if (next < 0) break;
        cx += kStepX[next];
        cy += kStepY[next];
        const MapCell* reached = cellAt(cx, cy);
        piece = reached->trackPiece ? getTrackPiece(reached->trackPiece) : nullptr;
    }
    int32_t px, py;
    // The anchor is the near corner of the last cell reached, or of the starting cell if no step
    // was made.
    projectCellPoint(r, cellIndexRotated(cx, cy, r), 63, 63, &px, &py);
    // Moves the anchor back by whole cells, 64 pixels across and 32 down for each. In rotation 0 a
    // walk from (5, 5) to (7, 5) gives dxc = -2, so px drops by 128 and py by 64.
    const int32_t dxc = x - cx, dyc = y - cy;
    switch (r) {
    case 0:
        px += (dxc - dyc) * 64, py += (dxc + dyc) * 32;
        break;
    case 1:
        px += (dxc + dyc) * 64, py += (dyc - dxc) * 32;
        break;
    case 2:
        px += (dyc - dxc) * 64, py += -(dxc + dyc) * 32;
        break;
    default:
        px += -(dxc + dyc) * 64, py += (dxc - dyc) * 32;
        break;
    }
    // The anchor is the bottom corner, 64 pixels below the top one, hence the -64. The middle of
    // the cell, u = v = 32, comes out 32 pixels above the anchor.
    const float fu = float(u) / 64.0f, fv = float(v) / 64.0f;
    *outX = saturatingToInt32((fu - fv) * 64 + px);
    *outY = saturatingToInt32((fu + fv) * 32 - 64 + py);
}

// Runs through the worldReplaced hook. The map's new width and height must already be set, because
// the pixel bounds are computed from them here.
void cameraForNewWorld(bool sizeChanged) {
    resetCellDrawCache(); // the new world's cells come with empty lists
    releaseAllRecordPictures();
    fillMapPixelBounds();
    forgetTerrainPick();
    dirtyRegionsForNewWorld(sizeChanged);
    if (sizeChanged) requestControlRefresh();
}

void installMapViewHooks() {
    MapViewHooks& h = g_mapViewHooks;
    // quickScrollSection compares this hook with drawMapView, so putting another drawing function
    // here also turns off scrolling by moving the picture.
    h.draw = drawMapView;
    h.registerView = [](MapViewRecord* view) { mapViewOf(view)->attach(); };
    h.unregisterView = [](MapViewRecord* view) { mapViewOf(view)->detach(); };
    h.scrollBy = [](MapViewRecord* view, int32_t dx, int32_t dy) { mapViewOf(view)->scrollBy(dx, dy); };
    h.scrollTo = [](MapViewRecord* view, int32_t x, int32_t y) { mapViewOf(view)->scrollTo(x, y); };
    // This hook picks on flat ground, so on hills it can name another cell than
    // screenToCellOnTerrain does for the same point.
    h.screenToCell = [](MapViewRecord* view, int32_t x, int32_t y, int32_t* cx, int32_t* cy) {
        return screenToCell(mapViewOf(view), x, y, cx, cy, false) != 0;
    };
    // Despite the hook's name, the result is a full-scale world pixel: a caller still has to apply
    // the view's zoom and origin.
    h.cellToScreen = [](MapViewRecord* view, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t* ox,
                        int32_t* oy) { cellPointToWorldPixel(mapViewOf(view), cx, cy, sx, sy, ox, oy); };
    h.box = growViewBox;
    h.mapSize = [](int32_t* w, int32_t* ht) {
        *w = g_mapWidth;
        *ht = g_mapHeight;
    };
    h.drawRadar = drawOverviewMap;
    installTrackPreviewDrawing();
    h.hoverRadar = overviewHoverAt;
    installMarkDrain();
    g_viewMarkHooks.worldReplaced = cameraForNewWorld;
    installWorldFileView();
    installRailwayViewHooks();
    g_worldLayerHooks.resetView = resetMapViewState;
}

void resetMapViewState() {
    resetCellDrawCache();
    resetDirtyRegions();
    resetMapCamera();
    resetToolOverlayState();
    resetBuildPanels();
    resetToolClicksState();
}

void removeMapViewHooks() {
    g_mapViewHooks = {};
    g_trackPreviewAt = nullptr;
    g_trackLayingHooks.showPreviewPrice = nullptr;
    watchViewMarks(false);
    g_viewMarkHooks = {};
    g_worldFileHooks = {};
    g_railwayViewHooks = {};
}

void growViewBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* box) {
    // A left edge beyond the right one marks an empty box, which takes the first rectangle whole.
    // After that the box only grows: {5, 5, 9, 9} joined with {2, 7, 6, 12} becomes {2, 5, 9, 12}.
    if (box[0] > box[2]) {
        box[0] = left, box[1] = top, box[2] = right, box[3] = bottom;
        return;
    }
    box[0] = std::min(box[0], left), box[1] = std::min(box[1], top);
    box[2] = std::max(box[2], right), box[3] = std::max(box[3], bottom);
}

void resetMapCamera() {
    g_lastViewMoveTime = g_nextAmbientUpdateTime = 0;
    // With the limits at zero, turning or zooming a view would place it wrongly, so
    // fillMapPixelBounds has to run before the next use.
    std::memset(g_mapPixelBounds, 0, sizeof g_mapPixelBounds);
    forgetTerrainPick();
}
