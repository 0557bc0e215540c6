#include "world/sim_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

uint64_t bitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Distance in units in the last place between two finite doubles of the same sign.
uint64_t ulps(double a, double b) {
    const uint64_t x = bitsOf(a), y = bitsOf(b);
    return x > y ? x - y : y - x;
}

// FNV-1a over the bits of every result of a sweep through the three functions.
uint64_t sweepHash() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](double d) {
        const uint64_t b = bitsOf(d);
        for (int i = 0; i < 8; ++i)
            h = (h ^ ((b >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    for (int32_t i = -4000; i <= 4000; ++i) {
        const double x = i * 0.173;
        mix(simExp(x / 6));
        mix(simLog(std::fabs(x) + 1e-3));
        mix(simAtan(x / 40));
        mix(simPow(1.0 + i * 1e-4, x / 50));
    }
    return h;
}
} // namespace

TEST(SimMath, KnownValues) {
    struct Case {
        const char* what;
        double got, want;
    };
    const Case cases[] = {
        {"exp 0", simExp(0), 1.0},
        {"exp 1", simExp(1), 2.718281828459045},
        {"exp -1", simExp(-1), 0.36787944117144233},
        {"exp 10", simExp(10), 22026.465794806718},
        {"exp ln 2", simExp(0.6931471805599453), 2.0},
        {"log 1", simLog(1), 0.0},
        {"log e", simLog(2.718281828459045), 1.0},
        {"log 2", simLog(2), 0.6931471805599453},
        {"log 10", simLog(10), 2.302585092994046},
        {"log 1e-300", simLog(1e-300), -690.7755278982137},
        {"log of a subnormal", simLog(5e-324), -744.4400719213812},
        {"atan 1", simAtan(1), 0.7853981633974483},
        {"atan -1", simAtan(-1), -0.7853981633974483},
        {"atan sqrt 3", simAtan(1.7320508075688772), 1.0471975511965976},
        {"atan 0.1", simAtan(0.1), 0.09966865249116204},
        {"atan 1e6", simAtan(1e6), 1.5707953267948966},
        {"2^0.5", simPow(2, 0.5), 1.4142135623730951},
        {"10^-2", simPow(10, -2), 0.01},
    };
    for (const Case& c : cases)
        EXPECT_LE(ulps(c.got, c.want), 3u) << c.what << ": " << c.got << " vs " << c.want;
}

TEST(SimMath, EdgesOfTheRanges) {
    EXPECT_EQ(simExp(710), kInf);
    EXPECT_EQ(simExp(-746), 0.0);
    EXPECT_GT(simExp(709.7), 1e308);
    EXPECT_GT(simExp(-744), 0.0); // a subnormal, not 0
    EXPECT_TRUE(std::isnan(simExp(std::nan(""))));
    EXPECT_EQ(simLog(0), -kInf);
    EXPECT_EQ(simLog(kInf), kInf);
    EXPECT_TRUE(std::isnan(simLog(-1)));
    EXPECT_EQ(simAtan(kInf), 1.5707963267948966);
    EXPECT_EQ(simAtan(-kInf), -1.5707963267948966);
    EXPECT_EQ(simAtan(0), 0.0);
    EXPECT_TRUE(std::isnan(simPow(-2, 0.5)));
    EXPECT_EQ(simPow(-2, 3), -8.0);                          // whole exponents keep the sign
    EXPECT_NEAR(simPow(1.05, 30), 4.321942375150668, 1e-14); // thirty years of 5% by squaring
    EXPECT_EQ(simPow(0, 0.5), 0.0);
}

TEST(SimMath, AgreesWithTheReferenceAcrossTheRange) {
    // The library is only the yardstick here; the simulation never calls it.
    for (int32_t i = -7000; i <= 7000; ++i) {
        const double x = i * 0.1013;
        EXPECT_LE(ulps(simExp(x), std::exp(x)), 3u) << x;
        const double y = std::exp(i * 0.1);
        EXPECT_LE(ulps(simLog(y), std::log(y)), 3u) << y;
        EXPECT_LE(ulps(simAtan(x / 7), std::atan(x / 7)), 3u) << x / 7;
    }
}

TEST(SimMath, ResultsAreTheSameBitsOnEveryCall) {
    const uint64_t first = sweepHash();
    EXPECT_EQ(sweepHash(), first);
    // Fixed for this build's arithmetic: a change here changes what every peer computes.
    EXPECT_EQ(first, 0x269aac9a45d08855ull) << std::hex << first;
}
