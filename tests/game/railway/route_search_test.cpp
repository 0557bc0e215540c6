/*
 * Exercises the route search over laid track, and the open list against a reference queue. A test
 * lays track, calls run or findRouteFull, and reads the shared ring back through slotsOf or
 * cellsOf, oldest slot first. The search appends to a ring that is already allocated, so a test
 * that inspects a fresh path frees the ring before searching again. Company, territory, scenario
 * and track options are set before the lay or run call they affect, and the fixture resets the
 * search state, track options and world options afterwards.
 */
#include "railway/track_laying.h"
// The RUN-mode route search on track laid by hand on the fixture's 16 x 12 map, through the core's own
// track calls.
#include "economy/economy_records.h"
#include "railway/route_open_list.h"
#include "railway/route_search.h"
#include "sim/new_world.h"
#include "world/terrain_tables.h"

#include "engine/bucket_queue.h"
#include "game/world_fixture.h"
#include "railway/railway_records.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Directions run clockwise from north in eighths, with y growing southwards. The opposite of d is
// (d + 4) & 7: direction 1 is (1, -1) and its opposite 5 is (-1, 1).
constexpr int8_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct Cell {
    int32_t x, y;
    bool operator==(const Cell&) const = default;
};

// Only single steps have a direction. A zero step gives -1, which lay uses to reject a corner that
// is repeated.
int32_t directionOf(int32_t dx, int32_t dy) {
    for (int32_t d = 0; d < 8; ++d)
        if (kDx[d] == dx && kDy[d] == dy) return d;
    return -1;
}

int32_t sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// One search's answer as the ring shows it.
struct Slot {
    // Back is the side the train came in from and forward the side it leaves by, so back 6 with
    // forward 2 is a train going east. Flags are kept raw: in the paths below 0x1 marks the first
    // slot and a slot where the train turns back, and 0x9 the last slot.
    int32_t x, y, back, forward, flags;
    bool operator==(const Slot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Slot& s) {
    return os << "(" << s.x << "," << s.y << " b" << s.back << " f" << s.forward << " #" << s.flags << ")";
}

std::vector<Slot> slotsOf(const RoutePath& ring) {
    std::vector<Slot> out;
    for (int32_t i = ring.count - 1; i >= 0; --i) {
        // Head is the index of the newest slot, so the walk starts count - 1 slots behind it and
        // may cross the array's end. With capacity 32, head 2 and count 5 it visits 30, 31, 0, 1,
        // 2.
        const int32_t s = (ring.head - i + ring.capacity) % ring.capacity;
        out.push_back({ring.x[s], ring.y[s], ring.backDir[s], ring.forwardDir[s], ring.flags[s]});
    }
    return out;
}

std::vector<Cell> cellsOf(const RoutePath& ring) {
    std::vector<Cell> out;
    for (const Slot& s : slotsOf(ring))
        out.push_back({s.x, s.y});
    return out;
}

// Tests use this on one cell that only one of two competing lines passes, which tells the chosen
// way without comparing the whole path.
bool contains(const std::vector<Cell>& cells, Cell c) {
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}

class RouteSearchTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        resetRouteSearchState();
    }
    void TearDown() override {
        freeRouteResult(&ring);
        resetRouteSearchState();
        g_trackOptions = {};
        g_worldOptions = {};
        WorldTest::TearDown();
    }

    // Lays track along straight or diagonal runs between the corners, both ends of each step, as the
    // track layer does.
    void lay(std::initializer_list<Cell> corners, uint32_t owner = 1) {
        const Cell* prev = nullptr;
        for (const Cell& c : corners) {
            if (prev) {
                Cell at = *prev;
                // Each run must be straight or exactly diagonal, because the loop below ends only
                // on landing at the corner. From (2, 6) to (5, 3) the signs are (1, -1), which is
                // direction 1, taken three times.
                const int32_t d = directionOf(sign(c.x - at.x), sign(c.y - at.y));
                ASSERT_GE(d, 0);
                while (!(at == c)) {
                    const Cell next{at.x + kDx[d], at.y + kDy[d]};
                    // A piece holds one bit for each direction. A step in direction 1 sets 0x02 on
                    // the cell it leaves and 0x20 on the cell it enters, so the joint can be
                    // driven both ways.
                    MapCell::addTrackPiece(cellAt(at.x, at.y), uint8_t(1u << d), 0, false, owner, true);
                    MapCell::addTrackPiece(cellAt(next.x, next.y), uint8_t(1u << ((d + 4) & 7)), 0, false,
                                           owner, true);
                    at = next;
                }
            }
            prev = &c;
        }
    }

    // The start direction is the side behind the train, not the way it heads: 6 makes it leave
    // eastwards. The ring is not freed here, so a second call appends to the first path.
    bool run(Cell from, Cell to, int32_t startDir = kAnyDirection, uint32_t company = 0,
             bool electricOnly = false, bool avoidMarked = false) {
        return findRouteFull(from.x, from.y, to.x, to.y, &ring, 32, false, false, &cellCount, startDir,
                             kAnyDirection, company, nullptr, nullptr, false, nullptr, electricOnly,
                             avoidMarked, nullptr);
    }

    // A company as a scenario's start sets it up, rights and all.
    uint32_t startedCompany(uint32_t chairman = 0) {
        const uint32_t id = addCompany(chairman);
        Company::initTerritoryAccess(getCompany(id));
        return id;
    }

    // The station record, the cell's station flag and the cell's object entry are all set, so the
    // cell and the record agree about the station.
    uint32_t markedStationAt(Cell c) {
        const uint32_t id = addStation(0, uint32_t(c.x), uint32_t(c.y));
        getStation(id)->passageMark = 1;
        MapCell* cell = cellAt(c.x, c.y);
        cell->flags |= kCellStation;
        insertCellObject(cell, kCellObjectStation, id);
        return id;
    }

    RoutePath ring;
    int32_t cellCount = -1;
};

