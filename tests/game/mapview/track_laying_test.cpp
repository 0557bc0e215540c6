// Laying track: cell prices, the lay-track command and its checks, previews that leave the world as
// they found it, earthworks, the allowance, the drag's snapping and the release short of money.
#include "../world_fixture.h"

#include "../railway/train_fixture.h"
#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "engine/language.h"
#include "mapview/cell_pictures.h"
#include "mapview/cell_region.h"
#include "mapview/map_camera.h"
#include "mapview/map_projection.h"
#include "mapview/map_view.h"
#include "mapview/mark_drain.h"
#include "mapview/track_pictures.h"
#include "mapview/track_tool.h"
#include "railway/bulldozing.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "sim/calendar.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "world/terrain_heights.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"
#include "world/world_hash.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Most tests build a LayTrackCommand and run it with executeGameCommand, or ask requestBuildTrack
// for a preview, then read track masks, cash, corner heights and the world hash. Laying changes
// the shared world, while a preview may only fill this machine's own preview state, which the hash
// comparisons check. The train tests run a timetable by the hour, double the track under a
// standing or running train and compare its place, path and reservations. The last tests cover the
// drag: its start direction, its snapped end and its release. Laying, tool, route and terrain
// state is global, so the fixtures reset it after each test.
class TrackLayingTest : public WorldTest {
  protected:
    uint32_t company = 0;
    // The world is emptied and created before the company is added, since the company is part of
    // that world. Track rights everywhere and 1e7 of cash keep both from being the reason an order
    // is refused; tests about money lower the cash themselves.
    void SetUp() override {
        WorldTest::SetUp();
        resetWorldState();
        createNewWorld(40, 30);
        company = addCompany();
        getCompany(company)->trackRightsEverywhere = 1;
        getCompany(company)->balance[kCashItem] = 1e7;
        g_currentCompanyId = int32_t(company);
    }
    // Hooks and options are globals that a test may have set, so they are cleared here even when a
    // failed assertion ended the test early.
    void TearDown() override {
        removeMapViewHooks(); // the preview's drawing, where a test installed it
        resetTrackLayingState();
        resetTrackToolState();
        resetRouteSearchState();
        resetTerrainHeightsState();
        g_worldOptions = {};
        g_stationGroupsDirty = false;
        g_netHooks.sessionMinimumVersion = nullptr;
        WorldTest::TearDown();
    }
    // Builds a command with no end direction (-1). In flags, 0x02 means single track and bits 3 to
    // 5 hold the bridge type, so 0x02 | (1 << 3) is single track with bridge type 1, and 1 << 3
    // alone is double track. The record is zeroed before its header is filled in, so no stray
    // bytes are left in it.
    static LayTrackCommand command(uint32_t who, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                                   int16_t startDir, uint8_t flags) {
        LayTrackCommand c{};
        initGameCommand(&c, LayTrackCommand::kId, sizeof c);
        c.company = int8_t(who);
        c.x0 = x0, c.y0 = y0, c.x1 = x1, c.y1 = y1;
        c.startDir = startDir, c.endDir = -1;
        c.flags = flags;
        return c;
    }
    double cash() const { return Company::balanceItem(getCompany(company), kCashItem); }
    // The directions in which track leaves the cell, bit d for direction d. A cell without track
    // gives 0, as does one that cellAt does not find, so 0 alone does not tell the two apart.
    static uint8_t mask(int32_t x, int32_t y) {
        const MapCell* c = cellAt(x, y);
        const TrackPiece* p = c && c->trackPiece ? getTrackPiece(c->trackPiece) : nullptr;
        return p ? p->directions : 0;
    }
    // Corners number one more than cells on each axis: a map of 40 x 30 cells has 41 x 31 = 1271
    // of them.
    std::vector<int16_t> heights() const {
        std::vector<int16_t> h;
        for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
            h.push_back(int16_t{g_mapCorners[i].height});
        return h;
    }
    // Gives each corner a height from 0 to 47. The generator's sequence is fixed by the C++
    // standard, so one seed makes the same ground on each run, which the tests that compare two
    // worlds rely on. The heights are written straight into the corners, without the terrain
    // functions.
    void roughen(uint32_t seed) {
        std::mt19937 rng(seed);
        for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
            g_mapCorners[i].height = int16_t(rng() % 48);
    }
};

TEST_F(TrackLayingTest, ACommandWithoutAnEndLaysOneStepInItsDirection) {
    // An end of -1, -1 means one step from the start in the start direction, here 2, towards
    // higher x.
    const LayTrackCommand c = command(company, 10, 10, -1, -1, 2, 0x02 | (1 << 3));
    executeGameCommand(&c);
    // A join is stored at both ends: bit 2 in the cell it leaves and the opposite bit 6 in the
    // cell it enters.
    EXPECT_EQ(mask(10, 10), 1 << 2);
    EXPECT_EQ(mask(11, 10), 1 << 6);
    EXPECT_EQ(mask(12, 10), 0);
    EXPECT_EQ(getTrackPiece(cellAt(10, 10)->trackPiece)->owner, company);
    // Two new directions of single track at B = 2000 each.
    EXPECT_DOUBLE_EQ(cash(), 1e7 - 4000);
    // Item 3 of the books takes the same amount that left the cash.
    EXPECT_DOUBLE_EQ(Company::balanceItem(getCompany(company), 3), 4000);
    EXPECT_FALSE(trackPreview().shown);
}

