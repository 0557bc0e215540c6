/*
 * Checks the world's record tables through the calls that look up, add and delete records. Ids
 * start at one, a lookup that finds nothing answers null, and a delete also undoes what other
 * records or map cells hold about the deleted one. The tests work on the fixture's global tables
 * and on globals such as g_currentCompanyId and g_netSessionOpen, so each adds the records it
 * needs before it looks at ids, counts or order.
 */
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "game/world_fixture.h"
#include "railway/railway_calls.h"

#include "engine/memory.h"
#include "engine/options.h"
#include "railway/railway_records.h"

#include <cstring>

TEST_F(WorldTest, IdZeroAndEmptySelectionsAreNone) {
    EXPECT_EQ(getTrain(0), nullptr);
    EXPECT_EQ(getCellObject(0), nullptr);
    EXPECT_EQ(getPlayer(0), nullptr);
    EXPECT_EQ(getCompany(0), nullptr);
    EXPECT_EQ(getStation(0), nullptr);
    EXPECT_EQ(getTrainCar(0), nullptr);
    EXPECT_EQ(getBuilding(0), nullptr);
    EXPECT_EQ(getCity(0), nullptr);
    EXPECT_EQ(getTerritory(0), nullptr);
    EXPECT_EQ(getNthTrain(0), nullptr);
    addCompany();
    // The index counts from zero, unlike the ids: with one company, 0 finds it, while -1 and 1
    // fall just outside.
    EXPECT_EQ(getNthCompany(-1), nullptr);
    EXPECT_NE(getNthCompany(0), nullptr);
    EXPECT_EQ(getNthCompany(1), nullptr);
    for (int32_t selection : {0, -1}) {
        g_currentCompanyId = selection;
        EXPECT_EQ(getCurrentCompany(), nullptr);
    }
    g_currentCompanyId = 1;
    EXPECT_EQ(getCurrentCompany(), getCompany(1));
}

TEST_F(WorldTest, TablesFollowTheCatalogue) {
    struct Row {
        RecordTable* table;
        uint32_t kind, size, capacity, ordered;
    } rows[] = {{g_trainTable, 1, 333, 50, 1},    {g_cellObjectTable, 2, 7, 100, 0},
                {g_playerTable, 3, 1398, 3, 1},   {g_companyTable, 4, 20102, 2, 1},
                {g_stationTable, 5, 1223, 30, 1}, {g_trainUnitTable, 7, 79, 50, 0},
                {g_buildingTable, 8, 159, 50, 1}, {g_trackPieceTable, 13, 36, 100, 0},
                {g_territoryTable, 24, 788, 3, 1}};
    for (const Row& r : rows) {
        ASSERT_NE(r.table, nullptr);
        // The unary plus hands the macro a plain value instead of binding a reference to the
        // record's field.
        EXPECT_EQ(+r.table->kindId, r.kind);
        EXPECT_EQ(+r.table->recordSize, r.size);
        EXPECT_EQ(+r.table->capacity, r.capacity);
        EXPECT_EQ(+r.table->hasOrderList, r.ordered);
        // Each of these tables has the flag set, yet the next test shows the lowest free id being
        // taken only while a session is open.
        EXPECT_EQ(+r.table->reuseLowest, 1u);
    }
}

TEST_F(WorldTest, DeletedIdIsReusedLowestFirstWhileASessionIsOpen) {
    for (int i = 0; i < 3; ++i)
        addStation(0, 0, 0);
    deleteStationRecord(2);
    EXPECT_EQ(addStation(0, 0, 0), 4u) << "next-fit without a session";
    // With 4 deleted as well, both 2 and 4 are free, so the answer 2 below means the lowest id and
    // not the one freed last.
    deleteStationRecord(4);
    g_netSessionOpen = 1;
    EXPECT_EQ(addStation(0, 0, 0), 2u);
}

TEST_F(WorldTest, DeletingADeadIdChangesNothing) {
    uint32_t id = addCompany();
    deleteCompany(id);
    // Taken after the first delete, so the comparison sees only what the repeated delete and the
    // unknown ids do.
    const uint32_t count = g_companyTable->count;
    deleteCompany(id);
    deleteCompany(9999);
    deleteTrackPiece(77);
    EXPECT_EQ(+g_companyTable->count, count);
}

TEST_F(WorldTest, RosterKeepsJoiningOrderAndClosesGaps) {
    uint32_t a = addCompany(), b = addCompany(), c = addCompany();
    for (uint32_t id : {a, b, c})
        addRosterCompany(id);
    // An id that is not in the roster leaves the three entries alone.
    removeRosterCompany(99);
    EXPECT_EQ(getCompanyCount(), 3);
    // Removing the first entry moves the others down: b goes from index 1 to 0 and c from 2 to 1.
    removeRosterCompany(a);
    ASSERT_EQ(getCompanyCount(), 2);
    EXPECT_EQ(getRosterCompany(0), getCompany(b));
    EXPECT_EQ(getRosterCompany(1), getCompany(c));
    removeRosterCompany(c);
    EXPECT_EQ(getCompanyCount(), 1);
    EXPECT_EQ(getRosterCompany(1), nullptr);
    // A count read from a file beyond the roster is held to it.
    g_gameState.companyCount = 5000;
    EXPECT_EQ(getCompanyCount(), kRosterSize);
}

