// Stations, catchment, loads and placed buildings on a small headless world.
#include <gtest/gtest.h>

#include <cstring>

#include "../world_fixture.h"
#include "economy/economy_records.h"
#include "engine/language.h"
#include "mapview/record_pictures.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_load.h"
#include "railway/cargo_types.h"
#include "railway/catchment.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/station.h"
#include "railway_fixture.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "world/messages.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/terrain_tables.h"
#include "world/world_hash.h"

namespace {

// Gives each test one company with money on the headless world, and helpers that place stations
// and industries through createBuilding, so that the station record, the catchment links and the
// entrance track come about through the placement itself. Tests then move the clock or call the
// recompute and update functions by hand and read the records.
class StationTest : public RailwayWorldTest {
  protected:
    // The company is added after the base set-up, and its balance is large because every station
    // placed for it is charged to balance[0].
    void SetUp() override {
        RailwayWorldTest::SetUp();
        company = addCompany();
        getCompany(company)->balance[0] = 1e7;
    }
    // Ghost buildings are held outside g_buildingTable and deferred messages in a list of their
    // own, so both are cleared here before the world is torn down; a leftover would otherwise
    // reach the next test's counts.
    void TearDown() override {
        clearGhostBuildings();
        resetMessagesState();
        WorldTest::TearDown();
    }

    // A station of the size, orientation 0, with its origin at (x, y); its station id.
    uint32_t placeStation(int32_t x, int32_t y, int32_t size = 0) {
        // createBuilding founds the station along with its building, so the station id is read
        // from the building record. A refused placement gives building 0, which is passed on as
        // station 0.
        const uint32_t b = createBuilding(x, y, stationTypeRow(size, 0), 0, int32_t(company), 0, -1);
        return b ? getBuilding(b)->station : 0;
    }
    uint32_t place(const char* code, int32_t x, int32_t y) {
        // Owner -1 means no company owns the building. A refused placement returns 0, which
        // callers check.
        return createBuilding(x, y, rowOf(code), 0, -1, 0, -1);
    }
    static int32_t deferredCount() {
        int32_t n = 0;
        // Only messages of type 1 are counted. Tests compare the count before and after a
        // placement, so whatever is already queued does not matter.
        for (const DeferredMessage* m = firstDeferredMessage(); m; m = m->next)
            n += m->type == 1;
        return n;
    }
    // Whether any link of any building or station names the station.
    static bool anyLinkNames(uint32_t station) {
        // A link is recorded on two sides, in the link table and in each building's own slots.
        // Both are searched, because a station removed from one side only would leave a stale id
        // in the other.
        for (uint32_t id = g_stationLinkTable->firstId(); id; id = g_stationLinkTable->nextId(id))
            if (getStationLink(id)->station == station) return true;
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id))
            for (int32_t n = 0; n < getBuilding(id)->linkCount; ++n)
                if (Building::linkedStation(getBuilding(id), n) == station) return true;
        return false;
    }

    // Record id of the company that owns and pays for the stations; 0 until SetUp has run.
    uint32_t company = 0;
};

} // namespace

