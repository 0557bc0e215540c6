/*
 * Checks the railway part of the kit against the engine's tables of cars, buildings, sounds and
 * engines. The car, building and sound generators run once, and the tests of pictures and sounds
 * read that one shared pack by item name. Pictures go through the engine's parser and are then
 * unpacked to palette indices, so whole images can be compared pixel by pixel. The tests only read
 * the pack, so their order does not matter.
 */
#include "datakit/gen_building_art.h"
#include "datakit/kit.h"
#include "datakit/railway_kit.h"
#include "engine/image_set.h"
#include "engine/sound.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "world/rolling_stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// The railway's generators and the sounds, run alone: the rest of the kit plays no part here.
const std::map<std::string, kit::Bytes>& railwayItems() {
    static const std::map<std::string, kit::Bytes> items = [] {
        kit::Output out;
        for (const kit::NamedGenerator& g : kit::generators())
            if (!std::strcmp(g.name, "car images") || !std::strcmp(g.name, "building images") ||
                !std::strcmp(g.name, "sounds"))
                g.generator(out);
        EXPECT_TRUE(out.errors().empty());
        return out.packs().at(kit::kMainPack);
    }();
    return items;
}

// Gives -1 for an item the pack lacks and -2 for one that does not parse. No expected count is
// negative, so either fails the comparison and the printed value tells which it was.
int imageCount(const std::string& name) {
    const auto it = railwayItems().find(name);
    if (it == railwayItems().end()) return -1;
    auto set = parseImageSet(it->second.data(), it->second.size(), nullptr);
    return set ? set->imageCount : -2;
}

// Every set a row names is in the kit, with an image per heading (cars) or per orientation.
TEST(RailwayKit, EveryImageSetTheRowsNameIsThere) {
    for (int r = 0; r < 4; ++r) {
        for (int row = 0; row < kCarTypeRows; ++row)
            EXPECT_EQ(imageCount(kit::carImageSetName(row, r)), 8) << row;
        for (int row = 0; row < kBuildingTypeRows; ++row) {
            const BuildingType& type = kBuildingTypes[row];
            // Rows with the same code share one set, which holds an image for each of them. The
            // count takes in the row itself, so three rows of one code expect 3 images.
            int rowsOfCode = 0;
            for (const BuildingType& other : kBuildingTypes)
                rowsOfCode += std::strcmp(other.code, type.code) == 0;
            const int expected = type.kind != 0 ? rowsOfCode : type.stationSize == 2 ? 4 : 1;
            for (int style = 0; style < (type.kind == 0 ? 6 : 1); ++style)
                EXPECT_EQ(imageCount(kit::buildingImageSetName(row, r, style)), expected) << type.code;
        }
    }
    EXPECT_EQ(kit::carImageSetNames().size(), 170u * 4);
    EXPECT_EQ(kit::buildingImageSetName(0, 0, 0), "bl1stV10.imb");
    EXPECT_EQ(kit::buildingImageSetName(23, 3, 5), "bl4stK37.imb");
    EXPECT_EQ(kit::carImageSetName(0, 1), "cr2sroc_.imb");
}

TEST(RailwayKit, EverySoundRowTheTablesNameIsThere) {
    // Row 0 counts as absent, and the range is tested before the table is indexed. A building kind
    // with sound 0 is passed over below, but an engine with 0 for either sound fails.
    auto present = [](int row) {
        return row > 0 && row < kSoundTableRows && railwayItems().count(soundTable[row].name) == 1;
    };
    for (const BuildingKind& kind : kBuildingKinds)
        if (kind.sound != 0) {
            EXPECT_TRUE(present(kind.sound)) << int(kind.sound);
        }
    for (const EngineType& engine : kEngineTypeRows) {
        EXPECT_TRUE(present(engine.runningSound)) << int(engine.runningSound);
        EXPECT_TRUE(present(engine.whistleSound)) << int(engine.whistleSound);
    }
}

TEST(RailwayKit, CargoKindAndEngineNamesAreTexts) {
    // Looking up a missing number with [] adds an empty string, so a missing text and a blank one
    // both fail the checks below.
    std::map<int, std::string> texts;
    for (const kit::KitText& t : kit::englishTexts())
        texts[t.number] = t.text;
    for (int c = 0; c < kCargoTypeRows; ++c)
        EXPECT_FALSE(texts[cargoNameText(c)].empty()) << c;
    for (int k = 0; k < kRegionRows; ++k)
        EXPECT_FALSE(texts[buildingKindNameText(k)].empty()) << k;
    for (int e = 0; e < kEngineTypes; ++e)
        EXPECT_FALSE(texts[engineNameText(e)].empty()) << e;
    EXPECT_EQ(texts[812], "Passengers");
    EXPECT_EQ(texts[830], "Coal");
    // These rows sit where the numbering jumps: engines 4 and 58 are 54 apart, as are 721 and 775,
    // while 3, 59 and 65 have numbers outside that run.
    EXPECT_EQ(engineNameText(3), 3050);
    EXPECT_EQ(engineNameText(4), 721);
    EXPECT_EQ(engineNameText(58), 775);
    EXPECT_EQ(engineNameText(59), 2636);
    EXPECT_EQ(engineNameText(65), 3049);
}

} // namespace

