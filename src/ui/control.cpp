/*
 * Gives every control its shared behaviour: state and enable bits, hover and press tracking, hit
 * tests, dirty-area repainting and the default answer to events and commands. Input arrives at
 * handleEvent(), which tests the point and changes bits through setState() and clearState(); these
 * in turn mark the screen area dirty and call the virtual hooks. At most one control is recorded
 * as hovered and one as pressed, in globals that the destructor must clear. Kinds override the
 * hooks and fall back on this handler, and the factory at the end picks the kind from its type
 * bit.
 */
#include "ui/control.h"

#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/image_set.h"
#include "engine/resource_cache.h"
#include "ui/control_commands.h"
#include "ui/control_kinds.h"
#include "ui/cursor.h"
#include "ui/screen_update.h"
#include "ui/win_layout.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <strings.h>

// Indexed by controlKindIndex(); an empty slot makes createControlFromEntry() build a plain
// Control.
ControlFactory g_controlFactories[10] = {};

namespace {
constexpr int kStandardFont = 2;
constexpr uint32_t kMarker16 = 0xFE01;
constexpr uint32_t kMarker8 = 254;

// Commands carry function pointers as integers. Nothing checks the type, so the sender must pass a
// function of exactly the signature the command expects.
template <class Fn> Fn asCallback(uintptr_t p) {
    return reinterpret_cast<Fn>(p);
}
const char* asText(uintptr_t p) {
    return reinterpret_cast<const char*>(p);
}
} // namespace

Control::Control() = default;

Control::Control(const ControlRecord* record) {
    rec = *record;
    // The help texts get copies of their own, with null becoming empty text, because rec keeps
    // only the caller's pointers.
    helpText = record->helpText ? record->helpText : "";
    helpTopic = record->helpTopic ? record->helpTopic : "";
    parent = record->parent;
    setImageSetName(record->imageSetName);
    loadFontFromRecord();
    initialX = rec.x;
    initialY = rec.y;
    initialWidth = rec.width;
    initialHeight = rec.height;
    initialId = rec.id;
}

void Control::initFromRecord(const ControlRecord* record) {
    rec = *record;
    // Unlike the constructor, this takes neither help texts nor an image set name from the record;
    // they have to be set afterwards. A font already held is kept.
    helpText.clear();
    helpTopic.clear();
    imageSetName.reset();
    parent = record->parent;
    if (!font) loadFontFromRecord();
    initialX = rec.x;
    initialY = rec.y;
    initialWidth = rec.width;
    initialHeight = rec.height;
    initialId = rec.id;
    enable = kEnableVisible | kEnableInput;
    state = kStateShown | kStateActive;
}

Control::~Control() {
    // Must come first, while the control's window and geometry can still tell which area to
    // repaint.
    if (isShown()) invalidate();
    // These globals hold plain pointers, so one left behind would point at a destroyed control.
    if (g_hoveredControl == this) g_hoveredControl = nullptr;
    if (g_pressedControl == this) g_pressedControl = nullptr;
    if (g_captureControl == this) g_captureControl = nullptr;
    if (font) releaseResource(font);
    if (imageSet) releaseResource(imageSet);
}

void Control::loadFontFromRecord() {
    // The default is written back to rec, so rec.font names the font really loaded.
    if (rec.font == 0) rec.font = kStandardFont;
    font = loadFont(rec.font);
}

void Control::setImageSetName(const char* name) {
    if (name)
        imageSetName = name;
    else
        imageSetName.reset();
    if (imageSet) releaseResource(imageSet);
    // Null and an empty name both leave no image set, but an empty name is still stored, and
    // CMD_CHANGE_IMAGE_SET tells the two apart.
    imageSet = imageSetName && !imageSetName->empty() ? loadImageSet(imageSetName->c_str()) : nullptr;
}

void Control::setHelpText(const char* text) {
    helpText = text ? text : "";
    // The message for the hovered control is already showing, so it is replaced at once and not on
    // the next entry.
    if (g_hoveredControl == this) showHelpMessage(helpText.c_str(), 1, false, true, uint32_t(-1));
}