TEST_F(StationTest, APlacedStationFoundsItsStationAtTheEntranceAndPaysForIt) {
    const int32_t row = stationTypeRow(0, 0);
    // Read before the placement, because createBuilding charges the owner at once.
    const double cash = getCompany(company)->balance[0];
    const uint32_t b = createBuilding(20, 20, row, 0, int32_t(company), 0, -1);
    ASSERT_NE(b, 0u);
    const Building* building = getBuilding(b);
    const Station* s = getStation(building->station);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(+s->building, b);
    EXPECT_EQ(+int32_t(s->x), +building->entranceX);
    EXPECT_EQ(+s->entranceY, +s->y);
    EXPECT_EQ(+s->improvements, 1u);
    EXPECT_EQ(stationAtCell(building->entranceX, building->entranceY), s);
    EXPECT_TRUE(cellAt(s->x, s->y)->flags & kCellStation);
    EXPECT_STREQ(s->name, getText(1301));
    // Orientation 0 lays east-west track through the entrance and one cell on either side.
    const MapCell* entrance = cellAt(s->x, s->y);
    ASSERT_NE(+entrance->trackPiece, 0);
    // Bits 2 and 6 are the two ends of an east-west piece. The entrance has both, 4 + 64 = 68,
    // while each neighbour has only the bit that points back to it: bit 6 at x + 1, bit 2 at x -
    // 1.
    EXPECT_EQ(+getTrackPiece(entrance->trackPiece)->directions, (1 << 2) | (1 << 6));
    EXPECT_EQ(+getTrackPiece(cellAt(s->x + 1, s->y)->trackPiece)->directions, 1 << 6);
    EXPECT_EQ(+getTrackPiece(cellAt(s->x - 1, s->y)->trackPiece)->directions, 1 << 2);
    EXPECT_EQ(+getCompany(company)->homeStation, +building->station);
    EXPECT_EQ(+getCompany(company)->stationCount, 1u);
    // The price is the row's base price times effect 8 of the owner.
    const double price = kBuildingTypes[row].basePrice;
    EXPECT_EQ(+building->value, uint32_t(price));
    // With its entrance track: the two cells beside the entrance, each one new direction at B = 2000.
    EXPECT_DOUBLE_EQ(+getCompany(company)->balance[0], cash - price - 2 * 2000);

    // Effect 8 is a percentage on top of the base price: 50 multiplies it by 1.5. The value is
    // kept as a whole number, so the expected price is truncated the same way.
    getCompany(company)->effects.p[8] = 50;
    const uint32_t second = createBuilding(30, 30, row, 0, int32_t(company), 0, -1);
    EXPECT_EQ(+getBuilding(second)->value, uint32_t(price * 1.5));
    // Default names are handed out in order: the first station took text 1301, so the second takes
    // 1302.
    EXPECT_STREQ(getStation(getBuilding(second)->station)->name, getText(1302));
}

TEST_F(StationTest, WithoutLinksPriceLevelsStartLowAndSettleAtFour) {
    const uint32_t s = placeStation(20, 20);
    Station* st = getStation(s);
    // Demand and price levels are only brought up to date by this call, so it is repeated after
    // each change of year below.
    Station::recomputeCargoSupplyDemand(st);
    EXPECT_EQ(+st->linkCount, 1) << "its own building";
    for (int c = 0; c < kCargoTypeRows; ++c) {
        EXPECT_EQ(+st->demanded[c], 0) << c;
        // Level 9 blended in the first year: (2 x 9 + 3.5) / 7 = 3, then at most demand + 4.
        EXPECT_EQ(+st->priceLevel[c], 3) << c;
    }
    g_gameState.date.year = 1902;
    Station::recomputeCargoSupplyDemand(st);
    EXPECT_EQ(+st->priceLevel[5], 4) << "(4 x 9 + 3.5) / 7 = 5, at most 4";
    // By now the blend lies above the cap for every cargo. With no demand the cap is 0 + 4, so all
    // levels end at 4 however late the year.
    g_gameState.date.year = 1910;
    Station::recomputeCargoSupplyDemand(st);
    for (int c = 0; c < kCargoTypeRows; ++c)
        EXPECT_EQ(+st->priceLevel[c], 4) << c;
}

