/*
 * Keeps the mouse cursor in one of two ways: as a system cursor made from a mask, or as an image
 * drawn by the program. g_softwareCursorCount chooses between them, and carrying a control's image
 * adds one to it. A drawn cursor is put into the back buffer just long enough to be presented,
 * then the saved pixels go back, so other drawing never meets it. setCursor picks the shape,
 * drawSoftwareCursor moves it, and presentScreenRect, installed as an engine hook, keeps it on top
 * of whatever else is presented.
 */
#include "ui/cursor.h"

#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/hooks.h"
#include "engine/image_set.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/ui_settings.h"
#include "platform/process.h"
#include "platform/window.h"
#include "ui/control.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

const CursorShape kCursorTable[kCursorCount] = {
    {1, 50, 47, 4, 1},   {0, 22, 47, 12, 0}, {0, 35, 36, 34, 0}, {0, 47, 22, 46, 8},  {0, 36, 35, 35, 30},
    {0, 22, 47, 12, 42}, {0, 35, 36, 4, 31}, {0, 47, 21, 4, 9},  {0, 36, 35, 4, 0},   {1, 73, 64, 6, 3},
    {1, 52, 70, 4, 0},   {1, 66, 59, 4, 41}, {1, 78, 74, 4, 0},  {1, 74, 43, 11, 28}, {1, 85, 72, 4, 0},
    {1, 66, 67, 4, 0},   {1, 52, 70, 4, 0},  {1, 75, 84, 5, 79}, {0, 35, 53, 20, 25}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},     {1, 72, 69, 4, 0},  {1, 66, 67, 4, 0},  {1, 63, 68, 4, 0},
};
// Hot spots of the system cursors, x then y, all within the 32 x 32 mask. They are separate from
// those in kCursorTable because the drawn shapes have other sizes.
const int8_t kSystemCursorHotSpots[kCursorCount][2] = {
    {0, 0}, {6, 0},  {22, 0}, {31, 6}, {22, 22}, {6, 31}, {0, 22},  {0, 6}, {0, 0}, {2, 3}, {0, 0}, {0, 22},
    {0, 0}, {2, 14}, {0, 0},  {0, 0},  {0, 0},   {1, 31}, {10, 15}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
};

CursorManager* g_cursorManager = nullptr;
int32_t g_softwareCursorCount = 0;
int32_t g_rememberedCursor = 0;

namespace {
// Every shape in kCursorTable is smaller than 100 in both directions, so this size serves them
// all; only a carried image needs another.
constexpr int32_t kSaveUnderSize = 100;
constexpr uint32_t kBusyOverlayTint = 0xFFFD;

// Sets a re-entry flag for a scope. Just the guard that found the flag clear clears it again, so a
// nested one cannot open the way early.
struct Guard {
    bool& flag;
    bool entered;
    explicit Guard(bool& f) : flag(f), entered(!f) { flag = true; }
    ~Guard() {
        if (entered) flag = false;
    }
};

ImageRecord* cursorImage(void* set, int32_t n) {
    auto* s = static_cast<ImageSet*>(set);
    if (!s || n < 0 || n >= int32_t(s->imageCount) || size_t(n) >= s->images.size()) return nullptr;
    return ImageSet::image(s, uint32_t(n));
}
} // namespace

// Takes inclusive edges: 10 to 19 is 10 pixels wide. An empty rectangle presents nothing.
static void presentDirect(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (r >= l && b >= t) presentRect(l, t, r - l + 1, b - t + 1);
}

CursorManager::CursorManager() = default;
CursorManager::~CursorManager() {
    saveUnder.freePixels();
}

void CursorManager::init() {
    ensureSaveUnder(kSaveUnderSize, kSaveUnderSize);
    drawnLeft = drawnTop = 0;
    // Right and bottom below left and top make the drawn rectangle empty, so the first draw has no
    // old place to join and no present overlaps it.
    drawnRight = drawnBottom = -1;
    lastDrawn = -1;
    current = -1;
    if (g_softwareCursorCount) {
        plat::showCursorCount(false);
        if (!imageSet) imageSet = loadImageSet("mousco.imb");
    }
    initialised = true;
}

void CursorManager::shutdown() {
    if (!initialised) return;
    // The arrow goes up before the mask cursors are freed, so none of them is still showing when
    // it goes.
    plat::showSystemCursor(plat::SystemCursor::Arrow);
    for (uint32_t& c : systemCursors) {
        plat::freeMaskCursor(c);
        c = 0;
    }
    if (imageSet) releaseResource(imageSet);
    imageSet = nullptr;
    saveUnder.freePixels();
    initialised = false;
}

