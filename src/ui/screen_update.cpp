/*
 * Collects the screen areas that changed, repaints the windows there into the back buffer and
 * presents those areas. addScreenDirtyRect feeds two lists in S, one to repaint and one only to
 * present. updateScreen redraws the windows from bottom to top, lays the subtitle, corner and
 * status texts over them, joins the two lists, presents the result and empties them. During
 * drawing, nextDirtyClipPiece hands out the clip rectangles one by one. The help line and the
 * texts keep their state in S as well; startScreenUpdate and stopScreenUpdate bracket its use.
 */
#include "ui/screen_update.h"

#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/pcx.h"
#include "engine/resource_cache.h"
#include "engine/timing.h"
#include "engine/ui_settings.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/video_section.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <cstdio>

int32_t g_refreshSuspended = 0;
bool g_updatePending = false;
bool g_updateThroughFrame = false;
int32_t g_helpSuppressCount = 0;
ScreenHooks g_screenHooks;
MapSectionRedraw g_mapSectionRedraw = nullptr;

namespace {

constexpr uint32_t kHelpLife = 2000;
// In getTickMs units this is about 27 hours, so a sticky message in practice holds until it is
// replaced or expired by its owner.
constexpr uint32_t kStickyHelpLife = 99999999;
constexpr int kStatusFont = 10;
constexpr int kStandardFont = 2;
constexpr ScreenRect kStatusBox{100, 214, 923, 343};

struct ScreenUpdateState {
    std::vector<ScreenRect> dirty; // index 0 is the head: the newest rectangle
    // Areas whose pixels in the back buffer are already right: they are presented but cause no
    // window to repaint.
    std::vector<ScreenRect> presentOnly;
    // The two deferred lists take what is added while an update runs, so the lists being walked do
    // not change under the drawing code.
    std::vector<ScreenRect> deferredDirty;
    std::vector<ScreenRect> deferredPresentOnly;
    // True while updateScreen works. It sends new rectangles to the deferred lists and makes a
    // nested updateScreen return.
    bool updating = false;
    int32_t updateDepth = 0;
    bool fullRedraw = false;
    bool helpHeld = false;
    std::string helpText;
    int32_t helpPriority = 0;
    uint32_t helpOwner = 0;
    uint32_t helpExpiry = 0;
    std::string statusText;
    void* statusFont = nullptr;
    // Tick after which the status text is removed; 0 means it has no end.
    uint32_t statusExpiry = 0;
    bool statusBusy = false;
    std::string cornerText;
    void* standardFont = nullptr;
    bool cornerBusy = false;
    uint32_t screenShotCounter = 1;
    uint32_t outlineColourCounter = 0;
};
ScreenUpdateState S;

// Edges are inclusive, so a right edge of 10 and a left edge of 10 share a column and overlap,
// while 10 and 11 do not.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return !(a.left > b.right || b.left > a.right || a.top > b.bottom || a.bottom < b.top);
}
bool contains(const ScreenRect& outer, const ScreenRect& inner) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

// Keeps the dirty list free of overlaps after a new repaint rectangle went to its head, so that no
// pixel is presented twice.
void mergeHead(std::vector<ScreenRect>& list) {
    size_t i = 1;
    while (i < list.size()) {
        ScreenRect& n = list[0];
        ScreenRect& e = list[i];
        if (!overlaps(e, n)) {
            ++i;
            continue;
        }
        bool unite = false;
        // The new rectangle spans the old one sideways, so the old one can be trimmed to what
        // sticks out. With n 0,0-99,49 and e 10,30-60,80, e keeps rows 50 to 80. If e sticks out
        // both above and below, the two are united, since one rectangle cannot hold both
        // remainders.
        if (n.left <= e.left && e.right <= n.right) {
            if (e.bottom > n.bottom) {
                if (e.top < n.top)
                    unite = true;
                else {
                    e.top = n.bottom + 1;
                    ++i;
                }
            } else if (e.top < n.top) {
                e.bottom = n.top - 1;
                ++i;
            } else {
                list.erase(list.begin() + i);
            }
        } else if (e.right < n.right || e.left > n.left) {
            // Neither spans the other sideways, so trimming would leave an L shape. With n
            // 0,0-99,49 and e 50,20-150,80, the head becomes 0,0-150,80, which also repaints some
            // unchanged pixels.
            unite = true;
        } else if (e.bottom < n.bottom) {
            // From here the old rectangle spans the new one sideways, so it is the new one that
            // gets trimmed.
            if (e.top <= n.top) {
                n.top = e.bottom + 1;
                ++i;
            } else {
                unite = true;
            }
        } else if (e.top <= n.top) {
            // E covers N: E takes N's place at the head and the walk starts again with it.
            list[0] = e;
            list.erase(list.begin() + i);
            i = 1;
        } else {
            n.bottom = e.top - 1;
            ++i;
        }
        if (unite) {
            n = {std::min(n.left, e.left), std::min(n.top, e.top), std::max(n.right, e.right),
                 std::max(n.bottom, e.bottom)};
            list.erase(list.begin() + i);
            // The larger head may now meet entries already passed, so the walk starts over.
            // Trimming only shrinks a rectangle and needs no restart.
            i = 1;
        }
    }
}

