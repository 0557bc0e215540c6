/*
 * Draws plain rectangles into 8-bit and 16-bit bitmaps, copies between them, and dissolves from
 * one screen snapshot to another. Drawing is steered by shared globals: g_drawRect serves either
 * as a clip or as a box that grows around what would be drawn, depending on the mode flags.
 * fillRect clips through operationClip, while clearRect and remapRect go through
 * cornerOperationBox, which also handles the bounds-only mode. For the dissolve, snapshotScreenA
 * and snapshotScreenB are taken first and restoreChangedArea then uses both up. Code that changes
 * the drawing globals for a while can bracket the change with saveDrawState and restoreDrawState.
 */
#include "engine/bitmap.h"
#include "engine/hooks.h"

#include "engine/draw_clip.h"
#include "engine/timing.h"

#include <cstdlib>
#include <cstring>

Bitmap g_backBuffer{0, 0, Bitmap::kPlain, 0, 0, 1024, 768, nullptr};
// Inside out on purpose: the first growDrawRect replaces all four sides. Growing by left 50 and
// right 90 gives min(10000, 50) = 50 and max(-1, 90) = 90.
DrawRect g_drawRect{10000, 10000, -1, -1};
bool g_clipToDrawRect = false;
bool g_boundsOnlyMode = false;
bool g_animationOnlyMode = false;
bool g_objectPassMode = false;
uint32_t g_animationTick = 0, g_lastAnimationTick = 0;
uint8_t g_blackIndex = 0;
Bitmap* g_snapshotA = nullptr;
Bitmap* g_snapshotB = nullptr;
uint32_t g_presentTimeTotal = 0, g_presentCount = 0;

// Forgets any earlier pixel pointer without freeing it, so freePixels must come first on a bitmap
// in use. The new pixels are not cleared.
void Bitmap::init(uint32_t k, uint32_t w, uint32_t h, bool eightBit) {
    *this = Bitmap{};
    kind = k;
    if (eightBit) flags |= kEightBit;
    width = w;
    height = h;
    // The flag has to be set by now, as the pixel size depends on it. At least one byte is
    // requested because malloc(0) may return null, which elsewhere means a bitmap without pixels.
    size_t bytes = size_t(w) * h * bytesPerPixel();
    pixels = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
}

void Bitmap::freePixels() {
    std::free(pixels);
    pixels = nullptr;
}

void resetClipRect() {
    g_drawRect = {10000, 10000, -1, -1};
}

void growDrawRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_drawRect.left = std::min(g_drawRect.left, left);
    g_drawRect.top = std::min(g_drawRect.top, top);
    g_drawRect.right = std::max(g_drawRect.right, right);
    g_drawRect.bottom = std::max(g_drawRect.bottom, bottom);
}

// Starts from the whole target and only ever narrows, so the result cannot reach outside the
// bitmap. The caller's rectangle counts only with useClip set, and g_drawRect only while clipping
// is on.
ClipBox operationClip(const Bitmap& target, bool useClip, int32_t x, int32_t y, int32_t w, int32_t h) {
    ClipBox clip = boxOf(target);
    if (useClip) clip = intersect(clip, xywhBox(x, y, w, h));
    if (g_clipToDrawRect) clip = intersect(clip, boxOf(g_drawRect));
    return clip;
}

void copyRect(const Bitmap* source, Bitmap* target, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
              int32_t width, int32_t height) {
    // Missing pixels or differing depths make the call do nothing; depths are not converted.
    if (width < 1 || height < 1 || !source->pixels || !target->pixels) return;
    if (source->isEightBit() != target->isEightBit()) return;
    // Callers are trusted to stay inside both bitmaps; cut to them anyway so a stray rectangle
    // cannot write past the buffers.
    ClipBox want = xywhBox(tx, ty, width, height);
    // The source's extent is shifted into target coordinates before cutting. With sx 10, tx 4 and
    // a source 100 wide it covers target columns -6 to 93, so one box limits both sides.
    ClipBox box = intersect(intersect(want, boxOf(*target)),
                            xywhBox(int64_t(tx) - sx, int64_t(ty) - sy, source->width, source->height));
    if (box.empty()) return;
    size_t bpp = target->bytesPerPixel();
    size_t bytes = size_t(box.right - box.left + 1) * bpp;
    for (int64_t y = box.top; y <= box.bottom; ++y) {
        // memmove, since source and target may be the same bitmap and the spans of a row may
        // overlap.
        std::memmove(target->pixels + size_t(y) * target->stride() + size_t(box.left) * bpp,
                     source->pixels + size_t(y - ty + sy) * source->stride() +
                         size_t(box.left - tx + sx) * bpp,
                     bytes);
    }
}

