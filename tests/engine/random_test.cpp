/*
 * Pins down three generators: the seeded stream, values hashed from a key, and the unseeded one
 * built on std::rand. The seeded stream is compared with recorded values, and its seed afterwards
 * shows how many draws were made. The other two must leave that seed at 7. The seed and g_netHooks
 * are global, so the fixture resets both around each test.
 */
#include "engine/hooks.h"
#include "engine/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

// The seed after 0, 1 and 2 draws from the start seed 7.
constexpr int32_t kSeedAfter[3] = {7, -865315532, 642666333};

class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetRandomState();
        g_netHooks.sessionMinimumVersion = nullptr;
    }
    // Resetting again here keeps a hook set by a test from reaching whatever runs next.
    void TearDown() override { SetUp(); }
};

TEST_F(RandomTest, ValuesAndDrawCountsFromSeedSeven) {
    struct Case {
        int32_t lo, hi, value, draws;
    } cases[] = {
        {0, 99, 64, 1},
        {5, 5, 5, 0},
        {0, 32767, 19564, 1}, // widest one-draw range
        {0, 32768, 23011, 2}, // narrowest two-draw range
        {0, 65535, 9806, 2},
        {-1000, 1000000, 441318, 2},
        {10, 0, 17, 1}, // lo > hi keeps the old arithmetic (and its draw)
        {5, 4, 5, 1},   // range size 0: no division, lo
        {INT_MIN, INT_MAX, INT_MIN + 19564, 1},
    };
    // The first draw from seed 7 is 19564, so 0..99 gives 19564 % 100 = 64. For 10..0 the size is
    // 0 - 10 + 1 = -9, and 19564 % -9 = 7 gives 17, above both bounds.
    for (const Case& c : cases) {
        resetRandomState();
        EXPECT_EQ(randomRange(c.lo, c.hi), c.value) << c.lo << ".." << c.hi;
        EXPECT_EQ(getRandomSeed(), kSeedAfter[c.draws]) << c.lo << ".." << c.hi;
    }
}

TEST_F(RandomTest, StreamContinuesFromTheSeed) {
    int32_t got[5];
    for (int32_t& v : got)
        v = randomRange(0, 99);
    EXPECT_EQ(std::vector<int32_t>(got, got + 5), (std::vector<int32_t>{64, 6, 68, 74, 31}));
    EXPECT_EQ(getRandomSeed(), 2131988640);
    // Restoring the seed left by one draw must give the second value of the stream, 6.
    setRandomSeed(kSeedAfter[1]);
    EXPECT_EQ(randomRange(0, 99), 6);
}

TEST_F(RandomTest, HashedValuesDependOnTheKeyAloneAndTheVersionGate) {
    struct Case {
        uint32_t key;
        int32_t lo, hi, version, value;
    } cases[] = {
        {1, 0, 99, 9012, 38},
        {12345, 0, 99, 9012, 68},
        {1, 0, 1000000, 9012, 750667}, // keys 1 and 8 combined
        {1, 7, 7, 9012, 7},
        {1, 10, 5, 9012, 10}, // current sessions: lo
        {1, 10, 5, 9005, 10},
        {1, 10, 5, 9004, 12}, // older peers go on with the negative range
        {77, 10, 5, 9004, 11},
        {1, 10, 9, 9004, 10}, // range size 0 at the old version: no division
    };
    // Static because a lambda has to capture nothing to become the plain function pointer the hook
    // takes; the unary plus forces that conversion.
    static int32_t version;
    for (const Case& c : cases) {
        version = c.version;
        g_netHooks.sessionMinimumVersion = c.version == 9012 ? nullptr : +[] { return version; };
        EXPECT_EQ(hashedRandomRange(c.key, c.lo, c.hi), c.value) << c.key << " " << c.lo << ".." << c.hi;
        // The repeated call shows that no state moves between calls.
        EXPECT_EQ(hashedRandomRange(c.key, c.lo, c.hi), c.value);
    }
    EXPECT_EQ(getRandomSeed(), 7);
    g_netHooks.sessionMinimumVersion = nullptr;
    EXPECT_EQ(getSessionMinimumVersion(), 9012);
}

TEST_F(RandomTest, UnseededUsesTheStandardGeneratorAndTwoDrawsForWideRanges) {
    EXPECT_EQ(randomRangeUnseeded(4, 4), 4);
    // Reversed bounds return lo here, unlike randomRange, which can go past it.
    EXPECT_EQ(randomRangeUnseeded(9, 3), 9);
    for (auto [lo, hi, draws] : {std::tuple{0, 32767, 1}, {0, 32768, 2}, {-5, 5, 1}, {INT_MIN, INT_MAX, 2}}) {
        std::srand(3);
        int32_t v = randomRangeUnseeded(lo, hi);
        EXPECT_GE(v, lo);
        EXPECT_LE(v, hi);
        // Counts the draws indirectly: after reseeding and skipping the expected number, std::rand
        // must return the same value as it did right after the call.
        int next = std::rand();
        std::srand(3);
        for (int i = 0; i < draws; ++i)
            std::rand();
        EXPECT_EQ(std::rand(), next) << lo << ".." << hi;
    }
    EXPECT_EQ(getRandomSeed(), 7);
}

} // namespace
