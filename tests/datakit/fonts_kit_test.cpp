/*
 * Checks the generated fonts by loading them as resources and drawing with them. The fixture
 * builds one pack of glyph sets, writes it to disk, opens it and loads the fonts from it, so
 * generator, pack writer, archive reader and text renderer are all exercised together. The tests
 * then measure drawn pixels on scratch bitmaps, load a double-byte glyph file, and compare a page
 * of mixed text with a stored hash.
 */
#include "datakit/gen_fonts.h"
#include "datakit/pack_writer.h"
#include "engine/font.h"
#include "engine/font_fixture.h"
#include "engine/image_set.h"
#include "engine/markup.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "platform/files.h"
#include "support/screenshot.h"

#include <cstring>

namespace {

class KitFonts : public FontCacheTest {
  protected:
    // Fonts are numbered from 1 but stored from 0, so font 7 is fonts[6].
    Font* fonts[kFontCount] = {};
    void SetUp() override {
        FontCacheTest::SetUp();
        // The function-local static builds the pack once per process; each test still writes those
        // bytes to disk again.
        static const kit::Bytes pack = [] {
            std::map<std::string, kit::Bytes> items;
            for (int n = 1; n <= kFontCount; ++n)
                items[kFontConstants[n - 1].glyphSet] = kit::glyphImageSet(n);
            return kit::buildPack(items);
        }();
        ASSERT_TRUE(plat::makeDir("data"));
        ASSERT_TRUE(plat::writeFile("data\\fonts.pk2", pack.data(), pack.size()));
        // The pack must be written and opened before the loop below, because the fonts take their
        // glyph sets from it.
        openPackFile("data\\fonts.pk2");
        for (int n = 1; n <= kFontCount; ++n)
            fonts[n - 1] = loadFont(n);
    }
    void TearDown() override {
        for (Font* f : fonts)
            releaseResource(f);
        FontCacheTest::TearDown();
    }
};

TEST_F(KitFonts, GlyphsStandOnTheBaselineAtTheFontsHeight) {
    for (int n = 1; n <= kFontCount; ++n) {
        Font* f = fonts[n - 1];
        ASSERT_TRUE(f && f->glyphs) << n;
        // Images cover codes 32 to 255, which makes 224, and a character's image index is its code
        // minus 32: 'A' (65) is image 33.
        ASSERT_EQ(f->glyphs->imageCount, 224) << n;
        // A capital fills the rows from the line top to the baseline, no more.
        Bitmap* b = make(80, 80, false);
        Font::drawText(f, b, "H", 0, 0, 80, 80, 0, 2, 1, false, 0, 0, 0, 0, 0);
        int top = 80, bottom = -1;
        // If nothing is drawn, top stays 80 and the check for row 0 fails. For a font 12 rows
        // high, bottom must end at 11.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (at(*b, x, y) == textColour(0)) top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_EQ(top, 0) << n;
        EXPECT_EQ(bottom, f->height - 1) << n;
        // The image widths of font 7 are its width table's.
        if (n != 7) continue;
        // A table width of 0 still expects an image 1 pixel wide, hence the max.
        for (int code = 33; code < 256; ++code)
            EXPECT_EQ(int(pieceAt(ImageSet::image(f->glyphs, uint32_t(code - 32)), 0, 0, 0)->width),
                      std::max<int>(kFont7Widths[code - 32], 1))
                << code;
    }
    EXPECT_EQ(Font::charWidth(fonts[6], 'A', 0), 9 + 1);
}

// A character without width or ink vanishes from every text that holds it ("$0.50" read "$050");
// figures as wide as the line is tall crowded the book's columns.
TEST_F(KitFonts, EveryPrintableCharacterTakesRoomAndInk) {
    for (int n = 1; n <= kFontCount; ++n) {
        Font* f = fonts[n - 1];
        ASSERT_TRUE(f && f->glyphs) << n;
        for (int code = 33; code < 127; ++code) {
            if (std::strchr("[]{}|", code)) continue; // mark-up, never printed
            const char text[2] = {char(code), 0};
            EXPECT_GT(Font::charWidth(f, uint8_t(code), 0), 0) << "font " << n << " code " << code;
            Bitmap* b = make(80, 80, false);
            Font::drawText(f, b, text, 0, 0, 80, 80, 0, 2, 1, false, 0, 0, 0, 0, 0);
            int ink = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 80; ++x)
                    ink += at(*b, x, y) == textColour(0);
            EXPECT_GT(ink, 0) << "font " << n << " code " << code;
        }
        EXPECT_LE(f->digitWidth, f->height) << n;
    }
}

