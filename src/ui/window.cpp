/*
 * Builds a window from its layout, keeps its controls in a list sorted by layer, and passes events
 * and painting through that list. Events run from the last control to the first and painting runs
 * the other way, so the control drawn on top is asked first. Windows are also linked into a stack
 * shared through g_bottomWindow and g_topWindow, which a window must leave before it is cleared or
 * destroyed. Changes of place or visibility mark screen rectangles dirty, and the drawing follows
 * in a later screen update or one asked for at once.
 */
#include "ui/window.h"

#include "engine/bitmap.h"
#include "engine/fatal.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/main_window.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/ui_settings.h"
#include "ui/control.h"
#include "ui/control_texts.h"
#include "ui/screen_update.h"
#include "ui/win_layout.h"
#include "ui/window_manager.h"

#include <algorithm>

namespace {
constexpr uint32_t kFrameDebugColour = 0x2222;
constexpr uint32_t kShortReadText = 2935;
constexpr uint32_t kSetCaption = 124;
constexpr uint32_t kSetHelpText = 125;

void runIdleHook() {
    if (g_engineHooks.idle) g_engineHooks.idle();
}

// A window record that is cleared or destroyed while on the stack leaves it first, so the stack
// never points at a dead or cleared window.
void takeOffStack(Window* window) {
    // The stack is searched because null links do not tell a lone window on the stack from one
    // that is not on it. Only a window found there has its neighbours, or the bottom and top
    // pointers, relinked.
    for (Window* w = g_bottomWindow; w; w = w->above)
        if (w == window) {
            (window->below ? window->below->above : g_bottomWindow) = window->above;
            (window->above ? window->above->below : g_topWindow) = window->below;
            break;
        }
    window->above = window->below = nullptr;
}
} // namespace

Window::~Window() {
    takeOffStack(this);
    // lastControl is read afresh each time, as deleting one control may take others with it.
    while (lastControl)
        removeControl(lastControl);
    freeImages();
}

void Window::init() {
    // Must come before the links are cleared below, or the neighbours would still point here.
    takeOffStack(this);
    while (lastControl)
        removeControl(lastControl);
    freeImages();
    flagByte = 0;
    x = y = w = h = originX = originY = originW = originH = 0;
    frameX = frameY = frameW = frameH = 0;
    movable = helpLineControlId = 0;
    headerWord = 0;
    layer = 1;
    shown = 0;
    above = below = nullptr;
    layoutWidth = layoutHeight = 0;
    tag = 0;
}

Window* Window::loadLayout(int32_t px, int32_t py, const char* layoutName) {
    std::optional<std::vector<uint8_t>> bytes = readWholePackItem(layoutName);
    if (!bytes) return nullptr; // the pack layer has stopped the program

    // Parsed into a local, so a bad layout is reported before anything in this window has been
    // replaced.
    WinLayout layout;
    std::string error;
    if (!parseWinLayout(bytes->data(), bytes->size(), layout, error)) {
        std::string text = std::string(getText(kShortReadText)) + " (" + layoutName + ": " + error + ")";
        shutDown(text.c_str());
        return nullptr;
    }
    buildFromLayout(px, py, layout);
    // The texts go in after the build because they are delivered as events to controls, which must
    // exist by then. Each matching row names a control id and sets either its caption or its help
    // text.
    int index = controlTextIndexForLayout(layoutName);
    for (const ControlTextRow& row : controlTextRows()) {
        if (row.layoutIndex != index) continue;
        UiEvent ev{};
        ev.type = row.kind == 0 ? kSetCaption : kSetHelpText;
        ev.p1 = row.controlId;
        ev.p2 = reinterpret_cast<uintptr_t>(getText(row.textNumber));
        handleEvent(&ev);
    }
    return this;
}

