#include "engine/image_set.h"
#include "engine/palette.h"
#include "support/drawing_fixture.h"
#include "support/image_builder.h"

namespace {

using Rows = std::vector<std::string>;

// 5-5-5 display, palette 0 maps index i to colour i, so a drawn index shows as itself.
class Blitters : public DrawingTest {
  protected:
    std::unique_ptr<PaletteSet> palette;
    std::vector<std::unique_ptr<ImageSet>> sets;
    uint16_t shade[4][65536];

    void SetUp() override {
        DrawingTest::SetUp();
        use555();
        palette = testPalette();
        for (int t = 0; t < 4; ++t)
            for (int i = 0; i < 65536; ++i)
                shade[t][i] = uint16_t(i + 1 + t * 16);
        for (int t = 0; t < 4; ++t)
            g_shadeTables[t] = shade[t];
    }
    void TearDown() override {
        for (auto& t : g_shadeTables)
            t = nullptr;
        g_hitTestDepth = 0;
        sets.clear();
        DrawingTest::TearDown();
    }
    const ImageRecord* load(std::vector<ImageSource> images) {
        auto set = parseOrFail(encodeImageSet(images));
        if (!set) return nullptr;
        for (ImageRecord& image : set->images)
            image.paletteSet = palette.get();
        sets.push_back(std::move(set));
        return &sets.back()->images[0];
    }
    const ImageRecord* load(ImageSource image) { return load(std::vector<ImageSource>{image}); }
    // Symbols: digits and letters for small values, '.' for the background 0x300.
    static Rows show(const Bitmap& b) {
        Rows rows;
        for (uint32_t y = 0; y < b.height; ++y) {
            std::string row;
            for (uint32_t x = 0; x < b.width; ++x) {
                uint32_t v = at(b, int(x), int(y));
                row += v == 0x300 ? '.' : v < 10 ? char('0' + v) : v < 36 ? char('a' + v - 10) : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    Rows draw(const ImageRecord* image, int w, int h, int x, int y, uint32_t level = 0, uint32_t mode = 1,
              bool useClip = false, DrawRect clip = {}, uint32_t tint = kNoTint, uint32_t slot = 16) {
        Bitmap* b = make(uint32_t(w), uint32_t(h), false, 0x300);
        drawImage(image, b, x, y, useClip, clip.left, clip.top, clip.right, clip.bottom, slot, level, mode,
                  tint);
        return show(*b);
    }
};

TEST_F(Blitters, RunCodedPieceWithEveryKindOfRun) {
    // Row 0: clear 1, literal 1 2 3. Row 1: literal 4, shade table 1 over 2, clear 1, literal 5.
    auto data = runPiece({runRow({0xC1, 3, 1, 2, 3, 0}), runRow({1, 4, 0x8A, 0xC1, 1, 5, 0})});
    const ImageRecord* image = load(singleFrameImage({runCodedPiece(5, 2, data, 1, 0)}));
    ASSERT_TRUE(image);
    // The shade table of number 1 adds 17 to the background 0x300; shown as '?'.
    EXPECT_EQ(draw(image, 7, 3, 0, 1), (Rows{
                                           ".......",
                                           "..123..",
                                           ".4??.5.",
                                       }));
    struct Case {
        const char* what;
        int x, y;
        bool useClip;
        DrawRect clip;
        Rows expect;
    } cases[] = {
        {"cut by the clip columns", 0, 0, true, {2, 0, 4, 5}, {"..123..", "..??...", "......."}},
        {"cut by the clip rows", 0, 0, true, {0, 1, 6, 1}, {".......", ".4??.5.", "......."}},
        {"off the left and top of the bitmap", -3, -1, false, {}, {"?.5....", ".......", "......."}},
        {"off the right and bottom", 4, 2, false, {}, {".......", ".......", "......1"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(draw(image, 7, 3, c.x, c.y, 0, 1, c.useClip, c.clip), c.expect) << c.what;
}

TEST_F(Blitters, BlendRunsMixTowardTheTint) {
    // Weights 0 (the tint itself), 255 and 128.
    auto data = runPiece({runRow({0xA3, 0, 255, 128, 0})});
    const ImageRecord* image = load(singleFrameImage({runCodedPiece(3, 1, data)}));
    ASSERT_TRUE(image);
    Bitmap* b = make(4, 1, false, 0);
    uint32_t tint = packColor(31, 16, 8);
    drawImage(image, b, 0, 0, false, 0, 0, 0, 0, 16, 0, 1, tint);
    EXPECT_EQ(at(*b, 0, 0), tint);
    EXPECT_EQ(at(*b, 1, 0), packColor(30, 15, 7)); // (c x 255) >> 8
    EXPECT_EQ(at(*b, 2, 0), packColor(15, 8, 4));  // (c x 128 + 0) >> 8
    EXPECT_EQ(at(*b, 3, 0), 0u);
    Bitmap* none = make(4, 1, false, 0);
    drawImage(image, none, 0, 0, false, 0, 0, 0, 0, 16, 0, 1, kNoTint);
    EXPECT_EQ(show(*none), Rows{"0000"}); // without a tint blend runs leave the target alone
}

TEST_F(Blitters, ScreenDoorThinsRunsByTargetPosition) {
    auto data = runPiece({runRow({4, 1, 2, 3, 4, 0x81, 0}), runRow({4, 5, 6, 7, 8, 0})});
    const ImageRecord* image = load(singleFrameImage({runCodedPiece(5, 2, data)}));
    ASSERT_TRUE(image);
    // Literal runs keep pixels whose x + y is odd; shading runs stay whole.
    EXPECT_EQ(draw(image, 6, 3, 0, 0, 0, 5), (Rows{".2.4?.", "5.7...", "......"}));
    EXPECT_EQ(draw(image, 6, 3, 1, 0, 0, 5), (Rows{".1.3.?", "..6.8.", "......"}));
    g_hitTestDepth = 1; // the hit test sees the whole image
    EXPECT_EQ(draw(image, 6, 3, 0, 0, 0, 5), (Rows{"1234?.", "5678..", "......"}));
}

TEST_F(Blitters, ShrunkRunCodedPiecesTakeTheLastRowAndColumnOfEachGroup) {
    // 4 x 4 piece numbered by position: row r, column c holds 1 + 4r + c (b..g shown as letters).
    std::vector<uint8_t> block(16);
    for (int i = 0; i < 16; ++i)
        block[size_t(i)] = uint8_t(i + 1);
    auto data = encodeRuns(block.data(), 4, 4, -1);
    const ImageRecord* image = load(singleFrameImage({runCodedPiece(4, 4, data, 2, 4)}));
    ASSERT_TRUE(image);
    // Level 1 halves: rows 1 and 3, columns 1 and 3; the offset (2, 4) halves too.
    EXPECT_EQ(draw(image, 4, 5, 0, 0, 1), (Rows{"....", "....", ".68.", ".eg.", "...."}));
    EXPECT_EQ(draw(image, 3, 3, 0, 0, 2), (Rows{"...", "g..", "..."})); // offset (0, 1)
    EXPECT_EQ(draw(image, 4, 5, 0, 0, 1, 1, true, {2, 0, 9, 9}),
              (Rows{"....", "....", "..8.", "..g.", "...."}));
    // The shrunk twin thins every run, counted from the placed corner (1, 2).
    EXPECT_EQ(draw(image, 4, 5, 0, 0, 1, 5), (Rows{"....", "....", "..8.", ".e..", "...."}));
}

TEST_F(Blitters, ShrunkShadeAndBlendRuns) {
    auto data = runPiece({runRow({0}), runRow({0x84, 0xA4, 0, 0, 0, 0, 0})});
    const ImageRecord* image = load(singleFrameImage({runCodedPiece(8, 2, data)}));
    ASSERT_TRUE(image);
    // Source columns 1 and 3 are shaded (background + 1), 5 and 7 take the tint.
    Bitmap* b = make(4, 1, false, 0x300);
    drawImage(image, b, 0, 0, false, 0, 0, 0, 0, 16, 1, 1, 9);
    EXPECT_EQ(show(*b), Rows{"??99"});
    EXPECT_EQ(at(*b, 0, 0), 0x301u);
}

TEST_F(Blitters, PlainPieces) {
    std::vector<uint8_t> block = {1, 0, 3, 4, 5, 6, 0, 8, 9, 0, 0, 2};
    const ImageRecord* opaque = load(singleFrameImage({plainPiece(4, 3, block, false)}));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(draw(opaque, 5, 3, 1, 0), (Rows{".1034", ".5608", ".9002"}));
    const ImageRecord* clear = load(singleFrameImage({plainPiece(4, 3, block, true)}));
    ASSERT_TRUE(clear);
    EXPECT_EQ(draw(clear, 5, 3, 1, 0), (Rows{".1.34", ".56.8", ".9..2"}));
    // Screen door: a pixel is drawn when rows left (this one included) + its column is odd.
    EXPECT_EQ(draw(opaque, 5, 3, 1, 0, 0, 5), (Rows{"..0.4", ".5.0.", "..0.2"}));
    EXPECT_EQ(draw(opaque, 5, 3, 1, 0, 0, 5, true, {0, 0, 9, 1}), (Rows{".1.3.", "..6.8", "....."}));
    // Level 1 takes the first pixel of each 2 x 2 group: 2 x 2 from 4 x 3.
    EXPECT_EQ(draw(opaque, 3, 3, 0, 0, 1), (Rows{"13.", "90.", "..."}));
    EXPECT_EQ(draw(opaque, 3, 3, -1, 0, 1), (Rows{"3..", "0..", "..."}));
}

TEST_F(Blitters, EightBitTargets) {
    use8Bit();
    palette = testPalette(); // converted through rgbto8: index i of palette 0 becomes (i >> 5) << 3
    std::vector<uint8_t> block = {0x20, 0x40, 0x60, 0x00};
    const ImageRecord* plain = load(singleFrameImage({plainPiece(2, 2, block, true)}));
    ASSERT_TRUE(plain);
    Bitmap* b = make(3, 2, true, 1);
    drawImage(plain, b, 1, 0, false, 0, 0, 0, 0, 16, 0, 1, kNoTint);
    EXPECT_EQ(picture(*b, 1, {{8, 'a'}, {16, 'b'}, {24, 'c'}}), (Rows{".ab", ".c."}));

    uint8_t shade8[256];
    for (int i = 0; i < 256; ++i)
        shade8[i] = uint8_t(i + 100);
    g_shadeTables[0] = shade8;
    auto data = runPiece({runRow({1, 0x40, 0x81, 0xA2, 0, 128, 0})});
    const ImageRecord* runs = load(singleFrameImage({runCodedPiece(4, 1, data)}));
    ASSERT_TRUE(runs);
    Bitmap* r = make(5, 1, true, 80); // grey 80: channels 10
    drawImage(runs, r, 0, 0, false, 0, 0, 0, 0, 16, 0, 1, 160);
    // literal 0x40 -> 16; shade 80 -> 180; blend weight 0 -> the tint; weight 128: green
    // (20 x 128 + 10 x 127) >> 8 = 14, packed through rgbto8 to 112.
    EXPECT_EQ((std::vector<uint32_t>{at(*r, 0, 0), at(*r, 1, 0), at(*r, 2, 0), at(*r, 3, 0), at(*r, 4, 0)}),
              (std::vector<uint32_t>{16, 180, 160, 112, 80}));
    Bitmap* d = make(4, 2, true, 0); // shrunk twin on bytes
    std::vector<uint8_t> ones(16, 0x20);
    const ImageRecord* four =
        load(singleFrameImage({runCodedPiece(4, 4, encodeRuns(ones.data(), 4, 4, -1))}));
    drawImage(four, d, 0, 0, false, 0, 0, 0, 0, 16, 1, 5, kNoTint);
    EXPECT_EQ(picture(*d, 0, {{8, 'a'}}), (Rows{".a..", "a..."}));
}

// Large run-coded pieces keep their data converted to target pixels between draws. Every draw
// must match the colour table in force: the same table twice, a switched slot, a table edited in
// place, a clipped draw and a change of depth.
TEST_F(Blitters, ConvertedRunCodedPiecesFollowTheColourTable) {
    constexpr uint32_t kW = 24, kH = 16;
    std::vector<uint8_t> indices(kW * kH);
    for (uint32_t i = 0; i < indices.size(); ++i)
        indices[i] = (i % 7 == 3) ? 0 : uint8_t(1 + (i * 37 + i / kW * 101) % 255);
    const ImageRecord* image =
        load(singleFrameImage({runCodedPiece(kW, kH, encodeRuns(indices.data(), kW, kH, 0))}));
    ASSERT_TRUE(image);
    ImageRecord* editable = &sets.back()->images[0];
    // Draws at (1, 2) on a bitmap two pixels larger each way and checks every pixel against
    // colour(index), or the background where the piece is clear or clipped away.
    auto check = [&](bool eightBit, uint32_t slot, DrawRect clip, auto colour, const char* what) {
        Bitmap* b = make(kW + 2, kH + 3, eightBit, 0x300 & (eightBit ? 0xFF : 0xFFFF));
        drawImage(image, b, 1, 2, true, clip.left, clip.top, clip.right, clip.bottom, slot, 0, 1, kNoTint);
        int wrong = 0;
        for (int y = 0; y < int(b->height); ++y)
            for (int x = 0; x < int(b->width); ++x) {
                int px = x - 1, py = y - 2;
                bool inside = px >= 0 && py >= 0 && px < int(kW) && py < int(kH) && x >= clip.left &&
                              x <= clip.right && y >= clip.top && y <= clip.bottom;
                uint8_t index = inside ? indices[size_t(py) * kW + size_t(px)] : 0;
                uint32_t expected = index ? colour(index) : (0x300 & (eightBit ? 0xFF : 0xFFFF));
                wrong += at(*b, x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << what;
    };
    const DrawRect all{0, 0, 100, 100}, part{4, 5, 17, 11};
    auto own = [](uint32_t i) { return i; };
    auto red = [](uint32_t i) { return 0x7C00 | i; };
    check(false, 16, all, own, "first draw");
    check(false, 16, all, own, "second draw, same table");
    check(false, 16, all, own, "third draw, same table");
    check(false, 16, part, own, "clipped");
    check(false, 20, all, red, "other slot");
    check(false, 20, all, red, "other slot again");
    check(false, 16, all, own, "first slot again");
    check(false, 16, all, own, "first slot again, twice");
    palette->colors16[1] = 0x1234; // index 1 is the first pixel
    auto edited = [](uint32_t i) { return i == 1 ? 0x1234u : i; };
    check(false, 16, all, edited, "table edited in place");
    check(false, 16, all, edited, "table edited in place, twice");

    use8Bit();
    palette = testPalette();
    editable->paletteSet = palette.get();
    auto grey = [](uint32_t i) { return ((i >> 5) & 31) << 3; };
    check(true, 16, all, grey, "8-bit");
    check(true, 16, all, grey, "8-bit, same table");
    check(true, 16, part, grey, "8-bit, clipped");
}

TEST_F(Blitters, LayersPassesAndModes) {
    // Layer 1 and layer 2 share frame 0 at level 0; at level 1 layer 2 has its own frame 1.
    ImageSource image;
    image.layers = 3;
    image.frameIndex[3] = 1;
    image.frames.push_back({{}, {runCodedPiece(1, 1, runPiece({runRow({0x80 | 1, 0})}))}});
    image.frames.push_back({{}, {plainPiece(1, 1, {7}, false, 1, 0, 1)}});
    const ImageRecord* img = load(image);
    ASSERT_TRUE(img);
    // The shade run adds 1 each time it is drawn: mode 3 with a shared frame draws it once.
    Bitmap* b = make(2, 1, false, 0);
    drawImage(img, b, 0, 0, false, 0, 0, 0, 0, 16, 0, 3, kNoTint);
    EXPECT_EQ(at(*b, 0, 0), 1u);
    drawImage(img, b, 0, 0, false, 0, 0, 0, 0, 16, 0, 2, kNoTint);
    EXPECT_EQ(at(*b, 0, 0), 2u);
    drawImage(img, b, 0, 0, false, 0, 0, 0, 0, 16, 1, 3,
              kNoTint); // level 1: the 1 x 1 shade run shrinks away
    EXPECT_EQ(show(*b), Rows{"27"});
    // The palette slot picks the colours: slot 20 is palette 1 (0x7C00 | i).
    drawImage(img, b, 0, 0, false, 0, 0, 0, 0, 20, 1, 2, kNoTint);
    EXPECT_EQ(at(*b, 1, 0), 0x7C07u);
}

TEST_F(Blitters, AnimationPassDrawsTheOrderedPieceAndOnlyChangesInAnimationMode) {
    ImageSource image = singleFrameImage(
        {plainPiece(1, 1, {1}), plainPiece(1, 1, {2}, false, 1), plainPiece(1, 1, {3}, false, 1)}, {1, 1, 2});
    const ImageRecord* img = load(image);
    ASSERT_TRUE(img);
    g_animationTick = 5; // order[5 % 3] = 2
    EXPECT_EQ(draw(img, 2, 1, 0, 0), Rows{"13"});
    g_animationOnlyMode = true;
    g_lastAnimationTick = 4; // order[1] = 1: changed, base piece skipped
    EXPECT_EQ(draw(img, 2, 1, 0, 0), Rows{".3"});
    g_animationTick = 4;
    g_lastAnimationTick = 3; // order[1] = order[0]: unchanged
    EXPECT_EQ(draw(img, 2, 1, 0, 0), Rows{".."});
}

TEST_F(Blitters, BoundsOnlyModeGrowsDrawRectByTheDrawnRectangles) {
    ImageSource image = singleFrameImage({plainPiece(5, 3, std::vector<uint8_t>(15, 1), false, -4, 2)});
    const ImageRecord* img = load(image);
    ASSERT_TRUE(img);
    resetClipRect();
    g_boundsOnlyMode = true;
    EXPECT_EQ(draw(img, 4, 4, 10, 10), (Rows{"....", "....", "....", "...."}));
    EXPECT_EQ((std::vector<int32_t>{g_drawRect.left, g_drawRect.top, g_drawRect.right, g_drawRect.bottom}),
              (std::vector<int32_t>{6, 12, 10, 14}));
    resetClipRect();
    draw(img, 4, 4, 10, 10, 1); // shrunk: offset (-2, 1), size 3 x 2
    EXPECT_EQ((std::vector<int32_t>{g_drawRect.left, g_drawRect.top, g_drawRect.right, g_drawRect.bottom}),
              (std::vector<int32_t>{8, 11, 10, 12}));
}

TEST_F(Blitters, ClipToDrawRect) {
    const ImageRecord* img = load(singleFrameImage({plainPiece(3, 1, {1, 2, 3})}));
    ASSERT_TRUE(img);
    g_clipToDrawRect = true;
    resetClipRect();
    EXPECT_EQ(draw(img, 3, 1, 0, 0), Rows{"..."});
    g_drawRect = {1, 0, 5, 5};
    EXPECT_EQ(draw(img, 3, 1, 0, 0), Rows{".23"});
    EXPECT_EQ(draw(img, 3, 1, 0, 0, 0, 1, true, {0, 0, 1, 0}), Rows{".2."});
}

} // namespace

namespace {
using Tiling = Blitters;

TEST_F(Tiling, TilesRepeatEvery128PixelsFromThePhaseAndClipWithDrawRect) {
    std::vector<uint8_t> tile(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            tile[size_t(y * 128 + x)] = uint8_t((x + 2 * y) & 0xFF);
    const ImageRecord* img = load(singleFrameImage({plainPiece(128, 128, tile)}));
    ASSERT_TRUE(img);
    makeBackBuffer(300, 4, false, 0x300);
    tileImageInRect(&g_backBuffer, img, 5, 1, 10, 0, 299, 3);
    // Pixel (x, y) shows tile column (5 + x - 10) mod 128 and row (1 + y) mod 128.
    for (int x : {10, 11, 132, 133, 138, 299})
        for (int y : {0, 3})
            EXPECT_EQ(at(g_backBuffer, x, y), uint32_t(((5 + x - 10) % 128 + 2 * (1 + y)) & 0xFF)) << x;
    EXPECT_EQ(at(g_backBuffer, 9, 0), 0x300u);
    // Clipping moves the phase with the corner; a rectangle off the back buffer draws nothing.
    g_clipToDrawRect = true;
    g_drawRect = {200, 1, 210, 1};
    tileImageInRect(&g_backBuffer, img, 0, 0, 0, 0, 299, 3);
    EXPECT_EQ(at(g_backBuffer, 200, 1), uint32_t((200 % 128 + 2) & 0xFF));
    EXPECT_EQ(at(g_backBuffer, 211, 1), uint32_t(((5 + 201) % 128 + 4) & 0xFF)); // untouched
    g_clipToDrawRect = false;
    makeBackBuffer(300, 4, false, 0x300);
    tileImageInRect(&g_backBuffer, img, 0, 0, 0, 0, 300, 3);
    EXPECT_EQ(at(g_backBuffer, 0, 0), 0x300u);
}
} // namespace
