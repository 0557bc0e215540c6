/*
 * Measures distances and tests points against lines and wrapping ranges, widening operands before
 * subtracting so extreme coordinates or ring values cannot overflow.
 */
#include "engine/geometry.h"

#include <cmath>

double distanceFloat(float x1, float y1, float x2, float y2) {
    double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int32_t distanceInt(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Doubles hold the squares exactly for map-sized values and never wrap for far-apart ones.
    double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    double d = std::sqrt(dx * dx + dy * dy);
    return d >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(d);
}

bool isBelowLine(float px, float py, float x1, float y1, float x2, float y2) {
    if (x1 == x2) return false;
    double slope = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
    return py < y1 + slope * (static_cast<double>(px) - x1);
}

namespace {
int64_t ringMod(int64_t v, int64_t m) {
    v %= m;
    return v < 0 ? v + m : v;
}
} // namespace

// Compares how far x and from lie behind to. With m 360, from 350 and to 10, x 5 lies 5 behind
// against 20, so it is inside; x equal to from ties and is outside.
bool inCircularWindow(int32_t x, int32_t from, int32_t to, int32_t, int32_t m) {
    if (from == to || m <= 0) return false;
    return ringMod(int64_t(to) - x, m) < ringMod(int64_t(to) - from, m);
}

bool inWindowEnding(int32_t x, int32_t end, int32_t length, int32_t m) {
    int64_t start = int64_t(end) - length + 1;
    if (start >= 0) return start <= x && x <= end;
    // The window wraps, so it splits in two: end 2, length 5 and m 10 give start -2 and top 8,
    // accepting x up to 2 or from 8.
    int64_t top = int64_t(m) + start;
    if (m != 0) top %= m;
    return x <= end || x >= top;
}
