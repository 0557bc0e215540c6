/*
 * Turns the display's three channel masks into a format code and the shifts that place 5-bit
 * components in a pixel. setPixelFormatMasks lets the settings override the masks, then compares
 * the new code with g_pixelFormat and stops if they match. Otherwise it stores the new state
 * before palettes are converted and the hook is told.
 */
#include "engine/pixel_format.h"

#include "engine/hooks.h"
#include "engine/pack_archive.h"
#include "engine/settings.h"

// No format yet: the first setPixelFormatMasks always builds the tables.
int32_t g_pixelFormat = -1;
bool g_isPalettized = false;
ChannelShift g_redShift{0x1F, 11, 0}, g_greenShift{0x1F, 6, 0}, g_blueShift{0x1F, 0, 0};

int32_t pixelFormatCode(uint32_t rMask, uint32_t gMask, uint32_t bMask) {
    if (g_isPalettized) return 6;
    rMask &= 0xFFFF;
    gMask &= 0xFFFF;
    bMask &= 0xFFFF;
    if (rMask == 0x7C00 && gMask == 0x03E0 && bMask == 0x001F) return 1;
    if (rMask == 0xF800 && gMask == 0x07E0 && bMask == 0x001F) return 0;
    return int32_t(rMask * 7 + gMask * 3 + bMask);
}

namespace {
ChannelShift shiftFor(uint32_t mask) {
    mask &= 0xFFFF;
    if (mask == 0) return {0, 0, 0};
    int hi = 15;
    while (!(mask & (1u << hi)))
        --hi;
    int lo = 0;
    while (!(mask & (1u << lo)))
        ++lo;
    int w = hi - lo + 1;
    if (w > 5) w = 5;
    ChannelShift s;
    // A channel narrower than 5 bits keeps the component's top bits: w = 3 gives 7 << 2 = 0x1C. A
    // wider one counts as 5 bits at its top: green 0x07E0 has hi = 10, so leftShift is 6 and bit 5
    // stays 0.
    s.mask = (w == 5) ? 0x1Fu : ((1u << w) - 1) << (5 - w);
    if (hi >= 4) {
        s.leftShift = hi - 4;
        s.rightShift = 0;
    } else {
        s.leftShift = 0;
        s.rightShift = 4 - hi;
    }
    return s;
}
} // namespace

void setPixelFormatMasks(uint32_t rMask, uint32_t gMask, uint32_t bMask) {
    uint32_t override = g_engineSettings ? g_engineSettings->pixelFormatOverride : 0;
    if (override == 1) {
        rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
    } else if (override == 2) {
        rMask = 0xF800, gMask = 0x07E0, bMask = 0x001F;
    }
    int32_t code = pixelFormatCode(rMask, gMask, bMask);
    if (code == g_pixelFormat) return;
    // Palette indices need no channel shifts, so the previous ones stay.
    if (!g_isPalettized) {
        g_redShift = shiftFor(rMask);
        g_greenShift = shiftFor(gMask);
        g_blueShift = shiftFor(bMask);
    }
    g_pixelFormat = code;
    refreshCachedPalettes();
    if (g_engineHooks.pixelFormatChanged) g_engineHooks.pixelFormatChanged();
}

void resetPixelFormatState() {
    g_pixelFormat = -1;
    g_isPalettized = false;
    g_redShift = {0x1F, 11, 0};
    g_greenShift = {0x1F, 6, 0};
    g_blueShift = {0x1F, 0, 0};
}
