/*
 * Turns presses, drags, arrow clicks and commands into a position from 0 to range - 1 and draws a
 * thumb at the matching place in a trough. Attaching to a window measures the images, derives the
 * trough and the thumb's travel from them and adds two arrow buttons as separate controls. Mouse,
 * arrow and CMD_SELECT changes go through setPosition, which clamps the value, tells the list and
 * the callback, and redraws. paint stores where it put the thumb, and the next press is tested
 * against that stored place, so the press test relies on the last paint.
 */
#include "ui/scroll_bar.h"

#include "engine/bitmap.h"
#include "engine/image_set.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/control_kinds.h"
#include "ui/control_record.h"
#include "ui/screen_update.h"
#include "ui/win_fields.h"
#include "ui/win_layout.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <algorithm>

namespace {
constexpr uint32_t kLeftButtonHeld = 0x400;

// A missing image measures 0 pixels, so the layout shrinks instead of following a null pointer.
// Images 0 and 2 are the arrows at rest, 1 and 3 the same arrows pressed, 4 the trough and 5 the
// thumb.
int32_t imageW(const Control* c, int32_t n) {
    const ImageRecord* im = controlImage(c, n);
    return im ? frameWidth(im, 0) : 0;
}
int32_t imageH(const Control* c, int32_t n) {
    const ImageRecord* im = controlImage(c, n);
    return im ? frameHeight(im, 0) : 0;
}
} // namespace

ScrollBarControl::ScrollBarControl(const ScrollBarRecord* r) : Control(&r->common) {
    setScrollBarFields(*r);
}

// Arrows handed to a window are taken out through that window; without one the bar deletes them
// itself. Each dynamic id is given back after its button has gone.
ScrollBarControl::~ScrollBarControl() {
    for (int i = 0; i < 2; ++i) {
        if (!arrows[i]) continue;
        if (window) {
            // The bar is being destroyed, so the arrow must stop pointing at it before the window
            // handles the removal.
            arrows[i]->parent = nullptr;
            window->removeControl(arrows[i]);
        } else {
            delete arrows[i];
        }
        freeDynamicControlId(arrowIds[i]);
        arrows[i] = nullptr;
    }
}

// Copies the settings but computes no geometry: travel and the trough ends stay as they were until
// onAttached runs.
void ScrollBarControl::setScrollBarFields(const ScrollBarRecord& r) {
    range = clampGeometry(r.range);
    page = clampGeometry(r.page);
    horizontal = r.horizontal;
    insetX = clampGeometry(r.insetX);
    insetY = clampGeometry(r.insetY);
    endInset = clampGeometry(r.endInset);
    arrowKeys = r.arrowKeys;
    silent = r.silent;
}

// The images decide the bar's size, overriding the width and height of the record. Travel is the
// trough's length less both insets, the end inset and the thumb: a trough of 200 with insets of 2,
// no end inset and a thumb of 16 leaves 180 pixels.
void ScrollBarControl::onAttached() {
    thumbWidth = imageW(this, 5);
    thumbHeight = imageH(this, 5);
    if (horizontal) {
        troughStartX = imageW(this, 0);
        troughStartY = 0;
        troughEndX = troughStartX + imageW(this, 4);
        troughEndY = 0;
        travel = imageW(this, 4) - 2 * insetX - endInset - thumbWidth;
        rec.width = int16_t(imageW(this, 0) + imageW(this, 2) + imageW(this, 4));
        rec.height = int16_t(imageH(this, 0));
    } else {
        troughStartX = 0;
        troughStartY = imageH(this, 0);
        troughEndX = 0;
        troughEndY = troughStartY + imageH(this, 4);
        travel = imageH(this, 4) - 2 * insetY - endInset - thumbHeight;
        rec.width = int16_t(imageW(this, 0));
        rec.height = int16_t(imageH(this, 4) + imageH(this, 0) + imageH(this, 2));
    }
    // The arrows are made once; a later attach finds arrows[0] set and keeps the existing pair.
    if (window && !arrows[0]) {
        for (int i = 0; i < 2; ++i) {
            ButtonRecord b;
            arrowIds[i] = allocDynamicControlId();
            // Arrow 0 sits at the bar's own corner and arrow 1 where the trough ends.
            b.common = commonRecord(kButtonControl, arrowIds[i], rec.layer, rec.x + (i ? troughEndX : 0),
                                    rec.y + (i ? troughEndY : 0));
            b.common.group = rec.group;
            b.common.imageSetName = imageSetName ? imageSetName->c_str() : nullptr;
            b.common.parent = this;
            b.normalImage = int16_t(2 * i);
            b.pressedImage = int16_t(2 * i + 1);
            // These are virtual-key codes: a horizontal bar gets 37 and 39 (left, right), a
            // vertical one 38 and 40 (up, down).
            if (arrowKeys) b.hotKeys[0] = int16_t(horizontal ? 37 + 2 * i : 38 + 2 * i);
            if (i) {
                b.common.helpText = helpText.c_str();
                b.common.helpTopic = helpTopic.c_str();
            }
            arrows[i] = new ButtonControl(&b);
            window->addControl(arrows[i]);
        }
    }
    Control::onAttached();
}