void resetPresentState();

namespace {
// Fills the first row, then copies it to the others.
void fillBox(Bitmap& b, const ClipBox& box, uint32_t colour) {
    // The box must be non-empty and inside the bitmap: nothing is checked here. Its corners are
    // inclusive, hence the + 1 in the width.
    byDepth(b, [&](auto tag) {
        using P = decltype(tag);
        P* first = pixelRow<P>(b, box.top) + box.left;
        size_t n = size_t(box.right - box.left + 1);
        if (sizeof(P) == 1)
            std::memset(first, int(colour & 0xFF), n);
        else
            std::fill(first, first + n, P(colour));
        for (int64_t y = box.top + 1; y <= box.bottom; ++y)
            std::memcpy(pixelRow<P>(b, y) + box.left, first, n * sizeof(P));
    });
}

// The inclusive-corner operations: bounds-only mode grows the dirty box, otherwise the rectangle
// is cut to g_drawRect (when asked) and to the bitmap. Returns whether anything is left to draw.
bool cornerOperationBox(const Bitmap& b, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        ClipBox* box) {
    // A false result leaves the box unset, so callers must stop there.
    if (g_animationOnlyMode || right < left || bottom < top) return false;
    if (g_boundsOnlyMode) {
        // Grows by the uncut rectangle and comes before the pixel test, so bounds can be gathered
        // for a bitmap without pixels and may extend past its edges.
        growDrawRect(left, top, right, bottom);
        return false;
    }
    ClipBox c{left, top, right, bottom};
    if (g_clipToDrawRect) c = intersect(c, boxOf(g_drawRect));
    c = intersect(c, boxOf(b));
    if (c.empty() || !b.pixels) return false;
    *box = c;
    return true;
}
} // namespace

// Takes a position and size, where clearRect and remapRect take inclusive corners. It does not
// look at g_boundsOnlyMode.
void fillRect(Bitmap* bitmap, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
              bool useClip, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight) {
    if (g_animationOnlyMode || !bitmap->pixels) return;
    ClipBox box = intersect(xywhBox(x, y, width, height),
                            operationClip(*bitmap, useClip, clipX, clipY, clipWidth, clipHeight));
    if (width < 1 || height < 1 || box.empty()) return;
    fillBox(*bitmap, box, colour);
}

void frameRect(Bitmap* bitmap, int32_t x, int32_t y, int32_t w, int32_t h, int32_t t, uint32_t colour,
               bool useClip, int32_t cx, int32_t cy, int32_t cw, int32_t ch) {
    if (g_animationOnlyMode) return;
    // Four strips lying inside the rectangle: with x 10, w 50 and t 2 the right one covers columns
    // 58 and 59. The corners are filled twice with the same colour.
    fillRect(bitmap, x, y, w, t, colour, useClip, cx, cy, cw, ch);
    fillRect(bitmap, x, y + h - t, w, t, colour, useClip, cx, cy, cw, ch);
    fillRect(bitmap, x, y, t, h, colour, useClip, cx, cy, cw, ch);
    fillRect(bitmap, x + w - t, y, t, h, colour, useClip, cx, cy, cw, ch);
}

void clearRect(Bitmap* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ClipBox box;
    if (!cornerOperationBox(*bitmap, left, top, right, bottom, &box)) return;
    uint32_t black = bitmap->isEightBit() ? g_blackIndex : 0;
    // One memset works at both depths because 16-bit black is 0 in both its bytes and an 8-bit
    // pixel is a single byte.
    if (box.left == 0 && box.right == int64_t(bitmap->width) - 1) {
        // Whole rows form one block.
        std::memset(bitmap->pixels + size_t(box.top) * bitmap->stride(), int(black),
                    size_t(box.bottom - box.top + 1) * bitmap->stride());
        return;
    }
    fillBox(*bitmap, box, black);
}

