#include "engine/color.h"
#include "engine/image_set.h"
#include "engine/palette.h"
#include "engine/pixel_format.h"
#include "engine/span_raster.h"
#include "engine/tile_raster_state.h"
#include "span_raster_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tiny 8-bit target with a plain ramp whose entry i is i + 1, so a pixel shows its light.
class SpanRasterTest : public ::testing::Test {
  protected:
    static constexpr int W = 12, H = 10;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(W * H, 0);
    uint8_t ramp[32];
    TileRasterState& s = g_tileRasterState;

    void SetUp() override {
        s = TileRasterState{};
        for (int i = 0; i < 32; ++i)
            ramp[i] = uint8_t(i + 1);
        s.targetPixels = pixels.data();
        s.targetWidth = W;
        s.targetHeight = H;
        s.clipLeft = s.clipTop = 0;
        s.clipRight = W - 1;
        s.clipBottom = H - 1;
        s.ramp = ramp;
    }
    void TearDown() override { g_tileRasterState = TileRasterState{}; }

    void corners(std::initializer_list<std::pair<int, int>> list) {
        int i = 0;
        for (auto [x, y] : list)
            s.x[i] = x, s.y[i] = y, ++i;
    }
    // '.' for 0, '#' for anything else.
    std::string art() const {
        std::string out;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x)
                out += pixels[y * W + x] ? '#' : '.';
            out += '\n';
        }
        return out;
    }
    uint8_t at(int x, int y) const { return pixels[y * W + x]; }
};

TEST_F(SpanRasterTest, CellHalvesMeetOnTheDiagonalWithoutOverlapOrGap) {
    // Diamond cell: top (4,0), right (8,4), bottom (4,8), left (0,4).
    corners({{4, 0}, {8, 4}, {4, 8}});
    rasterTriFlatPlain8();
    EXPECT_EQ(art(), "............\n"
                     "....#.......\n"
                     "....##......\n"
                     "....###.....\n"
                     "....####....\n"
                     "....###.....\n"
                     "....##......\n"
                     "....#.......\n"
                     "............\n"
                     "............\n");
    std::vector<uint8_t> first = pixels;
    std::fill(pixels.begin(), pixels.end(), 0);
    corners({{4, 0}, {4, 8}, {0, 4}});
    s.secondHalf = true;
    rasterTriFlatPlain8();
    EXPECT_EQ(art(), "............\n"
                     "...#........\n"
                     "..##........\n"
                     ".###........\n"
                     "####........\n"
                     ".###........\n"
                     "..##........\n"
                     "...#........\n"
                     "............\n"
                     "............\n");
    for (int i = 0; i < W * H; ++i)
        EXPECT_FALSE(first[i] && pixels[i]) << "pixel " << i << " drawn by both halves";
}

TEST_F(SpanRasterTest, TopRowDrawnOnlyWhenTwoCornersShareIt) {
    corners({{0, 0}, {4, 0}, {4, 4}});
    rasterTriFlatPlain8();
    EXPECT_EQ(art().substr(0, 5 * (W + 1)), "####........\n"
                                            ".###........\n"
                                            "..##........\n"
                                            "...#........\n"
                                            "............\n");
    std::fill(pixels.begin(), pixels.end(), 0);
    // A planar cell has a single top corner: neither its top nor its bottom row is drawn.
    corners({{4, 1}, {8, 5}, {4, 9}, {0, 5}});
    rasterPolyFlatPlain8();
    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(at(x, 1), 0);
        EXPECT_EQ(at(x, 9), 0);
    }
    EXPECT_EQ(at(4, 2), 1);
    EXPECT_EQ(at(0, 5), 1);
    EXPECT_EQ(at(4, 2), 1);
    EXPECT_EQ(at(5, 2), 0); // the right edge starts one pixel short of the top corner...
    EXPECT_EQ(at(8, 5), 1); // ...but restarts on the right corner itself
    EXPECT_EQ(at(9, 5), 0);
}

TEST_F(SpanRasterTest, DegenerateDiagonalAndRejectedPrimitivesDrawNothing) {
    corners({{4, 4}, {8, 6}, {4, 4}});
    rasterTriFlatPlain8();
    corners({{20, 0}, {30, 4}, {20, 8}}); // right of the clip
    rasterTriFlatPlain8();
    corners({{4, -10}, {8, -6}, {4, -2}, {0, -6}}); // above the clip
    rasterPolyFlatPlain8();

    for (uint8_t p : pixels)
        EXPECT_EQ(p, 0);
}

TEST_F(SpanRasterTest, SmoothLightAdvancesFromTheStartingEdge) {
    // Flat-topped polygon rows: left corner light 0, right corner light 8.
    corners({{0, 0}, {7, 0}, {7, 4}, {0, 4}});
    s.L[0] = 0, s.L[1] = 8, s.L[2] = 8, s.L[3] = 0;
    rasterPolySmoothPlain8();
    // The right edge restarts unbiased at its corner on the top row: span 0..7, step 1, the first
    // pixel already one step in.
    std::vector<int> row;
    for (int x = 0; x < W; ++x)
        row.push_back(at(x, 0));
    EXPECT_EQ(row, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0}));
    // Equal end lights take that light for the whole row.
    std::fill(pixels.begin(), pixels.end(), 0);
    s.L[1] = s.L[2] = 0;
    rasterPolySmoothPlain8();
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(at(x, 1), 1);
}

