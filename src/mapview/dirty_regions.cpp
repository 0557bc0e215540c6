/*
 * Collects map changes as bounding boxes and later rebuilds what depends on them. Marking calls
 * only grow boxes and raise g_mapMarkGeneration. flushDirtyRegion then works out flat flags, map
 * edge walls and light; rebuildRotationCache projects the corners for one rotation;
 * classifyViewCells sorts a view's cells into hidden, outside, partly inside and inside.
 * Classification reads the projected corners, so it rebuilds its rotation first when that box is
 * set. The rotation caches are sized for the current map and have to be freed when its size
 * changes.
 */
#include "mapview/dirty_regions.h"

#include "engine/geometry.h"
#include "mapview/cell_pictures.h"
#include "mapview/map_projection.h"
#include "mapview/view_list.h"
#include "world/map_grid.h"
#include "world/world_create.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

DirtyBox g_heightBox;
DirtyBox g_lightBox;
// One box per rotation, because each cache is rebuilt on its own, when something asks for that
// rotation.
DirtyBox g_rotationBox[4];
// 999999 stands for an edge whose lowest height has not been worked out.
int32_t g_edgeLowestHeight[4] = {999999, 999999, 999999, 999999};
// Indexed by rotation, then map edge, then the segment's projected ends as x, y, x, y.
int32_t g_edgeSegment[4][4][4];

