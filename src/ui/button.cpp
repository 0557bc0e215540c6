/*
 * Runs a push or toggle button from the event that presses it to the picture it shows.
 * handleEvent() checks mouse and key events, pressNow() and liftPress() change the state bits,
 * play the sounds and redraw, and the incoming event is rewritten in place as an activation or a
 * release. A plain button pressed by the mouse stays in trackMouse() until the mouse button goes
 * up, while a toggle returns at once and is released by a later event. paint() and captionBox()
 * read the same state bits, so image and caption change together.
 */
#include "ui/button.h"

#include "engine/bitmap.h"
#include "engine/hooks.h"
#include "engine/image_set.h"
#include "ui/control_commands.h"
#include "ui/control_kinds.h"
#include "ui/screen_update.h"
#include "ui/win_fields.h"
#include "ui/win_layout.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {
constexpr uint32_t kCtrlHeld = 0x04;
}

ButtonControl::ButtonControl(const ButtonRecord* r) : Control(&r->common) {
    setButtonFields(*r);
}

void ButtonControl::setButtonFields(const ButtonRecord& r) {
    normalImage = r.normalImage;
    pressedImage = r.pressedImage;
    for (int i = 0; i < 4; ++i)
        hotKeys[i] = r.hotKeys[i];
    marginX = r.marginX;
    marginY = r.marginY;
    captionWidth = r.captionWidth;
    captionHeight = r.captionHeight;
    isToggle = r.isToggle;
    // A shift of 0 in the record stands for the default of 2, so a record can't ask for no shift
    // at all; a negative one such as -3 is kept.
    pressShiftY = r.pressShiftY ? r.pressShiftY : 2;
    pressShiftX = r.pressShiftX ? r.pressShiftX : 2;
    assignOptionalText(caption, r.caption);
}

void ButtonControl::resetButtonFields() {
    // Going through setButtonFields() turns the empty record's shifts of 0 into 2, the same as the
    // class defaults.
    setButtonFields(ButtonRecord{});
}

void ButtonControl::pressNow(UiEvent* ev) {
    setState(kStatePressed);
    ev->type = EV_CONTROL_ACTIVATED;
    ev->p1 = rec.id;
    if (!silent()) playControlSound(kSoundButtonDown, 100);
    // The screen is brought up to date here because trackMouse() may follow and hold control until
    // the mouse button goes up.
    refresh();
    updateScreen();
}

void ButtonControl::toReleased(UiEvent* ev) {
    ev->type = EV_CONTROL_RELEASED;
    ev->p1 = rec.id;
    ev->target = this;
}

uint32_t ButtonControl::click(UiEvent* ev) {
    pressNow(ev);
    return 1;
}

uint32_t ButtonControl::release(UiEvent* ev) {
    // Without a press ev is left untouched, yet the result is 1 either way.
    if (state & kStatePressed) {
        unpress();
        toReleased(ev);
    }
    return 1;
}

void ButtonControl::clearPressed() {
    // Takes off the highlight, which is the "on" state of a toggle; kStatePressed is left as it
    // is.
    if (!(state & kStateHighlighted)) return;
    clearState(kStateHighlighted);
    refresh();
    updateScreen();
}

void ButtonControl::unpress() {
    // Counts the press as completed, so on a toggle each call that reaches here flips the
    // highlight.
    liftPress(true);
}

// A press taken back (released away from the button) leaves a toggle as it was.
void ButtonControl::liftPress(bool completed) {
    clearState(kStatePressed);
    // On a toggle the first full press and release sets kStateHighlighted and the second clears
    // it; kStatePressed lasts only while the press is held.
    if (isToggle && completed) {
        if (state & kStateHighlighted)
            clearState(kStateHighlighted);
        else
            setState(kStateHighlighted);
    }
    if (!silent()) playControlSound(kSoundButtonUp, 100);
    refresh();
    updateScreen();
}