TEST_F(TrackLayingTest, DoublingSingleTrackCostsBADirection) {
    // The cast to a const reference allows the address of a temporary to be taken. The temporary
    // lives to the end of the full expression, so the pointer is good for this call and must not
    // be kept after it.
    executeGameCommand(
        &static_cast<const LayTrackCommand&>(command(company, 5, 8, 12, 8, -1, 0x02 | (1 << 3))));
    for (int32_t x = 5; x <= 12; ++x)
        EXPECT_FALSE(getTrackPiece(cellAt(x, 8)->trackPiece)->flags & kTrackDouble);
    // Fresh double track would cost 1.5 B a direction; over single track it is B a direction.
    const double before = cash();
    executeGameCommand(&static_cast<const LayTrackCommand&>(command(company, 5, 8, 12, 8, -1, 1 << 3)));
    // Eight cells have seven joins, and each join counts a direction at both ends: 14 directions
    // at 2000 make 28000.
    EXPECT_DOUBLE_EQ(before - cash(), 2000.0 * 14);
    for (int32_t x = 5; x <= 12; ++x)
        EXPECT_TRUE(getTrackPiece(cellAt(x, 8)->trackPiece)->flags & kTrackDouble) << x;
}

// Doubling the track under a running train: the train leaves the map while its pieces turn double and
// comes back where its engine stood, now on a lane of the double track, and runs on.
class DoublingUnderTrainsTest : public TrainTest {
  protected:
    void TearDown() override {
        resetTrackLayingState();
        resetTrackToolState();
        resetTerrainHeightsState();
        TrainTest::TearDown();
    }
    // A train released between the ends of a line from (1, 6) to (14, 6), its company free to lay track
    // anywhere and with the cash to.
    uint32_t trainReleasedOnTheLine() {
        lay({1, 6}, {14, 6});
        Company* owner = getCompany(company);
        owner->trackRightsEverywhere = 1;
        owner->balance[kCashItem] = 1e7;
        const uint32_t id = trainBetween({1, 6}, {14, 6});
        release(id);
        return id;
    }
    // Follows the consist from the first unit back through behind until id 0, and skips units that
    // are off the map. The ids come in consist order, so comparing two results checks the order as
    // well as the members.
    static std::vector<uint32_t> unitsOnMap(uint32_t train) {
        std::vector<uint32_t> units;
        for (uint32_t u = getTrain(train)->firstUnit; u; u = getTrainCar(u)->behind)
            if (getTrainCar(u)->onMap) units.push_back(u);
        return units;
    }
    static bool cellHolds(const TrainUnit* unit) {
        return hasCellObject(cellAt(unit->x, unit->y), kCellObjectTrainUnit, unit->id);
    }
    // Walks the reservations chained on the cell's piece until id 0. The piece is used without a
    // check, so the cell must have track.
    static bool reserves(uint32_t train, int32_t x, int32_t y) {
        const TrackPiece* piece = getTrackPiece(cellAt(x, y)->trackPiece);
        for (uint32_t r = piece->reservations; r; r = getTrackReservation(r)->next)
            if (getTrackReservation(r)->train == train) return true;
        return false;
    }
};