namespace {

constexpr int32_t kUnknownHeight = 999999;

// The vertices follow the rotated grid, (W+1)*(H+1) entries in rows whose length depends on the
// rotation. The cell entries and back-facing bits follow the unrotated map instead, at y*W+x, so
// the two kinds of index must not be mixed.
struct RotationCaches {
    std::unique_ptr<RotationVertex[]> vertices;
    std::unique_ptr<RotationCellEntry[]> cells;
    std::unique_ptr<uint64_t[]> backFacing; // the cells' back-facing flags, a bit each, row by row
};
RotationCaches g_caches[4];

// The vertex cache entry of map corner (cx, cy) in a rotation: the rotated grid's corner (i, j).
size_t vertexIndexOfCorner(int32_t rotation, int32_t cx, int32_t cy) {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    int32_t i, j, row;
    // On a map 4 wide and 3 high, rotation 1 has rows of 4 entries: corner (4, 0) becomes i = 0, j
    // = 0, entry 0, and corner (0, 0) becomes j = 4, entry 16.
    switch (rotation & 3) {
    case 0:
        i = cx, j = cy, row = w + 1;
        break;
    case 1:
        i = cy, j = w - cx, row = h + 1;
        break;
    case 2:
        i = w - cx, j = h - cy, row = w + 1;
        break;
    default:
        i = h - cy, j = cx, row = h + 1;
        break;
    }
    return size_t(j) * size_t(row) + size_t(i);
}

int32_t cornerHeight(int32_t cx, int32_t cy) {
    const MapCorner* c = cornerAt(cx, cy);
    // A corner that cornerAt does not find counts as height 0, so callers need no null test.
    return c ? c->height : 0;
}

// Corner points of a cell from the view rotation's vertex cache: corners 0, 1, 2, 3.
void cellVertices(const RotationVertex* vertices, int32_t rotation, int32_t x, int32_t y,
                  RotationVertex out[4]) {
    const int32_t row = ((rotation & 1) ? g_mapHeight : g_mapWidth) + 1;
    const int32_t at = cellIndexRotated(x, y, rotation);
    // Corner 0 has the lowest i and j of the rotated grid, so which map corner it is changes with
    // the rotation: in rotation 2 it is map corner (x+1, y+1).
    out[0] = vertices[at];
    out[1] = vertices[at + 1];
    out[2] = vertices[at + row + 1];
    out[3] = vertices[at + row];
}

// What a cell's flag is measured against. A scroll classifies every cell in sight, so the work goes
// a run of cells at a time with these kept in registers.
struct ViewLimits {
    int32_t shift, row;
    int32_t left, top, right, bottom; // the view, in pixels at the view's zoom
    int32_t side, below, above;       // how far objects may reach past a cell
};

ViewLimits viewLimits(const MapView* view) {
    ViewLimits l;
    // Cached vertices are at full scale, which is zoom 7; each zoom step below that halves them
    // with one more shift.
    l.shift = 7 - view->zoom;
    l.row = ((view->rotation & 1) ? g_mapHeight : g_mapWidth) + 1;
    // All four limits are inclusive, hence the -1 on the right and bottom.
    l.left = view->originX, l.top = view->originY;
    l.right = view->originX + view->width - 1, l.bottom = view->originY + view->height - 1;
    // The reaches are full-scale pixels and are shifted like the vertices.
    l.side = kObjectReachSide >> l.shift, l.below = kObjectReachUp >> l.shift;
    l.above = ((view->rotation & 3) == 2 ? 60 : 4) >> l.shift;
    return l;
}

// n cells whose corner-0 entries follow each other from p: no branches, so it runs as vector code.
void classifyStretch(const ViewLimits& v, const RotationVertex* p, int32_t n, uint8_t* out) {
    const int32_t s = v.shift, row = v.row;
    // The hidden limits are the view widened by the objects' reach. A cell below the view stays
    // unhidden for longest, since what stands on it can reach up into sight.
    const int32_t hideLeft = v.left - v.side, hideRight = v.right + v.side;
    const int32_t hideBottom = v.bottom + v.below, hideTop = v.top - v.above;
    for (int32_t k = 0; k < n; ++k) {
        // Corner 3 is the leftmost and corner 1 the rightmost whatever the heights, but height can
        // reorder the y values, so top and bottom need a minimum and a maximum.
        const int32_t left = p[k + row].x >> s, right = p[k + 1].x >> s;
        const int32_t y0 = p[k].y, y1 = p[k + 1].y, y2 = p[k + row + 1].y, y3 = p[k + row].y;
        const int32_t top = std::min(std::min(y0, y1), y3) >> s;
        const int32_t bottom = std::max(std::max(y1, y2), y3) >> s;
        const int32_t hidden =
            (right < hideLeft) | (left > hideRight) | (top > hideBottom) | (bottom < hideTop);
        const int32_t inside = (left >= v.left) & (right <= v.right) & (top >= v.top) & (bottom <= v.bottom);
        // The flags are built by arithmetic because a branch would stop vectorising. Partly inside
        // gives 0x60 + 0x80 = 0xE0, inside takes 0x40 off that for 0xA0, and outside adds nothing
        // and stays 0x60.
        const int32_t outside = (right < v.left) | (left > v.right) | (bottom < v.top) | (top > v.bottom);
        // 0x40 hidden; else 0xA0 inside, 0x60 outside, 0xE0 partly inside.
        const int32_t seen = 0x60 + (0x80 & -(1 - outside)) - (0x40 & -inside);
        out[k] = uint8_t(hidden ? 0x40 : seen);
    }
}

// Classifies a run of cells whose vertex-cache entries follow each other (`dir` = +1 or -1 from
// `at`), writing each flag `flagStep` bytes after the last; the first and last drawable cell of the
// run go to `drawable` (-1, -1 when none is).
void classifyRun(const ViewLimits& v, const RotationVertex* vertices, int32_t at, int32_t dir, int32_t count,
                 uint8_t* flags, size_t flagStep, int32_t drawable[2]) {
    // Along a run each cell sits one cell width (u) further right (dir > 0) or left, whatever the
    // heights: the cells that pass the view's side limits are one stretch, found without reading them.
    const int32_t u = 64 >> v.shift;
    // Only the run's first cell is read; cell k is then u*k further along, which is exact because
    // 64 shifts without remainder for shifts up to 6.
    const int32_t left0 = vertices[at + v.row].x >> v.shift, right0 = vertices[at + 1].x >> v.shift;
    int32_t first,
        last; // right(k) = right0 + dir*u*k >= left - side; left(k) = left0 + dir*u*k <= right + side
    if (dir > 0) {
        // Negating a rounded-down quotient rounds up, giving the first k that reaches the limit.
        // With right0 = 10, a limit of 200 and u = 64, floor(-190 / 64) = -3, so first = 3: cell 3
        // ends at 202, cell 2 only at 138.
        first = int32_t(-floorDiv(right0 - (v.left - v.side), u));
        last = int32_t(floorDiv(v.right + v.side - left0, u));
    } else {
        // Running leftwards the limits swap roles: the run enters past the right limit and leaves
        // past the left one.
        first = int32_t(-floorDiv(v.right + v.side - left0, u));
        last = int32_t(floorDiv(right0 - (v.left - v.side), u));
    }
    // Clamping to the run may leave first above last, which means no cell passes the side limits.
    first = std::max(first, 0), last = std::min(last, count - 1);
    if (first > last) {
        for (int32_t k = 0; k < count; ++k)
            flags[size_t(k) * flagStep] = kViewCellHidden;
        drawable[0] = drawable[1] = -1;
        return;
    }
    // The stretch is classified in the cache's own order into a line of flags, then laid out.
    const int32_t n = last - first + 1;
    // Running backwards, the last cell has the lowest cache entry. With at = 100, first = 2 and
    // last = 5, classifying starts at entry 95, so cell 5 is line[0] and cell 2 is line[3].
    const int32_t lowest = dir > 0 ? at + first : at - last;
    // Holds a whole run only while neither map side exceeds kMaxMapSide.
    uint8_t line[kMaxMapSide];
    classifyStretch(v, vertices + lowest, n, line);
    for (int32_t k = 0; k < first; ++k)
        flags[size_t(k) * flagStep] = kViewCellHidden;
    drawable[0] = drawable[1] = -1;
    for (int32_t k = first; k <= last; ++k) {
        const uint8_t flag = line[dir > 0 ? k - first : last - k];
        flags[size_t(k) * flagStep] = flag;
        if (flag & kViewCellDrawable) {
            if (drawable[0] < 0) drawable[0] = k;
            drawable[1] = k;
        }
    }
    for (int32_t k = last + 1; k < count; ++k)
        flags[size_t(k) * flagStep] = kViewCellHidden;
}

} // namespace