TEST_F(RouteSearchTest, StartEqualToGoalLeavesTurnsBackAndReturns) {
    lay({{2, 5}, {8, 5}});
    ASSERT_TRUE(run({5, 5}, {5, 5}));
    // Three cells but four slots: the turning cell (6, 5) takes one slot for arriving and one for
    // leaving, and is counted once.
    EXPECT_EQ(cellCount, 3);
    // Both ways out cost the same; the newest of equal costs leaves first, so every run takes the east.
    const std::vector<Slot> golden = {
        {5, 5, 6, 2, 0x1}, {6, 5, 6, 2, 0x1}, {6, 5, 2, 6, 0x0}, {5, 5, 2, 6, 0x9}};
    EXPECT_EQ(slotsOf(ring), golden);
    EXPECT_EQ(ring.capacity, kTrainPathSlots);

    EXPECT_FALSE(findRoute(1, 1, 5, 5)) << "a start without track";
    EXPECT_FALSE(findRoute(5, 5, 1, 1)) << "a goal the track never reaches";
    EXPECT_TRUE(findRoute(2, 5, 8, 5));
}

TEST_F(RouteSearchTest, ADeadEndIsPassedOnlyByTurningBack) {
    // The junction at (6, 6) lets a train from the west turn north-east; one from the east must go on
    // to the stub, turn back there and take the junction again.
    lay({{4, 6}, {12, 6}});
    lay({{6, 6}, {9, 3}});
    // With its back to the east the train heads west. It passes the junction to (5, 6), turns
    // there, and comes back to (6, 6) from the west, where the branch is only an eighth turn away.
    ASSERT_TRUE(run({10, 6}, {9, 3}, /*startDir=*/2));
    const std::vector<Slot> golden = {{10, 6, 2, 6, 0x1}, {9, 6, 2, 6, 0},  {8, 6, 2, 6, 0},
                                      {7, 6, 2, 6, 0},    {6, 6, 2, 6, 0},  {5, 6, 2, 6, 0x1},
                                      {5, 6, 6, 2, 0},    {6, 6, 6, 1, 0},  {7, 5, 5, 1, 0},
                                      {8, 4, 5, 1, 0},    {9, 3, 5, 1, 0x9}};
    EXPECT_EQ(slotsOf(ring), golden);
    EXPECT_EQ(cellCount, 10);
}