void runIdleHook() {
    if (g_engineHooks.idle) g_engineHooks.idle();
}

void drawOnBackBuffer(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    drawAntialiasedLine(&g_backBuffer, x0, y0, x1, y1, colour, false, 0, 0, 0, 0, false);
}

// Draws a text over everything, once per piece of its box that meets the dirty list.
// The text centred both ways in colour 0, drawing style 1, within `at` (the box unless given), drawn
// piece by piece of the box.
void drawOverlayText(void* font, const std::string& text, const ScreenRect& box,
                     const ScreenRect* at = nullptr) {
    const ScreenRect& r = at ? *at : box;
    ScreenRect piece;
    // Pieces are numbered from 1. The text is laid out in the whole box each time and only the
    // clip changes, so the pieces join without a seam; the draw state is restored so that the clip
    // does not leak out.
    for (int n = 1; nextDirtyClipPiece(box.left, box.top, box.right, box.bottom, &piece, n, nullptr); ++n) {
        DrawState saved = saveDrawState();
        clipDrawingTo(piece.left, piece.top, piece.right, piece.bottom);
        if (font)
            Font::drawText(static_cast<Font*>(font), &g_backBuffer, text.c_str(), r.left, r.top,
                           r.right - r.left + 1, r.bottom - r.top + 1, 0, 0, 0, g_clipToDrawRect,
                           g_drawRect.left, g_drawRect.top, g_drawRect.right, g_drawRect.bottom, 1);
        restoreDrawState(saved);
    }
}

ScreenRect cornerBox() {
    const auto* font = static_cast<const Font*>(S.standardFont);
    const int32_t a = font ? font->height : 0, b = font ? font->lineGap : 0;
    int32_t h = int32_t(g_backBuffer.height);
    // The box is 20 text lines high: 19 line steps plus one glyph height. With a screen height of
    // 768, font height 16 and gap 2, it runs from row 406 to 763. Without a font the top lies
    // below the bottom, and addScreenDirtyRect drops the box as empty.
    return {4, h - 19 * (a + b) - a - 4, int32_t(g_backBuffer.width) - 5, h - 5};
}

void drawOverlayTexts() {
    // updateScreen calls this with S.updating set, so the subtitle's rectangle goes to the
    // deferred list. Its area is thus repainted in the following update as long as the subtitle
    // shows.
    if (subtitleShowing()) {
        drawSubtitle();
        const SubtitleBox b = subtitleBox();
        if (b.x == 30)
            addScreenDirtyRect(30, 700, 1024, 748, false);
        else
            addScreenDirtyRect(b.x, b.y, b.x + b.width, b.y + b.height, false);
    }
    // Texts shorter than two characters count as no text, here and in the functions that set them.
    if (S.cornerText.size() >= 2) {
        // The corner text stands on the box's bottom, growing upwards: the box is the bottom of the screen,
        // and a line in its middle would lie across the controls there.
        const ScreenRect box = cornerBox();
        ScreenRect at = box;
        if (auto* font = static_cast<Font*>(S.standardFont))
            at.top = std::max(
                box.top, box.bottom + 1 -
                             Font::textHeight(font, S.cornerText.c_str(), box.right - box.left + 1, nullptr));
        drawOverlayText(S.standardFont, S.cornerText, box, &at);
    }
    if (S.statusText.size() >= 2) drawOverlayText(S.statusFont, S.statusText, kStatusBox);
}