// Bounds are inclusive and ignored while `set` is false, so clearing `set` is enough to empty a
// box. The result is one enclosing box: marks at (0, 0) and (9, 9) cover all 100 cells between.
// Nothing is clipped here; the users of the box do that.
void DirtyBox::grow(int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1) {
    if (!set) {
        x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
        set = true;
        return;
    }
    x0 = std::min(x0, ax0);
    y0 = std::min(y0, ay0);
    x1 = std::max(x1, ax1);
    y1 = std::max(y1, ay1);
}

// Null until the rotation is first rebuilt and again after freeRotationCaches, which also ends the
// life of pointers handed out earlier.
RotationVertex* rotationVertices(int32_t rotation) {
    return g_caches[rotation & 3].vertices.get();
}

RotationCellEntry* rotationCells(int32_t rotation) {
    return g_caches[rotation & 3].cells.get();
}

const uint64_t* rotationBackFacingBits(int32_t rotation) {
    return g_caches[rotation & 3].backFacing.get();
}

void freeRotationCaches(int32_t rotation) {
    ++g_mapMarkGeneration;
    g_caches[rotation & 3] = RotationCaches{};
}

// The full mark, for changed ground: it reaches flat flags, edge walls, light, all four rotation
// caches and the views.
void addDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    ++g_mapMarkGeneration;
    g_heightBox.grow(x0, y0, x1, y1);
    g_lightBox.grow(x0, y0, x1, y1);
    for (int32_t r = 0; r < 4; ++r)
        addLayerDirtyRect(x0, y0, x1, y1, r);
}

// Marks light alone; no projection or view is touched.
void addPendingDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    ++g_mapMarkGeneration;
    g_lightBox.grow(x0, y0, x1, y1);
}