void Control::attachToWindow(Window* w) {
    // Set before onAttached() so that an override can already use the window.
    window = w;
    onAttached();
}

void Control::detach() {
    // Goes through clearState() so that a control still shown gets its onMouseLeave() and gives up
    // the hover.
    if (state & kStateInside) clearState(kStateInside);
    if (font) releaseResource(font);
    // Cleared so that the destructor doesn't release the font a second time.
    font = nullptr;
    onDetachedHook();
}

int32_t Control::screenX() const {
    // rec.x counts from the window's origin: origin 100 and rec.x 20 give 120. Without a window
    // the origin is taken as 0.
    return (window ? window->originX : 0) + rec.x;
}
int32_t Control::screenY() const {
    return (window ? window->originY : 0) + rec.y;
}

bool Control::isShown() const {
    // A hidden parent hides its children at any depth. While drawing is switched off nothing
    // counts as shown, so refresh() does nothing then.
    return (state & kStateShown) && (enable & kEnableVisible) && window && window->shown &&
           (!parent || parent->isShown()) && !drawingSwitchedOff();
}

bool Control::isActive() const {
    // Needs both the state bits and the enable bits, here and in each parent. Unlike isShown() it
    // doesn't ask whether drawing is switched off.
    return (state & kStateShown) && (state & kStateActive) && (enable & kEnableVisible) &&
           (enable & kEnableInput) && window && window->shown && (!parent || parent->isActive());
}

void Control::invalidate() {
    int32_t sx = screenX(), sy = screenY();
    // The far edges are inclusive: x 10 with width 5 covers 10 to 14.
    addScreenDirtyRect(sx, sy, sx + rec.width - 1, sy + rec.height - 1, false);
}

void Control::setState(uint16_t bits, int32_t px, int32_t py) {
    // Nothing happens when all the bits are already set, so repeating a state causes no second
    // repaint or hook call.
    if ((state & bits) == bits) return;
    uint16_t old = state;
    bool wasVisible = isShown();
    state |= bits;
    bool visible = isShown();
    // Visibility is compared before and after because it also depends on the enable bits, the
    // window and the parents; setting a bit on a hidden control needs no repaint.
    if (wasVisible != visible || (visible && ((old ^ state) & kStateActive))) invalidate();
    if (bits & kStateHighlighted) refresh();
    if ((bits & kStateInside) && !(old & kStateInside)) {
        // The old control must leave before this one enters: its onMouseLeave() sets
        // g_hoveredControl to null and would wipe out the new entry.
        if (g_hoveredControl && g_hoveredControl != this) g_hoveredControl->clearState(kStateInside);
        onMouseEnter(px, py, true, true);
    }
    if ((bits & kStatePressed) && !(old & kStatePressed)) {
        // Same order as for the hover: clearState() on the old control sets g_pressedControl to
        // null, and only then is this one recorded.
        if (g_pressedControl && g_pressedControl != this) g_pressedControl->clearState(kStatePressed);
        g_pressedControl = this;
    }
    onStateChanged();
}

void Control::clearState(uint16_t bits) {
    if (!(state & bits)) return;
    // Runs before the bits are cleared, as isShown() could be false afterwards and the control
    // would miss its leave call.
    if ((state & kStateInside) && (bits & kStateInside) && isShown()) onMouseLeave();
    if ((state & kStatePressed) && (bits & kStatePressed)) g_pressedControl = nullptr;
    if (bits & kStateHighlighted) refresh();
    state &= uint16_t(~bits);
    // Calls invalidate() directly: refresh() would skip a control that has just lost kStateShown,
    // and its picture would stay on the screen.
    if (bits & (kStateShown | kStateActive)) invalidate();
    onStateChanged();
}

void Control::setEnableBits(uint16_t bits) {
    if ((enable & bits) == bits) return;
    uint16_t old = enable;
    enable |= bits;
    if (state != old && (enable & kEnableVisible) && (state & kStateShown)) invalidate();
    onStateChanged();
}

void Control::setStyle(uint8_t style) {
    if (rec.style == style) return;
    rec.style = style;
    refresh();
}

