#include "world/sim_math.h"

#include <limits>

namespace {

constexpr double kLn2Hi = 6.93147180369123816490e-01; // upper bits of ln 2: k x kLn2Hi is exact
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kSixthPi = 5.23598775598298815659e-01;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanTwelfthPi = 2.67949192431122695630e-01;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;

// Powers of two in the normal range (-1022..1023), built from their exponent bits.
double twoTo(int32_t k) {
    const uint64_t bits = uint64_t(k + 1023) << 52;
    double d;
    static_assert(sizeof d == sizeof bits);
    __builtin_memcpy(&d, &bits, sizeof d);
    return d;
}

} // namespace

double simExp(double x) {
    if (x != x) return x;
    if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    // x = k ln2 + r with |r| <= ln2 / 2; the result is 2^k e^r.
    const double kd = x * kInvLn2;
    const int32_t k = static_cast<int32_t>(kd < 0 ? kd - 0.5 : kd + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    // Taylor terms to r^16 leave less than 1e-19 of e^r behind on this interval.
    double sum = 1.0 / 20922789888000.0; // 1/16!
    static constexpr double kInvFactorial[] = {1.0 / 1307674368000.0,
                                               1.0 / 87178291200.0,
                                               1.0 / 6227020800.0,
                                               1.0 / 479001600.0,
                                               1.0 / 39916800.0,
                                               1.0 / 3628800.0,
                                               1.0 / 362880.0,
                                               1.0 / 40320.0,
                                               1.0 / 5040.0,
                                               1.0 / 720.0,
                                               1.0 / 120.0,
                                               1.0 / 24.0,
                                               1.0 / 6.0,
                                               0.5,
                                               1.0,
                                               1.0};
    for (double c : kInvFactorial)
        sum = sum * r + c;
    // Near the ends of the range the scaling is split so that only the last step can round or overflow.
    if (k > 1000) return sum * twoTo(k - 100) * twoTo(100);
    if (k < -1000) return sum * twoTo(k + 200) * twoTo(-200);
    return sum * twoTo(k);
}

double simLog(double x) {
    if (x != x || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (x == std::numeric_limits<double>::infinity()) return x;
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)); subnormals are brought to the normal range first.
    int32_t e = 0;
    if (x < 2.2250738585072014e-308) {
        x *= 18014398509481984.0; // 2^54
        e = -54;
    }
    uint64_t bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    e += int32_t((bits >> 52) & 0x7FF) - 1023;
    bits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
    double m;
    __builtin_memcpy(&m, &bits, sizeof m);
    if (m >= 2 * kSqrtHalf) {
        m *= 0.5;
        ++e;
    }
    // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172: odd powers to s^29.
    const double f = m - 1.0, s = f / (2.0 + f), s2 = s * s;
    double sum = 1.0 / 29;
    for (int32_t n = 27; n >= 1; n -= 2)
        sum = sum * s2 + 1.0 / n;
    const double lnM = 2.0 * s * sum;
    return e * kLn2Hi + (lnM + e * kLn2Lo);
}

double simAtan(double x) {
    if (x != x) return x;
    const bool negative = x < 0;
    double a = negative ? -x : x, base = 0;
    bool inverted = false;
    if (a > 1) {
        a = 1.0 / a; // atan a = pi/2 - atan(1/a)
        inverted = true;
    }
    if (a > kTanTwelfthPi) {
        a = (a * kSqrt3 - 1.0) / (kSqrt3 + a); // atan a = pi/6 + atan of this
        base = kSixthPi;
    }
    // |a| <= tan(pi/12): odd powers to a^35 leave less than 1e-20.
    const double a2 = a * a;
    double sum = -1.0 / 35;
    for (int32_t n = 33; n >= 1; n -= 2)
        sum = sum * a2 + ((n & 2) ? -1.0 / n : 1.0 / n);
    double result = base + a * sum;
    if (inverted) result = kHalfPi - result;
    return negative ? -result : result;
}

double simPow(double base, double exponent) {
    if (exponent == std::floor(exponent) && exponent >= -2147483647.0 && exponent <= 2147483647.0)
        return powInt(base, static_cast<int32_t>(exponent));
    if (base != base || exponent != exponent) return std::numeric_limits<double>::quiet_NaN();
    if (base < 0) return std::numeric_limits<double>::quiet_NaN();
    if (base == 0) return exponent > 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return simExp(exponent * simLog(base));
}