// Marks one rotation's cache together with the views showing it, as moved vertices can change
// which cells those views see.
void addLayerDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t rotation) {
    ++g_mapMarkGeneration;
    g_rotationBox[rotation & 3].grow(x0, y0, x1, y1);
    for (MapView* view = g_firstView; view; view = view->nextView)
        if (view->rotation == (rotation & 3)) view->addDirtyRect(x0, y0, x1, y1);
}

void MapView::addDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    ++g_mapMarkGeneration;
    if (!reclassify) {
        // The order is x0, x1, y0, y1, unlike DirtyBox. The rectangle means something only while
        // reclassify is set, so the first mark overwrites it and later ones widen it.
        dirtyRect[0] = x0, dirtyRect[1] = x1, dirtyRect[2] = y0, dirtyRect[3] = y1;
        reclassify = 1;
        return;
    }
    dirtyRect[0] = std::min(dirtyRect[0], x0);
    dirtyRect[1] = std::max(dirtyRect[1], x1);
    dirtyRect[2] = std::min(dirtyRect[2], y0);
    dirtyRect[3] = std::max(dirtyRect[3], y1);
}

void markAllViewsRedrawn() {
    ++g_mapMarkGeneration;
    for (MapView* view = g_firstView; view; view = view->nextView)
        view->fullRedraw = 1;
}

void updateHeightFlags() {
    DirtyBox& box = g_heightBox;
    int32_t x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            MapCell* cell = cellAt(x, y);
            const int32_t h = cornerHeight(x, y);
            // Flat means all four corners share one height. Cells outside the box keep their flag,
            // so a mark has to take in every cell round a changed corner.
            const bool flat =
                cornerHeight(x + 1, y) == h && cornerHeight(x + 1, y + 1) == h && cornerHeight(x, y + 1) == h;
            cell->flags = flat ? uint8_t(cell->flags | kCellFlat) : uint8_t(cell->flags & ~kCellFlat);
        }
    const int32_t w = g_mapWidth, h = g_mapHeight;
    // Edges run (0,0)-(W,0), (W,0)-(W,H), (W,H)-(0,H), (0,H)-(0,0).
    const int32_t start[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const int32_t end[4][2] = {{w, 0}, {w, h}, {0, h}, {0, 0}};
    // In the order of the edge tables: y = 0, x = W, y = H, x = 0.
    const bool reached[4] = {y0 <= 0, x1 >= w - 1, y1 >= h - 1, x0 <= 0};
    // Only the edges the box reaches are worked out again; the others read as unknown until then (their
    // wall segments keep where they were drawn).
    for (int32_t& lowest : g_edgeLowestHeight)
        lowest = 999999;
    for (int32_t e = 0; e < 4; ++e) {
        if (!reached[e]) continue;
        int32_t lowest = INT32_MAX;
        // One of the two differences is zero, so the larger is the edge's length. Both end corners
        // are read: on a map 4 wide and 3 high, edge 1 takes three steps from (4, 0) to (4, 3).
        const int32_t steps = std::max(std::abs(end[e][0] - start[e][0]), std::abs(end[e][1] - start[e][1]));
        const int32_t dx = (end[e][0] > start[e][0]) - (end[e][0] < start[e][0]);
        const int32_t dy = (end[e][1] > start[e][1]) - (end[e][1] < start[e][1]);
        for (int32_t k = 0; k <= steps; ++k)
            lowest = std::min(lowest, cornerHeight(start[e][0] + k * dx, start[e][1] + k * dy));
        g_edgeLowestHeight[e] = lowest;
        for (int32_t r = 0; r < 4; ++r) {
            // q is the edge's place after turning. Places 1 and 2 face the bottom of the screen
            // and are projected at height -255; the two far ones sit at the edge's lowest corner.
            // In rotation 1 the near edges are 2 and 3.
            const int32_t q = (e - r) & 3;
            const int32_t height = (q == 1 || q == 2) ? -255 : lowest;
            int32_t* seg = g_edgeSegment[r][e];
            projectMapCorner(r, start[e][0], start[e][1], height, &seg[0], &seg[1]);
            projectMapCorner(r, end[e][0], end[e][1], height, &seg[2], &seg[3]);
        }
    }
}

