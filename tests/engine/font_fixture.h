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
    // Ink columns of a glyph; 'j' is drawn one column to the left of the pen.
    static uint32_t blockWidth(int code) {
        switch (code) {
        case '1':
            return 3;
        case 'i':
            return 2;
        case 'W':
            return 6;
        case 'Z':
            return 5;
        default:
            return 4;
        }
    }
    static std::vector<uint8_t> blockGlyphSet(int32_t height) {
        std::vector<ImageSource> images;
        for (int code = 32; code < 256; ++code) {
            uint32_t w = blockWidth(code);
            std::vector<uint8_t> cells(size_t(w) * uint32_t(height), 255);
            PieceSource piece;
            piece.flags = 0;
            piece.width = w, piece.height = uint32_t(height);
            piece.x = code == 'j' ? -1 : 0;
            piece.y = -(height - 1);
            piece.data = encodeGlyphRuns(cells.data(), w, uint32_t(height), false);
            ImageSource image;
            image.frames.push_back({{}, {piece}});
            images.push_back(image);
        }
        return encodeImageSet(images);
    }
    // A pack with the block glyph sets of every font: u32 count, {hash A, offset after the
    // directory, size} per item, then the items.
    static void writeGlyphPack() {
        static const std::vector<uint8_t> pack = buildGlyphPack();
        ASSERT_TRUE(plat::makeDir("data"));
        ASSERT_TRUE(plat::writeFile("data\\glyphs.pk2", pack.data(), pack.size()));
        openPackFile("data\\glyphs.pk2");
    }
    static std::vector<uint8_t> buildGlyphPack() {
        std::vector<uint8_t> directory, items;
        auto put32 = [](std::vector<uint8_t>& v, uint32_t x) {
            for (int i = 0; i < 4; ++i)
                v.push_back(uint8_t(x >> (8 * i)));
        };
        put32(directory, kFontCount);
        for (const FontConstants& k : kFontConstants) {
            auto set = blockGlyphSet(k.height);
            put32(directory, packNameHashA(k.glyphSet));
            put32(directory, uint32_t(items.size()));
            put32(directory, uint32_t(set.size()));
            items.insert(items.end(), set.begin(), set.end());
        }
        directory.insert(directory.end(), items.begin(), items.end());
        return directory;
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
