/*
 * Draws one map cell, either as two triangles or as one four-cornered polygon, from inputs the
 * caller leaves in g_tileRasterState. The corners are projected first, then lights and ramp are
 * set, and each primitive draws its decals followed by its ground. Every step passes its results
 * on through the same shared state, ending in a span filler picked from a table, so the order of
 * the steps matters. Marks and outline come last. Starting and stopping are counted and hold one
 * engine start.
 */
#include "engine/tile_raster.h"

#include "engine/bitmap.h"
#include "engine/hooks.h"
#include "engine/image_set.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "engine/span_raster.h"
#include "engine/startup.h"

#include <algorithm>

uint32_t g_tileRasterStartCount = 0;

void startTileRasteriser() {
    if (g_tileRasterStartCount == 0) {
        if (!g_tileRasterSettings) resetTileRasterSettings();
        engineStartup();
        // Set after engineStartup, which on its own first start puts engineShutdown into this hook
        // and would overwrite an earlier value.
        g_engineHooks.shutdown = stopTileRasteriser;
    }
    ++g_tileRasterStartCount;
}

void stopTileRasteriser() {
    // The zero test comes first, so a surplus call cannot wrap the unsigned count.
    if (g_tileRasterStartCount == 0 || --g_tileRasterStartCount != 0) return;
    freeTileRasterSettings();
    engineShutdown();
}

void resetTileRasterState() {
    g_tileRasterState = TileRasterState{};
    g_tileRasterStartCount = 0;
    freeTileRasterSettings();
}