// Settles heights and light only. The rotation boxes stay set until rebuildRotationCache is called
// for them.
void flushDirtyRegion() {
    if (g_heightBox.set) {
        updateHeightFlags();
        g_heightBox.set = false;
    }
    int32_t x0 = g_lightBox.x0, y0 = g_lightBox.y0, x1 = g_lightBox.x1, y1 = g_lightBox.y1;
    if (g_lightBox.set && clipRectToMap(x0, y0, x1, y1)) {
        // Cell light is finished for the whole box before the first corner is lit; keep the two
        // passes apart.
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                computeCellLight(x, y);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                computeCornerLight(x, y);
    }
    g_lightBox.set = false;
}

void rebuildRotationCache(int32_t rotation) {
    ++g_mapMarkGeneration;
    const int32_t r = rotation & 3;
    RotationCaches& caches = g_caches[r];
    const int32_t w = g_mapWidth, h = g_mapHeight;
    // An empty map gets no arrays, so callers still have to test rotationVertices for null after a
    // rebuild.
    if (w <= 0 || h <= 0) {
        g_rotationBox[r].set = false;
        return;
    }
    // New arrays start zeroed and only the box is filled below, so the first build of a rotation
    // needs a box over the whole map.
    if (!caches.vertices) {
        caches.vertices = std::make_unique<RotationVertex[]>(size_t(w + 1) * size_t(h + 1));
        caches.cells = std::make_unique<RotationCellEntry[]>(size_t(w) * size_t(h));
        caches.backFacing = std::make_unique<uint64_t[]>((size_t(w) * size_t(h) + 63) / 64);
    }
    DirtyBox& box = g_rotationBox[r];
    int32_t x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    if (!box.set || !clipRectToMap(x0, y0, x1, y1)) {
        box.set = false;
        return;
    }
    // Every corner of every cell of the box, the far sides included.
    for (int32_t cy = y0; cy <= y1 + 1; ++cy)
        for (int32_t cx = x0; cx <= x1 + 1; ++cx) {
            RotationVertex& v = caches.vertices[vertexIndexOfCorner(r, cx, cy)];
            projectMapCorner(r, cx, cy, cornerHeight(cx, cy), &v.x, &v.y);
        }
    // Needs the finished vertices: a cell reads corners it shares with cells that come later in
    // the loop.
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            RotationVertex p[4];
            cellVertices(caches.vertices.get(), r, x, y, p);
            uint8_t flags = p[0].y > p[2].y ? kCellBackFacing : 0;
            // Regular means corner 0 is at least 7 pixels above both side corners and corner 2 at
            // least 7 below them. Corner heights on screen of 0, 32, 64, 32 pass; raising corner 1
            // to 5 fails, as 0 + 7 > 5. A regular cell is therefore never back-facing.
            if (p[0].y + 7 <= p[1].y && p[0].y + 7 <= p[3].y && p[2].y - 7 >= p[1].y && p[2].y - 7 >= p[3].y)
                flags |= kCellRegular;
            const size_t at = size_t(y) * w + x;
            caches.cells[at].flags = flags;
            // Cell 70 is bit 6 of word 1. The bit is cleared as well as set, because a cell may
            // have turned to face the front since the last build.
            const uint64_t bit = uint64_t(1) << (at & 63);
            caches.backFacing[at >> 6] = (flags & kCellBackFacing) ? caches.backFacing[at >> 6] | bit
                                                                   : caches.backFacing[at >> 6] & ~bit;
            computeTileTextureAxes(x, y, r);
        }
    box.set = false;
}

