// Fonts over block glyphs: every glyph is a solid block of ink as tall as its font, so widths
// and placements can be read off a drawn bitmap.
#pragma once
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/markup.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "platform/files.h"
#include "support/drawing_fixture.h"
#include "support/glyph_pack.h"

#include <string>
#include <vector>

// Fonts and image sets built through the resource cache, all released after each test.
class FontCacheTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        resetFontState();
        resetMarkupState();
        resetResourceCache();
        startResourceCache();
        installImageResourceLoaders();
        installFontResourceLoader();
    }
    void TearDown() override {
        closeResourceCache();
        for (ResourceLoader& l : g_resourceLoaders)
            l = {};
        resetFontState();
        resetMarkupState();
        DrawingTest::TearDown();
    }
};

class FontTest : public FontCacheTest {
  protected:
    void SetUp() override {
        FontCacheTest::SetUp();
        writeGlyphPack();
    }

  public:
    static uint32_t blockWidth(int code) { return blockGlyphWidth(code); }
    static void writeGlyphPack() {
        placeGlyphPack();
        openPackFile("data\\glyphs.pk2");
    }
    static uint32_t white() { return textColour(0); }
    // Columns of row y that hold the colour, as a string of '#' and '.'.
    static std::string row(const Bitmap& b, int y, uint32_t colour) {
        std::string s;
        for (uint32_t x = 0; x < b.width; ++x)
            s += at(b, int(x), y) == colour ? '#' : '.';
        return s;
    }
    static int firstInk(const Bitmap& b, int y, uint32_t colour) { return int(row(b, y, colour).find('#')); }
    static int lastInk(const Bitmap& b, int y, uint32_t colour) { return int(row(b, y, colour).rfind('#')); }
    void draw(Font* f, Bitmap* b, const char* text, int w, int h, int justification = 2, int vertical = 1,
              int colour = 0) {
        Font::drawText(f, b, text, 0, 0, w, h, colour, justification, vertical, false, 0, 0, 0, 0, 0);
    }
};