TEST_F(DoublingUnderTrainsTest, TrainsAreLiftedAndPutBackWhereTheirEngineStood) {
    const uint32_t id = trainReleasedOnTheLine();
    // Runs hour by hour, at most 960 hours, until the engine is on the map between x 5 and 10. The
    // limit ends the test with the assertion below if the train never gets there.
    for (int32_t h = 0; h < 24 * 40 && !(lead(id)->onMap && lead(id)->x >= 5 && lead(id)->x <= 10); ++h)
        runHours(1);
    const TrainUnit* engine = lead(id);
    ASSERT_TRUE(engine->onMap && engine->x >= 5 && engine->x <= 10) << "the train runs mid-line";
    // Copied as numbers, because the command changes the records that engine points into.
    const int32_t x = engine->x, y = engine->y, slot = engine->slot;
    // The unary plus makes a temporary int of the field, so that gtest binds its reference to that
    // and prints a number.
    EXPECT_EQ(+engine->lane, 0);
    const std::vector<uint32_t> before = unitsOnMap(id);
    // With at least two units, the later comparison covers more than the engine.
    ASSERT_GE(before.size(), 2u);

    LayTrackCommand c{};
    initGameCommand(&c, LayTrackCommand::kId, sizeof c);
    c.company = int8_t(company);
    c.x0 = 1, c.y0 = 6, c.x1 = 14, c.y1 = 6, c.startDir = -1, c.endDir = -1;
    c.flags = 1 << 3; // double track, bridge type 1
    executeGameCommand(&c);

    for (int32_t cx = 1; cx <= 14; ++cx)
        EXPECT_TRUE(getTrackPiece(cellAt(cx, 6)->trackPiece)->flags & kTrackDouble) << cx;
    const Train* t = getTrain(id);
    // Looked up again after the command, which took the train off the map and put it back.
    engine = lead(id);
    ASSERT_TRUE(t->onMap && engine->onMap);
    EXPECT_EQ(+engine->x, x);
    EXPECT_EQ(+engine->y, y);
    EXPECT_EQ(+engine->slot, slot);
    EXPECT_NE(+engine->lane, 0) << "back on a lane of the double track";
    EXPECT_TRUE(reserves(id, x, y)) << "it holds the piece it stands on again";
    // Just after being put back the state is 1; the loop below waits for it to return to 0 with
    // the engine in another column.
    EXPECT_EQ(+t->state, 1);
    EXPECT_EQ(unitsOnMap(id), before) << "the whole consist is back";
    for (const uint32_t u : unitsOnMap(id))
        EXPECT_TRUE(cellHolds(getTrainCar(u))) << "unit " << u << " is in its cell's object list";

    bool movedOn = false;
    for (int32_t h = 0; h < 24 * 20 && !movedOn; ++h) {
        runHours(1);
        movedOn = lead(id)->onMap && lead(id)->x != x && getTrain(id)->state == 0;
    }
    EXPECT_TRUE(movedOn) << "the train runs on over its double track";
    // Copied out of the game state into plain local arrays before the values are compared.
    uint32_t low[2];
    int32_t high[2];
    std::memcpy(low, g_gameState.boxMin, sizeof low);
    std::memcpy(high, g_gameState.boxMax, sizeof high);
    // Index 0 is x and index 1 is y. The square round (1, 6) is cut off at the map's edge; the low
    // values are unsigned, so one left negative would read as a huge number here.
    EXPECT_EQ(low[0], 0u) << "the world's used area takes the square round the start, on the map";
    EXPECT_EQ(high[1], g_mapHeight - 1);
}

// A train whose way on is cut stands at the end of its path. Doubling the track under it puts it back
// on the slot it stood on, its path and what it holds as they were, though its search still finds no
// way; once the line is whole again it runs on.
TEST_F(DoublingUnderTrainsTest, ATrainWithNoWayOnIsPutBackOnItsOwnSlot) {
    const uint32_t id = trainReleasedOnTheLine();
    // Waits for the eastward run and for x to be at least 8, so that the cut at x = 3 falls behind
    // the train.
    for (int32_t h = 0; h < 24 * 40 && !(lead(id)->onMap && getTrain(id)->nextStop == 1 && lead(id)->x >= 8);
         ++h)
        runHours(1);
    ASSERT_GE(+lead(id)->x, 8) << "the train heads east past the middle";
    BulldozeCommand cut{};
    initGameCommand(&cut, BulldozeCommand::kId, sizeof cut);
    cut.company = int8_t(company), cut.x = 3, cut.y = 6;
    executeGameCommand(&cut);
    ASSERT_EQ(cellAt(3, 6)->trackPiece, 0) << "the line is cut behind it";
    // The train runs on to the end of the line at x = 14, and only there, with no route back, does
    // the wait end.
    for (int32_t h = 0; h < 24 * 40 && !(lead(id)->x == 14 && getTrain(id)->noRoute); ++h)
        runHours(1);
    // A copy, not a reference: it has to keep the path as it was before the command.
    const RoutePath before = trainPath(getTrain(id));
    const TrainUnit* engine = lead(id);
    ASSERT_TRUE(engine->x == 14 && getTrain(id)->noRoute) << "it stands at the end, no way back";
    ASSERT_EQ(+engine->slot, before.head);
    const int32_t slot = engine->slot;

    LayTrackCommand c{};
    initGameCommand(&c, LayTrackCommand::kId, sizeof c);
    c.company = int8_t(company);
    // Only x 9 to 14 is doubled. The gap at x = 3 stays open, so the train still has no way on
    // after being put back.
    c.x0 = 9, c.y0 = 6, c.x1 = 14, c.y1 = 6, c.startDir = -1, c.endDir = -1;
    c.flags = 1 << 3; // double track, bridge type 1
    executeGameCommand(&c);

    ASSERT_TRUE(getTrackPiece(cellAt(14, 6)->trackPiece)->flags & kTrackDouble);
    engine = lead(id);
    ASSERT_TRUE(getTrain(id)->onMap && engine->onMap);
    EXPECT_EQ(+engine->slot, slot);
    EXPECT_EQ(+engine->x, 14);
    EXPECT_EQ(+engine->y, 6);
    // This one refers to the train's present path, to be compared with the copy above.
    const RoutePath& after = trainPath(getTrain(id));
    EXPECT_EQ(after.head, before.head);
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.backDir, before.backDir);
    EXPECT_EQ(after.forwardDir, before.forwardDir);
    for (int32_t s = 0; s < after.capacity; ++s) {
        // The flags of the slot the engine stands on are left out of the comparison; the other
        // slots must match.
        if (s != slot) {
            EXPECT_EQ(after.flags[size_t(s)], before.flags[size_t(s)]) << "slot " << s;
        }
    }
    // The expected lane is worked out from the cell and the direction back at the engine's slot,
    // as the track is now double.
    EXPECT_EQ(+engine->lane, TrainCar::laneFor(14, 6, after.backDir[size_t(slot)]));
    const TrackPiece* end = getTrackPiece(cellAt(14, 6)->trackPiece);
    int32_t held = 0;
    for (uint32_t r = end->reservations; r; r = getTrackReservation(r)->next)
        if (getTrackReservation(r)->train == id) {
            ++held;
            EXPECT_EQ(+getTrackReservation(r)->direction, +after.forwardDir[size_t(slot)])
                << "held the way its slot leads";
        }
    // Exactly one: none would leave the piece free for another train, and two would mean that the
    // hold from before the lift was kept beside the new one.
    EXPECT_EQ(held, 1);

    runHours(24);
    ASSERT_EQ(+lead(id)->x, 14) << "still no way back";
    // The command is used again with y still 6. It runs from x = 2 to 4, so the new piece at 3 is
    // joined to the track on both sides.
    c.x0 = 2, c.x1 = 4, c.flags = 0x02 | (1 << 3); // single track over the gap
    executeGameCommand(&c);
    bool movedOn = false;
    for (int32_t h = 0; h < 24 * 20 && !movedOn; ++h) {
        runHours(1);
        movedOn = lead(id)->onMap && lead(id)->x < 12 && getTrain(id)->state == 0;
    }
    EXPECT_TRUE(movedOn) << "the train runs back over the mended line";
    // Once the train has left, its reservation at the old stand must be gone, or the piece would
    // stay held by a train that is elsewhere.
    for (uint32_t r = getTrackPiece(cellAt(14, 6)->trackPiece)->reservations; r;
         r = getTrackReservation(r)->next)
        EXPECT_NE(getTrackReservation(r)->train, id) << "nothing left held where it stood";
}