void clearTimedStatusText() {
    S.statusText.clear();
    // Balances the loadFont in showTimedStatusText; the font is held only while a status text is.
    if (S.statusFont) releaseResource(S.statusFont);
    S.statusFont = nullptr;
}

} // namespace

void addScreenDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom, bool presentOnly) {
    if (left > right || top > bottom) return;
    ScreenRect r{left, top, right, bottom};
    // Deferred rectangles are stored unclipped; updateScreen passes them through here again when
    // it ends, and they are clipped then.
    if (S.updating) {
        (presentOnly ? S.deferredPresentOnly : S.deferredDirty).push_back(r);
        return;
    }
    int32_t w = int32_t(g_backBuffer.width), h = int32_t(g_backBuffer.height);
    if (r.right < 0 || r.bottom < 0 || r.left >= w || r.top >= h) return;
    r = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w - 1), std::min(r.bottom, h - 1)};
    std::vector<ScreenRect>& list = presentOnly ? S.presentOnly : S.dirty;
    // An area already inside one entry of its own list adds nothing. The present-only list gets
    // this check but no merging, as its entries are merged when updateScreen moves them to the
    // dirty list.
    for (const ScreenRect& e : list)
        if (contains(e, r)) return;
    list.insert(list.begin(), r);
    if (!presentOnly) mergeHead(list);
}

bool invalidateFocusWindow() {
    return false;
}

void invalidateWholeScreen() {
    addScreenDirtyRect(0, 0, int32_t(g_backBuffer.width) - 1, int32_t(g_backBuffer.height) - 1, false);
}

void redrawWholeScreen() {
    // Besides the repaint, this makes the next presenting update apply the game palette before it
    // presents.
    S.fullRedraw = true;
    invalidateWholeScreen();
}

bool isRectInDirtyList(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // One entry must hold the whole rectangle. An area covered by two neighbouring entries
    // together answers false.
    for (const ScreenRect& e : S.dirty)
        if (contains(e, {left, top, right, bottom})) return true;
    return false;
}

void clearDirtyRects() {
    S.dirty.clear();
    S.presentOnly.clear();
    g_updatePending = false;
}

bool isScreenUpdating() {
    return S.updating;
}

namespace {
// Cuts a piece out where an upper window's frame spans it in one direction, keeping every part on
// either side: a window across the middle of a tall control leaves the part above it and the part below
// it to draw. A window that meets only a corner cuts nothing (it is drawn over afterwards).
void cutUnderWindow(std::vector<ScreenRect>& pieces, const ScreenRect& in) {
    std::vector<ScreenRect> kept;
    for (const ScreenRect& p : pieces) {
        if (!overlaps(in, p)) {
            kept.push_back(p);
            continue;
        }
        // A window on rows 40 to 60 across a piece on rows 0 to 100 leaves rows 0 to 39 and 61 to
        // 100. A window lying inside the piece without reaching opposite sides leaves it whole,
        // like one at a corner.
        const bool coversH = in.left <= p.left && p.right <= in.right;
        const bool coversV = in.top <= p.top && p.bottom <= in.bottom;
        if (coversH && coversV) continue;
        if (coversH) {
            if (p.top < in.top) kept.push_back({p.left, p.top, p.right, in.top - 1});
            if (p.bottom > in.bottom) kept.push_back({p.left, in.bottom + 1, p.right, p.bottom});
        } else if (coversV) {
            if (p.left < in.left) kept.push_back({p.left, p.top, in.left - 1, p.bottom});
            if (p.right > in.right) kept.push_back({in.right + 1, p.top, p.right, p.bottom});
        } else {
            kept.push_back(p);
        }
    }
    pieces.swap(kept);
}
} // namespace

