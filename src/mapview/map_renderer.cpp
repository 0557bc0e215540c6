#include "mapview/map_renderer.h"
#include "ui/screen_update.h"

#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/geometry.h"
#include "engine/image_set.h"
#include "engine/options.h"
#include "engine/palette.h"
#include "engine/pixel_format.h"
#include "engine/tile_raster.h"
#include "engine/tile_raster_state.h"
#include "engine/timing.h"
#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_camera.h"
#include "mapview/map_projection.h"
#include "mapview/map_tools.h"
#include "mapview/map_view.h"
#include "mapview/mark_drain.h"
#include "mapview/sprites.h"
#include "mapview/terrain_graphics.h"
#include "mapview/tool_overlay.h"
#include "railway/building.h"
#include "railway/map_effects.h"
#include "railway/track_laying.h"
#include "ui/map_section.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/terrain_tables.h"
#include "world/world.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

MapFrame g_mapFrame;
const int8_t kDiagonalStep[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
const int32_t kWallPalette[4][2] = {{14, 18}, {6, 14}, {10, 6}, {18, 10}};

namespace {

constexpr uint16_t kSelectionViewId = 254;
constexpr int32_t kSpritePalette[4] = {16, 13, 11, 14};

using FrameContext = MapFrame;
MapFrame& g_frame = g_mapFrame;

// Options words are numbered from 0 over the record's leading 32-bit words.
uint32_t optionWord(int32_t n) {
    if (!g_options || n < 0 || size_t(n) * 4 + 4 > offsetof(OptionsRecord, playerName)) return 0;
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(g_options) + size_t(n) * 4, 4);
    return v;
}
bool onWhile(int32_t shift, int32_t word) {
    return uint32_t(shift) <= optionWord(word);
}

bool specialMode() {
    return g_boundsOnlyMode || g_animationOnlyMode || g_frame.modes.objectPass || g_frame.modes.pickMode;
}

// One cell's terrain through the tile rasteriser.
void drawCellTerrain(int32_t x, int32_t y, uint8_t viewFlag) {
    const FrameContext& f = g_frame;
    TileRasterState& s = g_tileRasterState;
    const MapCell& cell = g_mapCells[size_t(y) * g_mapWidth + x];
    if (g_animationOnlyMode) {
        const int32_t tile = cell.tile >> 6;
        const bool water = tile < terrainTables().tileCount && terrainTables().tileType[tile] == kWaterType;
        if (!f.detail.waterAnimation || !(water || (cell.tile & kTileRiver))) return;
    }
    const RotationCellEntry& entry = f.cells[size_t(y) * g_mapWidth + x];
    s.cellIndex = uint32_t(size_t(y) * g_mapWidth + x);
    s.cellTile = cell.tile;
    s.cellFlags = cell.flags;
    s.cellLight = cell.light;
    s.cellDrawList = cell.drawList;
    const int32_t cx[4] = {x, x + 1, x + 1, x}, cy[4] = {y, y, y + 1, y + 1};
    for (int32_t k = 0; k < 4; ++k)
        s.mapCornerLight[k] = g_mapCorners[size_t(cy[k]) * (g_mapWidth + 1) + cx[k]].light;
    s.vertices = &f.vertices[cellIndexRotated(x, y, f.rotation)].x;
    std::copy(entry.axes, entry.axes + 4, s.gradients);
    s.cellNeedsClip = (viewFlag & kViewCellClipped) == kViewCellClipped || !s.clipIsWholeView;
    const int32_t single = ((cell.flags & kCellUniformLight) || !f.detail.smoothLight) ? 1 : 0;
    if ((entry.flags & kCellRegular) && !(cell.flags & kCellHasDrawNodes))
        drawTilePolygon(single, 0);
    else
        drawTileQuad(single);
}

// What of a cell can reach the frame's screen clip: its terrain lies within its four corners; its
// objects reach as far sideways and up as a view's classification lets them, and down as far as the
// kit's pictures go (sprites stand up to 64 full-scale pixels below their cell), with room to spare.
constexpr uint8_t kReachesTerrain = 1, kReachesObjects = 2, kReachesAll = 3;
constexpr int32_t kBandReachDown = 128;
uint8_t cellReachOfClip(int32_t x, int32_t y) {
    const FrameContext& f = g_frame;
    const int32_t row = ((f.rotation & 1) ? g_mapHeight : g_mapWidth) + 1;
    const RotationVertex* p = f.vertices + cellIndexRotated(x, y, f.rotation);
    const int32_t s = f.shift;
    // Corner 3 is the leftmost and corner 1 the rightmost in every rotation.
    const int32_t left = (p[row].x >> s) + f.offsetX, right = (p[1].x >> s) + f.offsetX;
    const int32_t y0 = p[0].y, y1 = p[1].y, y2 = p[row + 1].y, y3 = p[row].y;
    const int32_t top = (std::min({y0, y1, y3}) >> s) + f.offsetY;
    const int32_t bottom = (std::max({y1, y2, y3}) >> s) + f.offsetY;
    // A cell below the clip reaches it with what stands up; one above, with what hangs down.
    const int32_t side = kObjectReachSide >> s, fromBelow = kObjectReachUp >> s,
                  fromAbove = kBandReachDown >> s;
    uint8_t reach = 0;
    if (right >= f.clipLeft - side && left <= f.clipRight + side && top <= f.clipBottom + fromBelow &&
        bottom >= f.clipTop - fromAbove)
        reach |= kReachesObjects;
    // The terrain's own box, all four corners, a pixel wider for the spans' rounding.
    const int32_t highest = (std::min({y0, y1, y2, y3}) >> s) + f.offsetY;
    const int32_t lowest = (std::max({y0, y1, y2, y3}) >> s) + f.offsetY;
    if (right + 1 >= f.clipLeft && left - 1 <= f.clipRight && lowest + 1 >= f.clipTop &&
        highest - 1 <= f.clipBottom)
        reach |= kReachesTerrain;
    return reach;
}

// The frame's clip, widened by how far objects may reach sideways, against a cell's screen columns.
struct BandColumns {
    int32_t perX, perY, origin;  // full-scale X of a cell's corner 0 = perX * x + perY * y + origin
    int32_t leftmost, rightmost; // of the four corners, from corner 0
    int32_t shift, offsetX, clipLeft, clipRight;
    bool beside(int32_t x, int32_t y) const {
        const int32_t X = perX * x + perY * y + origin;
        return ((X + rightmost) >> shift) + offsetX < clipLeft ||
               ((X + leftmost) >> shift) + offsetX > clipRight;
    }
};

BandColumns bandColumns() {
    const FrameContext& f = g_frame;
    BandColumns b;
    int32_t X00, X10, X01, unused;
    projectMapCorner(f.rotation, 0, 0, 0, &X00, &unused);
    projectMapCorner(f.rotation, 1, 0, 0, &X10, &unused);
    projectMapCorner(f.rotation, 0, 1, 0, &X01, &unused);
    b.origin = X00, b.perX = X10 - X00, b.perY = X01 - X00;
    b.leftmost = std::min({0, b.perX, b.perY, b.perX + b.perY});
    b.rightmost = std::max({0, b.perX, b.perY, b.perX + b.perY});
    b.shift = f.shift, b.offsetX = f.offsetX;
    const int32_t side = kObjectReachSide >> f.shift;
    b.clipLeft = f.clipLeft - side, b.clipRight = f.clipRight + side;
    return b;
}

// Whether a cell can queue anything in this frame, from its own record alone: the frame-wide passes
// (effects, ghost buildings, the track tool's preview) are asked once a frame.
struct SpriteGate {
    bool everyCell = false;
    uint8_t flagBits = 0, contentBits = 0, subtypeBits = 0;
    bool trackPieces = false;
    bool mayQueue(const MapCell& cell) const {
        return everyCell || cell.objectHead || (cell.flags & flagBits) || (cell.content & contentBits) ||
               (cell.subtype & subtypeBits) || (trackPieces && cell.trackPiece);
    }
};

SpriteGate spriteGate() {
    const FrameContext& f = g_frame;
    const MapDetailSwitches& d = f.detail;
    SpriteGate g;
    const bool cellPasses = !f.modes.objectPass;
    g.everyCell = (cellPasses && d.previewLabels) ||
                  (!g_animationOnlyMode && d.movingObjects && mapEffectCount() > 0) ||
                  (!f.modes.objectPass && d.buildings && ghostBuildingCount() > 0);
    g.flagBits = cellPasses && d.decorations ? kCellDecorated : 0;
    g.trackPieces = cellPasses && d.trackFittings;
    g.contentBits = uint8_t(kCellRaised | (cellPasses && d.gradeLabels ? kCellTrack : 0));
    g.subtypeBits = kCellRaisedCrossing;
    return g;
}

// Steps 10b-10d: what stands on the cell goes to the sprite list.
void queueCellSprites(int32_t x, int32_t y) {
    const FrameContext& f = g_frame;
    const MapCell& cell = g_mapCells[size_t(y) * g_mapWidth + x];
    const MapDetailSwitches& d = f.detail;
    if (!f.modes.objectPass && (d.gradeLabels || d.previewLabels || d.decorations || d.trackFittings)) {
        if (d.decorations && (cell.flags & kCellDecorated)) queueCellDecoration(x, y);
        if (d.trackFittings && cell.trackPiece) queueTrackFittings(x, y);
        if (d.gradeLabels && (cell.content & kCellTrack)) queueGradeLabel(x, y);
        // The track tool keeps its preview in its own store, not in the cells.
        if (d.previewLabels && previewCellAt(x, y)) queueTrackPreviewLabel(x, y);
    }
    if ((cell.content & kCellRaised) || (cell.subtype & kCellRaisedCrossing)) queueRaisedTrack(x, y);
    queueMapEffects(x, y);
    if (cell.objectHead) queueCellObjects(x, y);
    queueGhostBuildings(x, y);
}

// The rasteriser's per-frame fields.
void setUpRasteriser(int32_t sectionX, int32_t sectionY, int32_t sectionW, int32_t sectionH) {
    const FrameContext& f = g_frame;
    TileRasterState& s = g_tileRasterState;
    s.target = f.target;
    s.targetPixels = f.target->pixels;
    s.targetWidth = int32_t(f.target->width);
    s.targetHeight = int32_t(f.target->height);
    s.highlightMap = toolOverlay(); // what the current tool would touch, tinted
    s.clipLeft = f.clipLeft, s.clipTop = f.clipTop, s.clipRight = f.clipRight, s.clipBottom = f.clipBottom;
    s.clipIsWholeView = f.clipLeft == sectionX && f.clipTop == sectionY &&
                        f.clipRight == sectionX + sectionW - 1 && f.clipBottom == sectionY + sectionH - 1;
    s.originX = f.offsetX;
    s.originY = f.offsetY;
    s.zoomShift = f.shift;
    s.viewRotation = f.rotation;
    const int32_t row = ((f.rotation & 1) ? g_mapHeight : g_mapWidth) + 1;
    const int32_t corners[4] = {0, 1, row + 1, row};
    std::copy(corners, corners + 4, s.cornerIndex);
    const bool full = f.detail.terrainLevel == kTerrainLevelFull;
    s.textured = full;
    s.plainFill = s.useRamp = !full;
    s.animate = f.detail.waterAnimation;
    s.gouraudEnabled = f.detail.smoothLight;
    s.hiddenLayers = 0;
    if (f.detail.terrainLevel == kTerrainLevelLowest) s.hiddenLayers |= 0x01;
    if (!f.detail.trackDetail) s.hiddenLayers |= 0xF0;
    s.animationTick = g_animationTick;
}

// A whole frame's terrain (the background under it included) is kept per view and used again while
// nothing it was drawn from has moved: the view's place and size, zoom and rotation, the detail
// switches, the tool's tints, the palettes, and the map (every mark of cells, lights or heights).
// Such a frame only walks the cells for what stands on them. Terrain drawn after a mid-walk flush
// covers what that flush drew; those later cells are drawn again where the flushed sprites can reach.
// The cells are laid out by diagonal, a bit a cell in drawing order, each diagonal in whole words: a
// frame over the kept ground visits only the cells whose bits are set.
struct DiagonalLayout {
    int32_t rotation = 0, x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int32_t diagonals = 0, words = 0; // words a diagonal
    DiagonalLayout() = default;
    DiagonalLayout(int32_t r, int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1)
        : rotation(r & 3), x0(ax0), y0(ay0), x1(ax1), y1(ay1) {
        const int32_t w = x1 - x0 + 1, h = y1 - y0 + 1;
        diagonals = w + h - 1;
        words = (std::min(w, h) + 63) / 64;
    }
    size_t bitCount() const { return size_t(diagonals) * size_t(words) * 64; }
    // The cell's diagonal times the stride, plus its place along it.
    size_t bitOf(int32_t x, int32_t y) const {
        int32_t a, b, along, length;
        switch (rotation) {
        case 0:
            a = x - x0, b = y - y0, along = a, length = y1 - y0 + 1;
            break;
        case 1:
            a = x1 - x, b = y - y0, along = b, length = x1 - x0 + 1;
            break;
        case 2:
            a = x1 - x, b = y1 - y, along = a, length = y1 - y0 + 1;
            break;
        default:
            a = x - x0, b = y1 - y, along = b, length = x1 - x0 + 1;
            break;
        }
        const int32_t k = a + b;
        return size_t(k) * size_t(words) * 64 + size_t(along - std::max(0, k - length + 1));
    }
};

void setBit(std::vector<uint64_t>& bits, size_t n) {
    bits[n >> 6] |= uint64_t(1) << (n & 63);
}

struct GroundPicture {
    const MapView* view = nullptr;
    Bitmap picture{};
    // What a frame over the picture visits whatever stands on the cells: the back-facing cells that
    // flush the sprite list, and the cells whose terrain may be drawn again over flushed sprites,
    // with how far up and down those reach on each diagonal.
    DiagonalLayout layout;
    std::vector<uint64_t> flushBits, terrainBits;
    std::vector<int32_t> terrainTop, terrainBottom;
    std::vector<intptr_t> key; // of the picture; empty while it holds none
    MapDetailSwitches detail;
    std::vector<intptr_t> lastKey; // of the view's last frame, and its switches and tints
    MapDetailSwitches lastDetail;
    std::vector<uint8_t> overlay;
    uint32_t lastUse = 0;
};
GroundPicture g_grounds[2];
uint32_t g_groundUses = 0;

std::vector<intptr_t> groundKey(const MapView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const FrameContext& f = g_frame;
    const TileRasterState& s = g_tileRasterState;
    std::vector<intptr_t> key = {
        f.sectionX, f.sectionY, view->width, view->height, view->originX, view->originY, f.rotation, f.shift,
        f.clipLeft, f.clipTop, f.clipRight, f.clipBottom, x0, y0, x1, y1, intptr_t(f.target->width),
        intptr_t(f.target->height), f.target->isEightBit(), g_mapWidth, g_mapHeight,
        intptr_t(f.target->pixels), intptr_t(g_mapCells), intptr_t(g_mapCorners), intptr_t(f.vertices),
        intptr_t(f.cells), intptr_t(view->cellFlags), intptr_t(s.terrainImages), intptr_t(s.tileImage),
        intptr_t(s.terrainTypeOf), intptr_t(s.terrainTileCount), intptr_t(s.colourRamps), s.waterImageBase,
        intptr_t(s.nodePool), intptr_t(s.nodePoolSize), s.markCells, intptr_t(s.markColour), s.outline,
        s.outlineFromRamp, s.outlineDiagonal, intptr_t(s.outlineColour), intptr_t(s.highlightMap),
        intptr_t(g_mapMarkGeneration), intptr_t(g_mapMarkGeneration >> 32), intptr_t(g_paletteGeneration),
        g_isPalettized,
        // Animated water moves with the clock's animation steps.
        f.detail.waterAnimation ? intptr_t(g_animationTick) : -1};
    for (ImageSet* set : s.layerImages)
        key.push_back(intptr_t(set));
    return key;
}

bool cellTerrainDrawn(uint8_t flag, bool backFacing) {
    return !g_frame.modes.objectPass && (flag & kViewCellTerrainVisible) && !backFacing &&
           !g_frame.modes.pickMode;
}

// The ground's background: outside the map's silhouette, or everything at the lowest terrain level.
void drawGroundBackground() {
    const FrameContext& f = g_frame;
    if (f.detail.terrainLevel == kTerrainLevelLowest)
        clearRect(f.target, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom);
    else
        drawMapBackground();
}

// The frame's clip box from one picture of the frame's size to another.
void copyClipBox(const Bitmap* from, Bitmap* to) {
    const FrameContext& f = g_frame;
    copyRect(from, to, f.clipLeft, f.clipTop, f.clipLeft, f.clipTop, f.clipRight - f.clipLeft + 1,
             f.clipBottom - f.clipTop + 1);
}

// A screen box: left, top, right, bottom; empty while left > right.
struct ScreenBox {
    int32_t l = 0, t = 0, r = -1, b = -1;
    bool empty() const { return l > r || t > b; }
    void grow(int32_t al, int32_t at, int32_t ar, int32_t ab) {
        if (empty())
            l = al, t = at, r = ar, b = ab;
        else
            l = std::min(l, al), t = std::min(t, at), r = std::max(r, ar), b = std::max(b, ab);
    }
};

// A cell's four corners on the target: leftmost, highest, rightmost, lowest.
ScreenBox cellCorners(int32_t x, int32_t y) {
    const FrameContext& f = g_frame;
    const int32_t row = ((f.rotation & 1) ? g_mapHeight : g_mapWidth) + 1;
    const RotationVertex* p = f.vertices + cellIndexRotated(x, y, f.rotation);
    const int32_t s = f.shift;
    const int32_t y0 = p[0].y, y1 = p[1].y, y2 = p[row + 1].y, y3 = p[row].y;
    return {(p[row].x >> s) + f.offsetX, (std::min({y0, y1, y2, y3}) >> s) + f.offsetY,
            (p[1].x >> s) + f.offsetX, (std::max({y0, y1, y2, y3}) >> s) + f.offsetY};
}

void drawGround(GroundPicture& g, const MapView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    FrameContext& f = g_frame;
    TileRasterState& s = g_tileRasterState;
    Bitmap* target = f.target;
    Bitmap& p = g.picture;
    if (!p.pixels || p.width != target->width || p.height != target->height ||
        p.isEightBit() != target->isEightBit()) {
        p.freePixels();
        p = Bitmap{};
        p.init(Bitmap::kPlain, target->width, target->height, target->isEightBit());
    }
    // Where neither background nor terrain lands, the target keeps what it held.
    copyClipBox(target, &p);
    f.target = &p, s.target = &p, s.targetPixels = p.pixels;
    drawGroundBackground();
    const int32_t w = g_mapWidth;
    const DiagonalLayout& layout = g.layout = DiagonalLayout(f.rotation, x0, y0, x1, y1);
    g.flushBits.assign(layout.bitCount() / 64, 0);
    g.terrainBits.assign(layout.bitCount() / 64, 0);
    g.terrainTop.assign(size_t(layout.diagonals), INT32_MAX);
    g.terrainBottom.assign(size_t(layout.diagonals), INT32_MIN);
    forEachCellBackToFront(f.rotation, x0, y0, x1, y1, [&](int32_t x, int32_t y) {
        const uint8_t flag = view->cellFlags[size_t(y) * w + x];
        if (!(flag & kViewCellDrawable)) return;
        const bool backFacing = f.cells[size_t(y) * w + x].flags & kCellBackFacing;
        const size_t bit = layout.bitOf(x, y);
        if (backFacing && (flag & kViewCellTerrainVisible)) setBit(g.flushBits, bit);
        if (!cellTerrainDrawn(flag, backFacing)) return;
        drawCellTerrain(x, y, flag);
        setBit(g.terrainBits, bit);
        const ScreenBox c = cellCorners(x, y);
        const size_t k = bit / (size_t(layout.words) * 64);
        g.terrainTop[k] = std::min(g.terrainTop[k], c.t),
        g.terrainBottom[k] = std::max(g.terrainBottom[k], c.b);
    });
    f.target = target, s.target = target, s.targetPixels = target->pixels;
}

// Where the list's sprites can have drawn: each as far as what stands on its cell reaches, labels
// over their whole text box.
ScreenBox queuedSpriteReach() {
    const FrameContext& f = g_frame;
    ScreenBox box;
    const SpriteEntry* list = queuedSprites();
    const int32_t side = kObjectReachSide >> f.shift, up = kObjectReachUp >> f.shift,
                  down = kBandReachDown >> f.shift;
    for (int32_t i = 0, n = queuedSpriteCount(); i < n; ++i) {
        const SpriteEntry& e = list[i];
        if (e.kind == kSpriteText) {
            const int32_t h = e.font ? int32_t(e.font->height) : 0;
            box.grow(e.x - 200, e.y - h - 50, e.x + 200, e.y + 50);
        }
        if (e.cellX >= g_mapWidth || e.cellY >= g_mapHeight) {
            box.grow(f.clipLeft, f.clipTop, f.clipRight, f.clipBottom);
            continue;
        }
        const ScreenBox c = cellCorners(e.cellX, e.cellY);
        box.grow(c.l - side, c.t - up, c.r + side, c.b + down);
    }
    box.l = std::max(box.l, f.clipLeft), box.t = std::max(box.t, f.clipTop);
    box.r = std::min(box.r, f.clipRight), box.b = std::min(box.b, f.clipBottom);
    return box;
}

// The cells that may queue sprites in this frame, from their records as they stand now (cars move
// from cell to cell between marks), set in the ground's layout. Read in the records' own order, which
// costs far less than reading them along the diagonals.
const std::vector<uint64_t>& queueingCells(const GroundPicture& g, const MapView* view,
                                           const SpriteGate& gate) {
    static std::vector<uint64_t> bits;
    const DiagonalLayout& layout = g.layout;
    bits.assign(layout.bitCount() / 64, 0);
    // The gate's test as one mask over the record's bytes from its content on (content, subtype,
    // object list, flags, track piece): a cell may queue when any masked bit is set.
    constexpr size_t kFrom = offsetof(MapCell, content);
    static_assert(offsetof(MapCell, trackPiece) + sizeof(uint16_t) <= kFrom + 8 &&
                  kFrom + 8 <= sizeof(MapCell));
    MapCell pattern{};
    pattern.content = gate.contentBits, pattern.subtype = gate.subtypeBits, pattern.objectHead = 0xFFFF;
    pattern.flags = gate.flagBits, pattern.trackPiece = gate.trackPieces ? 0xFFFF : 0;
    uint64_t mask;
    std::memcpy(&mask, reinterpret_cast<const uint8_t*>(&pattern) + kFrom, 8);
    const int32_t w = g_mapWidth;
    for (int32_t y = layout.y0; y <= layout.y1; ++y) {
        const uint8_t* record =
            reinterpret_cast<const uint8_t*>(g_mapCells + size_t(y) * w + layout.x0) + kFrom;
        const uint8_t* flags = view->cellFlags + size_t(y) * w;
        for (int32_t x = layout.x0; x <= layout.x1; ++x, record += sizeof(MapCell)) {
            uint64_t v;
            std::memcpy(&v, record, 8);
            if ((v & mask) && (flags[x] & kViewCellDrawable)) setBit(bits, layout.bitOf(x, y));
        }
    }
    return bits;
}

void drawOverGround(const GroundPicture& g, const MapView* view, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1) {
    const FrameContext& f = g_frame;
    TileRasterState& s = g_tileRasterState;
    copyClipBox(&g.picture, f.target);
    ScreenBox covered; // what sprites flushed so far can have drawn
    const int32_t w = g_mapWidth;
    const SpriteGate gate = spriteGate();
    const uint64_t* backFacingBits = rotationBackFacingBits(f.rotation);
    auto visit = [&](int32_t x, int32_t y) {
        const size_t at = size_t(y) * w + x;
        const uint8_t flag = view->cellFlags[at];
        if (!(flag & kViewCellDrawable)) return;
        const bool backFacing = (backFacingBits[at >> 6] >> (at & 63)) & 1;
        if (!covered.empty() && cellTerrainDrawn(flag, backFacing)) {
            const ScreenBox c = cellCorners(x, y);
            if (c.r + 1 >= covered.l && c.l - 1 <= covered.r && c.b + 1 >= covered.t &&
                c.t - 1 <= covered.b) {
                const bool whole = s.clipIsWholeView;
                s.clipLeft = covered.l, s.clipTop = covered.t, s.clipRight = covered.r,
                s.clipBottom = covered.b;
                s.clipIsWholeView = false;
                drawCellTerrain(x, y, flag);
                s.clipLeft = f.clipLeft, s.clipTop = f.clipTop, s.clipRight = f.clipRight,
                s.clipBottom = f.clipBottom;
                s.clipIsWholeView = whole;
            }
        }
        if (gate.mayQueue(g_mapCells[at])) {
            const int32_t queued = queuedSpriteCount();
            queueCellSprites(x, y);
            // A full list is drawn on the spot, whatever it held: the later terrain is drawn again
            // over the whole frame.
            if (queuedSpriteCount() < queued) covered.grow(f.clipLeft, f.clipTop, f.clipRight, f.clipBottom);
        }
        if (backFacing && (flag & kViewCellTerrainVisible)) {
            if (queuedSpriteCount() > 0) {
                const ScreenBox reach = queuedSpriteReach();
                if (!reach.empty()) covered.grow(reach.l, reach.t, reach.r, reach.b);
            }
            flushSpriteList();
        }
    };
    if (gate.everyCell) {
        forEachCellBackToFront(f.rotation, x0, y0, x1, y1, visit);
        return;
    }
    // Every other cell would do nothing: it queues nothing, flushes nothing and has no terrain
    // under what a flush drew. The terrain's bits join in on the diagonals that reach the flushed box.
    const DiagonalLayout& layout = g.layout;
    const uint64_t* queueing = queueingCells(g, view, gate).data();
    const int32_t dx = kDiagonalStep[f.rotation][0], dy = kDiagonalStep[f.rotation][1];
    for (int32_t k = 0; k < layout.diagonals; ++k) {
        const size_t first = size_t(k) * size_t(layout.words);
        int32_t sx, sy;
        diagonalStart(f.rotation, x0, y0, x1, y1, k, &sx, &sy);
        for (int32_t word = 0; word < layout.words; ++word) {
            const size_t n = first + size_t(word);
            uint64_t done = 0; // this word's bits up to the last cell visited
            for (;;) {
                uint64_t bits = queueing[n] | g.flushBits[n];
                if (!covered.empty() && g.terrainTop[size_t(k)] - 1 <= covered.b &&
                    g.terrainBottom[size_t(k)] + 1 >= covered.t)
                    bits |= g.terrainBits[n];
                bits &= ~done;
                if (!bits) break;
                const int32_t b = __builtin_ctzll(bits);
                const int32_t along = word * 64 + b;
                visit(sx + along * dx, sy + along * dy);
                done = (uint64_t(2) << b) - 1;
            }
        }
    }
}

// Draws the frame's cells over its kept ground, the ground drawn first when it is stale; false when
// this frame cannot use one.
bool drawFromGround(MapView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const FrameContext& f = g_frame;
    if (!g_keepMapGround || f.savedClipMode || specialMode() || !f.target->pixels) return false;
    std::vector<intptr_t> key = groundKey(view, x0, y0, x1, y1);
    const uint8_t* overlay = g_tileRasterState.highlightMap;
    const size_t overlayBytes = overlay ? toolOverlayBytes() : 0;
    GroundPicture* g = nullptr;
    for (GroundPicture& c : g_grounds)
        if (c.view == view) g = &c;
    if (!g) {
        g = &g_grounds[0];
        for (GroundPicture& c : g_grounds)
            if (c.lastUse < g->lastUse) g = &c;
    }
    g->lastUse = ++g_groundUses;
    const bool sameTints = g->view == view && g->overlay.size() == overlayBytes &&
                           (overlayBytes == 0 || std::memcmp(g->overlay.data(), overlay, overlayBytes) == 0);
    const bool fresh = sameTints && g->key == key && g->detail == f.detail;
    if (!fresh) {
        // Keeping pays from a view's third frame alike on: while the ground changes from frame to
        // frame (animated water, marks at every step) the frame is drawn in one walk, as drawing the
        // ground apart and then walking for the sprites costs more.
        const bool steady = sameTints && g->lastKey == key && g->lastDetail == f.detail;
        g->view = view;
        g->key.clear();
        g->lastKey = key;
        g->lastDetail = f.detail;
        if (!sameTints) g->overlay.assign(overlay, overlay + overlayBytes);
        if (!steady) return false;
        drawGround(*g, view, x0, y0, x1, y1);
        g->key = std::move(key);
        g->detail = f.detail;
    }
    drawOverGround(*g, view, x0, y0, x1, y1);
    return true;
}

} // namespace

