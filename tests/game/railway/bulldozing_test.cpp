// The bulldozer's area, checks, prices and clearing, the track removal it uses, and command 10 alone,
// refused from peers and run by a host and a client to one world.
#include "../clock_fixture.h"
#include "economy/economy_records.h"
#include "railway/building.h"
#include "railway/bulldozing.h"
#include "railway/catchment.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "sim/command_table.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "support/loopback_host.h"
#include "world/records/economy.h"
#include "world/view_marks.h"
#include "world/world_hash.h"

#include <cmath>

namespace {

// Direction bits of a track piece. A cell inside an east-west line carries both, 0x44, and the end
// cells carry just the one that points back into the line.
constexpr uint8_t kEast = 0x04, kWest = 0x40;

// The smallest building of the cheapest price, 100000.
int32_t smallestBuildingRow() {
    // Stays -1 when no row qualifies, so callers check the result before using it as an index. The
    // strict comparison of areas keeps the first row among equals.
    int32_t best = -1;
    for (int32_t r = 0; r < kBuildingTypeRows; ++r) {
        const BuildingType& t = kBuildingTypes[r];
        if (t.kind == 0 || t.basePrice != 100000) continue;
        if (best < 0 || t.width * t.depth < kBuildingTypes[best].width * kBuildingTypes[best].depth) best = r;
    }
    return best;
}

// Reads 0 for a cell without the track flag and also for one whose piece record is gone. The
// liveness check comes before the record is read, so the helper can be used right after a removal.
uint8_t trackAt(int32_t x, int32_t y) {
    const MapCell* c = cellAt(x, y);
    return (c->content & kCellTrack) && isLiveRecord(g_trackPieceTable, c->trackPiece)
               ? getTrackPiece(c->trackPiece)->directions
               : 0;
}
// The content byte also carries flags such as track in its other bits, so the kind has to be
// masked out: 1 is vegetation here and 0 a cleared cell.
int32_t contentKind(int32_t x, int32_t y) {
    return cellAt(x, y)->content & kCellKindMask;
}
// Writes the low four bits of the content and the low five of the subtype and keeps the rest, so
// track and raised flags on the cell survive. The subtype must stay below 32 or it would spill
// into the kept bits.
void plant(int32_t x, int32_t y, int32_t subtype) {
    MapCell* c = cellAt(x, y);
    c->content = uint8_t((c->content & 0xF0) | 1);
    c->subtype = uint8_t((c->subtype & 0xE0) | subtype);
}

// The network hook is given a plain function, which can't capture a local, so a test passes the
// version it wants through this variable.
int32_t g_minimumVersion = 9012;
int32_t minimumVersion() {
    return g_minimumVersion;
}

} // namespace

// Gives each test a bare 24 by 24 map and two companies with a million each: one that does the
// bulldozing and a rival whose property stands in its way. The helpers put track and vegetation on
// the map directly, without going through a command, so what a test measures comes from the
// bulldozing alone.
class BulldozingTest : public ClockTest {
  protected:
    // Record ids, not pointers. The host and client test rebuilds the world and assigns both
    // again.
    uint32_t company = 0, rival = 0;

    void SetUp() override {
        ClockTest::SetUp();
        createNewWorld(24, 24);
        company = addCompany();
        rival = addCompany();
        getCompany(company)->balance[0] = 1e6;
        getCompany(rival)->balance[0] = 1e6;
    }
    // The hooks and the version are globals that outlive the fixture. They are put back before the
    // base class tears down, so a test that sets the version hook need not clear it.
    void TearDown() override {
        g_netHooks.sessionMinimumVersion = nullptr;
        g_netHooks.isHost = nullptr;
        g_netHooks.sendToAll = nullptr;
        g_minimumVersion = 9012;
        ClockTest::TearDown();
    }
    // A piece laid this way carries no invested cost; a test that needs some writes costUnits
    // itself.
    static void lay(int32_t x, int32_t y, uint8_t bits, uint32_t owner, int32_t kind = 0) {
        MapCell::addTrackPiece(cellAt(x, y), bits, kind, false, owner, true);
    }
    // Own track from (x0, y) to (x1, y), east-west.
    void layLine(int32_t x0, int32_t x1, int32_t y, uint32_t owner) {
        // The end cells get one bit and those between get both: from 5 to 7, cell 5 gets east,
        // cell 6 both and cell 7 west. Nothing points out of the line, which matters where a test
        // checks the bits left after a removal.
        for (int32_t x = x0; x <= x1; ++x)
            lay(x, y, uint8_t((x > x0 ? kWest : 0) | (x < x1 ? kEast : 0)), owner);
    }
    static double cash(uint32_t id) { return getCompany(id)->balance[0]; }
    // Fills a record as a player's machine would send it. The company is a signed byte and the
    // radius a signed 16-bit value, so -1 puts 65535 in the radius field.
    static BulldozeCommand command(int8_t company, int16_t x, int16_t y, int16_t radius) {
        BulldozeCommand c{};
        initGameCommand(&c, BulldozeCommand::kId, sizeof c);
        c.company = company;
        c.x = x;
        c.y = y;
        c.radius = radius;
        return c;
    }
};

