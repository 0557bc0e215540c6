#include "engine/bitmap.h"
#include "engine/hooks.h"
#include "engine/pixel_format.h"
#include "engine/startup.h"
#include "engine/tile_raster.h"
#include "span_raster_fixture.h"
#include "support/engine_fixture.h"

#include <climits>
#include <tuple>
#include <vector>

namespace {

// One diamond cell 64 x 32 pixels at zoom shift 0, drawn in 8-bit mode into an 80 x 48 target.
class TileRasterTest : public EngineTest {
  protected:
    static constexpr int W = 80, H = 48;
    Bitmap target{};
    RasterTexture texture;
    ImageSet terrain;
    ImageSet decals;
    int32_t vertices[8] = {0, 0, 32, 16, 0, 32, -32, 16};
    uint16_t tileImage[2] = {0, 0};
    uint8_t terrainType[2] = {1, 1};
    uint8_t ramps[32];
    std::vector<CellDrawNode> pool = std::vector<CellDrawNode>(4);
    TileRasterState& s = g_tileRasterState;

    void SetUp() override {
        EngineTest::SetUp();
        resetTileRasterState();
        resetDrawingState();
        g_isPalettized = true;
        target.init(Bitmap::kPlain, W, H, true);
        std::fill(target.pixels, target.pixels + W * H, 0);
        // Image sets borrow the test texture's record by copy; the pieces stay owned by it.
        terrain.images.push_back(shallowCopy());
        decals.images.push_back(shallowCopy());
        for (int i = 0; i < 32; ++i)
            ramps[i] = uint8_t(200 + i);
        s.target = &target;
        s.targetPixels = target.pixels;
        s.targetWidth = W;
        s.targetHeight = H;
        s.clipRight = W - 1;
        s.clipBottom = H - 1;
        s.originX = 40;
        s.originY = 4;
        s.cornerIndex[1] = 1, s.cornerIndex[2] = 2, s.cornerIndex[3] = 3;
        s.textured = true;
        s.terrainImages = &terrain;
        s.layerImages[3] = &decals;
        s.tileImage = tileImage;
        s.terrainTypeOf = terrainType;
        s.terrainTileCount = 2;
        s.colourRamps = ramps;
        s.colourRampCount = 1;
        s.nodePool = pool.data();
        s.nodePoolSize = uint32_t(pool.size());
        s.vertices = vertices;
        int16_t g[4] = {0x400, 0x400, 0x200, 0x200};
        std::copy(g, g + 4, s.gradients);
    }
    void TearDown() override {
        for (ImageSet* set : {&terrain, &decals})
            for (ImageRecord& r : set->images)
                r.frames.clear(); // the pieces belong to the test texture
        target.freePixels();
        resetTileRasterState();
        resetDrawingState();
        g_isPalettized = false;
        EngineTest::TearDown();
    }
    ImageRecord shallowCopy() {
        ImageRecord r;
        r.paletteSet = texture.image.paletteSet;
        std::copy(texture.image.frameIndex, texture.image.frameIndex + 12, r.frameIndex);
        r.frameCount = texture.image.frameCount;
        for (const ImageFrame& f : texture.image.frames) {
            ImageFrame copy;
            copy.pieces = f.pieces;
            r.frames.push_back(std::move(copy));
        }
        return r;
    }
    void lights(int l) {
        for (uint8_t& c : s.mapCornerLight)
            c = uint8_t(l);
    }
    uint8_t at(int x, int y) const { return target.pixels[y * W + x]; }
    uint64_t hash() const {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < W * H; ++i)
            h = (h ^ target.pixels[i]) * 1099511628211ull;
        return h;
    }
};

TEST_F(TileRasterTest, BoundsOnlyModeGrowsTheDirtyBoxByTheFourCorners) {
    g_boundsOnlyMode = true;
    g_drawRect = DrawRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    drawTileQuad(1);
    EXPECT_EQ(g_drawRect.left, 8);
    EXPECT_EQ(g_drawRect.right, 72);
    EXPECT_EQ(g_drawRect.top, 4);
    EXPECT_EQ(g_drawRect.bottom, 36);
    for (int i = 0; i < W * H; ++i)
        ASSERT_EQ(target.pixels[i], 0);
}

TEST_F(TileRasterTest, EqualLightsTakeTheFlatPathOnlyForTriangles) {
    // Slot 3 names palette 5, while smooth light 3 reads the fourth palette after slot 0's.
    texture.palettes.indexMap[3] = 5;
    lights(3);
    drawTileQuad(0);
    uint8_t quad = at(40, 20);
    std::fill(target.pixels, target.pixels + W * H, 0);
    drawTilePolygon(0, 0);
    uint8_t polygon = at(40, 20);
    EXPECT_EQ(uint8_t(quad - polygon), uint8_t(200)); // palette 5 against palette 3
}

TEST_F(TileRasterTest, DecalsFillFirstAndHiddenLayersLeaveFillEmptyOff) {
    pool[1] = CellDrawNode{uint16_t(3 | (3 << 3)), 0, 0, 0};
    s.cellDrawList = 1;
    s.hiddenLayers = 1 << 3;
    drawTilePolygon(1, 0);
    EXPECT_FALSE(s.fillEmptyOnly);
    s.hiddenLayers = 0;
    drawTilePolygon(1, 0);
    EXPECT_TRUE(s.fillEmptyOnly);
}