void classifyViewCells(MapView* view) {
    if (!view || !view->reclassify) return;
    const int32_t r = view->rotation & 3;
    if (g_rotationBox[r].set) rebuildRotationCache(r);
    const RotationVertex* vertices = rotationVertices(r);
    int32_t x0 = view->dirtyRect[0], x1 = view->dirtyRect[1], y0 = view->dirtyRect[2],
            y1 = view->dirtyRect[3];
    // The request is dropped, not kept for later, when there is nothing to classify with or the
    // rectangle misses the map.
    if (!vertices || !view->cellFlags || !clipRectToMap(x0, y0, x1, y1)) {
        view->reclassify = 0;
        return;
    }
    const int32_t w = g_mapWidth, h = g_mapHeight;
    // Starts reversed so that the first drawable cell replaces all four values.
    int32_t bounds[4] = {w - 1, h - 1, 0, 0};
    const ViewLimits limits = viewLimits(view);
    // Runs go along the vertex cache's rows: along x in rotations 0 and 2, along y in 1 and 3.
    auto classify = [&](int32_t cx0, int32_t cy0, int32_t cx1, int32_t cy1, bool takeBounds) {
        const bool alongX = !(r & 1);
        const int32_t lines0 = alongX ? cy0 : cx0, lines1 = alongX ? cy1 : cx1;
        const int32_t run0 = alongX ? cx0 : cy0, run1 = alongX ? cx1 : cy1;
        // The cache's i grows with x in rotation 0 and with y in rotation 1, and falls along the
        // same axes in 2 and 3.
        const int32_t dir = (r == 0 || r == 1) ? 1 : -1;
        const size_t flagStep = alongX ? 1 : size_t(w);
        for (int32_t line = lines0; line <= lines1; ++line) {
            const int32_t x = alongX ? run0 : line, y = alongX ? line : run0;
            uint8_t* flags = view->cellFlags + size_t(y) * w + x;
            int32_t drawable[2];
            classifyRun(limits, vertices, cellIndexRotated(x, y, r), dir, run1 - run0 + 1, flags, flagStep,
                        drawable);
            // The line's first and last drawable cells decide the bounds.
            const int32_t first = drawable[0], last = drawable[1];
            if (!takeBounds || first < 0) continue;
            const int32_t fx = alongX ? run0 + first : line, fy = alongX ? line : run0 + first;
            const int32_t lx = alongX ? run0 + last : line, ly = alongX ? line : run0 + last;
            bounds[0] = std::min({bounds[0], fx, lx}), bounds[1] = std::min({bounds[1], fy, ly});
            bounds[2] = std::max({bounds[2], fx, lx}), bounds[3] = std::max({bounds[3], fy, ly});
        }
    };
    // With the whole map marked, only the cells the view could show are classified; the others are
    // set hidden in one go.
    if (x0 == 0 && y0 == 0 && x1 == w - 1 && y1 == h - 1) {
        int32_t seen[4];
        screenRectToCellRect(view, view->originX, view->originY, view->originX + view->width - 1,
                             view->originY + view->height - 1, seen);
        if (seen[0] != 0 || seen[1] != 0 || seen[2] != w - 1 || seen[3] != h - 1)
            std::memset(view->cellFlags, kViewCellHidden, size_t(w) * h);
        if (seen[0] <= seen[2] && seen[1] <= seen[3]) classify(seen[0], seen[1], seen[2], seen[3], true);
    } else {
        // A partial update may hide a cell that used to mark the bounds, so they are found again
        // from the flags of the whole map.
        classify(x0, y0, x1, y1, false);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (view->cellFlags[size_t(y) * w + x] & kViewCellDrawable) {
                    bounds[0] = std::min(bounds[0], x), bounds[1] = std::min(bounds[1], y);
                    bounds[2] = std::max(bounds[2], x), bounds[3] = std::max(bounds[3], y);
                }
    }
    std::copy(bounds, bounds + 4, view->drawnCellBounds);
    view->reclassify = 0;
}

