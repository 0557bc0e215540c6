/*
 * Converts between 5-bit channels and the display's native pixel, with the layout chosen by
 * g_pixelFormat: 0 packs red and green one bit higher and leaves bit 5 clear, 1 is plain 555, 6 is
 * a palette index that goes through the colour tables, and other values follow the channel shifts
 * and masks.
 */
#include "engine/color.h"

#include "engine/pixel_format.h"

#include <cstring>

uint8_t g_gamePalette[768];
uint8_t g_rgbto8[32768];
int32_t g_loadedColorTables = -1;

namespace {
uint32_t place(const ChannelShift& s, uint32_t v) {
    return ((v & s.mask) << s.leftShift) >> s.rightShift;
}
// Runs the two shifts of place in reverse order, so it gives back the channel value that place put
// into the pixel.
uint32_t take(const ChannelShift& s, uint32_t p) {
    return ((p << s.rightShift) >> s.leftShift) & s.mask;
}
} // namespace

uint32_t packColor(uint32_t r, uint32_t g, uint32_t b) {
    r &= 31, g &= 31, b &= 31;
    switch (g_pixelFormat) {
    case 0:
        return r << 11 | g << 6 | b;
    case 1:
        return r << 10 | g << 5 | b;
    case 6:
        return g_rgbto8[r << 10 | g << 5 | b];
    default:
        return (place(g_redShift, r) | place(g_greenShift, g) | place(g_blueShift, b)) & 0xFFFF;
    }
}

void unpackColor(uint32_t p, uint32_t* r, uint32_t* g, uint32_t* b) {
    switch (g_pixelFormat) {
    case 0:
        p &= 0xFFFF;
        *r = p >> 11, *g = (p >> 6) & 31, *b = p & 31;
        return;
    case 1:
        *r = (p >> 10) & 31, *g = (p >> 5) & 31, *b = p & 31;
        return;
    case 6: {
        const uint8_t* e = g_gamePalette + (p & 0xFF) * 3;
        *r = e[0] >> 3, *g = e[1] >> 3, *b = e[2] >> 3;
        return;
    }
    default:
        p &= 0xFFFF;
        *r = take(g_redShift, p), *g = take(g_greenShift, p), *b = take(g_blueShift, p);
        return;
    }
}

uint32_t packColorMarked(uint32_t r, uint32_t g, uint32_t b) {
    r &= 31, g &= 31, b &= 31;
    switch (g_pixelFormat) {
    case 0:
        // 32 is the bit that packColor leaves at 0; unpackColor drops it again.
        return r << 11 | g << 6 | 32 | b;
    case 1:
        return 0x8000 | r << 10 | g << 5 | b;
    case 6: {
        // Three bits of red, three of green and two of blue form the index directly: white gives
        // 224 + 28 + 3 = 255, which the range limit turns into 245.
        uint32_t i = (b >> 3) | (g & ~3u) | ((r >> 2) << 5);
        return i < 10 ? 10 : i > 245 ? 245 : i;
    }
    default:
        return packColor(r, g, b);
    }
}

uint32_t convert555ToNative(uint32_t c) {
    switch (g_pixelFormat) {
    case 0:
        return ((c & 0x7FE0) << 1) | (c & 31);
    case 1:
        return c & 0xFFFF;
    case 6:
        return g_rgbto8[c & 0x7FFF];
    default:
        return packColor((c >> 10) & 31, (c >> 5) & 31, c & 31);
    }
}

void resetColorTables() {
    std::memset(g_gamePalette, 0, sizeof g_gamePalette);
    std::memset(g_rgbto8, 0, sizeof g_rgbto8);
    g_loadedColorTables = -1;
}
