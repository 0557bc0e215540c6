/*
 * Checks the PCX encoder from one run-length line up to whole screenshots, mostly by comparing
 * exact bytes. The fixture's g_backBuffer is the shared input: the pixel format, where it matters,
 * is chosen before the buffer is made and drawn on, and the shot is then encoded to memory or
 * written to shot.pcx. An 8-bit shot is expected as a 128-byte header, encoded lines, the byte 12
 * and 768 palette bytes, while the 24-bit one ends with its last plane.
 */
#include "engine/pcx.h"
#include "support/drawing_fixture.h"
#include "support/screenshot.h"

namespace {

using Bytes = std::vector<uint8_t>;
using PcxShots = DrawingTest;

// A byte of 0xC0 or more starts a run with its length in the low six bits, so a run stops at 63:
// 100 bytes split into 63 (0xFF) and 37 (0xC0 + 37 = 0xE5). A plain value that high, such as 0xC5,
// must go out as a run of one.
TEST(PcxRunLength, Vectors) {
    struct Case {
        const char* what;
        Bytes line, expect;
    } cases[] = {
        {"100 equal bytes", Bytes(100, 0x41), {0xFF, 0x41, 0xE5, 0x41}},
        {"a lone 0xC5", {0xC5}, {0xC1, 0xC5}},
        {"single plain bytes", {1, 2, 0xBF}, {1, 2, 0xBF}},
        {"a pair", {7, 7, 3}, {0xC2, 7, 3}},
        {"63 then 1", Bytes(64, 0), {0xFF, 0, 0}},
    };
    for (auto& c : cases) {
        Bytes out;
        encodePcxLine(c.line.data(), c.line.size(), out);
        EXPECT_EQ(out, c.expect) << c.what;
    }
}

uint16_t le16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

TEST_F(PcxShots, EightBitShotOfAPalettedScreen) {
    use8Bit();
    for (int i = 0; i < 768; ++i)
        g_gamePalette[i] = uint8_t(i * 7);
    makeBackBuffer(1024, 768, true, 9);
    ASSERT_EQ(writePcxScreenshot("shot.pcx", g_backBuffer, false, 0, 0, 1024, 768), 0u);
    auto file = plat::readWholeFile("shot.pcx");
    ASSERT_TRUE(file);
    const Bytes& f = *file;
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 4), (Bytes{10, 5, 1, 8}));
    // The header holds the last column and row, so each is one less than the size.
    EXPECT_EQ(le16(f, 8), 1023);
    EXPECT_EQ(le16(f, 10), 767);
    EXPECT_EQ(le16(f, 12), 105);
    EXPECT_EQ(f[65], 1);
    EXPECT_EQ(le16(f, 66), 1024);
    EXPECT_EQ(le16(f, 68), 1);
    // Each line of 1024 index-9 bytes: 16 runs of 63 and one of 16, two bytes each.
    size_t lines = 768 * (17 * 2);
    ASSERT_EQ(f.size(), 128 + lines + 769);
    EXPECT_EQ(f[128], 0xFF);
    EXPECT_EQ(f[128 + lines], 12);
    EXPECT_EQ(f[128 + lines + 1 + 3 * 5 + 1], uint8_t((uint8_t(16 * 7) >> 2) * 4)); // green of entry 5
}

TEST_F(PcxShots, EightBitShotOfA16BitScreenUsesThe332Palette) {
    use565();
    makeBackBuffer(3, 1, false, 0);
    put(g_backBuffer, 0, 0, packColor(31, 31, 31));
    put(g_backBuffer, 1, 0, packColor(8, 4, 16));
    Bytes f = encodePcxScreenshot(g_backBuffer, false, 0, 0, 3, 1);
    EXPECT_EQ(le16(f, 66), 4); // odd width: one pad byte
    // 254 (white, clamped), (8 << 3) | 4 | 2 = 70, then 0 and the pad 0 as a run of two.
    EXPECT_EQ(Bytes(f.begin() + 128, f.begin() + 133), (Bytes{0xC1, 254, 70, 0xC2, 0}));
    size_t pal = 133 + 1;
    EXPECT_EQ(f[133], 12);
    // White's index 255 is clamped to 254, so this entry carries white's blue, 3 * 64 = 192. The
    // bits of 254 itself would give 2 * 64 = 128.
    EXPECT_EQ(Bytes(f.begin() + long(pal + 254 * 3), f.begin() + long(pal + 255 * 3)),
              (Bytes{224, 224, 192}));
    EXPECT_EQ(Bytes(f.begin() + long(pal + 70 * 3), f.begin() + long(pal + 71 * 3)), (Bytes{64, 32, 128}));
}

TEST_F(PcxShots, TwentyFourBitShotWritesThreePlanes) {
    use565();
    makeBackBuffer(4, 2, false, 0);
    put(g_backBuffer, 1, 1, packColor(31, 16, 31));
    put(g_backBuffer, 2, 1, packColor(1, 2, 3));
    // The rectangle starts at (1, 1) and is 2 by 1, so it takes in just the two pixels set above.
    // The header's corner counts from the rectangle, giving 1 and 0.
    Bytes f = encodePcxScreenshot(g_backBuffer, true, 1, 1, 2, 1);
    EXPECT_EQ(f[65], 3);
    EXPECT_EQ(le16(f, 8), 1);
    EXPECT_EQ(le16(f, 10), 0);
    // Planes red, green, blue of 2 bytes each; (31, 16, 31) is 255, 128, 255.
    EXPECT_EQ(Bytes(f.begin() + 128, f.end()), (Bytes{0xC1, 255, 8, 128, 16, 0xC1, 255, 24}));
}

TEST_F(PcxShots, FailuresWriteNothing) {
    makeBackBuffer(4, 4, false, 0);
    EXPECT_EQ(writePcxScreenshot("missing\\folder\\shot.pcx", g_backBuffer, false, 0, 0, 4, 4), 1u);
    // Four columns from column 2 would end at 6 in a buffer 4 wide: the rectangle is refused, not
    // clipped.
    EXPECT_EQ(writePcxScreenshot("shot.pcx", g_backBuffer, false, 2, 2, 4, 4), 1u);
    EXPECT_FALSE(plat::fileExists("shot.pcx"));
}

TEST_F(PcxShots, ScreenshotHashIsStableAndSeesEveryPixel) {
    use565();
    makeBackBuffer(64, 48, false, 0);
    fillRect(&g_backBuffer, 4, 4, 20, 10, packColor(31, 0, 0), false, 0, 0, 0, 0);
    std::string first = screenshotHash(g_backBuffer, true);
    EXPECT_EQ(first, screenshotHash(g_backBuffer, true));
    // The last pixel changes by a single step of blue, which a hash that stopped early would miss.
    put(g_backBuffer, 63, 47, packColor(0, 0, 1));
    EXPECT_NE(first, screenshotHash(g_backBuffer, true));
}

} // namespace