TEST_F(WorldTest, PlayersOutsideTheRosterAndRetiredPlayers) {
    uint32_t a = addPlayer(), b = addPlayer(), c = addPlayer();
    addRosterPlayer(a);
    EXPECT_EQ(countPlayersOutsideRoster(), 2);
    getPlayer(b)->active = 0;
    getPlayer(c)->active = 0;
    // Retired players are counted from zero in the order they were added. The first player is
    // still active and is skipped, so index 2 finds nobody.
    EXPECT_EQ(getNthRetiredPlayer(0), getPlayer(b));
    EXPECT_EQ(getNthRetiredPlayer(1), getPlayer(c));
    EXPECT_EQ(getNthRetiredPlayer(2), nullptr);
}

TEST_F(WorldTest, SeatsOfAGameThatIsNotNetworked) {
    EXPECT_EQ(getSeatCount(), 1);
    EXPECT_EQ(getLocalSeatIndex(), 0);
    EXPECT_STREQ(getLocalSeatName(0), "");
    OptionsRecord options{};
    std::strcpy(options.playerName, "Ada");
    g_options = &options;
    EXPECT_STREQ(getLocalSeatName(0), "Ada");
    // The global points at a local record, so it must be cleared before that record goes out of
    // scope.
    g_options = nullptr;
}

TEST_F(WorldTest, DeletingATrainUnitTakesItOffItsCellOnlyWhenOnTheMap) {
    TrainUnit unit{};
    unit.x = 3;
    unit.y = 4;
    uint32_t offMap = add(g_trainUnitTable, unit);
    unit.onMap = 1;
    uint32_t onMap = add(g_trainUnitTable, unit);
    MapCell* cell = cellAt(3, 4);
    insertCellObject(cell, kCellObjectTrainUnit, offMap);
    insertCellObject(cell, kCellObjectTrainUnit, onMap);
    // Both units carry the cell 3, 4 and both were put on its list by hand. The onMap flag, not
    // the coordinates, decides whether the delete touches the cell.
    deleteTrainCar(offMap);
    EXPECT_TRUE(hasCellObject(cell, kCellObjectTrainUnit, offMap));
    deleteTrainCar(onMap);
    EXPECT_FALSE(hasCellObject(cell, kCellObjectTrainUnit, onMap));
    EXPECT_FALSE(isLiveRecord(g_trainUnitTable, onMap));
}

TEST_F(WorldTest, DeletingAWaitingLoadUncountsItAndFreesItsCarrier) {
    uint32_t station = addStation(0, 1, 1);
    getStation(station)->waiting[5] = 1;
    getStation(station)->supplied[5] = 2;
    TrainUnit unit{};
    uint32_t unitId = add(g_trainUnitTable, unit);
    CargoLoad load{};
    load.cargo = 5;
    load.station = static_cast<uint16_t>(station);
    uint32_t waiting = add(g_cargoLoadTable, load);
    // The last waiting load takes waiting from 1 to 0 and supplied from 2 to 0, so supplied does
    // not simply drop by one.
    deleteCargoLoad(waiting);
    EXPECT_EQ(+getStation(station)->waiting[5], 0);
    EXPECT_EQ(+getStation(station)->supplied[5], 0);

    load.station = 0;
    load.trainUnit = static_cast<uint16_t>(unitId);
    uint32_t carried = add(g_cargoLoadTable, load);
    // The link runs both ways: the load names its unit and the unit names its load. The delete
    // must clear the unit's side, or it would keep the id of a dead record.
    getTrainCar(unitId)->load = carried;
    getStation(station)->waiting[5] = 3;
    deleteCargoLoad(carried);
    EXPECT_EQ(+getTrainCar(unitId)->load, 0u);
    EXPECT_EQ(+getStation(station)->waiting[5], 3) << "a load in a train is counted nowhere";
}

TEST_F(WorldTest, QueueEntriesFreeTheirCopies) {
    createCommandQueueTables();
    for (int i = 0; i < 3; ++i) {
        // The queues receive the allocated blocks inside their entries, and the test itself frees
        // none of them.
        CommandQueueEntry entry{memAlloc(26)};
        g_localCommandQueue->add(&entry);
        HeldCommandMessage held{12, memAlloc(12)};
        g_heldCommandMessages->add(&held);
    }
    // Clearing empties the queues but keeps the tables, so their counts can still be read; the
    // destroy call then sets the queue pointer to null.
    clearCommandQueues();
    EXPECT_EQ(+g_localCommandQueue->count, 0u);
    EXPECT_EQ(+g_heldCommandMessages->count, 0u);
    destroyCommandQueueTables();
    EXPECT_EQ(g_localCommandQueue, nullptr);
}