void ScrollBarControl::paint() {
    if (!isShown() || g_animationOnlyMode) return;
    const int32_t sx = screenX(), sy = screenY();
    drawControlImage(this, 4, sx + troughStartX, sy + troughStartY, 16, 3, kNoTint);
    // Position 0 gives share 0 and position range - 1 gives the full travel: with travel 180 and
    // range 11, position 5 lands at 90. The product is taken in 64 bits so that a long range can't
    // overflow. With fewer than two positions the thumb rests in the middle.
    const int32_t share = range >= 2 ? int32_t(int64_t(travel) * position / (range - 1)) : travel / 2;
    thumbX = insetX + troughStartX + (horizontal ? share : 0);
    thumbY = insetY + troughStartY + (horizontal ? 0 : share);
    drawControlImage(this, 5, sx + thumbX, sy + thumbY, 16, 3, kNoTint);
    drawDeveloperOutline(this, sx, sy, rec.width, rec.height);
}

// An unchanged position returns before any sound, callback or redraw, which also stops a callback
// that sets the same position again from recursing. A range of 0 clamps to position 0.
void ScrollBarControl::setPosition(int32_t p, bool withSound) {
    p = std::clamp(p, 0, std::max(range - 1, 0));
    if (p == position) return;
    position = p;
    const bool sound = withSound && !silent;
    // The counter is raised while the list and the callback react and lowered before the bar's own
    // refresh. Being a count, it survives nested calls.
    ++g_refreshSuspended;
    // The list is scrolled only while it is still the bar's parent, so a bar moved elsewhere
    // leaves its former list alone.
    if (scrollList && scrolledList && parent == scrolledList) scrollList(scrolledList, position);
    if (positionCb) positionCb(this, position);
    if (sound) playControlSound(kSoundScroll, 100);
    --g_refreshSuspended;
    if (isShown()) {
        refresh();
        updateScreen();
    }
}

void ScrollBarControl::setRange(int32_t r) {
    range = r;
    refresh();
    updateScreen();
}

// Maps a distance from the bar's corner to a position, taking the pointer as the thumb's centre.
// Travel is split into range equal bands: with travel 180, range 10, thumb 16, start 20 and inset
// 2, a pointer at 120 gives 90 * 10 / 180 = 5. Results beyond either end are left for setPosition
// to clamp.
int32_t ScrollBarControl::positionAt(int32_t along) {
    const int32_t thumb = horizontal ? thumbWidth : thumbHeight;
    const int32_t start = horizontal ? troughStartX : troughStartY;
    const int32_t inset = horizontal ? insetX : insetY;
    if (travel <= 0) return position; // the thumb fills the trough: nowhere to move it
    return int32_t(int64_t(along - thumb / 2 - start - inset) * range / travel);
}

