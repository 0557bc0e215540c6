/*
 * Draws a picture control inside its rectangle and handles the presses and commands sent to it.
 * fillMode chooses between a tiled image, shading, stippling and the default, which is a paint
 * callback or a single image. The fields come from a record, through the constructor or
 * createPictureFromEntry; attaching may then take the size from the image and starts the animation
 * clock. handleEvent can swap the image later, and events it does not consume go on to
 * Control::handleEvent.
 */
#include "ui/picture.h"

#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/image_set.h"
#include "engine/resource_cache.h"
#include "ui/control_commands.h"
#include "ui/control_kinds.h"
#include "ui/cursor.h"
#include "ui/win_fields.h"
#include "ui/win_layout.h"

#include <algorithm>

PictureControl::PictureControl(const PictureRecord* r) : Control(&r->common) {
    setPictureFields(*r);
}

void PictureControl::setPictureFields(const PictureRecord& r) {
    image = r.image;
    fillMode = r.fillMode;
    drawFlags = r.drawFlags;
}

void PictureControl::resetPictureFields() {
    setPictureFields(PictureRecord{});
    drawOffsetX = drawOffsetY = 0;
    fitToFrame = 0;
    anchorX = anchorY = 0;
    animationStart = 0;
    paintCb = nullptr;
}

void PictureControl::restartAnimation() {
    animationStart = g_animationTick;
}

void PictureControl::onAttached() {
    // A record without a width or a height takes its size from the image. The position is saved as
    // the anchor first because fitToImage overwrites it; fitToFrame stays set, so later images are
    // fitted from the same anchor.
    if (!(rec.width && rec.height) && imageSet) {
        anchorX = rec.x;
        anchorY = rec.y;
        fitToFrame = 1;
        fitToImage();
    }
    restartAnimation();
    Control::onAttached();
}

void PictureControl::fitToImage() {
    if (!fitToFrame) return;
    const ImageRecord* im = controlImage(this, image);
    if (!im) return;
    FrameBox box{};
    frameBounds(&box, im, 0);
    // With anchorX 100 and box.left -12, rec.x becomes 88 and drawOffsetX 12, so the image origin
    // is still drawn at the anchor.
    rec.x = int16_t(anchorX + box.left);
    rec.y = int16_t(anchorY + box.top);
    rec.width = int16_t(box.width);
    rec.height = int16_t(box.height);
    drawOffsetX = -box.left;
    drawOffsetY = -box.top;
}

void PictureControl::paint() {
    if (!isShown() || !(g_boundsOnlyMode || g_clipToDrawRect)) return;
    const int32_t l = screenX(), t = screenY(), r = l + rec.width - 1, b = t + rec.height - 1;
    if (rec.width <= 0 || rec.height <= 0) return;
    switch (fillMode) {
    case 1:
        if (const ImageRecord* im = controlImage(this, image))
            tileImageInRect(&g_backBuffer, im, 0, 0, l, t, r, b);
        break;
    case 4:
        if (g_shadeTables[1]) remapRect(&g_backBuffer, g_shadeTables[1], l, t, r, b);
        break;
    case 5:
        if (g_shadeTables[1]) remapRect(&g_backBuffer, g_shadeTables[1], l + 1, t + 1, r - 1, b - 1);
        frameRect(&g_backBuffer, l, t, rec.width, rec.height, 2, packColor(14, 21, 14), g_clipToDrawRect,
                  g_drawRect.left, g_drawRect.top, g_drawRect.right - g_drawRect.left + 1,
                  g_drawRect.bottom - g_drawRect.top + 1);
        break;
    case 2:
        stippleRectB(l, t, r, b);
        break;
    case 3:
        stippleRect(l, t, r, b);
        break;
    default:
        if (paintCb) {
            paintCb(rec.id, -1, 0, -1, l, t, rec.width, rec.height, 0);
            break;
        }
        if (const ImageRecord* im = controlImage(this, image)) {
            bool glow =
                (rec.options & kOptGlowAlways) ||
                ((rec.options & kOptRepaintOnHover) && (state & kStateInside) && !(state & kStatePressed));
            // Palette 20 is used only when the image has it; a glowing picture without it keeps
            // palette 16.
            uint32_t palette = glow && imageHasPalette(im, 20) ? 20 : 16;
            const uint32_t savedTick = g_animationTick;
            if (drawFlags & kPictureAnimated) {
                uint32_t frames = std::max<uint32_t>(im->frameCount, 1);
                // The animation runs once and holds its end: with 8 frames started at tick 100,
                // tick 103 gives 3 and tick 150 gives 7. The global tick is shared, so it must be
                // put back after the draw.
                g_animationTick = std::min(savedTick - animationStart, frames - 1);
            }
            drawControlImage(this, image, l + drawOffsetX, t + drawOffsetY, palette, drawFlags | 3,
                             controlTint(this));
            g_animationTick = savedTick;
        }
    }
    drawDeveloperOutline(this, l, t, rec.width, rec.height);
}

void PictureControl::drawBody(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                              int32_t h) {
    if (drawCb) {
        drawCb(rec.id, a, b, c, d, e, f, g, h);
        return;
    }
    const ImageRecord* im = controlImage(this, image);
    if (!im) return;
    drawImage(im, &g_backBuffer, b, c, d != 0, e, f, g, h, 16, 0, 3, controlTint(this));
}

uint32_t PictureControl::handleEvent(UiEvent* ev) {
    switch (ev->type) {
    case EV_LEFT_DOWN:
        if (acceptsPress() && (carryCb || pressCb) && isShown() && hitTest(ev->x, ev->y, true)) {
            int32_t lx = ev->x - screenX(), ly = ev->y - screenY();
            // A press callback takes precedence over carrying. Both get the press position
            // relative to the control's top-left corner.
            if (pressCb)
                pressCb(rec.id, lx, ly);
            else
                beginCarriedImage(-1, rec.width, rec.height, lx, ly);
            return 0;
        }
        break;
    case EV_LEFT_UP:
        if (acceptsPress() && cursorCarriesImage() && carriedControlId() == rec.id) {
            endCarriedImage();
            return 0;
        }
        break;
    case CMD_SET_IMAGE:
        if (ev->p1 == rec.id && int16_t(ev->p2) != image) {
            image = int16_t(ev->p2);
            // The fit may move and resize the control, so it is refreshed once with the old
            // rectangle and once with the new.
            refresh();
            fitToImage();
            refresh();
        }
        break;
    case CMD_SET_PAINT_CALLBACK:
        if (ev->p1 == rec.id) paintCb = reinterpret_cast<PicturePaintFn>(ev->p2);
        break;
    default:
        break;
    }
    return Control::handleEvent(ev);
}

Control* createPictureFromEntry(const WinControlEntry& e) {
    namespace f = win_field::picture;
    RecordReader r{e.record};
    PictureRecord p;
    p.image = r.i16(f::image);
    p.fillMode = r.u32(f::fillMode);
    p.drawFlags = r.u32(f::drawFlags);
    auto* c = new PictureControl();
    c->initFromRecord(&e.common);
    // p.common keeps its defaults: the common part was already set from e.common, and
    // setPictureFields does not read it.
    c->setPictureFields(p);
    return c;
}