bool g_keepMapGround = true;

void forgetKeptGround() {
    for (GroundPicture& g : g_grounds) {
        g.picture.freePixels();
        g = GroundPicture{};
    }
}

const MapDetailSwitches& mapDetailSwitches() {
    return g_frame.detail;
}

void setMapDetailSwitches() {
    const int32_t shift = g_frame.shift;
    const MapFrameModes& modes = g_frame.modes;
    MapDetailSwitches& d = g_frame.detail;
    d = MapDetailSwitches{};
    d.spritePalette = kSpritePalette[g_frame.rotation & 3];
    d.smoothLight = onWhile(shift, 2);
    d.terrainLevel = onWhile(shift, 3)    ? kTerrainLevelFull
                     : onWhile(shift, 13) ? kTerrainLevelReduced
                                          : kTerrainLevelLowest;
    d.waterAnimation = onWhile(shift, 4) && optionWord(14) != 0 && d.terrainLevel == kTerrainLevelFull;
    d.decorations = onWhile(shift, 5);
    d.buildings = onWhile(shift, 6);
    // The overview tool's track modes show track detail at every zoom.
    d.trackDetail = onWhile(shift, 7) || (g_mapTool.currentTool == ToolOverview && g_mapTool.optionA >= 2 &&
                                          g_mapTool.optionA <= 4);
    d.movingObjects = onWhile(shift, 8);
    d.shadows = onWhile(shift, 9);
    d.labels = onWhile(shift, 11);
    d.gradeLabels = optionWord(30) != 0;
    d.previewLabels = shift < 3 && trackPreview().shown;
    d.trackFittings = d.trackDetail && g_gameState.worldElectricTrack > 0 && shift <= 1;
    d.ownershipFlags = optionWord(22);
    d.depthSort = shift < 3 && !g_animationOnlyMode;
    if (modes.selectionView) {
        d.labels = false;
        d.decorations = d.buildings = d.trackDetail = d.movingObjects = true;
    }
    if (modes.mainView && g_overviewDisplay.cargoLabels) {
        d.labels = false;
        d.cargoLabels = true;
    }
    d.stationBoxes = modes.mainView && g_overviewDisplay.stationBoxes;
    if (modes.mainView && optionWord(12) != 0 && g_lastViewMoveTime != 0 &&
        getTickMs() - g_lastViewMoveTime < 2000) {
        d.gradeLabels = d.previewLabels = d.decorations = d.smoothLight = false;
        if (d.terrainLevel == kTerrainLevelFull) d.terrainLevel = kTerrainLevelReduced;
    }
    if (modes.pickMode) d.shadows = d.decorations = d.labels = false;
    if (g_animationOnlyMode) d.decorations = false;
}