TEST_F(StationTest, SharedBuildingsSplitTheirDemandAndTownsSetTheirFlags) {
    // A steel works (kind 32) takes coal and iron ore; base demand 100 per station sharing it.
    const uint32_t works = place("steel", 24, 24);
    ASSERT_NE(works, 0u);
    ASSERT_EQ(+getBuilding(works)->kind, 32);
    // The two stations stand three cells west and east of the works' origin, both within the reach
    // of size 2. Placing them is enough to link them; no recompute is needed for linkCount to
    // reach 2.
    const uint32_t a = placeStation(21, 24, 2), b = placeStation(27, 24, 2);
    ASSERT_EQ(+getBuilding(works)->linkCount, 2);
    Station::recomputeCargoSupplyDemand(getStation(a));
    EXPECT_EQ(+getStation(a)->demanded[18], 1);
    // With two links the base demand of 100 is halved, so this station gets 50.
    EXPECT_FLOAT_EQ(+getStation(a)->demand[18], float(kBuildingKinds[32].baseDemand / 2));
    const uint32_t c = placeStation(24, 20, 2);
    // Recomputed once the third link exists, since the share is divided by the number of links at
    // that moment: each cargo the works takes now counts a third.
    Station::recomputeCargoSupplyDemand(getStation(c));
    EXPECT_EQ(+getBuilding(works)->linkCount, 3);
    EXPECT_FLOAT_EQ(+getStation(c)->demand[27], float(kBuildingKinds[32].baseDemand / 3));
    (void)b;

    // Houses: 4 to 7 units set the small town flag, 8 or more both.
    const uint32_t town = placeStation(10, 40, 2);
    // All eight spots lie within four cells of the station's origin, well inside the radius of 8,
    // while the steel works is too far away to add to this station's figures.
    const int32_t spots[8][2] = {{8, 38}, {10, 38}, {12, 38}, {8, 42}, {10, 42}, {12, 42}, {14, 40}, {6, 40}};
    for (int n = 0; n < 8; ++n) {
        ASSERT_NE(place("housa", spots[n][0], spots[n][1]), 0u);
        Station* st = getStation(town);
        // Recomputed after every house so that both thresholds are seen to flip: three houses
        // leave the small flag at 0 and the fourth sets it, and the large flag waits for the
        // eighth.
        Station::recomputeCargoSupplyDemand(st);
        EXPECT_EQ(+st->townDemandSmall, n + 1 >= 4 ? 1 : 0) << n + 1;
        EXPECT_EQ(+st->townDemandLarge, n + 1 >= 8 ? 1 : 0) << n + 1;
    }
    EXPECT_EQ(+getStation(town)->demanded[0], 1) << "passengers, demanded by towns of 8 or more houses";
}

TEST_F(StationTest, CatchmentRadiusIsCountedToTheNearestFootprintCell) {
    const uint32_t s = placeStation(20, 20);
    const Station* st = getStation(s);
    // A one-cell house two and three cells from the station's cell.
    const uint32_t near = place("housa", int32_t(st->x) + 2, int32_t(st->y) + 0);
    const uint32_t far = place("housa", int32_t(st->x) + 3, int32_t(st->y) - 0);
    ASSERT_NE(near, 0u);
    ASSERT_NE(far, 0u);
    // The distance is written even when the answer is false: the far house gives 3 although a
    // station of size 0 reaches only 2. The limit itself counts as inside, as the near house at
    // exactly 2 shows.
    int32_t d = -1;
    EXPECT_TRUE(catchmentDistance(getBuilding(near), getBuilding(st->building), &d));
    EXPECT_EQ(d, 2);
    EXPECT_FALSE(catchmentDistance(getBuilding(far), getBuilding(st->building), &d));
    EXPECT_EQ(d, 3);
    EXPECT_EQ(+getBuilding(near)->linkCount, 1);
    EXPECT_EQ(+getBuilding(far)->linkCount, 0);
    // The radius doubles with each size: 2, 4, 8.
    EXPECT_EQ(catchmentRadius(1), 4);
    EXPECT_EQ(catchmentRadius(2), 8);

    // Clearing works on both sides. The station's count falls to 0, not 1, because the link to its
    // own building goes as well, and the house loses its slot.
    Station::clearCatchment(s);
    EXPECT_EQ(+getStation(s)->linkCount, 0);
    EXPECT_FALSE(anyLinkNames(s));
    EXPECT_EQ(+getBuilding(near)->linkCount, 0);
}

