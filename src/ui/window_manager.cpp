/*
 * Keeps the windows in a doubly linked stack ordered by layer and carries input events from the
 * queue to them, topmost first. waitForEvent takes an event off the queue, dispatchInputEvent and
 * routeEvent offer it to the capture control, the windows and then the game's hooks, and
 * runModalWindow runs a nested loop that can confine events to one window. Handlers share one
 * convention: 0 means the event is used up, while 1 together with a changed event asks for the new
 * event to be routed afresh. Calls to initUi and shutdownUi are counted in pairs.
 */
#include "ui/window_manager.h"

#include "engine/bitmap.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/main_window.h"
#include "engine/settings.h"
#include "engine/startup.h"
#include "engine/timing.h"
#include "engine/ui_settings.h"
#include "ui/control.h"
#include "ui/control_kinds.h"
#include "ui/cursor.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"

#include <bitset>

Window* g_bottomWindow = nullptr;
Window* g_topWindow = nullptr;
Control* g_captureControl = nullptr;
Control* g_hoveredControl = nullptr;
Control* g_pressedControl = nullptr;
int32_t g_modalDepth = 0;
int32_t g_pendingCursor = -1;
uint16_t g_mainViewId = 0;
bool g_keyBlockFlag = false;
bool g_uiStarted = false;

namespace {
int g_uiStartCount = 0;
Control* g_mainMapSection = nullptr;
std::bitset<kDynamicIdCount> g_dynamicIds;
constexpr uint32_t kModalLayer = 1;

void runIdleHook() {
    if (g_engineHooks.idle) g_engineHooks.idle();
}

uint32_t runDefaultHandler(UiEvent* ev) {
    return g_screenHooks.defaultEventHandler ? g_screenHooks.defaultEventHandler(ev) : 1;
}
} // namespace

void initUi() {
    // Only the outermost call does the work. The settings must exist before createCursorManager
    // below, which is passed one of them.
    if (g_uiStartCount++ > 0) return;
    // The options file, read before the toolkit starts, already holds the record: its words stay.
    if (!g_uiSettings || !g_uiSettings->valid) initUiSettings();
    engineStartup();
    // Layouts name their controls by kind: the kinds' makers go in before any window is built.
    installControlKinds();
    createCursorManager(g_uiSettings->softwareCursor != 0);
    g_dynamicIds.reset();
    g_engineHooks.shutdown = shutdownUi;
    g_backBuffer.kind = Bitmap::kPlain;
    g_backBuffer.x = g_backBuffer.y = 0;
    startScreenUpdate();
    g_uiStarted = true;
}

void shutdownUi() {
    // An unmatched call returns before the count is touched, so it cannot drop below zero. After
    // two initUi calls the first shutdownUi only lowers 2 to 1.
    if (g_uiStartCount <= 0 || --g_uiStartCount > 0) return;
    destroyCursorManager();
    if (g_uiStarted) {
        // Takes windows off from the top, destroying their controls but not the Window objects,
        // which stay with their owners. Screen updating is stopped after the loop because each
        // round still calls updateScreen.
        while (Window* w = g_topWindow) {
            w->destroyControls(false);
            g_topWindow = w->below;
            (g_topWindow ? g_topWindow->above : g_bottomWindow) = nullptr;
            w->above = w->below = nullptr;
            updateScreen(true, false);
        }
        stopScreenUpdate();
        g_uiStarted = false;
    }
    freeUiSettings();
    engineShutdown();
}

namespace {
bool isOnStack(const Window* window) {
    for (const Window* w = g_bottomWindow; w; w = w->above)
        if (w == window) return true;
    return false;
}

void unlinkWindow(Window* window) {
    // The only window on a stack has two null links, just like a window off the stack, so the walk
    // is what tells them apart. Without it, unlinking an off-stack window would set both ends of
    // the stack to null.
    if (isOnStack(window)) {
        (window->below ? window->below->above : g_bottomWindow) = window->above;
        (window->above ? window->above->below : g_topWindow) = window->below;
    }
    window->above = window->below = nullptr;
}
} // namespace