TEST_F(TileRasterTest, LightDeltasCapAndRestore) {
    lights(20);
    s.cellDrawList = 1;
    auto drawWithDelta = [&](int8_t delta) {
        pool[1] = CellDrawNode{uint16_t(3 | (3 << 3)), 0, delta, 0};
        std::fill(target.pixels, target.pixels + W * H, 0);
        drawTilePolygon(1, 0);
        EXPECT_EQ(s.L[0], 20);
        return std::vector<uint8_t>(target.pixels, target.pixels + W * H);
    };
    EXPECT_EQ(drawWithDelta(40), drawWithDelta(11));
    EXPECT_EQ(drawWithDelta(-40), drawWithDelta(-20));
    EXPECT_NE(drawWithDelta(-40), drawWithDelta(11));
}

TEST_F(TileRasterTest, OutOfRangeTileImageOrRampDrawsNoGround) {
    auto drawsNothing = [&] {
        drawTileQuad(1);
        drawTilePolygon(0, 0);
        for (int i = 0; i < W * H; ++i)
            if (target.pixels[i]) return false;
        return true;
    };
    s.cellTile = uint16_t(7 << 6); // a terrain tile past the tables
    EXPECT_TRUE(drawsNothing());
    s.cellTile = uint16_t(1 << 6);
    tileImage[1] = 3; // an image past the ground set
    EXPECT_TRUE(drawsNothing());
    terrainType[1] = kWaterTerrainType; // and past the water set
    EXPECT_TRUE(drawsNothing());
    s.textured = false;
    s.plainFill = s.useRamp = true;
    s.outline = s.outlineFromRamp = true; // a ramp past the ramps: no fill, no outline
    EXPECT_TRUE(drawsNothing());
}

TEST_F(TileRasterTest, DrawListsEndAtTheirPoolAndSkipUnknownImages) {
    drawTilePolygon(1, 0);
    const std::vector<uint8_t> groundOnly(target.pixels, target.pixels + W * H);
    const uint16_t known = uint16_t(3 | 3 << 3), unknown = uint16_t(3 | 3 << 3 | 9 << 6);
    struct Case {
        const char* what;
        CellDrawNode first, second;
        bool decalDrawn;
    } cases[] = {
        {"image past its set", {unknown, 0, 0, 0}, {}, false},
        {"next past the pool", {unknown, 0, 0, 99}, {}, false},
        {"a cycle", {unknown, 0, 0, 2}, {unknown, 0, 0, 1}, false},
        {"a known decal after a cycle's start", {unknown, 0, 0, 2}, {known, 0, 0, 1}, true},
    };
    s.cellDrawList = 1;
    for (const Case& c : cases) {
        pool[1] = c.first;
        pool[2] = c.second;
        std::fill(target.pixels, target.pixels + W * H, 0);
        drawTilePolygon(1, 0);
        EXPECT_EQ(s.fillEmptyOnly, c.decalDrawn) << c.what;
        if (!c.decalDrawn) {
            EXPECT_EQ(std::vector<uint8_t>(target.pixels, target.pixels + W * H), groundOnly) << c.what;
        }
    }
}

TEST_F(TileRasterTest, ProjectedTileEveryZoomByHash) {
    lights(10);
    s.mapCornerLight[1] = 20;
    s.markCells = s.outline = true;
    s.cellTile = 8;
    s.markColour = 1;
    s.outlineColour = 2;
    std::vector<uint64_t> hashes;
    for (int zoom = 0; zoom <= 5; ++zoom) {
        std::fill(target.pixels, target.pixels + W * H, 0);
        s.zoomShift = zoom;
        drawTileQuad(0);
        hashes.push_back(hash());
    }
    EXPECT_EQ(hashes,
              (std::vector<uint64_t>{0xde32da082127482full, 0x77210bca53a3d71full, 0xe9705bfeae831f47ull,
                                     0x3625314425fff6a3ull, 0xd4df5c04a3f19f55ull, 0x7b1b76fa8c6daa00ull}));
}