TEST_F(StationTest, SurroundingsClassFollowsTheGroundAroundTheEntrance) {
    // The tile number sits above the low six bits of the tile word; the low bits are left for
    // marks such as the river bit 0x01 used below.
    const uint16_t kWater = uint16_t(firstPlainTile(kWaterType) << 6);
    // Puts every cell back to tile 0 and every corner to height 0, so that no case sees the ground
    // of the one before. Corners form a grid one larger than the cells in both directions.
    const auto reset = [] {
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x)
                cellAt(x, y)->tile = 0;
        for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
            g_mapCorners[i].height = 0;
    };
    reset();
    EXPECT_EQ(surroundingsClass(20, 20), 8u) << "flat plain ground";
    cellAt(22, 20)->tile = kWater;
    EXPECT_EQ(surroundingsClass(20, 20), 5u) << "water near, flat";
    reset();
    cellAt(22, 20)->tile = 0x01; // a river
    // Near a river the class depends on the parity of the cell: 20 + 20 = 40 is even and gives 9,
    // while 21 + 20 = 41 is odd and gives 4.
    EXPECT_EQ(surroundingsClass(20, 20), 9u) << "x + y even";
    EXPECT_EQ(surroundingsClass(21, 20), 4u) << "x + y odd";
    reset();
    // Corner heights alternate 0 and 40 along x, so every cell rises or falls by 40 between its
    // west and east edges. The loops include the last index because corners outnumber cells by one
    // each way.
    for (int32_t y = 0; y <= g_mapHeight; ++y)
        for (int32_t x = 0; x <= g_mapWidth; ++x)
            cornerAt(x, y)->height = int16_t((x % 2) * 40);
    EXPECT_EQ(surroundingsClass(20, 20), 2u) << "steep hills everywhere";
    reset();
    cellAt(20, 21)->tile = uint16_t(firstPlainTile(1) << 6);
    EXPECT_EQ(surroundingsClass(20, 20), 0u) << "terrain type 1 next to it";
}

TEST_F(StationTest, TrainsTakeTheOldestLoadAndYoungLoadsGoBack) {
    const uint32_t mine = place("cmine", 24, 24);
    ASSERT_NE(mine, 0u);
    const uint32_t s = placeStation(21, 24, 2);
    ASSERT_EQ(+getBuilding(mine)->linkCount, 1);
    // One load at the mine from minute 1000, one waiting at the station from minute 500.
    g_gameState.minuteCounter = 1000;
    // A load is dated by the minute counter when it is made. The counter is then wound back, so
    // the load made second is the older one and picking by record order would fail this test.
    const uint32_t atMine = addCargoLoadAtBuilding(mine, 18);
    // Set by hand to match the one load meant to stay at the mine; taking that load and giving it
    // back must move this count to 0 and to 1 again.
    getBuilding(mine)->waitingLoads[industryCargoSlot(getBuilding(mine), 18)] = 1;
    g_gameState.minuteCounter = 500;
    const uint32_t atStation = addCargoLoadAtBuilding(mine, 18);
    // A load made at a linked building already counts as waiting at the station. It is therefore
    // unlinked from the mine and uncounted before attachLoad counts it again; otherwise the total
    // would be 3 instead of 2.
    Building::takeListNode(getBuilding(mine), atStation);
    CargoLoad::uncountAtStation(atStation);
    Station::attachLoad(getStation(s), atStation);
    EXPECT_EQ(+getStation(s)->waiting[18], 2);

    g_gameState.minuteCounter = 2000;
    // The older load goes first, aged 1500 minutes against 1000. Taking it notes the station as
    // its origin and clears its place at the station.
    EXPECT_EQ(Station::takeLoadForCar(getStation(s), 18, 7), atStation);
    EXPECT_EQ(+getCargoLoad(atStation)->originStation, s);
    EXPECT_EQ(+getCargoLoad(atStation)->station, 0);
    EXPECT_EQ(Station::takeLoadForCar(getStation(s), 18, 8), atMine);
    EXPECT_EQ(+getBuilding(mine)->waitingLoads[0], 0);
    EXPECT_EQ(+getBuilding(mine)->loadList, 0);
    EXPECT_EQ(+getStation(s)->waiting[18], 0);
    // With nothing waiting the answer is load 0.
    EXPECT_EQ(Station::takeLoadForCar(getStation(s), 18, 9), 0u);

    // Younger than half its lifetime: back to its building; older: gone.
    CargoLoad::ageOrFree(atMine);
    // Going back undoes the pick-up completely: no car, no origin station, back in the mine's
    // list, and counted again both in the mine's slot and at the linked station.
    ASSERT_TRUE(isLiveRecord(g_cargoLoadTable, atMine));
    EXPECT_EQ(+getCargoLoad(atMine)->trainUnit, 0);
    EXPECT_EQ(+getCargoLoad(atMine)->originStation, 0);
    EXPECT_EQ(+getBuilding(mine)->loadList, atMine);
    EXPECT_EQ(+getBuilding(mine)->waitingLoads[0], 1);
    EXPECT_EQ(+getStation(s)->waiting[18], 1);
    // This load was made at minute 500, so it is now exactly half its lifetime old. The limit
    // itself already counts as too old, and the load is freed.
    g_gameState.minuteCounter = 500 + g_cargoTypes[18].lifetimeMinutes / 2;
    CargoLoad::ageOrFree(atStation);
    EXPECT_FALSE(isLiveRecord(g_cargoLoadTable, atStation));
}