// Undoes the projection for a point assumed to lie at the given height. The result is not clipped
// and may lie outside the map; screenRectToCellRect widens and clamps it.
void screenPointToCell(const MapView* view, int32_t x, int32_t y, int32_t height, int32_t* cellX,
                       int32_t* cellY) {
    const int32_t z = view->zoom, s = 7 - z;
    const int32_t u = 64 >> s;
    // q is the rotated column minus the row, p the row and a the column. At zoom 7, point (128,
    // 192) at height 0 gives q = 2, p = (192 - 64) / 64 = 2 and a = 4, which is cell (4, 2) in
    // rotation 0.
    const int32_t q = x / u;
    // A unit of height is two pixels at zoom 7, one at zoom 6 and half of one at zoom 5.
    const int32_t lift = z >= 6 ? height * (1 << (z - 6)) : height >> (6 - z);
    const int32_t p = (y + lift - (32 >> s) * q) / u;
    const int32_t a = q + p;
    const int32_t w = g_mapWidth, h = g_mapHeight;
    switch (view->rotation & 3) {
    case 0:
        *cellX = a, *cellY = p;
        break;
    case 1:
        *cellX = w - 1 - p, *cellY = a;
        break;
    case 2:
        *cellX = w - 1 - a, *cellY = h - 1 - p;
        break;
    default:
        *cellX = p, *cellY = h - 1 - a;
        break;
    }
}

void screenRectToCellRect(const MapView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                          int32_t out[4]) {
    // The ground's height under a screen point is not known, so the corners are tried at -255 and
    // 510. In the rotated grid the column extremes come from (x0, y0, -255) and (x1, y1, 510), the
    // row extremes from (x1, y0, -255) and (x0, y1, 510).
    const int32_t points[6][3] = {{x0, y0, -255}, {x1, y0, 510},  {x1, y0, -255},
                                  {x0, y1, 510},  {x0, y1, -255}, {x1, y1, 510}};
    int32_t lx = INT32_MAX, ly = INT32_MAX, gx = INT32_MIN, gy = INT32_MIN;
    for (const auto& p : points) {
        int32_t cx, cy;
        screenPointToCell(view, p[0], p[1], p[2], &cx, &cy);
        lx = std::min(lx, cx), ly = std::min(ly, cy), gx = std::max(gx, cx), gy = std::max(gy, cy);
    }
    const int32_t w = g_mapWidth, h = g_mapHeight;
    // The inner maximum keeps the upper limit from falling below 0 on an empty map, which
    // std::clamp does not allow.
    out[0] = std::clamp(lx - 3, 0, std::max(w - 1, 0));
    out[1] = std::clamp(ly - 3, 0, std::max(h - 1, 0));
    out[2] = std::clamp(gx + 3, 0, std::max(w - 1, 0));
    out[3] = std::clamp(gy + 3, 0, std::max(h - 1, 0));
}

void dirtyRegionsForNewWorld(bool sizeChanged) {
    const int32_t x1 = g_mapWidth - 1, y1 = g_mapHeight - 1;
    if (sizeChanged) {
        // Comes before the marks below, since it empties the boxes they fill. With an unchanged
        // size the arrays are kept and simply refilled.
        resetDirtyRegions();
        // Each attached view's cell flags follow the map's size; its drawable bounds are empty until
        // it is classified again.
        for (MapView* view = g_firstView; view; view = view->nextView) {
            delete[] view->cellFlags;
            view->cellFlags = new uint8_t[size_t(std::max(g_mapWidth, 0)) * std::max(g_mapHeight, 0)]();
            view->drawnCellBounds[0] = view->drawnCellBounds[1] = 0;
            view->drawnCellBounds[2] = view->drawnCellBounds[3] = -1;
        }
    }
    markAllViewsRedrawn();
    for (int32_t r = 0; r < 4; ++r)
        addLayerDirtyRect(0, 0, x1, y1, r);
    addPendingDirtyRect(0, 0, x1, y1);
    addDirtyRect(0, 0, x1, y1);
}

// Leaves nothing marked and no cache allocated, so the caller has to mark the whole map before the
// caches can be built again. The views' own dirty rectangles are left alone.
void resetDirtyRegions() {
    for (int32_t r = 0; r < 4; ++r)
        freeRotationCaches(r);
    g_heightBox = g_lightBox = DirtyBox{};
    for (DirtyBox& box : g_rotationBox)
        box = DirtyBox{};
    for (int32_t& e : g_edgeLowestHeight)
        e = kUnknownHeight;
    std::memset(g_edgeSegment, 0, sizeof g_edgeSegment);
}