void diagonalStart(int32_t rotation, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t k, int32_t* x,
                   int32_t* y) {
    const int32_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    switch (rotation & 3) {
    case 0:
        *x = x0 + std::max(0, k - h + 1), *y = std::min(y0 + k, y1);
        break;
    case 1:
        if (k < w)
            *x = x1 - k, *y = y0;
        else
            *x = x0, *y = y0 + k - w + 1;
        break;
    case 2:
        if (k < h)
            *x = x1, *y = y1 - k;
        else
            *x = x1 + h - 1 - k, *y = y0;
        break;
    default:
        if (k < w)
            *x = x0 + k, *y = y1;
        else
            *x = x1, *y = y1 + w - 1 - k;
        break;
    }
}

void drawMapBackground() {
    const FrameContext& f = g_frame;
    if (f.clipLeft > f.clipRight || f.clipTop > f.clipBottom) return;
    // The silhouette is what lies on the inner side of all four edge lines, each moved 2 pixels toward
    // the inside (up for front edges, down for back ones). The edges run 2 pixels across per pixel
    // down, so every line meets every row once.
    int64_t ax[4], ay[4], bx[4], by[4];
    int64_t cx = 0, cy = 0;
    for (int32_t q = 0; q < 4; ++q) {
        const int32_t* seg = g_edgeSegment[f.rotation][(f.rotation + q) & 3];
        const int32_t inward = (q == 1 || q == 2) ? -2 : 2;
        ax[q] = (seg[0] >> f.shift) + f.offsetX, ay[q] = (seg[1] >> f.shift) + f.offsetY + inward;
        bx[q] = (seg[2] >> f.shift) + f.offsetX, by[q] = (seg[3] >> f.shift) + f.offsetY + inward;
        cx += ax[q] + bx[q], cy += ay[q] + by[q];
    }
    cx /= 8, cy /= 8;
    // The lines alone would let the map's side corners reach out where a back edge, kept higher,
    // crosses a front edge at -255: nothing lies beyond the edges' end points, left or right.
    // The rightmost corner's own column is outside too: tiles and walls end just before a corner on
    // their right, so nothing else would paint it.
    int64_t left = INT64_MAX, right = INT64_MIN;
    for (int32_t q = 0; q < 4; ++q)
        left = std::min({left, ax[q], bx[q]}), right = std::max({right, ax[q], bx[q]});
    right -= 1;
    // Which side of each line the map's centre lies on holds for every row.
    bool bounds[4];
    for (int32_t q = 0; q < 4; ++q) {
        const int64_t dy = by[q] - ay[q];
        bounds[q] = dy != 0 && cx <= ax[q] + floorDiv((cy - ay[q]) * (bx[q] - ax[q]), dy);
    }
    for (int32_t row = f.clipTop; row <= f.clipBottom; ++row) {
        int64_t lo = std::max<int64_t>(f.clipLeft, left), hi = std::min<int64_t>(f.clipRight, right);
        for (int32_t q = 0; q < 4; ++q) {
            const int64_t dy = by[q] - ay[q];
            if (dy == 0) continue; // a map without cells
            const int64_t x = ax[q] + floorDiv((row - ay[q]) * (bx[q] - ax[q]), dy);
            if (bounds[q])
                hi = std::min(hi, x);
            else
                lo = std::max(lo, x);
        }
        if (lo > hi) {
            clearRect(f.target, f.clipLeft, row, f.clipRight, row);
            continue;
        }
        if (lo > f.clipLeft) clearRect(f.target, f.clipLeft, row, int32_t(lo) - 1, row);
        if (hi < f.clipRight) clearRect(f.target, int32_t(hi) + 1, row, f.clipRight, row);
    }
}

