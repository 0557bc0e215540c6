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
                ink = {std::min(ink.left, x - p.ox), std::min(ink.top, y - p.oy),
                       std::max(ink.right, x - p.ox), std::max(ink.bottom, y - p.oy)};
    return ink;
}

int rowOf(const char* code) {
    for (int row = 0; row < kBuildingTypeRows; ++row)
        if (!std::strncmp(kBuildingTypes[size_t(row)].code, code, 6)) return row;
    return -1;
}

// The levels drawn for their own scale: zoom 5, 4 and 3.
constexpr int kDrawnLevels[] = {2, 3, 4};

// The map draws a building's picture at the centre of its forward-most body cell: seen from there, every
// picture stays over its footprint's cells and never hangs below the nearest corner, in every rotation, at
// every zoom it is drawn for.
TEST(BuildingArt, EveryPictureStandsOnItsFootprint) {
    for (int level : kDrawnLevels)
        for (int row = 0; row < kBuildingTypeRows; ++row)
            for (int r = 0; r < 4; ++r) {
                const int halfW = 16 >> (level - 2), halfH = 8 >> (level - 2); // a cell's half size there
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
                        const long score[4] = {x * 1001L + y * 1000L, y * 1001L - x * 1000L,
                                               -y * 1001L - x * 1000L, -y * 1001L + x * 1000L};
                        for (int q = 0; q < r; ++q) // as the map's camera turns the map
                            std::swap(x, y), y = -y;
                        cells.push_back({halfW * (x - y), halfH * (x + y),
                                         (t.mask(i, j) & 0x03) ? score[r] : -(1L << 40)});
                    }
                Cell at{0, 0, -(1L << 41)};
                for (const Cell& c : cells)
                    if (c.rank > at.rank) at = c;
                int left = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
                for (const Cell& c : cells)
                    left = std::min(left, c.sx - at.sx - halfW),
                    right = std::max(right, c.sx - at.sx + halfW),
                    bottom = std::max(bottom, c.sy - at.sy + halfH);
                const Ink ink = inkOf(kit::buildingPicture(t, r, -1, -1, level));
                SCOPED_TRACE(std::string(t.code) + " row " + std::to_string(row) + " rotation " +
                             std::to_string(r) + " level " + std::to_string(level));
                ASSERT_TRUE(ink.any());
                EXPECT_GE(ink.left, left - 1);
                EXPECT_LE(ink.right, right + 1);
                EXPECT_LE(ink.bottom, bottom + 1);
            }
}

// Without a caption, each kind must be its own picture at every zoom: no two kinds draw alike.
TEST(BuildingArt, NoTwoKindsDrawAlike) {
    for (int level : kDrawnLevels) {
        std::map<std::vector<uint8_t>, int> seen;
        for (int row = 0; row < kBuildingTypeRows; ++row) {
            const BuildingType& t = kBuildingTypes[size_t(row)];
            if (t.kind == 0 || (row > 0 && kBuildingTypes[size_t(row - 1)].kind == t.kind)) continue;
            kit::BuildingPicture p = kit::buildingPicture(t, 0, -1, -1, level);
            std::vector<uint8_t> key = p.canvas.pixels;
            key.push_back(uint8_t(p.canvas.width)), key.push_back(uint8_t(p.canvas.height));
            const auto [it, fresh] = seen.emplace(key, t.kind);
            EXPECT_TRUE(fresh) << "kind " << int(t.kind) << " draws as kind " << it->second << " at level "
                               << level;
        }
    }
}

// Drawn for zoom 4 or 3, a picture is the zoom-5 one at a half or a quarter of its size about the same
// origin, not shifted or scaled otherwise: its inked box is the zoom-5 box scaled, to a pixel or two
// (a mast kept a pixel wide may stand out by one).
TEST(BuildingArt, FarPicturesAreTheNearOneScaledAboutTheSameOrigin) {
    for (int row = 0; row < kBuildingTypeRows; ++row)
        for (int r = 0; r < 4; ++r) {
            const BuildingType& t = kBuildingTypes[size_t(row)];
            const Ink near = inkOf(kit::buildingPicture(t, r));
            for (int level : {3, 4}) {
                const int k = 1 << (level - 2);
                const Ink far = inkOf(kit::buildingPicture(t, r, -1, -1, level));
                SCOPED_TRACE(std::string(t.code) + " rotation " + std::to_string(r) + " level " +
                             std::to_string(level));
                ASSERT_TRUE(far.any());
                EXPECT_NEAR(far.left, double(near.left) / k, 2);
                EXPECT_NEAR(far.right, double(near.right) / k, 2);
                EXPECT_NEAR(far.top, double(near.top) / k, 2);
                EXPECT_NEAR(far.bottom, double(near.bottom) / k, 2);
            }
        }
}

// Town buildings grow with the town: each size stands taller than the one before.
TEST(BuildingArt, TownBuildingsRiseWithTheirSize) {
    const std::vector<std::vector<const char*>> bySize = {{"th1ab", "th2ca", "th3ab", "th4ba"},
                                                          {"com1a", "com2b", "com3a", "com4a"},
                                                          {"ret1a", "ret2b", "ret3a", "ret4a"},
                                                          {"housa", "housh"}};
    for (int level : kDrawnLevels)
        for (const auto& codes : bySize) {
            int lastTop = 1 << 20;
            for (const char* code : codes) {
                ASSERT_GE(rowOf(code), 0) << code;
                const Ink ink =
                    inkOf(kit::buildingPicture(kBuildingTypes[size_t(rowOf(code))], 0, -1, -1, level));
                EXPECT_LT(ink.top, lastTop)
                    << code << " is no taller than the size before at level " << level;
                lastTop = ink.top;
            }
        }
}

// A large station's platform pieces, drawn at one origin, together cover what the whole drawing does.
TEST(BuildingArt, ALargeStationsPiecesMakeUpTheWhole) {
    for (int level : kDrawnLevels)
        for (int r = 0; r < 4; ++r) {
            const BuildingType& t = kBuildingTypes[16];
            const kit::BuildingPicture whole = kit::buildingPicture(t, r, -1, -1, level);
            int wholeInk = 0, pieceInk = 0;
            for (uint8_t v : whole.canvas.pixels)
                wholeInk += v != kit::kClear;
            for (int j = 0; j < 10; ++j)
                for (int i = 0; i < 10; ++i)
                    if (t.mask(i, j) & (kFootLand | kFootPlatform)) {
                        const kit::BuildingPicture piece = kit::buildingPicture(t, r, i, j, level);
                        int ink = 0;
                        for (uint8_t v : piece.canvas.pixels)
                            ink += v != kit::kClear;
                        EXPECT_GT(ink, 0)
                            << "piece " << i << "," << j << " rotation " << r << " level " << level;
                        pieceInk += ink;
                    }
            EXPECT_GE(pieceInk, wholeInk) << "rotation " << r << " level " << level;
        }
}

} // namespace