void Window::buildFromLayout(int32_t px, int32_t py, const WinLayout& layout) {
    // A counter rather than a flag, so suspensions can nest; each increment needs its decrement on
    // the way out.
    ++g_refreshSuspended;
    init();
    const WinHeader& hd = layout.header;
    flagByte = hd.flagByte;
    frameX = hd.frameX;
    frameY = hd.frameY;
    frameW = hd.frameW;
    frameH = hd.frameH;
    movable = hd.movable;
    helpLineControlId = hd.helpLineControlId;
    headerWord = hd.headerWord;
    imageSetName = layout.imageSetName;
    if (imageSetName && !imageSetName->empty()) imageSet = loadImageSet(imageSetName->c_str());
    // The place comes from the caller, the size from the layout. layoutWidth and layoutHeight keep
    // that size for later resizes, while w and h may change.
    x = originX = px;
    y = originY = py;
    w = originW = layoutWidth = hd.w;
    h = originH = layoutHeight = hd.h;
    for (const WinControlEntry& e : layout.controls) {
        Control* c = createControlFromEntry(e);
        if (!c) continue;
        c->helpText = e.helpText.value_or("");
        c->helpTopic = e.helpTopic.value_or("");
        c->imageSetName = e.imageSetName;
        // Loaded only if creating the control has not already supplied an image set, which would
        // otherwise be overwritten.
        if (!c->imageSet && c->imageSetName && !c->imageSetName->empty())
            c->imageSet = loadImageSet(c->imageSetName->c_str());
        addControl(c);
    }
    --g_refreshSuspended;
}

void Window::freeImages() {
    imageSetName.reset();
    if (imageSet) releaseResource(imageSet);
    imageSet = nullptr;
}

void Window::setLayer(int32_t newLayer, bool show, uint32_t newTag) {
    layer = newLayer;
    tag = newTag;
    // Can show a window but not hide one: with show false the present visibility stays. The place
    // in the stack is not changed here either.
    if (show && !shown) {
        shown = 1;
        invalidate();
    }
}

void Window::setShown(bool value) {
    if (bool(shown) == value) return;
    shown = value;
    // A hidden window's control must not go on looking hovered, so its inside state is dropped.
    if (!value && g_hoveredControl && g_hoveredControl->window == this)
        g_hoveredControl->clearState(kStateInside);
    invalidate();
}

void Window::invalidate() {
    // The corners are inclusive: x = 10 with w = 100 marks columns 10 to 109.
    addScreenDirtyRect(x, y, x + w - 1, y + h - 1, false);
}

Control* Window::findControl(uint32_t id) const {
    for (Control* c = firstControl; c; c = c->next)
        if (c->rec.id == id) return c;
    return nullptr;
}

void Window::addControl(Control* c) {
    c->attachToWindow(this);
    // Walks back past higher layers only, so a control goes after those of its own layer and is
    // painted over them. Adding layer 1 to layers 0, 1, 3 puts it between the 1 and the 3.
    Control* after = lastControl;
    while (after && after->rec.layer > c->rec.layer)
        after = after->prev;
    c->prev = after;
    c->next = after ? after->next : firstControl;
    (c->next ? c->next->prev : lastControl) = c;
    (after ? after->next : firstControl) = c;
}

void Window::unlinkControl(Control* c) {
    (c->prev ? c->prev->next : firstControl) = c->next;
    (c->next ? c->next->prev : lastControl) = c->prev;
    c->prev = c->next = nullptr;
}

void Window::removeControl(Control* c) {
    if (!c) return;
    // Detached while still linked, then unlinked, then deleted, so the list never holds a freed
    // control.
    c->detach();
    unlinkControl(c);
    delete c;
}

// Both ids are included, and only direct children of parentControl match; null selects the
// controls without a parent.
void Window::removeControls(uint32_t firstId, uint32_t lastId, const Control* parentControl) {
    if (lastId == kRemoveFirstOnly) lastId = firstId;
    // Start over after each removal: a kind's destructor may take its own children with it.
    for (;;) {
        Control* c = firstControl;
        while (c && !(c->rec.id >= firstId && c->rec.id <= lastId && c->parent == parentControl))
            c = c->next;
        if (!c) return;
        removeControl(c);
    }
}

void Window::destroyControls(bool updateNow) {
    invalidate();
    // Controls without a parent go first, so that they can take their children along. The walk
    // restarts at the head after each removal because the next control may be gone too.
    for (Control* c = firstControl; c;) {
        if (c->parent) {
            c = c->next;
            continue;
        }
        removeControl(c);
        c = firstControl;
    }
    // Children a maker left behind would point at a dead parent.
    while (Control* c = firstControl) {
        c->parent = nullptr;
        removeControl(c);
    }
    if (updateNow) updateScreen(true, false);
}

void Window::moveTo(int32_t nx, int32_t ny, int32_t nw, int32_t nh, bool updateNow) {
    // Marked dirty here at the old place and again below at the new one, so that what the window
    // uncovers is redrawn as well.
    invalidate();
    bool sizeChanged = (nw != -1 && nw != w) || (nh != -1 && nh != h);
    // -1 means keep the present value, for the place as for the size.
    if (nx != -1) x = nx;
    if (ny != -1) y = ny;
    if (nw != -1) w = nw;
    if (nh != -1) h = nh;
    saveRect();
    invalidate();
    if (sizeChanged)
        for (Control* c = firstControl; c; c = c->next)
            c->onWindowResized(layoutWidth, layoutHeight, w, h);
    if (updateNow) updateScreen(true, false);
}

