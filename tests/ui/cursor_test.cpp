/*
 * Checks the cursor manager in both its modes, system mask cursors and the drawn software cursor.
 * The fixture packs one 32 x 32 picture per cursor number. The tests then switch cursors on
 * g_cursorManager and read the outcome back from the manager's fields, the headless platform layer
 * and the back buffer.
 */
#include "controls_fixture.h"
#include "platform/process.h"
#include "ui/cursor.h"

namespace {

// The system-cursor pictures: 0 transparent, 1 white, 2 black; cursor n has a white pixel in
// column n of row 0.
std::vector<uint8_t> systemCursorPixels(int n) {
    std::vector<uint8_t> pixels(32 * 32, 2);
    // First pixel of the last row, so the mask under test has a transparent bit far from the white
    // one.
    pixels[32 * 31] = 0;
    pixels[size_t(n)] = 1;
    return pixels;
}

class Cursors : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        std::vector<PackItem> items;
        for (int n = 0; n < kCursorCount; ++n) {
            std::vector<uint8_t> set =
                encodeImageSet({singleFrameImage({plainPiece(32, 32, systemCursorPixels(n))})});
            char name[32];
            // File numbers start at 1, so cursor 0 reads mousbw01.imb and cursor 18 reads
            // mousbw19.imb.
            std::snprintf(name, sizeof name, "mousbw%02d.imb", n + 1);
            items.push_back({name, std::string(set.begin(), set.end())});
        }
        std::vector<uint8_t> pal = testPaletteFile();
        items.push_back({"PALT0000.PAL", std::string(pal.begin(), pal.end())});
        std::string pack = pk2Image(items);
        ASSERT_TRUE(plat::writeFile("data/cur.pk2", pack.data(), pack.size()));
        openPackFile("data/cur.pk2");
    }
};

TEST_F(Cursors, EachNumberShowsItsOwnSystemCursorMadeOnce) {
    CursorManager& m = *g_cursorManager;
    ASSERT_EQ(g_softwareCursorCount, 0);
    m.setCursor(18);
    // The handle is kept to show later that cursor 18 comes back as the same object, and that
    // shutdown leaves no source behind it.
    const uint32_t busy = plat::currentMaskCursor();
    ASSERT_NE(busy, 0u);
    const plat::MaskCursor* made = plat::maskCursorSource(busy);
    EXPECT_EQ(made->hotX, 10);
    EXPECT_EQ(made->hotY, 15);
    uint8_t expected[256];
    buildCursorMask(systemCursorPixels(18).data(), 32, expected);
    // 256 bytes are two planes of 32 x 32 bits, 128 bytes each.
    EXPECT_EQ(std::vector<uint8_t>(made->mask, made->mask + 256),
              std::vector<uint8_t>(expected, expected + 256));
    m.setCursor(3);
    EXPECT_NE(plat::currentMaskCursor(), busy);
    EXPECT_EQ(plat::maskCursorSource(plat::currentMaskCursor())->hotX, 31);
    m.setCursor(18);
    EXPECT_EQ(plat::currentMaskCursor(), busy); // kept, not made again
    m.shutdown();
    EXPECT_EQ(plat::currentMaskCursor(), 0u);
    EXPECT_EQ(plat::maskCursorSource(busy), nullptr);
}

TEST_F(Cursors, BusyLevelsNestAndRestoreTheCursorSetMeanwhile) {
    CursorManager& m = *g_cursorManager;
    m.setCursor(9);
    m.beginBusy();
    // Two begins need two ends: after the first end the depth is still 1 and the busy cursor
    // stays.
    m.beginBusy();
    EXPECT_EQ(m.current, kBusyCursor);
    m.endBusy();
    EXPECT_EQ(m.current, kBusyCursor);
    m.setCursor(3); // only remembered while busy
    EXPECT_EQ(m.current, kBusyCursor);
    m.endBusy();
    EXPECT_EQ(m.current, 3);
    m.endBusy(); // not below 0
    EXPECT_EQ(m.busyDepth, 0);
}

TEST_F(Cursors, TheRememberedCursorSkipsUnrememberedShapes) {
    CursorManager& m = *g_cursorManager;
    m.setCursor(9);
    m.setCursor(18);
    // Cursor 18 was set last but is not a remembered shape, so this goes back to 9.
    m.setCursor(kRememberedCursor);
    EXPECT_EQ(m.current, 9);
    EXPECT_EQ(m.width, 73);
    EXPECT_EQ(m.hotY, 3);
    m.setCursor(24); // no such shape
    EXPECT_EQ(m.current, 9);
}

TEST_F(Cursors, TheSoftwareCursorNeverStaysInTheBackBuffer) {
    CursorManager& m = *g_cursorManager;
    writeBlockImages({{50, 47}, {22, 47}, {35, 36}, {47, 22}, {36, 35}}, "mousco.imb");
    m.setSoftwareCursor(true);
    m.setCursor(4); // hot spot (35, 30)
    m.show(false);
    int ox = 0, oy = 0;
    plat::clientOrigin(ox, oy);
    plat::setHeadlessCursorPos(ox, oy); // the back buffer's corner
    m.drawSoftwareCursor(true);
    // With the pointer at (0, 0) and the hot spot at (35, 30), a 36 x 35 picture covers x -35..0
    // and y -30..4. Clipped to the buffer that leaves column 0, rows 0 to 4, with both ends
    // included.
    EXPECT_EQ(m.drawnLeft, 0);
    EXPECT_EQ(m.drawnTop, 0);
    EXPECT_EQ(m.drawnRight, 0);
    EXPECT_EQ(m.drawnBottom, 4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(backBufferPixel(x, y), 0u);
    m.hide(false);
    m.setSoftwareCursor(false);
}

TEST_F(Cursors, TheSystemCursorMaskFollowsThePixelValues) {
    std::vector<uint8_t> pixels(32 * 32, 2);
    pixels[0] = 0;  // transparent: AND bit
    pixels[1] = 1;  // white: XOR bit
    pixels[40] = 0; // row 1, column 8
    uint8_t mask[256];
    buildCursorMask(pixels.data(), 32, mask);
    EXPECT_EQ(mask[0], 0x80);
    EXPECT_EQ(mask[128], 0x40);
    // A row is 32 bits or 4 bytes, and the leftmost pixel is the top bit. Pixel 40 is row 1,
    // column 8, so it lands in byte 4 + 1 as 0x80.
    EXPECT_EQ(mask[4 + 1], 0x80);
    EXPECT_EQ(mask[2], 0);
}

} // namespace

namespace {

// Windows counts shows and hides of its cursor; switching to the drawn cursor hides it once.
TEST_F(Cursors, TheSystemCursorHidesByItsDisplayCount) {
    CursorManager& m = *g_cursorManager;
    ASSERT_EQ(plat::cursorShowCount(), 0);
    // Takes the count from 0 to -1. The second hide, with true, must not take it to -2, or the
    // single show below would not bring it back to 0.
    m.hide(false);
    m.hide(true); // keeps the system cursor as it is
    EXPECT_EQ(plat::cursorShowCount(), -1);
    m.show(false);
    EXPECT_EQ(plat::cursorShowCount(), 0);
    writeBlockImages({{50, 47}}, "mousco.imb");
    m.setSoftwareCursor(true);
    EXPECT_EQ(plat::cursorShowCount(), -1);
    m.setSoftwareCursor(false);
    EXPECT_EQ(plat::cursorShowCount(), 0);
}

} // namespace