TEST_F(RouteSearchTest, CostsChooseTheWay) {
    const uint32_t own = startedCompany(), other = startedCompany();
    // A short line of the other company and a longer one of our own around it.
    lay({{2, 6}, {12, 6}}, other);
    // Laid second on purpose: the shared ends (2, 6) and (12, 6) stay with the company that laid
    // them first, which the foreign cell count below relies on.
    lay({{2, 6}, {5, 3}, {9, 3}, {12, 6}}, own);
    g_routeObserver.company = own;
    ASSERT_TRUE(run({2, 6}, {12, 6}, kAnyDirection, own));
    EXPECT_TRUE(contains(cellsOf(ring), {7, 3})) << "own track at 2/3 beats foreign at 6/9";
    EXPECT_EQ(g_routeObserver.pathCells, cellCount);
    EXPECT_EQ(g_routeObserver.foreignCells, 2) << "the two ends were laid by the other company";
    g_routeObserver.company = 0;
    freeRouteResult(&ring);
    // Without a company the straight line costs 10 x 2 = 20. The way round costs 3 x 3 + 4 x 2 + 3
    // x 3 = 26, so it wins only when the straight line is foreign.
    ASSERT_TRUE(run({2, 6}, {12, 6}));
    EXPECT_TRUE(contains(cellsOf(ring), {7, 6})) << "without a company all track is alike";

    struct Step {
        uint32_t company;
        int32_t d, prevDir, cost;
    } const steps[] = {
        {0, 2, 2, 2},      {0, 3, 3, 3},   {own, 2, 2, 2}, {other, 2, 2, 6}, {other, 3, 3, 9},
        {other, 3, 7, 27}, {own, 6, 2, 6}, {0, 5, 1, 9},   {own, 1, 2, 3},
    };
    // A straight step costs 2 and a diagonal 3. Foreign track triples that, and so does turning
    // back, while an eighth turn is free. A foreign diagonal taken in reverse is therefore 3 x 3 x
    // 3 = 27.
    for (const Step& s : steps)
        EXPECT_EQ(routeStepCost(s.company, 4, 4, s.d, s.prevDir), s.cost)
            << "company " << s.company << " d " << s.d << " prev " << s.prevDir;
}

TEST_F(RouteSearchTest, ElectricOnlyKeepsToElectrifiedTrack) {
    lay({{2, 6}, {12, 6}});
    // The option applies to track laid from here on, so only the second line is electrified, along
    // with the two end cells it shares with the first.
    g_trackOptions.electrify = 1;
    lay({{2, 6}, {5, 3}, {9, 3}, {12, 6}});
    EXPECT_TRUE(run({2, 6}, {12, 6}, kAnyDirection, 0, /*electricOnly=*/true));
    EXPECT_TRUE(contains(cellsOf(ring), {7, 3}));
    EXPECT_FALSE(contains(cellsOf(ring), {7, 6}));
    EXPECT_FALSE(run({2, 6}, {7, 6}, kAnyDirection, 0, true)) << "an unelectrified goal";
    EXPECT_TRUE(run({2, 6}, {7, 6}));
}