// --- virtual operations: the base behaviour ---

void Control::refresh() {
    // Only marks the area dirty; the painting is done later, as in repaintDirty().
    if (isShown()) invalidate();
}
void Control::onWindowResized(int32_t, int32_t, int32_t, int32_t) {}
void Control::onAttached() {
    onAttachedHook();
}
void Control::paint() {}
void Control::onStateChanged() {
    onStateChangedHook(0, -1);
}
void Control::scrollStep(int32_t, int32_t, int32_t) {}
void Control::zonePressed(int32_t, int32_t) {}
bool Control::acceptsHover() {
    return !(rec.options & kOptNoHover) && isActive();
}
bool Control::acceptsPress() {
    return !(rec.options & kOptNoPress) && isActive();
}
void Control::fitToImage() {}
void Control::drawBody(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                       int32_t h) {
    if (drawCb) drawCb(rec.id, a, b, c, d, e, f, g, h);
}
void Control::onAttachedHook() {}
void Control::onDetachedHook() {}
void Control::onGeometryChanged() {}
void Control::onStateChangedHook(int32_t, int32_t) {}
void Control::onMouseEnterHook() {}
int32_t Control::x() {
    return rec.x;
}
int32_t Control::y() {
    return rec.y;
}
int32_t Control::width() {
    return rec.width;
}
int32_t Control::height() {
    return rec.height;
}

void Control::onMouseEnter(int32_t px, int32_t py, bool callHover, bool callNotify) {
    if (rec.enterSound) playControlSound(rec.enterSound, 100);
    int32_t rx = px - screenX(), ry = py - screenY();
    if (callHover && hoverCb) hoverCb(rec.id, rx, ry);
    // The second argument is read before g_hoveredControl is changed below: false on entering,
    // true for a move within the control.
    if (callNotify && notifyCb) notifyCb(rec.id, g_hoveredControl == this, 1, rx, ry, -1, -1);
    // handleEvent() calls this again for moves inside the control, so the callbacks above see each
    // position while the rest is done once on entering.
    if (g_hoveredControl == this) return;
    g_hoveredControl = this;
    onMouseEnterHook();
    if (rec.options & kOptRepaintOnHover) {
        refresh();
        g_updatePending = true;
    }
    if (showHelpMessage(helpText.c_str(), 1, true, true, uint32_t(-1))) g_updatePending = true;
}

void Control::onMouseLeave() {
    if (rec.leaveSound) playControlSound(rec.leaveSound, 100);
    // There is no position on leaving, so the coordinates are passed as -1.
    if (notifyCb) notifyCb(rec.id, 1, 0, -1, -1, -1, -1);
    g_hoveredControl = nullptr;
    if (rec.options & kOptRepaintOnHover) {
        refresh();
        g_updatePending = true;
    }
    if (showHelpMessage("", 1, true, false, uint32_t(-1))) g_updatePending = true;
}

bool Control::hitTest(int32_t px, int32_t py, bool forPress) {
    // A press and a hover have separate options to refuse them, and both need an active control.
    if (!(forPress ? acceptsPress() : acceptsHover())) return false;
    // While the cursor carries an image, only controls marked as accepting a drop can be hit.
    if (cursorCarriesImage() && !(state & kStateAcceptsDrop)) return false;
    int32_t sx = screenX(), sy = screenY();
    if (px < sx || px >= sx + rec.width || py < sy || py >= sy + rec.height) return false;
    // Buttons and pictures may have see-through parts, so being inside the rectangle isn't enough
    // for them unless the option turns the pixel test off.
    if ((rec.typeBit == kButtonControl || rec.typeBit == kPictureControl) &&
        !(rec.options & kOptNoPixelHitTest))
        return pixelHitTest(px, py);
    return true;
}