void CursorManager::takeShape(int32_t n) {
    const CursorShape& s = kCursorTable[n];
    width = s.width;
    height = s.height;
    hotX = s.hotX;
    hotY = s.hotY;
}

void CursorManager::setCursor(int32_t n) {
    if (!initialised) return;
    // The remembered number is looked up first, so it passes the same range and same-shape tests
    // as any other.
    if (n == kRememberedCursor) n = g_rememberedCursor;
    if (n < 0 || n >= kCursorCount || n == current) return;
    // While busy, a new shape is only noted; the last one asked for appears when the outermost
    // endBusy runs.
    if (busyDepth > 0) {
        restoreAfterBusy = n;
        return;
    }
    if (guard) return;
    Guard g(guard);
    g_pendingCursor = -1;
    current = n;
    if (kCursorTable[n].remembered) g_rememberedCursor = n;
    // A carried image keeps its own size and hot spot. The new number is still stored in current,
    // and carryImage takes its shape when the carrying ends.
    if (!carrying) {
        takeShape(n);
        if (g_softwareCursorCount) drawSoftwareCursor(true);
    }
    if (!g_softwareCursorCount) applySystemCursor(n);
}

// The system cursor of number n from image 0 of "mousbw<n + 1>.imb": a plain 8-bit piece of at
// least 32 x 32. Any other piece cannot be read as pixel values, and the arrow stands in.
void CursorManager::applySystemCursor(int32_t n) {
    // Each system cursor is made on first use and kept until shutdown. One that could not be made
    // stays 0 and is tried again next time.
    if (!systemCursors[n]) {
        char name[32];
        std::snprintf(name, sizeof name, "mousbw%02d.imb", n + 1);
        pushPackPosition();
        void* set = loadImageSet(name);
        popPackPosition();
        const ImageRecord* im = cursorImage(set, 0);
        const Bitmap* piece = im ? pieceAt(im, 0, 0, 0) : nullptr;
        if (piece && piece->kind == Bitmap::kPlain && piece->isEightBit() && piece->width >= 32 &&
            piece->height >= 32 && piece->pixels) {
            uint8_t mask[256];
            buildCursorMask(piece->pixels, piece->width, mask);
            systemCursors[n] =
                plat::createMaskCursor(mask, kSystemCursorHotSpots[n][0], kSystemCursorHotSpots[n][1]);
        }
        // The mask is already copied out of the pixels, so the image set need not stay loaded.
        if (set) releaseResource(set);
    }
    if (systemCursors[n])
        plat::showMaskCursor(systemCursors[n]);
    else
        plat::showSystemCursor(plat::SystemCursor::Arrow);
}

void setCursorIfCurrent(int32_t n, bool force) {
    CursorManager* m = g_cursorManager;
    if (!m) return;
    // setCursor ignores the number already in force, so current is cleared first to make it apply
    // the shape again.
    if (force && n == m->current) {
        m->current = -1;
        if (m->busyDepth == 0 && n >= 0 && n < kCursorCount && kCursorTable[n].remembered)
            g_rememberedCursor = n;
    }
    m->setCursor(n);
}

void CursorManager::beginBusy() {
    // The busy shape is set while the depth is still 0; after the increment setCursor would merely
    // store it. Nested calls just count.
    if (busyDepth == 0) {
        restoreAfterBusy = current;
        setCursor(kBusyCursor);
        updateScreen();
    }
    ++busyDepth;
}

void CursorManager::endBusy() {
    if (busyDepth <= 0) return;
    // The depth drops before setCursor for the same reason: at 0 the restored shape is applied
    // rather than stored again. An endBusy without a beginBusy does nothing.
    if (--busyDepth == 0) {
        setCursor(restoreAfterBusy);
        updateScreen();
    }
}

void CursorManager::hide(bool keepSystemCursor) {
    if (g_softwareCursorCount) {
        // Only the first hide redraws. With hideCount above 0 drawCursorImage draws nothing, so
        // the forced pass presents the plain back buffer over the old cursor and erases it.
        if (++hideCount == 1) drawSoftwareCursor(true);
    } else if (!keepSystemCursor) {
        plat::showCursorCount(false);
    }
}