TEST_F(StationTest, LoadsAtTheirBuildingExpireAtHalfOrAQuarterOfTheirLifetime) {
    // The second mine stands outside the station's reach and so has no link, which is what
    // shortens the life of its loads.
    const uint32_t linked = place("cmine", 24, 24), alone = place("cmine", 40, 10);
    placeStation(21, 24, 2);
    ASSERT_EQ(+getBuilding(linked)->linkCount, 1);
    ASSERT_EQ(+getBuilding(alone)->linkCount, 0);
    // Both loads are made at minute 0, so the counter below is also their age.
    g_gameState.minuteCounter = 0;
    const uint32_t a = addCargoLoadAtBuilding(linked, 18), b = addCargoLoadAtBuilding(alone, 18);
    const uint32_t life = g_cargoTypes[18].lifetimeMinutes;
    ASSERT_GT(life / 4, 216000u);
    // Exactly a quarter is enough for the unlinked mine's load to expire, while the linked mine's
    // load lasts until exactly half.
    g_gameState.minuteCounter = life / 4;
    runMonthlyUpdate();
    EXPECT_TRUE(isLiveRecord(g_cargoLoadTable, a));
    EXPECT_FALSE(isLiveRecord(g_cargoLoadTable, b)) << "no station: a quarter";
    g_gameState.minuteCounter = life / 2;
    runMonthlyUpdate();
    EXPECT_FALSE(isLiveRecord(g_cargoLoadTable, a)) << "linked: half";
}

// The monthly expiry looks only at loads never picked up: one with an origin station is passed
// over at any age, even without a building.
TEST_F(StationTest, ExpiryPassesOverALoadOnceItWasPickedUp) {
    const uint32_t mine = place("cmine", 40, 10);
    const uint32_t s = placeStation(21, 24, 2);
    g_gameState.minuteCounter = 0;
    const uint32_t fresh = addCargoLoadAtBuilding(mine, 18), taken = addCargoLoadAtBuilding(mine, 18);
    // Only the origin station is set, without a train, so that this one field is all that
    // separates the surviving loads from the expiring ones.
    getCargoLoad(taken)->originStation = uint16_t(s);
    CargoLoad loose{}; // no building: left at a station, or its building long gone
    loose.cargo = 18;
    // Added straight to the table, because addCargoLoadAtBuilding would tie the load to a
    // building.
    const uint32_t orphan = g_cargoLoadTable->add(&loose);
    loose.originStation = uint16_t(s);
    const uint32_t orphanTaken = g_cargoLoadTable->add(&loose);
    // A full lifetime is past both the quarter and the half limit, so a load that survives does so
    // because of its origin and not its age.
    g_gameState.minuteCounter = g_cargoTypes[18].lifetimeMinutes;
    runMonthlyUpdate();
    EXPECT_FALSE(isLiveRecord(g_cargoLoadTable, fresh));
    EXPECT_FALSE(isLiveRecord(g_cargoLoadTable, orphan)) << "no building";
    EXPECT_TRUE(isLiveRecord(g_cargoLoadTable, taken));
    EXPECT_TRUE(isLiveRecord(g_cargoLoadTable, orphanTaken));
}