TEST_F(RouteSearchTest, MarkedStationsAreAvoidedOnlyUnderTheSpecialCargoRule) {
    const uint32_t human = startedCompany(addPlayer()), computer = startedCompany(addPlayer());
    getPlayer(getCompany(human)->controllingPlayer)->human = 1;
    lay({{2, 6}, {12, 6}});
    lay({{2, 6}, {5, 3}, {9, 3}, {12, 6}});
    markedStationAt({7, 6});
    struct Case {
        bool rule;
        uint32_t company;
        bool avoid;
        bool detour;
    } const cases[] = {
        {false, 0, true, false},       {true, 0, true, true},       {true, human, true, true},
        {true, computer, true, false}, {true, human, false, false},
    };
    // The straight line is the cheaper one, so a detour shows that the station was avoided. That
    // takes the scenario rule, the caller's flag, and a company that is absent or
    // human-controlled; the computer's company drives straight through.
    for (const Case& c : cases) {
        g_scenario.specialCargo = c.rule;
        freeRouteResult(&ring);
        ASSERT_TRUE(run({2, 6}, {12, 6}, kAnyDirection, c.company, false, c.avoid));
        EXPECT_EQ(contains(cellsOf(ring), {7, 3}), c.detour) << "rule " << c.rule << " company " << c.company;
    }
    g_scenario.specialCargo = true;
    EXPECT_FALSE(run({2, 6}, {7, 6}, kAnyDirection, human, false, true)) << "a marked goal";
    EXPECT_TRUE(run({7, 6}, {12, 6}, /*startDir=*/6, human, false, true))
        << "a train on a marked station leaves";
}

TEST_F(RouteSearchTest, RunRightsRefuseATerritoryAndLetWaterPass) {
    const uint32_t company = startedCompany();
    Company* books = getCompany(company);
    books->trainRightsEverywhere = 0; // territory 2 withholds the run right
    books->territories[1].access = 1;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            cellAt(x, y)->territory = uint8_t(y >= 5 && x >= 6 && x <= 8 ? 2 : 1);
    lay({{2, 6}, {12, 6}});
    lay({{2, 6}, {5, 3}, {9, 3}, {12, 6}});

    ASSERT_TRUE(run({2, 6}, {12, 6}, kAnyDirection, company));
    EXPECT_TRUE(contains(cellsOf(ring), {7, 3})) << "territory 2 withholds the run right";
    for (int32_t x = 6; x <= 8; ++x)
        cellAt(x, 6)->tile = uint16_t(firstPlainTile(kWaterType) << 6); // water
    freeRouteResult(&ring);
    ASSERT_TRUE(run({2, 6}, {12, 6}, kAnyDirection, company));
    EXPECT_TRUE(contains(cellsOf(ring), {7, 6})) << "water passes";

    EXPECT_FALSE(run({2, 6}, {7, 7}, kAnyDirection, company)) << "a goal without the right";
    books->trainRightsEverywhere = 1;
    // One cell of the straight line becomes land again, so the line can no longer pass on water
    // alone and the next search depends on the right.
    cellAt(7, 6)->tile = 0;
    freeRouteResult(&ring);
    ASSERT_TRUE(run({2, 6}, {12, 6}, kAnyDirection, company));
    EXPECT_TRUE(contains(cellsOf(ring), {7, 6})) << "rights everywhere: no territory is checked";
}

