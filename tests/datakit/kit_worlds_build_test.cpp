#include "datakit/kit_maps.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "world/records/blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// A world short of its promise fails the kit with what it lacks, and writes nothing; the same world
// held to what it has builds, the same bytes every time, and leaves the random stream as it found it.
TEST(KitWorldsBuild, AWorldShortOfItsPromiseFailsWithWhatItLacks) {
    std::vector<uint8_t> file;
    std::string error;
    kit::KitWorldCounts more;
    more.cities = 2;
    more.companies = 1;
    more.trains = 3;
    EXPECT_FALSE(kit::buildKitWorld("KITTOWNS", &file, &error, &more));
    EXPECT_TRUE(file.empty());
    EXPECT_NE(error.find("KITTOWNS: short of its promise:"), std::string::npos) << error;
    EXPECT_NE(error.find("companies 0 of 1"), std::string::npos) << error;
    EXPECT_NE(error.find("trains 0 of 3"), std::string::npos) << error;
    EXPECT_EQ(error.find("cities"), std::string::npos) << error;

    setRandomSeed(4242);
    std::vector<uint8_t> again;
    ASSERT_TRUE(kit::buildKitWorld("KITTOWNS", &file, &error)) << error;
    EXPECT_EQ(getRandomSeed(), 4242);
    ASSERT_TRUE(kit::buildKitWorld("KITTOWNS", &again, &error)) << error;
    EXPECT_EQ(file, again);
    EXPECT_FALSE(kit::buildKitWorld("NOWHERE", &file, &error));
}

// The kit's files are the same whatever machine builds them, with the engine started (as under a test of
// the toolkit) or not (as in kdx-datakit): a human chairman is saved with his machine's identity, which a
// kit world must not carry.
TEST(KitWorldsBuild, AWorldsBytesDoNotDependOnTheMachineThatBuildsIt) {
    std::vector<uint8_t> plain, started;
    std::string error;
    ASSERT_EQ(g_engineSettings, nullptr);
    ASSERT_TRUE(kit::buildKitWorld("KITVALE", &plain, &error)) << error;
    initEngineSettings();
    const bool built = kit::buildKitWorld("KITVALE", &started, &error);
    const uint32_t machine = g_engineSettings->machineId;
    freeEngineSettings();
    ASSERT_TRUE(built) << error;
    EXPECT_NE(machine, 0u);
    EXPECT_EQ(plain, started);
}

// The maps for several humans: the chooser lists a map for a session of n machines when its least and
// greatest number of humans admit n: each wants two humans at least, so a machine alone does not list
// it. Each has its description, and its preview is the overview of its own terrain, not a few flat
// colours.
TEST(KitWorldsBuild, TheMapsForSeveralHumansAdmitTheirSessionsAndShowTheirOwnPictures) {
    struct Case {
        const char* map;
        uint32_t greatestHumans;
    };
    std::set<std::string> descriptions;
    std::set<std::vector<uint8_t>> previews;
    for (const Case& c : {Case{"KITCOMMON", 4}, Case{"KITDELTA", 2}, Case{"KITBRAES", 3}}) {
        SCOPED_TRACE(c.map);
        std::vector<uint8_t> file;
        std::string error;
        ASSERT_TRUE(kit::buildKitWorld(c.map, &file, &error)) << error;
        ASSERT_GE(file.size(), sizeof(ScenarioBlock));
        ScenarioBlock header;
        std::memcpy(&header, file.data(), sizeof header);
        EXPECT_EQ(header.playerTallies[2], 2u) << "least humans";
        EXPECT_EQ(header.playerTallies[3], c.greatestHumans) << "greatest humans";
        const std::string description(header.description,
                                      strnlen(header.description, sizeof header.description));
        EXPECT_GE(description.size(), 40u);
        descriptions.insert(description);
        EXPECT_EQ(header.previewKind, 0);
        std::set<uint16_t> colours;
        for (size_t i = 0; i < 116 * 117 * 2; i += 2)
            colours.insert(uint16_t(header.preview[i] | header.preview[i + 1] << 8));
        EXPECT_GT(colours.size(), 64u) << "the preview shows the terrain's shading";
        previews.insert(std::vector<uint8_t>(header.preview, header.preview + 117 * 117 * 2));
    }
    EXPECT_EQ(descriptions.size(), 3u);
    EXPECT_EQ(previews.size(), 3u);
}

} // namespace