TEST_F(StationTest, AFullLoadTableMakesNoLoadAndMovesNoCounter) {
    const uint32_t mine = place("cmine", 24, 24);
    const uint32_t s = placeStation(21, 24, 2);
    // Blank records are added until the table is full; add then returns 0, which ends the loop.
    while (g_cargoLoadTable->add(nullptr) != 0) {
    }
    // Read after the table is full, so the comparison covers only the refused load. The mine's
    // list must stay empty too, or it would lead to a load that does not exist.
    const uint16_t before = getStation(s)->waiting[18];
    EXPECT_EQ(addCargoLoadAtBuilding(mine, 18), 0u);
    EXPECT_EQ(+getStation(s)->waiting[18], before);
    EXPECT_EQ(+getBuilding(mine)->loadList, 0);
}

TEST_F(StationTest, FirstOfEachKindIsAnnouncedOnceAndFarmsGiveTheirGroundBack) {
    ASSERT_NE(place("cmine", 24, 24), 0u);
    // The count is taken after the first mine, so the test does not depend on how many messages
    // that placement queued.
    const int32_t afterFirst = deferredCount();
    ASSERT_NE(place("cmine", 34, 34), 0u);
    EXPECT_EQ(deferredCount(), afterFirst) << "a second mine is not announced";
    EXPECT_EQ(+g_gameState.firstOfKindShown[9], 1);

    // A coffee farm (kind 10) paints its field with content 12 and gives the ground back.
    const int32_t row = rowOf("coffe");
    ASSERT_GE(row, 0);
    const uint32_t farm = createBuilding(12, 12, row, 0, -1, 0, -1);
    ASSERT_NE(farm, 0u);
    const Building* f = getBuilding(farm);
    // Finds one field cell of the farm. Mask positions count back from the anchor, so mask (i, j)
    // is map cell (anchorX - i, anchorY - j). The outer loop also tests fx because break leaves
    // only the inner one.
    int32_t fx = -1, fy = -1;
    for (int32_t j = 0; j < 10 && fx < 0; ++j)
        for (int32_t i = 0; i < 10; ++i)
            if (kBuildingTypes[row].mask(i, j) == kFootField) {
                fx = f->anchorX - i, fy = f->anchorY - j;
                break;
            }
    // A mask without a field cell stops the test here, before cell (-1, -1) is looked up.
    ASSERT_GE(fx, 0);
    EXPECT_EQ(+cellAt(fx, fy)->content & kCellKindMask, 12);
    EXPECT_NE(+f->groundList, 0);
    // Read while the farm stands, so this is the height after flattening, not the height of the
    // original ground.
    const int16_t flattened = cornerAt(f->anchorX, f->anchorY)->height;
    Building::demolish(getBuilding(farm), 1);
    EXPECT_EQ(+cellAt(fx, fy)->content & kCellKindMask, 0);
    // The records that remembered the ground under the field are freed once it has been given
    // back.
    EXPECT_EQ(recordCount(g_buildingGroundCellTable), 0);
    EXPECT_EQ(+cornerAt(getBuilding(farm)->anchorX, getBuilding(farm)->anchorY)->height, flattened)
        << "a real building's flattened corners stay";
    EXPECT_EQ(buildingAtCell(fx, fy), nullptr);
}

