/*
 * Checks how a mask cursor's 256 bytes become SDL's two planes, and how the headless platform
 * keeps cursors by id. The first test converts a single pixel and needs no platform. The second
 * starts the headless backend and follows two cursors through creation, showing, freeing and a
 * second start.
 */
#include "platform/platform.h"
#include "platform/process.h"

#include <gtest/gtest.h>

namespace {

// Windows' AND/XOR pairs against SDL's data/mask pairs: transparent, white, black and inverted.
TEST(MaskCursors, EveryMaskPairBecomesTheSdlPairOfTheSameLook) {
    struct Case {
        bool andBit, xorBit, data, opaque;
    } cases[] = {{true, false, false, false}, // transparent
                 {false, true, false, true},  // white
                 {false, false, true, true},  // black
                 {true, true, true, false}};  // inverted
    for (const Case& c : cases) {
        // Two planes of 128 bytes, AND then XOR, each 32 rows of 4 bytes. Byte 5 is row 1's second
        // byte and 0x20 its third bit from the left: column 8 + 2 = 10.
        uint8_t mask[256] = {};
        mask[5] = c.andBit ? 0x20 : 0; // row 1, bit of column 10
        mask[128 + 5] = c.xorBit ? 0x20 : 0;
        uint8_t data[128], opaque[128];
        plat::maskToSdlPlanes(mask, data, opaque);
        EXPECT_EQ((data[5] & 0x20) != 0, c.data) << c.andBit << c.xorBit;
        EXPECT_EQ((opaque[5] & 0x20) != 0, c.opaque) << c.andBit << c.xorBit;
    }
}

TEST(MaskCursors, HeadlessKeepsWhatEachCursorWasMadeFromAndWhichShows) {
    plat::init(plat::Backend::Headless);
    uint8_t mask[256] = {};
    mask[0] = 0x80;
    const uint32_t a = plat::createMaskCursor(mask, 2, 3);
    const uint32_t b = plat::createMaskCursor(mask, 10, 15);
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    EXPECT_EQ(plat::maskCursorSource(b)->hotY, 15);
    EXPECT_EQ(plat::maskCursorSource(a)->mask[0], 0x80);
    plat::showMaskCursor(b);
    EXPECT_EQ(plat::currentMaskCursor(), b);
    plat::freeMaskCursor(b); // the one shown: the arrow comes back
    EXPECT_EQ(plat::currentMaskCursor(), 0u);
    EXPECT_EQ(plat::currentSystemCursor(), plat::SystemCursor::Arrow);
    EXPECT_EQ(plat::maskCursorSource(b), nullptr);
    plat::showSystemCursor(plat::SystemCursor::Wait);
    plat::showMaskCursor(a);
    EXPECT_EQ(plat::currentMaskCursor(), a);
    // Starting again drops every cursor, even one that is showing and was never freed.
    plat::init(plat::Backend::Headless);
    EXPECT_EQ(plat::maskCursorSource(a), nullptr);
}

} // namespace