TEST_F(TrackLayingTest, CellPricesFollowWaterBridgesDirectionsAndTheCostLevel) {
    MapCell* crossed = cellAt(20, 20);
    // One row for each pricing rule, at 2000 a direction for track and 8000 for electrifying. A
    // back direction of -1 prices the forward one alone. The diagonal row charges 1.4 times for
    // direction 1 and the plain price for direction 6: 3000 x 1.4 + 3000 = 7200.
    struct Case {
        const char* what;
        int32_t forward, back, bridgeKind, waterKind;
        uint8_t single, electrify, bridgeType;
        int32_t costLevel;
        double price;
    } cases[] = {
        {"water", 2, 6, 0, 1, 1, 0, 1, 2, 120000},
        {"bridge type 2, double", 2, 6, 2, 0, 0, 0, 2, 2, 300000},
        {"bridge type 2, single", 2, 6, 2, 0, 1, 0, 2, 2, 200000},
        {"bridge type 1 is always single", 2, 6, 2, 0, 0, 0, 1, 2, 60000},
        {"double, straight, both ends new", 2, 6, 0, 0, 0, 0, 1, 2, 6000},
        {"double, diagonal forward", 1, 6, 0, 0, 0, 0, 1, 2, 3000 * 1.4 + 3000},
        {"single, electrified", 2, -1, 0, 0, 1, 1, 1, 2, 2000 + 8000},
        {"cost level 4", 2, 6, 0, 0, 1, 0, 1, 4, 4000 * 1.2},
        {"cost level 0", 2, 6, 0, 0, 1, 0, 1, 0, 4000 * 0.8},
    };
    for (const Case& c : cases) {
        g_trackOptions.single = c.single, g_trackOptions.electrify = c.electrify;
        g_trackOptions.bridgeType = c.bridgeType;
        // Level 2 is step 0 and leaves prices alone. Level 4 is step 2 and gives 4000 x 1.2 =
        // 4800; level 0 is step -2 and gives 4000 x 0.8 = 3200.
        g_scenario.costLevelStep = int8_t(c.costLevel - 2);
        // No row expects -1, so a price that the call leaves unwritten fails the check.
        double price = -1, second = -1;
        trackCellPrice(company, 20, 20, c.forward, c.back, c.bridgeKind, c.waterKind, 2000, 8000, &price,
                       &second);
        // Prices are cut to whole numbers, so the expected value is cut the same way.
        EXPECT_DOUBLE_EQ(price, std::trunc(c.price)) << c.what;
    }
    g_scenario.costLevelStep = 0;
    crossed->subtype |= kCellRaisedCrossing; // a cell already crossed
    double price = -1, second = -1;
    // The arguments and options match the water row, which cost 120000; with the crossing flag on
    // the cell the price is 0.
    trackCellPrice(company, 20, 20, 2, 6, 0, 1, 2000, 8000, &price, &second);
    EXPECT_EQ(price, 0.0);
}