TEST_F(BulldozingTest, TheAreaIsTheTruncatedDistance) {
    // With vegetation on every cell, a cleared cell reads 0 and a spared one 1, so the edge of the
    // area can be read off the map.
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x)
            plant(x, y, 2);
    // The arguments start with company, cell, radius and the estimate flag, followed by pointers
    // for the price and the error, either of which may be null. The result is 1 when the clearing
    // is allowed and 0 when it is refused.
    ASSERT_EQ(bulldozeSquare(int32_t(company), 5, 5, 0, 0, nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(contentKind(5, 5), 0);
    // Both neighbours lie at a truncated distance of 1, the diagonal one at 1.41, so radius 0
    // leaves them alone.
    EXPECT_EQ(contentKind(6, 5), 1);
    EXPECT_EQ(contentKind(4, 4), 1);
    // Comparing the truncated distance makes the area reach to just under radius + 1, so it is a
    // wider disc than a plain circle of radius 2.
    ASSERT_EQ(bulldozeSquare(int32_t(company), 12, 12, 2, 0, nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(contentKind(14, 14), 0); // 2.83 truncates to 2
    EXPECT_EQ(contentKind(14, 13), 0);
    EXPECT_EQ(contentKind(15, 12), 1); // 3
    EXPECT_EQ(contentKind(9, 12), 1);
    // A radius past the map is held to it and stays on it.
    ASSERT_EQ(bulldozeSquare(int32_t(company), 0, 0, 1 << 30, 1, nullptr, nullptr, 0, 0), 1);
}

// The map sections over a clearing are drawn again at the view's next frame, not inside the command;
// an estimate changes nothing and marks nothing.
TEST_F(BulldozingTest, ClearingMarksTheSectionsOverItsSquareForTheNextFrame) {
    watchViewMarks(true); // as the map view does when it starts
    // An estimate over the same square goes first. If it left a mark, the empty check below would
    // catch it before the real clearing adds its own.
    ASSERT_EQ(bulldozeSquare(int32_t(company), 12, 12, 2, 1, nullptr, nullptr, 0, 0), 1);
    EXPECT_TRUE(drainViewMarks().sections.empty());
    ASSERT_EQ(bulldozeSquare(int32_t(company), 12, 12, 2, 0, nullptr, nullptr, 0, 0), 1);
    // The box is one cell wider than the square on every side: 12 - 2 - 1 = 9 and 12 + 2 + 1 = 15.
    // It follows from centre and radius, as this test puts nothing on the map to clear.
    EXPECT_EQ(drainViewMarks().sections, (CellBox{9, 9, 15, 15}));
}

TEST_F(BulldozingTest, PricesAreTrackBuildingsAndVegetationRoundedDownToThousands) {
    const int32_t row = smallestBuildingRow();
    ASSERT_GE(row, 0);
    const uint32_t b = createBuilding(10, 10, row, 0, int32_t(company), 0, -1);
    ASSERT_NE(b, 0u);
    // The anchor is read back from the record, since the building need not be anchored on the cell
    // it was asked for.
    const int32_t ax = getBuilding(b)->anchorX, ay = getBuilding(b)->anchorY;
    // A tenth of 100000 is 10000, a whole number of thousands that the rounding leaves as it is.
    const int64_t buildingPrice = int64_t(double(kBuildingTypes[row].basePrice) * 0.1);
    lay(3, 3, kEast, company);
    plant(4, 3, 3);
    struct Case {
        int32_t x, y, radius, version;
        int64_t price;
    } cases[] = {
        {3, 3, 0, 9012, 1000},            // a track cell
        {4, 3, 0, 9012, 3000},            // vegetation of subtype 3
        {4, 3, 0, 9008, 0},               // free before 9009
        {3, 3, 1, 9012, 4000},            // the track cell's own vegetation is not priced
        {ax, ay, 0, 9012, buildingPrice}, // an own building at a tenth of its price
    };
    // The price depends on the lowest version in the session, so that all machines charge alike.
    // The loop moves that version from case to case.
    g_netHooks.sessionMinimumVersion = minimumVersion;
    for (const Case& c : cases) {
        g_minimumVersion = c.version;
        // Both start at -1, so a price or error of 0 shows that the call wrote it.
        int32_t price = -1, error = -1;
        ASSERT_EQ(bulldozeSquare(int32_t(company), c.x, c.y, c.radius, 1, &price, &error, 0, 0), 1);
        EXPECT_EQ(price, c.price / 1000 * 1000) << c.x << "," << c.y << " v" << c.version;
        EXPECT_EQ(error, 0);
    }
    // Nobody's building costs three quarters of its price; effect 304 scales it: 2500 is quoted 2000.
    getBuilding(b)->owner = 0;
    int32_t price = 0;
    bulldozeSquare(int32_t(company), ax, ay, 0, 1, &price, nullptr, 0, 0);
    // Three quarters of 100000. The version is 9012 again, left by the last case.
    EXPECT_EQ(price, 75000);
    // Owned again, so the base is a tenth, 10000. The effect is a percentage added to 100: -75
    // leaves 25 percent, 2500, which rounds down to 2000.
    getBuilding(b)->owner = uint16_t(company);
    g_gameState.effects.p[304] = -75; // a quarter of 10000
    bulldozeSquare(int32_t(company), ax, ay, 0, 1, &price, nullptr, 0, 0);
    EXPECT_EQ(price, 2000);
}

TEST_F(BulldozingTest, RefusalsChangeNothingAndTheEditorClearsAnyway) {
    const int32_t row = smallestBuildingRow();
    const uint32_t b = createBuilding(10, 10, row, 0, int32_t(rival), 0, -1);
    const int32_t ax = getBuilding(b)->anchorX, ay = getBuilding(b)->anchorY;
    lay(3, 3, kEast, rival);
    // Too little for even one cell of the cheapest vegetation, yet the two foreign cases must
    // still report the owner and not the lack of cash.
    getCompany(company)->balance[0] = 500;
    plant(16, 16, 1);
    struct Case {
        int32_t x, y, radius, error;
    } cases[] = {
        {ax, ay, 0, kBulldozeForeignBuilding},
        {3, 3, 0, kBulldozeForeignTrack},
        {16, 16, 0, kBulldozeNoCash}, // 1000 against 500
    };
    for (const Case& c : cases) {
        // The real run and the estimate must refuse alike, so a player shown a refusal by the
        // estimate gets the same one from the command.
        for (int32_t estimate = 0; estimate <= 1; ++estimate) {
            // Taken anew for each call. The hash covers the world as a whole, so a clearing that
            // started before the refusal was found would show here.
            const uint64_t before = computeWorldHash();
            int32_t error = 0;
            EXPECT_EQ(bulldozeSquare(int32_t(company), c.x, c.y, c.radius, estimate, nullptr, &error, 1, 0),
                      0);
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(computeWorldHash(), before) << c.error;
        }
    }
    EXPECT_EQ(cash(company), 500.0);
    // The map editor clears another owner's building and track.
    g_mapEditorMode = true;
    ASSERT_EQ(bulldozeSquare(0, ax, ay, 0, 0, nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(buildingAtCell(ax, ay), nullptr);
    ASSERT_EQ(bulldozeSquare(0, 3, 3, 0, 0, nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(trackAt(3, 3), 0);
    // TearDown doesn't reset this flag, so the test turns it off itself.
    g_mapEditorMode = false;
}

TEST_F(BulldozingTest, AnotherCompanysStationServingTheBuildingRefuses) {
    const int32_t row = smallestBuildingRow();
    const uint32_t b = createBuilding(10, 10, row, 0, -1, 0, -1);
    const int32_t ax = getBuilding(b)->anchorX, ay = getBuilding(b)->anchorY;
    // The station stands at (40, 40), off this 24 by 24 map, so the link record is what ties it to
    // the building and not its distance.
    const uint32_t station = addStation(rival, 40, 40);
    StationLink link{};
    link.station = uint16_t(station);
    link.building = uint16_t(b);
    const uint32_t linkId = g_stationLinkTable->add(&link);
    // Hooks the link up by hand as a chain of one. The head id and the count are set together to
    // keep the building's list consistent.
    getBuilding(b)->linkHead = linkId;
    getBuilding(b)->linkCount = 1;
    int32_t error = 0;
    EXPECT_EQ(bulldozeSquare(int32_t(company), ax, ay, 0, 1, nullptr, &error, 0, 0), 0);
    EXPECT_EQ(error, kBulldozeForeignStation);
    // With the station in the company's own hands, the same building and link no longer refuse.
    getStation(station)->owner = company;
    EXPECT_EQ(bulldozeSquare(int32_t(company), ax, ay, 0, 1, nullptr, &error, 0, 0), 1);
}

TEST_F(BulldozingTest, ClearingBooksThePriceWritesOffTheTrackAndCostsGoodwill) {
    layLine(5, 7, 5, company);
    getTrackPiece(cellAt(6, 5)->trackPiece)->costUnits = 100; // 800 invested
    // Inside the radius-1 area, as (6, 6) lies directly below the centre (6, 5). Subtype 2 adds
    // 2000 to the 1000 for each of the three track cells.
    plant(6, 6, 2);
    Company* c = getCompany(company);
    c->baseGoodwill = 1000;
    const double trackAssets = Company::balanceItem(c, 3);
    const double before = cash(company);
    // Adds up the eight balance items. Track assets fall by 800, so the sum can stay the same only
    // if the other items take up the difference; a booking missing on one side would shift it.
    auto itemSum = [&] {
        double sum = 0;
        for (int32_t i = 0; i < 8; ++i)
            sum += Company::balanceItem(c, i);
        return sum;
    };
    const double sumBefore = itemSum();
    ASSERT_EQ(bulldozeSquare(int32_t(company), 6, 5, 1, 0, nullptr, nullptr, 0, 0), 1);
    // The radius-1 area holds the three track cells and (6, 6)'s vegetation of subtype 2.
    const double expected = 3000 + 2000;
    EXPECT_DOUBLE_EQ(cash(company), before - expected);
    // The ledger takes the price and the written-off track together, -5000 - 800 = -5800, while
    // cash pays only the 5000.
    EXPECT_DOUBLE_EQ(+c->ledger[5], -expected - 800);
    EXPECT_DOUBLE_EQ(Company::balanceItem(c, 3), trackAssets - 800);
    // The square root of 5000 is 70.7; with 200 added and the fraction cut that is 270, so 730 is
    // left. The price counts here, not the written-off investment.
    EXPECT_EQ(+c->baseGoodwill, 1000 - int32_t(std::sqrt(expected) + 200));
    for (int32_t x = 5; x <= 7; ++x)
        EXPECT_EQ(trackAt(x, 5), 0) << x;
    EXPECT_EQ(contentKind(6, 6), 0);
    EXPECT_NEAR(itemSum(), sumBefore, 1e-6);
}

TEST_F(BulldozingTest, ABridgeEndTakesItsSpanAndARaisedRunGoesWhole) {
    // Own track from x 2 to 8; the marked cells from x0 to x1; bulldozing x = 4 clears the marked
    // ones, and the cells beyond lose the bits that pointed in.
    struct Case {
        const char* what;
        int32_t y, x0, x1;
        // Picks the byte that holds the mark: a bridge is marked in the cell's content, a raised
        // run in its subtype. One loop can then set either mark.
        uint8_t* (*byte)(MapCell*);
        uint8_t bit;
        uint8_t left, right; // what (x0 - 1) and (x1 + 1) keep
    } cases[] = {
        {"a bridge: both ends and the span", 8, 4, 6, [](MapCell* c) { return &c->content; }, 0x80, kWest,
         kEast},
        {"a raised run", 14, 3, 6, [](MapCell* c) { return &c->subtype; }, 0x40, 0, kEast},
    };
    for (const Case& c : cases) {
        // The cases use rows 8 and 14, far enough apart that neither clearing touches the other's
        // line. The marks are added after the track is laid.
        layLine(2, 8, c.y, company);
        for (int32_t x = c.x0; x <= c.x1; ++x)
            *c.byte(cellAt(x, c.y)) |= c.bit;
        // Radius 0 names only cell 4, which is an end of the bridge but lies inside the raised
        // run, so the rest must be cleared by following the marks both ways.
        ASSERT_EQ(bulldozeSquare(int32_t(company), 4, c.y, 0, 0, nullptr, nullptr, 0, 0), 1) << c.what;
        for (int32_t x = c.x0; x <= c.x1; ++x)
            EXPECT_EQ(trackAt(x, c.y), 0) << c.what << " " << x;
        // Cell 3 beside the bridge had both bits and keeps west. Cell 2 beside the raised run was
        // the line's end with east alone, so it is left with nothing.
        EXPECT_EQ(trackAt(c.x0 - 1, c.y), c.left) << c.what;
        EXPECT_EQ(trackAt(c.x1 + 1, c.y), c.right) << c.what;
    }
}

TEST_F(BulldozingTest, RemovingARectangleTrimsTheRingOrRefusesWhole) {
    // Two parallel lines cross the rectangle from (4, 5) to (5, 7). The ring is the cells just
    // outside it, such as (3, 5) and (6, 5), whose pieces have bits pointing in.
    layLine(2, 8, 5, company);
    layLine(2, 8, 7, company);
    struct Case {
        const char* what;
        void (*arrange)(uint32_t rival);
        int32_t reason;
    } cases[] = {
        {"a train on a ring piece",
         [](uint32_t) { getTrackPiece(cellAt(6, 5)->trackPiece)->reservations = 1; }, 3},
        {"another company's ring piece",
         [](uint32_t r) { getTrackPiece(cellAt(6, 5)->trackPiece)->owner = uint8_t(r); }, 2},
        {"a station on the cell",
         [](uint32_t) {
             Station s{};
             s.x = 5;
             s.y = 5;
             g_stationTable->add(&s);
         },
         1},
    };
    for (const Case& c : cases) {
        c.arrange(rival);
        // Taken after the arrangement, so the comparison shows only what the refused removal did.
        const uint64_t arranged = computeWorldHash();
        int32_t reason = 0;
        // The obstacles on (6, 5) lie outside the rectangle. They refuse the whole removal because
        // that piece would have to lose its west bit.
        removeTrackRect(4, 5, 5, 7, int32_t(company), &reason);
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_EQ(computeWorldHash(), arranged) << c.what;
        EXPECT_EQ(trackAt(4, 5), kEast | kWest) << c.what;
        // Undo the arrangement.
        getTrackPiece(cellAt(6, 5)->trackPiece)->reservations = 0;
        getTrackPiece(cellAt(6, 5)->trackPiece)->owner = uint8_t(company);
        // Moves the station off the map instead of deleting it, so that no station is left on the
        // rectangle for the removal that follows.
        for (uint16_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
            getStation(id)->x = 99;
    }
    int32_t reason = 0;
    removeTrackRect(4, 5, 5, 7, int32_t(company), &reason);
    EXPECT_EQ(reason, 0);
    for (int32_t y : {5, 7}) {
        // Both cells are inside the rectangle and lose their pieces, while the line's end at x = 2
        // has no bit pointing in and stays as laid.
        EXPECT_EQ(trackAt(4, y), 0);
        EXPECT_EQ(trackAt(5, y), 0);
        EXPECT_EQ(trackAt(3, y), kWest) << y; // east bit pointed into the rectangle
        EXPECT_EQ(trackAt(6, y), kEast) << y;
        EXPECT_EQ(trackAt(2, y), kEast) << y;
    }
    // A single bit that points nowhere in is kept; removeTrackBits takes only what it is given.
    EXPECT_TRUE(removeTrackBits(7, 5, kWest, int32_t(company), &reason));
    EXPECT_EQ(trackAt(7, 5), kEast);
    // The west bit went with the first call, so there is nothing left to take and the second call
    // reports failure.
    EXPECT_FALSE(removeTrackBits(7, 5, kWest, int32_t(company), &reason));
}

TEST_F(BulldozingTest, CommandTenIsValidatedAsPeerInput) {
    const uint32_t dead = addCompany();
    // The record still exists but is out of play, unlike company 99, which has no record at all.
    getCompany(dead)->active = 0;
    // The cell most of the cases aim at. It shows that a refused command cleared nothing.
    plant(5, 5, 1);
    const CommandRow* row = findCommandRow(BulldozeCommand::kId);
    ASSERT_NE(row, nullptr);
    // A negative company or cell is wrong in any world, so the record alone gives it away. Whether
    // a company exists, a cell fits the map or the editor is open depends on the world, and is
    // judged when the command runs.
    struct Case {
        const char* what;
        BulldozeCommand c;
        bool peerMayNotSend; // refused by the record alone; the others by every machine as it runs
    } cases[] = {
        {"company out of play", command(int8_t(dead), 5, 5, 0), false},
        {"no such company", command(99, 5, 5, 0), false},
        {"negative company", command(-2, 5, 5, 0), true},
        {"no company outside the editor", command(0, 5, 5, 0), false},
        {"cell off the map", command(int8_t(company), 24, 5, 0), false},
        {"negative cell", command(int8_t(company), 5, -1, 0), true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(row->acceptFromPeer(&k.c), !k.peerMayNotSend) << k.what;
        const uint64_t before = computeWorldHash();
        // Records that a peer may not send are executed too, so the checks at execution must hold
        // without the earlier one.
        executeGameCommand(&k.c);
        EXPECT_EQ(computeWorldHash(), before) << k.what;
        EXPECT_EQ(contentKind(5, 5), 1) << k.what;
    }
    // A radius of 65535 is the whole map; the command alone does the clearing.
    for (int32_t y = 0; y < 24; ++y)
        plant(20, y, 1);
    BulldozeCommand all = command(int8_t(company), 12, 12, -1);
    EXPECT_TRUE(row->acceptFromPeer(&all));
    // Outside a network session the submitted command takes effect at once, so the column can be
    // checked without moving the clock.
    submitGameCommand(&all);
    for (int32_t y = 0; y < 24; ++y)
        EXPECT_EQ(contentKind(20, y), 0) << y;
    // In the editor company 0 may bulldoze.
    g_mapEditorMode = true;
    plant(5, 5, 1);
    BulldozeCommand editor = command(0, 5, 5, 0);
    EXPECT_TRUE(row->acceptFromPeer(&editor));
    executeGameCommand(&editor);
    EXPECT_EQ(contentKind(5, 5), 0);
    g_mapEditorMode = false;
}

TEST_F(BulldozingTest, HostAndClientBulldozeToOneWorld) {
    // Builds the same starting world for either side. The random state and the command queues are
    // reset along with the records, since anything left over from the host's run would make the
    // client's differ.
    auto buildPeer = [&] {
        resetWorldState();
        resetRandomState();
        createNewWorld(24, 24);
        clearCommandQueues();
        resetCommandState();
        g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
        g_netPlayerCount = 2;
        company = addCompany();
        rival = addCompany();
        getCompany(company)->balance[0] = 1e6;
        getCompany(rival)->balance[0] = 1e6;
        layLine(2, 12, 6, company);
        layLine(2, 12, 9, rival);
        // Ten rows of vegetation with subtypes 0 to 7 along the diagonals, so the price depends on
        // exactly which cells are cleared.
        for (int32_t y = 10; y < 20; ++y)
            for (int32_t x = 0; x < 24; ++x)
                plant(x, y, (x + y) % 8);
    };
    // A mix of clearings and refusals. The fifth aims at x = 30, off the map, and the last covers
    // the whole map, where the rest of the rival's line on row 9 stands in the way.
    const BulldozeCommand commands[] = {
        command(int8_t(company), 4, 6, 1), command(int8_t(company), 8, 9, 0), // the second is refused
        command(int8_t(rival), 8, 9, 2),   command(int8_t(company), 10, 14, 3),
        command(int8_t(rival), 30, 14, 1), command(int8_t(company), 15, 15, -1),
    };
    buildPeer();
    loopback::startHost();
    for (const BulldozeCommand& c : commands) {
        submitGameCommand(&c);
        // Moves the clock after each command, so that each one goes out in a batch of its own.
        advanceGameClock(100000);
    }
    // Hash and cash are read before the world is rebuilt for the client, which wipes the host's
    // results.
    const uint64_t hostHash = computeWorldHash();
    const double hostCash = cash(company);
    const auto batches = loopback::stopHost();
    // One batch for each command, the refused ones included: a refusal is reached by each machine
    // as it runs the command.
    ASSERT_EQ(batches.size(), std::size(commands));

    buildPeer();
    const uint64_t startHash = computeWorldHash();
    loopback::replay(batches, 100000);
    // Makes sure the replay did something; two untouched worlds would also have equal hashes.
    EXPECT_NE(computeWorldHash(), startHash);
    EXPECT_EQ(computeWorldHash(), hostHash);
    // Compared exactly, not within a tolerance, since both sides must do the same arithmetic in
    // the same order.
    EXPECT_EQ(cash(company), hostCash);
    EXPECT_LT(cash(company), 1e6);
}
