/*
 * Encodes a rectangle of a bitmap as a PCX image in memory and can write it to a file. Each row is
 * unpacked into a line buffer, one colour plane after another for 24-bit output, and then
 * run-length encoded; 8-bit output ends with a 256-colour palette. A refused rectangle gives an
 * empty result, which the file writer reports as 1, just like a failed write.
 */
#include "engine/pcx.h"

#include "engine/color.h"
#include "platform/files.h"

namespace {
constexpr size_t kHeaderSize = 128;

void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// 3 bits of red, 3 of green, 2 of blue; 255 is kept free so that white lands on 254.
uint8_t index332(uint32_t r, uint32_t g, uint32_t b) {
    // Channels come in as 0..31. White gives 224 | 28 | 3 = 255 and is lowered to 254.
    uint32_t i = (r & 0x1C) << 3 | (g & 0x1C) | (b >> 3);
    return uint8_t(i > 254 ? 254 : i);
}
} // namespace

void encodePcxLine(const uint8_t* line, size_t length, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < length;) {
        uint8_t c = line[i];
        size_t run = 1;
        while (run < 63 && i + run < length && line[i + run] == c)
            ++run;
        // A byte with both top bits set marks a run, its low six bits holding the count, hence the
        // limit of 63. Three 5s become C3 05, a single 5 stays 05, and a single C8 must be written
        // as C1 C8 or it would be read as a count.
        if (run > 1 || c >= 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(c);
        i += run;
    }
}

std::vector<uint8_t> encodePcxScreenshot(const Bitmap& source, bool twentyFourBit, int32_t x, int32_t y,
                                         int32_t width, int32_t height) {
    std::vector<uint8_t> out;
    // The sums are taken in 64 bits so x + width cannot overflow, and the 65536 limit lets width -
    // 1 fit the header's 16-bit field.
    if (width < 1 || height < 1 || width > 0x10000 || height > 0x10000 || x < 0 || y < 0 ||
        int64_t(x) + width > source.width || int64_t(y) + height > source.height || !source.pixels)
        return out;
    // Rounded up to an even length: width 5 gives 6. The pad byte keeps its initial 0 because the
    // pixel loop stops at width.
    size_t bytesPerLine = size_t(width + 1) & ~size_t(1);
    out.assign(kHeaderSize, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    put16(&out[8], uint32_t(width - 1));
    put16(&out[10], uint32_t(height - 1));
    put16(&out[12], 105);
    put16(&out[14], 105);
    out[65] = twentyFourBit ? 3 : 1;
    put16(&out[66], uint32_t(bytesPerLine));
    put16(&out[68], 1);

    bool eightBitSource = source.isEightBit();
    std::vector<uint8_t> line(bytesPerLine * (twentyFourBit ? 3 : 1), 0);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* src8 =
            source.pixels + (size_t(y + row) * source.width + size_t(x)) * source.bytesPerPixel();
        const uint16_t* src16 = reinterpret_cast<const uint16_t*>(src8);
        for (int32_t i = 0; i < width; ++i) {
            uint32_t pixel = eightBitSource ? src8[i] : src16[i];
            // Indices are copied unchanged here, so the palette appended at the end has to be the
            // game palette.
            if (!twentyFourBit && eightBitSource) {
                line[size_t(i)] = uint8_t(pixel);
                continue;
            }
            uint32_t r, g, b;
            if (eightBitSource) {
                const uint8_t* e = g_gamePalette + pixel * 3;
                // Cut to 5 bits to match the range the code below expects from both kinds of
                // source.
                r = e[0] >> 3, g = e[1] >> 3, b = e[2] >> 3;
            } else {
                unpackColor(pixel, &r, &g, &b);
            }
            if (!twentyFourBit) {
                line[size_t(i)] = index332(r, g, b);
            } else if (r == 31 && g == 16 && b == 31) {
                // Scaling by 8 would turn this colour into 248, 128, 248; it is written as exactly
                // 255, 128, 255 instead.
                line[size_t(i)] = 255, line[bytesPerLine + size_t(i)] = 128,
                line[2 * bytesPerLine + size_t(i)] = 255;
            } else {
                line[size_t(i)] = uint8_t(r * 8);
                line[bytesPerLine + size_t(i)] = uint8_t(g * 8);
                line[2 * bytesPerLine + size_t(i)] = uint8_t(b * 8);
            }
        }
        encodePcxLine(line.data(), line.size(), out);
    }
    if (!twentyFourBit) {
        // In a PCX file, the byte 12 announces the 768 palette bytes that follow.
        out.push_back(12);
        for (uint32_t i = 0; i < 256; ++i) {
            if (eightBitSource) {
                for (int c = 0; c < 3; ++c)
                    out.push_back(uint8_t((g_gamePalette[i * 3 + c] >> 2) * 4));
                continue;
            }
            // Entry 254 takes the colour of 255, because index332 puts white there: 224, 224, 192
            // rather than a blue of 128.
            uint32_t e = i == 254 ? 255 : i;
            out.push_back(uint8_t(((e >> 5) & 7) * 32));
            out.push_back(uint8_t(((e >> 2) & 7) * 32));
            out.push_back(uint8_t((e & 3) * 64));
        }
    }
    return out;
}

uint32_t writePcxScreenshot(std::string_view fileName, const Bitmap& source, bool twentyFourBit, int32_t x,
                            int32_t y, int32_t width, int32_t height) {
    std::vector<uint8_t> file = encodePcxScreenshot(source, twentyFourBit, x, y, width, height);
    if (file.empty()) return 1;
    return plat::writeFile(fileName, file.data(), file.size()) ? 0 : 1;
}