// Returns 0 when the event was used and 1 when it was not, which handleEvent relies on to pass it
// on.
uint32_t ScrollBarControl::mouse(UiEvent* ev) {
    const int32_t along = horizontal ? ev->x - screenX() : ev->y - screenY();
    const int32_t start = horizontal ? troughStartX : troughStartY;
    const int32_t end = horizontal ? troughEndX : troughEndY;
    const int32_t thumb = horizontal ? thumbWidth : thumbHeight;
    switch (ev->type) {
    case EV_LEFT_DOWN: {
        if (range < 2 || along < start || along >= end) return 1;
        const int32_t thumbTop = horizontal ? thumbX + insetX : thumbY + insetY;
        if (along >= thumbTop && along < thumbTop + thumb) {
            // Grabbing the thumb starts a drag and centres it under the pointer at once; the other
            // two branches move the thumb without starting one.
            dragging = 1;
            setPosition(positionAt(along), true);
        } else if (page) {
            // A page step is one less than the page, so a page of 10 moves by 9 and keeps one line
            // in view.
            setPosition(position + (along < thumbTop ? -(page - 1) : page - 1), true);
        } else {
            setPosition(positionAt(along), true);
        }
        if (isShown()) {
            refresh();
            updateScreen();
        }
        return 0;
    }
    case EV_MOUSE_MOVE:
        // The button as it was when the move came, not as it is now: a quick drag's release may already
        // have been read.
        if (!(ev->p4 & kLeftButtonHeld)) {
            dragging = 0;
            return 1;
        }
        setPosition(positionAt(along), true);
        return 0;
    case EV_LEFT_UP:
        // A release that ends no drag is reported as unused, so that other controls can still have
        // it.
        if (!dragging) return 1;
        dragging = 0;
        refresh();
        updateScreen();
        return 0;
    default:
        return 1;
    }
}

uint32_t ScrollBarControl::handleEvent(UiEvent* ev) {
    switch (ev->type) {
    case EV_LEFT_DOWN:
        if (!acceptsPress()) break;
        if (!hitTest(ev->x, ev->y, true)) return 1;
        if (mouse(ev) == 0) return 0;
        // The bar's rectangle spans its arrows, which come before it in the window's order: their
        // presses are left to them.
        for (ButtonControl* arrow : arrows)
            if (arrow && arrow->hitTest(ev->x, ev->y, true)) return 1;
        break;
    case EV_LEFT_UP:
        if (acceptsPress() && mouse(ev) == 0) return 0;
        break;
    case EV_MOUSE_MOVE:
        // Moves count only during a drag; merely passing over the bar changes nothing.
        if (dragging && acceptsPress() && mouse(ev) == 0) return 0;
        break;
    case CMD_SELECT:
        // A position set by command makes no scroll sound, unlike one set by mouse or arrow.
        if (ev->p1 == rec.id) setPosition(int32_t(ev->p2), false);
        break;
    case CMD_SET_RANGE:
        if (ev->p1 == rec.id) {
            range = int32_t(ev->p2);
            position = std::min(position, range - 1);
            if (isShown()) {
                refresh();
                updateScreen();
            }
        }
        break;
    case CMD_SET_POSITION_CALLBACK:
        if (ev->p1 == rec.id) positionCb = reinterpret_cast<ScrollPositionFn>(ev->p2);
        break;
    case EV_CONTROL_RELEASED:
        // Both the id and the button's address must match. Arrow 0 steps back by one and arrow 1
        // forward by one, and setPosition stops them at the ends.
        for (int i = 0; i < 2; ++i)
            if (range != 0 && arrows[i] && ev->p1 == arrowIds[i] && ev->target == arrows[i]) {
                setPosition(position + (i ? 1 : -1), true);
                return 0;
            }
        break;
    default:
        break;
    }
    return Control::handleEvent(ev);
}

// The layout record supplies no silent flag here, so it keeps its default of 0 and such bars play
// their sound. Image sizes and arrows wait for onAttached.
Control* createScrollBarFromEntry(const WinControlEntry& e) {
    namespace f = win_field::scroll;
    RecordReader r{e.record};
    ScrollBarRecord s;
    s.range = r.i32(f::range);
    s.page = r.i32(f::page);
    s.horizontal = r.u32(f::horizontal);
    s.insetX = r.i32(f::insetX);
    s.insetY = r.i32(f::insetY);
    s.endInset = r.i32(f::endInset);
    s.arrowKeys = r.u32(f::arrowKeys);
    auto* c = new ScrollBarControl();
    c->initFromRecord(&e.common);
    c->setScrollBarFields(s);
    return c;
}
