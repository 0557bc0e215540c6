#include "datakit/gen_terrain.h"
#include "datakit/kit.h"
#include "engine/image_set.h"

#include <gtest/gtest.h>

namespace {

// The tile rasteriser takes a texture only as a plain 8-bit square piece per level whose side and
// level field match the level; anything else draws no ground.
TEST(KitTerrain, GroundTexturesHaveEveryLevelTheRasteriserReads) {
    kit::Output out;
    for (const kit::NamedGenerator& g : kit::generators())
        if (std::string(g.name) == "demo ground textures") g.generator(out);
    const kit::Bytes& bytes = out.packs().at(kit::kMainPack).at(kit::kDemoGroundSet);
    std::string why;
    auto set = parseImageSet(bytes.data(), bytes.size(), &why);
    ASSERT_TRUE(set) << why;
    ASSERT_EQ(set->imageCount, kit::kGroundImageCount);
    for (uint32_t n = 0; n < kit::kGroundImageCount; ++n) {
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
