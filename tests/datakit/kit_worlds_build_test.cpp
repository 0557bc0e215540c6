#include "datakit/kit_maps.h"
#include "engine/random.h"
#include "engine/settings.h"

#include <gtest/gtest.h>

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

} // namespace
