// Lines, single pixels and the trapezoid fill.
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/draw_clip.h"

#include <cstdlib>
#include <cstring>

namespace {
// Mixes the given colour into one pixel, lineWeight parts of 256 new and the rest old: 256
// replaces the pixel and 128 averages the two. The weight must stay within 0..256, because old is
// unsigned and would wrap above that.
template <class P>
void blendPixel(Bitmap& b, int64_t x, int64_t y, const ClipBox& clip, uint32_t r, uint32_t g, uint32_t bl,
                uint32_t lineWeight) {
    if (!clip.contains(x, y)) return;
    P& px = pixelRow<P>(b, y)[x];
    uint32_t orr, og, ob, old = 256 - lineWeight;
    unpackColor(px, &orr, &og, &ob);
    px = P(packColor((r * lineWeight + orr * old) >> 8, (g * lineWeight + og * old) >> 8,
                     (bl * lineWeight + ob * old) >> 8));
}
} // namespace

void drawAntialiasedLine(Bitmap* bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                         bool useClip, int32_t cx, int32_t cy, int32_t cw, int32_t ch, bool antialias) {
    if (g_animationOnlyMode || !bitmap->pixels) return;
    // A horizontal or vertical line has a fraction of 0 throughout, which the weights below would
    // smear about half and half over two rows or columns, so it is drawn plain.
    if (x1 == x2 || y1 == y2) antialias = false;
    ClipBox clip = operationClip(*bitmap, useClip, cx, cy, cw, ch);
    if (clip.empty()) return;
    // Every written pixel is tested against the clip, which covers both the clip rule and the
    // bitmap's own edges; a line wholly to one side of the clip is dropped first.
    if ((x1 < clip.left && x2 < clip.left) || (x1 > clip.right && x2 > clip.right) ||
        (y1 < clip.top && y2 < clip.top) || (y1 > clip.bottom && y2 > clip.bottom))
        return;
    int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    // One step per pixel of the longer axis, in 16.16 fixed point. From (0,0) to (4,2) n is 5, xs
    // is 65536 and ys is 32768. A single point has n = 1 and keeps zero steps, which avoids
    // dividing by zero.
    int64_t n = std::max(std::llabs(dx), std::llabs(dy)) + 1;
    int64_t xs = 0, ys = 0;
    if (n > 1) {
        xs = dx * 65536 / (n - 1);
        ys = dy * 65536 / (n - 1);
    }
    int64_t px = int64_t(x1) * 65536, py = int64_t(y1) * 65536;
    byDepth(*bitmap, [&](auto tag) {
        using P = decltype(tag);
        if (!antialias) {
            for (int64_t i = 0; i < n; ++i, px += xs, py += ys) {
                int64_t x = px >> 16, y = py >> 16;
                if (clip.contains(x, y)) pixelRow<P>(*bitmap, y)[x] = P(colour);
            }
            return;
        }
        uint32_t r, g, b;
        unpackColor(colour, &r, &g, &b);
        bool yMajor = std::llabs(ys) > std::llabs(xs);
        for (int64_t i = 0; i < n; ++i, px += xs, py += ys) {
            int64_t x = px >> 16, y = py >> 16;
            uint32_t f = uint32_t((yMajor ? px : py) & 0xFFFF);
            // The weight peaks at 255 for a fraction of 32768, the pixel's middle, and falls to
            // about 127 at its edges. A fraction of 16384 gives 191, and the neighbour on the
            // nearer side gets the remaining 65, so the two weights add up to 256.
            uint32_t c = (65535 - uint32_t(std::abs(32768 - int32_t(f)))) >> 8;
            blendPixel<P>(*bitmap, x, y, clip, r, g, b, c);
            int64_t side = f < 32768 ? -1 : 1;
            if (yMajor)
                blendPixel<P>(*bitmap, x + side, y, clip, r, g, b, 256 - c);
            else
                blendPixel<P>(*bitmap, x, y + side, clip, r, g, b, 256 - c);
        }
    });
}

void setPixel(Bitmap* bitmap, int32_t x, int32_t y, uint32_t colour, bool, int32_t cx, int32_t cy, int32_t cw,
              int32_t ch) {
    if (g_animationOnlyMode || !bitmap->pixels) return;
    if (g_clipToDrawRect && !xywhBox(cx, cy, cw, ch).contains(x, y)) return;
    // The row pointer is indexed without a check below, so the bitmap test keeps the write inside
    // the pixels.
    if (!boxOf(g_drawRect).contains(x, y) || !boxOf(*bitmap).contains(x, y)) return;
    byDepth(*bitmap, [&](auto tag) {
        using P = decltype(tag);
        pixelRow<P>(*bitmap, y)[x] = P(colour);
    });
}

// Both edges are inclusive and move by whole pixels per row. Each byte of a span is set to
// g_blackIndex, at either depth.
void fillTrapezoid(Bitmap* bitmap, int32_t left, int32_t leftStep, int32_t right, int32_t rightStep,
                   int32_t firstRow, int32_t rowCount) {
    if (rowCount < 1 || !bitmap->pixels) return;
    int64_t rows = rowCount;
    int64_t l = left, r = right;
    // Edges that would cross before the last row shorten the shape. Left 0 step 1, right 4 step -1
    // and 5 rows give b = 3, which leaves 2 rows on an 8-bit bitmap and 3 otherwise.
    if (l + int64_t(leftStep) * (rows - 1) >= r + int64_t(rightStep) * (rows - 1) + 1) {
        int64_t b = (int64_t(leftStep) - rightStep) * (rows - 1) - (r + 1) + l;
        rows = bitmap->isEightBit() ? rows - 1 - (b + 1) / 2 : rows - 1 - (2 * b + 1) / 4;
    }
    // Callers keep the shape on the bitmap; every span is cut to it anyway.
    ClipBox area = boxOf(*bitmap);
    size_t bpp = bitmap->bytesPerPixel();
    for (int64_t i = 0; i < rows; ++i, l += leftStep, r += rightStep) {
        int64_t y = int64_t(firstRow) + i;
        if (y < area.top || y > area.bottom) continue;
        int64_t a = std::max(l, area.left), e = std::min(r, area.right);
        // An empty span must not reach memset, where a negative length would turn into a huge
        // size_t.
        if (a > e) continue;
        std::memset(bitmap->pixels + size_t(y) * bitmap->stride() + size_t(a) * bpp, g_blackIndex,
                    size_t(e - a + 1) * bpp);
    }
}