TEST_F(TrackLayingTest, PeerCommandsAreCheckedField_by_field) {
    const CommandRow* row = findCommandRow(LayTrackCommand::kId);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->acceptFromPeer, nullptr);
    const LayTrackCommand good = command(company, 3, 3, 9, 3, -1, 0x02 | (2 << 3) | 0x40);
    EXPECT_TRUE(row->acceptFromPeer(&good));
    // Each row spoils one field of a fresh copy of a good command, so a refusal can only come from
    // that field. The map is 40 x 30, which makes x = 40 and y = 30 the first values off it, and
    // company 9 was never added.
    struct Case {
        const char* what;
        void (*spoil)(LayTrackCommand&);
    } cases[] = {
        {"no such company", [](LayTrackCommand& c) { c.company = 9; }},
        {"start off the map", [](LayTrackCommand& c) { c.x0 = 40; }},
        {"negative start", [](LayTrackCommand& c) { c.y0 = -2; }},
        {"end off the map", [](LayTrackCommand& c) { c.y1 = 30; }},
        {"start direction 8", [](LayTrackCommand& c) { c.startDir = 8; }},
        {"end direction -2", [](LayTrackCommand& c) { c.endDir = -2; }},
        {"bridge type 5", [](LayTrackCommand& c) { c.flags = uint8_t((c.flags & ~0x38) | (5 << 3)); }},
        {"the preview bit", [](LayTrackCommand& c) { c.flags |= 0x01; }},
        {"the unused bit", [](LayTrackCommand& c) { c.flags |= 0x80; }},
    };
    for (const Case& c : cases) {
        LayTrackCommand bad = good;
        c.spoil(bad);
        EXPECT_FALSE(row->acceptFromPeer(&bad)) << c.what;
        const uint64_t hash = computeWorldHash();
        // The command is also run directly, past the peer check: execution has to refuse it by
        // itself and leave the hash alone.
        executeGameCommand(&bad);
        EXPECT_EQ(computeWorldHash(), hash) << c.what << " changes nothing when run";
    }
    LayTrackCommand oneStep = good;
    oneStep.x1 = oneStep.y1 = -1;
    // Without an end cell the start direction decides where the step goes, so a real direction
    // replaces the -1 of the good command.
    oneStep.startDir = 4;
    EXPECT_TRUE(row->acceptFromPeer(&oneStep)) << "0xFFFF ends one step on";
}

TEST_F(TrackLayingTest, PreviewsLeaveHeightsAndTheWorldHashExactlyAsTheyWere) {
    // Uneven ground gives the previews corners to shape, so heights that were not put back would
    // show.
    roughen(7);
    const std::vector<int16_t> before = heights();
    const uint64_t hash = computeWorldHash();
    int32_t shown = 0;
    for (int32_t step = 0; step < 100; ++step) {
        // Ends run over x 4 to 33 and y 3 to 26, all on the 40 x 30 map.
        const int32_t x1 = 4 + step % 30, y1 = 3 + (step * 7) % 24;
        shown += requestBuildTrack(company, 5, 15, x1, y1, -1, -1, true, false, true, 2, false);
    }
    // Some routes may be refused on such ground. More than half must be shown, or unchanged
    // heights would prove little.
    EXPECT_GT(shown, 50);
    EXPECT_TRUE(trackPreview().shown);
    EXPECT_FALSE(trackPreview().cells.empty());
    EXPECT_GT(trackPreview().price, 0);
    // Compared while the last preview is still shown, so heights and hash must be right without
    // clearing it first.
    EXPECT_EQ(heights(), before);
    EXPECT_EQ(computeWorldHash(), hash);
    EXPECT_EQ(mask(5, 15), 0) << "a preview writes no track";
    clearTrackPreview(true);
    EXPECT_FALSE(trackPreview().shown);
}

TEST_F(TrackLayingTest, EarthworksAreChargedInsideTheMapButNotOnItsOutermostRing) {
    // Prices a preview of nine cells, x 6 to 14, along row y. It lays nothing, so the same rows
    // can be priced again once the ground has changed.
    auto previewPrice = [&](int32_t y) {
        EXPECT_TRUE(requestBuildTrack(company, 6, y, 14, y, -1, -1, true, true, false, 1, true));
        return trackPreview().price;
    };
    const double flatEdge = previewPrice(0), flatInside = previewPrice(10);
    EXPECT_DOUBLE_EQ(flatEdge, flatInside) << "on flat ground only the cells are priced";
    // The same uneven ground under both rows: along the edge the shaping of the outermost corners is
    // free, inside every corner moved is paid for.
    for (int32_t x = 0; x <= g_mapWidth; ++x)
        for (int32_t dy : {0, 1}) {
            const int16_t h = int16_t(((x / 2) % 2) * 24 + dy * 8);
            cornerAt(x, 0 + dy)->height = h;
            cornerAt(x, 10 + dy)->height = h;
        }
    const double edge = previewPrice(0), inside = previewPrice(10);
    EXPECT_GT(inside, flatInside);
    EXPECT_LT(edge, inside);
}

