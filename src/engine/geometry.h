// Distances, a line-side test, windows on a ring of values (angles, wrapping counters) and a
// division that rounds down.
#pragma once
#include <cstdint>

// a / b rounded toward minus infinity (b != 0), where C++ truncates toward zero.
inline int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

double distanceFloat(float x1, float y1, float x2, float y2);
// The integer part of the distance; saturates at INT32_MAX.
int32_t distanceInt(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// py lies below the line through (x1, y1) and (x2, y2) at px; false for a vertical line.
bool isBelowLine(float px, float py, float x1, float y1, float x2, float y2);

// x lies in the ring interval (from, to] of a ring of m values; false when from = to or m <= 0.
bool inCircularWindow(int32_t x, int32_t from, int32_t to, int32_t unused, int32_t m);

// x lies in the length values that end at end, wrapping below 0 to the top of a ring of m values.
bool inWindowEnding(int32_t x, int32_t end, int32_t length, int32_t m);
