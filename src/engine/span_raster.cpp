#include "engine/span_raster.h"

#include "engine/bitmap.h"
#include "engine/image_set.h"
#include "engine/palette.h"
#include "engine/tile_raster_state.h"

#include <algorithm>
#include <cstdint>

TileRasterState g_tileRasterState;

namespace {

constexpr int32_t kTexelStart = 0x7000;
constexpr int32_t kMaxLight = 31;

// One side of a primitive: a 16.16 walk from a corner toward the next, then on from there.
struct Edge {
    int32_t from[2], to[2]; // corner numbers of its two segments (to[1] < 0: no second segment)
    bool bias[2];
};

// Where an edge stands on the current row, and its steps a row.
struct EdgeWalk {
    int64_t x, dx;
    int32_t l, dl;
    int32_t u, du, v, dv;
};

int32_t stepOf(int64_t delta, int32_t dy) {
    return dy == 0 ? 0 : int32_t((delta << 16) / dy);
}

// Only what the spans read is stepped: the light where it changes, and the texture on the side
// spans start from. The rest stays zero.
template <bool Light, bool Texture> EdgeWalk segmentWalk(const Edge& e, int32_t segment) {
    const TileRasterState& s = g_tileRasterState;
    int32_t a = e.from[segment], b = e.to[segment];
    int32_t dy = s.y[b] - s.y[a];
    EdgeWalk w{};
    w.x = (int64_t(s.x[a]) << 16) - (e.bias[segment] ? 1 : 0);
    w.dx = dy == 0 ? 0 : ((int64_t(s.x[b]) - s.x[a]) << 16) / dy;
    if (Light) {
        w.l = s.L[a] << 16;
        w.dl = stepOf(int64_t(s.L[b]) - s.L[a], dy);
    }
    if (Texture) {
        w.u = (s.texU[a] << 16) + kTexelStart;
        w.du = stepOf(int64_t(s.texU[b]) - s.texU[a], dy);
        w.v = (s.texV[a] << 16) + kTexelStart;
        w.dv = stepOf(int64_t(s.texV[b]) - s.texV[a], dy);
    }
    return w;
}

void stepEdge(EdgeWalk& e) {
    e.x += e.dx;
    e.l += e.dl;
    e.u = int32_t(uint32_t(e.u) + uint32_t(e.du));
    e.v = int32_t(uint32_t(e.v) + uint32_t(e.dv));
}

int32_t endRow(const Edge& e) {
    return g_tileRasterState.y[e.to[0]];
}

// What a variant draws with, looked up once per primitive.
template <typename Pixel> struct Colours {
    const Pixel* table = nullptr;
    const uint8_t* texels = nullptr;
    int32_t maxLight = kMaxLight; // light levels the table holds, less one
    // Texel addressing: column (u >> 16) & colMask; row offset (v << rowLift >> 16) & rowMask, the
    // same as (v & texMaskHigh) >> texRowShift with one fixed shift in the span loop.
    uint32_t colMask = 0, rowMask = 0;
    int32_t rowLift = 0;
};

template <typename Pixel, bool Textured, bool Smooth> bool lookUpColours(Colours<Pixel>& c) {
    TileRasterState& s = g_tileRasterState;
    for (int i = 0; i < 4; ++i)
        s.L[i] = std::clamp(s.L[i], 0, kMaxLight);
    if (!Textured) {
        c.table = static_cast<const Pixel*>(s.ramp);
        return c.table != nullptr;
    }
    const ImageRecord* image = s.currentImage;
    if (!image || !image->paletteSet) return false;
    const ImageFrame* frame = frameOf(image, uint32_t(s.zoomShift), 0);
    if (!frame || frame->pieces.empty() || s.texShift < 0 || s.texShift > 5) return false;
    const Bitmap& texture = frame->pieces[0];
    uint32_t side = 64u >> s.texShift;
    // World data names the texture; one of another shape or depth, or masks that do not match
    // its side, would read past its pixels.
    if (texture.kind != Bitmap::kPlain || !texture.isEightBit() || texture.width != side ||
        texture.height != side || !texture.pixels || texture.level != uint32_t(s.texShift) ||
        s.texMaskHigh != ((0x3FFFFF >> s.texShift) & ~0xFFFF) || s.texRowShift != s.texShift + 10)
        return false;
    c.texels = texture.pixels;
    c.colMask = side - 1;
    c.rowLift = 6 - s.texShift;
    c.rowMask = c.colMask << c.rowLift;
    PaletteSet& set = *image->paletteSet;
    if (set.stale) refreshPaletteSet(set); // a colour-kind switch leaves it converted for the other
    if (set.convertedPalettized != (sizeof(Pixel) == 1)) return false;
    uint32_t slot = Smooth ? 0u : uint32_t(s.L[0]);
    c.table = static_cast<const Pixel*>(Palette::colors(set, slot));
    if (Smooth) {
        // Light levels are the palettes stored after slot 0's; a short set caps the light.
        const Pixel* base = sizeof(Pixel) == 1 ? reinterpret_cast<const Pixel*>(set.colors8.data())
                                               : reinterpret_cast<const Pixel*>(set.colors16.data());
        int64_t after = int64_t(set.count) - (c.table - base) / 256;
        if (after < 1) return false;
        c.maxLight = int32_t(std::min<int64_t>(kMaxLight, after - 1));
    }
    return true;
}

// Four 32-bit lanes: one vector register where the target has them.
using Lanes = uint32_t __attribute__((vector_size(16)));

// {0, d, 2d, 3d}, without a lane multiply.
inline Lanes laneSteps(uint32_t d) {
    Lanes one = Lanes{} + d;
    return (one & Lanes{0, ~0u, 0, ~0u}) + ((one << 1) & Lanes{0, 0, ~0u, ~0u});
}

// A textured span's walk through its texture, stepped once a pixel.
struct TexelWalk {
    const uint8_t* texels;
    uint32_t u, v, su, sv; // v and sv lifted by Colours::rowLift
    uint32_t colMask, rowMask;
    Lanes suSteps, svSteps; // laneSteps of su and sv
};

// Draws count textured pixels from p on in direction Dir. Lit: the light changes along the span
// and picks the table row per pixel; otherwise table is the row of the span's one light. Texel
// addresses are found four pixels at a time; the reads stay one a pixel.
template <typename Pixel, int Dir, bool EmptyOnly, bool Lit>
__attribute__((always_inline)) inline void texturedRun(Pixel* p, int32_t count, TexelWalk w,
                                                       const Pixel* table, int32_t light, int32_t lightStep) {
    int32_t i = 0;
    if (count >= 4) {
        Lanes u = (Lanes{} + w.u) + w.suSteps, v = (Lanes{} + w.v) + w.svSteps;
        Lanes l = (Lanes{} + uint32_t(light)) + laneSteps(uint32_t(lightStep));
        const uint32_t su4 = 4 * w.su, sv4 = 4 * w.sv, ls4 = 4 * uint32_t(lightStep);
        alignas(16) uint32_t index[4], row[4];
        for (; i + 4 <= count; i += 4) {
            Lanes at = ((v >> 16) & w.rowMask) + ((u >> 16) & w.colMask);
            __builtin_memcpy(index, &at, sizeof at);
            if (Lit) {
                Lanes r = (l >> 16) << 8; // drawn pixels keep their light within the table
                __builtin_memcpy(row, &r, sizeof r);
                l += ls4;
            }
            u += su4;
            v += sv4;
            for (int k = 0; k < 4; ++k) {
                uint32_t texel = w.texels[index[k]];
                Pixel colour = Lit ? table[row[k] + texel] : table[texel];
                Pixel& out = p[Dir * (i + k)];
                if (!EmptyOnly || out == 0) out = colour;
            }
        }
        w.u = u[0], w.v = v[0];
        light = int32_t(l[0]);
    }
    for (; i < count; ++i) {
        uint32_t texel = w.texels[((w.v >> 16) & w.rowMask) + ((w.u >> 16) & w.colMask)];
        Pixel colour = Lit ? table[(light >> 16) * 256 + int32_t(texel)] : table[texel];
        w.u += w.su;
        w.v += w.sv;
        if (Lit) light += lightStep;
        Pixel& out = p[Dir * i];
        if (!EmptyOnly || out == 0) out = colour;
    }
}

template <typename Pixel, int Dir, bool EmptyOnly>
__attribute__((always_inline)) inline void texturedSpan(Pixel* p, int32_t count, const TexelWalk& w,
                                                        const Pixel* table, bool lit, int32_t light,
                                                        int32_t lightStep) {
    if (lit)
        texturedRun<Pixel, Dir, EmptyOnly, true>(p, count, w, table, light, lightStep);
    else
        texturedRun<Pixel, Dir, EmptyOnly, false>(p, count, w, table, light, lightStep);
}

template <typename Pixel, int Dir, bool EmptyOnly, bool Smooth>
void plainRun(Pixel* p, int32_t count, const Pixel* table, Pixel flat, int32_t light, int32_t lightStep) {
    for (int32_t i = 0; i < count; ++i) {
        Pixel colour = Smooth ? table[light >> 16] : flat;
        if (Smooth) light += lightStep;
        Pixel& out = p[Dir * i];
        if (!EmptyOnly || out == 0) out = colour;
    }
}

// The step that keeps a clamped span's coordinate from start inside 0..texMax over length pixels:
// step itself unless it would leave, found by multiplying so the division is paid only then.
int32_t clampStep(int32_t step, int64_t start, int64_t texMax, int32_t length) {
    if (step <= 0)
        return -int64_t(step) * length <= start ? step : int32_t(std::max<int64_t>(step, -start / length));
    return int64_t(step) * length <= texMax - start
               ? step
               : int32_t(std::min<int64_t>(step, (texMax - start) / length));
}

// What every span of a primitive shares, copied out of the raster state once.
template <typename Pixel> struct SpanSetup {
    Colours<Pixel> c;
    Pixel* target;
    int64_t width;
    int32_t clipLeft, clipRight;
    int32_t stepU, stepV, texMax;
    bool clampTexture, fillEmptyOnly;
    Pixel flat;             // the colour of a flat plain primitive
    Lanes suSteps, svSteps; // laneSteps of the texel steps, v's lifted
};

template <typename Pixel, bool Textured, bool Smooth, bool Second>
__attribute__((always_inline)) inline void drawSpan(const SpanSetup<Pixel>& s, int32_t y,
                                                    const EdgeWalk& start, const EdgeWalk& far) {
    const Colours<Pixel>& c = s.c;
    const int32_t clipLeft = s.clipLeft, clipRight = s.clipRight;
    int32_t xs = int32_t(start.x >> 16), xe = int32_t(far.x >> 16);
    if (Second ? xe > xs : xe < xs) return;
    int32_t length = Second ? xs - xe + 1 : xe - xs + 1;
    int32_t light = 0, lightStep = 0;
    bool lit = false; // the light changes along the span (known before its step is divided out)
    if (Smooth) {
        int32_t cap = (c.maxLight << 16) | 0xFFFF;
        int32_t la = std::clamp(start.l, 0, cap), lb = std::clamp(far.l, 0, cap);
        light = la;
        lit = (la >> 16) != (lb >> 16) && xs != xe;
        if (lit) lightStep = (lb - la) / (Second ? length - 1 : length);
    }
    int32_t su = s.stepU, sv = s.stepV;
    uint32_t u = uint32_t(start.u), v = uint32_t(start.v);
    if (Textured && s.clampTexture && !Second) {
        su = clampStep(su, start.u, s.texMax, length);
        sv = clampStep(sv, start.v, s.texMax, length);
    }
    if (!Second) {
        light += lightStep;
        u += uint32_t(su);
        v += uint32_t(sv);
    }
    // Cut the span to the clip; a cut start advances the interpolants as if drawn.
    int32_t cut = 0;
    if (!Second) {
        if (xs > clipRight || xe < clipLeft) return;
        if (xs < clipLeft) cut = clipLeft - xs, xs = clipLeft;
        xe = std::min(xe, clipRight);
    } else {
        if (xs < clipLeft || xe > clipRight) return;
        if (xs > clipRight) cut = xs - clipRight, xs = clipRight;
        xe = std::max(xe, clipLeft);
    }
    light += cut * lightStep;
    u += uint32_t(cut) * uint32_t(su);
    v += uint32_t(cut) * uint32_t(sv);
    int32_t count = Second ? xs - xe + 1 : xe - xs + 1;
    Pixel* p = s.target + y * s.width + xs;
    constexpr int Dir = Second ? -1 : 1;
    if (Textured) {
        uint32_t lsu = uint32_t(su), lsv = uint32_t(sv) << c.rowLift;
        // Unclamped spans step as the primitive does, its lane steps worked out once.
        bool own = su != s.stepU || sv != s.stepV;
        TexelWalk w{c.texels,
                    u,
                    v << c.rowLift,
                    lsu,
                    lsv,
                    c.colMask,
                    c.rowMask,
                    own ? laneSteps(lsu) : s.suSteps,
                    own ? laneSteps(lsv) : s.svSteps};
        // A span whose light never changes reads one row of the table.
        const Pixel* table = Smooth && !lit ? c.table + (light >> 16) * 256 : c.table;
        if (s.fillEmptyOnly)
            texturedSpan<Pixel, Dir, true>(p, count, w, table, lit, light, lightStep);
        else
            texturedSpan<Pixel, Dir, false>(p, count, w, table, lit, light, lightStep);
    } else {
        if (s.fillEmptyOnly)
            plainRun<Pixel, Dir, true, Smooth>(p, count, c.table, s.flat, light, lightStep);
        else
            plainRun<Pixel, Dir, false, Smooth>(p, count, c.table, s.flat, light, lightStep);
    }
}

template <typename Pixel, bool Textured, bool Smooth, bool Second>
void walk(const Edge& start, const Edge& far, int32_t topRow, int32_t bottomRow) {
    TileRasterState& s = g_tileRasterState;
    SpanSetup<Pixel> setup;
    if (!s.targetPixels || s.targetWidth <= 0 || !lookUpColours<Pixel, Textured, Smooth>(setup.c)) return;
    // The clip never reaches past the target, whatever the caller's rectangle says.
    int32_t clipLeft = std::max(s.clipLeft, 0), clipRight = std::min(s.clipRight, s.targetWidth - 1);
    int32_t clipTop = std::max(s.clipTop, 0), clipBottom = std::min(s.clipBottom, s.targetHeight - 1);
    if (clipLeft > clipRight || clipTop > clipBottom) return;
    setup.target = static_cast<Pixel*>(s.targetPixels);
    setup.width = s.targetWidth;
    setup.clipLeft = clipLeft, setup.clipRight = clipRight;
    setup.stepU = s.stepU, setup.stepV = s.stepV, setup.texMax = s.texMax;
    setup.clampTexture = s.clampTexture, setup.fillEmptyOnly = s.fillEmptyOnly;
    setup.flat = Textured || Smooth ? Pixel(0) : setup.c.table[s.L[0]];
    setup.suSteps = laneSteps(uint32_t(s.stepU));
    setup.svSteps = laneSteps(uint32_t(s.stepV) << setup.c.rowLift);
    EdgeWalk a = segmentWalk<Smooth, Textured>(start, 0), b = segmentWalk<Smooth, false>(far, 0);
    // Each edge with a second segment turns onto it on its first segment's end row.
    bool turnsA = start.to[1] >= 0, turnsB = far.to[1] >= 0;
    const int32_t turnA = endRow(start), turnB = endRow(far);
    int32_t firstEnd = std::min(turnA, turnB);
    int32_t row = firstEnd == topRow ? topRow : topRow + 1;
    bottomRow = std::min(bottomRow, clipBottom + 1);
    for (int32_t y = row; y < bottomRow; ++y) {
        if (y > topRow) stepEdge(a), stepEdge(b);
        if (turnsA && y == turnA) a = segmentWalk<Smooth, Textured>(start, 1), turnsA = false;
        if (turnsB && y == turnB) b = segmentWalk<Smooth, false>(far, 1), turnsB = false;
        if (y < clipTop) continue;
        drawSpan<Pixel, Textured, Smooth, Second>(setup, y, a, b);
    }
}

bool rejectTriangle() {
    const TileRasterState& s = g_tileRasterState;
    if (s.clipIsWholeView) return false;
    return (s.x[1] < s.clipLeft && s.x[2] < s.clipLeft) || (s.x[1] > s.clipRight && s.x[2] > s.clipRight) ||
           (s.y[1] < s.clipTop && s.y[2] < s.clipTop) ||
           (s.y[0] > s.clipBottom && s.y[1] > s.clipBottom && s.y[2] > s.clipBottom);
}

template <typename Pixel, bool Textured, bool Smooth> void rasterTriangle() {
    TileRasterState& s = g_tileRasterState;
    if (rejectTriangle()) return;
    Edge a{}, b{};
    int32_t top;
    if (!s.secondHalf) {
        if (s.x[0] == s.x[2] && s.y[0] == s.y[2]) return;
        if (s.y[0] >= s.y[1]) {
            top = 1, a.from[0] = 1, a.to[0] = 0, b.from[0] = 1, b.to[0] = 2;
        } else {
            top = 0, a.from[0] = 0, a.to[0] = 2, b.from[0] = 0, b.to[0] = 1;
        }
        b.bias[0] = b.bias[1] = true;
    } else {
        if (s.x[0] == s.x[1] && s.y[0] == s.y[1]) return;
        s.stepU = -s.stepU;
        s.stepV = -s.stepV;
        if (s.y[0] < s.y[2]) {
            top = 0, a.from[0] = 0, a.to[0] = 1, b.from[0] = 0, b.to[0] = 2;
        } else {
            top = 2, a.from[0] = 2, a.to[0] = 0, b.from[0] = 2, b.to[0] = 1;
        }
        a.bias[0] = a.bias[1] = true;
    }
    // Each edge continues from its end corner to the corner it has not visited.
    a.from[1] = a.to[0], a.to[1] = 3 - top - a.to[0];
    b.from[1] = b.to[0], b.to[1] = 3 - top - b.to[0];
    int32_t bottom = std::max(s.y[a.to[0]], s.y[b.to[0]]);
    if (s.secondHalf)
        walk<Pixel, Textured, Smooth, true>(a, b, s.y[top], bottom);
    else
        walk<Pixel, Textured, Smooth, false>(a, b, s.y[top], bottom);
}

template <typename Pixel, bool Textured, bool Smooth> void rasterPolygon() {
    const TileRasterState& s = g_tileRasterState;
    if (!s.clipIsWholeView &&
        (s.x[1] < s.clipLeft || s.x[3] > s.clipRight || s.y[2] < s.clipTop || s.y[0] > s.clipBottom))
        return;
    Edge left{}, right{};
    left.from[0] = 0, left.to[0] = 3, left.from[1] = 3, left.to[1] = 2;
    right.from[0] = 0, right.to[0] = 1, right.from[1] = 1, right.to[1] = 2;
    right.bias[0] = true;
    walk<Pixel, Textured, Smooth, false>(left, right, s.y[0], s.y[2]);
}

} // namespace

