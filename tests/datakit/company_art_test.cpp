/*
 * Checks the generated logo, portrait and map symbol sets as they stand in the main pack. The
 * tests fetch a set by name, parse it and look at its image count, widths or pixels. Where things
 * must differ, they go into a std::set, which drops duplicates, so its size falls short if two are
 * alike.
 */
#include "datakit/gen_company_art.h"
#include "datakit/gen_images.h"
#include "datakit/kit.h"
#include "engine/image_set.h"
#include "support/kit_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Null when the pack has no set of that name, so callers assert the result before using it; the
// parser's reason is dropped.
std::unique_ptr<ImageSet> packSet(const std::string& name) {
    const auto& items = kitOutput().packs().at(kit::kMainPack);
    const auto it = items.find(name);
    if (it == items.end()) return nullptr;
    std::string why;
    return parseImageSet(it->second.data(), it->second.size(), &why);
}

TEST(CompanyArt, EveryLogoHasItsOwnColourAndEverySizeHoldsAllOfThem) {
    std::set<uint8_t> colours;
    for (int logo = 0; logo < kit::kCompanyLogoCount; ++logo) {
        colours.insert(kit::logoColour(logo));
        // An emblem in its logo's own colour would not show.
        EXPECT_NE(kit::emblemInk(logo), kit::logoColour(logo));
    }
    EXPECT_EQ(colours.size(), size_t(kit::kCompanyLogoCount));
    for (auto [name, size] : {std::pair{"clogo_56.imb", 56u}, {"clogo_14.imb", 14u}, {"clogom14.imb", 14u}}) {
        const auto set = packSet(name);
        ASSERT_TRUE(set) << name;
        ASSERT_EQ(set->images.size(), size_t(kit::kCompanyLogoCount)) << name;
        EXPECT_EQ(set->images[40].frames[0].pieces[0].width, size) << name;
    }
    for (int logo = 0; logo < kit::kCompanyLogoCount; ++logo) {
        // Numbers are padded to two digits: logo 7 is brlogo07.imb, logo 12 is brlogo12.imb.
        const std::string name = (logo < 10 ? "brlogo0" : "brlogo") + std::to_string(logo) + ".imb";
        const auto set = packSet(name);
        ASSERT_TRUE(set) << name;
        EXPECT_EQ(set->images.size(), 1u) << name;
    }
    const auto portraits = packSet("portmang.imb");
    ASSERT_TRUE(portraits);
    EXPECT_EQ(portraits->images.size(), 40u);
}

} // namespace

namespace {
TEST(OverviewSymbols, HoldEverySymbolTheMapNamesEachTellingApart) {
    const auto set = packSet("statnsym.imb");
    ASSERT_TRUE(set);
    // 77 is the highest image read below.
    ASSERT_GE(set->imageCount, 78);
    // Own, rival, hovered and marked stations, trains, waypoints and the track marker differ.
    std::set<std::vector<uint8_t>> looks;
    for (int n : {0, 9, 17, 22, 33, 44, 55, 67, 77}) {
        const Bitmap* piece = pieceAt(ImageSet::image(set.get(), uint32_t(n)), 0, 0, 0);
        ASSERT_TRUE(piece) << n;
        // Only the first 40 stored bytes count, so symbols differing only later would collapse
        // into one.
        looks.insert(std::vector<uint8_t>(piece->pixels, piece->pixels + 40));
    }
    EXPECT_EQ(looks.size(), 9u);
    // A stop's or a waypoint's place shows in pips: each count of a range looks its own.
    for (auto [first, last] : {std::pair{0, 8}, {22, 32}, {33, 43}, {44, 54}, {55, 65}, {67, 76}, {9, 16}}) {
        // A new set for each range: 22 to 32 must give 11 looks, but may repeat another range's.
        std::set<std::vector<int>> counts;
        for (int n = first; n <= last; ++n)
            counts.insert(kit::piecePixels(*pieceAt(ImageSet::image(set.get(), uint32_t(n)), 0, 0, 0)));
        EXPECT_EQ(counts.size(), size_t(last - first + 1)) << first << ".." << last;
    }
}
} // namespace