namespace {

enum Shape { kFirstTriangle, kSecondTriangle, kPolygon };

// Texel corners of a 64-texel texture, u,v pairs in the primitive's corner order, by row.
constexpr uint8_t kFirstTable[4][6] = {
    {0, 0, 64, 0, 64, 64}, {64, 0, 64, 64, 0, 64}, {64, 64, 0, 64, 0, 0}, {0, 64, 0, 0, 64, 0}};
// Each row holds corners 0, 2 and 3 of the same row in kPolygonTable, as kFirstTable holds 0, 1
// and 2, so the two halves agree along the shared diagonal.
constexpr uint8_t kSecondTable[4][6] = {
    {0, 0, 64, 64, 0, 64}, {64, 0, 0, 64, 0, 0}, {64, 64, 0, 0, 64, 0}, {0, 64, 64, 0, 64, 64}};
constexpr uint8_t kPolygonTable[4][8] = {{0, 0, 64, 0, 64, 64, 0, 64},
                                         {64, 0, 64, 64, 0, 64, 0, 0},
                                         {64, 64, 0, 64, 0, 0, 64, 0},
                                         {0, 64, 0, 0, 64, 0, 64, 64}};

using Rasteriser = void (*)();
// By [palettized][shape is polygon][smooth][textured].
constexpr Rasteriser kRasterisers[2][2][2][2] = {
    {{{rasterTriFlatPlain16, rasterTriFlatTex16}, {rasterTriSmoothPlain16, rasterTriSmoothTex16}},
     {{rasterPolyFlatPlain16, rasterPolyFlatTex16}, {rasterPolySmoothPlain16, rasterPolySmoothTex16}}},
    {{{rasterTriFlatPlain8, rasterTriFlatTex8}, {rasterTriSmoothPlain8, rasterTriSmoothTex8}},
     {{rasterPolyFlatPlain8, rasterPolyFlatTex8}, {rasterPolySmoothPlain8, rasterPolySmoothTex8}}}};

struct Primitive {
    Shape shape;
    int32_t corners; // lights in use
    bool smooth;     // the call's flat argument was zero
};

// Null for a missing set or a number past its end; callers then draw nothing for that image.
const ImageRecord* imageOf(ImageSet* set, uint32_t n) {
    if (!set || n >= set->images.size()) return nullptr;
    return &set->images[n];
}

void rasterise(const Primitive& p, bool textured) {
    const TileRasterState& s = g_tileRasterState;
    bool smooth = p.smooth;
    // A triangle with three equal lights takes the flat filler, which needs only L[0]. Polygons
    // keep the smooth one.
    if (p.shape != kPolygon && s.L[0] == s.L[1] && s.L[0] == s.L[2]) smooth = false;
    kRasterisers[g_isPalettized][p.shape == kPolygon][smooth][textured]();
}

// Points currentImage at the image and sets the texture fields; false when it has no texture.
bool setUpTexture(const ImageRecord* image) {
    TileRasterState& s = g_tileRasterState;
    if (!image) return false;
    const ImageFrame* frame = frameOf(image, uint32_t(s.zoomShift), 0);
    if (!frame || frame->pieces.empty()) return false;
    // Nothing in the state changes before this point, so a failed call leaves the previous texture
    // fields as they were.
    s.currentImage = image;
    s.texShift = int32_t(std::min<uint32_t>(frame->pieces[0].level, 5));
    // Coordinates carry 16 fraction bits, and 64 texels end at 0x3FFFFF. With texShift 1 the side
    // is 32 texels, the limit 0x1FFFFF and the whole-texel mask 0x1F0000.
    s.texMax = 0x3FFFFF >> s.texShift;
    s.texMaskHigh = s.texMax & ~0xFFFF;
    // Shifting a masked v by this gives row times row width in one step: with texShift 1, row 3 is
    // 0x30000 >> 11 = 96 = 3 * 32.
    s.texRowShift = s.texShift + 10;
    return true;
}

int32_t scaledStep(int16_t g) {
    const TileRasterState& s = g_tileRasterState;
    // The left shift is done unsigned because g may be negative; going back to signed before the
    // right shift keeps the sign. With g = 256, zoomShift 1 and texShift 1 the step is 32768 >> 1
    // = 16384, a quarter texel.
    return int32_t(uint32_t(int32_t(g)) << (s.zoomShift + 6)) >> s.texShift;
}

// Steps from the primitive's gradient pair turned by r quarter turns, and the corner texels.
void setUpSteps(const Primitive& p, int32_t r, int32_t insetShift, int32_t row) {
    TileRasterState& s = g_tileRasterState;
    int16_t ga = p.shape == kFirstTriangle ? s.gradients[1] : s.gradients[0];
    int16_t gb = p.shape == kFirstTriangle ? s.gradients[3] : s.gradients[2];
    int32_t a = scaledStep(ga), b = scaledStep(gb);
    // The mask also brings negative turns into range: -1 becomes 3, which gives stepU = b and
    // stepV = -a.
    switch (r & 3) {
    case 0:
        s.stepU = a, s.stepV = b;
        break;
    case 1:
        s.stepU = -b, s.stepV = a;
        break;
    case 2:
        s.stepU = -a, s.stepV = -b;
        break;
    default:
        s.stepU = b, s.stepV = -a;
        break;
    }
    // The steps shrink along with the inset corners: with insetShift 5, a step of 65536 becomes
    // 65536 - 2048 = 63488.
    if (insetShift) {
        s.stepU -= s.stepU >> insetShift;
        s.stepV -= s.stepV >> insetShift;
    }
    // The mask drops the 4 that callers add to the row of an inset cell; the inset itself comes
    // from insetShift alone.
    const uint8_t* table = p.shape == kFirstTriangle    ? kFirstTable[row & 3]
                           : p.shape == kSecondTriangle ? kSecondTable[row & 3]
                                                        : kPolygonTable[row & 3];
    bool inset = insetShift != 0;
    for (int i = 0; i < (p.shape == kPolygon ? 4 : 3); ++i) {
        int32_t u = table[2 * i], v = table[2 * i + 1];
        // Only the far edge moves, from 64 to 63. At texShift 1 that yields texel 31, the last
        // one, instead of 32.
        if (inset) u -= u == 64, v -= v == 64;
        s.texU[i] = u >> s.texShift;
        s.texV[i] = v >> s.texShift;
    }
}

void addToLights(const Primitive& p, int32_t delta) {
    TileRasterState& s = g_tileRasterState;
    // A flat primitive uses only L[0]. Both ends are clamped because a delta can be negative, and
    // a light must stay within the 32 entries of a ramp.
    for (int i = 0; i < (p.smooth ? p.corners : 1); ++i)
        s.L[i] = std::clamp(s.L[i] + delta, 0, 31);
}

uint16_t terrainTile() {
    // cellTile packs the tile number from bit 6 up, the ground rotation in bits 4 and 5 and the
    // mark flag in bit 3: 424 is tile 6, rotation 2, marked.
    return uint16_t(g_tileRasterState.cellTile >> 6);
}
int32_t groundRotation() {
    return (g_tileRasterState.cellTile >> 4) & 3;
}

void drawDecals(const Primitive& p) {
    TileRasterState& s = g_tileRasterState;
    // Index 0 ends the list, so entry 0 of the pool is never drawn.
    uint32_t index = s.cellDrawList;
    // The pool is the map view's; a list longer than the pool can only be a cycle.
    for (uint32_t guard = 0; index != 0 && index < s.nodePoolSize && guard < s.nodePoolSize; ++guard) {
        const CellDrawNode& node = s.nodePool[index];
        // Advanced before any of the skips below, so a hidden or missing decal does not stall the
        // walk.
        index = node.next;
        // Three fields in one value: 467 is layer 3, slot 2, number 7 (7 * 64 + 2 * 8 + 3).
        uint32_t layer = node.image & 7, slot = (node.image >> 3) & 7, number = node.image >> 6;
        if (s.hiddenLayers & (1u << layer)) continue;
        ImageSet* set = s.layerImages[slot];
        if (s.animate && layer == 2) {
            set = s.layerImages[2];
            // Five animation frames lie 18 images apart: number 4 at tick 7 becomes 4 + 2 * 18 =
            // 40.
            number += (s.animationTick % 5) * 18;
        } else if (s.animate && layer == 0 && number >= 5 && number <= 12) {
            set = s.layerImages[7];
            // Numbers 5 to 12 map to 0 to 7 within frames of eight images: number 7 at tick 3
            // becomes 7 + 24 - 5 = 26.
            number += (s.animationTick % 32) * 8 - 5;
        }
        if (!setUpTexture(imageOf(set, number))) continue;
        int32_t saved[4];
        // A decal's light change applies to that decal only; without the copy it would carry over
        // to the next decal and to the ground.
        std::copy(s.L, s.L + 4, saved);
        if (node.lightDelta) addToLights(p, node.lightDelta);
        bool inset = layer == 0 || layer == 2 || layer == 3;
        // The gradients are taken as fitting the ground's rotation, so a decal turns them by the
        // difference: rotation 1 on ground rotation 3 gives -2, a half turn. The corner row uses
        // the view rotation instead.
        setUpSteps(p, node.rotation - groundRotation(), inset ? 5 : 0,
                   ((s.viewRotation + node.rotation) & 3) + (inset ? 4 : 0));
        s.clampTexture = true;
        rasterise(p, true);
        s.clampTexture = false;
        std::copy(saved, saved + 4, s.L);
        // Set only once a decal has really been drawn, and it then holds for the remaining decals
        // and the ground of this primitive.
        s.fillEmptyOnly = true;
    }
}

void drawGround(const Primitive& p) {
    TileRasterState& s = g_tileRasterState;
    uint16_t t = terrainTile();
    if (s.textured) {
        // The tile number is checked before it indexes either table.
        if (!s.tileImage || !s.terrainTypeOf || t >= s.terrainTileCount) return;
        const ImageRecord* image;
        if (s.terrainTypeOf[t] == kWaterTerrainType) {
            uint32_t number = uint32_t(s.tileImage[t] + s.waterImageBase);
            // Sixteen water frames lie four images apart: tick 18 adds 2 * 4 = 8.
            if (s.animate) number += (s.animationTick % 16) * 4;
            image = imageOf(s.layerImages[6], number);
        } else {
            image = imageOf(s.terrainImages, s.tileImage[t]);
        }
        if (!setUpTexture(image)) return;
        bool inset = s.cellFlags & 0x80;
        setUpSteps(p, 0, inset ? 4 : 0, ((groundRotation() + s.viewRotation) & 3) + (inset ? 4 : 0));
        rasterise(p, true);
    } else if (s.plainFill && s.ramp) {
        rasterise(p, false);
    }
}

void drawPrimitive(const Primitive& p) {
    // Decals must come before the ground, since drawing one switches on fillEmptyOnly for what
    // follows.
    drawDecals(p);
    drawGround(p);
}

// The cell's colour ramp, or null when its terrain tile or image lies outside the tables.
const void* cellRamp() {
    const TileRasterState& s = g_tileRasterState;
    uint16_t t = terrainTile();
    if (!s.colourRamps || !s.tileImage || t >= s.terrainTileCount || s.tileImage[t] >= s.colourRampCount)
        return nullptr;
    // Counted in entries, 32 per image, not in bytes: image 3 starts at entry 96, which is byte 96
    // for palettized output and byte 192 for 16-bit colours.
    size_t offset = size_t(s.tileImage[t]) * 32;
    if (g_isPalettized) return static_cast<const uint8_t*>(s.colourRamps) + offset;
    return static_cast<const uint16_t*>(s.colourRamps) + offset;
}

// Projects the four view corners; in bounds-only mode only grows the dirty box.
bool projectCorners() {
    TileRasterState& s = g_tileRasterState;
    for (int k = 0; k < 4; ++k) {
        const int32_t* vertex = s.vertices + 2 * s.cornerIndex[k];
        s.x[k] = (vertex[0] >> s.zoomShift) + s.originX;
        s.y[k] = (vertex[1] >> s.zoomShift) + s.originY;
    }
    // In bounds-only mode the false result makes both draw functions return before any light or
    // pixel work.
    if (!g_boundsOnlyMode) return true;
    growDrawRect(std::min({s.x[0], s.x[1], s.x[2], s.x[3]}), std::min({s.y[0], s.y[1], s.y[2], s.y[3]}),
                 std::max({s.x[0], s.x[1], s.x[2], s.x[3]}), std::max({s.y[0], s.y[1], s.y[2], s.y[3]}));
    return false;
}

int32_t viewCornerLight(int k) {
    const TileRasterState& s = g_tileRasterState;
    // Turns a view corner into a map corner: with viewRotation 1, view corner 3 takes map corner
    // 0.
    return s.mapCornerLight[(s.viewRotation + k) & 3];
}

int32_t highlight() {
    const TileRasterState& s = g_tileRasterState;
    return s.highlightMap ? s.highlightMap[s.cellIndex] : 0;
}

// Lights of the first primitive (view corners 0..corners-1), highlight added, ramp chosen.
void setCellLights(bool flat, int corners) {
    TileRasterState& s = g_tileRasterState;
    int32_t h = highlight();
    if (flat) {
        if (s.gouraudEnabled || (s.cellFlags & 0x20))
            s.L[0] = s.cellLight;
        else
            s.L[0] =
                (s.mapCornerLight[0] + s.mapCornerLight[1] + s.mapCornerLight[2] + s.mapCornerLight[3]) >> 2;
        // Only the upper end is limited here. Without a stored cell light the value is the
        // rounded-down mean of the corners: 10, 12, 14 and 15 give 51 >> 2 = 12.
        s.L[0] = std::min(s.L[0] + h, 31);
    } else {
        for (int k = 0; k < corners; ++k)
            s.L[k] = std::min(viewCornerLight(k) + h, 31);
    }
    // A null ramp is possible here, and drawGround then skips the plain fill. Without useRamp the
    // ramp already in the state stays.
    if (s.useRamp) s.ramp = cellRamp();
}

void line(int a, int b, uint32_t colour) {
    TileRasterState& s = g_tileRasterState;
    // The clip edges are inclusive, hence the + 1 in width and height.
    drawAntialiasedLine(s.target, s.x[a], s.y[a], s.x[b], s.y[b], colour, true, s.clipLeft, s.clipTop,
                        s.clipRight - s.clipLeft + 1, s.clipBottom - s.clipTop + 1, false);
}

// x, y hold the four projected corners again before this is called.
void drawMarksAndOutline(bool diagonal) {
    const TileRasterState& s = g_tileRasterState;
    if (!s.target) return;
    if (s.markCells && (s.cellTile & 8)) {
        line(0, 2, s.markColour);
        line(3, 1, s.markColour);
    }
    if (!s.outline) return;
    uint32_t colour = s.outlineColour;
    if (s.outlineFromRamp) {
        const void* ramp = cellRamp();
        if (!ramp) return;
        // Clamped again because a light that was only limited from above would otherwise index
        // before the ramp.
        int32_t l = std::clamp(s.L[0], 0, 31);
        colour =
            g_isPalettized ? static_cast<const uint8_t*>(ramp)[l] : static_cast<const uint16_t*>(ramp)[l];
    }
    // Only the two edges that meet at corner 0 are drawn, plus the diagonal for a cell split in
    // two.
    line(0, 1, colour);
    line(3, 0, colour);
    if (diagonal && s.outlineDiagonal) line(0, 2, colour);
}

} // namespace