TEST_F(TrackLayingTest, OverTheAllowanceAPreviewSaysSoWithoutRaisingTheWorldsFlag) {
    // The limit is switched on with an allowance of 3, while the route from x 5 to 15 covers 11
    // cells.
    g_scenario.trackLimit = 1;
    getCompany(company)->trackAllowance = 3;
    EXPECT_FALSE(requestBuildTrack(company, 5, 5, 15, 5, -1, -1, true, true, false, 1, false));
    EXPECT_TRUE(trackPreview().overAllowance);
    EXPECT_FALSE(g_worldOptions.trackLimitReached) << "only laying sets the shared flag";
    executeGameCommand(
        &static_cast<const LayTrackCommand&>(command(company, 5, 5, 15, 5, -1, 0x02 | (1 << 3))));
    EXPECT_TRUE(g_worldOptions.trackLimitReached);
    // The order is refused as a whole; track is not laid up to the allowance.
    EXPECT_EQ(mask(5, 5), 0);
}

TEST_F(TrackLayingTest, ThePreviewIsDrawnOnItsOwnLayersAndGoesWithIt) {
    installTrackPreviewDrawing();
    watchViewMarks(true);
    // Counts the cell's draw nodes on one layer. Pictures of marked cells are built only on
    // demand, so they are built first; otherwise the count would show the cell as it was before
    // the last change.
    auto layer = [](int32_t x, int32_t y, int32_t wanted) {
        buildMarkedPictures(); // as a view drawn now does
        CellDrawNode buf[32];
        const int32_t n = cellDrawNodes(x, y, buf, 32);
        int32_t count = 0;
        for (int32_t i = 0; i < n; ++i)
            count += nodeLayer(buf[i]) == wanted;
        return count;
    };
    ASSERT_TRUE(requestBuildTrack(company, 5, 6, 12, 6, -1, -1, true, false, false, 1, false));
    EXPECT_EQ(layer(8, 6, kPreviewDoubleLayer), 1) << "double track previews on layer 7";
    // The preview must not put anything on the layers of laid track.
    EXPECT_EQ(layer(8, 6, kTrackLayer) + layer(8, 6, kDoubleTrackLayer), 0);
    ASSERT_TRUE(requestBuildTrack(company, 5, 16, 12, 16, -1, -1, true, true, false, 1, false));
    EXPECT_EQ(layer(8, 6, kPreviewDoubleLayer), 0) << "the last preview's cells are cleared";
    EXPECT_EQ(layer(8, 16, kPreviewTrackLayer), 1) << "single track previews on layer 6";
    clearTrackPreview(false);
    EXPECT_EQ(layer(8, 16, kPreviewTrackLayer), 0);
    g_trackPreviewAt = nullptr;
    // Diagonal pieces carry the drawing parity where their direction's bit 1 matches the renderer's
    // (0 without a main view): north-east yes, south-east no; straight pieces never.
    ASSERT_TRUE(requestBuildTrack(company, 5, 20, 9, 16, -1, -1, true, true, false, 1, false));
    EXPECT_TRUE(previewCellAt(7, 18) && previewCellAt(7, 18)->parity);
    ASSERT_TRUE(requestBuildTrack(company, 5, 16, 9, 20, -1, -1, true, true, false, 1, false));
    EXPECT_TRUE(previewCellAt(7, 18) && !previewCellAt(7, 18)->parity);
    ASSERT_TRUE(requestBuildTrack(company, 5, 18, 9, 18, -1, -1, true, true, false, 1, false));
    EXPECT_TRUE(previewCellAt(7, 18) && !previewCellAt(7, 18)->parity);
}

TEST_F(TrackLayingTest, TheMachineThatDraggedAndOneThatOnlyReceivedEndWithOneHash) {
    // Both machines start from the same world; only the first drags previews before its command goes
    // out, and both run the command alike.
    auto machine = [&](bool drags) {
        resetTrackLayingState();
        resetTerrainHeightsState();
        resetWorldState();
        resetRandomState();
        createNewWorld(40, 30);
        company = addCompany();
        getCompany(company)->trackRightsEverywhere = 1;
        getCompany(company)->balance[kCashItem] = 1e7;
        roughen(11);
        if (drags)
            for (int32_t step = 0; step < 40; ++step)
                requestBuildTrack(company, 4, 4, 10 + step % 20, 6 + step % 17, -1, -1, true, step & 1, true,
                                  2, false);
        const LayTrackCommand c = command(company, 4, 4, 30, 20, -1, 0x04 | (2 << 3));
        executeGameCommand(&c);
        // Makes sure that track was laid; two commands that both did nothing would give equal
        // hashes as well.
        EXPECT_NE(mask(4, 4), 0);
        return computeWorldHash();
    };
    const uint64_t dragged = machine(true);
    EXPECT_EQ(machine(false), dragged);
}

