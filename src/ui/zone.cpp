/*
 * Lets an unseen rectangle act on other controls, which it finds by id at the moment of use.
 * Entering it sets the time of the first step, and null events then drive repeatStep while the
 * mouse stays inside. Presses go to a callback or a target, and a hot key press is rewritten into
 * an activation event for the windows to route. A zone from a layout is built by
 * createZoneFromEntry, which fills the common part and the zone's own fields separately.
 */
#include "ui/zone.h"

#include "engine/timing.h"
#include "ui/control_commands.h"
#include "ui/control_kinds.h"
#include "ui/cursor.h"
#include "ui/win_fields.h"
#include "ui/win_layout.h"
#include "ui/window_manager.h"

ZoneControl::ZoneControl(const ZoneRecord* r) : Control(&r->common) {
    setZoneFields(*r);
}

void ZoneControl::setZoneFields(const ZoneRecord& r) {
    cursorShape = r.cursorShape;
    initialDelay = r.initialDelay;
    repeatInterval = r.repeatInterval;
    hoverTarget = r.hoverTarget;
    pressTarget = r.pressTarget;
    stepKind = r.stepKind;
    stepDirection = r.stepDirection;
    for (int i = 0; i < 4; ++i)
        hotKeys[i] = r.hotKeys[i];
}

void ZoneControl::resetZoneFields() {
    // The record's defaults apply, so repeatInterval goes back to 500, not 0.
    setZoneFields(ZoneRecord{});
    nextStepTime = repeatCount = 0;
    savedCursor = 0;
    stepCb = nullptr;
    zonePressCb = nullptr;
}

void ZoneControl::repeatStep() {
    if (!acceptsHover() || (!hoverTarget && !stepCb)) return;
    const uint32_t now = getTickMs();
    // The signed difference survives the tick counter's wrap: with now at 0xFFFFFFF0 and the step
    // due at 0x10 it is -32, so the zone still waits.
    if (int32_t(now - nextStepTime) < 0) return;
    int32_t mx = 0, my = 0;
    getMousePosition(&mx, &my);
    if (!hitTest(mx, my, false)) return;
    ++repeatCount;
    if (stepCb) {
        stepCb(stepKind, stepDirection, int32_t(repeatCount));
        return;
    }
    if (Control* target = findControlInAnyWindow(hoverTarget))
        target->scrollStep(stepKind, stepDirection, int32_t(repeatCount));
    nextStepTime = now + repeatInterval;
}

void ZoneControl::onMouseEnter(int32_t x, int32_t y, bool callHover, bool callNotify) {
    if (callHover && hoverCb) hoverCb(rec.id, x - screenX(), y - screenY());
    // Runs only on a fresh entry, so moves inside the zone do not restart the delay. With an
    // initialDelay of 0, repeatStep can act at once.
    if (g_hoveredControl != this) {
        if (cursorShape) {
            savedCursor = g_pendingCursor;
            // With no change pending, the pointer to restore is the one now in use.
            if (savedCursor == -1 && g_cursorManager) savedCursor = g_cursorManager->current;
            g_pendingCursor = cursorShape;
        }
        nextStepTime = getTickMs() + initialDelay;
        repeatStep();
    }
    // Passes false for callHover because the hover callback has already been called above.
    Control::onMouseEnter(x, y, false, callNotify);
}

void ZoneControl::onMouseLeave() {
    if (cursorShape) {
        // A pending 0 while the current pointer is not this zone's shape is left alone; otherwise
        // the saved pointer comes back.
        const bool otherPointer =
            g_pendingCursor == 0 && g_cursorManager && g_cursorManager->current != cursorShape;
        if (!otherPointer) g_pendingCursor = savedCursor;
    }
    repeatCount = 0;
    Control::onMouseLeave();
}

void ZoneControl::paint() {
    if (isShown()) drawDeveloperOutline(this, screenX(), screenY(), rec.width, rec.height);
}

uint32_t ZoneControl::handleEvent(UiEvent* ev) {
    switch (ev->type) {
    case EV_NULL:
        if (isActive() && (state & kStateInside)) repeatStep();
        break;
    case EV_LEFT_DOWN:
        if (acceptsPress() && (pressTarget || zonePressCb) && hitTest(ev->x, ev->y, true)) {
            if (zonePressCb)
                zonePressCb(stepKind, stepDirection);
            else if (Control* target = findControlInAnyWindow(pressTarget))
                target->zonePressed(stepKind, stepDirection);
        }
        break;
    case EV_KEY_DOWN:
        // This break leaves the switch, so the key still reaches Control::handleEvent. Past this
        // test the case returns 1 whether or not a hot key matched, and the base class does not
        // see the key.
        if (!acceptsPress() || (ev->p4 & 0x04)) break;
        for (int16_t k : hotKeys)
            if (k && ev->p2 == uint32_t(k)) {
                if (rec.pressSound) playControlSound(rec.pressSound, 100);
                ev->type = EV_CONTROL_ACTIVATED;
                ev->p1 = rec.id;
                break;
            }
        return 1;
    case CMD_SET_STEP_CALLBACK:
        if (ev->p1 == rec.id) stepCb = reinterpret_cast<ZoneStepFn>(ev->p2);
        break;
    case CMD_SET_ZONE_PRESS_CALLBACK:
        if (ev->p1 == rec.id) zonePressCb = reinterpret_cast<ZonePressFn>(ev->p2);
        break;
    default:
        break;
    }
    return Control::handleEvent(ev);
}

Control* createZoneFromEntry(const WinControlEntry& e) {
    namespace f = win_field::zone;
    RecordReader r{e.record};
    ZoneRecord z;
    z.cursorShape = r.i16(f::cursorShape);
    z.initialDelay = r.u32(f::initialDelay);
    z.repeatInterval = r.u32(f::repeatInterval);
    z.hoverTarget = r.u16(f::hoverTarget);
    z.pressTarget = r.u16(f::pressTarget);
    z.stepKind = r.u16(f::stepKind);
    z.stepDirection = r.u16(f::stepDirection);
    for (int i = 0; i < 4; ++i)
        z.hotKeys[i] = r.i16(f::hotKeys + 2 * size_t(i));
    // The caller owns the new control. The common part comes from the entry itself, as z.common is
    // left at its defaults.
    auto* c = new ZoneControl();
    c->initFromRecord(&e.common);
    c->setZoneFields(z);
    return c;
}
