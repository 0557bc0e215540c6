// Tiling, keyed, shifted and rotated copies, and the screen-door darkening.
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/draw_clip.h"
#include "engine/image_set.h"
#include "engine/palette.h"

#include <cstring>

namespace {
// In C++ the remainder keeps the sign of v, so 128 is added and the remainder taken again: -3
// gives 125 and -128 gives 0.
int64_t wrap128(int64_t v) {
    return ((v % 128) + 128) % 128;
}
} // namespace

// The phases name the tile pixel shown at the unclipped left and top, so clipping hides part of
// the pattern but never shifts it.
void tileImageInRect(Bitmap* bitmap, const ImageRecord* image, int32_t xPhase, int32_t yPhase, int32_t left,
                     int32_t top, int32_t right, int32_t bottom) {
    if (g_animationOnlyMode || right < left || bottom < top) return;
    if (g_boundsOnlyMode) {
        growDrawRect(left, top, right, bottom);
        return;
    }
    // A rectangle that reaches outside the back buffer is refused as a whole, not clipped, even
    // when the target is another bitmap.
    if (left < 0 || top < 0 || right >= int64_t(g_backBuffer.width) || bottom >= int64_t(g_backBuffer.height))
        return;
    ClipBox box{left, top, right, bottom};
    if (g_clipToDrawRect) box = intersect(box, boxOf(g_drawRect));
    box = intersect(box, boxOf(*bitmap));
    if (box.empty() || !bitmap->pixels || !image || !image->paletteSet) return;
    // The tile is a plain 128 x 128 block of palette indices; anything else is not a tile.
    const Bitmap* tile = pieceAt(image, 0, 0, 0);
    if (!tile || tile->kind != Bitmap::kPlain || tile->width != 128 || tile->height != 128 ||
        !tile->isEightBit())
        return;
    const void* table = Palette::colors(*image->paletteSet, kDefaultPaletteSlot);
    byDepth(*bitmap, [&](auto tag) {
        using P = decltype(tag);
        // The palette's colours are converted to one pixel size at a time. Reading them at the
        // other size would give wrong colours, so nothing is drawn until palette and bitmap agree.
        if (sizeof(P) == 1 && !image->paletteSet->convertedPalettized) return;
        if (sizeof(P) == 2 && image->paletteSet->convertedPalettized) return;
        const P* colours = static_cast<const P*>(table);
        int64_t width = box.right - box.left + 1;
        // Only the first 256 pixels of a row go through the colour table. In a row of 300, pixels
        // 256 to 299 are copies of 128 to 171, which are already written.
        int64_t direct = std::min<int64_t>(width, 256);
        for (int64_t y = box.top; y <= box.bottom; ++y) {
            const uint8_t* src = tile->pixels + wrap128(int64_t(yPhase) + y - top) * 128;
            P* row = pixelRow<P>(*bitmap, y) + box.left;
            // With xPhase -3, left 10 and a clipped left edge of 15, the first tile column is -3 +
            // 15 - 10 = 2.
            int64_t col = wrap128(int64_t(xPhase) + box.left - left);
            for (int64_t i = 0; i < direct; ++i)
                row[i] = colours[src[(col + i) & 127]];
            // The rest repeats with a period of 128 pixels.
            for (int64_t i = direct; i < width; ++i)
                row[i] = row[i - 128];
        }
    });
}

void copyRectColourKeyed(const Bitmap* source, Bitmap* target, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
                         int32_t width, int32_t height) {
    if (!source->pixels || !target->pixels || source->isEightBit() != target->isEightBit()) return;
    ClipBox box = xywhBox(tx, ty, width, height);
    if (g_clipToDrawRect && target == &g_backBuffer) box = intersect(box, boxOf(g_drawRect));
    // Both bitmaps bound the copy as well, so no rectangle reads or writes outside them.
    box = intersect(intersect(box, boxOf(*target)),
                    xywhBox(int64_t(tx) - sx, int64_t(ty) - sy, source->width, source->height));
    if (box.empty()) return;
    byDepth(*target, [&](auto tag) {
        using P = decltype(tag);
        // Pixels of this value are left out, so the target shows through there: full white in 16
        // bits, and in 8 bits the index packColor gives for the brightest colour.
        P key = sizeof(P) == 1 ? P(packColor(31, 31, 31)) : P(0xFFFF);
        for (int64_t y = box.top; y <= box.bottom; ++y) {
            // The row pointer is shifted so that s and d take the same target x; s[tx] is source
            // column sx.
            const P* s = pixelRow<P>(*source, y - ty + sy) + (sx - int64_t(tx));
            P* d = pixelRow<P>(*target, y);
            for (int64_t x = box.left; x <= box.right; ++x)
                if (s[x] != key) d[x] = s[x];
        }
    });
}

