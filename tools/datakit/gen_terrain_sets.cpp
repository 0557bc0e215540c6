// The map's terrain sets, drawn from the map view's own tables so their numbering cannot drift:
// "ground.imb" (plain tiles of every terrain type, then its edge pieces), borders, rivers, roads,
// track and its fittings, the ocean and beach animations, the five tile templates, and the flat
// colour tables (each ground image's mean colour over 32 light levels). Every picture is a 64 x 64
// texture of lit-palette indices with its five reductions; index 0 is clear in the pieces laid
// over a tile.
#include "datakit/color_tables.h"
#include "datakit/gen_images.h"
#include "datakit/hash3.h"
#include "datakit/worlds.h"
#include "railway/track_graphics.h"
#include "world/tables/track_shapes.h"
#include "world/terrain_tables.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace kit {

namespace {

constexpr int32_t kSide = 64;
using Texel = std::function<uint8_t(int32_t x, int32_t y)>;

ImageSource texture(const Texel& texel) {
    Canvas full(kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            full.pixels[size_t(y) * kSide + size_t(x)] = texel(x, y);
    return reducedTexture(full, kLitPalette);
}

// Four colours of each terrain type, from dark to light, and a speck.
struct TypeColours {
    uint8_t c[4];
    uint8_t speck;
};
constexpr TypeColours kTypeColours[kTerrainTypes] = {
    {{cube(3, 2, 1), cube(3, 3, 1), cube(4, 3, 2), cube(4, 3, 1)}, cube(2, 1, 0)}, // bare ground
    {{cube(1, 3, 0), cube(1, 3, 1), cube(2, 4, 1), cube(1, 4, 0)}, cube(2, 3, 0)}, // grassland
    {{cube(2, 3, 0), cube(2, 4, 0), cube(3, 4, 1), cube(2, 4, 1)}, cube(5, 5, 1)}, // meadow
    {{cube(2, 2, 0), cube(3, 3, 1), cube(2, 3, 1), cube(3, 3, 0)}, cube(1, 2, 0)}, // scrub
    {{cube(0, 2, 0), cube(1, 2, 0), cube(1, 3, 0), cube(0, 3, 1)}, cube(2, 1, 0)}, // woodland
    {{cube(0, 1, 0), cube(0, 2, 1), cube(1, 2, 1), cube(0, 2, 0)}, cube(1, 1, 0)}, // pine forest
    {{cube(1, 2, 0), cube(1, 3, 0), cube(2, 3, 1), cube(1, 3, 1)}, cube(3, 3, 1)}, // temperate
    {{cube(0, 2, 0), cube(0, 3, 0), cube(0, 3, 1), cube(1, 4, 1)}, cube(0, 1, 0)}, // jungle
    {{cube(3, 3, 1), cube(4, 4, 1), cube(3, 4, 1), cube(4, 4, 2)}, cube(3, 2, 1)}, // dry plain
    {{grey(8), grey(10), grey(12), grey(14)}, grey(5)},                            // rock
    {{grey(19), grey(21), grey(22), grey(23)}, cube(4, 4, 5)},                     // snow
    {{cube(4, 5, 5), cube(3, 4, 5), cube(4, 5, 5), cube(5, 5, 5)}, cube(3, 4, 4)}, // ice
    {{cube(4, 4, 2), cube(5, 4, 2), cube(5, 4, 3), cube(5, 5, 3)}, cube(3, 3, 2)}, // desert
    {{cube(3, 3, 0), cube(4, 4, 0), cube(3, 3, 1), cube(4, 3, 0)}, cube(2, 2, 0)}, // farmland
    {{cube(1, 3, 0), cube(2, 3, 0), cube(1, 2, 0), cube(2, 4, 0)}, cube(4, 1, 1)}, // orchard
    {{cube(1, 2, 1), cube(1, 2, 2), cube(2, 2, 1), cube(0, 2, 2)}, cube(0, 1, 2)}, // swamp
    {{cube(0, 2, 0), cube(0, 3, 1), cube(1, 3, 0), cube(0, 4, 1)}, cube(0, 1, 0)}, // rainforest
    {{grey(6), grey(8), cube(2, 2, 1), grey(11)}, grey(3)},                        // mountain
    {{cube(0, 1, 3), cube(0, 1, 4), cube(0, 2, 4), cube(0, 2, 5)}, cube(1, 3, 5)}, // water
};

double smoothNoise(uint32_t seed, uint32_t lattice, double x, double y) {
    const double cell = double(kSide) / lattice;
    const double fx = x / cell, fy = y / cell;
    const uint32_t ix = uint32_t(fx), iy = uint32_t(fy);
    const double tx = fx - ix, ty = fy - iy;
    auto at = [&](uint32_t i, uint32_t j) {
        return (hash3(seed, i % lattice, j % lattice) & 0xFFFF) / 65535.0;
    };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double sx = smooth(tx), sy = smooth(ty);
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// The grain laid over each type's broad patches, so grass, sand and rock read as what they are at
// the near zooms; every pattern repeats every 64 texels, so tiles meet without a seam.
enum class Grain { Soil, Grass, Sand, Rock, Smooth, Furrows };
constexpr Grain kGrain[kTerrainTypes] = {
    Grain::Soil,  Grain::Grass, Grain::Grass, Grain::Grass,  Grain::Grass,  Grain::Grass, Grain::Grass,
    Grain::Grass, Grain::Sand,  Grain::Rock,  Grain::Smooth, Grain::Smooth, Grain::Sand,  Grain::Furrows,
    Grain::Grass, Grain::Grass, Grain::Grass, Grain::Rock,   Grain::Smooth,
};

uint8_t groundTexel(int32_t type, uint32_t seed, int32_t x, int32_t y) {
    const TypeColours& c = kTypeColours[type];
    double n = 0.65 * smoothNoise(seed, 8, x, y) + 0.35 * smoothNoise(seed + 1, 16, x, y);
    const uint32_t h = hash3(seed + 2, uint32_t(x), uint32_t(y));
    constexpr double kTwoPi = 6.283185307179586;
    switch (kGrain[type]) {
    case Grain::Grass: { // short blades: a texel darker under a lighter one, scattered
        const uint32_t blade = hash3(seed + 3, uint32_t(x), uint32_t(y / 2 * 2));
        if (blade % 9 == 0) n += (y % 2 ? -0.22 : 0.22);
        break;
    }
    case Grain::Sand: // wind ripples across the patches
        n += 0.12 * std::sin(kTwoPi * (x + 2 * y) / 16 + 4 * smoothNoise(seed + 4, 4, x, y));
        break;
    case Grain::Rock: { // cracks where a coarse noise crosses its middle, and light facets
        const double crack = std::abs(smoothNoise(seed + 5, 8, x, y) - 0.5);
        if (crack < 0.025) return c.speck;
        n += 0.2 * (smoothNoise(seed + 6, 32, x, y) - 0.5);
        break;
    }
    case Grain::Furrows: // ploughed rows
        n += (y % 4 < 2 ? 0.15 : -0.15);
        break;
    case Grain::Smooth:
        break;
    case Grain::Soil:
        if (h % 11 == 0) n -= 0.2;
        break;
    }
    if (kGrain[type] != Grain::Smooth && h % 41 == 0) return c.speck;
    return c.c[std::clamp(int(n * 4), 0, 3)];
}

// Where a blend piece of a kind covers the texture (north up, east right): 0 a corner, 1 one side,
// 2 two sides, 3 three sides, 4 all of it; turned by quarter turns.
bool inPiece(int32_t kind, int32_t turn, int32_t x, int32_t y, uint32_t seed) {
    for (int t = 0; t < (turn & 3); ++t) { // turn the point back
        const int32_t nx = y, ny = kSide - 1 - x;
        x = nx, y = ny;
    }
    const int32_t wobble = int32_t(hash3(seed, uint32_t(x / 8), uint32_t(y / 8)) % 5);
    const int32_t band = 18 + wobble;
    const bool east = x >= kSide - band, south = y >= kSide - band, west = x < band;
    switch (kind) {
    case 0:
        return (kSide - 1 - x) * (kSide - 1 - x) + y * y < (band + 6) * (band + 6);
    case 1:
        return east;
    case 2:
        return east || south;
    case 3:
        return east || south || west;
    default:
        return true;
    }
}

// Every image of "ground.imb": the plain tiles of each type, then its edge pieces. Drawn once: the
// terrain sets and the maps' previews both take them.
const std::vector<ImageSource>& groundImages() {
    static const std::vector<ImageSource> images = [] {
        const TerrainTables& t = terrainTables();
        std::vector<ImageSource> list;
        for (int32_t i = 0; i < t.imageCount; ++i) {
            const int32_t type = t.imageType[i];
            const uint32_t seed = uint32_t(100 + i);
            if (!t.imageIsEdge[i]) {
                list.push_back(texture([&](int32_t x, int32_t y) { return groundTexel(type, seed, x, y); }));
                continue;
            }
            int32_t e = t.imageEdgeIndex[i], kind = e, turn = 0;
            if (type == kBaseGroundType)
                kind = e < 2 ? 1 : std::min(e - 2, 4); // 0, 1: the river mouths
            else if (isUnblendedType(type))
                kind = e % 3, turn = e / 3;
            list.push_back(texture([&](int32_t x, int32_t y) {
                return inPiece(kind, turn, x, y, seed) ? groundTexel(type, uint32_t(100 + type), x, y)
                                                       : uint8_t(kClear);
            }));
        }
        return list;
    }();
    return images;
}

void writeGround(Output& out) {
    out.addPackItem(kMainPack, "ground.imb", encodeImageSet(groundImages()));
    const std::vector<uint16_t>& flat = kitFlatColours();
    Bytes wide = {'F', 'C', '1', '6'}, narrow1 = {'F', 'C', '8', '1'}, narrow2 = {'F', 'C', '8', '2'};
    const Bytes nearest1 = nearestColorTable(kitPalette(0)), nearest2 = nearestColorTable(kitPalette(2));
    for (const uint16_t key : flat) {
        wide.push_back(uint8_t(key & 0xFF));
        wide.push_back(uint8_t(key >> 8));
        narrow1.push_back(nearest1[key]);
        narrow2.push_back(nearest2[key]);
    }
    out.addPackItem(kMainPack, "FLATC16.DAT", std::move(wide));
    out.addPackItem(kMainPack, "FLATC81.DAT", std::move(narrow1));
    out.addPackItem(kMainPack, "FLATC82.DAT", std::move(narrow2));
}

} // namespace

const std::vector<uint16_t>& kitFlatColours() {
    // Each ground image's mean colour, dark at light 0, as drawn at 16, pale at 31.
    static const std::vector<uint16_t> table = [] {
        const TerrainTables& t = terrainTables();
        const std::vector<ImageSource>& images = groundImages();
        std::vector<uint16_t> colours;
        colours.reserve(size_t(kGroundImages) * 32);
        for (int32_t i = 0; i < kGroundImages; ++i) {
            double sum[3] = {}, count = 0;
            if (i < t.imageCount)
                for (uint8_t p : images[size_t(i)].frames[0].pieces[0].data) {
                    if (p == kClear) continue;
                    const uint16_t rgb = kitColour555(p);
                    sum[0] += rgb >> 10 & 31, sum[1] += rgb >> 5 & 31, sum[2] += rgb & 31;
                    ++count;
                }
            for (int32_t l = 0; l < 32; ++l) {
                uint32_t rgb[3];
                for (int k = 0; k < 3; ++k) {
                    const double mean = count ? sum[k] / count : 0;
                    const double v = l <= 16 ? mean * l / 16 : mean + (31 - mean) * (l - 16) / 32;
                    rgb[k] = uint32_t(std::clamp(int(v + 0.5), 0, 31));
                }
                colours.push_back(uint16_t(rgb[0] << 10 | rgb[1] << 5 | rgb[2]));
            }
        }
        return colours;
    }();
    return table;
}

namespace {

// A band of the given half width from the centre toward a side (0 north, 1 east, 2 south, 3 west)
// or, for sides 4..7, a diagonal toward a corner (north-east, south-east, south-west, north-west).
bool onBand(int32_t side, int32_t half, int32_t x, int32_t y) {
    const int32_t c = kSide / 2;
    const int32_t dx = x - c, dy = y - c;
    switch (side) {
    case 0:
        return std::abs(dx) <= half && dy <= 0;
    case 1:
        return std::abs(dy) <= half && dx >= 0;
    case 2:
        return std::abs(dx) <= half && dy >= 0;
    case 3:
        return std::abs(dy) <= half && dx <= 0;
    case 4:
        return std::abs(dx + dy) <= half && dx >= 0;
    case 5:
        return std::abs(dx - dy) <= half && dx >= 0;
    case 6:
        return std::abs(dx + dy) <= half && dx <= 0;
    default:
        return std::abs(dx - dy) <= half && dx <= 0;
    }
}
bool onBands(int32_t sides, int32_t half, int32_t x, int32_t y) {
    for (int s = 0; s < 8; ++s)
        if (sides & (1 << s) && onBand(s, half, x, y)) return true;
    return false;
}

// Sides of the river and road pieces (as north-up pictures; the nodes turn them).
int32_t riverSides(int32_t image) {
    switch (image) {
    case 1:
    case 10:
    case 13:
        return 0x3; // bend north-east
    case 2:
    case 11:
    case 14:
        return 0x7; // junction
    case 3:
        return 0xF; // crossing
    case 4:
        return 0xB;
    case 5:
        return 0x1; // spring
    case 6:
        return 0x4;
    case 7:
    case 8:
        return 0x1; // mouths
    default:
        return 0x5; // straight
    }
}

void writeBordersRiversRoads(Output& out) {
    std::vector<ImageSource> borders;
    for (int32_t kind = 0; kind < kTerritoryImages; ++kind)
        borders.push_back(texture([kind](int32_t x, int32_t y) {
            const bool edge =
                inPiece(kind, 0, x, y, 7) && !inPiece(kind, 0, std::min(x + 4, kSide - 1), y, 7);
            const bool edge2 = inPiece(kind, 0, x, y, 7) && !inPiece(kind, 0, x, std::max(y - 4, 0), 7);
            if (!(edge || edge2)) return uint8_t(kClear);
            return ((x + y) / 6) % 2 ? uint8_t(kRed) : uint8_t(kWhite);
        }));
    out.addPackItem(kMainPack, "territor.imb", encodeImageSet(borders));

    auto riverPiece = [](int32_t image, int32_t frame) {
        return texture([image, frame](int32_t x, int32_t y) {
            const int32_t half = image >= 7 && image <= 8 ? 14 : 9 + int32_t(image % 3);
            if (!onBands(riverSides(image), half, x, y)) return uint8_t(kClear);
            const bool ripple = (x + 2 * y + 5 * frame) % 11 == 0;
            return ripple ? cube(2, 4, 5) : image == 8 ? cube(0, 2, 4) : cube(0, 2, 5);
        });
    };
    std::vector<ImageSource> animated, still;
    for (int32_t frame = 0; frame < kRiverFrames; ++frame)
        for (int32_t image = 0; image < kRiverPieceImages; ++image)
            animated.push_back(riverPiece(image, frame));
    for (int32_t image = 0; image < kRiverPieceImages; ++image)
        still.push_back(riverPiece(image, 0));
    out.addPackItem(kMainPack, riverSetName(true), encodeImageSet(animated));
    out.addPackItem(kMainPack, riverSetName(false), encodeImageSet(still));

    std::vector<ImageSource> roads;
    for (int32_t image = 0; image < kRoadImages; ++image) {
        int32_t sides = 0x5;
        switch (image) {
        case 1:
        case 5:
        case 6:
        case 7:
            sides = 0x3;
            break;
        case 2:
        case 13:
        case 14:
            sides = 0x7;
            break;
        case 3:
            sides = 0xF;
            break;
        case 4:
            sides = 0x1;
            break;
        default:
            break;
        }
        roads.push_back(texture([image, sides](int32_t x, int32_t y) {
            if (!onBands(sides, 8, x, y)) return uint8_t(kClear);
            const bool line = onBands(sides, 0, x, y) && (x + y) % 8 < 4;
            const bool worn = image >= 8 && hash3(uint32_t(image), uint32_t(x), uint32_t(y)) % 9 == 0;
            return line ? grey(22) : worn ? grey(9) : grey(13);
        }));
    }
    out.addPackItem(kMainPack, "road.imb", encodeImageSet(roads));
}

// A texture drawn afresh at each level rather than thinned: texel(level, x, y) gets the texel's centre
// in the full 64-unit frame, so a thin feature can widen as the cell shrinks instead of falling
// between the kept texels.
using LevelTexel = std::function<uint8_t(uint32_t level, double x, double y)>;
ImageSource levelTexture(const LevelTexel& texel) {
    ImageSource image;
    image.paletteNumber = kLitPalette;
    for (uint32_t level = 0; level < kLevels; ++level) {
        const uint32_t side = uint32_t(kSide) >> level;
        const double unit = double(1u << level);
        Canvas c(side, side);
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x)
                c.pixels[size_t(y) * side + x] = texel(level, (x + 0.5) * unit, (y + 0.5) * unit);
        image.frameIndex[level * 2] = level;
        image.frames.push_back({{}, {plainPiece(c, false, 0, 0, level)}});
    }
    return image;
}

// One straight run of track seen across it: d the distance from the centre line, a the distance
// along it, both in 64ths of a cell. Near zooms show ballast, sleepers and two rails; far ones a bed
// wide enough to survive the cell's few texels, light enough to read against grass.
constexpr uint8_t kBallast = grey(15), kBallastDark = grey(11), kBallastGrain = cube(3, 3, 2);
constexpr uint8_t kFarBallast = grey(18);
constexpr uint8_t kSleeper = cube(2, 1, 0), kRailHead = grey(21), kRailShade = grey(5);
struct TrackTexel {
    int rank; // what lies on top where runs meet: 0 nothing, 1 ballast, 2 sleeper, 3 rail
    uint8_t colour;
};
TrackTexel trackRun(uint32_t level, bool twin, double d, double a) {
    static constexpr double kBedHalf[kLevels] = {12, 12, 12, 12, 18, 36};
    const double bed = twin ? std::max(22.0, kBedHalf[level]) : kBedHalf[level];
    if (std::abs(d) > bed) return {0, kClear};
    if (level >= 4) return {1, kFarBallast};
    // Each track's own offset from its centre line; a twin bed carries two.
    const double t = twin ? std::abs(d) - 10 : d;
    if (level == 3) {
        if (std::abs(t) <= 4.5) return {3, kRailShade};
        return {1, kBallast};
    }
    const double r = std::abs(t);
    if (r >= 5 && r < 7) return {3, t < 0 ? kRailHead : (r < 6 ? kRailHead : kRailShade)};
    if (r < 9 && std::fmod(std::abs(a) + 64, 8) < 3) return {2, kSleeper};
    if (std::abs(d) > bed - 2) return {1, kBallastDark}; // the bed's sloping shoulder
    const bool grain = hash3(7, uint32_t(a * 4 + 512), uint32_t(d * 4 + 512)) % 7 == 0;
    return {1, grain ? kBallastGrain : kBallast};
}

// Track toward each side in `sides` (band sides as onBand numbers them) from the cell's centre.
uint8_t trackTexel(int32_t sides, bool twin, uint32_t level, double x, double y) {
    static const double r = std::sqrt(0.5);
    static const double kUnit[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {r, -r}, {r, r}, {-r, r}, {-r, -r}};
    const double px = x - kSide / 2.0, py = y - kSide / 2.0;
    TrackTexel best{0, kClear};
    for (int s = 0; s < 8; ++s) {
        if (!(sides & (1 << s))) continue;
        const double along = px * kUnit[s][0] + py * kUnit[s][1];
        const double across = px * kUnit[s][1] - py * kUnit[s][0];
        // Runs overlap a little past the centre so a bend has no notch on its outer side.
        if (along < -(twin ? 22 : 12)) continue;
        const TrackTexel t = trackRun(level, twin, across, along);
        if (t.rank > best.rank) best = t;
    }
    return best.colour;
}

void writeTrack(Output& out) {
    std::vector<ImageSource> images(static_cast<size_t>(trackImageCount()));
    for (int32_t mask = 1; mask < 256; ++mask) {
        const int32_t single = trackImageForMask(uint8_t(mask), false);
        if (single < 0) continue;
        // Direction d of the track runs toward band side: 0 north, 1 north-east, ...
        static constexpr int32_t kBandOfDirection[8] = {0, 4, 1, 5, 2, 6, 3, 7};
        int32_t sides = 0;
        for (int d = 0; d < 8; ++d)
            if (mask & (1 << d)) sides |= 1 << kBandOfDirection[d];
        for (int twin = 0; twin < 2; ++twin)
            images[size_t(trackImageForMask(uint8_t(mask), twin != 0))] =
                levelTexture([sides, twin](uint32_t level, double x, double y) {
                    return trackTexel(sides, twin != 0, level, x, y);
                });
    }
    // A diagonal run between two neighbours cuts across this cell's corner: the filler draws that
    // corner of the same run, so the bed is whole where it crosses the cell edge.
    for (int32_t corners = 1; corners <= 15; ++corners)
        images[size_t(cornerFillerImage(corners))] =
            levelTexture([corners](uint32_t level, double x, double y) {
                static const double r = std::sqrt(0.5);
                static constexpr double kCorner[4][2] = {{kSide, 0}, {kSide, kSide}, {0, kSide}, {0, 0}};
                TrackTexel best{0, kClear};
                for (int k = 0; k < 4; ++k) {
                    if (!(corners & (1 << k))) continue;
                    const double px = x - kCorner[k][0], py = y - kCorner[k][1];
                    // The run through corner k runs at right angles to the corner's diagonal.
                    const double across = (k % 2 == 0 ? px - py : px + py) * r;
                    const double along = (k % 2 == 0 ? px + py : px - py) * r;
                    const TrackTexel t = trackRun(level, false, across, along);
                    if (t.rank > best.rank) best = t;
                }
                return best.colour;
            });
    for (ImageSource& image : images)
        if (image.frames.empty()) image = texture([](int32_t, int32_t) { return uint8_t(kClear); });
    out.addPackItem(kMainPack, "tracks.imb", encodeImageSet(images));

    std::vector<ImageSource> fittings;
    for (int32_t i = 0; i < kTrackDecorationImages; ++i)
        fittings.push_back(texture([i](int32_t x, int32_t y) {
            switch (i) {
            case kTrackFittingImage: // masts at the corners of the track bed
                return (x % 32 < 4 && y % 32 < 4) ? grey(3) : uint8_t(kClear);
            case kRiverCrossingImage: // planks across the river
                return (y % 8 < 5 && x > 12 && x < 52) ? cube(3, 2, 1) : uint8_t(kClear);
            case kStationCellImage: // the platform
                return (x < 10 || x > 53) ? grey(15) : uint8_t(kClear);
            default: // bridges by structure type: girders of their own colour
                return (x < 6 || x > 57 || y % 16 < 2) ? cube(i % 3 + 1, 1, (i * 2) % 4) : uint8_t(kClear);
            }
        }));
    out.addPackItem(kMainPack, "trackd.imb", encodeImageSet(fittings));
}

void writeWater(Output& out) {
    // Ocean: the water tiles' variants, each frame moving its ripples.
    std::vector<ImageSource> ocean;
    for (int32_t frame = 0; frame < kOceanFrames; ++frame)
        for (int32_t v = 0; v < kWaterVariants; ++v)
            ocean.push_back(texture([frame, v](int32_t x, int32_t y) {
                const uint8_t base = groundTexel(kWaterType, uint32_t(300 + v), x, y);
                return (x + 3 * y + 4 * frame) % 17 == 0 ? cube(1, 3, 5) : base;
            }));
    out.addPackItem(kMainPack, oceanSetName(true), encodeImageSet(ocean));
    ocean.resize(kWaterVariants * kOceanFrames);
    out.addPackItem(kMainPack, oceanSetName(false), encodeImageSet(ocean));

    // Beach: the eight coast pieces of the base ground, each with foam running along its edge.
    const TerrainTables& t = terrainTables();
    std::vector<ImageSource> beach;
    for (int32_t frame = 0; frame < kBeachFrames; ++frame)
        for (int32_t piece = 0; piece < kCoastPieces; ++piece) {
            const int32_t kind = piece < 2 ? 1 : std::min(piece - 2, 4);
            const uint32_t seed = uint32_t(100 + t.types[0].firstEdgeImage + piece);
            beach.push_back(texture([kind, frame, seed](int32_t x, int32_t y) {
                if (!inPiece(kind, 0, x, y, seed)) {
                    const bool foam = inPiece(kind, 0, std::min(x + 3 + frame % 4, kSide - 1), y, seed);
                    return foam ? grey(23) : uint8_t(kClear);
                }
                return groundTexel(kBaseGroundType, 100, x, y);
            }));
        }
    out.addPackItem(kMainPack, "grbeacha.imb", encodeImageSet(beach));

    for (int32_t i = 0; i < 5; ++i) {
        std::vector<ImageSource> one{
            texture([i](int32_t x, int32_t y) { return grey((x + y + 4 * i) / 6 % 24); })};
        out.addPackItem(kMainPack, kTemplateSetNames[i], encodeImageSet(one));
    }
}

// The earth under the map's front edges: five strata from bedrock at the bottom to topsoil, each set
// two 128 x 128 pictures that tile side by side (a wall cell shows half of one). Horizontal bands and
// specks keep the layers apart at a glance; no index 0, so nothing shows through.
void writeWallStrata(Output& out) {
    struct Stratum {
        uint8_t base, band, speck;
    };
    static constexpr Stratum kStrata[kWallStrata] = {
        {grey(5), grey(3), grey(9)},                   // bedrock
        {grey(10), grey(8), grey(14)},                 // grey rock
        {cube(3, 2, 1), cube(2, 1, 1), cube(4, 3, 2)}, // sandstone
        {cube(3, 1, 0), cube(2, 1, 0), cube(4, 2, 1)}, // clay
        {cube(2, 1, 0), cube(1, 1, 0), cube(1, 2, 0)}, // topsoil
    };
    constexpr int32_t kWall = 128;
    for (int32_t n = 0; n < kWallStrata; ++n) {
        std::vector<ImageSource> images;
        for (int32_t picture = 0; picture < 2; ++picture) {
            Canvas full(kWall, kWall);
            for (int32_t y = 0; y < kWall; ++y)
                for (int32_t x = 0; x < kWall; ++x) {
                    const Stratum& k = kStrata[n];
                    const int32_t wave = (x / 16 + picture) % 2; // the bands wander a little
                    const bool band = (y + wave) % 32 < 5;
                    const bool speck = hash3(uint32_t(n * 2 + picture), uint32_t(x), uint32_t(y)) % 23 == 0;
                    full.pixels[size_t(y) * kWall + size_t(x)] = speck ? k.speck : band ? k.band : k.base;
                }
            images.push_back(reducedTexture(full, kLitPalette));
        }
        out.addPackItem(kMainPack, kWallStrataSetNames[n], encodeImageSet(images));
    }
}

void writeTerrainSets(Output& out) {
    writeGround(out);
    writeWallStrata(out);
    writeBordersRiversRoads(out);
    writeTrack(out);
    writeWater(out);
}

} // namespace

uint8_t plainGroundTexel(int32_t type, int32_t x, int32_t y) {
    const TerrainTables& t = terrainTables();
    const int32_t image = t.tileImage[t.types[type].firstPlain];
    return groundTexel(t.imageType[image], uint32_t(100 + image), x & (kSide - 1), y & (kSide - 1));
}

KIT_GENERATOR("terrain sets", writeTerrainSets);

} // namespace kit