void rasterPolyFlatPlain16() {
    rasterPolygon<uint16_t, false, false>();
}
void rasterPolyFlatTex16() {
    rasterPolygon<uint16_t, true, false>();
}
void rasterPolySmoothPlain16() {
    rasterPolygon<uint16_t, false, true>();
}
void rasterPolySmoothTex16() {
    rasterPolygon<uint16_t, true, true>();
}
void rasterTriFlatPlain16() {
    rasterTriangle<uint16_t, false, false>();
}
void rasterTriFlatTex16() {
    rasterTriangle<uint16_t, true, false>();
}
void rasterTriSmoothTex16() {
    rasterTriangle<uint16_t, true, true>();
}
void rasterTriSmoothPlain16() {
    rasterTriangle<uint16_t, false, true>();
}
void rasterPolyFlatPlain8() {
    rasterPolygon<uint8_t, false, false>();
}
void rasterPolyFlatTex8() {
    rasterPolygon<uint8_t, true, false>();
}
void rasterPolySmoothPlain8() {
    rasterPolygon<uint8_t, false, true>();
}
void rasterPolySmoothTex8() {
    rasterPolygon<uint8_t, true, true>();
}
void rasterTriFlatPlain8() {
    rasterTriangle<uint8_t, false, false>();
}
void rasterTriFlatTex8() {
    rasterTriangle<uint8_t, true, false>();
}
void rasterTriSmoothTex8() {
    rasterTriangle<uint8_t, true, true>();
}
void rasterTriSmoothPlain8() {
    rasterTriangle<uint8_t, false, true>();
}