bool Control::pixelHitTest(int32_t px, int32_t py) {
    // Paints the control into a single pixel to learn whether it draws there: the pixel is set to
    // a marker, drawing is clipped to it, and a changed value is a hit. The old pixel and the
    // drawing state are put back afterwards, so paint() overrides must cope with being called just
    // for this test.
    uint32_t kept = backBufferPixel(px, py);
    uint32_t marker = g_backBuffer.isEightBit() ? kMarker8 : kMarker16;
    setBackBufferPixel(px, py, marker);
    DrawState clip = saveDrawState();
    g_boundsOnlyMode = g_animationOnlyMode = false;
    ++g_hitTestDepth;
    clipDrawingTo(px, py, px, py);
    paint();
    bool hit = backBufferPixel(px, py) != marker;
    setBackBufferPixel(px, py, kept);
    --g_hitTestDepth;
    restoreDrawState(clip);
    return hit;
}

void Control::showHelp(int32_t px, int32_t py, int32_t item) {
    // The first hook may take the request by returning nonzero; otherwise the default one gets the
    // help topic.
    if (g_screenHooks.controlHelp && g_screenHooks.controlHelp(px, py, rec.id, item)) return;
    if (g_screenHooks.defaultHelp) g_screenHooks.defaultHelp(px, py, helpTopic.c_str());
}

void Control::repaintDirty() {
    if (!isShown()) return;
    int32_t sx = screenX(), sy = screenY();
    DrawState saved = saveDrawState();
    ScreenRect piece;
    // Pieces are numbered from 1 and asked for until none is left. Each gets a full paint()
    // clipped to it, so paint() can run several times for one update and mustn't change state that
    // counts calls.
    for (int n = 1; nextDirtyClipPiece(sx, sy, sx + rec.width - 1, sy + rec.height - 1, &piece, n, window);
         ++n) {
        clipDrawingTo(piece.left, piece.top, piece.right, piece.bottom);
        paint();
    }
    restoreDrawState(saved);
}

bool Control::isWhollyInDirtyList() {
    int32_t sx = screenX(), sy = screenY();
    ScreenRect piece;
    const ScreenRect whole{sx, sy, sx + rec.width - 1, sy + rec.height - 1};
    for (int n = 1; nextDirtyClipPiece(whole.left, whole.top, whole.right, whole.bottom, &piece, n, window);
         ++n)
        if (piece == whole) return true;
    return false;
}

bool Control::isOverlappedByWindowAbove() const {
    if (!window) return false;
    const int32_t l = screenX(), t = screenY(), r = l + rec.width - 1, b = t + rec.height - 1;
    // Touching by a single pixel is enough: a control covering 10 to 14 is overlapped by a window
    // starting at 14, but not by one at 15.
    for (const Window* above = window->above; above; above = above->above)
        if (above->shown && above->x <= r && above->x + above->w - 1 >= l && above->y <= b &&
            above->y + above->h - 1 >= t)
            return true;
    return false;
}

bool Control::isCoveredByWindowAbove() {
    return window && window->isRectUnderWindowAbove(screenX(), screenY(), rec.width, rec.height);
}

void Control::beginCarriedImage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    if (g_cursorManager) g_cursorManager->carryImage(true, rec.id, a, b, c, d, e);
    if (carryCb) carryCb(rec.id, a);
}

void Control::endCarriedImage() {
    // The drop marks are taken off and the cursor is freed before dropCb runs, so the callback
    // already finds the carrying over.
    clearStateOnAllControls(kStateAcceptsDrop);
    if (g_cursorManager) g_cursorManager->carryImage(false, 0, 0, 0, 0, 0, 0);
    if (dropCb) dropCb(rec.id);
}