// The mouse stays with the button until the left button goes up; only a release over it counts.
uint32_t ButtonControl::trackMouse(UiEvent* ev) {
    // handleEvent() sends only plain buttons here: unpress() on leaving the button would flip a
    // toggle's highlight. The loop reuses ev, so the caller ends up with the event that closed the
    // loop, not the activation that pressNow() wrote.
    for (;;) {
        if (g_engineHooks.idle) g_engineHooks.idle();
        waitForEvent(ev);
        if (ev->type == EV_MOUSE_MOVE) {
            bool inside = hitTest(ev->x, ev->y, true);
            if (inside && !(state & kStatePressed)) {
                setState(kStatePressed);
                if (!silent()) playControlSound(kSoundButtonDown, 100);
                refresh();
                updateScreen();
            } else if (!inside && (state & kStatePressed)) {
                unpress();
            }
        } else if (ev->type == EV_LEFT_UP) {
            // The press was already lifted when the mouse moved off, so ev stays a plain
            // EV_LEFT_UP and no release is reported.
            if (!(state & kStatePressed)) return 0;
            unpress();
            toReleased(ev);
            return 1;
        }
    }
}

uint32_t ButtonControl::handleEvent(UiEvent* ev) {
    switch (ev->type) {
    case EV_LEFT_DOWN:
        if (!acceptsPress()) break;
        if (!hitTest(ev->x, ev->y, true)) return 1;
        if (state & kStatePressed) return 0;
        // A press callback replaces the normal press: no pressed state, sound or rewritten event,
        // just a call with the point measured from the button's corner.
        if (pressCb) {
            pressCb(rec.id, ev->x - screenX(), ev->y - screenY());
            return 0;
        }
        pressNow(ev);
        if (isToggle) return 0;
        return trackMouse(ev);
    case EV_LEFT_UP:
        if (!acceptsPress() || !(state & kStatePressed)) break;
        // A toggle keeps no tracking loop, so every release reaches it: like a plain button it acts only
        // when released over itself, and a release elsewhere takes the press back.
        if (isToggle && !hitTest(ev->x, ev->y, true)) {
            liftPress(false);
            break;
        }
        unpress();
        toReleased(ev);
        return 1;
    case EV_KEY_DOWN:
        // Ctrl blocks only the press. EV_KEY_UP doesn't look at it, so a key pressed before Ctrl
        // went down still releases the button.
        if (!acceptsPress() || (ev->p4 & kCtrlHeld)) break;
        for (int16_t k : hotKeys)
            if (k && ev->p2 == uint32_t(k)) {
                pressNow(ev);
                return 1;
            }
        return 1;
    case EV_KEY_UP:
        if (!acceptsPress()) break;
        for (int16_t k : hotKeys)
            if (k && ev->p2 == uint32_t(k) && (state & kStatePressed)) {
                unpress();
                toReleased(ev);
                return 1;
            }
        return 1;
    case CMD_SET_TEXT:
    case CMD_PASS_TEXT:
        if (ev->p1 != rec.id) break;
        assignOptionalText(caption, reinterpret_cast<const char*>(ev->p2));
        refresh();
        return ev->type == CMD_SET_TEXT ? 0 : 1;
    case CMD_SET_NORMAL_IMAGE:
    case CMD_SET_PRESSED_IMAGE:
        if (ev->p1 != rec.id) break;
        (ev->type == CMD_SET_NORMAL_IMAGE ? normalImage : pressedImage) = int16_t(ev->p2);
        refresh();
        return 0;
    case CMD_ADD_HOT_KEY:
        if (ev->p1 != rec.id) break;
        // The first slot holding 0 takes the key; with all four in use the new key is dropped. The
        // inner break leaves only the loop.
        for (int16_t& k : hotKeys)
            if (!k) {
                k = int16_t(ev->p2);
                break;
            }
        break;
    default:
        break;
    }
    return Control::handleEvent(ev);
}

