#include "datakit/gen_images.h"
#include "datakit/kit.h"
#include "engine/image_set.h"
#include "railway/track_graphics.h"
#include "world/terrain_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace {

// The kit's main pack as the named generators alone write it.
kit::Output generated(std::initializer_list<std::string_view> names) {
    kit::Output out;
    for (const kit::NamedGenerator& g : kit::generators())
        if (std::find(names.begin(), names.end(), std::string_view(g.name)) != names.end()) g.generator(out);
    return out;
}

// One picture set of the terrain generator's, parsed.
std::unique_ptr<ImageSet> terrainSet(const char* name) {
    const kit::Output out = generated({"terrain sets"});
    const kit::Bytes& bytes = out.packs().at(kit::kMainPack).at(name);
    std::string why;
    auto set = parseImageSet(bytes.data(), bytes.size(), &why);
    EXPECT_TRUE(set) << name << ": " << why;
    return set;
}

// The tile rasteriser takes a texture only as a plain 8-bit square piece per level whose side and
// level field match the level; anything else draws no ground. Every ground image has them all.
TEST(KitTerrain, GroundTexturesHaveEveryLevelTheRasteriserReads) {
    const auto set = terrainSet("ground.imb");
    ASSERT_TRUE(set);
    ASSERT_GT(set->imageCount, 0);
    for (uint32_t n = 0; n < set->imageCount; ++n) {
        const ImageRecord* image = ImageSet::image(set.get(), n);
        EXPECT_EQ(image->paletteNumber, 1u); // the 32 light levels
        for (uint32_t level = 0; level < kLevels; ++level) {
            const ImageFrame* frame = frameOf(image, level, 0);
            ASSERT_TRUE(frame && !frame->pieces.empty()) << n << "/" << level;
            const Bitmap& piece = frame->pieces[0];
            EXPECT_EQ(piece.kind, Bitmap::kPlain);
            EXPECT_TRUE(piece.isEightBit());
            EXPECT_EQ(piece.width, 64u >> level);
            EXPECT_EQ(piece.height, 64u >> level);
            EXPECT_EQ(piece.level, level);
        }
    }
}

} // namespace

namespace {

// The terrain sets hold every image the program's tables name, and each parses.
TEST(KitTerrain, TerrainSetsHoldEveryImageTheTablesName) {
    const kit::Output out = generated({"terrain sets", "object families"});
    const auto& items = out.packs().at(kit::kMainPack);
    auto count = [&](const std::string& name) -> int32_t {
        auto it = items.find(name);
        if (it == items.end()) return -1;
        std::string why;
        auto set = parseImageSet(it->second.data(), it->second.size(), &why);
        EXPECT_TRUE(set) << name << ": " << why;
        return set ? set->imageCount : -1;
    };
    EXPECT_EQ(count("ground.imb"), terrainTables().imageCount);
    EXPECT_LE(terrainTables().imageCount, kGroundImages);
    EXPECT_EQ(count("territor.imb"), kTerritoryImages);
    EXPECT_EQ(count(riverSetName(true)), kRiverPieceImages * kRiverFrames);
    EXPECT_EQ(count(riverSetName(false)), kRiverPieceImages);
    EXPECT_EQ(count("road.imb"), kRoadImages);
    EXPECT_EQ(count("tracks.imb"), trackImageCount());
    EXPECT_EQ(count("trackd.imb"), kTrackDecorationImages);
    EXPECT_EQ(count(oceanSetName(true)), kWaterVariants * kOceanFrames);
    EXPECT_EQ(count(beachSetName(true)), kCoastPieces * kBeachFrames);
    for (const char* name : kTemplateSetNames)
        EXPECT_EQ(count(name), 1) << name;
    for (const char* family : kObjectFamilyNames)
        for (int r = 1; family && r <= 4; ++r)
            EXPECT_EQ(count(std::string(family) + std::to_string(r) + ".imb"), 32) << family << r;
    // The flat colour files: a 4-byte header and 236 x 32 entries.
    EXPECT_EQ(items.at("FLATC16.DAT").size(), 4u + kGroundImages * 32 * 2);
    EXPECT_EQ(items.at("FLATC81.DAT").size(), 4u + kGroundImages * 32);
    EXPECT_EQ(items.at("FLATC82.DAT").size(), 4u + kGroundImages * 32);
}

} // namespace

