/*
 * Exercises the bitmap primitives, the screen dissolve and the presenting of rectangles by drawing
 * on small bitmaps and checking which pixels changed. Results also depend on global state: the
 * clip flag, the draw rectangle, and the bounds-only and animation-only modes. Tests therefore set
 * these globals just before a call and, where a later call needs normal drawing, clear them again.
 * Most checks go through a bounding box of changed pixels or a picture made of one character per
 * pixel.
 */
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/timing.h"
#include "platform/window.h"
#include "support/drawing_fixture.h"

#include <vector>

namespace {

using BitmapDrawing = DrawingTest;

struct Box {
    int left, top, right, bottom, count;
};
// Bounding box and number of pixels that differ from the background.
Box changed(const Bitmap& b, uint32_t background) {
    // The edges start inverted so that the first differing pixel sets all four. If nothing differs
    // they keep 1 << 20 and -1, so look at count before using an edge.
    Box box{1 << 20, 1 << 20, -1, -1, 0};
    for (int y = 0; y < int(b.height); ++y)
        for (int x = 0; x < int(b.width); ++x)
            if (DrawingTest::at(b, x, y) != background) {
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

TEST_F(BitmapDrawing, FillClipsByTheSharedRule) {
    struct Case {
        const char* what;
        int x, y, w, h;
        bool useClip;
        // The clip is a corner plus a size, while drawRect and the expected box hold inclusive
        // corners. In "half outside its clip" the fill covers columns 2..7 and rows 2..7, the clip
        // covers 4..13 and 0..4, and 4 x 3 = 12 pixels remain.
        int cx, cy, cw, ch;
        bool clipToDrawRect;
        DrawRect drawRect;
        Box expect; // count 0: nothing drawn
    } cases[] = {
        {"inside, no clip", 2, 3, 4, 2, false, 0, 0, 0, 0, false, {}, {2, 3, 5, 4, 8}},
        {"zero width", 2, 3, 0, 2, false, 0, 0, 0, 0, false, {}, {0, 0, 0, 0, 0}},
        {"half outside its clip", 2, 2, 6, 6, true, 4, 0, 10, 5, false, {}, {4, 2, 7, 4, 12}},
        {"past the bitmap without a clip", 12, 14, 10, 10, false, 0, 0, 0, 0, false, {}, {12, 14, 15, 15, 8}},
        {"a clip larger than the bitmap",
         -5,
         -5,
         30,
         30,
         true,
         -10,
         -10,
         40,
         40,
         false,
         {},
         {0, 0, 15, 15, 256}},
        {"empty drawRect draws nothing",
         0,
         0,
         8,
         8,
         false,
         0,
         0,
         0,
         0,
         true,
         {10000, 10000, -1, -1},
         {0, 0, 0, 0, 0}},
        {"drawRect alone", 0, 0, 8, 8, false, 0, 0, 0, 0, true, {2, 3, 4, 20}, {2, 3, 4, 7, 15}},
        {"clip meets drawRect", 0, 0, 16, 16, true, 1, 1, 5, 5, true, {3, 0, 15, 3}, {3, 1, 5, 3, 9}},
    };
    for (bool eightBit : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (eightBit ? " (8-bit)" : " (16-bit)"));
            Bitmap* b = make(16, 16, eightBit, 0);
            // Both globals are set for each case, so no case inherits the clipping of the one
            // before.
            g_clipToDrawRect = c.clipToDrawRect;
            g_drawRect = c.drawRect;
            fillRect(b, c.x, c.y, c.w, c.h, 0x1234, c.useClip, c.cx, c.cy, c.cw, c.ch);
            Box got = changed(*b, 0);
            EXPECT_EQ(got.count, c.expect.count);
            if (c.expect.count) {
                EXPECT_EQ(got.left, c.expect.left);
                EXPECT_EQ(got.top, c.expect.top);
                EXPECT_EQ(got.right, c.expect.right);
                EXPECT_EQ(got.bottom, c.expect.bottom);
                // An 8-bit bitmap stores only the low byte of the colour, so 0x1234 is read back
                // as 0x34.
                EXPECT_EQ(at(*b, got.left, got.top), eightBit ? 0x34u : 0x1234u);
            }
        }
    }
}

TEST_F(BitmapDrawing, BoundsOnlyModeGrowsTheBoxOnlyForOperationsThatHonourIt) {
    Bitmap* b = make(32, 32, false, 7);
    // Starts from an empty box, so the first operation alone decides its corners.
    resetClipRect();
    g_boundsOnlyMode = true;
    // Takes inclusive corners, not a size, which is why the box below repeats the arguments
    // unchanged.
    clearRect(b, 3, 4, 10, 12);
    EXPECT_EQ(changed(*b, 7).count, 0);
    EXPECT_EQ(g_drawRect.left, 3);
    EXPECT_EQ(g_drawRect.top, 4);
    EXPECT_EQ(g_drawRect.right, 10);
    EXPECT_EQ(g_drawRect.bottom, 12);
    stippleRect(1, 20, 2, 30); // the dirty box takes the union, corners unclipped
    EXPECT_EQ(g_drawRect.left, 1);
    EXPECT_EQ(g_drawRect.bottom, 30);
    // The four pixels are really drawn, and the left edge stays 1 although the fill starts at
    // column 0.
    fillRect(b, 0, 0, 2, 2, 1, false, 0, 0, 0, 0); // fills do not honour it
    EXPECT_EQ(changed(*b, 7).count, 4);
    EXPECT_EQ(g_drawRect.left, 1);
}

TEST_F(BitmapDrawing, AnimationOnlyModeSuppressesThePrimitives) {
    Bitmap* b = make(8, 8, false, 0);
    // Covers the whole 8 x 8 bitmap, so clipping cannot be the reason that nothing is drawn.
    g_drawRect = {0, 0, 7, 7};
    g_animationOnlyMode = true;
    fillRect(b, 0, 0, 8, 8, 5, false, 0, 0, 0, 0);
    frameRect(b, 0, 0, 8, 8, 1, 5, false, 0, 0, 0, 0);
    clearRect(b, 0, 0, 7, 7);
    uint16_t table[65536];
    // No entry maps to itself, so a remap that did run would turn the background 0 into 1.
    for (int i = 0; i < 65536; ++i)
        table[i] = uint16_t(i + 1);
    remapRect(b, table, 0, 0, 7, 7);
    drawAntialiasedLine(b, 0, 0, 7, 3, 5, false, 0, 0, 0, 0, true);
    setPixel(b, 1, 1, 5, false, 0, 0, 8, 8);
    EXPECT_EQ(changed(*b, 0).count, 0);
    g_animationOnlyMode = false;
    // With the mode off the same call changes every pixel to 1, which proves that the mode stopped
    // it before.
    remapRect(b, table, 0, 0, 7, 7);
    EXPECT_EQ(changed(*b, 1).count, 0);
}

TEST_F(BitmapDrawing, FrameIsFourBandsOfTheThickness) {
    Bitmap* b = make(10, 8, false, 0);
    // An 8 x 6 frame with bands of 2 leaves a hole of (8 - 4) x (6 - 4) = 4 x 2 pixels.
    frameRect(b, 1, 1, 8, 6, 2, 9, false, 0, 0, 0, 0);
    EXPECT_EQ(picture(*b, 0, {{9, '#'}}), (std::vector<std::string>{
                                              "..........",
                                              ".########.",
                                              ".########.",
                                              ".##....##.",
                                              ".##....##.",
                                              ".########.",
                                              ".########.",
                                              "..........",
                                          }));
}

TEST_F(BitmapDrawing, ClearUsesTheBlackOfTheDepthAndClipsToDrawRect) {
    for (bool eightBit : {false, true}) {
        Bitmap* b = make(6, 4, eightBit, 3);
        g_blackIndex = 200;
        clearRect(b, 0, 1, 5, 2); // whole rows
        clearRect(b, 2, 3, 3, 3);
        g_clipToDrawRect = true;
        // Corners are inclusive, so this rectangle is one pixel and the clear of row 0 reaches
        // only (0, 0).
        g_drawRect = {0, 0, 0, 0};
        clearRect(b, 0, 0, 5, 0);
        uint32_t black = eightBit ? 200 : 0;
        EXPECT_EQ(picture(*b, 3, {{black, 'k'}}),
                  (std::vector<std::string>{"k.....", "kkkkkk", "kkkkkk", "..kk.."}));
        // The 8-bit round begins with clears that must not be clipped.
        g_clipToDrawRect = false;
    }
}

TEST_F(BitmapDrawing, RemapRunsEveryPixelThroughTheTable) {
    Bitmap* b = make(4, 3, true, 10);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uint8_t(255 - i);
    // The bottom row 5 lies past the bitmap's last row 2, so only rows 1 and 2 are remapped, from
    // 10 to 255 - 10 = 245.
    remapRect(b, table, 1, 1, 2, 5);
    EXPECT_EQ(picture(*b, 10, {{245, 'r'}}), (std::vector<std::string>{"....", ".rr.", ".rr."}));
}

TEST_F(BitmapDrawing, CopiesStayInsideBothBitmaps) {
    Bitmap* src = make(4, 4, false, 0);
    // Pixel (x, y) holds 1 + x + 4y, so each copied value tells where it came from.
    for (int i = 0; i < 16; ++i)
        put(*src, i % 4, i / 4, uint32_t(i + 1));
    Bitmap* dst = make(5, 3, false, 0);
    // Source (1, 1) lands on (3, 1) with value 6, and (2, 2) lands on (4, 2) with value 11. Only 2
    // x 2 pixels fit.
    copyRect(src, dst, 1, 1, 3, 1, 4, 4); // runs off the right and bottom of the target
    EXPECT_EQ(at(*dst, 3, 1), 6u);
    EXPECT_EQ(at(*dst, 4, 2), 11u);
    EXPECT_EQ(changed(*dst, 0).count, 4);
    // Cutting two columns off the source moves the target by two as well: source column 0 lands on
    // column 2, and columns 0 and 1 stay untouched.
    copyRect(src, dst, -2, 0, 0, 0, 3, 1); // starts left of the source
    EXPECT_EQ(at(*dst, 2, 0), 1u);
    EXPECT_EQ(at(*dst, 0, 0), 0u);
}

TEST_F(BitmapDrawing, ColourKeyedCopySkipsOnlyTheKey) {
    makeBackBuffer(4, 1, false, 0);
    Bitmap* src = make(4, 1, false, 0);
    put(*src, 0, 0, 0x7FFF);
    // This is the key. The 0x7FFF beside it differs only in the top bit and must still be copied.
    put(*src, 1, 0, 0xFFFF);
    put(*src, 2, 0, 0x0001);
    put(*src, 3, 0, 0x0002);
    g_clipToDrawRect = true;
    g_drawRect = {0, 0, 2, 0};
    copyRectColourKeyed(src, &g_backBuffer, 0, 0, 0, 0, 4, 1);
    EXPECT_EQ(at(g_backBuffer, 0, 0), 0x7FFFu);
    EXPECT_EQ(at(g_backBuffer, 1, 0), 0u);
    EXPECT_EQ(at(g_backBuffer, 2, 0), 1u);
    EXPECT_EQ(at(g_backBuffer, 3, 0), 0u); // cut by drawRect
}

TEST_F(BitmapDrawing, ColourKeyIn8BitModeIsPackedWhite) {
    use8Bit(); // white packs to index 248 here
    Bitmap* src = make(3, 1, true, 248);
    put(*src, 1, 0, 7);
    Bitmap* dst = make(3, 1, true, 1);
    copyRectColourKeyed(src, dst, 0, 0, 0, 0, 3, 1);
    EXPECT_EQ(picture(*dst, 1, {{7, 'c'}}), std::vector<std::string>{".c."});
}

TEST_F(BitmapDrawing, FindChangedBox) {
    Bitmap* a = make(9, 7, false, 0);
    Bitmap* b = make(9, 7, false, 0);
    int32_t l, t, r, bo;
    // Equal bitmaps return 0, and the four outputs are not read in that case.
    EXPECT_EQ(findChangedBox(a, b, &l, &t, &r, &bo), 0);
    put(*b, 5, 3, 1);
    ASSERT_EQ(findChangedBox(a, b, &l, &t, &r, &bo), 1);
    EXPECT_EQ((std::vector<int>{l, t, r, bo}), (std::vector<int>{5, 3, 5, 3}));
    // Each new pixel moves different edges: (2, 4) sets left and bottom, (8, 1) sets top and
    // right.
    put(*b, 2, 4, 1);
    put(*b, 8, 1, 1);
    ASSERT_EQ(findChangedBox(a, b, &l, &t, &r, &bo), 1);
    EXPECT_EQ((std::vector<int>{l, t, r, bo}), (std::vector<int>{2, 1, 8, 4}));
}

TEST_F(BitmapDrawing, DissolveEndsOnThePictureAfterAndFreesBoth) {
    makeBackBuffer(20, 10, false, 1);
    snapshotScreenA();
    // The fill changes columns 3..12 and rows 2..6. The pixel at (0, 0) stretches the changed box
    // to 13 x 7 from the corner.
    fillRect(&g_backBuffer, 3, 2, 10, 5, 2, false, 0, 0, 0, 0);
    put(g_backBuffer, 0, 0, 9);
    snapshotScreenB();
    // A separate copy is needed for the comparison because restoreChangedArea frees both
    // snapshots.
    Bitmap* after = copyScreen();
    fillRect(&g_backBuffer, 0, 0, 20, 10, 5, false, 0, 0, 0, 0); // whatever is on screen now
    // Static because the hook is a lambda without captures, which cannot reach a local vector. It
    // is cleared since its contents would survive into a repeated run.
    static std::vector<std::vector<int>> presented;
    presented.clear();
    g_engineHooks.presentScreenRect = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        presented.push_back({x, y, w, h});
    };
    uint32_t start = getTickMs();
    restoreChangedArea(160);
    // Allows 10 ms less than the requested 160.
    EXPECT_GE(getTickMs() - start, 150u);
    ASSERT_EQ(presented.size(), 16u);
    EXPECT_EQ(presented[0], (std::vector<int>{0, 0, 13, 7}));
    // Inside the box the picture after; outside it untouched.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inBox = x <= 12 && y <= 6;
            EXPECT_EQ(at(g_backBuffer, x, y), inBox ? at(*after, x, y) : 5u) << x << "," << y;
        }
    EXPECT_EQ(g_snapshotA, nullptr);
    EXPECT_EQ(g_snapshotB, nullptr);
    freeBitmap(after);

    // Equal snapshots give no changed box, so the call presents nothing but must still free both.
    snapshotScreenA();
    snapshotScreenB();
    restoreChangedArea(1000);
    EXPECT_EQ(presented.size(), 16u); // nothing changed: no passes
    EXPECT_EQ(g_snapshotA, nullptr);
    EXPECT_EQ(g_snapshotB, nullptr);
}

} // namespace

namespace {
using Presenting = DrawingTest;

TEST_F(Presenting, ShrinkScalesAndWidensTheRectangleAndTheFirstPresentShowsTheWindow) {
    plat::resetWindow();
    g_shrinkMode = true;
    // Left is floor(781.25) - 1 = 780 and top is floor(593.75) - 1 = 592. The size 64 x 32 scales
    // to 50 x 25, so right is 780 + 50 + 3 = 833 and bottom is 592 + 25 + 3 = 620.
    presentRect(1000, 760, 64, 32); // floor(x 25/32) - 1, then widened by 3
    g_shrinkMode = false;
    plat::Rect r = plat::beginPaint(); // no window: the rectangle is still waiting
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{780, 592, 833, 620}));
    EXPECT_TRUE(plat::windowStyle() & plat::WS_VISIBLE);
    // Without shrinking the rectangle passes unchanged, with right and bottom exclusive: 5 + 7 =
    // 12 and 6 + 8 = 14. The earlier rectangle is not merged in, since the first beginPaint
    // already took it.
    presentRect(5, 6, 7, 8);
    r = plat::beginPaint();
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{5, 6, 12, 14}));
    EXPECT_EQ(g_presentCount, 2u);
}
} // namespace
