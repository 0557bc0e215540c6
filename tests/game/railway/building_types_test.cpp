#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "../world_fixture.h"
#include "economy/economy_records.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "railway_fixture.h"
#include "world/map_grid.h"
#include "world/records/railway.h"
#include "world/terrain_tables.h"

namespace {
int countMask(const BuildingType& t, uint16_t mask) {
    int n = 0;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            n += t.mask(i, j) == mask;
    return n;
}

const uint16_t kWaterTile = uint16_t(firstPlainTile(kWaterType) << 6);
} // namespace

TEST(BuildingTypes, GivenFootprintsAreStoredReversed) {
    const BuildingType& sta10 = kBuildingTypes[rowOf("sta10")];
    const uint16_t row0[4] = {0, 0, 0x10, 0}, row1[4] = {0x0c, 0x04, 0x21, 0x0c};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(+sta10.footprint[99 - i], +row0[i]) << i;
        EXPECT_EQ(+sta10.footprint[99 - (10 + i)], row1[i]) << i;
    }
    EXPECT_EQ(sta10.width, 4);
    EXPECT_EQ(sta10.depth, 2);
    const uint16_t sta20[4] = {0x08, 0x01, 0x21, 0x08}, sta30[4] = {0x01, 0x01, 0x21, 0x01};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kBuildingTypes[rowOf("sta20")].mask(i, 1), sta20[i]);
        EXPECT_EQ(kBuildingTypes[rowOf("sta30")].mask(i, 1), sta30[i]);
    }
    const BuildingType& house = kBuildingTypes[rowOf("housa")];
    EXPECT_EQ(+house.footprint[99], 0x01);
    EXPECT_EQ(house.width + house.depth, 2);
    const BuildingType& th = kBuildingTypes[rowOf("th1ab")];
    EXPECT_EQ(th.mask(0, 0), 0x200);
    EXPECT_EQ(th.mask(1, 0), 0x01);
    EXPECT_EQ(countMask(kBuildingTypes[rowOf("nuker")], 0x01), 4 * 2 + 3 * 3);
    const BuildingType& airport = kBuildingTypes[rowOf("airpt")];
    EXPECT_EQ(countMask(airport, 0x01), 18);
    EXPECT_EQ(airport.width * airport.depth, 18);
    const BuildingType& grain = kBuildingTypes[rowOf("grain")];
    EXPECT_EQ(countMask(grain, 0x40) + countMask(grain, 0x01), 6 * 7);
    EXPECT_EQ(countMask(grain, 0x80), 8 * 9 - 6 * 7);
    const BuildingType& port = kBuildingTypes[rowOf("port_")];
    EXPECT_EQ(countMask(port, 0x100), 10);
    EXPECT_EQ(countMask(port, 0x02), 3);
    EXPECT_EQ(countMask(port, 0x01), 1);
    EXPECT_EQ(port.portVariant, 1);
}

TEST(BuildingTypes, RowsFollowTheGivenOrderAndKinds) {
    EXPECT_EQ(rowOf("sta10"), 0);
    EXPECT_EQ(rowOf("sta37"), 23);
    EXPECT_EQ(rowOf("lumbr"), 24);
    EXPECT_EQ(rowOf("airps"), kBuildingTypeRows - 1);
    EXPECT_EQ(rowOf("th1ab"), 90);
    for (int r = 0; r < kBuildingTypeRows; ++r) {
        const BuildingType& t = kBuildingTypes[r];
        EXPECT_EQ(std::strlen(t.code), 5u) << r;
        EXPECT_LT(t.kind, 49) << t.code;
        EXPECT_EQ(t.stationSize >= 0, t.kind == 0) << t.code;
        EXPECT_EQ(t.orientation >= 0, t.kind == 0) << t.code;
        // The label stands on the body.
        EXPECT_TRUE(t.mask(t.labelX, t.labelY) & 0x03) << t.code;
        // Width and depth reach the last non-zero column and row and no further.
        bool column = false, rowSeen = false;
        for (int k = 0; k < 10; ++k) {
            column = column || t.mask(t.width - 1, k) != 0;
            rowSeen = rowSeen || t.mask(k, t.depth - 1) != 0;
        }
        EXPECT_TRUE(column && rowSeen) << t.code;
        if (t.kind >= 39 && t.kind <= 41) {
            EXPECT_EQ(kBuildingTypes[t.groupRow].groupRow, r) << t.code;
        }
    }
    EXPECT_EQ(+kBuildingTypes[rowOf("nuker")].basePrice, 1000000u);
    EXPECT_EQ(+kBuildingTypes[rowOf("sta30")].basePrice, 200000u);
    EXPECT_EQ(kBuildingTypes[rowOf("com3b")].picture, 44);
}