void CursorManager::show(bool keepSystemCursor) {
    if (g_softwareCursorCount) {
        // The cursor returns when the last hide is undone; extra calls do not take the count below
        // 0.
        if (hideCount > 0 && --hideCount == 0) drawSoftwareCursor(true);
    } else if (!keepSystemCursor) {
        plat::showCursorCount(true);
    }
}

void CursorManager::setSoftwareCursor(bool on) {
    if ((g_softwareCursorCount != 0) == on) return;
    if (on && !imageSet) imageSet = loadImageSet("mousco.imb");
    // The old way's cursor goes: the system one by its count, the drawn one by presenting the
    // back buffer under it (which never holds it).
    if (on) {
        plat::showCursorCount(false);
    } else if (lastDrawn != -1) {
        presentDirect(drawnLeft, drawnTop, drawnRight, drawnBottom);
        lastDrawn = -1;
    }
    g_softwareCursorCount = on ? 1 : 0;
    // The shape is chosen again after the count has changed, so setCursor takes the new way.
    // Clearing current makes it act on the same number, and 0 stands in when none was chosen yet.
    const int32_t n = current < 0 ? 0 : current;
    current = -1;
    setCursor(n);
    if (!on) {
        // The system cursor becomes visible last, when its shape is already in place.
        plat::showCursorCount(true);
        if (imageSet) releaseResource(imageSet);
        imageSet = nullptr;
    }
}

void CursorManager::carryImage(bool on, uint32_t controlId, int32_t value, int32_t w, int32_t h, int32_t hx,
                               int32_t hy) {
    if (on) {
        // Adding to the count makes the image drawn by the program even when the system cursor is
        // in use; taking it off later returns to the earlier way.
        ++g_softwareCursorCount;
        if (!imageSet) imageSet = loadImageSet("mousco.imb");
        carrying = true;
        carriedId = controlId;
        carriedValue = value;
        width = w;
        height = h;
        hotX = hx;
        hotY = hy;
        // saveBehind and restoreBehind stop at the buffer's size, so it must match the image; with
        // a smaller one, parts of the image would stay in the back buffer.
        ensureSaveUnder(w, h);
        drawSoftwareCursor(true);
    } else if (carrying) {
        --g_softwareCursorCount;
        carrying = false;
        ensureSaveUnder(kSaveUnderSize, kSaveUnderSize);
        if (current >= 0) takeShape(current);
        drawSoftwareCursor(true);
    }
}

void getMousePosition(int32_t* x, int32_t* y) {
    int sx = 0, sy = 0, ox = 0, oy = 0;
    plat::cursorPos(sx, sy);
    plat::clientOrigin(ox, oy);
    sx -= ox;
    sy -= oy;
    // In shrink mode the window shows the screen smaller, so positions are scaled up before the
    // pan offset is added: 800 becomes 1024.
    if (g_shrinkMode) {
        sx = int(sx * 1.28);
        sy = int(sy * 1.28);
    }
    if (panning()) {
        int32_t px = 0, py = 0;
        panOffsetFromCursor(px, py);
        sx += px;
        sy += py;
    }
    *x = sx;
    *y = sy;
}

void CursorManager::followMouse() {
    static bool inside = true;
    static bool busy = false;
    if (busy) return;
    Guard g(busy);
    int32_t x = 0, y = 0;
    getMousePosition(&x, &y);
    const bool nowInside =
        x >= 0 && y >= 0 && x < int32_t(g_backBuffer.width) && y < int32_t(g_backBuffer.height);
    // Only crossing the edge of the screen does anything. Coming in restores the cursor way from
    // the settings and the remembered shape; going out hands over to the system cursor unless an
    // image is carried.
    if (nowInside == inside) return;
    inside = nowInside;
    if (nowInside) {
        setSoftwareCursor(g_uiSettings && g_uiSettings->softwareCursor);
        setCursor(kRememberedCursor);
    } else if (!carrying) {
        setSoftwareCursor(false);
    }
}

