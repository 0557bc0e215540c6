/*
 * Draws a tick box with its label and keeps its on/off value through clicks and commands. A click
 * flips the value and turns the event into an activation carrying the new value in p2. Boxes with
 * the same nonzero group number are kept exclusive by a message sent through their window, which
 * each box answers by unticking itself unless it is the sender.
 */
#include "ui/check_box.h"

#include "engine/image_set.h"
#include "ui/control_commands.h"
#include "ui/control_kinds.h"
#include "ui/win_fields.h"
#include "ui/win_layout.h"
#include "ui/window.h"

#include <algorithm>

CheckBoxControl::CheckBoxControl(const CheckBoxRecord* r) : Control(&r->common) {
    setCheckBoxFields(*r);
}

void CheckBoxControl::setCheckBoxFields(const CheckBoxRecord& r) {
    boxOffsetX = clampGeometry(r.boxOffsetX);
    boxOffsetY = clampGeometry(r.boxOffsetY);
    untickedImage = r.untickedImage;
    tickedImage = r.tickedImage;
    assignOptionalText(label, r.label);
    labelX = clampGeometry(r.labelX);
    labelY = clampGeometry(r.labelY);
    labelWidth = clampGeometry(r.labelWidth);
    labelHeight = clampGeometry(r.labelHeight);
    radioGroup = r.radioGroup;
    ticked = r.ticked;
}

void CheckBoxControl::resetCheckBoxFields() {
    setCheckBoxFields(CheckBoxRecord{});
}

// Together with y(), width() and height() this gives the box alone, without its label, in window
// coordinates.
int32_t CheckBoxControl::x() {
    return rec.x + boxOffsetX;
}
int32_t CheckBoxControl::y() {
    return rec.y + boxOffsetY;
}
int32_t CheckBoxControl::width() {
    // The box is square, so its side comes from the height here as well: height 20 with an offset
    // of 3 gives 14.
    return rec.height - 2 * boxOffsetY;
}
int32_t CheckBoxControl::height() {
    return rec.height - 2 * boxOffsetY;
}

void CheckBoxControl::paint() {
    if (!isShown()) return;
    const int32_t sx = screenX(), sy = screenY();
    if (imageSet) {
        bool glow = (rec.options & 0x40) || ((rec.options & kOptRepaintOnHover) && (state & kStateInside));
        drawControlImage(this, int32_t(ticked ? tickedImage : untickedImage), sx + boxOffsetX,
                         sy + boxOffsetY, glow ? 20 : 16, 3, controlTint(this));
    }
    if (label && window) {
        // The label is cut where the window ends.
        int32_t w = std::min(labelWidth, window->w - rec.x - labelX);
        int32_t h = std::min(labelHeight, window->h - rec.y - labelY);
        drawControlText(this, label->c_str(), sx + labelX, sy + labelY, w, h, rec.style, rec.hJustify,
                        rec.vJustify, false, (rec.options & 0x1000) ? 0 : 1);
    }
    drawDeveloperOutline(this, sx, sy, rec.width, rec.height);
}

uint32_t CheckBoxControl::handleEvent(UiEvent* ev) {
    switch (ev->type) {
    case EV_LEFT_DOWN:
        if (!acceptsPress() || !hitTest(ev->x, ev->y, true)) break;
        // A ticked radio box can't be clicked off; it goes off only when told to, as when another
        // box of its group is ticked.
        if (radioGroup && ticked) return 0;
        ticked ^= 1;
        // Sent after the new value is set; the id in p1 lets this box ignore its own message.
        if (ticked && radioGroup && window) window->sendEvent(CMD_UNTICK_GROUP, rec.id, radioGroup, 0);
        if (rec.pressSound) playControlSound(rec.pressSound, 100);
        refresh();
        ev->type = EV_CONTROL_ACTIVATED;
        ev->p1 = rec.id;
        ev->p2 = ticked;
        ev->target = this;
        return 1;
    case CMD_SET_TICKED:
        if (ev->p1 != rec.id) break;
        if (uint32_t(ev->p2) != ticked) {
            ticked = uint32_t(ev->p2);
            refresh();
            if (radioGroup && window) window->sendEvent(CMD_UNTICK_GROUP, rec.id, radioGroup, 0);
        }
        return 0;
    case CMD_UNTICK_GROUP:
        // Group 0 means no group, so such boxes never react. The message goes on to the base
        // handler so that it isn't answered with 0.
        if (ev->p2 == radioGroup && radioGroup && ev->p1 != rec.id) {
            ticked = 0;
            refresh();
        }
        break;
    case CMD_SET_TEXT:
    case CMD_PASS_TEXT: {
        if (ev->p1 != rec.id) break;
        const char* p = reinterpret_cast<const char*>(ev->p2);
        // The text is compared by content, so setting the same label again causes no repaint.
        if (!label || !p || *label != p) {
            assignOptionalText(label, p);
            refresh();
        }
        return ev->type == CMD_SET_TEXT ? 0 : 1;
    }
    default:
        break;
    }
    return Control::handleEvent(ev);
}

Control* createCheckBoxFromEntry(const WinControlEntry& e) {
    namespace f = win_field::check;
    RecordReader r{e.record};
    CheckBoxRecord b;
    b.boxOffsetX = r.i32(f::boxOffsetX);
    b.boxOffsetY = r.i32(f::boxOffsetY);
    b.untickedImage = r.u32(f::untickedImage);
    b.tickedImage = r.u32(f::tickedImage);
    b.labelX = r.i32(f::labelX);
    b.labelY = r.i32(f::labelY);
    b.labelWidth = r.i32(f::labelWidth);
    b.labelHeight = r.i32(f::labelHeight);
    b.radioGroup = r.u32(f::radioGroup);
    b.ticked = r.u32(f::ticked);
    // The pointer need only last until setCheckBoxFields() below has stored the label.
    b.label = e.trailingText ? e.trailingText->c_str() : "";
    auto* c = new CheckBoxControl();
    c->initFromRecord(&e.common);
    c->setCheckBoxFields(b);
    return c;
}