void remapRect(Bitmap* bitmap, const void* table, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ClipBox box;
    if (!table || !cornerOperationBox(*bitmap, left, top, right, bottom, &box)) return;
    byDepth(*bitmap, [&](auto tag) {
        using P = decltype(tag);
        // The table is read in the bitmap's own pixel type and indexed by the pixel, so it needs
        // an entry for each possible value: 256 at 8 bits, 65536 at 16 bits.
        const P* map = static_cast<const P*>(table);
        for (int64_t y = box.top; y <= box.bottom; ++y) {
            P* row = pixelRow<P>(*bitmap, y);
            for (int64_t x = box.left; x <= box.right; ++x)
                row[x] = map[row[x]];
        }
    });
}

// The caller owns the copy and releases it with freeBitmap. Without back-buffer pixels the copy is
// filled with zeros.
Bitmap* copyScreen() {
    Bitmap* copy = new Bitmap;
    copy->init(Bitmap::kPlain, g_backBuffer.width, g_backBuffer.height, g_backBuffer.isEightBit());
    size_t bytes = size_t(copy->stride()) * copy->height;
    if (g_backBuffer.pixels)
        std::memcpy(copy->pixels, g_backBuffer.pixels, bytes);
    else
        std::memset(copy->pixels, 0, bytes);
    return copy;
}

void freeBitmap(Bitmap*& bitmap) {
    if (!bitmap) return;
    bitmap->freePixels();
    delete bitmap;
    bitmap = nullptr;
}

// A second snapshot of the same kind replaces the first rather than leaking it.
void snapshotScreenA() {
    freeBitmap(g_snapshotA);
    g_snapshotA = copyScreen();
}
void snapshotScreenB() {
    freeBitmap(g_snapshotB);
    g_snapshotB = copyScreen();
}

// Returns 1 and sets the inclusive corners only when a difference was found; on 0 the outputs are
// untouched.
int32_t findChangedBox(const Bitmap* a, const Bitmap* b, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom) {
    // Pictures of different sizes or depths cannot be compared pixel for pixel.
    if (a->width != b->width || a->height != b->height || a->isEightBit() != b->isEightBit()) return 0;
    if (!a->pixels || !b->pixels || a->width == 0) return 0;
    size_t stride = a->stride(), bpp = a->bytesPerPixel();
    auto rowDiffers = [&](uint32_t y) {
        return std::memcmp(a->pixels + y * stride, b->pixels + y * stride, stride) != 0;
    };
    int64_t t = 0, bot = int64_t(a->height) - 1;
    while (t <= bot && !rowDiffers(uint32_t(t)))
        ++t;
    if (t > bot) return 0;
    // Needs no lower bound: row t is known to differ, so the loop stops there at the latest.
    while (!rowDiffers(uint32_t(bot)))
        --bot;
    // Each row is searched only outside the columns found so far. If pixels (7,2) and (3,5)
    // differ, row 2 sets both l and r to 7, row 5 moves l to 3, and the box is 3, 2, 7, 5.
    int64_t l = a->width, r = -1;
    for (int64_t y = t; y <= bot; ++y) {
        const uint8_t* pa = a->pixels + size_t(y) * stride;
        const uint8_t* pb = b->pixels + size_t(y) * stride;
        for (int64_t x = 0; x < l; ++x)
            if (std::memcmp(pa + x * bpp, pb + x * bpp, bpp) != 0) {
                l = x;
                break;
            }
        for (int64_t x = int64_t(a->width) - 1; x > r; --x)
            if (std::memcmp(pa + x * bpp, pb + x * bpp, bpp) != 0) {
                r = x;
                break;
            }
    }
    *left = int32_t(l), *top = int32_t(t), *right = int32_t(r), *bottom = int32_t(bot);
    return 1;
}

