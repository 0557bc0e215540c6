// Every picture set of the kit shows something: a set whose images are each one flat colour, or all
// alike, is a stand-in left where a picture belongs.
#include "datakit/gen_images.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "support/kit_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Sets whose flat pictures are what the screen wants, and why.
std::set<std::string> flatOnPurpose() {
    std::set<std::string> names = {
        "mwbase.imb",  // the band under the map: opaque black, so what a closed window left is painted over
        "papertb.imb", // the newspaper's adverts: their picture is their lettering, in the paper's ink
    };
    for (const FontConstants& font : kFontConstants) // glyphs: one ink each, the letter is the picture
        names.insert(font.glyphSet);
    return names;
}

TEST(KitArt, EverySetShowsPicturesThatDifferAndAreNotOneColour) {
    const std::set<std::string> flat = flatOnPurpose();
    int sets = 0;
    for (const auto& [name, bytes] : kitOutput().packs().at(kit::kMainPack)) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".imb" || flat.count(name)) continue;
        // The cursors' system pictures are masks of two inks, not pictures.
        if (name.rfind("mousbw", 0) == 0) continue;
        auto set = parseImageSet(bytes.data(), bytes.size(), nullptr);
        ASSERT_TRUE(set) << name;
        ++sets;
        bool someHasColours = false, someDiffers = false;
        std::vector<int> first;
        for (uint32_t i = 0; i < set->imageCount; ++i) {
            const Bitmap* piece = pieceAt(&set->images[i], 0, 0, 0);
            if (!piece) continue;
            const std::vector<int> pixels = kit::piecePixels(*piece);
            std::set<int> colours(pixels.begin(), pixels.end());
            colours.erase(-1);
            someHasColours = someHasColours || colours.size() > 1;
            if (i == 0) first = pixels;
            someDiffers = someDiffers || pixels != first;
        }
        EXPECT_TRUE(someHasColours) << name << ": every image is one flat colour";
        EXPECT_TRUE(set->imageCount < 2 || someDiffers)
            << name << ": all " << set->imageCount << " images alike";
    }
    EXPECT_GT(sets, 100);
}

} // namespace