bool nextDirtyClipPiece(int32_t left, int32_t top, int32_t right, int32_t bottom, ScreenRect* out, int n,
                        const Window* window) {
    // Callers pass n = 1, 2, 3 and so on until false. The pieces are worked out afresh on each
    // call, so the dirty list and the windows must not change between calls. With a null window
    // nothing is cut out.
    const ScreenRect r{left, top, right, bottom};
    int count = 0;
    std::vector<ScreenRect> pieces;
    for (const ScreenRect& d : S.dirty) {
        if (!overlaps(r, d)) continue;
        pieces.assign(1, {std::max(r.left, d.left), std::max(r.top, d.top), std::min(r.right, d.right),
                          std::min(r.bottom, d.bottom)});
        for (const Window* u = window ? window->above : nullptr; u && !pieces.empty(); u = u->above)
            if (ScreenRect in; u->hidingRect(in.left, in.top, in.right, in.bottom))
                cutUnderWindow(pieces, in);
        // If the first dirty rectangle gave 2 pieces and the second gives 3, n = 4 arrives here
        // with count 2 and takes the second piece of the second rectangle.
        if (n - count <= int(pieces.size())) {
            *out = pieces[size_t(n - count - 1)];
            return true;
        }
        count += int(pieces.size());
    }
    return false;
}

void paintAllWindows() {
    runIdleHook();
    ++S.updateDepth;
    // Goes from the bottom up so that upper windows land over lower ones. Unlike updateScreen,
    // this neither walks nor clears the dirty list.
    for (Window* w = g_bottomWindow; w; w = w->above)
        w->paint();
    --S.updateDepth;
    runIdleHook();
}