void restoreChangedArea(uint32_t durationMs) {
    int32_t l, t, r, b;
    Bitmap* a = g_snapshotA;
    Bitmap* s = g_snapshotB;
    // The dissolve writes into the back buffer, so both pictures must match it.
    bool usable = a && s && g_backBuffer.pixels && a->width == g_backBuffer.width &&
                  a->height == g_backBuffer.height && a->isEightBit() == g_backBuffer.isEightBit();
    // The corners are set only if findChangedBox returns 1. It also compares the two snapshots'
    // sizes, so matching the first one to the back buffer covers both.
    if (usable && findChangedBox(a, s, &l, &t, &r, &b)) {
        copyRect(a, &g_backBuffer, l, t, l, t, r - l + 1, b - t + 1);
        size_t bpp = s->bytesPerPixel();
        for (uint32_t k = 0; k < 16; ++k) {
            uint32_t passStart = getTickMs();
            // The same seed in each pass gives a pixel the same number every time, so over the 16
            // passes it is copied exactly once. If the four bits used are 5, that is in pass 11,
            // as 5 + 11 = 16.
            uint32_t value = uint32_t(t) + 13u * uint32_t(l);
            for (int32_t y = t; y <= b; ++y) {
                for (int32_t x = l; x <= r; ++x) {
                    // Has to advance for skipped pixels too, or the sequence would differ from
                    // pass to pass.
                    value = value * 1103515245u + 12345u;
                    if ((((value >> 16) + k) & 15) != 0) continue;
                    size_t at = (size_t(y) * s->width + size_t(x)) * bpp;
                    std::memcpy(g_backBuffer.pixels + at, s->pixels + at, bpp);
                }
            }
            // Each pass gets a sixteenth of the time: 400 ms gives 25 ms, and below 16 ms the
            // share rounds down to 0.
            waitUntilMs(passStart + durationMs / 16);
            if (g_engineHooks.presentScreenRect) g_engineHooks.presentScreenRect(l, t, r - l + 1, b - t + 1);
        }
    }
    // Freed even if no dissolve took place, so each one needs fresh snapshots.
    freeBitmap(g_snapshotA);
    freeBitmap(g_snapshotB);
}

// Also unhooks presentScreenRect, which must be set again before a dissolve can show its passes.
// The back buffer is left as it is.
void resetDrawingState() {
    resetClipRect();
    g_clipToDrawRect = g_boundsOnlyMode = g_animationOnlyMode = g_objectPassMode = false;
    g_animationTick = g_lastAnimationTick = 0;
    g_blackIndex = 0;
    freeBitmap(g_snapshotA);
    freeBitmap(g_snapshotB);
    g_presentTimeTotal = g_presentCount = 0;
    g_engineHooks.presentScreenRect = nullptr;
    resetPresentState();
}

// g_objectPassMode is not part of the saved state.
DrawState saveDrawState() {
    return {g_drawRect, g_clipToDrawRect, g_boundsOnlyMode, g_animationOnlyMode};
}

void restoreDrawState(const DrawState& state) {
    g_drawRect = state.rect;
    g_clipToDrawRect = state.clipping;
    g_boundsOnlyMode = state.boundsOnly;
    g_animationOnlyMode = state.animationOnly;
}

// Overwrites the rectangle that growDrawRect collects, so save the state first if those bounds are
// still needed. The corners are inclusive.
void clipDrawingTo(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_drawRect = {left, top, right, bottom};
    g_clipToDrawRect = true;
}

// Returns 0 outside the buffer, which a real pixel can hold too.
uint32_t backBufferPixel(int32_t x, int32_t y) {
    const Bitmap& b = g_backBuffer;
    if (!b.pixels || x < 0 || y < 0 || uint32_t(x) >= b.width || uint32_t(y) >= b.height) return 0;
    const size_t at = size_t(y) * b.width + size_t(x);
    return b.isEightBit() ? b.pixels[at] : reinterpret_cast<const uint16_t*>(b.pixels)[at];
}

// Writes regardless of g_drawRect and the drawing modes; positions outside the buffer are ignored.
// The value is cut to the depth, so 0x1FF is stored as 0xFF at 8 bits.
void setBackBufferPixel(int32_t x, int32_t y, uint32_t value) {
    Bitmap& b = g_backBuffer;
    if (!b.pixels || x < 0 || y < 0 || uint32_t(x) >= b.width || uint32_t(y) >= b.height) return;
    const size_t at = size_t(y) * b.width + size_t(x);
    if (b.isEightBit())
        b.pixels[at] = uint8_t(value);
    else
        reinterpret_cast<uint16_t*>(b.pixels)[at] = uint16_t(value);
}

// The zero clip is ignored because useClip is false, but g_drawRect still applies while clipping
// is on.
void frameOnBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    frameRect(&g_backBuffer, x, y, width, height, 1, colour, false, 0, 0, 0, 0);
}
