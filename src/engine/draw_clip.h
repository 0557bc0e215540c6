// Clip boxes shared by the drawing operations and the blitters.
#pragma once
#include "engine/bitmap.h"

#include <algorithm>
#include <cstdint>

// Inclusive corners in 64 bits, so no sum of two 32-bit coordinates overflows.
struct ClipBox {
    int64_t left, top, right, bottom;
    bool empty() const { return right < left || bottom < top; }
    bool contains(int64_t x, int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

inline ClipBox intersect(const ClipBox& a, const ClipBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
inline ClipBox boxOf(const Bitmap& b) {
    return {0, 0, int64_t(b.width) - 1, int64_t(b.height) - 1};
}
inline ClipBox boxOf(const DrawRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
inline ClipBox xywhBox(int64_t x, int64_t y, int64_t w, int64_t h) {
    return {x, y, x + w - 1, y + h - 1};
}

// The clip of fills, frames and lines: the given rectangle and/or g_drawRect as the shared rule
// says; without either a fill clips to the bitmap and a line is unclipped. The target bitmap
// always bounds the result, so nothing is ever written outside it.
ClipBox operationClip(const Bitmap& target, bool useClip, int32_t x, int32_t y, int32_t w, int32_t h);

// Pixel address helpers; callers have clipped.
template <class P> inline P* pixelRow(Bitmap& b, int64_t y) {
    return reinterpret_cast<P*>(b.pixels + size_t(y) * b.stride());
}
template <class P> inline const P* pixelRow(const Bitmap& b, int64_t y) {
    return reinterpret_cast<const P*>(b.pixels + size_t(y) * b.stride());
}

// Runs f with a value of the bitmap's pixel type (uint8_t or uint16_t), so one body serves both.
template <class F> inline void byDepth(const Bitmap& b, F&& f) {
    if (b.isEightBit())
        f(uint8_t{});
    else
        f(uint16_t{});
}