TEST_F(StationTest, DemolishingAStationBuildingRemovesItsStation) {
    const uint32_t mine = place("cmine", 24, 24);
    const uint32_t s = placeStation(21, 24, 2);
    const uint32_t b = getStation(s)->building;
    Building::demolish(getBuilding(b), 1);
    // The station record is marked deleted but can still be read, so its old position serves to
    // check that the cell no longer leads to it.
    EXPECT_EQ(+getStation(s)->deleted, 1u);
    EXPECT_EQ(stationAtCell(getStation(s)->x, getStation(s)->y), nullptr);
    EXPECT_FALSE(anyLinkNames(s));
    EXPECT_EQ(+getBuilding(mine)->linkCount, 0);
    // With its only station gone the company has no home station left, so the id returns to 0.
    EXPECT_EQ(+getCompany(company)->homeStation, 0u);
    EXPECT_EQ(+getCompany(company)->stationCount, 0u);
}

TEST_F(StationTest, ImageNamesCarryTheArtStyleAndFallBackToTheKeptSet) {
    const int32_t row = stationTypeRow(0, 0);
    // No pack is open, so no "bn" set exists and the "bl" set of the same level and code is named.
    EXPECT_EQ(buildingImageName(row, 2, 1, false), "bl1stM10.imb");
    EXPECT_EQ(buildingImageName(row, 0, 3, true), "bl3stV10.imb");
    // An industry's name holds its own code and no style letter, so style 4 leaves no trace in it.
    EXPECT_EQ(buildingImageName(rowOf("cmine"), 4, 2, true), "bl2cmine.imb");
}

TEST_F(StationTest, GhostsChangeNoSharedStateAndArtStyleIgnoresTheLocalPlayer) {
    // Uneven corners, heights 0 to 6, make the hash sensitive to flattening: a ghost that levelled
    // the real ground would change it.
    for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
        g_mapCorners[i].height = int16_t(i % 7);
    const uint64_t before = computeWorldHash();
    // A preview value of 2 makes a ghost instead of a real building. Its id belongs to the ghosts
    // and is looked up with ghostBuilding, not getBuilding.
    const uint32_t ghost = createBuilding(20, 20, stationTypeRow(1, 0), 2, int32_t(company), 0, 3);
    ASSERT_NE(ghost, 0u);
    const Building* g = ghostBuilding(ghost);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(+g->preview, 2);
    EXPECT_EQ(+g->artStyle, 3);
    // Counts the cells of the box, ends included, where the ghost is found by its own lookup while
    // the map cell holds no building object.
    int32_t covered = 0;
    for (int32_t y = g->box[1]; y <= g->box[3]; ++y)
        for (int32_t x = g->box[0]; x <= g->box[2]; ++x)
            covered +=
                ghostBuildingAtCell(x, y) == ghost && !findCellObject(cellAt(x, y), kCellObjectBuilding);
    EXPECT_GT(covered, 0);
    EXPECT_NE(ghostTrackBits(g->entranceX, g->entranceY), 0);
    int16_t h = 0;
    // Corners are numbered row by row with g_mapWidth + 1 to a row. The ghost's levelled heights
    // are answered from here and not written to the map.
    EXPECT_TRUE(ghostCornerHeight(g->anchorY * (g_mapWidth + 1) + g->anchorX, &h));
    EXPECT_EQ(computeWorldHash(), before) << "while the ghost stands";
    EXPECT_EQ(recordCount(g_buildingTable), 0);
    deleteGhostBuilding(ghost);
    EXPECT_EQ(ghostBuildingCount(), 0);
    EXPECT_EQ(computeWorldHash(), before) << "after it goes";

    // The same placement gives the same style whoever the local player is.
    uint8_t styles[2];
    // The first pass plays as the owning company and the second as company 0 with another local
    // player. The buildings stand ten cells apart so that the second is not refused.
    for (int k = 0; k < 2; ++k) {
        g_currentCompanyId = k == 0 ? int32_t(company) : 0;
        g_localPlayerId = k;
        const uint32_t b = createBuilding(10 + 10 * k, 30, stationTypeRow(0, 0), 0, int32_t(company), 0, 4);
        styles[k] = getBuilding(b)->artStyle;
    }
    EXPECT_EQ(styles[0], 4);
    EXPECT_EQ(styles[1], 4);
}