namespace {

// One stratum frame and its colours at the frame's zoom, for one wall side.
struct WallStratum {
    const Bitmap* piece = nullptr; // a plain square of side texels
    const void* colors = nullptr;
    int32_t side = 0;
};

// Up to two pictures of each stratum: (stratum, picture) -> frame; strata stop at the first that is
// missing or not a plain square of the zoom's size.
int32_t wallStrata(int32_t shift, int32_t palette, bool eightBit, WallStratum (*out)[2]) {
    int32_t count = 0;
    for (; count < kWallStrata; ++count) {
        ImageSet* set = g_wallStrataSets[count];
        if (!set || set->imageCount < 2) break;
        bool ok = true;
        for (int32_t n = 0; n < 2 && ok; ++n) {
            const ImageRecord* image = ImageSet::image(set, uint32_t(n));
            const ImageFrame* frame = frameOf(image, uint32_t(shift), 0);
            const int32_t side = 128 >> shift;
            ok = frame && !frame->pieces.empty() && image->paletteSet;
            if (!ok) break;
            const Bitmap& piece = frame->pieces[0];
            ok = piece.kind == Bitmap::kPlain && piece.isEightBit() && int32_t(piece.width) == side &&
                 int32_t(piece.height) == side && piece.level == uint32_t(shift);
            if (!ok) break;
            const void* colors = Palette::colors(*image->paletteSet, uint32_t(palette));
            ok = image->paletteSet->convertedPalettized == eightBit;
            out[count][n] = {&piece, colors, side};
        }
        if (!ok) break;
    }
    return count;
}

template <typename Pixel>
void drawWallColumn(Pixel* column, int32_t stride, int32_t top, int32_t bottom, int32_t u, int32_t picture,
                    const WallStratum (*strata)[2], int32_t count, int32_t clipTop, int32_t clipBottom) {
    // From the bottom up: row k above the wall's foot is texel row side-1-(k % side) of stratum k / side;
    // the topmost stratum carries on above the others.
    const int32_t from = std::max(top, clipTop), to = std::min(bottom - 1, clipBottom);
    for (int32_t y = to; y >= from; --y) {
        const int32_t k = bottom - 1 - y;
        const int32_t side = strata[0][0].side;
        const int32_t n = std::min(k / side, count - 1);
        const WallStratum& s = strata[n][picture];
        const uint8_t index = s.piece->pixels[size_t(side - 1 - k % side) * size_t(side) + size_t(u)];
        if (index == 0 && n == 0) continue; // the first stratum may show what lies behind
        column[size_t(y) * size_t(stride)] = static_cast<const Pixel*>(s.colors)[index];
    }
}

} // namespace

