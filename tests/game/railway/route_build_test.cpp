// The BUILD-mode route search and the step rules of new track, on hand-set cells of the fixture's
// 16 x 12 map (and a long map for the path limit).
#include "economy/economy_records.h"
#include "railway/city_station_site.h"
#include "railway/route_search.h"
#include "sim/new_world.h"
#include "world/terrain_tables.h"
#include "world/track_options.h"

#include "game/world_fixture.h"
#include "railway/railway_records.h"
#include "world/world_create.h"

#include <vector>

namespace {

struct Slot {
    int32_t x, y, bridge, water;
    bool operator==(const Slot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Slot& s) {
    return os << "(" << s.x << "," << s.y << " k" << s.bridge << " w" << s.water << ")";
}

std::vector<Slot> slotsOf(const RoutePath& ring) {
    std::vector<Slot> out;
    for (int32_t i = ring.count - 1; i >= 0; --i) {
        const int32_t s = (ring.head - i + ring.capacity) % ring.capacity;
        out.push_back({ring.x[s], ring.y[s], (ring.flags[s] >> kPathBridgeShift) & 15,
                       (ring.flags[s] >> kPathWaterShift) & 3});
    }
    return out;
}

class RouteBuildTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        resetRouteSearchState();
    }
    void TearDown() override {
        freeRouteResult(&ring);
        resetRouteSearchState();
        g_worldOptions = {};
        WorldTest::TearDown();
    }

    bool build(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t company = 0,
               int32_t* newTrack = nullptr, int32_t startDir = kAnyDirection) {
        freeRouteResult(&ring);
        return findRouteFull(x0, y0, x1, y1, &ring, 9999, true, false, &cellCount, startDir, kAnyDirection,
                             company, &price, &second, false, nullptr, false, false, newTrack);
    }

    static void river(int32_t x, int32_t y) { cellAt(x, y)->tile |= kTileRiver; }
    static void water(int32_t x, int32_t y) {
        cellAt(x, y)->tile = uint16_t(firstPlainTile(kWaterType) << 6);
    }
    static void building(int32_t x, int32_t y) { cellAt(x, y)->content |= kCellBuilding; }
    static void piece(int32_t x, int32_t y, uint8_t bits, uint32_t owner = 0) {
        MapCell::addTrackPiece(cellAt(x, y), bits, 0, false, owner, true);
    }

    uint32_t humanCompany() {
        const uint32_t player = addPlayer();
        getPlayer(player)->human = 1;
        const uint32_t id = addCompany(player);
        Company::initTerritoryAccess(getCompany(id));
        return id;
    }

    RoutePath ring;
    int32_t cellCount = -1;
    double price = -1, second = -1;
};

TEST_F(RouteBuildTest, BearingCostsFavourTheGoalAndLevelOpenGroundGivesAStraightLine) {
    // Goal due east, cells without track (10 + 10) and no turn.
    const int32_t bearing[8] = {65, 59, 20, 59, 65, 170, 200, 170};
    for (int32_t d = 0; d < 8; ++d)
        EXPECT_EQ(routeBuildStepCost(0, 2, 5, 12, 5, 6, 5, d, d), bearing[d] + 20) << "direction " << d;
    EXPECT_EQ(routeBuildStepCost(0, 2, 5, 12, 5, 6, 5, 2, 1), 20 + 20 + 15) << "a turn";
    piece(6, 5, 0x44, 0);
    piece(7, 5, 0x44, 0);
    EXPECT_EQ(routeBuildStepCost(0, 2, 5, 12, 5, 6, 5, 2, 2), 20) << "along track";

    g_trackOptions.single = 0; // priced as double track, as an operation laying it sets
    ASSERT_TRUE(build(2, 5, 12, 5));
    EXPECT_EQ(cellCount, 11);
    const std::vector<Slot> slots = slotsOf(ring);
    ASSERT_EQ(slots.size(), 11u);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(slots[i], (Slot{2 + i, 5, 0, 0}));
    EXPECT_EQ(ring.capacity, 11) << "a ring the search allocates holds the whole line";
    // Double track: 1.5 B (B = 2000) each new direction; the two cells of single track already laid
    // along the line cost B a direction, half of it the second price.
    EXPECT_EQ(price, 3000.0 + 7 * 6000 + 2 * 4000 + 3000);
    EXPECT_EQ(second, 4 * 1000.0);

    // Without a ring and with only the price asked, the search still prices a private ring.
    double total = -1;
    EXPECT_TRUE(findRouteFull(2, 5, 12, 5, nullptr, 9999, true, false, nullptr, kAnyDirection, kAnyDirection,
                              0, &total, nullptr, false, nullptr, false, false, nullptr));
    EXPECT_EQ(total, price);
}