TEST_F(SpanRasterTest, FillEmptyOnlyKeepsDrawnPixels) {
    corners({{0, 0}, {8, 0}, {8, 4}, {0, 4}});
    s.L[0] = 6;
    pixels[1] = 99;
    s.fillEmptyOnly = true;
    rasterPolyFlatPlain8();
    EXPECT_EQ(at(0, 0), 7);
    EXPECT_EQ(at(1, 0), 99);
    s.fillEmptyOnly = false;
    rasterPolyFlatPlain8();
    EXPECT_EQ(at(1, 0), 7);
}

class SpanTextureTest : public SpanRasterTest {
  protected:
    RasterTexture texture;

    void SetUp() override {
        SpanRasterTest::SetUp();
        useLevel(0);
        s.currentImage = &texture.image;
    }
    void useLevel(int level) {
        s.zoomShift = s.texShift = level;
        s.texMax = 0x3FFFFF >> level;
        s.texMaskHigh = s.texMax & ~0xFFFF;
        s.texRowShift = level + 10;
    }
};

TEST_F(SpanTextureTest, ClippedSpanSamplesTheUnclippedTexels) {
    corners({{0, 0}, {10, 0}, {10, 6}, {0, 6}});
    s.stepU = 0x18000;
    s.stepV = 0x4000;
    s.L[0] = 1;
    rasterPolyFlatTex8();
    std::vector<uint8_t> whole = pixels;
    std::fill(pixels.begin(), pixels.end(), 0);
    s.clipLeft = 3;
    s.clipTop = 2;
    rasterPolyFlatTex8();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(at(x, y), x >= 3 && y >= 2 ? whole[y * W + x] : 0) << x << "," << y;
    EXPECT_EQ(whole[1 * W + 0], 101 + 1); // texel (1, 1) of slot 1's palette
}

TEST_F(SpanTextureTest, StepClampKeepsTexelsInsideWithoutItTheyWrap) {
    corners({{0, 0}, {12, 0}, {12, 3}, {0, 3}});
    s.stepU = 0x80000; // 8 texels a pixel
    s.clampTexture = true;
    rasterPolyFlatTex8();
    int last = 0;
    for (int x = 0; x < W; ++x) {
        int column = at(x, 0) - 1;
        EXPECT_GE(column, last);
        EXPECT_LE(column, 63);
        last = column;
    }
    s.clampTexture = false;
    rasterPolyFlatTex8();
    EXPECT_EQ(at(8, 0) - 1, (9 * 8) % 64); // wrapped
}

TEST_F(SpanTextureTest, SmallTextureWrapsWithTheSameAddressing) {
    useLevel(5); // 2 x 2 texels
    corners({{0, 0}, {8, 0}, {8, 3}, {0, 3}});
    s.stepU = 0x10000;
    rasterPolyFlatTex8();
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(at(x, 0), 1 + ((x + 1) & 1)) << x;
    // A level whose masks do not match its texture side is refused.
    std::fill(pixels.begin(), pixels.end(), 0);
    s.texMaskHigh = 0x3F0000;
    rasterPolyFlatTex8();
    EXPECT_EQ(at(0, 1), 0);
}

TEST_F(SpanTextureTest, SecondHalfIgnoresTheClampAndWraps) {
    corners({{11, 0}, {11, 8}, {0, 8}});
    s.secondHalf = true;
    s.clampTexture = true;
    s.stepU = -0x80000; // negated by the rasteriser: spans run right to left
    rasterTriFlatTex8();
    EXPECT_EQ(s.stepU, 0x80000);
    // Row 7 runs from pixel 10 leftward; its first pixel is unadvanced, each further one 8 texels on.
    EXPECT_EQ(at(10, 7) - 1, 0);
    EXPECT_EQ(at(2, 7) - 1, (8 * 8) % 64);
}

// After a switch from 16 bits the texture's palette set still holds 16-bit colours, marked stale: it
// is converted before the first span reads it, not passed over.
TEST_F(SpanTextureTest, ColoursLeftForTheOtherColourKindAreConvertedBeforeDrawing) {
    PaletteSet& set = texture.palettes;
    set.source.assign(set.colors8.size(), uint16_t(0x1234));
    set.colors16.assign(set.colors8.size(), 0);
    set.colors8.clear();
    set.convertedPalettized = false;
    set.stale = true;
    const int32_t savedFormat = g_pixelFormat;
    const uint8_t savedEntry = g_rgbto8[0x1234];
    g_pixelFormat = 6;
    g_rgbto8[0x1234] = 77;
    corners({{0, 0}, {10, 0}, {10, 6}, {0, 6}});
    s.stepU = 0x10000;
    rasterPolyFlatTex8();
    g_pixelFormat = savedFormat;
    g_rgbto8[0x1234] = savedEntry;
    EXPECT_TRUE(set.convertedPalettized);
    EXPECT_EQ(at(1, 1), 77);
}

} // namespace