namespace {

// The palette indices of a run-coded piece, row by row (0 where clear).
std::vector<uint8_t> decodedPiece(const Bitmap& piece) {
    std::vector<uint8_t> out(size_t(piece.width) * piece.height, 0);
    const uint8_t* p = piece.pixels;
    for (uint32_t y = 0; y < piece.height; ++y) {
        // The length is stepped over, not used: a row ends at its zero code.
        p += (*p & 0x80) ? 2 : 1; // the row's length
        for (uint32_t x = 0; *p != 0;) {
            // With both top bits set, the low six bits count clear pixels to skip; otherwise the
            // code counts the palette bytes that follow. So 0xC3 moves x on by 3, and 0x02 copies
            // the next two bytes.
            const uint8_t code = *p++;
            if ((code & 0xC0) == 0xC0) {
                x += code & 0x3F;
                continue;
            }
            for (uint8_t k = 0; k < code && x < piece.width; ++k)
                out[size_t(y) * piece.width + x++] = *p++;
        }
        ++p;
    }
    return out;
}

// A car's eight pictures show eight headings, and at the farthest zoom a car is still a mark of a few
// pixels rather than the one pixel (or none) a plain reduction of a small picture leaves.
TEST(RailwayKit, EveryCarShowsItsHeadingAndStaysAMarkAtTheFarthestZoom) {
    for (const std::string& name : kit::carImageSetNames()) {
        if (name[2] != '1') continue; // the other rotations share the drawings
        const kit::Bytes& bytes = railwayItems().at(name);
        auto set = parseImageSet(bytes.data(), bytes.size(), nullptr);
        ASSERT_TRUE(set) << name;
        std::vector<std::vector<uint8_t>> near;
        for (uint32_t n = 0; n < set->imageCount; ++n) {
            const ImageRecord* image = ImageSet::image(set.get(), n);
            near.push_back(decodedPiece(frameOf(image, 2, 0)->pieces[0]));
            const std::vector<uint8_t> far = decodedPiece(frameOf(image, kLevels - 1, 0)->pieces[0]);
            EXPECT_GE(std::count_if(far.begin(), far.end(), [](uint8_t v) { return v != 0; }), 4)
                << name << " " << n;
        }
        // Compares pictures two places apart, 0 with 2 up to 5 with 7; direct neighbours are not
        // compared, so they may look the same. Adding 2 to n, rather than taking 2 from the
        // unsigned size, keeps a short list from wrapping round.
        for (size_t n = 0; n + 2 < near.size(); ++n)
            EXPECT_NE(near[n], near[n + 2])
                << name << ": headings " << n << " and " << n + 2 << " look alike";
    }
}

// Zooms 4 and 3 show each building as drawn for that scale, about its own origin; the other levels
// stay the zoom-5 picture enlarged or reduced.
TEST(RailwayKit, BuildingsAtZoomsFourAndThreeAreDrawnForTheirScale) {
    for (int row = 0; row < kBuildingTypeRows; ++row) {
        const BuildingType& type = kBuildingTypes[row];
        // Only the first row of a code is taken, since its picture is image 0 of the shared set.
        // This relies on rows of one code standing next to each other in the table.
        if (type.kind == 0 || (row > 0 && !std::strcmp(kBuildingTypes[row - 1].code, type.code))) continue;
        const kit::Bytes& bytes = railwayItems().at(kit::buildingImageSetName(row, 1, 0));
        auto set = parseImageSet(bytes.data(), bytes.size(), nullptr);
        ASSERT_TRUE(set) << type.code;
        const ImageRecord* image = ImageSet::image(set.get(), 0);
        // Levels count the other way from zooms: level 3 is zoom 4, level 4 is zoom 3, and the
        // level 2 checked after the loop is zoom 5.
        for (int level : {3, 4}) {
            const kit::BuildingPicture drawn = kit::buildingPicture(type, 1, -1, -1, level);
            const Bitmap& piece = frameOf(image, uint32_t(level), 0)->pieces[0];
            SCOPED_TRACE(std::string(type.code) + " level " + std::to_string(level));
            EXPECT_EQ(piece.x, -drawn.ox);
            EXPECT_EQ(piece.y, -drawn.oy);
            EXPECT_EQ(decodedPiece(piece), drawn.canvas.pixels);
        }
        const kit::BuildingPicture near = kit::buildingPicture(type, 1);
        EXPECT_EQ(decodedPiece(frameOf(image, 2, 0)->pieces[0]), near.canvas.pixels) << type.code;
    }
}

} // namespace
