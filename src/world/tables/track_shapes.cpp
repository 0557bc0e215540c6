// The track shape tables. Authored from the rules of track: a piece joins straights (d and d + 4) and
// 45-degree curves (d and d + 3 or d + 5), alone, as junctions or as crossings, but never two
// directions a right angle apart (d and d + 2), which no train could take. The strict table is the
// subset whose every direction continues through the piece (or a lone track end).
#include "world/tables/track_shapes.h"

namespace {
constexpr int distance(int a, int b) {
    int d = (a - b + 8) % 8;
    return d > 4 ? 8 - d : d;
}

constexpr bool hasBit(int mask, int d) {
    return (mask >> d) & 1;
}

constexpr int bitCount(int mask) {
    int n = 0;
    for (int d = 0; d < 8; ++d)
        n += hasBit(mask, d);
    return n;
}

constexpr bool ordinary(int mask) {
    if (mask == 0) return false;
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            if (hasBit(mask, a) && hasBit(mask, b) && distance(a, b) == 2) return false;
    return true;
}

constexpr bool strict(int mask) {
    if (!ordinary(mask)) return false;
    if (bitCount(mask) == 1) return true;
    for (int a = 0; a < 8; ++a) {
        if (!hasBit(mask, a)) continue;
        bool continues = false;
        for (int b = 0; b < 8; ++b)
            continues = continues || (hasBit(mask, b) && distance(a, b) >= 3);
        if (!continues) return false;
    }
    return true;
}

constexpr std::array<TrackShapeRow, 256> build(bool strictTable) {
    std::array<TrackShapeRow, 256> t{};
    int shape = 0;
    for (int mask = 0; mask < 256; ++mask) {
        t[mask] = {kNoTrackShape, 0};
        if (!ordinary(mask)) continue;
        if (!strictTable || strict(mask))
            t[mask] = {static_cast<uint8_t>(bitCount(mask)), static_cast<uint8_t>(shape)};
        ++shape;
    }
    return t;
}
} // namespace

constexpr std::array<TrackShapeRow, 256> kTrackShapes = build(false);
constexpr std::array<TrackShapeRow, 256> kStrictTrackShapes = build(true);
