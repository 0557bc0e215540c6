// The terrain colour and shading tables, and the terrain start-up on the data kit.
#include "engine/color.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/markup.h"
#include "engine/pack_archive.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/resource_cache.h"
#include "engine/tile_raster_state.h"
#include "mapview/terrain_colours.h"
#include "mapview/terrain_graphics.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"
#include "ui/map_section_hooks.h"
#include "world/screen_mode.h"
#include "world/terrain_tables.h"

#include <cstdlib>
#include <cstring>

namespace {

// Checks the lookup tables that turn terrain tiles into screen colours, and the start-up that
// hands them to the tile rasteriser. The fixture writes the data kit to disk, opens its packs and
// installs the loaders, so its tests read kit files. What the tables hold depends on global state,
// chiefly g_isPalettized, g_pixelFormat and g_screenMode, so a test sets these first and only then
// calls a rebuild, refresh or load. TearDown resets them for the next test.
class TerrainColoursTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(writeKitFolder(root.path));
        openPackArchives();
        installImageResourceLoaders();
        installFontResourceLoader();
        g_screenMode = 1;
    }
    void TearDown() override {
        // Runs before the engine fixture goes down. It must also work when nothing was loaded, and
        // a second time after the start-up test, which releases the images itself.
        releaseMapViewImages();
        g_isPalettized = false;
        g_screenMode = -1;
        resetPixelFormatState();
        EngineTest::TearDown();
    }
    // The index counts 16-bit entries, not bytes, and is a packed colour. Palettized tables hold
    // one byte an entry and can't be read this way.
    static uint16_t wideEntry(const void* table, uint32_t at) {
        return static_cast<const uint16_t*>(table)[at];
    }
    void palettized() {
        g_isPalettized = true;
        g_pixelFormat = 6;
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                g_gamePalette[i * 3 + c] = uint8_t(i);
        // Entries run from 100 to 131, so an index taken from this table can't be mistaken for a
        // reserved one, 0 to 9 or 246 to 254.
        for (uint32_t k = 0; k < 32768; ++k)
            g_rgbto8[k] = uint8_t(100 + (k & 31));
    }
};

TEST(TerrainShading, ChannelsFollowTheFiveFormulas) {
    EXPECT_EQ(shadeChannel(0, 31), 23);
    EXPECT_EQ(shadeChannel(0, 10), 5);
    EXPECT_EQ(shadeChannel(1, 31), 27);
    EXPECT_EQ(shadeChannel(2, 0), 15);
    EXPECT_EQ(shadeChannel(2, 31), 26);
    EXPECT_EQ(shadeChannel(3, 0), 11);
    // Red gives 3.565 + 19.53 = 23.095, so 23; green gives 3.565, so 3: the fraction is dropped,
    // not rounded.
    uint32_t r = 31, g = 0, b = 0; // sum 31: kept; each 0.115 * 31 + 0.63 c
    muteColour(r, g, b);
    EXPECT_EQ(r, 23u);
    EXPECT_EQ(g, 3u);
}

TEST_F(TerrainColoursTest, WideShadeTablesShadeOnceAndLeaveMarkedPixels) {
    g_pixelFormat = 1; // 5-5-5
    rebuildShadeBuffers();
    const void* dark = shadeTable(0);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(g_shadeTables[0], dark);
    EXPECT_NE(g_mapShadeTable, nullptr);
    EXPECT_EQ(wideEntry(dark, packColor(31, 10, 0)), packColorMarked(23, 5, 0));
    // Shading a shaded pixel again changes nothing.
    const uint32_t once = wideEntry(dark, packColor(31, 10, 0));
    // The marked result serves as the index here. Without the mark, 23 and 5 would go through the
    // formula a second time.
    EXPECT_EQ(wideEntry(dark, once), once);
    // Table 2 pulls both ends toward the middle: 0 rises to 15 while 31 falls to 26.
    EXPECT_EQ(wideEntry(shadeTable(2), packColor(0, 31, 0)), packColorMarked(15, 26, 15));
}

TEST_F(TerrainColoursTest, PalettizedShadeTablesKeepTheReservedColours) {
    palettized();
    rebuildShadeBuffers();
    for (int k = 0; k < 5; ++k) {
        const uint8_t* t = static_cast<const uint8_t*>(shadeTable(k));
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(t[i], i);
        for (int i = 246; i < 255; ++i)
            EXPECT_EQ(t[i], i);
        EXPECT_EQ(t[255], 0);   // as allocated
        EXPECT_GE(t[100], 100); // through the nearest-colour table
    }
}