void drawMapEdgeWalls() {
    const FrameContext& f = g_frame;
    if (f.clipLeft > f.clipRight || f.clipTop > f.clipBottom || !f.target || g_mapWidth <= 0 ||
        g_mapHeight <= 0)
        return;
    const bool eightBit = f.target->isEightBit();
    const int32_t stride = int32_t(f.target->width);
    for (int32_t side = 0; side < 2; ++side) {
        WallStratum strata[kWallStrata][2];
        const int32_t count = wallStrata(f.shift, kWallPalette[f.rotation][side], eightBit, strata);
        if (count == 0) return;
        const int32_t texels = strata[0][0].side; // the 128-wide texture at this zoom
        // The front edges in drawing order: q = 1, then q = 2.
        const int32_t edge = (f.rotation + 1 + side) & 3;
        const int32_t cells = (edge & 1) ? g_mapHeight : g_mapWidth;
        for (int32_t i = 0; i < cells; ++i) {
            int32_t x, y, ax, ay, bx, by; // the cell and its two map corners on the edge
            switch (edge) {
            case 0:
                x = i, y = 0, ax = i, ay = 0, bx = i + 1, by = 0;
                break;
            case 1:
                x = g_mapWidth - 1, y = i, ax = g_mapWidth, ay = i, bx = g_mapWidth, by = i + 1;
                break;
            case 2:
                x = i, y = g_mapHeight - 1, ax = i, ay = g_mapHeight, bx = i + 1, by = g_mapHeight;
                break;
            default:
                x = 0, y = i, ax = 0, ay = i, bx = 0, by = i + 1;
                break;
            }
            auto screen = [&](int32_t cx, int32_t cy, int32_t height, int32_t* sx, int32_t* sy) {
                int32_t X, Y;
                projectMapCorner(f.rotation, cx, cy, height, &X, &Y);
                *sx = (X >> f.shift) + f.offsetX, *sy = (Y >> f.shift) + f.offsetY;
            };
            // Screen x does not depend on height: a wall piece beside the clip (most of them, when a
            // scroll draws a narrow band) is passed by before its heights are read.
            int32_t x0, top0, x1, top1, bottom0, bottom1;
            screen(ax, ay, kWallDepth, &x0, &bottom0);
            screen(bx, by, kWallDepth, &x1, &bottom1);
            if (std::max(x0, x1) <= f.clipLeft || std::min(x0, x1) > f.clipRight || x1 == x0) continue;
            const int32_t ha = g_mapCorners[size_t(ay) * (g_mapWidth + 1) + ax].height;
            const int32_t hb = g_mapCorners[size_t(by) * (g_mapWidth + 1) + bx].height;
            screen(ax, ay, ha, &x0, &top0);
            screen(bx, by, hb, &x1, &top1);
            if (x0 > x1) std::swap(x0, x1), std::swap(top0, top1), std::swap(bottom0, bottom1);
            if ((bottom0 < f.clipTop && bottom1 < f.clipTop) || (top0 > f.clipBottom && top1 > f.clipBottom))
                continue;
            // Columns x0..x1-1 (the next cell owns x1), tops and bottoms in 16.16.
            const int32_t width = x1 - x0;
            const int64_t topStep = (int64_t(top1 - top0) << 16) / width;
            const int64_t bottomStep = (int64_t(bottom1 - bottom0) << 16) / width;
            const int32_t half = ((x + y) & 1) ? texels / 2 : 0;
            const int32_t picture = ((x + y) >> 1) & 1;
            const int32_t first = std::max(x0, f.clipLeft), last = std::min(x1 - 1, f.clipRight);
            for (int32_t col = first; col <= last; ++col) {
                const int64_t t = col - x0;
                const int32_t top = int32_t(((int64_t(top0) << 16) + topStep * t) >> 16);
                const int32_t bottom = int32_t(((int64_t(bottom0) << 16) + bottomStep * t) >> 16);
                const int32_t u = half + int32_t(t * (texels / 2) / width);
                if (eightBit)
                    drawWallColumn(f.target->pixels + col, stride, top, bottom, u, picture, strata, count,
                                   f.clipTop, f.clipBottom);
                else
                    drawWallColumn(reinterpret_cast<uint16_t*>(f.target->pixels) + col, stride, top, bottom,
                                   u, picture, strata, count, f.clipTop, f.clipBottom);
            }
        }
    }
}