TEST_F(RouteBuildTest, SteepGroundDuringTheComputerPassCostsBeyondTheCeiling) {
    // Every second corner column 40 units up: each step climbs or falls 40.
    for (int32_t cy = 0; cy <= g_mapHeight; ++cy)
        for (int32_t cx = 0; cx <= g_mapWidth; ++cx)
            cornerAt(cx, cy)->height = int16_t(cx % 2 ? 40 : 0);
    EXPECT_EQ(routeBuildStepCost(0, 2, 5, 12, 5, 6, 5, 2, 2), 40) << "outside the pass heights are free";
    ASSERT_TRUE(build(2, 5, 12, 5));
    g_worldOptions.computerPass = 1;
    EXPECT_EQ(routeBuildStepCost(0, 2, 5, 12, 5, 6, 5, 2, 2), 40 * 1600 / 64);
    EXPECT_FALSE(build(2, 5, 12, 5)) << "ten steps of 1000 are beyond (10 + 5) x 240";
    // The penalty saturates instead of wrapping.
    for (int32_t cy = 0; cy <= g_mapHeight; ++cy)
        for (int32_t cx = 0; cx <= g_mapWidth; ++cx)
            cornerAt(cx, cy)->height = int16_t(cx % 2 ? 510 : -255);
    EXPECT_GT(routeBuildStepCost(0, 2, 5, 12, 5, 6, 5, 2, 2), 0);
}

TEST_F(RouteBuildTest, RiversAreCrossedOnBridges) {
    for (int32_t y = 0; y < g_mapHeight; ++y)
        river(7, y);
    ASSERT_TRUE(build(2, 5, 12, 5));
    std::vector<Slot> slots = slotsOf(ring);
    ASSERT_EQ(slots.size(), 11u);
    EXPECT_EQ(slots[4], (Slot{6, 5, 1, 0}));
    EXPECT_EQ(slots[5], (Slot{7, 5, 2, 0}));
    EXPECT_EQ(slots[6], (Slot{8, 5, 3, 0}));
    EXPECT_EQ(slots[7], (Slot{9, 5, 0, 0}));

    EXPECT_FALSE(isTrackStepAllowed(7, 5, 2, 2, false, false, 0, 0)) << "a river cell off a bridge";
    EXPECT_FALSE(isTrackStepAllowed(7, 5, 0, 0, false, false, 2, 0)) << "along the river";
    EXPECT_EQ(bridgeKind(6, 6, 1), 6);
    EXPECT_EQ(bridgeKind(7, 5, 1), 4);
    EXPECT_FALSE(isTrackStepAllowed(7, 5, 1, 1, false, false, 4, 0))
        << "a straight river is crossed straight";

    // A goal in the middle of the bridge: only on a track cell.
    EXPECT_FALSE(build(2, 5, 7, 5));
    piece(7, 5, 0x44);
    EXPECT_TRUE(build(2, 5, 7, 5));
}

TEST_F(RouteBuildTest, ARiverCornerIsPassedDiagonallyOnOneSide) {
    // The river comes from the north to (7, 5) and turns east.
    for (int32_t y = 0; y <= 5; ++y)
        river(7, y);
    for (int32_t x = 8; x < g_mapWidth; ++x)
        river(x, 5);
    EXPECT_EQ(cellRiverDirections(7, 5), 0x05);
    EXPECT_EQ(cellRiverDirections(7, 3), 0x11);
    EXPECT_EQ(cellRiverDirections(3, 3), 0);
    struct Row {
        int32_t x, y, d, kind;
        bool allowed;
    } const rows[] = {
        {7, 5, 1, 4, true},  // across the corner to its inside: the 4-5 bridge
        {8, 4, 5, 6, true},  // from the inside onto the corner: the 6-7 bridge starts on land
        {7, 5, 5, 7, true},  // the 6-7 bridge leaves the corner to the outside
        {7, 5, 3, 4, false}, // along the east arm
        {7, 5, 7, 4, false}, // along the north arm
        {7, 5, 2, 2, false}, // a corner takes no straight step
        {6, 6, 1, 0, true},  // from the outside onto the corner, whose own step is the 4-5 bridge
    };
    for (const Row& row : rows) {
        EXPECT_EQ(bridgeKind(row.x, row.y, row.d), row.kind) << row.x << "," << row.y << " d" << row.d;
        EXPECT_EQ(isTrackStepAllowed(row.x, row.y, row.d, row.d, false, false, row.kind, 0), row.allowed)
            << row.x << "," << row.y << " d" << row.d;
    }
}