void CursorManager::drawCursorImage() {
    // Callers still present the rectangle, which is how a hidden cursor disappears.
    if (hideCount > 0) return;
    if (carrying) {
        // The control is looked up by id at every draw, so if it has gone meanwhile nothing is
        // drawn.
        if (Control* c = findControlInAnyWindow(carriedId))
            c->drawBody(carriedValue, cornerX, cornerY, 1, 0, 0, int32_t(g_backBuffer.width) - 1,
                        int32_t(g_backBuffer.height) - 1);
    } else {
        const int32_t r = int32_t(g_backBuffer.width) - 1, b = int32_t(g_backBuffer.height) - 1;
        if (const ImageRecord* im = cursorImage(imageSet, current))
            drawImage(im, &g_backBuffer, cornerX, cornerY, true, 0, 0, r, b, 16, 0, 3, kNoTint);
        // The busy cursor is built of three images: its own, then image 20 tinted, then image 19
        // on top.
        if (current == kBusyCursor) {
            if (const ImageRecord* im = cursorImage(imageSet, 20))
                drawImage(im, &g_backBuffer, cornerX, cornerY, true, 0, 0, r, b, 16, 0, 3, kBusyOverlayTint);
            if (const ImageRecord* im = cursorImage(imageSet, 19))
                drawImage(im, &g_backBuffer, cornerX, cornerY, true, 0, 0, r, b, 16, 0, 3, kNoTint);
        }
    }
    // animationChanged compares against this tick, so it must record what was really drawn, not a
    // bounds-only pass.
    if (!g_boundsOnlyMode) drawnFrame = g_animationTick;
}

void CursorManager::saveBehind(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (!saveUnder.pixels || r < l || b < t) return;
    copyRect(&g_backBuffer, &saveUnder, l, t, 0, 0, std::min<int32_t>(r - l + 1, int32_t(saveUnder.width)),
             std::min<int32_t>(b - t + 1, int32_t(saveUnder.height)));
}

void CursorManager::restoreBehind(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (!saveUnder.pixels || r < l || b < t) return;
    copyRect(&saveUnder, &g_backBuffer, 0, 0, l, t, std::min<int32_t>(r - l + 1, int32_t(saveUnder.width)),
             std::min<int32_t>(b - t + 1, int32_t(saveUnder.height)));
}

// Moves the drawn cursor to the mouse. The old and new rectangles are joined and presented once,
// which erases the old picture and shows the new one without a gap: columns 100 to 146 and 110 to
// 156 present 100 to 156. With force it draws even when neither place nor shape has changed, or
// while hidden.
void CursorManager::drawSoftwareCursor(bool force) {
    static bool busy = false;
    if (busy || displayChanging()) return;
    Guard g(busy);
    int32_t mx = 0, my = 0;
    getMousePosition(&mx, &my);
    // The position is stored before the tests below, so it stays current even when no software
    // cursor is drawn.
    mouseX = mx;
    mouseY = my;
    if ((hideCount > 0 && !force) || !g_softwareCursorCount) return;
    const int32_t nx = mx - hotX, ny = my - hotY;
    if (!force && nx == cornerX && ny == cornerY && lastDrawn == current) return;
    const int32_t sw = int32_t(g_backBuffer.width), sh = int32_t(g_backBuffer.height);
    const int32_t ol = drawnLeft, ot = drawnTop, orr = drawnRight, ob = drawnBottom;
    cornerX = nx;
    cornerY = ny;
    drawnLeft = std::max(nx, 0);
    drawnTop = std::max(ny, 0);
    drawnRight = std::min(nx + width - 1, sw - 1);
    drawnBottom = std::min(ny + height - 1, sh - 1);
    if (g_boundsOnlyMode) {
        drawCursorImage();
        // Nothing is presented in this mode, so the old rectangle is put back; it must go on
        // describing what is on the screen.
        drawnLeft = ol, drawnTop = ot, drawnRight = orr, drawnBottom = ob;
        return;
    }
    int32_t ul = drawnLeft, ut = drawnTop, ur = drawnRight, ub = drawnBottom;
    if (orr >= ol && ob >= ot) {
        ul = std::min(ul, ol);
        ut = std::min(ut, ot);
        ur = std::max(ur, orr);
        ub = std::max(ub, ob);
    }
    // The order is fixed: save, draw, present, restore. Saving later would store the cursor
    // itself, and restoring before the present would show none.
    saveBehind(drawnLeft, drawnTop, drawnRight, drawnBottom);
    drawCursorImage();
    presentDirect(ul, ut, ur, ub);
    restoreBehind(drawnLeft, drawnTop, drawnRight, drawnBottom);
    lastDrawn = current;
}