void drawTileQuad(int32_t flat) {
    TileRasterState& s = g_tileRasterState;
    if (!s.vertices || !projectCorners()) return;
    int32_t px[4], py[4];
    // The fillers read their corners from the front of x and y, so the second half overwrites
    // entries that the outline needs again later.
    std::copy(s.x, s.x + 4, px);
    std::copy(s.y, s.y + 4, py);
    s.secondHalf = false;
    s.fillEmptyOnly = false;
    setCellLights(flat != 0, 3);
    Primitive first{kFirstTriangle, 3, flat == 0};
    drawPrimitive(first);

    // Second half: view corners 0, 2, 3.
    s.x[1] = px[2], s.y[1] = py[2];
    s.x[2] = px[3], s.y[2] = py[3];
    s.secondHalf = true;
    // Cleared again, because decals of the first half may have set it and the second half starts
    // with no decal drawn.
    s.fillEmptyOnly = false;
    if (!flat) {
        // The light of view corner 2 must move to L[1] before L[2] takes that of corner 3,
        // matching the corner order 0, 2, 3 set above.
        s.L[1] = s.L[2];
        s.L[2] = std::min(viewCornerLight(3) + highlight(), 31);
    }
    Primitive second{kSecondTriangle, 3, flat == 0};
    drawPrimitive(second);

    std::copy(px, px + 4, s.x);
    std::copy(py, py + 4, s.y);
    drawMarksAndOutline(true);
}

void drawTilePolygon(int32_t flat, int32_t fillEmptyOnly) {
    TileRasterState& s = g_tileRasterState;
    if (!s.vertices || !projectCorners()) return;
    s.secondHalf = false;
    // The caller's choice holds for the decals too, not just for the ground.
    s.fillEmptyOnly = fillEmptyOnly != 0;
    setCellLights(flat != 0, 4);
    drawPrimitive(Primitive{kPolygon, 4, flat == 0});
    drawMarksAndOutline(false);
}
