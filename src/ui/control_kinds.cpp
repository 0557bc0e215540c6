/*
 * Registers the factory of each control kind and gives the kinds their shared helpers. A factory
 * reads its fixed record through RecordReader; when painting, a kind reaches its image set through
 * controlImage and draws images, text and the outline on g_backBuffer. Missing images, fonts or
 * texts are skipped without an error, so callers need not test for them. Image and text clipping
 * start from the shared g_drawRect.
 */
#include "ui/control_kinds.h"

#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/palette.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "engine/ui_settings.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/picture.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/video_section.h"
#include "ui/window.h"
#include "ui/zone.h"

#include <algorithm>

// controlKindIndex turns a type bit into its slot. The video section is assigned after
// installSectionKinds, so its factory stands whatever that call puts in the slot.
void installControlKinds() {
    g_controlFactories[controlKindIndex(kButtonControl)] = createButtonFromEntry;
    g_controlFactories[controlKindIndex(kTextControl)] = createTextControlFromEntry;
    g_controlFactories[controlKindIndex(kPictureControl)] = createPictureFromEntry;
    g_controlFactories[controlKindIndex(kListBoxControl)] = createListBoxFromEntry;
    g_controlFactories[controlKindIndex(kZoneControl)] = createZoneFromEntry;
    g_controlFactories[controlKindIndex(kCheckBoxControl)] = createCheckBoxFromEntry;
    g_controlFactories[controlKindIndex(kScrollBarControl)] = createScrollBarFromEntry;
    installSectionKinds();
    g_controlFactories[controlKindIndex(kSmackSectionControl)] = createSmackSectionFromEntry;
}

// The low half comes first: bytes 78 56 34 12 give 0x12345678. A field cut off by the record's end
// keeps the bytes it has, so a record of just 34 12 gives 0x1234.
uint32_t RecordReader::u32(size_t at) const {
    return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16;
}
uint16_t RecordReader::u16(size_t at) const {
    return uint16_t(u8(at) | u8(at + 1) << 8);
}

ImageRecord* controlImage(const Control* c, int32_t n) {
    auto* set = static_cast<ImageSet*>(c->imageSet);
    // n must lie within both the declared count and the images held, since either may be the
    // smaller.
    if (!set || n < 0 || n >= int32_t(set->imageCount) || size_t(n) >= set->images.size()) return nullptr;
    return ImageSet::image(set, uint32_t(n));
}

void drawControlImage(const Control* c, int32_t n, int32_t x, int32_t y, uint32_t paletteSlot, uint32_t mode,
                      uint32_t tint) {
    const ImageRecord* image = controlImage(c, n);
    if (!image) return;
    drawImage(image, &g_backBuffer, x, y, g_clipToDrawRect, g_drawRect.left, g_drawRect.top, g_drawRect.right,
              g_drawRect.bottom, paletteSlot, 0, mode, tint);
}

bool imageHasPalette(const ImageRecord* image, uint32_t slot) {
    return image && image->paletteSet && slot < kPaletteSlots &&
           image->paletteSet->indexMap[slot] != kNoPalette;
}

uint32_t controlTint(const Control* c) {
    // 253 is a marker here, not a colour; converting it would tint every untinted control.
    return c->rec.tint == kNoTint ? kNoTint : convert555ToNative(c->rec.tint);
}

void drawDeveloperOutline(const Control* c, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!g_uiSettings || !(g_uiSettings->controlOutlineMask & c->rec.typeBit) || w <= 0 || h <= 0) return;
    frameOnBackBuffer(x, y, w, h, packColor(31, 31, 0));
}

void drawControlText(const Control* c, const char* text, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t colour, int32_t hJustify, int32_t vJustify, bool clip, int32_t style) {
    if (!c->font || !text || !*text || w <= 0 || h <= 0) return;
    int32_t l = g_drawRect.left, t = g_drawRect.top, r = g_drawRect.right, b = g_drawRect.bottom;
    if (clip && c->window) {
        // Edges are inclusive, hence the - 1: a window at x 100 with width 200 clips at 299.
        l = std::max(l, c->window->x);
        t = std::max(t, c->window->y);
        r = std::min(r, c->window->x + c->window->w - 1);
        b = std::min(b, c->window->y + c->window->h - 1);
    }
    // Asking for the window clip turns clipping on even while g_clipToDrawRect is off.
    Font::drawText(static_cast<Font*>(c->font), &g_backBuffer, text, x, y, w, h, colour, hJustify, vJustify,
                   g_clipToDrawRect || clip, l, t, r, b, style);
}

ControlSoundObserver g_controlSoundObserver = nullptr;

void playControlSound(int row, int volume) {
    // The observer is called before the range test, so it also hears rows that play nothing, such
    // as row 0.
    if (g_controlSoundObserver) g_controlSoundObserver(row, volume);
    if (row > 0 && row < kSoundTableRows) playSound(&soundTable[row], 0, uint8_t(volume), -1, 0);
}

// An empty text is still kept as a text; only null clears the value.
void assignOptionalText(std::optional<std::string>& to, const char* text) {
    if (text)
        to = text;
    else
        to.reset();
}