TEST_F(TerrainColoursTest, StartUpLoadsTheKitsSetsAndFillsTheRasteriser) {
    g_pixelFormat = 0;
    loadTerrainGraphics();
    EXPECT_TRUE(g_terrainImagesLoaded);
    const TileRasterState& s = g_tileRasterState;
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(s.layerImages[i], nullptr) << i;
    EXPECT_EQ(s.layerImages[kBeachSet], nullptr); // no coast detail without the option
    EXPECT_EQ(s.terrainImages->imageCount, terrainTables().imageCount);
    EXPECT_EQ(s.tileImage, terrainTables().tileImage);
    EXPECT_EQ(int32_t(s.terrainTileCount), terrainTables().tileCount);
    EXPECT_EQ(s.waterImageBase, waterImageBase());
    // Every water tile's ocean image exists in every frame.
    const TerrainTypeRow& water = terrainTables().types[kWaterType];
    // Frames lie four images apart, so if the last frame's image is inside the set, the earlier
    // ones are too.
    for (int k = 0; k < water.plainCount; ++k)
        EXPECT_LT(s.tileImage[water.firstPlain + k] + s.waterImageBase + (kOceanFrames - 1) * 4,
                  s.layerImages[kOceanSet]->imageCount);
    // The same pointer, not equal contents: the rasteriser reads the table's own storage, 32
    // shades of two bytes for each ground image.
    EXPECT_EQ(s.colourRamps, flatColourTable().data());
    EXPECT_EQ(s.colourRampCount, uint32_t(kGroundImages));
    EXPECT_EQ(flatColourTable().size(), size_t(kGroundImages) * 32 * 2);
    EXPECT_NE(g_alternativeFonts[0], nullptr);
    EXPECT_NE(g_alternativeFonts[1], nullptr);
    for (ImageSet* set : g_templateImageSets)
        EXPECT_NE(set, nullptr);
    releaseMapViewImages();
    EXPECT_EQ(g_tileRasterState.layerImages[0], nullptr);
    EXPECT_EQ(g_alternativeFonts[0], nullptr);
}

TEST_F(TerrainColoursTest, FlatColoursAreReadAgainOnlyForTheOtherScreenFile) {
    palettized();
    g_loadedColorTables = 0;
    refreshTerrainColourTables();
    EXPECT_EQ(flatColourReads(), 1);
    refreshTerrainColourTables();
    EXPECT_EQ(flatColourReads(), 1);
    // A copy, because the next refresh replaces the table's contents.
    const std::vector<uint8_t> mode1 = flatColourTable();
    g_screenMode = 3;
    refreshTerrainColourTables();
    EXPECT_EQ(flatColourReads(), 2);
    EXPECT_NE(flatColourTable(), mode1); // "FLATC82.DAT"
    g_screenMode = 1;
    // Going back costs another read, since only the last file's colours are kept.
    refreshTerrainColourTables();
    EXPECT_EQ(flatColourReads(), 3);
    EXPECT_EQ(flatColourTable(), mode1);
    // In 16-bit colour the screen mode makes no difference.
    g_isPalettized = false;
    g_pixelFormat = 0;
    // Leaving palettized colour calls for a read even though the screen mode is still 1.
    refreshTerrainColourTables();
    EXPECT_EQ(flatColourReads(), 4);
    g_screenMode = 3;
    refreshTerrainColourTables();
    EXPECT_EQ(flatColourReads(), 4);
}

TEST_F(TerrainColoursTest, NoiseColoursAreStableAndLeaveTheStreamAlone) {
    g_pixelFormat = 0;
    refreshTerrainColourTables();
    setRandomSeed(4242);
    buildTerrainNoiseColours();
    // Building the noise must not shift the random numbers that later callers draw.
    EXPECT_EQ(getRandomSeed(), 4242);
    std::vector<uint32_t> first;
    for (int t = 0; t < kTerrainTypes; ++t)
        for (int v = 0; v < 32; ++v)
            first.push_back(terrainNoiseColour(t, 16, v));
    buildTerrainNoiseColours();
    for (int t = 0, i = 0; t < kTerrainTypes; ++t)
        for (int v = 0; v < 32; ++v, ++i)
            EXPECT_EQ(terrainNoiseColour(t, 16, v), first[size_t(i)]);
    // Variant 0 is the flat colour of the type's first tile; others spread at most 2 a channel.
    const int32_t image = terrainTables().tileImage[terrainTables().types[6].firstPlain];
    uint16_t flat;
    std::memcpy(&flat, flatColourTable().data() + 2 * (image * 32 + 16), 2);
    EXPECT_EQ(terrainNoiseColour(6, 16, 0), flat);
    uint32_t r0, g0, b0, r1, g1, b1;
    unpackColor(flat, &r0, &g0, &b0);
    unpackColor(terrainNoiseColour(6, 16, 7), &r1, &g1, &b1);
    EXPECT_LE(std::abs(int(r1) - int(r0)), 2);
    EXPECT_LE(std::abs(int(g1) - int(g0)), 2);
}

} // namespace