TEST_F(RouteSearchTest, AppendingTakesWhatFitsAndTheNextCallContinues) {
    lay({{1, 2}, {13, 2}, {14, 3}, {14, 8}, {13, 9}, {1, 9}});
    // The line has 13 + 6 + 13 = 32 cells and no turn back, so the whole path just fits the ring
    // and gives one slot for each cell.
    ASSERT_TRUE(run({1, 2}, {1, 9}, 6));
    const std::vector<Slot> whole = slotsOf(ring);
    ASSERT_EQ(int32_t(whole.size()), cellCount);
    freeRouteResult(&ring);

    // Five slots at a time, as a train whose ring drains: each call starts where the ring's head is,
    // with its back direction, and leaves that cell out.
    RoutePath::allocate(&ring, kTrainPathSlots);
    // Only five slots stay free. Starting at head 7, the appended slots pass the end of the array
    // before the goal is reached, so wrapping is covered too.
    ring.count = kTrainPathSlots - 5;
    ring.head = 7;
    int32_t startX = 1, startY = 2, startDir = 6, calls = 0;
    std::vector<Cell> walked = {{1, 2}};
    bool omit = false, startFree = false;
    while (!(walked.back() == Cell{1, 9}) && calls++ < 20) {
        int32_t n = 0;
        ASSERT_TRUE(findRouteFull(startX, startY, 1, 9, &ring, 5, false, omit, &n, startDir, kAnyDirection, 0,
                                  nullptr, nullptr, startFree, nullptr, false, false, nullptr));
        const int32_t written = std::min(5, n);
        EXPECT_EQ(ring.count, kTrainPathSlots - 5 + written) << "only the free slots are written";
        const std::vector<Slot> slots = slotsOf(ring);
        // Only the newest slots belong to this call; those before them are filler or were driven
        // already. A cell equal to the last one walked is not added twice.
        for (size_t i = slots.size() - size_t(written); i < slots.size(); ++i)
            if (!(walked.back() == Cell{slots[i].x, slots[i].y})) walked.push_back({slots[i].x, slots[i].y});
        EXPECT_EQ(slots.back().flags & 0x9, 0x9) << "a search's last slot";
        startX = ring.x[ring.head];
        startY = ring.y[ring.head];
        startDir = ring.backDir[ring.head];
        startFree = ring.flags[ring.head] & 0x9;
        omit = true;
        // Lowering the count without moving the head drops the oldest slots, which makes five free
        // again and keeps the head as the next start.
        ring.count -= written; // the train drives through what it was given
    }
    std::vector<Cell> expected;
    for (const Slot& s : whole)
        expected.push_back({s.x, s.y});
    EXPECT_EQ(walked, expected);
}

TEST_F(RouteSearchTest, EqualPathsResolveTheSameWayEveryTime) {
    // A diamond: two mirror-image ways of equal cost between (2, 6) and (10, 6).
    lay({{2, 6}, {4, 6}, {5, 5}, {7, 5}, {8, 6}, {10, 6}});
    lay({{4, 6}, {5, 7}, {7, 7}, {8, 6}});
    const std::vector<Slot> golden = {{2, 6, 6, 2, 0x1}, {3, 6, 6, 2, 0}, {4, 6, 6, 1, 0},
                                      {5, 5, 5, 2, 0},   {6, 5, 6, 2, 0}, {7, 5, 6, 3, 0},
                                      {8, 6, 7, 2, 0},   {9, 6, 6, 2, 0}, {10, 6, 6, 2, 0x9}};
    // Repeating the search shows that nothing left over from one run changes how the next breaks
    // the tie.
    for (int i = 0; i < 3; ++i) {
        freeRouteResult(&ring);
        ASSERT_TRUE(run({2, 6}, {10, 6}));
        EXPECT_EQ(slotsOf(ring), golden) << "run " << i;
    }
}

TEST_F(RouteSearchTest, BadInputFailsCleanly) {
    lay({{2, 5}, {8, 5}});
    EXPECT_FALSE(findRoute(-1, 5, 8, 5));
    EXPECT_FALSE(findRoute(2, 5, 16, 5));
    EXPECT_FALSE(findRoute(2, 12, 8, 5));
    EXPECT_FALSE(run({2, 5}, {8, 5}, 8)) << "a direction beyond 7";

    // A ring read from a file with its counters beyond its slots is left as it is.
    struct Counters {
        // The slots are 0 to 31 and the count may be 0 to 32, so each pair breaks at least one
        // bound or joins a head of -1 to a nonzero count.
        int32_t head, count;
    } const bad[] = {{32, 1}, {-2, 0}, {3, 33}, {3, -1}, {-1, 4}};
    for (const Counters& c : bad) {
        RoutePath::allocate(&ring, kTrainPathSlots);
        ring.head = c.head;
        ring.count = c.count;
        EXPECT_FALSE(run({2, 5}, {8, 5})) << c.head << " " << c.count;
        EXPECT_EQ(ring.head, c.head);
        EXPECT_EQ(ring.count, c.count);
    }
    // The counters are valid this time, so the refusal must come from the x array being shorter
    // than the capacity.
    ring.x.resize(5);
    ring.head = 0;
    ring.count = 0;
    EXPECT_FALSE(run({2, 5}, {8, 5})) << "arrays shorter than the capacity";

    freeRouteResult(&ring);
    freeRouteResult(&ring);
    freeRouteResult(nullptr);
    EXPECT_EQ(ring.allocated, 0);
    EXPECT_TRUE(run({2, 5}, {8, 5})) << "a freed ring is allocated again";
    EXPECT_EQ(ring.count, 7);
}