// The view's side of laying and clearing track (pictures, dirty cells, the overlay, the sections drawn
// again) is this machine's: a world changed with the map view's hooks installed hashes as one changed
// by a program without a view.
TEST_F(TrackLayingTest, WhatTheViewIsToldChangesNothingShared) {
    auto machine = [&](bool shown) {
        resetTrackLayingState();
        resetTerrainHeightsState();
        resetWorldState();
        resetRandomState();
        // Hooks left from an earlier run go first, so the run without a view has none. The others
        // are installed before the world is created, so they hear of its creation as well as of
        // laying and clearing.
        removeMapViewHooks();
        if (shown) installMapViewHooks();
        createNewWorld(40, 30);
        company = addCompany();
        getCompany(company)->trackRightsEverywhere = 1;
        getCompany(company)->balance[kCashItem] = 1e7;
        roughen(7);
        const LayTrackCommand lay = command(company, 4, 4, 30, 20, -1, 0x04 | (2 << 3));
        executeGameCommand(&lay);
        EXPECT_NE(mask(4, 4), 0);
        const BulldozeCommand clear =
            commandRecord(BulldozeCommand{.company = int8_t(company), .x = 4, .y = 4, .radius = 1});
        executeGameCommand(&clear);
        // The clearing has to take effect too, so that the hash covers both kinds of change.
        EXPECT_EQ(mask(4, 4), 0);
        return computeWorldHash();
    };
    const uint64_t headless = machine(false);
    EXPECT_EQ(machine(true), headless);
}

// Laying and removing track renumber the station groups at once, except that a session of version
// 9007 or later with 20 or more stations only flags them for the next clock pass.
TEST_F(TrackLayingTest, TrackChangesRenumberStationGroupsOrFlagThemOnLargeWorlds) {
    // The rows sit on both sides of each limit: 9007 flags and 9006 does not, 20 stations flag and
    // 19 do not.
    struct Case {
        int32_t version;
        int32_t stations;
        bool flagsOnly;
    } cases[] = {
        {9012, 20, true},
        {9007, 20, true},
        {9006, 20, false},
        {9012, 19, false},
    };
    // Static because the hook is a plain function pointer: a lambda turned into one cannot capture
    // a local variable, but it can read a static one.
    static int32_t version;
    g_netHooks.sessionMinimumVersion = +[] { return version; };
    for (const Case& c : cases) {
        version = c.version;
        std::vector<uint32_t> ids;
        // Adds stations until the table holds the number wanted, each at its own x along row 25,
        // away from the track in row 8.
        while (int32_t(g_stationTable->count) < c.stations)
            ids.push_back(addStation(company, 1 + uint32_t(ids.size()), 25));
        const std::string what =
            std::to_string(c.version) + " with " + std::to_string(c.stations) + " stations";
        // Group 77 is a marker. A station still at 77 was not renumbered, which must be so exactly
        // when the change only raised the flag. Marker and flag are then set back for the next
        // change.
        auto check = [&](const char* change) {
            for (uint32_t id : ids) {
                EXPECT_EQ(getStation(id)->group == 77, c.flagsOnly) << change << ", " << what;
                getStation(id)->group = 77;
            }
            EXPECT_EQ(g_stationGroupsDirty, c.flagsOnly) << change << ", " << what;
            g_stationGroupsDirty = false;
        };
        for (uint32_t id : ids)
            getStation(id)->group = 77;
        executeGameCommand(
            &static_cast<const LayTrackCommand&>(command(company, 5, 8, 12, 8, -1, 0x02 | (1 << 3))));
        ASSERT_NE(mask(8, 8), 0);
        check("laying");
        removeTrackRect(5, 8, 12, 8, int32_t(company), nullptr);
        ASSERT_EQ(mask(8, 8), 0);
        check("removing");
        // The stations go after each row, so that the next starts from an empty table; otherwise
        // the row with 19 would still find 20.
        for (uint32_t id : ids)
            g_stationTable->remove(id);
    }
    g_netHooks.sessionMinimumVersion = nullptr;
}