// Command 23 builds on every machine with the style it carries, and refuses what does not fit.
TEST_F(StationTest, ThePlaceBuildingCommandCarriesTheArtStyle) {
    // Every right, as on a map open to all: a station's track needs the track right where it stands.
    for (auto& block : getCompany(company)->territories)
        block.access = 0x0F;
    // Zeroed first, so every field not set below is 0.
    PlaceBuildingCommand c{};
    c.header = {PlaceBuildingCommand::kId, sizeof c, 0};
    c.company = int8_t(company);
    c.x = 20;
    c.y = 20;
    c.buildingType = uint8_t(stationTypeRow(1, 0));
    c.artStyle = 5;
    executeGameCommand(&c);
    ASSERT_EQ(recordCount(g_stationTable), 1);
    const Station* st = getNthStation(0);
    EXPECT_EQ(+getBuilding(st->building)->artStyle, 5);
    EXPECT_EQ(+st->size, 1);
    // The same command again on the same cells is refused and leaves the tables as they were.
    executeGameCommand(&c);
    EXPECT_EQ(recordCount(g_buildingTable), 1) << "the place is taken";
    c.x = 30;
    // 0xFF carries no style of its own, so one has to be chosen when the command runs.
    c.artStyle = 0xFF;
    executeGameCommand(&c);
    ASSERT_EQ(recordCount(g_buildingTable), 2);
    EXPECT_EQ(+getBuilding(getNthStation(1)->building)->artStyle, 0) << "no city: style 0";
    c.x = 40;
    // One past the last valid row. The place at x = 40 is free, so the refusal comes from the type
    // alone and not from the ground.
    c.buildingType = kBuildingTypeRows;
    executeGameCommand(&c);
    EXPECT_EQ(recordCount(g_buildingTable), 2);
}

// The clock's weekly pass gathers what the catchment makes and takes.
TEST_F(StationTest, TheWeeklyPassGathersSupplyAndDemandFromTheCatchment) {
    const uint32_t mine = place("cmine", 24, 24), works = place("steel", 24, 34);
    // The station stands midway, five cells from the origin of each, so its radius of 8 takes in
    // both the mine and the works.
    const uint32_t s = placeStation(24, 29, 2);
    ASSERT_EQ(+getBuilding(mine)->linkCount, 1);
    ASSERT_EQ(+getBuilding(works)->linkCount, 1);
    addCargoLoadAtBuilding(mine, 18);
    // Cleared so that the flags checked below can only come from the weekly pass.
    std::memset(getStation(s)->supplied, 0, sizeof getStation(s)->supplied);
    runWeeklyUpdate();
    const Station* st = getStation(s);
    EXPECT_EQ(+st->supplied[18], 1);
    EXPECT_FLOAT_EQ(+st->supplyRate[18], 2.0f) << "the mine's raw slot";
    EXPECT_EQ(+st->waiting[18], 1);
    EXPECT_EQ(+st->demanded[18], 1);
    EXPECT_EQ(+st->demanded[27], 1);
    EXPECT_EQ(+st->supplied[6], 1) << "the works' output, made from deliveries";
    EXPECT_FLOAT_EQ(+st->supplyRate[6], 3.0f) << "at the lowest difficulty a steel works' lead slot makes 3";
    // Nothing has been delivered to the works, so once this setting is above 0 its output rate
    // falls from 3 to 0.
    g_gameState.difficulty[6] = 1;
    runWeeklyUpdate();
    EXPECT_FLOAT_EQ(+getStation(s)->supplyRate[6], 0.0f) << "above it converters make only from deliveries";
}