uint32_t Window::sendEvent(uint32_t type, uintptr_t p1, uintptr_t p2, uintptr_t p3) {
    UiEvent ev{};
    ev.type = type;
    ev.p1 = p1;
    ev.p2 = p2;
    ev.p3 = p3;
    return handleEvent(&ev);
}

uint32_t Window::handleEvent(UiEvent* ev) {
    bool key = ev->type == EV_KEY_DOWN || ev->type == EV_KEY_UP;
    if (!(g_keyBlockFlag && key)) {
        for (Control* c = lastControl; c;) {
            // Fetched before the call, since a handler may remove its own control.
            Control* lower = c->prev;
            // 0 means the event was used up and stops the walk; 1 at the end means nobody took it.
            if (c->handleEvent(ev) == 0) return 0;
            c = lower;
        }
    }
    if (ev->type != EV_LEFT_DOWN || !shown) return 1;
    int32_t rx = ev->x - x, ry = ev->y - y;
    // The first column and row do not count: with w = 100, rx from 1 to 99 can start a drag.
    if (rx < 1 || ry < 1 || rx >= w || ry >= h || !movable) return 1;
    Control* t = ev->target;
    if (!t || t->window != this || t->rec.typeBit != kPictureControl || (t->rec.options & kOptNoWindowDrag))
        return 1;
    return dragByPicture(ev);
}

uint32_t Window::dragByPicture(UiEvent* ev) {
    // The grip point stays under the cursor: a window at x = 100 pressed at 130 has offX 30, and a
    // move to 250 puts it at 220.
    const int32_t offX = ev->x - x, offY = ev->y - y;
    for (;;) {
        runIdleHook();
        // The loop holds control until the button is released and reuses the caller's event, which
        // ends up as that release.
        waitForEvent(ev);
        if (ev->type == EV_LEFT_UP) break;
        if (ev->type == EV_MOUSE_MOVE) {
            // The cursor is held inside the back buffer, so the grip point cannot leave the
            // screen.
            int32_t mx = std::clamp(ev->x, 0, int32_t(g_backBuffer.width) - 1);
            int32_t my = std::clamp(ev->y, 0, int32_t(g_backBuffer.height) - 1);
            moveTo(mx - offX, my - offY, -1, -1, true);
        }
        pumpWindowMessages();
    }
    return 0;
}

void Window::paint() {
    if (!shown) return;
    runIdleHook();
    // First to last is lowest layer first, so higher layers cover lower ones.
    for (Control* c = firstControl; c; c = c->next)
        c->paint();
    drawFrame();
}

void Window::repaintDirty() {
    if (!shown) return;
    runIdleHook();
    for (Control* c = firstControl; c; c = c->next)
        c->repaintDirty();
    drawFrame();
}

void Window::drawFrame() {
    if (g_uiSettings && g_uiSettings->drawWindowFrames)
        frameOnBackBuffer(x + frameX, y + frameY, frameW, frameH, kFrameDebugColour);
}

void Window::saveRect() {
    originX = x;
    originY = y;
    originW = w;
    originH = h;
}

// A box made shorter than its layout (the compact help box) keeps the layout's frame, but draws nothing
// below its new edge: what lies there must still be drawn by the windows beneath.
bool Window::hidingRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
    // The result is the frame cut to the present box, with inclusive edges. With y = 100, h = 48,
    // frameY = 0 and frameH = 200 the bottom is 147, not 299. An empty overlap returns false.
    left = x + std::max(frameX, 0);
    top = y + std::max(frameY, 0);
    right = x + std::min(frameX + frameW, w) - 1;
    bottom = y + std::min(frameY + frameH, h) - 1;
    return left <= right && top <= bottom;
}

bool Window::isRectUnderWindowAbove(int32_t rx, int32_t ry, int32_t rw, int32_t rh) const {
    // A single window has to cover the whole rectangle: two that cover half each do not count, and
    // the answer is then false.
    for (const Window* u = above; u; u = u->above) {
        int32_t l, t, r, b;
        if (u->hidingRect(l, t, r, b) && l <= rx && t <= ry && rx + rw - 1 <= r && ry + rh - 1 <= b)
            return true;
    }
    return false;
}