void addWindowToStack(Window* window, int32_t layer, bool show, uint32_t tag) {
    unlinkWindow(window); // a window put on the stack twice would link into a loop
    window->setLayer(layer, show, tag);
    Window* below = g_topWindow;
    // Stops at the first window whose layer is not higher, so the new one goes above its equals:
    // with layers 1, 1, 3 from the bottom, another 1 lands just under the 3.
    while (below && below->layer > layer)
        below = below->below;
    window->below = below;
    window->above = below ? below->above : g_bottomWindow;
    (window->above ? window->above->below : g_topWindow) = window;
    (below ? below->above : g_bottomWindow) = window;
}

void closeWindow(Window* window) {
    window->destroyControls(false);
    unlinkWindow(window);
    updateScreen(true, false);
}

// Searches from the top, so when two windows hold the same id the upper one's control is returned.
Control* findControlInAnyWindow(uint32_t id) {
    for (Window* w = g_topWindow; w; w = w->below)
        if (Control* c = w->findControl(id)) return c;
    return nullptr;
}

// A hit is cached until forgetMainMapSection or a reset clears it; a miss is not, so the next call
// searches again.
Control* findMainMapSection() {
    if (g_mainMapSection) return g_mainMapSection;
    for (Window* w = g_bottomWindow; w; w = w->above)
        for (Control* c = w->firstControl; c; c = c->next)
            if (c->rec.typeBit == kMapSectionControl && c->rec.id == g_mainViewId)
                return g_mainMapSection = c;
    return nullptr;
}

void forgetMainMapSection(const Control* section) {
    if (g_mainMapSection == section) g_mainMapSection = nullptr;
}

void clearStateOnAllControls(uint16_t bits) {
    for (Window* w = g_bottomWindow; w; w = w->above)
        for (Control* c = w->firstControl; c; c = c->next)
            c->clearState(bits);
}

uint32_t routeEvent(UiEvent* ev) {
    for (;;) {
        if (g_captureControl && g_captureControl->handleEvent(ev) == 0) return 0;
        // Taken after the capture control has run, so only a change made by a window sends the
        // event back to the top.
        UiEvent copy = *ev;
        bool again = false;
        // The link to the next window is read after the handler returns, so a handler that deletes
        // its window must not let the walk go on: it has to return 0 or have the event rerouted.
        for (Window* w = g_topWindow; w; w = w->below) {
            uint32_t r = w->handleEvent(ev);
            if (r == 0) return 0;
            if (r == 1 && !sameEvent(*ev, copy)) {
                again = true;
                break;
            }
        }
        if (!again) return runDefaultHandler(ev);
    }
}

uint32_t routeEventArgs(uint32_t type, uintptr_t p1, uintptr_t p2, uintptr_t p3) {
    UiEvent ev{};
    ev.type = type;
    ev.p1 = p1;
    ev.p2 = p2;
    ev.p3 = p3;
    return routeEvent(&ev);
}

uint32_t dispatchInputEvent(UiEvent* ev) {
    for (;;) {
        UiEvent a = *ev;
        uint32_t r = routeEvent(ev);
        if (r == 0) return 0;
        if (r == 1 && !sameEvent(*ev, a)) continue;
        // The screen dispatcher is asked only once routing has left the event unused and asks for
        // no new round. If it rewrites the event and returns 1, the new event goes through the
        // windows first.
        r = g_screenHooks.screenDispatcher ? g_screenHooks.screenDispatcher(ev) : 1;
        if (r == 0) return 0;
        if (r != 1 || sameEvent(*ev, a)) return 1;
    }
}

void waitForEvent(UiEvent* out) {
    UiEvent ev;
    // Drops events that the command key handler uses up. EV_NULL ends the loop without asking it,
    // so callers do get null events and can do idle work.
    do {
        popInputEvent(ev);
    } while (ev.type != EV_NULL && g_screenHooks.commandKeyHandler &&
             g_screenHooks.commandKeyHandler(&ev) == 0);
    if (ev.type == EV_MOUSE_MOVE && g_cursorManager) {
        g_cursorManager->followMouse();
        if (g_softwareCursorCount) g_cursorManager->drawSoftwareCursor(false);
    }
    *out = ev;
}

bool waitForDragEvent(UiEvent* out) {
    waitForEvent(out);
    pumpWindowMessages();
    if (out->type == EV_LEFT_UP) return false;
    // A null event continues the drag only while the modifiers still show the left button held.
    return out->type != EV_NULL || (g_inputModifiers & MOD_LEFT_BUTTON);
}