namespace {

// The track pictures are drawn afresh at each level: a run keeps a bed at least two texels wide at
// the far zooms (a thinned copy left one texel or none, a hairline on the map) and reaches both cell
// edges at every level, so neighbouring cells join without a gap.
TEST(KitTerrain, TrackRunsKeepAWholeBedAtEveryLevel) {
    const auto set = terrainSet("tracks.imb");
    ASSERT_TRUE(set);
    struct Run {
        uint8_t mask; // directions 0 north .. 7 north-west
        bool twin;
        bool diagonal;
    };
    for (const Run run :
         {Run{0x11, false, false}, Run{0x11, true, false}, Run{0x22, false, true}, Run{0x22, true, true}}) {
        const ImageRecord* image =
            ImageSet::image(set.get(), uint32_t(trackImageForMask(run.mask, run.twin)));
        for (uint32_t level = 0; level < kLevels; ++level) {
            const Bitmap& piece = frameOf(image, level, 0)->pieces[0];
            const uint32_t side = piece.width;
            auto at = [&](uint32_t x, uint32_t y) { return piece.pixels[size_t(y) * side + x] != 0; };
            const std::string where =
                std::to_string(run.mask) + (run.twin ? " twin" : "") + " level " + std::to_string(level);
            if (!run.diagonal) { // north to south: every row crossed by a bed of two texels or more
                for (uint32_t y = 0; y < side; ++y) {
                    uint32_t n = 0;
                    for (uint32_t x = 0; x < side; ++x)
                        n += at(x, y);
                    EXPECT_GE(n, 2u) << where << " row " << y;
                }
            } else { // north-east to south-west: both far corners carry track
                EXPECT_TRUE(at(side - 1, 0)) << where;
                EXPECT_TRUE(at(0, side - 1)) << where;
                EXPECT_FALSE(at(0, 0) && level < 4) << where; // not a filled cell where there is room
            }
        }
    }
}

} // namespace

namespace {

// A paint swatch shows the ground its brush lays: each terrain type's swatch, in the paint panel's
// order (types 0 to 8, then 12 to 18), has a mean colour near the map's flat colour of the type's
// plain tile, as drawn unlit.
TEST(KitTerrain, EachPaintSwatchLooksLikeTheTerrainItPaints) {
    const kit::Output out = generated({"terrain sets", "control images"});
    const auto& items = out.packs().at(kit::kMainPack);
    const kit::Bytes& bytes = items.at("bppaint.imb");
    std::string why;
    const auto swatches = parseImageSet(bytes.data(), bytes.size(), &why);
    ASSERT_TRUE(swatches) << why;
    const kit::Bytes& flat = items.at("FLATC16.DAT");
    const TerrainTables& t = terrainTables();
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t type = i < 9 ? i : i + 3;
        SCOPED_TRACE(t.types[type].name);
        const size_t at = 4 + (size_t(t.tileImage[t.types[type].firstPlain]) * 32 + 16) * 2;
        const uint16_t map = uint16_t(flat[at] | flat[at + 1] << 8);
        const ImageFrame* frame = frameOf(ImageSet::image(swatches.get(), uint32_t(i + 2)), 0, 0);
        ASSERT_TRUE(frame && !frame->pieces.empty());
        const Bitmap& piece = frame->pieces[0];
        const std::vector<int> pixels = kit::piecePixels(piece);
        double sum[3] = {};
        int count = 0;
        for (uint32_t y = 2; y + 2 < piece.height; ++y) // inside the frame
            for (uint32_t x = 2; x + 2 < piece.width; ++x) {
                const int p = pixels[size_t(y) * piece.width + x];
                if (p < 0) continue;
                const uint16_t c = kit::kitColour555(uint8_t(p));
                sum[0] += c >> 10 & 31, sum[1] += c >> 5 & 31, sum[2] += c & 31;
                ++count;
            }
        ASSERT_GT(count, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(sum[k] / count, map >> (10 - 5 * k) & 31, 3.0) << "channel " << k;
    }
}

} // namespace