// A tile's texture runs evenly across it: neighbouring pixels, across a row or down a column,
// sample texels at most one apart, in both halves of a quad and in the polygon alike.
TEST_F(TileRasterTest, ATileSamplesItsTextureEvenly) {
    lights(0); // palette 0: a pixel is its texel
    // A full-scale tile (128 x 64) drawn at shift 1 from the 32-texel level, flat and then with its
    // right corner raised and its left one lowered. Each half's axis is 16 x the texel step from the
    // diagonal to the side corner at its height (orientation 0), as the map view computes it.
    int32_t flat[8] = {0, 0, 64, 32, 0, 64, -64, 32}, sloped[8] = {0, 0, 64, 12, 0, 64, -64, 44};
    auto axes = [&](const int32_t* v) {
        const double t1 = double(v[3]) / v[5], t3 = double(v[7]) / v[5];
        s.gradients[1] = int16_t(16 * (64 - 64 * t1)), s.gradients[3] = int16_t(16 * (0 - 64 * t1));
        s.gradients[0] = int16_t(-16 * (0 - 64 * t3)), s.gradients[2] = int16_t(-16 * (64 - 64 * t3));
    };
    s.zoomShift = 1;
    for (int shape = 0; shape < 3; ++shape) {
        const bool quad = shape > 0;
        s.vertices = shape == 2 ? sloped : flat;
        axes(s.vertices);
        std::fill(target.pixels, target.pixels + W * H, 0);
        if (quad)
            drawTileQuad(1);
        else
            drawTilePolygon(1, 0);
        int32_t worst = 0, wx = 0, wy = 0;
        for (int y = 0; y + 1 < H; ++y)
            for (int x = 0; x + 1 < W; ++x) {
                if (!at(x, y)) continue;
                const int u = (at(x, y) - 1) & 31;
                for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                    if (!at(nx, ny)) continue;
                    const int d = std::abs(((at(nx, ny) - 1) & 31) - u);
                    if (std::min(d, 32 - d) > worst) worst = std::min(d, 32 - d), wx = x, wy = y;
                }
            }
        EXPECT_LE(worst, 1) << "shape " << shape << " at " << wx << "," << wy;
    }
}

TEST_F(TileRasterTest, AnimationPicksTheDecalAndWaterImagesByTick) {
    // Four sets large enough for every animated number; each image borrows the test texture.
    ImageSet sets[4]; // slot 2 river, 3 roads, 6 water, 7 beach
    const int slotOf[4] = {2, 3, 6, 7};
    for (int i = 0; i < 4; ++i) {
        for (int n = 0; n < 260; ++n)
            sets[i].images.push_back(shallowCopy());
        s.layerImages[slotOf[i]] = &sets[i];
    }
    auto set = [&](int slot) { return &sets[slot == 2 ? 0 : slot == 3 ? 1 : slot == 6 ? 2 : 3]; };
    struct Case {
        bool animate;
        int layer, slot, number;
        uint32_t tick;
        int wantSlot, wantNumber;
    } cases[] = {
        {true, 2, 2, 1, 7, 2, 1 + 2 * 18},     // rivers: 5 images 18 apart
        {true, 2, 3, 1, 6, 2, 1 + 1 * 18},     // whatever slot the node names
        {true, 0, 3, 5, 33, 7, 5 + 1 * 8 - 5}, // beach: 32 images 8 apart from 0
        {true, 0, 3, 12, 31, 7, 12 + 31 * 8 - 5},
        {true, 0, 3, 4, 31, 3, 4}, // outside 5..12 the node's own image
        {true, 0, 3, 13, 31, 3, 13},
        {true, 3, 3, 2, 9, 3, 2},
        {false, 2, 3, 1, 7, 3, 1},
        {false, 0, 3, 5, 33, 3, 5},
    };
    s.textured = false; // no ground: the decal's image is the one left current
    s.cellDrawList = 1;
    for (const Case& c : cases) {
        s.animate = c.animate;
        s.animationTick = c.tick;
        pool[1] = CellDrawNode{uint16_t(c.layer | c.slot << 3 | c.number << 6), 0, 0, 0};
        s.currentImage = nullptr;
        drawTilePolygon(1, 0);
        EXPECT_EQ(s.currentImage, &set(c.wantSlot)->images[size_t(c.wantNumber)])
            << "layer " << c.layer << " image " << c.number << " tick " << c.tick;
    }

    // Water ground: 16 images 4 apart, after the water base.
    s.cellDrawList = 0;
    s.textured = true;
    terrainType[1] = kWaterTerrainType;
    tileImage[1] = 2;
    s.waterImageBase = 3;
    s.cellTile = uint16_t(1 << 6);
    for (auto [animate, tick, want] :
         {std::tuple{true, 21u, 2 + 3 + 5 * 4}, {true, 15u, 2 + 3 + 15 * 4}, {false, 21u, 2 + 3}}) {
        s.animate = animate;
        s.animationTick = tick;
        drawTilePolygon(1, 0);
        EXPECT_EQ(s.currentImage, &set(6)->images[size_t(want)]) << tick;
    }
    for (ImageSet& k : sets)
        for (ImageRecord& r : k.images)
            r.frames.clear();
}

TEST_F(TileRasterTest, StartsTheEngineOnceAndShutsDownThroughTheHook) {
    startTileRasteriser();
    startTileRasteriser();
    EXPECT_EQ(engineStartupCount(), 1);
    ASSERT_NE(g_tileRasterSettings, nullptr);
    EXPECT_EQ(g_tileRasterSettings->version, 1u);
    EXPECT_EQ(g_engineHooks.shutdown, &stopTileRasteriser);
    stopTileRasteriser();
    EXPECT_NE(g_tileRasterSettings, nullptr);
    g_engineHooks.shutdown();
    EXPECT_EQ(g_tileRasterSettings, nullptr);
    EXPECT_EQ(engineStartupCount(), 0);
}

} // namespace
