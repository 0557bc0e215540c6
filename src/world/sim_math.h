// Arithmetic the synchronised simulation shares between machines: every float reaching an integer goes
// through one saturating conversion, and the transcendental functions are our own, built from IEEE
// additions, multiplications and divisions only, so every machine running this build gets the same bits
// whatever its C library does.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero; NaN gives 0, values beyond the range give the nearest bound.
inline int32_t saturatingToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A counter one higher, held at its type's largest value instead of wrapping. Counters of packed
// records are passed by value: no reference may bind to a packed field.
template <typename T> T plusOne(T counter) {
    return counter < std::numeric_limits<T>::max() ? T(counter + 1) : counter;
}

// base raised to a whole exponent by squaring; a negative exponent gives the reciprocal.
inline double powInt(double base, int32_t exponent) {
    uint32_t e = exponent < 0 ? 0u - static_cast<uint32_t>(exponent) : static_cast<uint32_t>(exponent);
    double result = 1.0;
    for (double b = base; e != 0; e >>= 1, b *= b)
        if (e & 1) result *= b;
    return exponent < 0 ? 1.0 / result : result;
}

// Each of these is within three units in the last place of the true value.
// e^x; overflow gives +inf, underflow 0, NaN stays NaN.
double simExp(double x);
// Natural logarithm; 0 gives -inf, a negative value or NaN gives NaN.
double simLog(double x);
// Arc tangent in -pi/2..pi/2.
double simAtan(double x);
// base^exponent: whole exponents by squaring (exact for the simulation's yearly powers), others as
// e^(exponent x ln base); a negative base with a fractional exponent gives NaN.
double simPow(double base, double exponent);