// The shared default handler every kind ends in.
uint32_t Control::handleEvent(UiEvent* ev) {
    // A press or release is reported by rewriting ev in place, so code after the call must read
    // the type again.
    switch (ev->type) {
    case EV_LEFT_DOWN:
        if (acceptsPress() && rec.typeBit != kListBoxControl && hitTest(ev->x, ev->y, true)) {
            if (rec.pressSound) playControlSound(rec.pressSound, 100);
            // With a callback the control isn't marked pressed and ev stays as it was; the point
            // is passed relative to the control's corner.
            if (pressCb) {
                pressCb(rec.id, ev->x - screenX(), ev->y - screenY());
                return 0;
            }
            setState(kStatePressed);
            ev->type = EV_CONTROL_ACTIVATED;
            ev->p1 = rec.id;
            ev->target = this;
        }
        return 1;
    case EV_LEFT_UP:
        // Buttons handle their own release. There is no hit test here, so a release anywhere ends
        // the press.
        if (acceptsPress() && rec.typeBit != kButtonControl && rec.typeBit != kListBoxControl &&
            (state & kStatePressed)) {
            if (rec.releaseSound) playControlSound(rec.releaseSound, 100);
            clearState(kStatePressed);
            ev->type = EV_CONTROL_RELEASED;
            ev->p1 = rec.id;
            ev->target = this;
        }
        return 1;
    case EV_RIGHT_DOWN:
        if (isShown() && window->shown && hitTest(ev->x, ev->y, true)) {
            showHelp(ev->x, ev->y, -1);
            return 0;
        }
        return 1;
    case EV_MOUSE_MOVE:
        if (!acceptsHover()) return 1;
        // A target already set means the move has been taken; a control that was inside then falls
        // to the branch below and leaves.
        if (!ev->target && hitTest(ev->x, ev->y, false)) {
            if (state & kStateInside)
                onMouseEnter(ev->x, ev->y, true, true);
            else
                setState(kStateInside, ev->x, ev->y);
            ev->p1 = rec.id;
            ev->target = this;
        } else if ((state & kStateInside) && ev->target != this) {
            clearState(kStateInside);
        }
        return 1;
    default:
        break;
    }
    // Below this point there are only commands, which address controls through p1.
    if (ev->type < kFirstControlCommand || ev->type > kLastControlCommand) return 1;
    // Whether p1 is read as an id or as a group depends on the command, so both are worked out
    // here.
    const bool toId = ev->p1 == rec.id;
    const bool toGroup = ev->p1 == rec.group;
    const int32_t v2 = int32_t(ev->p2), v3 = int32_t(ev->p3);
    switch (ev->type) {
    case CMD_SET_STATE:
        if (!toId) return 1;
        setState(uint16_t(ev->p2));
        return 0;
    case CMD_SET_STYLE:
        if (!toId) return 1;
        setStyle(uint8_t(ev->p2));
        return 0;
    case CMD_SET_X:
    case CMD_SET_Y:
    case CMD_SET_WIDTH:
    case CMD_SET_HEIGHT:
        if (!toId) return 1;
        (ev->type == CMD_SET_X       ? rec.x
         : ev->type == CMD_SET_Y     ? rec.y
         : ev->type == CMD_SET_WIDTH ? rec.width
                                     : rec.height) = int16_t(v2);
        onGeometryChanged();
        return 0;
    case CMD_SET_ENABLE_BITS:
        if (toGroup) setEnableBits(uint16_t(ev->p2));
        return 1;
    case CMD_SET_HELP_TEXT:
    case CMD_PASS_HELP_TEXT:
        if (!toId) return 1;
        setHelpText(asText(ev->p2));
        return ev->type == CMD_SET_HELP_TEXT ? 0 : 1;
    case CMD_SET_IMAGE_SET:
        if (!toId) return 1;
        setImageSetName(asText(ev->p2));
        // fitToImage() may change the size, so the area is marked dirty both before and after it.
        refresh();
        fitToImage();
        refresh();
        return 0;
    case CMD_CHANGE_IMAGE_SET: {
        if (!toId) return 1;
        const char* name = asText(ev->p2);
        // Names are compared without regard to case, and two missing names count as the same, so
        // an unchanged image set isn't loaded again.
        bool same =
            name && imageSetName ? strcasecmp(name, imageSetName->c_str()) == 0 : !name && !imageSetName;
        if (!same) {
            setImageSetName(name);
            refresh();
            fitToImage();
            refresh();
        }
        return 1;
    }
    case CMD_MOVE:
    case CMD_RESIZE:
        if (!toId) return 1;
        (ev->type == CMD_MOVE ? rec.x : rec.width) = int16_t(v2);
        (ev->type == CMD_MOVE ? rec.y : rec.height) = int16_t(v3);
        onGeometryChanged();
        return 0;
    case CMD_SET_FONT:
        if (toId) {
            if (font) releaseResource(font);
            rec.font = uint8_t(ev->p2);
            font = loadFont(rec.font);
        }
        return 1;
    case CMD_SET_NOTIFY_CALLBACK:
        if (toId) notifyCb = asCallback<ControlNotifyFn>(ev->p2);
        return 1;
    case CMD_SET_CARRY_CALLBACK:
        if (toId) carryCb = asCallback<ControlCarryFn>(ev->p2);
        return 1;
    case CMD_SET_DROP_CALLBACK:
        if (toId) dropCb = asCallback<ControlDropFn>(ev->p2);
        return 1;
    case CMD_SET_DRAW_CALLBACK:
        if (toId) drawCb = asCallback<ControlDrawFn>(ev->p2);
        return 1;
    case CMD_SET_PRESS_CALLBACK:
        if (toId) pressCb = asCallback<ControlPointFn>(ev->p2);
        return 1;
    case CMD_SET_HOVER_CALLBACK:
        if (toId) hoverCb = asCallback<ControlPointFn>(ev->p2);
        return 1;
    case CMD_CLEAR_ENABLE_BITS:
        if (toGroup && (enable & uint16_t(ev->p2))) {
            bool wasVisible = isShown();
            enable &= uint16_t(~ev->p2);
            // The area is marked directly, since refresh() would skip a control that has just
            // become hidden.
            if (wasVisible != isShown()) invalidate();
            onStateChanged();
        }
        return 1;
    case CMD_CLEAR_STATE:
        if (!toId) return 1;
        clearState(uint16_t(ev->p2));
        return 0;
    case CMD_REFRESH:
        if (!toId) return 1;
        refresh();
        return 0;
    case CMD_DETACH_GROUP_IDS:
        // With its id at 0 the control no longer answers commands sent to its old id until
        // CMD_RESTORE_GROUP_IDS brings back initialId.
        if (toGroup) rec.id = 0;
        return 1;
    case CMD_RESTORE_GROUP_IDS:
        if (toGroup) rec.id = initialId;
        return 1;
    case CMD_MOVE_GROUP:
    case CMD_MOVE_BY_INITIAL_ID:
        // Matching on initialId also reaches controls whose id has been set to 0. The move is
        // relative, unlike CMD_MOVE: rec.x 30 with -5 gives 25.
        if (ev->type == CMD_MOVE_GROUP ? toGroup : ev->p1 == initialId) {
            rec.x = int16_t(rec.x + v2);
            rec.y = int16_t(rec.y + v3);
            onGeometryChanged();
        }
        return 1;
    case CMD_KEEP_OPTIONS:
        // p2 holds the bits to keep, so dropping one takes its complement: options 0x0C with p2
        // 0x08 leave 0x08.
        if (toId) rec.options &= uint32_t(ev->p2);
        return 1;
    case CMD_ADD_OPTIONS:
        if (toId) rec.options |= uint32_t(ev->p2);
        return 1;
    case CMD_GEOMETRY_CHANGED:
        onGeometryChanged();
        return 1;
    default:
        return 1;
    }
}

// --- the kinds' factory ---

int controlKindIndex(uint32_t typeBit) {
    // Exactly one of the lowest ten bits must be set: 4 gives 2, while 0, 6 and 1024 give -1.
    for (int i = 0; i < 10; ++i)
        if (typeBit == (1u << i)) return i;
    return -1;
}

Control* createControlFromEntry(const WinControlEntry& entry) {
    int kind = controlKindIndex(entry.typeBit);
    // An unknown type bit gives null, which the caller has to check for.
    if (kind < 0) return nullptr;
    if (g_controlFactories[kind]) return g_controlFactories[kind](entry);
    Control* c = new Control();
    c->initFromRecord(&entry.common);
    // Set from the entry after initFromRecord(), which has overwritten the whole of rec, as
    // hitTest() and handleEvent() choose by this bit.
    c->rec.typeBit = uint16_t(entry.typeBit);
    return c;
}