// The drag's start direction: the one pointed at when a step that way may be laid, else the untried
// direction nearest to it by plain difference of numbers (the lower of two as near); when none may
// be laid, the one pointed at. A map corner allows only the three steps that stay on the map.
TEST_F(TrackLayingTest, TheStartDirectionIsThePointedOneOrTheNearestLayable) {
    struct Case {
        int32_t x, y, rotation, pointed, chosen;
    } cases[] = {
        {0, 0, 0, 3, 3},   // allowed: 2, 3, 4
        {0, 0, 0, 0, 2},   // 0, then 1 (not 7), then 2
        {0, 0, 0, 1, 2},   // 1, then 0 (the lower of 0 and 2), then 2
        {0, 0, 0, 6, 4},   // 6, 5, 7, then 4
        {0, 0, 0, 7, 4},   // 7, 6, 5, 4
        {39, 29, 0, 3, 0}, // allowed: 6, 7, 0; 3, 2, 4, 1, 5, then 0 before 6
        {0, 0, 1, 0, 2},   // a quarter turn moves the screen's sectors on by two directions
        {20, 15, 0, 5, 5}, // walled in by water: the one pointed at
    };
    // Water on the eight cells round (20, 15) leaves no direction that may be laid from it.
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx || dy) paintTerrainRect(20 + dx, 15 + dy, 1, 1, kWaterType, 0, 1, 0, 1);
    for (const Case& c : cases) {
        MapView view;
        // At zoom 7 the shift 7 - zoom is 0, so the projected points below can be used as view
        // points without scaling.
        view.zoom = 7;
        view.rotation = c.rotation;
        // A point over the cell in the screen sector that names the direction.
        const int32_t sector = (c.pointed - 2 * c.rotation) & 7;
        int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
        // Finds a box round the cell on screen. Bits 0 and 1 of k pick one of the four corners for
        // its height, and all four corner points are projected at each height, so the box holds
        // the cell whatever its slope.
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t h = cornerAt(c.x + (k & 1), c.y + (k >> 1))->height;
            for (int32_t corner = 0; corner < 4; ++corner) {
                int32_t X, Y;
                projectCornerPoint(c.rotation, c.x, c.y, h, corner, &X, &Y);
                left = std::min(left, X), right = std::max(right, X);
                top = std::min(top, Y), bottom = std::max(bottom, Y);
            }
        }
        // INT32_MIN means that no point is found yet. Both loops test it, so the scan stops at the
        // first pixel in the wanted sector.
        int32_t px = INT32_MIN, py = 0;
        for (int32_t Y = top; Y <= bottom && px == INT32_MIN; ++Y)
            for (int32_t X = left; X <= right && px == INT32_MIN; ++X)
                if (cellRegionAt(&view, c.x, c.y, X, Y) == sector) px = X, py = Y;
        // A sector without a single pixel would make the direction check meaningless, so the test
        // stops here.
        ASSERT_NE(px, INT32_MIN) << "sector " << sector;
        EXPECT_EQ(chooseTrackDirection(company, &view, c.x, c.y, px, py), c.chosen)
            << c.x << "," << c.y << " rotation " << c.rotation << " pointing " << c.pointed;
    }
}

// The angle is measured from the y axis. A diagonal takes the length of the shorter axis and keeps
// both signs, so (-4, 6) becomes (-4, 4); near an axis the smaller part is dropped, so (1, 5)
// becomes (0, 5).
TEST(TrackDragSnap, KeepsTheLargerAxisNearTheAxesAndADiagonalBetween) {
    struct Case {
        int32_t dx, dy, ex, ey;
    } cases[] = {
        {3, 5, 3, 3},   // 31 degrees: a diagonal
        {1, 5, 0, 5},   // 11 degrees: straight down y
        {5, 1, 5, 0},   // 79 degrees: straight along x
        {-4, 6, -4, 4}, // 34 degrees, leftwards
        {7, 0, 7, 0},   // dy = 0 counts as 0 degrees, the larger axis x stays
        {2, -2, 2, -2},
    };
    for (const Case& c : cases) {
        // The end is changed in place. Starting from (10, 10) keeps the coordinates positive for
        // the leftward and upward cases, and the start is taken off again for the comparison.
        int32_t ex = 10 + c.dx, ey = 10 + c.dy;
        snapTrackEnd(10, 10, &ex, &ey);
        EXPECT_EQ(ex - 10, c.ex) << c.dx << "," << c.dy;
        EXPECT_EQ(ey - 10, c.ey) << c.dx << "," << c.dy;
    }
}

TEST_F(TrackLayingTest, ReleasingShortOfMoneyDropsThePreviewAndLaysNothing) {
    // The drag's state is filled in by hand, as no mouse events are sent; the preview and the end
    // cell follow before the release.
    g_trackDrag.active = true;
    g_trackDrag.startX = 5, g_trackDrag.startY = 5;
    ASSERT_TRUE(requestBuildTrack(company, 5, 5, 12, 5, -1, -1, true, false, false, 1, false));
    g_trackDrag.endX = 12, g_trackDrag.endY = 5;
    // One short of the price. It is read from the preview before the release, which drops the
    // preview and its price with it.
    getCompany(company)->balance[kCashItem] = trackPreview().price - 1;
    confirmLayTrack();
    EXPECT_STREQ(trackToolMessage(), getText(396));
    EXPECT_FALSE(trackPreview().shown);
    // The drag ends even though nothing was laid, so the next one has to start afresh.
    EXPECT_FALSE(g_trackDrag.active);
    EXPECT_EQ(mask(5, 5), 0);
}

} // namespace