int32_t g_animatedImageRefreshDepth = 0;

bool openMapFrame(MapView* view, Bitmap* target, int32_t sectionX, int32_t sectionY, int32_t* x0, int32_t* y0,
                  int32_t* x1, int32_t* y1) {
    closeMapFrame();
    if (!view || !target || !target->pixels || !g_mapCells || !g_mapCorners) return false;
    // 3. The cell rectangle on the map.
    if (!clipRectToMap(*x0, *y0, *x1, *y1)) return false;
    // 4. The frame context.
    FrameContext& f = g_frame;
    f.view = view;
    f.target = target;
    f.modes.mainView = findMainMapView() == view;
    auto* selection = dynamic_cast<MapSectionControl*>(findControlInAnyWindow(kSelectionViewId));
    f.modes.selectionView = selection && mapViewOf(selection) == view;
    f.modes.pickMode = g_mapPick.active;
    f.modes.objectPass = g_objectPassMode;
    f.rotation = view->rotation & 3;
    f.shift = 7 - std::clamp(view->zoom, kMinZoom, kMaxZoom);
    if (g_animationOnlyMode && uint32_t(f.shift) > optionWord(4)) {
        f = FrameContext{};
        return false;
    }
    setMapDetailSwitches();
    f.offsetX = sectionX - view->originX;
    f.offsetY = sectionY - view->originY;
    f.sectionX = sectionX, f.sectionY = sectionY;
    // 5. Pending pictures and light work, the view's classification, its full-redraw mark.
    buildMarkedPictures();
    bringRotationCachesUpToDate(f.rotation);
    if (view->reclassify) classifyViewCells(view);
    view->fullRedraw = 0;
    f.vertices = rotationVertices(f.rotation);
    f.cells = rotationCells(f.rotation);
    // 6. The screen clip: the section on the target, narrowed in clip mode.
    f.clipLeft = std::max(sectionX, 0);
    f.clipTop = std::max(sectionY, 0);
    f.clipRight = std::min(sectionX + view->width - 1, int32_t(target->width) - 1);
    f.clipBottom = std::min(sectionY + view->height - 1, int32_t(target->height) - 1);
    f.savedClipMode = g_clipToDrawRect;
    if (f.savedClipMode) {
        int32_t cells[4];
        screenRectToCellRect(view, g_drawRect.left - f.offsetX, g_drawRect.top - f.offsetY,
                             g_drawRect.right - f.offsetX, g_drawRect.bottom - f.offsetY, cells);
        *x0 = std::max(*x0, cells[0]), *y0 = std::max(*y0, cells[1]);
        *x1 = std::min(*x1, cells[2]), *y1 = std::min(*y1, cells[3]);
        f.clipLeft = std::max(f.clipLeft, g_drawRect.left), f.clipTop = std::max(f.clipTop, g_drawRect.top);
        f.clipRight = std::min(f.clipRight, g_drawRect.right);
        f.clipBottom = std::min(f.clipBottom, g_drawRect.bottom);
    }
    if (f.clipLeft > f.clipRight || f.clipTop > f.clipBottom || !f.vertices || !f.cells) {
        f = FrameContext{};
        return false;
    }
    // 7. The sprite list; the renderer clips to its own screen clip for the frame.
    beginSpriteFrame();
    g_clipToDrawRect = false;
    f.savedDrawBottom = g_drawRect.bottom;
    f.open = true;
    return true;
}