void updateScreen(bool present, bool wholeScreen) {
    runIdleHook();
    if (drawingSwitchedOff() || !g_uiStarted) return;
    // Comes before the suspension test on purpose of order: when updates are suspended, the
    // whole-screen rectangle is still queued for a later one.
    if (wholeScreen) invalidateWholeScreen();
    if (g_refreshSuspended || displayChanging() || S.updating) return;
    S.updating = true;
    // An expired status text is dropped before drawing. S.updating is already set, so the box it
    // occupied is deferred and gets repainted by the next update.
    if (S.statusExpiry && getTickMs() > S.statusExpiry) {
        ++g_refreshSuspended;
        showTimedStatusText("", false, 0);
        --g_refreshSuspended;
        S.statusExpiry = 0;
    }
    ++S.updateDepth;
    if (!S.dirty.empty())
        for (Window* w = g_bottomWindow; w; w = w->above)
            w->repaintDirty();
    drawOverlayTexts();
    if (present) {
        ScreenRect c;
        if (g_cursorManager && g_cursorManager->animationChanged(c.left, c.top, c.right, c.bottom)) {
            S.updating = false; // the cursor's rectangle belongs to this update, not the next
            addScreenDirtyRect(c.left, c.top, c.right, c.bottom, false);
            S.updating = true;
        }
        // Present-only areas join the dirty list after the windows have painted, so they reach the
        // screen without a repaint. S.updating is lowered meanwhile, or they would be deferred.
        // Walking from oldest to newest keeps their order, as each goes to the head, and merging
        // avoids presenting a pixel twice.
        std::vector<ScreenRect> moved;
        moved.swap(S.presentOnly);
        S.updating = false;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            addScreenDirtyRect(it->left, it->top, it->right, it->bottom, false);
        S.updating = true;
        if (S.fullRedraw) {
            S.fullRedraw = false;
            applyPaletteEntries(g_gamePalette);
        }
        for (const ScreenRect& r : S.dirty) {
            if (g_uiSettings && g_uiSettings->outlinePresented) {
                // The counter moves in steps of 2, so c16 runs through the even values 0 to 14 and
                // the colour parts through 16 to 30; neighbouring rectangles get different shades.
                S.outlineColourCounter += 2;
                uint32_t c16 = S.outlineColourCounter % 16;
                uint32_t colour = packColor(16 + c16, 4, 16 + c16);
                drawOnBackBuffer(r.left, r.top, r.right, r.top, colour);
                drawOnBackBuffer(r.right, r.top, r.right, r.bottom, colour);
                drawOnBackBuffer(r.left, r.bottom, r.right, r.bottom, colour);
                drawOnBackBuffer(r.left, r.top, r.left, r.bottom, colour);
            }
            presentScreenRect(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
        }
    }
    // Both lists are emptied even when present is false; the areas were then drawn into the back
    // buffer without being presented.
    S.dirty.clear();
    S.presentOnly.clear();
    --S.updateDepth;
    g_updatePending = false;
    runIdleHook();
    // Must be lowered before the deferred rectangles are added again, otherwise they would go
    // straight back to the deferred lists. They now wait in the normal lists for the next update.
    S.updating = false;
    std::vector<ScreenRect> d, p;
    d.swap(S.deferredDirty);
    p.swap(S.deferredPresentOnly);
    for (const ScreenRect& r : d)
        addScreenDirtyRect(r.left, r.top, r.right, r.bottom, false);
    for (const ScreenRect& r : p)
        addScreenDirtyRect(r.left, r.top, r.right, r.bottom, true);
}

void flushPendingScreenUpdate() {
    // A pending cursor of -1 means no change is waiting. The cursor is set before the update so
    // that the update sees the new one.
    if (g_pendingCursor != -1 && g_cursorManager) g_cursorManager->setCursor(g_pendingCursor);
    g_pendingCursor = -1;
    if (g_updatePending) {
        if (g_updateThroughFrame && g_screenHooks.runGameFrame)
            g_screenHooks.runGameFrame();
        else
            updateScreen(true, false);
    }
    g_updateThroughFrame = false;
}

void redrawControlsOfType(uint32_t mask, int32_t a, int32_t b, int32_t c, int32_t d) {
    for (Window* w = g_bottomWindow; w; w = w->above)
        for (Control* k = w->firstControl; k; k = k->next) {
            // The mask may combine several control kinds. The four numbers reach only map
            // sections; other kinds get a plain refresh, and without an installed hook map
            // sections are passed over.
            if (!(k->rec.typeBit & mask) || !k->isShown()) continue;
            if (k->rec.typeBit == kMapSectionControl) {
                if (g_mapSectionRedraw) g_mapSectionRedraw(k, a, b, c, d);
            } else {
                k->refresh();
            }
        }
}

void redrawAllMapSections() {
    redrawControlsOfType(kMapSectionControl, 0, 0, 9999, 9999);
}

bool isMainMapSectionDirty() {
    const Control* main = findMainMapSection();
    if (!main) return false;
    const int32_t x = main->screenX(), y = main->screenY();
    // Rectangles are inclusive, hence the -1 on both far edges.
    return isRectInDirtyList(x, y, x + main->rec.width - 1, y + main->rec.height - 1);
}

void requestControlRefresh() {
    UiEvent ev{};
    ev.type = CMD_RESCALE_RADAR;
    routeEvent(&ev);
}

uint32_t showHelpMessage(const char* text, int32_t priority, bool noUpdate, bool sticky, uint32_t ownerTag) {
    if (!text) text = "";
    if (drawingSwitchedOff() || g_helpSuppressCount > 0) return 0;
    uint32_t now = getTickMs();
    // A lower priority loses only while the held message is alive; an equal one replaces it. A
    // message shown at tick 1000 has expiry 3000: a weaker one is refused at 2000 and accepted at
    // 3000. Expiry decides only this contest and does not wipe the text from the line.
    if (S.helpHeld && priority < S.helpPriority && S.helpExpiry > now) return 0;
    // Repeating the held text renews its priority and life but leaves its owner as it was.
    if (S.helpHeld && S.helpText == text) {
        S.helpPriority = priority;
        S.helpExpiry = now + kHelpLife;
    } else {
        S.helpHeld = true;
        S.helpText = text;
        S.helpPriority = priority;
        S.helpOwner = ownerTag;
        S.helpExpiry = now + (sticky ? kStickyHelpLife : kHelpLife);
        // An empty or all-blank text clears the line, so it is given one tick of life and does not
        // block the next message.
        if (S.helpText.find_first_not_of(' ') == std::string::npos) S.helpExpiry = now + 1;
    }
    const Window* top = g_topWindow;
    // The message goes to the topmost window that has a help line. The pointer sent refers to
    // S.helpText, whose contents the next different message replaces.
    while (top && top->helpLineControlId < 1)
        top = top->below;
    if (top)
        routeEventArgs(CMD_SET_TEXT, uintptr_t(top->helpLineControlId),
                       reinterpret_cast<uintptr_t>(S.helpText.c_str()), 0);
    if (noUpdate) return 1;
    updateScreen(true, false);
    return 0;
}

void expireHelpMessage(uint32_t ownerTag) {
    // Moves the expiry into the past so that any priority may replace the message; the text itself
    // stays on the line until then.
    if (S.helpHeld && S.helpOwner == ownerTag) S.helpExpiry = getTickMs() - 1;
}

void suppressHelpMessages() {
    // The line is blanked before the counter rises, because showHelpMessage refuses everything
    // while it is above 0. Nested calls only count, and each needs its own allowHelpMessages.
    if (g_helpSuppressCount == 0) showHelpMessage("", 9999, false, false, 0);
    ++g_helpSuppressCount;
}

void allowHelpMessages() {
    if (g_helpSuppressCount > 0) --g_helpSuppressCount;
}

void showTimedStatusText(const char* text, bool updateNow, uint32_t durationMs) {
    if (!g_uiStarted || S.statusBusy) return;
    S.statusBusy = true;
    // The text is copied before the old one is cleared, since the caller may pass a pointer into
    // the stored status text.
    std::string t = text ? text : "";
    clearTimedStatusText();
    if (t.size() >= 2) {
        S.statusText = t;
        S.statusFont = loadFont(kStatusFont);
    }
    addScreenDirtyRect(kStatusBox.left, kStatusBox.top, kStatusBox.right, kStatusBox.bottom, false);
    if (updateNow) updateScreen(true, false);
    // Set after the update, which still sees the previous expiry. If that has passed, the clearing
    // call made inside updateScreen returns at once because statusBusy is set, and the new text
    // survives.
    S.statusExpiry = durationMs ? getTickMs() + durationMs : 0;
    S.statusBusy = false;
}

void showCornerText(const char* text, bool updateNow) {
    if (S.cornerBusy) return;
    // Keeps a call made from within the update below from replacing the text halfway.
    S.cornerBusy = true;
    std::string t = text ? text : "";
    S.cornerText = t.size() >= 2 ? t : std::string();
    ScreenRect box = cornerBox();
    addScreenDirtyRect(box.left, box.top, box.right, box.bottom, false);
    if (updateNow) updateScreen(true, false);
    S.cornerBusy = false;
}

uint32_t takeScreenShotNumber() {
    return S.screenShotCounter++;
}

void saveScreenShot(int mode) {
    char digits[4];
    // Three digits and the terminator fill the buffer exactly; the remainder keeps it so, and shot
    // 1000 is numbered 000.
    std::snprintf(digits, sizeof digits, "%03u", takeScreenShotNumber() % 1000);
    writePcxScreenshot(formatMessage(getText(mode ? 10 : 11), digits), g_backBuffer, mode != 0, 0, 0,
                       int32_t(g_backBuffer.width), int32_t(g_backBuffer.height));
}

const std::vector<ScreenRect>& dirtyRects() {
    return S.dirty;
}
const std::vector<ScreenRect>& presentOnlyRects() {
    return S.presentOnly;
}
const std::string* heldHelpMessage() {
    // Null when no message has been held since the start or stop. An expired message is still
    // returned, as expiry does not drop it.
    return S.helpHeld ? &S.helpText : nullptr;
}
const std::string& timedStatusText() {
    return S.statusText;
}
const std::string& cornerText() {
    return S.cornerText;
}

void startScreenUpdate() {
    // Updates begin suspended: rectangles gather in the lists, but updateScreen draws nothing
    // until the counter is brought back to 0.
    g_refreshSuspended = 1;
    S.standardFont = loadFont(kStandardFont);
}

void stopScreenUpdate() {
    S.dirty.clear();
    S.presentOnly.clear();
    S.deferredDirty.clear();
    S.deferredPresentOnly.clear();
    g_updatePending = false;
    S.helpHeld = false;
    S.helpText.clear();
    S.cornerText.clear();
    // Releases the font loaded by startScreenUpdate; the status font goes with
    // clearTimedStatusText below.
    if (S.standardFont) releaseResource(S.standardFont);
    S.standardFont = nullptr;
    clearTimedStatusText();
    S.statusExpiry = 0;
}

void resetScreenUpdateState() {
    // Overwrites the font pointers without releasing them, so stopScreenUpdate has to run first if
    // fonts are loaded. Of the screen hooks, only runGameFrame is cleared.
    S = ScreenUpdateState{};
    g_refreshSuspended = 0;
    g_updatePending = false;
    g_updateThroughFrame = false;
    g_helpSuppressCount = 0;
    g_screenHooks.runGameFrame = nullptr;
    g_mapSectionRedraw = nullptr;
}