// Moves each column up by its own offset. The offsets are counted from the unclipped left, so a
// rectangle that starts left of the bitmap still uses the right ones.
void shiftColumnsUp(Bitmap* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    const uint8_t* offsets) {
    if (!bitmap->pixels || !offsets) return;
    ClipBox box = intersect({left, top, right, bottom}, boxOf(*bitmap));
    if (box.empty()) return;
    byDepth(*bitmap, [&](auto tag) {
        using P = decltype(tag);
        size_t stride = bitmap->width;
        for (int64_t c = box.left; c <= box.right; ++c) {
            int64_t o = offsets[c - left];
            if (o == 0) continue;
            P* col = pixelRow<P>(*bitmap, 0) + c;
            // Going down the column reads each pixel before it is overwritten. With offset 3 and
            // rows 0 to 9, rows 0 to 6 take 3 to 9, and rows 7 to 9 keep their old pixels. An
            // offset larger than the height changes nothing.
            for (int64_t y = box.top; y <= box.bottom - o; ++y)
                col[size_t(y) * stride] = col[size_t(y + o) * stride];
        }
    });
}

// Turns the block a quarter, clockwise for direction 1 and counterclockwise for any other value.
// The result is height pixels wide and width pixels high.
void copyRectRotated(const Bitmap* source, Bitmap* target, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
                     int32_t width, int32_t height, int32_t direction) {
    if (g_animationOnlyMode || g_boundsOnlyMode) return;
    if (!source->pixels || !target->pixels || source->isEightBit() != target->isEightBit()) return;
    // Callers keep the block inside both bitmaps; each pixel is checked anyway.
    ClipBox from = boxOf(*source), to = boxOf(*target);
    byDepth(*target, [&](auto tag) {
        using P = decltype(tag);
        for (int64_t r = 0; r < height; ++r) {
            for (int64_t c = 0; c < width; ++c) {
                int64_t px = int64_t(sx) + c, py = int64_t(sy) + r;
                // For a block 3 wide and 2 high, the top left source pixel goes to (tx + 1, ty)
                // when direction is 1, and to (tx, ty + 2) otherwise.
                int64_t qx = direction == 1 ? tx + int64_t(height) - 1 - r : tx + r;
                int64_t qy = direction == 1 ? ty + c : ty + int64_t(width) - 1 - c;
                if (from.contains(px, py) && to.contains(qx, qy))
                    pixelRow<P>(*target, qy)[qx] = pixelRow<P>(*source, py)[px];
            }
        }
    });
}

namespace {
// Sets every period-th pixel to 0; odd rows are offset by half a period, giving the same
// pattern whatever part of it a rectangle shows.
void stipple(int32_t left, int32_t top, int32_t right, int32_t bottom, int64_t period) {
    ClipBox box;
    if (g_animationOnlyMode || right < left || bottom < top) return;
    if (g_boundsOnlyMode) {
        growDrawRect(left, top, right, bottom);
        return;
    }
    box = {left, top, right, bottom};
    if (g_clipToDrawRect) box = intersect(box, boxOf(g_drawRect));
    box = intersect(box, boxOf(g_backBuffer));
    if (box.empty() || !g_backBuffer.pixels) return;
    byDepth(g_backBuffer, [&](auto tag) {
        using P = decltype(tag);
        // Rounds the left edge up to a multiple of the period. The pattern thus hangs on the
        // bitmap's own coordinates, and neighbouring rectangles join without a seam.
        int64_t c = (box.left + period - 1) / period * period;
        for (int64_t y = box.top; y <= box.bottom; ++y) {
            int64_t first = c;
            // With period 4 and left edge 5, even rows start at 8 and odd rows at 6. With left
            // edge 7, 6 would lie outside, so odd rows start at 10.
            if (y & 1) first = c - period / 2 >= box.left ? c - period / 2 : c + period / 2;
            P* row = pixelRow<P>(g_backBuffer, y);
            for (int64_t x = first; x <= box.right; x += period)
                row[x] = 0;
        }
    });
}
} // namespace

// Blackens one pixel in four of each row, shifted by two on odd rows.
void stippleRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    stipple(left, top, right, bottom, 4);
}
// Blackens every second pixel, shifted by one on odd rows, which gives a checkerboard.
void stippleRectB(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    stipple(left, top, right, bottom, 2);
}