TEST_F(RouteBuildTest, WaterBuildingsAndStationsRefuseSteps) {
    water(8, 5);
    const struct {
        int32_t x, y, d, kind;
    } kinds[] = {{8, 5, 2, 2}, {7, 5, 2, 1}, {9, 5, 2, 3}, {5, 5, 2, 0}, {0, 0, 6, 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(waterCrossingKind(k.x, k.y, k.d), k.kind) << k.x << "," << k.y;
    EXPECT_FALSE(isTrackStepAllowed(7, 5, 2, 2, false, false, 0, 0)) << "onto water without a crossing";
    EXPECT_TRUE(isTrackStepAllowed(7, 5, 2, 2, false, false, 0, 1));
    EXPECT_TRUE(isTrackStepAllowed(8, 5, 2, 2, false, false, 0, 2));
    EXPECT_FALSE(build(8, 5, 12, 5)) << "a line never starts on water";

    building(9, 9);
    EXPECT_FALSE(isTrackStepAllowed(8, 9, 2, 2, false, false, 0, 0)) << "into a building";
    EXPECT_FALSE(build(2, 9, 9, 9)) << "nor ends on one";
    building(4, 2);
    // A diagonal past a building's cell needs the cell's own track to hold both directions.
    EXPECT_FALSE(isTrackStepAllowed(3, 2, 3, 3, false, false, 0, 0));
    piece(3, 2, 0x88);
    EXPECT_TRUE(isTrackStepAllowed(3, 2, 3, 3, false, false, 0, 0));

    cellAt(10, 8)->subtype |= kCellRoad;
    cellAt(11, 8)->subtype |= kCellRoad;
    EXPECT_FALSE(isTrackStepAllowed(10, 8, 2, 2, false, false, 0, 0)) << "both cells forbid crossings";
    EXPECT_TRUE(isTrackStepAllowed(10, 8, 4, 4, false, false, 0, 0));

    // A station cell is passed only along its track's axis.
    piece(12, 3, 0x44);
    cellAt(12, 3)->flags |= kCellStation;
    EXPECT_TRUE(isTrackStepAllowed(11, 3, 2, 2, false, false, 0, 0));
    EXPECT_FALSE(isTrackStepAllowed(12, 2, 4, 4, false, false, 0, 0));
    EXPECT_FALSE(isTrackStepAllowed(12, 3, 0, 0, false, false, 0, 0));
    ASSERT_TRUE(build(12, 1, 12, 6));
    for (const Slot& s : slotsOf(ring))
        EXPECT_FALSE(s.x == 12 && s.y == 3) << "the line goes round the station";
}

TEST_F(RouteBuildTest, CompaniesUseCellsNearTheirOwnTrack) {
    const uint32_t human = humanCompany(), computer = addCompany();
    piece(3, 3, 0x44, human);
    piece(10, 3, 0x44, computer);
    piece(5, 4, 0x44, computer);
    getCompany(human)->trackCells = 1;
    const struct {
        uint32_t company;
        int32_t x, y;
        bool usable;
    } rows[] = {
        {0, 9, 9, true},        // no company
        {computer, 9, 9, true}, // the computer opponents build anywhere
        {human, 3, 3, true},    // own track
        {human, 5, 4, true},    // foreign track with own track within two cells
        {human, 10, 3, false},  // foreign track far from own
        {human, 4, 4, false},   // no track
        {human, -1, 3, true},   // off the map
    };
    for (const auto& row : rows)
        EXPECT_EQ(canCompanyUseCell(row.company, row.x, row.y), row.usable) << row.x << "," << row.y;
    g_scenario.freeBuildingTrack = 1;
    EXPECT_TRUE(canCompanyUseCell(human, 10, 3)) << "the second free-building switch: any track";
    EXPECT_FALSE(canCompanyUseCell(human, 4, 4));
    g_scenario.freeBuilding = 1;
    EXPECT_TRUE(canCompanyUseCell(human, 4, 4)) << "both switches: anywhere";
    g_scenario.freeBuilding = g_scenario.freeBuildingTrack = 0;
    getCompany(human)->trackCells = 0;
    EXPECT_TRUE(canCompanyUseCell(human, 4, 4)) << "a company without track starts anywhere";

    getCompany(human)->trackCells = 1;
    EXPECT_FALSE(build(8, 8, 12, 8, human)) << "neither end near own track";
    EXPECT_TRUE(build(3, 3, 12, 8, human));
}

TEST_F(RouteBuildTest, TheTrackAllowanceLimitsNewTrack) {
    const uint32_t company = humanCompany();
    g_scenario.trackLimit = 1;
    getCompany(company)->trackAllowance = 5;
    int32_t newTrack = -1;
    EXPECT_FALSE(build(2, 5, 12, 5, company, &newTrack));
    EXPECT_TRUE(g_worldOptions.trackLimitReached);
    EXPECT_EQ(ring.allocated, 0) << "nothing is handed back";
    g_worldOptions.trackLimitReached = false;
    getCompany(company)->trackAllowance = 11;
    ASSERT_TRUE(build(2, 5, 12, 5, company, &newTrack));
    EXPECT_EQ(newTrack, 11);
    EXPECT_FALSE(g_worldOptions.trackLimitReached);
    EXPECT_TRUE(build(2, 5, 12, 5, company)) << "only a search that counts new track is limited";
}

// Walls across the search box, open at the top and the bottom in turn, make the line snake.
void snakeWalls(int32_t every) {
    for (int32_t x = every, k = 0; x < g_mapWidth - 8; x += every, ++k)
        for (int32_t y = 4; y <= 20; ++y)
            if (y != (k % 2 ? 20 : 4)) cellAt(x, y)->content |= kCellBuilding;
}

TEST_F(RouteBuildTest, ALineLongerThanItsBlocksFailsCleanly) {
    createNewWorld(4096, 24);
    snakeWalls(20);
    ASSERT_TRUE(build(2, 12, 4090, 12));
    EXPECT_LE(cellCount, 5000);
    EXPECT_EQ(ring.capacity, cellCount);

    createNewWorld(4096, 24);
    snakeWalls(10);
    uint32_t prices[5000];
    double total = -1;
    int32_t cells = -1;
    EXPECT_FALSE(findRouteFull(2, 12, 4090, 12, nullptr, 9999, true, false, &cells, kAnyDirection,
                               kAnyDirection, 0, &total, nullptr, false, prices, false, false, nullptr))
        << "over 5000 cells";
    EXPECT_EQ(total, -1.0);
    EXPECT_EQ(cells, -1);
    // The same search without asking for the path only answers whether the cells can be joined.
    EXPECT_TRUE(findRouteFull(2, 12, 4090, 12, nullptr, 9999, true, false, nullptr, kAnyDirection,
                              kAnyDirection, 0, nullptr, nullptr, false, nullptr, false, false, nullptr));
}

TEST_F(RouteBuildTest, AGivenStartDirectionStartsTheLineAlongIt) {
    ASSERT_TRUE(build(4, 5, 10, 5, 0, nullptr, 0)); // leave north-south at the start
    const std::vector<Slot> slots = slotsOf(ring);
    ASSERT_GE(slots.size(), 2u);
    EXPECT_EQ(slots[0], (Slot{4, 5, 0, 0}));
    EXPECT_EQ(slots[1].x, 4) << "the second cell lies north or south of the start";
    // A start direction that no step can take is any direction.
    building(4, 4);
    building(4, 6);
    ASSERT_TRUE(build(4, 5, 10, 5, 0, nullptr, 0));
    EXPECT_EQ(slotsOf(ring)[1], (Slot{5, 5, 0, 0}));
}

TEST_F(RouteBuildTest, TheStationSiteIsTheBestNearTheCentreAndTheFirstOnTies) {
    City city{};
    city.x = 8;
    city.y = 6;
    int32_t x = -1, y = -1, orientation = -1, size = -1;
    ASSERT_TRUE(City::findStationSite(&city, 0, 2, 0, 1, &x, &y, &orientation, &size));
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(orientation, 4);
    EXPECT_EQ(size, 1) << "the largest size found first keeps the site on the later ties";

    building(8, 6);
    ASSERT_TRUE(City::findStationSite(&city, 0, 2, 0, 0, &x, &y, &orientation, &size));
    EXPECT_EQ(x, 8) << "of the four cells one step out the first in row order wins";
    EXPECT_EQ(y, 5);
    EXPECT_EQ(size, 0);

    // Three cells behind (8, 5) the line cannot go on: the other free cell one step out wins ((7, 6)
    // and (9, 6) have the centre's building on their track).
    building(5, 5);
    ASSERT_TRUE(City::findStationSite(&city, 0, 2, 0, 0, &x, &y, &orientation, &size));
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 7);

    for (int32_t j = 2; j <= 10; ++j)
        for (int32_t i = 4; i <= 12; ++i)
            water(i, j);
    EXPECT_FALSE(City::findStationSite(&city, 0, 2, 0, 2, &x, &y, &orientation, &size));
}

} // namespace
