#include "datakit/kit.h"
#include "engine/image_set.h"
#include "ui/cursor.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<ImageSet> parsed(const kit::Bytes& bytes) {
    std::string why;
    auto set = parseImageSet(bytes.data(), bytes.size(), &why);
    EXPECT_TRUE(set) << why;
    return set;
}

TEST(KitControls, ImageSetsFollowTheKindsIndexesAndTheCursorTable) {
    static const kit::Output out = kit::generateAll();
    const auto& pack = out.packs().at(kit::kMainPack);
    struct Case {
        const char* name;
        uint16_t images;
    } cases[] = {{"buttons.imb", 2},
                 {"checkbox.imb", 2},
                 {"listbox.imb", 12},
                 {"pictures.imb", 3},
                 {"mousco.imb", kCursorCount}};
    for (const Case& c : cases) {
        auto set = parsed(pack.at(c.name));
        ASSERT_TRUE(set);
        EXPECT_EQ(set->imageCount, c.images) << c.name;
    }
    auto cursors = parsed(pack.at("mousco.imb"));
    for (int n : {0, 4, 17})
        EXPECT_EQ(frameWidth(ImageSet::image(cursors.get(), uint32_t(n)), 0), kCursorTable[n].width) << n;
    for (int n = 1; n <= kCursorCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mousbw%02d.imb", n);
        auto set = parsed(pack.at(name));
        ASSERT_TRUE(set);
        const Bitmap* piece = pieceAt(ImageSet::image(set.get(), 0), 0, 0, 0);
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->width, 32u);
        EXPECT_EQ(piece->height, 32u);
        const int hx = kSystemCursorHotSpots[n - 1][0], hy = kSystemCursorHotSpots[n - 1][1];
        EXPECT_EQ(piece->pixels[size_t(hy) * 32 + size_t(hx)], 2) << name; // the arrow's tip is black
    }
}

TEST(KitControls, TheBoxDialogButtonsHaveTheirSizes) {
    static const kit::Output out = kit::generateAll();
    auto set = parsed(out.packs().at(kit::kMainPack).at("eagled.imb"));
    ASSERT_TRUE(set);
    const struct {
        uint32_t image, width, height;
    } buttons[] = {{7, 110, 54}, {8, 110, 54}, {10, 34, 18}, {11, 34, 18}, {12, 34, 18}, {13, 34, 18}};
    for (const auto& b : buttons) {
        const Bitmap* piece = pieceAt(ImageSet::image(set.get(), b.image), 0, 0, 0);
        ASSERT_TRUE(piece) << b.image;
        EXPECT_EQ(piece->width, b.width) << b.image;
        EXPECT_EQ(piece->height, b.height) << b.image;
    }
}

} // namespace