TEST_F(KitFonts, SmallFonFileLoadsAndDraws) {
    kit::Bytes fon = kit::smallFonFile();
    DoubleByteTable table;
    ASSERT_TRUE(parseFonFile(fon.data(), fon.size(), &table));
    EXPECT_EQ(table.glyphs.size(), 3u * 24);
    // Fonts of size 12 loaded before the file was there keep no glyphs; a font loaded after reads it.
    releaseResource(fonts[0]);
    ASSERT_TRUE(plat::writeFile("data\\font12.fon", fon.data(), fon.size()));
    // The new font takes the old one's slot, so TearDown releases it and not the one already
    // released.
    fonts[0] = loadFont(1);
    ASSERT_TRUE(fonts[0]->doubleByteGlyphs);
    Bitmap* b = make(40, 14, false);
    // "\xA1\xA2" is glyph 1, the cross, raised by (12 - 6) / 2 from the line top at row 2.
    Font::drawText(fonts[0], b, "\xA1\xA2", 0, 2, 40, 12, 0, 2, 1, false, 0, 0, 0, 0, 0);
    uint32_t ink = textColour(0);
    // The glyph's top lies at 2 - 3 = -1, so its first row falls off the bitmap and row y shows
    // glyph row y + 1: row 4 here is glyph row 5.
    EXPECT_EQ(at(*b, 1, 0), ink);
    EXPECT_EQ(at(*b, 10, 0), ink);
    EXPECT_EQ(at(*b, 5, 4), ink);
    EXPECT_NE(at(*b, 0, 0), ink);
}

TEST_F(KitFonts, ParagraphScreenShot) {
    makeBackBuffer(320, 200, false, packColor(3, 6, 10));
    // A hex escape swallows every hex digit after it, so an accented letter must not be followed
    // directly by 0-9 or a-f; split the literal there if the text changes.
    const char* paragraph = "[HJC]{[C10]Kit fonts} of our own\n"
                            "[HJL]The quick brown fox jumps over the lazy dog: 0123456789 "
                            "[C9]{[U1]underlined}[C0], [N1]1,234.50[N0] and accents \xC9t\xE9 \xFC\xF1\xEE.";
    Font::drawText(fonts[2], &g_backBuffer, paragraph, 6, 4, 308, 90, 0, 2, 1, true, 0, 0, 319, 199, 0);
    Font::drawText(fonts[5], &g_backBuffer, "[HJR]Font 6, right: Mark-up text renderer", 6, 96, 308, 14, 1, 2,
                   1, false, 0, 0, 0, 0, 0);
    Font::drawText(fonts[6], &g_backBuffer, "Script font seven, [C11]red tTfjAg", 6, 112, 308, 14, 0, 2, 1,
                   false, 0, 0, 0, 0, 0);
    Font::drawText(fonts[8], &g_backBuffer, "Capitals \xE9t\xE9", 6, 130, 308, 60, 4, 0, 0, false, 0, 0, 0, 0,
                   0);
    // One hash covers all four drawings, so a mismatch does not tell which font or mark-up
    // changed; look at the picture before replacing the value.
    EXPECT_EQ(screenshotHash(), "27bbe59589384d94");
}

} // namespace
