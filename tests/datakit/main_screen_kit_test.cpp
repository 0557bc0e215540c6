// The main screen's pictures in the kit, told by what they show.
#include "datakit/gen_images.h"
#include "datakit/kit.h"
#include "engine/image_set.h"
#include "support/kit_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Ink { None, Red, Blue, Green, Amber };

// A pixel's ink by its hue; the button's greys and the stop sign's bar are none.
Ink inkOf(int index) {
    if (index < 0) return Ink::None;
    const uint16_t c = kit::kitColour555(uint8_t(index));
    const int r = c >> 10 & 31, g = c >> 5 & 31, b = c & 31;
    if (std::max({r, g, b}) - std::min({r, g, b}) < 10) return Ink::None;
    if (b > r && b > g) return Ink::Blue;
    if (g > r && g > b) return Ink::Green;
    if (r > g && r > b) return 2 * g < r ? Ink::Red : Ink::Amber;
    return Ink::None;
}

struct Look {
    std::map<Ink, int> pixels; // the count of each ink
    int arrows = 0;            // the most separate inked runs along one row
    int width = 0;             // the inked columns' span
};

Look lookOf(const Bitmap& piece) {
    const std::vector<int> p = kit::piecePixels(piece);
    const int w = int(piece.width), h = int(piece.height);
    Look look;
    int left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        int runs = 0;
        bool inRun = false;
        for (int x = 0; x < w; ++x) {
            const Ink ink = inkOf(p[size_t(y * w + x)]);
            if (ink != Ink::None) {
                ++look.pixels[ink];
                left = std::min(left, x);
                right = std::max(right, x);
            }
            runs += ink != Ink::None && !inRun;
            inRun = ink != Ink::None;
        }
        look.arrows = std::max(look.arrows, runs);
    }
    look.width = right - left + 1;
    return look;
}

// The side list's run-setting buttons, images 2 to 5 in the settings' order: stopped shows a red disc,
// low one short blue arrow, normal one green arrow and high two amber arrows.
TEST(MainScreenKit, RunSettingButtonsShowTheSettingsInTheirOrder) {
    const auto& items = kitOutput().packs().at(kit::kMainPack);
    const auto it = items.find("mwlist.imb");
    ASSERT_NE(it, items.end());
    const auto set = parseImageSet(it->second.data(), it->second.size(), nullptr);
    ASSERT_TRUE(set);
    ASSERT_GE(set->imageCount, 6);
    struct Case {
        const char* what;
        Ink ink;
        int arrows; // 0: a disc, a solid run in every row
    };
    static constexpr Case kCases[] = {
        {"stopped", Ink::Red, 0}, {"low", Ink::Blue, 1}, {"normal", Ink::Green, 1}, {"high", Ink::Amber, 2}};
    Look looks[4];
    for (int setting = 0; setting < 4; ++setting) {
        const Case& c = kCases[setting];
        SCOPED_TRACE(c.what);
        const Bitmap* piece = pieceAt(ImageSet::image(set.get(), uint32_t(setting + 2)), 0, 0, 0);
        ASSERT_TRUE(piece);
        const Look& look = looks[setting] = lookOf(*piece);
        ASSERT_EQ(look.pixels.size(), 1u) << "one ink";
        EXPECT_EQ(look.pixels.begin()->first, c.ink);
        if (c.arrows) EXPECT_EQ(look.arrows, c.arrows);
    }
    // A disc fills its middle: more ink than an arrow's two strokes.
    EXPECT_GT(looks[0].pixels.begin()->second, 2 * looks[2].pixels.begin()->second);
    // The low arrow is shorter than the normal one.
    EXPECT_LT(looks[1].width, looks[2].width);
    EXPECT_LT(looks[1].pixels.begin()->second, looks[2].pixels.begin()->second);
}

} // namespace