void closeMapFrame() {
    FrameContext& f = g_frame;
    if (!f.open) return;
    // 13. Restore and clear.
    endSpriteFrame();
    g_clipToDrawRect = f.savedClipMode;
    if (g_boundsOnlyMode)
        g_drawRect.bottom = std::max(std::min(g_drawRect.bottom, f.clipBottom), f.savedDrawBottom);
    f = FrameContext{};
}

void drawMapView(MapViewRecord* record, Bitmap* target, int32_t sectionX, int32_t sectionY, int32_t x0,
                 int32_t y0, int32_t x1, int32_t y1) {
    MapView* view = mapViewOf(record);
    // 1. Nothing while the frame step refreshes the animated images.
    if (g_animatedImageRefreshDepth > 0) return;
    // 2. Bounds-only mode under a focus window: the whole section counts as drawn.
    if (g_boundsOnlyMode && invalidateFocusWindow()) {
        growDrawRect(sectionX, sectionY, sectionX + view->width - 1, sectionY + view->height - 1);
        return;
    }
    if (!openMapFrame(view, target, sectionX, sectionY, &x0, &y0, &x1, &y1)) return;
    FrameContext& f = g_frame;
    // 9-10. The drawable cells, back to front.
    x0 = std::max(x0, view->drawnCellBounds[0]), y0 = std::max(y0, view->drawnCellBounds[1]);
    x1 = std::min(x1, view->drawnCellBounds[2]), y1 = std::min(y1, view->drawnCellBounds[3]);
    const bool cells = x0 <= x1 && y0 <= y1 && view->cellFlags;
    if (cells) setUpRasteriser(sectionX, sectionY, view->width, view->height);
    if (cells && drawFromGround(view, x0, y0, x1, y1)) {
        // The kept ground holds step 8's background.
    } else if (cells) {
        // 8. Background.
        if (!specialMode()) drawGroundBackground();
        const int32_t w = g_mapWidth;
        // A band drawn in clip mode (a scroll) passes over a cell rectangle far wider than the band:
        // cells whose terrain, or whose objects within the classification's margins, cannot reach the
        // clip are passed by before any set-up. Modes that report rather than draw see every cell.
        const bool band = f.savedClipMode && !specialMode();
        // Screen x is linear in the cell and blind to height, so most cells beside a band are known
        // to be out of reach without reading them; such a cell still matters if it is back-facing
        // and sprites wait in the list, for its flush decides how they are drawn.
        const BandColumns columns = bandColumns();
        const uint64_t* backFacingBits = rotationBackFacingBits(f.rotation);
        forEachCellBackToFront(f.rotation, x0, y0, x1, y1, [&](int32_t x, int32_t y) {
            if (band && columns.beside(x, y)) {
                if (queuedSpriteCount() == 0) return;
                const size_t at = size_t(y) * w + x;
                if (!((backFacingBits[at >> 6] >> (at & 63)) & 1)) return;
            }
            const uint8_t flag = view->cellFlags[size_t(y) * w + x];
            if (!(flag & kViewCellDrawable)) return;
            const bool backFacing = f.cells[size_t(y) * w + x].flags & kCellBackFacing;
            const uint8_t reach = band ? cellReachOfClip(x, y) : kReachesAll;
            if (cellTerrainDrawn(flag, backFacing) && (reach & kReachesTerrain)) drawCellTerrain(x, y, flag);
            if (reach & kReachesObjects) queueCellSprites(x, y);
            // A back-facing cell lets what stands behind it show over its neighbours: what was queued
            // so far is drawn now.
            if (backFacing && (flag & kViewCellTerrainVisible)) flushSpriteList();
        });
    } else if (!specialMode()) {
        drawGroundBackground();
    }
    // 11. What is left of the list.
    flushSpriteList();
    // 12. The earth walls under the front edges.
    if (!specialMode()) {
        drawMapEdgeWalls();
        if (g_frame.detail.stationBoxes) drawStationCargoBoxes();
    }
    closeMapFrame();
}