// The entrance is the building cell's neighbour in the station's own direction, and the platform
// runs across it along the track.
TEST(BuildingTypes, EachStationsEntranceLiesInFrontOfIt) {
    const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int size = 0; size < 3; ++size)
        for (int o = 0; o < 8; ++o) {
            const int row = stationTypeRow(size, o);
            const BuildingType& t = kBuildingTypes[row];
            int bi = -1, bj = -1, ei = -1, ej = -1, cells = 0;
            for (int j = 0; j < 10; ++j)
                for (int i = 0; i < 10; ++i) {
                    if (t.mask(i, j) == 0x21) bi = i, bj = j;
                    if (t.mask(i, j) == 0x10) ei = i, ej = j;
                    cells += t.mask(i, j) != 0;
                }
            ASSERT_GE(bi, 0) << t.code;
            EXPECT_EQ(ei - bi, dx[o]) << t.code;
            EXPECT_EQ(ej - bj, dy[o]) << t.code;
            EXPECT_EQ(cells, 5) << t.code;
            int fx = 0, fy = 0;
            ASSERT_TRUE(buildingTypeFlaggedCell(row, 0, 0, &fx, &fy));
            EXPECT_EQ(fx, ei);
            EXPECT_EQ(fy, ej);
            ASSERT_TRUE(buildingEntranceCell(o, size, 10, 10, &fx, &fy));
            EXPECT_EQ(fx, 10 + t.width / 2 - ei) << t.code;
            EXPECT_EQ(fy, 10 + t.depth / 2 - ej) << t.code;
        }
    int x = 0, y = 0;
    EXPECT_FALSE(buildingTypeFlaggedCell(rowOf("housa"), 0, 0, &x, &y));
    EXPECT_FALSE(buildingEntranceCell(8, 0, 0, 0, &x, &y));
}

TEST(BuildingTypes, AnchorAndOriginAreHalfASizeApart) {
    const int nuker = rowOf("nuker");
    const BuildingType& t = kBuildingTypes[nuker];
    EXPECT_EQ(buildingTypeAnchorX(nuker, 5), 5 + t.width / 2);
    EXPECT_EQ(buildingTypeAnchorY(nuker, 5), 5 + t.depth / 2);
    EXPECT_EQ(buildingTypeOriginX(nuker, buildingTypeAnchorX(nuker, 5)), 5);
    EXPECT_EQ(buildingTypeOriginY(nuker, buildingTypeAnchorY(nuker, 7)), 7);
}

class PlacementTest : public WorldTest {
  protected:
    // Places with the footprint's anchor at (ax, ay).
    int32_t place(int row, int32_t ax, int32_t ay, const Building* replaced = nullptr, bool marked = false,
                  bool prepared = false) {
        return canPlaceBuilding(buildingTypeOriginX(row, ax), buildingTypeOriginY(row, ay), row, 0, marked,
                                replaced, false, nullptr, nullptr, prepared);
    }
};