void CursorManager::presentWithCursor(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t r = x + w - 1, b = y + h - 1;
    // All edges are inclusive: a rectangle ending at column 99 does not touch a cursor starting at
    // 100, and takes the direct way.
    const bool overlaps = x <= drawnRight && r >= drawnLeft && y <= drawnBottom && b >= drawnTop;
    if (!overlaps || hideCount > 0 || lastDrawn == -1) {
        presentDirect(x, y, r, b);
        return;
    }
    saveBehind(drawnLeft, drawnTop, drawnRight, drawnBottom);
    drawCursorImage();
    // Just the requested rectangle is presented, though the whole cursor was drawn; the part
    // outside it is already on the screen.
    presentDirect(x, y, r, b);
    restoreBehind(drawnLeft, drawnTop, drawnRight, drawnBottom);
}

void CursorManager::ensureSaveUnder(int32_t w, int32_t h) {
    // The buffer must also match the back buffer's pixel depth, since rows are copied between the
    // two.
    const bool eight = g_backBuffer.isEightBit();
    if (saveUnder.pixels && int32_t(saveUnder.width) == w && int32_t(saveUnder.height) == h &&
        saveUnder.isEightBit() == eight)
        return;
    saveUnder.freePixels();
    if (w > 0 && h > 0) saveUnder.init(Bitmap::kPlain, uint32_t(w), uint32_t(h), eight);
}

void CursorManager::rebuildForColourFormat() {
    // The size stays as it is, so the buffer is made anew only when the pixel depth has changed.
    if (saveUnder.pixels) ensureSaveUnder(int32_t(saveUnder.width), int32_t(saveUnder.height));
}

bool CursorManager::animationChanged(int32_t& l, int32_t& t, int32_t& r, int32_t& b) {
    if (!imageSet || !g_softwareCursorCount || current < 0 || hideCount > 0 || lastDrawn < 0) return false;
    const ImageRecord* im = cursorImage(imageSet, current);
    if (!im) return false;
    // Two ticks that show the same piece need no redraw, so a still cursor never reports a change.
    if (pieceAt(im, 0, 0, g_animationTick) == pieceAt(im, 0, 0, drawnFrame)) return false;
    l = drawnLeft, t = drawnTop, r = drawnRight, b = drawnBottom;
    return r >= l && b >= t;
}

void presentScreenRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t sw = int32_t(g_backBuffer.width), sh = int32_t(g_backBuffer.height);
    // Clipped to the screen: x -5 with width 20 becomes columns 0 to 14.
    int32_t l = std::max(x, 0), t = std::max(y, 0), r = std::min(x + w - 1, sw - 1),
            b = std::min(y + h - 1, sh - 1);
    if (r < l || b < t) return;
    if (g_cursorManager && g_softwareCursorCount)
        g_cursorManager->presentWithCursor(l, t, r - l + 1, b - t + 1);
    else
        presentDirect(l, t, r, b);
}

// Makes two planes of 128 bytes, 32 rows of 4 bytes each, leftmost pixel in the top bit. Value 0
// sets a bit in the first plane, 1 in the second, and others in neither. Pixel x 10, y 2 is bit
// 0x20 of byte 9, or of byte 137 in the second plane. The caller must supply at least 32 x 32
// pixels.
void buildCursorMask(const uint8_t* pixels, uint32_t stride, uint8_t mask[256]) {
    std::memset(mask, 0, 256);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            const uint8_t v = pixels[y * stride + x];
            const uint8_t bit = uint8_t(0x80 >> (x & 7));
            if (v == 0)
                mask[y * 4 + x / 8] |= bit;
            else if (v == 1)
                mask[128 + y * 4 + x / 8] |= bit;
        }
}

void createCursorManager(bool softwareCursor) {
    if (g_cursorManager) return;
    // Set before init, which reads it to decide whether to hide the system cursor and load the
    // images.
    g_softwareCursorCount = softwareCursor ? 1 : 0;
    g_rememberedCursor = 0;
    g_cursorManager = new CursorManager();
    g_cursorManager->init();
    g_engineHooks.presentScreenRect = presentScreenRect;
}

void destroyCursorManager() {
    if (!g_cursorManager) return;
    // The hook goes first, so the engine no longer calls in while the manager is being taken down.
    g_engineHooks.presentScreenRect = nullptr;
    g_cursorManager->shutdown();
    delete g_cursorManager;
    g_cursorManager = nullptr;
    g_softwareCursorCount = 0;
}

bool cursorCarriesImage() {
    return g_cursorManager && g_cursorManager->carrying;
}

uint32_t carriedControlId() {
    // 0 means that nothing is carried; carriedId itself keeps its last value after a carry ends.
    return cursorCarriesImage() ? g_cursorManager->carriedId : 0;
}
