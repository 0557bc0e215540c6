// PCX screen shots: version 5, run-length encoded, 8-bit with a 256-colour palette or 24-bit in
// three colour planes.
#pragma once
#include "engine/bitmap.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Writes the rectangle (x, y, width, height) of the source (rows source.width pixels apart, in the
// source's own depth) to the file. 0 when written, 1 when the file could not be created. A
// rectangle that does not lie on the source writes nothing and also gives 1.
uint32_t writePcxScreenshot(std::string_view fileName, const Bitmap& source, bool twentyFourBit, int32_t x,
                            int32_t y, int32_t width, int32_t height);
// The whole file image, as written by writePcxScreenshot; empty when the rectangle is off the source.
std::vector<uint8_t> encodePcxScreenshot(const Bitmap& source, bool twentyFourBit, int32_t x, int32_t y,
                                         int32_t width, int32_t height);
// One scan line's run-length encoding, appended to out.
void encodePcxLine(const uint8_t* line, size_t length, std::vector<uint8_t>& out);