TEST_F(RouteSearchTest, MoreThan65535NodesNeitherWrapNorCrash) {
    // Eight-way pieces on every cell inside a bare border: 65025 pieces, and the border's cells are
    // reached as dead ends, so the search records 66049 cells before it reaches the far corner.
    constexpr int32_t kSide = 257;
    createNewWorld(kSide, kSide);
    for (int32_t y = 1; y < kSide - 1; ++y)
        for (int32_t x = 1; x < kSide - 1; ++x)
            MapCell::addTrackPiece(cellAt(x, y), 0xFF, 0, false, 0, false);
    int32_t cells = 0;
    ASSERT_TRUE(findRouteFull(1, 1, kSide - 2, kSide - 2, &ring, 32, false, false, &cells, kAnyDirection,
                              kAnyDirection, 0, nullptr, nullptr, false, nullptr, false, false, nullptr));
    EXPECT_EQ(cells, kSide - 2) << "the diagonal";
    // The first 32 cells of the diagonal run from (1, 1) to (32, 32). The last slot written
    // carries 0x9 even though the path goes on.
    EXPECT_EQ(slotsOf(ring).back(), (Slot{32, 32, 7, 3, 0x9})) << "the ring takes its 32 slots";
    EXPECT_FALSE(findRouteFull(1, 1, 0, 0, nullptr, 0, false, false, nullptr, kAnyDirection, 1, 0, nullptr,
                               nullptr, false, nullptr, false, false, nullptr))
        << "a goal direction no arrival has: the whole map is searched";
}

// The open list against the engine's queue: the same entries leave in the same order.
TEST(RouteOpenList, TakesEntriesInTheBucketQueuesOrder) {
    std::mt19937 rng(7);
    BucketQueue queue;
    queue.init(13, 1000, 1000, 4, 1000);
    RouteOpenList list;
    list.clear();
    uint32_t serial = 0, last = 1;
    // Puts the same entry into both queues. The serial is unique, so entries of equal cost can
    // still be told apart; the list carries it split, low half in x and high half in y.
    auto push = [&](uint32_t cost) {
        uint8_t rec[13] = {};
        std::memcpy(rec, &cost, 4);
        std::memcpy(rec + 6, &serial, 4);
        queue.insert(rec);
        list.push(RouteOpenEntry{cost, 0, uint16_t(serial), uint16_t(serial >> 16), 0, 0, 0});
        ++serial;
    };
    for (int i = 0; i < 4; ++i)
        push(1 + rng() % 8);
    for (int step = 0; step < 20000 && list.size(); ++step) {
        // The search may start at the last cost taken because no later push is cheaper than that.
        const uint16_t slot = queue.firstFrom(last);
        ASSERT_NE(slot, 0);
        uint32_t key, want;
        std::memcpy(&key, queue.at(slot), 4);
        std::memcpy(&want, queue.at(slot) + 6, 4);
        queue.remove(slot);
        RouteOpenEntry got;
        ASSERT_TRUE(list.pop(&got));
        ASSERT_EQ(uint32_t(got.x) | uint32_t(got.y) << 16, want) << "step " << step;
        ASSERT_EQ(got.cost, key);
        last = key;
        // Costs well beyond the first window make the list regroup.
        const int n = step < 15000 ? int(rng() % 3) : 0;
        // A quarter of the draws repeat the current cost to force ties. The rest add up to 27, or
        // up to 199 on every 500th step. From step 15000 nothing is pushed, so the list can drain.
        for (int k = 0; k < n; ++k)
            push(key + (rng() % 4 == 0 ? 0 : rng() % (step % 500 == 0 ? 200 : 28)));
    }
    EXPECT_EQ(list.size(), 0u);
}

} // namespace
