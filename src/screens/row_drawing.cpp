/*
 * Helpers for drawing list rows into the back buffer. A Drawing object holds one font from
 * construction to destruction, while the image functions load a set and release it within the same
 * call, so they keep no state between rows.
 */
#include "screens/row_drawing.h"

#include "engine/bitmap.h"
#include "engine/blit.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"

namespace {
constexpr int kMessageFont = 2;
} // namespace

Drawing::Drawing() : font(loadFont(kMessageFont)) {}
Drawing::Drawing(int32_t inkIndex) : font(loadFont(kMessageFont)), ink(inkIndex) {}
Drawing::Drawing(int32_t inkIndex, int fontNumber) : font(loadFont(fontNumber)), ink(inkIndex) {}
Drawing::~Drawing() {
    // Gives back the constructor's load; copying is deleted because a copy would release the same
    // font twice.
    if (font) releaseResource(font);
}
void Drawing::text(const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy,
                   int32_t cw, int32_t ch, int32_t justification) const {
    // The clip's right and bottom edges are inclusive: cx 10 and cw 50 end at 59.
    if (font)
        Font::drawText(font, &g_backBuffer, s.c_str(), x, y, w, h, ink, justification, 1, true, cx, cy,
                       cx + cw - 1, cy + ch - 1, 1);
}

void drawSetImage(const char* set, int32_t n, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t cw,
                  int32_t ch, uint32_t tint) {
    // A negative n must stop here, since the later cast to uint32_t would turn it into a huge
    // index.
    if (n < 0 || !packItemExists(set)) return;
    ImageSet* images = loadImageSet(set);
    if (images && uint32_t(n) < images->imageCount)
        drawImage(ImageSet::image(images, uint32_t(n)), &g_backBuffer, x, y, true, cx, cy, cx + cw - 1,
                  cy + ch - 1, 16, 0, 1, tint);
    if (images) releaseResource(images);
}

int32_t setImageWidth(const char* set, int32_t n) {
    if (n < 0 || !packItemExists(set)) return 0;
    ImageSet* images = loadImageSet(set);
    // The width is read while the set is still held; the release comes after.
    int32_t w =
        images && uint32_t(n) < images->imageCount ? frameWidth(ImageSet::image(images, uint32_t(n)), 0) : 0;
    if (images) releaseResource(images);
    return w;
}

int32_t setImageCount(const char* set) {
    if (!packItemExists(set)) return 0;
    ImageSet* images = loadImageSet(set);
    const int32_t n = images ? int32_t(images->imageCount) : 0;
    if (images) releaseResource(images);
    return n;
}

std::string money(double value) {
    std::string s;
    return formatMoney(s, 2, value, 40);
}
