#include "datakit/gen_images.h"
#include "datakit/kit.h"
#include "engine/image_set.h"
#include "support/kit_folder.h"
#include "ui/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::unique_ptr<ImageSet> parsed(const kit::Bytes& bytes) {
    std::string why;
    auto set = parseImageSet(bytes.data(), bytes.size(), &why);
    EXPECT_TRUE(set) << why;
    return set;
}

TEST(KitControls, ImageSetsFollowTheKindsIndexesAndTheCursorTable) {
    const kit::Output& out = kitOutput();
    const auto& pack = out.packs().at(kit::kMainPack);
    struct Case {
        const char* name;
        uint16_t images;
    } cases[] = {{"buttons.imb", 44},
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

// The message box's frames have the sizes the windows place them at; the compass has five pictures
// per view rotation, the quarter-turn buttons as wide as their controls.
TEST(KitControls, BoxFramesAndCompassHaveTheirPlacedSizes) {
    const kit::Output& out = kitOutput();
    const auto& pack = out.packs().at(kit::kMainPack);
    struct Frame {
        const char* set;
        uint32_t image;
        int32_t w, h;
    } const frames[] = {
        {"eagled.imb", 1, 489, 46},   {"eagled.imb", 7, 110, 54}, {"eagled.imb", 8, 110, 54},
        {"eagled.imb", 9, 337, 31},   {"eagled.imb", 10, 34, 18}, {"eagled.imb", 11, 34, 18},
        {"eagled.imb", 12, 34, 18},   {"eagled.imb", 13, 34, 18}, {"eagled.imb", 14, 224, 139},
        {"eagled.imb", 15, 176, 104}, {"eagled.imb", 21, 160, 8}, {"eagled.imb", 22, 160, 8},
        {"eagled.imb", 23, 367, 31},  {"compass.imb", 0, 30, 30}, {"compass.imb", 16, 20, 30},
        {"compass.imb", 19, 40, 22}};
    for (const Frame& f : frames) {
        auto set = parsed(pack.at(f.set));
        ASSERT_TRUE(set);
        const ImageRecord* image = ImageSet::image(set.get(), f.image);
        ASSERT_TRUE(image) << f.set << " " << f.image;
        EXPECT_EQ(frameWidth(image, 0), f.w) << f.set << " " << f.image;
        EXPECT_EQ(frameHeight(image, 0), f.h) << f.set << " " << f.image;
    }
    EXPECT_EQ(parsed(pack.at("compass.imb"))->imageCount, 20);
}

// The help box stacks its top, stretch rows, bottom and foot into one sheet: each part carries the
// sheet's side edges, and no part draws an edge where it meets the next, which would rule a line through
// the text running on across the join; only the foot closes the sheet.
TEST(KitControls, HelpBoxPartsJoinIntoOneSheet) {
    auto set = parsed(kitOutput().packs().at(kit::kMainPack).at("helpd.imb"));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->imageCount, 4u);
    struct Part {
        uint32_t image;
        bool topJoins, bottomJoins;
    } const parts[] = {{0, false, true}, {1, true, true}, {2, true, true}, {3, true, false}};
    int side = -2, paper = -2;
    for (const Part& p : parts) {
        const Bitmap* piece = pieceAt(ImageSet::image(set.get(), p.image), 0, 0, 0);
        ASSERT_TRUE(piece) << p.image;
        const int w = int(piece->width), h = int(piece->height);
        ASSERT_EQ(w, 355) << p.image;
        const std::vector<int> pixels = kit::piecePixels(*piece);
        auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(w) + size_t(x)]; };
        if (side == -2) side = at(0, h / 2), paper = at(w / 2, h / 2);
        EXPECT_NE(side, paper);
        int sidesMissing = 0, joinsRuled = 0;
        for (int y = 0; y < h; ++y)
            sidesMissing += (at(0, y) != side) + (at(w - 1, y) != side);
        for (int x = 1; x < w - 1; ++x)
            joinsRuled += (p.topJoins && at(x, 0) != paper) + (p.bottomJoins && at(x, h - 1) != paper);
        EXPECT_EQ(sidesMissing, 0) << "part " << p.image;
        EXPECT_EQ(joinsRuled, 0) << "part " << p.image;
    }
}

// A building rule's arrows point right: a thin shaft from the left edge widens into a head, which narrows
// column by column to its tip.
TEST(KitControls, BuildingRuleArrowsPointRight) {
    auto set = parsed(kitOutput().packs().at(kit::kMainPack).at("eagled.imb"));
    ASSERT_TRUE(set);
    for (uint32_t image : {16u, 17u}) {
        const Bitmap* piece = pieceAt(ImageSet::image(set.get(), image), 0, 0, 0);
        ASSERT_TRUE(piece) << image;
        const int w = int(piece->width), h = int(piece->height);
        const std::vector<int> pixels = kit::piecePixels(*piece);
        std::vector<int> inked(size_t(w), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                inked[size_t(x)] += pixels[size_t(y) * size_t(w) + size_t(x)] >= 0;
        EXPECT_GT(inked[0], 0) << image;
        EXPECT_LT(inked[0], h / 3) << image << ": the shaft";
        const auto base = size_t(std::max_element(inked.begin(), inked.end()) - inked.begin());
        EXPECT_GE(inked[base], h * 3 / 4) << image << ": the head";
        size_t tip = base;
        while (tip + 1 < inked.size() && inked[tip + 1] > 0 && inked[tip + 1] <= inked[tip] && inked[tip] > 2)
            ++tip;
        EXPECT_GE(tip, base + 4) << image << ": the head narrows";
        EXPECT_LE(inked[tip], 2) << image << ": to a point";
    }
}

} // namespace
