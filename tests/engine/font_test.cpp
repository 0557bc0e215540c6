/*
 * Loads fonts through the resource cache and checks their widths, glyph numbers and double-byte
 * glyphs. FontTest writes a pack of block glyphs before each test, while FontCacheTest leaves it
 * out. A font may also pick up a .fon file of double-byte glyphs from the data directory, so a
 * test that needs one writes it before loading the font. Each font loaded through the cache is
 * released again, because the fonts share counted .fon data.
 */
#include "engine/font.h"
#include "engine/language.h"
#include "font_fixture.h"
#include "platform/files.h"
#include "platform/process.h"

#include <cstring>

namespace {

// The count is written apart from the codes, so a test can claim more codes than the file holds.
// Codes go in low byte first, followed by the glyph bytes.
std::vector<uint8_t> fonFile(uint32_t count, const std::vector<uint16_t>& codes, size_t glyphBytes) {
    std::vector<uint8_t> f(kFonHeaderSize, 0);
    std::memcpy(&f[kFonCountOffset], &count, 4);
    for (uint16_t c : codes)
        f.push_back(uint8_t(c)), f.push_back(uint8_t(c >> 8));
    for (size_t i = 0; i < glyphBytes; ++i)
        f.push_back(uint8_t(i / 24)); // glyph n of size 12 is filled with the byte n
    return f;
}

TEST_F(FontTest, ConstantsAndWidthRules) {
    Font* f2 = loadFont(2);
    ASSERT_TRUE(f2 && f2->glyphs);
    EXPECT_EQ(f2->number, 2);
    EXPECT_EQ(f2->height, 8);
    EXPECT_EQ(f2->lineGap, 5);
    struct Case {
        uint8_t c, previous;
        int32_t width;
    } cases[] = {
        {'A', 0, 4 + 2}, {'j', 0, 4 - 1 + 2}, {'1', 0, 3 + 2}, {' ', 0, 3 + 2}, // space measures as '1'
        {'.', 0, 4 + 2}, {'[', 0, 0},         {']', 0, 0},     {'{', 0, 0},
        {'}', 0, 0},     {'|', 0, 0},         {'\t', 0, 0},    {'W', 0, 6 + 2},
    };
    // A width is the glyph's own plus a gap, which is 2 in font 2. The zero entries get no gap
    // either, so these characters take no room at all.
    for (const Case& c : cases)
        EXPECT_EQ(Font::charWidth(f2, c.c, c.previous), c.width) << int(c.c);
    EXPECT_EQ(f2->digitWidth, 6);
    // A period is a glyph like any other: "$0.50" must not read "$050", and "..." must take room.
    EXPECT_EQ(f2->ellipsisWidth, 3 * (4 + 2));
    releaseResource(f2);
}

TEST_F(FontTest, HighBytesAreDoubleByteHalvesOnlyWithADoubleByteFile) {
    Font* f2 = loadFont(2); // no font12.fon: Latin-1 glyphs
    EXPECT_EQ(Font::charWidth(f2, 0xE9, 0), 4 + 2);
    EXPECT_EQ(Font::charWidth(f2, ' ', 0xE9), 3 + 2);
    auto file = fonFile(kFonNoCodeTable, {}, 32 * 2);
    ASSERT_TRUE(plat::makeDir("data"));
    ASSERT_TRUE(plat::writeFile("data\\font16.fon", file.data(), file.size()));
    // Font 3 finds the 16-pixel file, so 0xE9 becomes half of a double-byte character and measures
    // 8. A space right after a high byte then measures 1 instead of 3 + 1.
    Font* f3 = loadFont(3);
    EXPECT_EQ(Font::charWidth(f3, 0xE9, 0), 16 / 2);
    EXPECT_EQ(Font::charWidth(f3, ' ', 0xE9), 1);
    EXPECT_EQ(Font::charWidth(f3, ' ', 'A'), 3 + 1);
    EXPECT_EQ(Font::charWidth(f3, 'A', 0), 4 + 1);
    releaseResource(f2);
    releaseResource(f3);
}

TEST_F(FontTest, Font7TakesItsTableAndGermanWidensT) {
    Font* f7 = loadFont(7);
    ASSERT_TRUE(f7);
    EXPECT_EQ(Font::charWidth(f7, 'A', 0), 9 + 1);
    EXPECT_EQ(Font::charWidth(f7, 'T', 0), 9 + 1);
    EXPECT_EQ(Font::charWidth(f7, 0xE9, 0), 6 + 1);
    EXPECT_EQ(Font::charWidth(f7, ' ', 0), 4 + 1); // as '1'
    g_languageStyle = 1;
    Font* f1 = loadFont(1);
    // f7 was loaded before the language changed, yet its 'T' grows from 10 to 14, so the width is
    // not fixed when f7 itself is loaded.
    EXPECT_EQ(Font::charWidth(f7, 'T', 0), 13 + 1);
    g_languageStyle = 0;
    releaseResource(f1);
    releaseResource(f7);
}

TEST_F(FontTest, CapitalsOnlyFontsFoldAccentsAndLowerCase) {
    Font* f9 = loadFont(9);
    Font* f2 = loadFont(2);
    ASSERT_TRUE(f9 && f2);
    struct Case {
        uint8_t c;
        char folded;
    } cases[] = {{0xC9, 'E'}, {0xE9, 'E'}, {'e', 'E'},  {0xFC, 'U'}, {0xF6, 'O'}, {0xEF, 'I'}, {0xE5, 'A'},
                 {0xFF, 'Y'}, {0xDD, 'Y'}, {0xF1, 'N'}, {0xC7, 'C'}, {'z', 'Z'},  {'Q', 'Q'},  {'7', '7'}};
    // Glyphs are numbered from code 32. In font 9 both 'e' and 0xE9 give 'E' - 32 = 37, while font
    // 2 keeps them apart as 69 and 201.
    for (const Case& c : cases)
        EXPECT_EQ(Font::glyphIndex(f9, c.c), c.folded - 32) << int(c.c);
    EXPECT_EQ(Font::glyphIndex(f2, 'e'), 'e' - 32);
    EXPECT_EQ(Font::glyphIndex(f2, 0xE9), 0xE9 - 32);
    EXPECT_EQ(Font::glyphIndex(f2, 10), 0);
    releaseResource(f9);
    releaseResource(f2);
}

TEST_F(FontTest, NameThatIsNoFontGetsNoConstants) {
    Font* f = Font::load(packNameHashA("fontx.dat"));
    EXPECT_EQ(f->number, -1);
    EXPECT_EQ(f->height, 0);
    EXPECT_EQ(f->glyphs, nullptr);
    // This font was loaded directly and not through the cache, so it is freed directly too.
    Font::free(f);
}

TEST_F(FontCacheTest, FontWhoseGlyphSetIsMissingStopsTheProgram) {
    // The base fixture writes no glyph pack, and a missing glyph set must end the program instead
    // of returning a font without glyphs.
    EXPECT_THROW(loadFont(1), plat::ProcessExit);
}

TEST_F(FontTest, FonFilesAreCheckedAgainstTheirSize) {
    DoubleByteTable t;
    EXPECT_FALSE(parseFonFile(nullptr, 0, &t));
    auto shortHeader = fonFile(kFonNoCodeTable, {}, 0);
    EXPECT_FALSE(parseFonFile(shortHeader.data(), kFonHeaderSize - 1, &t));
    EXPECT_TRUE(parseFonFile(shortHeader.data(), shortHeader.size(), &t));
    EXPECT_FALSE(t.hasCodes);
    // A code count that runs past the end, including one whose byte count wraps 32 bits.
    for (uint32_t count : {3u, 0x80000001u, 0xFFFFFFFEu}) {
        // Two codes and one glyph byte make 5 bytes after the header. Count 3 needs 6. Count
        // 0x80000001 needs 0x100000002, which would look like 2 in 32 bits and seem to fit.
        auto f = fonFile(count, {0xA1A1, 0xA2A1}, 1);
        EXPECT_FALSE(parseFonFile(f.data(), f.size(), &t)) << count;
    }
    auto ok = fonFile(2, {0xA1A1, 0xA2A1}, 48);
    ASSERT_TRUE(parseFonFile(ok.data(), ok.size(), &t));
    EXPECT_EQ(t.codes.size(), 2u);
    EXPECT_EQ(t.glyphs.size(), 48u);
}

TEST_F(FontTest, DoubleByteGlyphOffsets) {
    Font f;
    const uint8_t bad[] = {0xA0, 0xA1}, first[] = {0xA1, 0xA1}, later[] = {0xA2, 0xA3}, last[] = {0xFE, 0xFE};
    EXPECT_EQ(Font::doubleByteGlyph(&f, bad, 12), 0);
    EXPECT_EQ(Font::doubleByteGlyph(&f, first, 12), 0);
    // Without a code table both bytes run from 0xA1 to 0xFE, 94 to a row. 0xA2 0xA3 is glyph 1 x
    // 94 + 2 = 96, at 24 bytes each for size 12.
    EXPECT_EQ(Font::doubleByteGlyph(&f, later, 12), (94 + 2) * 24);
    EXPECT_EQ(Font::doubleByteGlyph(&f, last, 48), int64_t(93 * 94 + 93) * 6 * 48);
    const uint16_t codes[] = {0xA1A1, 0xA1A2, 0xA3A2};
    f.doubleByteCodes = codes, f.doubleByteCount = 3;
    // With a code table the position in it is the glyph number. The first byte is the low half of
    // the code, and a code not listed gives kNoGlyph instead of offset 0.
    EXPECT_EQ(Font::doubleByteGlyph(&f, later, 12), 2 * 24); // code 0xA3A2
    EXPECT_EQ(Font::doubleByteGlyph(&f, last, 12), Font::kNoGlyph);
}

TEST_F(FontTest, DoubleByteFileIsSharedPerSizeAndCounted) {
    auto file = fonFile(kFonNoCodeTable, {}, 24 * 4);
    ASSERT_TRUE(plat::makeDir("data"));
    ASSERT_TRUE(plat::writeFile("data\\font12.fon", file.data(), file.size()));
    Font* f1 = loadFont(1);
    ASSERT_TRUE(plat::removeFile("data\\font12.fon")); // read once: font 2 shares what font 1 read
    Font* f2 = loadFont(2);
    ASSERT_TRUE(f1->doubleByteGlyphs);
    EXPECT_EQ(f1->doubleByteGlyphs, f2->doubleByteGlyphs);
    EXPECT_EQ(f2->doubleByteGlyphBytes, 24u * 4);
    EXPECT_EQ(fonUserCount(12), 2);
    releaseResource(f1);
    EXPECT_EQ(fonUserCount(12), 1);
    releaseResource(f2);
    EXPECT_EQ(fonUserCount(12), 0);
    // Gone with its last user: the file is missing now, so a new load finds no glyphs.
    Font* again = loadFont(5);
    EXPECT_EQ(again->doubleByteGlyphs, nullptr);
    releaseResource(again);
}

TEST_F(FontTest, DoubleByteGlyphDrawsInkOnlyInsideTheClip) {
    // A 12 x 12 glyph with the leftmost column and the top row inked.
    std::vector<uint8_t> bits(24, 0);
    bits[0] = 0xFF, bits[1] = 0xF0;
    for (int r = 0; r < 12; ++r)
        bits[size_t(r) * 2] |= 0x80;
    Bitmap* b = make(16, 16, false);
    // Each row is two bytes with the highest bit leftmost. The clip's last row, 5, is still drawn.
    Font::drawDoubleByteGlyph(bits.data(), 12, b, 2, 1, true, 0, 0, 15, 5, 1, 0xFFFF);
    EXPECT_EQ(row(*b, 1, 0xFFFF), "..############..");
    EXPECT_EQ(row(*b, 5, 0xFFFF), "..#.............");
    EXPECT_EQ(row(*b, 6, 0xFFFF), "................"); // below the clip
    Bitmap* e = make(16, 16, true);
    // The clip is off, so its zeros do not matter. Twelve columns from x = -3 leave columns 0 to
    // 8.
    Font::drawDoubleByteGlyph(bits.data(), 12, e, -3, 10, false, 0, 0, 0, 0, 1, 7);
    EXPECT_EQ(row(*e, 10, 7), "#########.......");
    Font::drawDoubleByteGlyph(bits.data(), 12, e, 4, 4, false, 0, 0, 0, 0, 0, 9); // draw flag off
    EXPECT_EQ(row(*e, 4, 9), "................");
}

} // namespace