// Returns p1 of the EV_END_MODAL event, or 0 on a timeout. The window is put on the stack but not
// taken off again, so closing it is left to others.
uint32_t runModalWindow(Window* window, UiEventHandler callback, uint32_t tag, uint32_t editControlId,
                        bool keepSuspension, uint32_t timeoutMs) {
    const uint32_t start = getTickMs();
    ++g_modalDepth;
    int32_t savedSuspension = g_refreshSuspended;
    if (!keepSuspension) g_refreshSuspended = 0;
    if (window) {
        addWindowToStack(window, kModalLayer, true, tag);
        updateScreen(true, false);
    }
    uint32_t result = 0;
    for (;;) {
        pumpWindowMessages();
        UiEvent ev{};
        if (!editControlId) waitForEvent(&ev);
        // Kept because handlers may rewrite the event, while the timeout depends on what the user
        // really did.
        const uint32_t fetchedType = ev.type;
        const bool userActed =
            fetchedType == EV_KEY_DOWN || fetchedType == EV_LEFT_DOWN || fetchedType == EV_RIGHT_DOWN;
        uint32_t r;
        for (;;) {
            UiEvent before = ev;
            // Edit mode fetches no event: the text control's edit() runs to its end, then a fresh
            // EV_END_MODAL leaves the loop before the callback is reached.
            if (editControlId) {
                if (Control* c = findControlInAnyWindow(editControlId)) {
                    if (timeoutMs)
                        c->rec.options |= kOptEditTimed;
                    else
                        c->rec.options &= ~kOptEditTimed;
                    if (auto* text = dynamic_cast<TextControl*>(c)) text->edit();
                }
                editControlId = 0;
                ev = UiEvent{};
                ev.type = EV_END_MODAL;
                r = 1;
            } else {
                r = g_captureControl ? g_captureControl->handleEvent(&ev) : 1;
                // With a window given, the windows below it get no events from here; without one
                // the whole stack is served.
                if (r != 0) r = window ? window->handleEvent(&ev) : routeEvent(&ev);
            }
            if (!(r == 1 && !sameEvent(before, ev)) || ev.type == EV_END_MODAL) break;
        }
        // One key press or click cancels the timeout for the rest of the loop.
        if (userActed) timeoutMs = 0;
        if (ev.type == EV_END_MODAL) {
            result = uint32_t(ev.p1);
            break;
        }
        flushPendingScreenUpdate();
        if (ev.type == EV_MENU_COMMAND)
            r = dispatchInputEvent(&ev);
        else if (callback)
            r = callback(&ev);
        if (r != 1 && userActed) timeoutMs = 0;
        // The callback can also end the loop, by turning the event into EV_END_MODAL.
        if (ev.type == EV_END_MODAL) {
            result = uint32_t(ev.p1);
            break;
        }
        if (timeoutMs && getTickMs() - start > timeoutMs) {
            result = 0;
            break;
        }
        runDefaultHandler(&ev);
        runIdleHook();
    }
    --g_modalDepth;
    if (!keepSuspension) g_refreshSuspended = savedSuspension;
    return result;
}

// Hands out the lowest free id, 60000 to 60999, so a freed id is soon used again. 0 means that the
// pool is exhausted.
uint16_t allocDynamicControlId() {
    for (uint16_t i = 0; i < kDynamicIdCount; ++i)
        if (!g_dynamicIds[i]) {
            g_dynamicIds[i] = true;
            return uint16_t(kFirstDynamicId + i);
        }
    return 0;
}

void freeDynamicControlId(uint32_t id) {
    // Ids outside the pool are ignored, so the id of a control with a fixed number may be passed
    // too.
    if (id >= kFirstDynamicId && id < uint32_t(kFirstDynamicId) + kDynamicIdCount)
        g_dynamicIds[id - kFirstDynamicId] = false;
}

// Drops the pointers without destroying the windows or controls behind them.
void resetWindowManagerState() {
    g_screenHooks.defaultEventHandler = g_screenHooks.screenDispatcher = g_screenHooks.commandKeyHandler =
        nullptr;
    g_bottomWindow = g_topWindow = nullptr;
    g_captureControl = g_hoveredControl = g_pressedControl = nullptr;
    g_modalDepth = 0;
    g_pendingCursor = -1;
    g_mainViewId = 0;
    g_keyBlockFlag = false;
    g_uiStarted = false;
    freeUiSettings();
    g_uiStartCount = 0;
    g_mainMapSection = nullptr;
    g_dynamicIds.reset();
    resetScreenUpdateState();
}
