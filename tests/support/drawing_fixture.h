// Engine fixture with the drawing state reset, a chosen pixel format and a small back buffer.
#pragma once
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/pixel_format.h"
#include "support/engine_fixture.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

class DrawingTest : public EngineTest {
  protected:
    std::deque<Bitmap> owned; // deque: earlier pointers stay valid

    void SetUp() override {
        EngineTest::SetUp();
        resetDrawingState();
        resetColorTables();
        use565();
    }
    void TearDown() override {
        resetDrawingState();
        resetColorTables();
        for (Bitmap& b : owned)
            b.freePixels();
        owned.clear();
        g_backBuffer.freePixels();
        g_backBuffer = Bitmap{0, 0, Bitmap::kPlain, 0, 0, 1024, 768, nullptr};
        EngineTest::TearDown();
    }

    static void use565() { setPixelFormatMasks(0xF800, 0x07E0, 0x001F); }
    static void use555() { setPixelFormatMasks(0x7C00, 0x03E0, 0x001F); }
    // 8-bit mode with a palette whose index i is the grey (i, i, i) and an rgbto8 that maps a
    // colour to its green channel's grey.
    static void use8Bit() {
        g_isPalettized = true;
        for (int i = 0; i < 256; ++i)
            std::memset(g_gamePalette + i * 3, i, 3);
        for (int c = 0; c < 32768; ++c)
            g_rgbto8[c] = uint8_t(((c >> 5) & 31) << 3);
        g_loadedColorTables = 1;
        setPixelFormatMasks(0, 0, 0);
    }

    // A bitmap owned by the fixture, filled with fill.
    Bitmap* make(uint32_t w, uint32_t h, bool eightBit, uint32_t fill = 0) {
        owned.emplace_back();
        Bitmap& b = owned.back();
        b.init(Bitmap::kPlain, w, h, eightBit);
        for (uint32_t i = 0; i < w * h; ++i)
            put(b, int(i % w), int(i / w), fill);
        return &b;
    }
    void makeBackBuffer(uint32_t w, uint32_t h, bool eightBit, uint32_t fill = 0) {
        g_backBuffer.freePixels();
        g_backBuffer.init(Bitmap::kPlain, w, h, eightBit);
        for (uint32_t i = 0; i < w * h; ++i)
            put(g_backBuffer, int(i % w), int(i / w), fill);
    }

  public:
    static uint32_t at(const Bitmap& b, int x, int y) {
        size_t i = size_t(y) * b.width + size_t(x);
        return b.isEightBit() ? b.pixels[i] : reinterpret_cast<const uint16_t*>(b.pixels)[i];
    }
    static void put(Bitmap& b, int x, int y, uint32_t v) {
        size_t i = size_t(y) * b.width + size_t(x);
        if (b.isEightBit())
            b.pixels[i] = uint8_t(v);
        else
            reinterpret_cast<uint16_t*>(b.pixels)[i] = uint16_t(v);
    }
    // Rows of the bitmap as text, one character per pixel: '.' for the background value,
    // otherwise the given symbol of the pixel's value, or '?' for any other value.
    static std::vector<std::string> picture(const Bitmap& b, uint32_t background,
                                            std::vector<std::pair<uint32_t, char>> symbols = {}) {
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < b.height; ++y) {
            std::string row;
            for (uint32_t x = 0; x < b.width; ++x) {
                uint32_t v = at(b, int(x), int(y));
                char ch = v == background ? '.' : '?';
                for (auto& [value, sym] : symbols)
                    if (v == value && v != background) ch = sym;
                row += ch;
            }
            rows.push_back(row);
        }
        return rows;
    }
};