void scrollMapPicture(MapView* view, Bitmap* target, int32_t sectionX, int32_t sectionY, int32_t dx,
                      int32_t dy) {
    if (!view || !target || !target->pixels) return;
    view->originX += dx;
    view->originY += dy;
    view->addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    // The part of the section on the target.
    const int32_t left = std::max(sectionX, 0), top = std::max(sectionY, 0);
    const int32_t right = std::min(sectionX + view->width, int32_t(target->width)) - 1;
    const int32_t bottom = std::min(sectionY + view->height, int32_t(target->height)) - 1;
    if (left > right || top > bottom) return;
    const int32_t w = right - left + 1, h = bottom - top + 1;
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
        drawMapView(view, target, sectionX, sectionY, 0, 0, 9999, 9999);
        return;
    }
    // What stays in view moves by (-dx, -dy).
    const size_t bpp = target->isEightBit() ? 1 : 2, stride = size_t(target->width) * bpp;
    const int32_t rows = h - std::abs(dy), cols = w - std::abs(dx);
    auto row = [&](int32_t y) { return target->pixels + size_t(y) * stride; };
    const int32_t fromX = left + std::max(dx, 0), toX = left + std::max(-dx, 0);
    if (dy >= 0)
        for (int32_t k = 0; k < rows; ++k)
            std::memmove(row(top + k) + size_t(toX) * bpp, row(top + k + dy) + size_t(fromX) * bpp,
                         size_t(cols) * bpp);
    else
        for (int32_t k = rows - 1; k >= 0; --k)
            std::memmove(row(top + k - dy) + size_t(toX) * bpp, row(top + k) + size_t(fromX) * bpp,
                         size_t(cols) * bpp);
    // The uncovered bands, each drawn in clip mode.
    const bool savedClip = g_clipToDrawRect;
    const auto savedRect = g_drawRect;
    auto band = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        if (l > r || t > b) return;
        g_clipToDrawRect = true;
        g_drawRect.left = l, g_drawRect.top = t, g_drawRect.right = r, g_drawRect.bottom = b;
        drawMapView(view, target, sectionX, sectionY, 0, 0, 9999, 9999);
    };
    if (dx > 0) band(right - dx + 1, top, right, bottom);
    if (dx < 0) band(left, top, left - dx - 1, bottom);
    const int32_t l = left + std::max(-dx, 0), r = right - std::max(dx, 0);
    if (dy > 0) band(l, bottom - dy + 1, r, bottom);
    if (dy < 0) band(l, top, r, top - dy - 1);
    g_clipToDrawRect = savedClip;
    g_drawRect = savedRect;
}

int32_t mapDiagonalParity() {
    const MapView* view = findMainMapView();
    return view ? (view->rotation & 1) : 0;
}
