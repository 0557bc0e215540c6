#include "datakit/gen_building_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    bool any() const { return right >= left; }
};
// The inked box of a picture, relative to its origin.
Ink inkOf(const kit::BuildingPicture& p) {
    Ink ink;
    for (int y = 0; y < int(p.canvas.height); ++y)
        for (int x = 0; x < int(p.canvas.width); ++x)
            if (p.canvas.pixels[size_t(y) * p.canvas.width + size_t(x)] != kit::kClear)
                ink = {std::min(ink.left, x - p.ox), std::min(ink.top, y - p.oy), std::max(ink.right, x - p.ox),
                       std::max(ink.bottom, y - p.oy)};
    return ink;
}

int rowOf(const char* code) {
    for (int row = 0; row < kBuildingTypeRows; ++row)
        if (!std::strncmp(kBuildingTypes[size_t(row)].code, code, 6)) return row;
    return -1;
}

// The map draws a building's picture at the centre of its forward-most body cell: seen from there, every picture stays over its footprint's cells and never hangs
// below the nearest corner, in every rotation.
TEST(BuildingArt, EveryPictureStandsOnItsFootprint) {
    for (int row = 0; row < kBuildingTypeRows; ++row)
        for (int r = 0; r < 4; ++r) {
            const BuildingType& t = kBuildingTypes[size_t(row)];
            struct Cell {
                int sx, sy;
                long rank; // the map's view-corner score; the body cell ranked first is drawn at
            };
            std::vector<Cell> cells;
            for (int j = 0; j < 10; ++j)
                for (int i = 0; i < 10; ++i) {
                    if (!t.mask(i, j)) continue;
                    int x = -i, y = -j; // the cell's place on the map, from the anchor
                    const long score[4] = {x * 1001L + y * 1000L, y * 1001L - x * 1000L, -y * 1001L - x * 1000L,
                                           -y * 1001L + x * 1000L};
                    for (int q = 0; q < r; ++q) // as the map's camera turns the map
                        std::swap(x, y), y = -y;
                    cells.push_back({16 * (x - y), 8 * (x + y), (t.mask(i, j) & 0x03) ? score[r] : -(1L << 40)});
                }
            Cell at{0, 0, -(1L << 41)};
            for (const Cell& c : cells)
                if (c.rank > at.rank) at = c;
            int left = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
            for (const Cell& c : cells)
                left = std::min(left, c.sx - at.sx - 16), right = std::max(right, c.sx - at.sx + 16),
                bottom = std::max(bottom, c.sy - at.sy + 8);
            const Ink ink = inkOf(kit::buildingPicture(t, r));
            SCOPED_TRACE(std::string(t.code) + " row " + std::to_string(row) + " rotation " + std::to_string(r));
            ASSERT_TRUE(ink.any());
            EXPECT_GE(ink.left, left - 1);
            EXPECT_LE(ink.right, right + 1);
            EXPECT_LE(ink.bottom, bottom + 1);
        }
}

// Without a caption, each kind must be its own picture: no two kinds draw alike.
TEST(BuildingArt, NoTwoKindsDrawAlike) {
    std::map<std::vector<uint8_t>, int> seen;
    for (int row = 0; row < kBuildingTypeRows; ++row) {
        const BuildingType& t = kBuildingTypes[size_t(row)];
        if (t.kind == 0 || (row > 0 && kBuildingTypes[size_t(row - 1)].kind == t.kind)) continue;
        kit::BuildingPicture p = kit::buildingPicture(t, 0);
        std::vector<uint8_t> key = p.canvas.pixels;
        key.push_back(uint8_t(p.canvas.width)), key.push_back(uint8_t(p.canvas.height));
        const auto [it, fresh] = seen.emplace(key, t.kind);
        EXPECT_TRUE(fresh) << "kind " << int(t.kind) << " draws as kind " << it->second;
    }
}

// Town buildings grow with the town: each size stands taller than the one before.
TEST(BuildingArt, TownBuildingsRiseWithTheirSize) {
    const std::vector<std::vector<const char*>> bySize = {{"th1ab", "th2ca", "th3ab", "th4ba"},
                                                          {"com1a", "com2b", "com3a", "com4a"},
                                                          {"ret1a", "ret2b", "ret3a", "ret4a"},
                                                          {"housa", "housh"}};
    for (const auto& codes : bySize) {
        int lastTop = 1 << 20;
        for (const char* code : codes) {
            ASSERT_GE(rowOf(code), 0) << code;
            const Ink ink = inkOf(kit::buildingPicture(kBuildingTypes[size_t(rowOf(code))], 0));
            EXPECT_LT(ink.top, lastTop) << code << " is no taller than the size before";
            lastTop = ink.top;
        }
    }
}

// A large station's platform pieces, drawn at one origin, together cover what the whole drawing does.
TEST(BuildingArt, ALargeStationsPiecesMakeUpTheWhole) {
    for (int r = 0; r < 4; ++r) {
        const BuildingType& t = kBuildingTypes[16];
        const kit::BuildingPicture whole = kit::buildingPicture(t, r);
        int wholeInk = 0, pieceInk = 0;
        for (uint8_t v : whole.canvas.pixels)
            wholeInk += v != kit::kClear;
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                if (t.mask(i, j) & (kFootLand | kFootPlatform)) {
                    const kit::BuildingPicture piece = kit::buildingPicture(t, r, i, j);
                    int ink = 0;
                    for (uint8_t v : piece.canvas.pixels)
                        ink += v != kit::kClear;
                    EXPECT_GT(ink, 0) << "piece " << i << "," << j << " rotation " << r;
                    pieceInk += ink;
                }
        EXPECT_GE(pieceInk, wholeInk) << "rotation " << r;
    }
}

} // namespace