void ButtonControl::onMouseEnter(int32_t x, int32_t y, bool callHover, bool callNotify) {
    // Tested before the base call, which makes this the hovered control. A button repaints on
    // entry whatever kOptRepaintOnHover says, as its palette depends on the mouse being inside.
    if (g_hoveredControl != this) {
        refresh();
        g_updatePending = true;
    }
    Control::onMouseEnter(x, y, callHover, callNotify);
}

void ButtonControl::onMouseLeave() {
    refresh();
    g_updatePending = true;
    Control::onMouseLeave();
}

void ButtonControl::onAttached() {
    // If either side is 0, both are taken from the normal image. The frame's offset counts too:
    // left 3 and width 40 give a width of 43.
    if ((rec.width == 0 || rec.height == 0) && imageSet) {
        if (const ImageRecord* image = controlImage(this, normalImage)) {
            FrameBox box{};
            frameBounds(&box, image, 0);
            rec.width = int16_t(box.left + box.width);
            rec.height = int16_t(box.top + box.height);
        }
    }
    Control::onAttached();
}

bool ButtonControl::captionBox(int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    // A caption size of 0 means the room between the margins: width 100 with marginX 8 gives 84.
    // The box is filled in even when the result is false for a missing or empty caption.
    w = captionWidth ? captionWidth : rec.width - 2 * marginX;
    h = captionHeight ? captionHeight : rec.height - 2 * marginY;
    x = screenX() + marginX;
    y = screenY() + marginY;
    if (state & (kStatePressed | kStateHighlighted)) {
        x -= pressShiftX;
        y += pressShiftY;
    }
    return caption && !caption->empty();
}

void ButtonControl::paint() {
    if (!isShown()) return;
    const bool down = state & (kStatePressed | kStateHighlighted);
    // An inactive button gets 11 whatever else is set; 20 is for the mouse inside without a press,
    // so a highlighted toggle under the mouse gets it too; the rest get 16.
    uint32_t palette = !(state & kStateActive)                                ? 11
                       : ((state & kStateInside) && !(state & kStatePressed)) ? 20
                                                                              : 16;
    drawControlImage(this, down ? pressedImage : normalImage, screenX(), screenY(), palette, 3, kNoTint);
    int32_t cx, cy, cw, ch;
    bool hasCaption = captionBox(cx, cy, cw, ch);
    if (hasCaption) drawControlText(this, caption->c_str(), cx, cy, cw, ch, 3, 0, 0, false, 0);
    drawDeveloperOutline(this, screenX(), screenY(), rec.width, rec.height);
    if (hasCaption) drawDeveloperOutline(this, cx, cy, cw, ch);
}

Control* createButtonFromEntry(const WinControlEntry& e) {
    namespace f = win_field::button;
    RecordReader r{e.record};
    ButtonRecord b;
    b.normalImage = r.i16(f::normalImage);
    b.pressedImage = r.i16(f::pressedImage);
    for (int i = 0; i < 4; ++i)
        b.hotKeys[i] = r.i16(f::hotKeys + 2 * size_t(i));
    b.marginX = r.i16(f::marginX);
    b.marginY = r.i16(f::marginY);
    b.captionWidth = r.i16(f::captionWidth);
    b.captionHeight = r.i16(f::captionHeight);
    b.isToggle = r.u8(f::isToggle);
    // The byte is read unsigned and turned into a signed shift: 0xFE becomes -2.
    b.pressShiftY = int8_t(r.u8(f::pressShiftY));
    b.pressShiftX = int8_t(r.u8(f::pressShiftX));
    // Borrowed from the entry for the length of this call; setButtonFields() stores the text in
    // the control's own string.
    b.caption = e.trailingText ? e.trailingText->c_str() : nullptr;
    auto* c = new ButtonControl();
    c->initFromRecord(&e.common);
    c->setButtonFields(b);
    return c;
}
