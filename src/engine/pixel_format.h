// The pixel format in force and the shift tables that place 5-bit colour components in a pixel.
#pragma once
#include <cstdint>

// 0 = 5-6-5, 1 = 5-5-5, 6 = 8-bit palette indices, other = a mask layout.
extern int32_t g_pixelFormat;
// Colour kind in force: true while drawing 8-bit palette indices.
extern bool g_isPalettized;

// A 5-bit component v goes into a pixel as ((v & mask) << leftShift) >> rightShift.
struct ChannelShift {
    uint32_t mask;
    int32_t leftShift;
    int32_t rightShift;
};
extern ChannelShift g_redShift, g_greenShift, g_blueShift;

int32_t pixelFormatCode(uint32_t rMask, uint32_t gMask, uint32_t bMask);
void setPixelFormatMasks(uint32_t rMask, uint32_t gMask, uint32_t bMask);

void resetPixelFormatState();
