// Every picture set of the kit shows something: a set whose images are each one flat colour, or all
// alike, is a stand-in left where a picture belongs.
#include "app/layout_catalog.h"
#include "datakit/gen_images.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/markup.h"
#include "support/kit_folder.h"
#include "ui/control.h"
#include "ui/win_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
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

// The relative luminance of a 5-bit colour, by the sRGB curve.
double luminance(uint16_t c555) {
    auto channel = [](int v5) {
        const double v = v5 / 31.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c555 >> 10 & 31) + 0.7152 * channel(c555 >> 5 & 31) + 0.0722 * channel(c555 & 31);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Text a screen's code writes straight onto its backdrop, beside its layout's text controls: the
// high-score table in ink 3, the chairmen's list's rows in ink 0.
const std::map<std::string_view, std::vector<int>> kDrawnInks = {{"hiscore.win", {3}}, {"PLAYRLST.WIN", {0}}};

// Every screen that tiles a backdrop writes its texts in inks that stand at 3:1 or more against all but a
// few of the backdrop's pixels, so no busy pattern or near tone swallows a line.
TEST(KitArt, TextReadsOnEveryBackdropInItsScreensInks) {
    const auto& items = kitOutput().packs().at(kit::kMainPack);
    const auto bytes = items.find("scenebg.imb");
    ASSERT_NE(bytes, items.end());
    auto set = parseImageSet(bytes->second.data(), bytes->second.size(), nullptr);
    ASSERT_TRUE(set);
    int checked = 0;
    for (const CatalogLayout& layout : layoutCatalog()) {
        int backdrop = -1;
        std::set<int> inks;
        for (const CatalogControl& c : layout.controls) {
            if (c.typeBit == kPictureControl && c.imageSet && std::string_view(c.imageSet) == "scenebg.imb")
                for (const RecordField& f : c.fields)
                    if (f.at == win_field::picture::image) backdrop = f.value;
            if (c.typeBit == kTextControl) inks.insert(c.style);
        }
        if (backdrop < 0) continue;
        if (auto drawn = kDrawnInks.find(layout.name); drawn != kDrawnInks.end())
            inks.insert(drawn->second.begin(), drawn->second.end());
        ASSERT_LT(uint32_t(backdrop), set->imageCount) << layout.name;
        const Bitmap* tile = pieceAt(&set->images[size_t(backdrop)], 0, 0, 0);
        ASSERT_TRUE(tile) << layout.name;
        const std::vector<int> pixels = kit::piecePixels(*tile);
        for (int ink : inks) {
            const double text = luminance(kTextColours555[ink]);
            size_t low = 0;
            for (int p : pixels)
                if (contrast(text, luminance(kit::kitColour555(uint8_t(std::max(p, 0))))) < 3) ++low;
            EXPECT_LE(low, pixels.size() / 20)
                << layout.name << ": ink " << ink << " falls under 3:1 on " << low << " of " << pixels.size()
                << " pixels of backdrop " << backdrop;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

} // namespace