TEST_F(PlacementTest, CanPlaceBuildingCases) {
    const int house = rowOf("housa"), nuker = rowOf("nuker"), th = rowOf("th1ab"), port = rowOf("port_");
    const BuildingType& n = kBuildingTypes[nuker];
    // Past the edge, by one cell or far off; an empty footprint cell past it is not tested.
    EXPECT_EQ(place(nuker, n.width - 1, n.depth - 1), 1);
    EXPECT_EQ(place(nuker, n.width - 2, n.depth - 1), 0);
    EXPECT_EQ(place(house, 0, 0), 1);
    EXPECT_EQ(place(house, g_mapWidth, 0), 0);
    EXPECT_EQ(canPlaceBuilding(INT_MAX, INT_MIN, nuker, 0, false, nullptr, false, nullptr, nullptr, false),
              0);
    EXPECT_EQ(canPlaceBuilding(INT_MIN, INT_MAX, house, 0, false, nullptr, false, nullptr, nullptr, false),
              0);
    EXPECT_EQ(place(kBuildingTypeRows, 5, 5), 0);
    EXPECT_EQ(place(-1, 5, 5), 0);

    // A house on a river or on water is refused.
    cellAt(3, 3)->tile |= kTileRiver;
    EXPECT_EQ(place(house, 3, 3), 0);
    cellAt(4, 3)->tile = kWaterTile;
    EXPECT_EQ(place(house, 4, 3), 0);

    // A port needs water under its basin and edge cells, land under its quay.
    const BuildingType& p = kBuildingTypes[port];
    const int ax = 10, ay = 8;
    EXPECT_EQ(place(port, ax, ay), 0) << "basin on land";
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            if (p.mask(i, j) & 0x0102) cellAt(ax - i, ay - j)->tile = kWaterTile;
    EXPECT_EQ(place(port, ax, ay), 1);

    // Town house: the lot needs prepared ground only when asked; the body never stands on it.
    EXPECT_EQ(place(th, 7, 10, nullptr, false, false), 1);
    EXPECT_EQ(place(th, 7, 10, nullptr, false, true), 0);
    cellAt(7, 10)->subtype |= kCellRoad;
    EXPECT_EQ(place(th, 7, 10, nullptr, false, true), 1);
    cellAt(6, 10)->subtype |= kCellRoad;
    EXPECT_EQ(place(th, 7, 10, nullptr, false, true), 0);

    // A platform mark refuses unless marked cells are allowed.
    cellAt(1, 9)->tile |= 0x08;
    EXPECT_EQ(place(house, 1, 9), 0);
    EXPECT_EQ(place(house, 1, 9, nullptr, true), 1);

    // A building on the cell refuses unless it is the one being replaced.
    Building old{};
    old.id = 7;
    Building other{};
    other.id = 8;
    insertCellObject(cellAt(2, 10), kCellObjectBuilding, old.id);
    EXPECT_EQ(place(house, 2, 10), 0);
    EXPECT_EQ(place(house, 2, 10, &other), 0);
    EXPECT_EQ(place(house, 2, 10, &old), 1);

    // Stations refuse track cells, other rows blocked cells.
    const int station = rowOf("sta10");
    cellAt(12, 2)->content |= kCellTrack;
    EXPECT_EQ(place(station, 14, 3), 0);
    EXPECT_EQ(place(house, 12, 2), 1);
    cellAt(13, 2)->content |= kCellRaised;
    EXPECT_EQ(place(house, 13, 2), 0);
    EXPECT_EQ(place(station, 13, 5), 1);
}

// The track through a station's entrance: along the platform, or layable by the company.
class StationTrackTest : public WorldTest {
  protected:
    static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    static constexpr int32_t kOrientation = 0, kRow = 0; // size 0 facing north: platform east-west
    static constexpr int32_t kX = 6, kY = 6;             // origin

    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(buildingEntranceCell(kOrientation, 0, kX, kY, &ex, &ey));
    }
    int32_t place(uint32_t company = 0, const Building* replaced = nullptr) {
        isNew = needed = -1;
        return canPlaceBuilding(kX, kY, kRow, company, false, replaced, true, &isNew, &needed, false);
    }
    void piece(int32_t x, int32_t y, uint8_t bits) {
        MapCell::addTrackPiece(cellAt(x, y), bits, 0, false, 0, true);
    }
    int32_t ex = 0, ey = 0, isNew = -1, needed = -1;
};

TEST_F(StationTrackTest, EntranceTrackCases) {
    EXPECT_EQ(place(), 1);
    EXPECT_EQ(needed, 1) << "open ground: the entrance track is to be laid";
    EXPECT_EQ(isNew, 1);

    piece(ex + 1, ey, 0x40); // the east neighbour already points at the entrance
    EXPECT_EQ(place(), 1);
    EXPECT_EQ(needed, 1);
    EXPECT_EQ(isNew, 0) << "joins existing track";

    piece(ex, ey, 0x44);
    piece(ex - 1, ey, 0x04);
    EXPECT_EQ(place(), 1);
    EXPECT_EQ(needed, 0) << "straight track along the platform needs nothing";
    EXPECT_EQ(isNew, 0);

    piece(ex, ey, 0x02); // a diagonal on the entrance
    EXPECT_EQ(place(), 0);
}

TEST_F(StationTrackTest, AStationIsReplacedOnlyOverItsOwnEntrance) {
    piece(ex, ey, 0x44);
    insertCellObject(cellAt(ex, ey), kCellObjectStation, 3);
    Building own{}, other{};
    own.station = 3;
    other.station = 4;
    EXPECT_EQ(place(), 0);
    EXPECT_EQ(place(0, &other), 0);
    EXPECT_EQ(place(0, &own), 1);
}

TEST_F(StationTrackTest, TheCompanyNeedsTrackRightsAndAReachableEnd) {
    const uint32_t company = addCompany();
    EXPECT_EQ(place(company), 0) << "no track right in the entrance's territory";
    getCompany(company)->territories[cellAt(ex, ey)->territory].access = 0x03;
    EXPECT_EQ(place(company), 1);
    cellAt(ex + 1, ey)->content |= kCellBuilding; // a building on the platform's line
    EXPECT_EQ(place(company), 0);
}

// A map without territories: every cell names territory 1, which has no record, so no block carries a
// right; founding gives the company the track right everywhere, and the entrance track is its to lay.
TEST_F(StationTrackTest, OnAMapWithoutTerritoriesTheTrackRightEverywhereIsEnough) {
    ASSERT_EQ(territoryById(cellAt(ex, ey)->territory), nullptr);
    const uint32_t company = addCompany();
    Company::initTerritoryAccess(getCompany(company));
    ASSERT_EQ(getCompany(company)->trackRightsEverywhere, 1);
    ASSERT_EQ(getCompany(company)->territories[cellAt(ex, ey)->territory].access, 0);
    EXPECT_EQ(place(company), 1);
    EXPECT_EQ(needed, 1);
    getCompany(company)->trackRightsEverywhere = 0;
    EXPECT_EQ(place(company), 0);
}

TEST_F(StationTrackTest, AStationAtALinesEnd) {
    // A line running east ends at (ex - 1, ey): the station takes the next cell.
    for (int32_t x = 2; x < ex - 1; ++x) {
        piece(x, ey, 0x04);
        piece(x + 1, ey, 0x40);
    }
    EXPECT_EQ(canPlaceStationAt(ex, ey, 0, 0, kOrientation, 2), 1);
    for (int32_t d : {1, 2, 3})
        cellAt(ex + 1 + kDx[d], ey + kDy[d])->content |= kCellBuilding;
    EXPECT_EQ(canPlaceStationAt(ex, ey, 0, 0, kOrientation, 2), 0) << "no way on beyond the station";
}
