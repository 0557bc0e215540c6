// The train commands: each one's work, the malformed ones refused alike on every machine, and the
// whole set through a host and a client; run settings and priority; engine replacement; route copies;
// the status text.
#include "railway/train_commands.h"

#include "economy/economy_records.h"
#include "engine/language.h"
#include "game/railway/train_fixture.h"
#include "railway/railway_records.h"
#include "sim/command_table.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "support/loopback_host.h"
#include "world/message_windows.h"
#include "world/world_hash.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Returns the lowest row that is a plain car with a cargo code below kCargoDining, or -1 when
// there is none. Callers index g_carTypes with the result or hand it to TrainCar::init unchecked,
// so the fixture's table must hold such a row.
int32_t firstCarRow() {
    for (int32_t row = 0; row < kCarTypeRows; ++row)
        if (g_carTypes[size_t(row)].kind == kCarKindCar && g_carTypes[size_t(row)].cargo < kCargoDining)
            return row;
    return -1;
}

// The payload starts value-initialised, so a test fills in only the fields it cares about and the
// rest stay zero. The size passed is that of the concrete record type, which lets one type's
// layout be reused under another command's number.
template <typename Payload> Payload record(uint32_t type) {
    Payload p{};
    initGameCommand(&p, type, sizeof p);
    return p;
}

// Adds a fixed date, an engine the company can buy and a purchase made through the command path to
// the small world of TrainTest.
class TrainCommandsTest : public TrainTest {
  protected:
    void SetUp() override {
        TrainTest::SetUp();
        // The date goes first because firstAvailableEngine asks about the world as it stands at
        // that moment.
        setDate(1850, 7, 1, 8, 0);
        engine = firstAvailableEngine();
        ASSERT_GE(engine, 0);
    }

    // Gives the lowest engine number the fixture's company can buy now, or -1. SetUp stops the
    // test on -1, so later casts of engine to uint8_t never see a negative number.
    int32_t firstAvailableEngine() const {
        for (int32_t e = 0; e < kEngineTypes; ++e)
            if (isEngineTypeAvailable(e, company)) return e;
        return -1;
    }

    // Buys through executeGameCommand, so the command's own checks and its route setup both run. A
    // routeSource of 0 asks for the default route, any other value for a copy of that train's
    // route. Returns the new train's id, or 0 when the table did not grow by exactly one.
    uint32_t buy(uint16_t routeSource = 0) {
        auto c = record<BuyTrainCommand>(BuyTrainCommand::kId);
        c.company = int8_t(company);
        c.engineType = uint8_t(engine);
        c.routeSource = routeSource;
        const uint32_t before = g_trainTable->count;
        executeGameCommand(&c);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions only work in functions
        // returning void. The caller stops on the returned 0 instead.
        EXPECT_EQ(g_trainTable->count, before + 1);
        return g_trainTable->count == before + 1 ? lastTrain() : 0;
    }
    // Walks the live ids to the end and keeps the last one, which buy() takes to be the train just
    // added. Id 0 ends the walk, so it can never name a train and also serves as the answer for an
    // empty table.
    static uint32_t lastTrain() {
        uint32_t last = 0;
        for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
            last = id;
        return last;
    }

    int32_t engine = -1;
};

// ---- Each command's work ----

TEST_F(TrainCommandsTest, EachCommandDoesItsWork) {
    // One train goes through the whole set, so the steps depend on each other: the stop inserted
    // at index 2 is present for the cargo step and is the one removed afterwards.
    const uint32_t t = buy();
    ASSERT_NE(t, 0u);
    Train* train = getTrain(t);
    ASSERT_EQ(trainStops(train).size(), 2u) << "the default route: the owner's two stations";
    EXPECT_EQ(+trainStops(train)[0].station, stationA);
    EXPECT_EQ(+trainStops(train)[1].station, stationB);
    // The unary plus hands GoogleTest a promoted copy of the field. Without it a byte would be
    // bound by reference and printed as a character in a failure message.
    EXPECT_EQ(+trainStops(train)[0].carCount, 2);
    EXPECT_EQ(+trainStops(train)[0].cargo[0], 0) << "passengers in the normal cargo set";
    // Code 255 marks an empty car slot, while 0 is a real cargo. Two cars therefore fill slots 0
    // and 1, and slot 2 is the first empty one.
    EXPECT_EQ(+trainStops(train)[0].cargo[2], 255);

    auto insert = record<InsertStopCommand>(InsertStopCommand::kId);
    insert.train = uint16_t(t);
    // Position 2 equals the current stop count, which is allowed and appends. Position 3 would be
    // past the end and refused.
    insert.position = 2;
    // Bit 0 marks a waypoint and the x cell starts at bit 1, so x = 5 gives 1 | 10 = 11. The y
    // cell has a field of its own, and station stays 0 because a waypoint names none.
    insert.flags = uint16_t(1 | (5 << 1)); // a waypoint at (5, 6)
    insert.cellY = 6;
    executeGameCommand(&insert);
    ASSERT_EQ(trainStops(train).size(), 3u);
    EXPECT_TRUE(trainStops(train)[2].flags & kStopWaypoint);
    EXPECT_EQ(+trainStops(train)[2].x, 5);
    EXPECT_EQ(+trainStops(train)[2].y, 6);

    auto next = record<SetNextStopCommand>(SetNextStopCommand::kId);
    next.train = uint16_t(t);
    next.stop = 1;
    executeGameCommand(&next);
    EXPECT_EQ(+train->nextStop, 1);

    auto high = record<SetStopOptionHighCommand>(SetStopOptionHighCommand::kId);
    high.train = uint16_t(t);
    high.stop = 0;
    high.value = 2;
    executeGameCommand(&high);
    auto mid = record<SetStopOptionMidCommand>(SetStopOptionMidCommand::kId);
    mid.train = uint16_t(t);
    mid.stop = 0;
    mid.value = 3;
    executeGameCommand(&mid);
    // The two options share the upper half of the flags: 2 in bits 6-7 gives 0x80 and 3 in bits
    // 4-5 gives 0x30, together 0xB0. Setting the second must not disturb the first. The mask
    // leaves out the lower bits, which are not under test here.
    EXPECT_EQ(trainStops(train)[0].flags & 0xF0, 0xB0);

    // Cargo for every stop at once.
    auto cargo = record<SetStopCargoCommand>(SetStopCargoCommand::kId);
    cargo.train = uint16_t(t);
    // A stop of 255 addresses the whole route. It cannot clash with a real index, as a route holds
    // far fewer stops.
    cargo.stop = 255;
    // Three of the six codes are not 255 (3, 7 and 0), so carCount must become 3. The gaps check
    // that cars are counted over all the slots, not up to the first empty one, and that the codes
    // are stored where they stand.
    const uint8_t codes[6] = {3, 255, 7, 255, 255, 0};
    std::memcpy(cargo.cargo, codes, 6);
    executeGameCommand(&cargo);
    for (const TrainRouteStop& stop : trainStops(train)) {
        EXPECT_EQ(+stop.carCount, 3);
        EXPECT_EQ(std::memcmp(stop.cargo, codes, 6), 0);
    }
    // The same record is sent again with only the stop and the first code changed, so any
    // difference between stops 0 and 1 comes from this one command.
    cargo.stop = 1;
    cargo.cargo[0] = 9;
    executeGameCommand(&cargo);
    EXPECT_EQ(+trainStops(train)[1].cargo[0], 9);
    EXPECT_EQ(+trainStops(train)[0].cargo[0], 3) << "one stop named: the others keep theirs";

    auto remove = record<RemoveStopCommand>(RemoveStopCommand::kId);
    remove.train = uint16_t(t);
    // Index 2 is the waypoint added above, which leaves the two station stops for the route copy
    // further down.
    remove.stop = 2;
    executeGameCommand(&remove);
    EXPECT_EQ(trainStops(train).size(), 2u);

    auto setting = record<SetRunSettingCommand>(SetRunSettingCommand::kId);
    setting.train = uint16_t(t);
    setting.setting = 3;
    executeGameCommand(&setting);
    EXPECT_EQ(+train->runSetting, 3);
    auto throttle = record<SetRunSettingGateCommand>(SetRunSettingGateCommand::kId);
    throttle.train = uint16_t(t);
    throttle.value = 100;
    executeGameCommand(&throttle);
    EXPECT_EQ(+train->throttle, 100.0f);

    auto release = record<ReleaseTrainCommand>(ReleaseTrainCommand::kId);
    release.train = uint16_t(t);
    executeGameCommand(&release);
    EXPECT_EQ(+train->released, 1);
    // Releasing stamps the train with the current game minute as the time of its last move.
    EXPECT_EQ(uint32_t(train->lastMoveTime), +g_gameState.minuteCounter);

    auto replace = record<ReplaceEngineCommand>(ReplaceEngineCommand::kId);
    replace.train = uint16_t(t);
    // The same engine type is accepted as a replacement. This step only shows that the command
    // runs and leaves the type right; the change to another type and its bookings have a test of
    // their own.
    replace.engineType = uint8_t(engine);
    executeGameCommand(&replace);
    EXPECT_EQ(trainEngineType(train), engine);

    // A second train copies the first one's route whole.
    const uint32_t copy = buy(uint16_t(t));
    ASSERT_NE(copy, 0u);
    // The train is looked up again by id, since the purchase has added a record to the table and
    // no pointer from before it should be relied on.
    train = getTrain(t);
    ASSERT_EQ(trainStops(getTrain(copy)).size(), trainStops(train).size());
    // The comparison covers the whole stop records, so flags, waypoint cells and cargo must be
    // copied as well as the stations.
    EXPECT_EQ(std::memcmp(trainStops(getTrain(copy)).data(), trainStops(train).data(),
                          trainStops(train).size() * sizeof(TrainRouteStop)),
              0);

    auto del = record<DeleteTrainCommand>(DeleteTrainCommand::kId);
    del.train = uint16_t(t);
    executeGameCommand(&del);
    EXPECT_FALSE(isLiveRecord(g_trainTable, t));
    // The id is dead now, and both a second delete and a release must pass over it. The copied
    // train surviving shows that neither fell through to another record.
    executeGameCommand(&del); // a deleted train: nothing
    executeGameCommand(&release);
    EXPECT_TRUE(isLiveRecord(g_trainTable, copy));
}

TEST_F(TrainCommandsTest, TheDefaultRouteTakesTheOwnersStationsElseTheTablesFirst) {
    // One station of its own: one stop.
    const uint32_t other = addCompany();
    // Station B goes to another company, so the buyer owns station A alone and the default route
    // has one stop.
    getStation(stationB)->owner = other;
    const uint32_t one = buy();
    ASSERT_NE(one, 0u);
    ASSERT_EQ(trainStops(getTrain(one)).size(), 1u);
    EXPECT_EQ(+trainStops(getTrain(one))[0].station, stationA);
    // None of its own: the table's first two.
    getStation(stationA)->owner = other;
    // Both stations now belong to the other company, so the purchase has to fall back on the
    // table's first two, whoever owns them.
    const uint32_t none = buy();
    ASSERT_EQ(trainStops(getTrain(none)).size(), 2u);
    EXPECT_EQ(+trainStops(getTrain(none))[1].station, stationB);
    // The cars carry passengers in the normal cargo set, whatever the year, and the flexible kind 38
    // in the alternative set.
    const struct {
        uint8_t cargoSet;
        int32_t year, cargo;
    } sets[] = {{0, 1835, 0}, {0, 1870, 0}, {0, 1900, 0}, {1, 1835, 38}, {1, 1900, 38}};
    for (const auto& k : sets) {
        SCOPED_TRACE(testing::Message() << "cargo set " << +k.cargoSet << " in " << k.year);
        g_scenario.cargoSet = k.cargoSet;
        setDate(k.year, 7, 1, 8, 0);
        Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
        // A source of 0 builds the default route, here called directly on a created train. The
        // cargo set and the date are set before the call because the route takes its cargo from
        // the scenario at that moment.
        Train::copyRouteFrom(t, 0);
        EXPECT_EQ(+trainStops(t)[0].cargo[0], k.cargo);
        EXPECT_EQ(+trainStops(t)[0].cargo[1], k.cargo);
    }
    // g_scenario is shared, so the default cargo set is put back for whatever runs next.
    g_scenario.cargoSet = 0;
}

// ---- Malformed commands ----

TEST_F(TrainCommandsTest, MalformedCommandsAreRefusedWithTheWorldUnchanged) {
    // The bought train has the two default stops. Index 2 is therefore the first one outside the
    // route, and the cases below build on that.
    const uint32_t t = buy();
    ASSERT_NE(t, 0u);
    const uint16_t id = uint16_t(t);
    const uint32_t removed = addStation(company, 4, 4);
    // The station keeps its id and its record and is only marked as deleted, so a check that the
    // number lies inside the table would not be enough to refuse it.
    getStation(removed)->deleted = 1;
    const uint32_t idle = addCompany();
    getCompany(idle)->active = 0;
    int32_t unavailable = -1;
    // Searches from the last engine down, and the assertion below stops the test if every type is
    // on sale at the fixture's date.
    for (int32_t e = kEngineTypes - 1; e >= 0 && unavailable < 0; --e)
        if (!isEngineTypeAvailable(e, company)) unavailable = e;
    ASSERT_GE(unavailable, 0);

    // The builders return plain bytes, so that commands of different types and sizes fit in one
    // table of cases.
    auto buyWith = [&](int8_t owner, uint8_t e, uint16_t source) {
        auto c = record<BuyTrainCommand>(BuyTrainCommand::kId);
        c.company = owner, c.engineType = e, c.routeSource = source;
        return std::vector<uint8_t>((uint8_t*)&c, (uint8_t*)&c + sizeof c);
    };
    auto bytes = [](const auto& c) {
        return std::vector<uint8_t>((const uint8_t*)&c, (const uint8_t*)&c + sizeof c);
    };
    auto stopRecord = [&](uint32_t type, uint8_t stop, uint8_t value) {
        auto c = record<SetStopOptionHighCommand>(type); // 27 and 47 share the layout
        c.train = id, c.stop = stop, c.value = value;
        return bytes(c);
    };
    auto insertAt = [&](uint8_t position, uint16_t station, uint16_t flags, uint16_t y) {
        auto c = record<InsertStopCommand>(InsertStopCommand::kId);
        c.train = id, c.position = position, c.station = station, c.flags = flags, c.cellY = y;
        return bytes(c);
    };
    // Every slot but the third is empty, so a refusal can only come from the stop index or from
    // this one code.
    auto cargoAt = [&](uint8_t stop, uint8_t code) {
        auto c = record<SetStopCargoCommand>(SetStopCargoCommand::kId);
        c.train = id, c.stop = stop;
        std::memset(c.cargo, 255, 6);
        c.cargo[2] = code;
        return bytes(c);
    };
    auto small = [&](uint32_t type, uint16_t train, uint8_t value) {
        auto c = record<SetRunSettingCommand>(type); // 26, 30, 32, 33, 41 share the layout
        c.train = train, c.setting = value;
        return bytes(c);
    };
    auto release = record<ReleaseTrainCommand>(ReleaseTrainCommand::kId);
    // No train has this id, and the same number stands for a dead train in the cases below.
    release.train = 999;

    // Many values sit just past a limit: stop 2 of a two-stop route, insertion at 3 where 2 would
    // append, option 4 after 3, throttle 101 after 100. A waypoint at x = 16 or y = 12 is likewise
    // the first cell off the map. Keep the other fields of a case valid, or it no longer shows
    // which check refused it.
    const struct {
        const char* what;
        std::vector<uint8_t> command;
    } cases[] = {
        {"engine 66", buyWith(int8_t(company), 66, 0)},
        {"engine not yet available", buyWith(int8_t(company), uint8_t(unavailable), 0)},
        {"no company", buyWith(0, uint8_t(engine), 0)},
        {"a company out of play", buyWith(int8_t(idle), uint8_t(engine), 0)},
        {"a dead route source", buyWith(int8_t(company), uint8_t(engine), 77)},
        {"next stop = count", small(SetNextStopCommand::kId, id, 2)},
        {"waiting option at count", stopRecord(SetStopOptionHighCommand::kId, 2, 1)},
        {"waiting option 4", stopRecord(SetStopOptionHighCommand::kId, 0, 4)},
        {"loading option 4", stopRecord(SetStopOptionMidCommand::kId, 1, 4)},
        {"cargo 46", cargoAt(0, 46)},
        {"cargo at stop = count", cargoAt(2, 3)},
        {"stop inserted past the end", insertAt(3, uint16_t(stationA), 0, 0)},
        {"a removed station", insertAt(0, uint16_t(removed), 0, 0)},
        {"no station", insertAt(0, 0, 0, 0)},
        {"a waypoint off the map", insertAt(0, 0, uint16_t(1 | (16 << 1)), 3)},
        {"a waypoint below the map", insertAt(0, 0, uint16_t(1 | (3 << 1)), 12)},
        {"remove stop = count", small(RemoveStopCommand::kId, id, 2)},
        {"delete a dead train", small(DeleteTrainCommand::kId, 999, 0)},
        {"replace with engine 66", small(ReplaceEngineCommand::kId, id, 66)},
        {"replace with an unavailable engine", small(ReplaceEngineCommand::kId, id, uint8_t(unavailable))},
        {"run setting 4", small(SetRunSettingCommand::kId, id, 4)},
        {"throttle 101", small(SetRunSettingGateCommand::kId, id, 101)},
        {"a dead train's setting", small(SetRunSettingCommand::kId, 999, 1)},
        {"release a dead train", bytes(release)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> r = c.command;
        // The record's first byte holds its type. small() built these bytes with the layout of a
        // run setting command, so for a delete they are cut to that command's own size and the
        // header is set again.
        if (r[0] == DeleteTrainCommand::kId)
            r.resize(sizeof(DeleteTrainCommand)), initGameCommand(r.data(), DeleteTrainCommand::kId, 14);
        // The hash is taken afresh for each case, so one command that does change the world fails
        // alone and does not make the later cases fail with it.
        const uint64_t before = computeWorldHash();
        executeGameCommand(r.data());
        EXPECT_EQ(computeWorldHash(), before);
    }
    // The 129th stop is refused too.
    for (int32_t i = 2; i < kMaxTrainStops; ++i)
        ASSERT_TRUE(Train::insertStop(getTrain(t), i, nullptr, uint16_t(stationA), false, 0, 0));
    // The loop appended stops 2 to 127 directly, which fills the route to 128. The insertion below
    // uses a valid position and a live station, so only the stop limit can refuse it.
    const uint64_t full = computeWorldHash();
    executeGameCommand(insertAt(0, uint16_t(stationB), 0, 0).data());
    EXPECT_EQ(computeWorldHash(), full);
}

// What a peer sends is refused at the door when it names a row or a value outside its range.
TEST(TrainCommandRows, PeersNameOnlyValuesInRange) {
    // This check looks at fixed ranges only and needs no world, hence no fixture. Position 128
    // passes here although it suits hardly any route; whether it fits the train's actual stops is
    // decided when the command is executed.
    const struct {
        uint32_t type;
        size_t offset;
        uint8_t last;
    } cases[] = {{BuyTrainCommand::kId, offsetof(BuyTrainCommand, engineType), 65},
                 {ReplaceEngineCommand::kId, offsetof(ReplaceEngineCommand, engineType), 65},
                 {SetStopOptionHighCommand::kId, offsetof(SetStopOptionHighCommand, value), 3},
                 {SetStopOptionMidCommand::kId, offsetof(SetStopOptionMidCommand, value), 3},
                 {SetRunSettingCommand::kId, offsetof(SetRunSettingCommand, setting), 3},
                 {SetRunSettingGateCommand::kId, offsetof(SetRunSettingGateCommand, value), 100},
                 {InsertStopCommand::kId, offsetof(InsertStopCommand, position), 128}};
    for (const auto& c : cases) {
        const CommandRow* row = findCommandRow(c.type);
        ASSERT_NE(row, nullptr);
        // The buffer must be at least as large as the biggest record in the table above, because
        // the fields are written by offset into raw bytes.
        uint8_t r[32] = {};
        // Written before the tested byte on purpose. In a record where the tested field lies at
        // this same offset, the tested value then overwrites the company and not the other way
        // round.
        r[offsetof(BuyTrainCommand, company)] = 1; // a company is named where the record has one
        r[c.offset] = c.last;
        EXPECT_TRUE(row->acceptFromPeer(r)) << c.type;
        // One past the last accepted value, in the same buffer, so the two answers differ only by
        // this byte.
        r[c.offset] = uint8_t(c.last + 1);
        EXPECT_FALSE(row->acceptFromPeer(r)) << c.type;
    }
    uint8_t cargo[sizeof(SetStopCargoCommand)] = {};
    std::memset(cargo + offsetof(SetStopCargoCommand, cargo), 255, 6);
    EXPECT_TRUE(findCommandRow(SetStopCargoCommand::kId)->acceptFromPeer(cargo));
    // The bad code goes in the last of the six slots, so a check that stops early would let it
    // through. The empty marker 255 is accepted although it is larger than the refused 46.
    cargo[offsetof(SetStopCargoCommand, cargo) + 5] = 46;
    EXPECT_FALSE(findCommandRow(SetStopCargoCommand::kId)->acceptFromPeer(cargo));
}

// ---- Run settings and priority ----

TEST_F(TrainCommandsTest, PriorityFollowsThrottleRunSettingTrackAndIncidents) {
    lay({1, 5}, {8, 5});
    const uint32_t t = trainBetween({1, 5}, {8, 5});
    Train* train = getTrain(t);
    // The train is not on the map yet, so no track bonus applies and the priority comes from the
    // run setting and the throttle alone. Both setters work it out again themselves, which is why
    // nothing is recomputed by hand here.
    Train::applyRunSetting(train, 3);
    Train::setRunSettingGate(train, 65.0f);
    EXPECT_EQ(+train->priority, 0);
    // The limit is strict: at 65 the run setting of 3 counts for nothing, at 65.5 it counts in
    // full.
    Train::setRunSettingGate(train, 65.5f);
    EXPECT_EQ(+train->priority, 3);
    release(t);
    runHours(1);
    train = getTrain(t);
    ASSERT_TRUE(train->onMap);
    EXPECT_EQ(+train->priority, 7) << "own track adds 4";
    // Giving the piece under the train to another company takes the bonus away: 3 + 4 = 7 falls
    // back to 3. The field is written directly, so the priority has to be recomputed explicitly.
    getTrackPiece(cellAt(train->lastCellX, train->lastCellY)->trackPiece)->owner = uint16_t(addCompany());
    Train::recomputePriority(train);
    EXPECT_EQ(+train->priority, 3);
    Train::applyRunSetting(train, 0);
    EXPECT_EQ(+train->priority, 0) << "a stopped train claims nothing";
    train->brokenDown = 1;
    Train::recomputePriority(train);
    // An incident outranks the stop: the run setting is still 0 from the step above, yet the
    // priority is 20 and not 0.
    EXPECT_EQ(+train->priority, 20);
    Train::applyRunSetting(train, 2);
    EXPECT_EQ(+train->runSetting, 0) << "ignored during an incident";
}

TEST_F(TrainCommandsTest, AHigherPriorityPushesATrainOffAPair) {
    lay({1, 5}, {8, 5});
    const uint32_t occupant = trainBetween({1, 5}, {8, 5}), entering = trainBetween({8, 5}, {1, 5});
    MapCell* cell = cellAt(4, 5);
    TrackPiece* piece = getTrackPiece(cell->trackPiece);
    // Puts the occupant into the piece's first slot by hand, so no train has to be driven there.
    piece->slotTrain[0] = uint16_t(occupant);
    // Being higher is needed but not always enough: 2 against 1 pushes, while 1 against 0 still
    // waits. Equal priorities never push, and a lead of one is enough at the top, 20 against 19.
    const struct {
        uint8_t mine, theirs;
        bool pushes;
    } cases[] = {{1, 0, false}, {2, 1, true}, {2, 2, false}, {7, 6, true}, {20, 19, true}, {0, 0, false}};
    for (const auto& c : cases) {
        getTrain(occupant)->priority = c.theirs;
        // A push leaves the occupant halted, so its state is cleared before each case; otherwise
        // the check for state 1 could pass on the previous case's result.
        getTrain(occupant)->state = 0;
        getTrain(entering)->priority = c.mine;
        const int32_t blocked = MapCell::mustTrainWait(cell, entering, 6, 2);
        // mustTrainWait answers 0 when the entering train may go on and 1 when it has to wait. The
        // push itself is a side effect on the occupant, checked below.
        EXPECT_EQ(blocked, c.pushes ? 0 : 1) << int(c.mine) << " against " << int(c.theirs);
        if (c.pushes) {
            EXPECT_EQ(+getTrain(occupant)->state, 1);
            EXPECT_EQ(+getTrain(occupant)->haltReason, kHaltBlocked);
        }
    }
}

// ---- Engine replacement, status text, route buffer, consist ----

TEST_F(TrainCommandsTest, ReplacingTheEngineBooksBothValuesAndKeepsTheCars) {
    const uint32_t t = buy();
    Train* train = getTrain(t);
    const uint32_t car = TrainCar::init(t, firstCarRow(), -1, 0); // a car behind the engine
    ASSERT_NE(car, 0u);
    train = getTrain(t);
    // An old service year and an empty supply are planted so that the refresh by the new engine
    // shows.
    train->serviceYear = 1840;
    train->supply[1] = 0.0f;
    Company* owner = getCompany(company);
    // These are copied before the replacement, which overwrites both the balances and the purchase
    // value. Balance 0 is cash and balance 4 the item that carries the trains' value.
    const double cashBefore = owner->balance[0], itemBefore = owner->balance[4],
                 oldValue = train->purchaseValue;
    int32_t other = -1;
    // Prefers a type other than the current one, so that the change is visible, and falls back to
    // the same type when the company can buy no other.
    for (int32_t e = 0; e < kEngineTypes && other < 0; ++e)
        if (e != engine && isEngineTypeAvailable(e, company)) other = e;
    if (other < 0) other = engine;
    Train::replaceEngine(train, other, false);
    train = getTrain(t);
    EXPECT_EQ(trainEngineType(train), other);
    EXPECT_EQ(+train->serviceYear, 1850);
    EXPECT_EQ(+train->supply[1], 100.0f);
    EXPECT_EQ(+train->purchaseValue, +g_engineTypes[size_t(other)].price) << "effect factors of 1";
    // Cash pays the full new price with nothing back for the old engine. With an old value of
    // 10,000 and a new one of 15,000, cash falls by 15,000 while the item rises by only 5,000.
    EXPECT_DOUBLE_EQ(getCompany(company)->balance[0], cashBefore - train->purchaseValue);
    EXPECT_DOUBLE_EQ(getCompany(company)->balance[4], itemBefore - oldValue + train->purchaseValue)
        << "the old value booked out, the new one in";
    EXPECT_EQ(+train->lastUnit, car) << "the car stays last";
    // One engine, its tender if the type has one, and the single car added above. The old engine
    // and tender must be gone from the count.
    EXPECT_EQ(countTrainUnits(train), (g_engineTypes[size_t(other)].hasTender ? 2 : 1) + 1);
    // The new engine heads the chain, so there is no unit ahead of it.
    EXPECT_EQ(+getTrainCar(train->firstUnit)->ahead, 0);
    const double cashFree = getCompany(company)->balance[0];
    // The last argument makes the replacement free. Cash ends where it was, whatever the engine
    // costs.
    Train::replaceEngine(train, other, true);
    EXPECT_DOUBLE_EQ(getCompany(company)->balance[0], cashFree) << "free: the price comes back in cash";
}

TEST_F(TrainCommandsTest, StatusTextTakesTheFirstThatApplies) {
    useTexts("1170 \"Blocked\"\n1174 \"Stopped\"\n2229 \"Crashed\"\n2230 \"Robbed\"\n2231 \"Broken\"\n"
             "2232 \"No wire\"\n2233 \"No route\"\n2234 \"No water\"\n2235 \"No sand\"\n2236 \"No fuel\"\n");
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    // A new train starts out halted for loading. Clearing the state lets the first step expect no
    // status at all.
    t->state = 0;
    // The changes pile up and none is undone, so each step proves that its own text outranks all
    // those before it. The order of the list is thus the order of precedence from lowest to
    // highest, with a crash on top. Fuel at 0.5 and sand at 1 already count as run out.
    const std::vector<std::pair<std::function<void(Train*)>, const char*>> steps = {
        {[](Train*) {}, ""},
        {[](Train* x) { x->supply[0] = 0.5f; }, " (No fuel)"},
        {[](Train* x) { x->supply[1] = 1.0f; }, " (No sand)"},
        {[](Train* x) { x->supply[2] = 0.0f; }, " (No water)"},
        {[](Train* x) { x->noRoute = 1; }, " (No route)"},
        {[](Train* x) { x->state = 1, x->haltReason = kHaltBlocked; }, " (Blocked)"},
        {[](Train* x) { x->runSetting = 0; }, " (Stopped)"},
        {[](Train* x) { x->flags |= kTrainOffTheWire; }, " (No wire)"},
        {[](Train* x) { x->brokenDown = 1; }, " (Broken)"},
        {[](Train* x) { x->robbed = 1; }, " (Robbed)"},
        {[](Train* x) { x->crashed = 1; }, " (Crashed)"},
    };
    for (const auto& [change, expected] : steps) {
        change(t);
        // statusText appends to what it is given, so every step starts from a fresh string and the
        // name must survive in front.
        std::string text = "Train";
        Train::statusText(t, text);
        EXPECT_EQ(text, std::string("Train") + expected);
    }
}

TEST_F(TrainCommandsTest, TheInformationTextShowsNameRouteMoneyAgeAndRisk) {
    useTexts("1 \"|\"\n200 \"Train %1\"\n203 \"%1 mph\"\n205 \"Estimate %1\"\n235 \"To %1 at %2\"\n"
             "236 \"No route\"\n237 \"New\"\n238 \"%1 years\"\n1172 \"Loading\"\n2688 \"At %1\"\n"
             "2701 \"Result %1\"\n2702 \"Risk %1\"\n3411 \"Chance %1\"\n");
    std::strcpy(getStation(stationA)->name, "Alder");
    std::strcpy(getStation(stationB)->name, "Birch");
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    // Builds the text anew in an empty string on each call. Text 1 is the line separator, set to
    // "|" above so that the expected lines can be written in one string.
    auto lines = [&] {
        std::string text;
        Train::formatInfoLines(t, text);
        return text;
    };
    const std::string unrouted = lines();
    // Only the part before the estimate is compared exactly, because the amount that follows
    // depends on the engine's figures.
    EXPECT_EQ(unrouted.substr(0, unrouted.find("|Estimate")), "Train 1 (Loading)|No route");
    EXPECT_NE(unrouted.find("|New|Risk 0"), std::string::npos) << unrouted;

    Train::insertStop(t, 0, nullptr, uint16_t(stationA), false, 0, 0);
    Train::insertStop(t, 1, nullptr, uint16_t(stationB), false, 0, 0);
    std::strcpy(t->name, "Comet");
    t->state = 0;
    // Speed is kept in units of 1/65536 mph, so 30 * 65536 must read as 30 mph.
    t->speed = 30 * 65536;
    // Three years back from the current game date, which must turn "New" into "3 years" and give
    // the train a risk above zero.
    t->serviceYear = uint16_t(g_gameState.date.year - 3);
    const std::string running = lines();
    EXPECT_EQ(running.substr(0, running.find("|Estimate")), "Comet|To Alder at 30 mph") << running;
    EXPECT_NE(running.find("|3 years|Risk "), std::string::npos) << running;
    EXPECT_EQ(running.find("Risk 0"), std::string::npos) << "an older train has a chance";

    // The estimate is worked out for the text, never read from or written to the shared record.
    t->revenueEstimate = 987654, t->revenueEstimateTime = 0;
    // Looks for the first three digits only, so the check holds with or without a thousands
    // separator in the amount.
    EXPECT_EQ(lines().find("987"), std::string::npos);
    EXPECT_EQ(uint32_t(t->revenueEstimate), 987654u);
    EXPECT_EQ(uint32_t(t->revenueEstimateTime), 0u);

    // Halted for loading, the train is shown at the station where it arrived and no longer on its
    // way to the next stop.
    t->state = 1, t->haltReason = kHaltLoading, t->stationAtArrival = uint16_t(stationA);
    // Hiding the estimate puts the result line in its place, and hiding the age also changes the
    // wording of the risk line from "Risk" to "Chance".
    g_scenario.hideRevenueEstimates = g_scenario.hideTrainAges = true;
    const std::string hidden = lines();
    EXPECT_EQ(hidden.substr(0, hidden.find("|Result")), "Comet (Loading)|At Alder") << hidden;
    EXPECT_EQ(hidden.find("Estimate"), std::string::npos);
    EXPECT_EQ(hidden.find("years"), std::string::npos);
    EXPECT_NE(hidden.find("|Chance "), std::string::npos) << hidden;
    g_scenario.hideRevenueEstimates = g_scenario.hideTrainAges = false;
}

TEST_F(TrainCommandsTest, TheRouteBufferTakesTwoToTwelveStops) {
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    Train::insertStop(t, 0, nullptr, uint16_t(stationA), false, 0, 0);
    Train::copyRouteToBuffer(t);
    // A single stop is below the minimum of two, and the buffer stays empty.
    EXPECT_EQ(+g_gameState.routeBufferCount, 0);
    // Thirteen more stops make fourteen, two over the buffer's limit. The stations alternate, so a
    // copy shifted by one stop would fail the comparison below.
    for (int32_t i = 1; i < 14; ++i)
        Train::insertStop(t, i, nullptr, uint16_t(i % 2 ? stationB : stationA), false, 0, 0);
    Train::copyRouteToBuffer(t);
    // A longer route is cut to its first twelve stops and not refused.
    EXPECT_EQ(+g_gameState.routeBufferCount, 12);
    EXPECT_EQ(std::memcmp(g_gameState.routeBuffer, trainStops(t).data(), 12 * sizeof(TrainRouteStop)), 0);
}

TEST_F(TrainCommandsTest, UnderTheSpecialCargoRuleStopsCarryTheConsistForward) {
    g_scenario.specialCargo = true;
    const uint32_t special = addStation(company, 6, 6);
    // A demand for cargo 17 is what makes this station the special one in this test.
    getStation(special)->demanded[17] = 1;
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    const uint32_t id = uint32_t(t->id);
    ASSERT_NE(TrainCar::init(id, firstCarRow(), -1, 0), 0u);
    // Looked up again by id after the car has been added to the train.
    t = getTrain(id);
    const uint8_t carCargo = g_carTypes[size_t(firstCarRow())].cargo;
    for (uint32_t s : {stationA, special, stationB})
        Train::insertStop(t, int32_t(trainStops(t).size()), nullptr, uint16_t(s), false, 0, 0);
    auto cargo = record<SetStopCargoCommand>(SetStopCargoCommand::kId);
    cargo.train = uint16_t(id);
    // Only the middle stop is named, yet all three are checked: under this rule a cargo change
    // passes along the route. Stop 0 takes the train's one real car, stop 1 has the two cars of
    // cargo 17 given here, and stop 2 inherits those two.
    cargo.stop = 1;
    std::memset(cargo.cargo, 255, 6);
    cargo.cargo[0] = cargo.cargo[1] = 17;
    executeGameCommand(&cargo);
    const std::vector<TrainRouteStop>& stops = trainStops(t);
    EXPECT_EQ(+stops[0].carCount, 1) << "the next stop gets the cars the train has";
    EXPECT_EQ(+stops[0].cargo[0], carCargo);
    EXPECT_EQ(+stops[1].carCount, 2) << "the special station keeps its own";
    EXPECT_EQ(+stops[2].carCount, 2) << "and carries it on";
    EXPECT_EQ(+stops[2].cargo[1], 17);
    g_scenario.specialCargo = false;
}

// ---- The player's checks ----

TEST_F(TrainCommandsTest, ActionChecksRefuseIncidentsAndLockedActions) {
    std::vector<std::string> log;
    // The log points at a local vector, so it must be set back to null before the test returns.
    // The checks in between are all EXPECTs, which never leave early and skip that line.
    g_serviceCallLog = &log;
    useTexts("23 \"Locked\"\n356 \"Sure?\"\n2237 \"C1\"\n2238 \"C2\"\n2239 \"C3\"\n2240 \"P1\"\n2241 "
             "\"P2\"\n2242 \"P3\"\n");
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    EXPECT_TRUE(checkTrainAction(t, false));
    // With true the player is asked to confirm. Nobody answers in a test, and no answer counts as
    // a refusal.
    EXPECT_FALSE(checkTrainAction(t, true)) << "no one answers yes";
    t->brokenDown = 1;
    EXPECT_FALSE(checkTrainAction(t, false));
    EXPECT_FALSE(checkTrainAction(t, true));
    // Each incident is cleared before the next one is tried, so every refusal has exactly one
    // cause. The last one comes from the scenario's lock alone.
    t->brokenDown = 0, t->robbed = 1;
    EXPECT_FALSE(checkTrainAction(t, false));
    t->robbed = 0;
    g_scenario.trainChangeForbidden = 1;
    EXPECT_FALSE(checkTrainAction(t, false));
    g_serviceCallLog = nullptr;
    std::string all;
    for (const std::string& line : log)
        all += line + "|";
    // The lines are searched in any order. Both wordings of the broken-down refusal, P2 and C2,
    // must have been shown, as well as P3 for the robbed train.
    EXPECT_NE(all.find("Sure?"), std::string::npos) << all;
    EXPECT_NE(all.find("P2"), std::string::npos) << all;
    EXPECT_NE(all.find("C2"), std::string::npos) << all;
    EXPECT_NE(all.find("P3"), std::string::npos) << all;
    EXPECT_NE(all.find("Locked"), std::string::npos) << all;
}

} // namespace

// ---- Through the host ----

// A client (network player 77) sends every train command to the host; a second machine running the
// host's batches ends with the same world. The host takes only what names the client's own company
// and trains.
class TrainCommandsNetTest : public TrainCommandsTest {
  protected:
    // The host hooks are global. They are cleared even when a test stops early, so a later test
    // does not run as a host.
    void TearDown() override {
        g_netHooks.isHost = nullptr;
        g_netHooks.sendToAll = nullptr;
        TrainCommandsTest::TearDown();
    }
    // The same small world on each machine.
    void build() {
        // build() runs once for the host and once for the second machine, and the world hashes are
        // compared at the end. Everything that can influence the outcome has to be reset here,
        // including the random state and the command queues left over from the first run.
        resetWorldState();
        resetRandomState();
        createNewWorld(16, 12);
        clearCommandQueues();
        resetCommandState();
        g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
        g_netPlayerCount = 2;
        // The same date as in SetUp, where engine was chosen.
        setDate(1850, 7, 1, 8, 0);
        const uint32_t player = addPlayer();
        // Ties the sender number 77 to this player and, through the company below, to what that
        // sender may command.
        getPlayer(player)->netPlayerId = 77;
        getPlayer(player)->human = 1; // a human's trains keep their throttle through the monthly upkeep
        company = addCompany(player);
        getPlayer(player)->company = company;
        Company::initTerritoryAccess(getCompany(company));
        stationA = addStation(company, 1, 5);
        stationB = addStation(company, 8, 5);
        lay({1, 5}, {8, 5});
        other = addCompany();
        // Created before any command runs, so the first train the client buys gets the next id.
        // commands() relies on that.
        otherTrain = uint32_t(createTrain(kAmerican, other));
    }
    // The order matters, as later commands name trains and stops that earlier ones create.
    // Fourteen records are built, and one of them names another company's train.
    std::vector<std::vector<uint8_t>> commands() const {
        std::vector<std::vector<uint8_t>> out;
        auto add = [&](const auto& c) {
            out.emplace_back((const uint8_t*)&c, (const uint8_t*)&c + sizeof c);
        };
        const uint16_t t = uint16_t(otherTrain + 1); // the train the client buys
        auto buy = record<BuyTrainCommand>(BuyTrainCommand::kId);
        buy.company = int8_t(company), buy.engineType = uint8_t(engine);
        add(buy);
        auto insert = record<InsertStopCommand>(InsertStopCommand::kId);
        // The flags are 1 | 8 = 9, a waypoint at (4, 5). Position 1 puts it between the two
        // stations, which makes the second station stop 2 for the commands that follow.
        insert.train = t, insert.position = 1, insert.flags = uint16_t(1 | (4 << 1)), insert.cellY = 5;
        add(insert);
        auto next = record<SetNextStopCommand>(SetNextStopCommand::kId);
        next.train = t, next.stop = 2;
        add(next);
        auto high = record<SetStopOptionHighCommand>(SetStopOptionHighCommand::kId);
        high.train = t, high.stop = 0, high.value = 1;
        add(high);
        auto mid = record<SetStopOptionMidCommand>(SetStopOptionMidCommand::kId);
        mid.train = t, mid.stop = 2, mid.value = 2;
        add(mid);
        auto cargo = record<SetStopCargoCommand>(SetStopCargoCommand::kId);
        cargo.train = t, cargo.stop = 255;
        std::memset(cargo.cargo, 255, 6);
        cargo.cargo[0] = 5;
        add(cargo);
        auto setting = record<SetRunSettingCommand>(SetRunSettingCommand::kId);
        setting.train = t, setting.setting = 1;
        add(setting);
        auto throttle = record<SetRunSettingGateCommand>(SetRunSettingGateCommand::kId);
        throttle.train = t, throttle.value = 90;
        add(throttle);
        auto replace = record<ReplaceEngineCommand>(ReplaceEngineCommand::kId);
        replace.train = t, replace.engineType = uint8_t(engine);
        add(replace);
        auto release = record<ReleaseTrainCommand>(ReleaseTrainCommand::kId);
        release.train = t;
        add(release);
        auto remove = record<RemoveStopCommand>(RemoveStopCommand::kId);
        // Takes the waypoint out again, so the route ends with two stops.
        remove.train = t, remove.stop = 1;
        add(remove);
        auto foreign = record<SetRunSettingCommand>(SetRunSettingCommand::kId); // not the client's train
        foreign.train = uint16_t(otherTrain), foreign.setting = 0;
        add(foreign);
        auto buyCopy =
            record<BuyTrainCommand>(BuyTrainCommand::kId); // a second train on the first one's route
        buyCopy.company = int8_t(company), buyCopy.engineType = uint8_t(engine), buyCopy.routeSource = t;
        add(buyCopy);
        auto del = record<DeleteTrainCommand>(DeleteTrainCommand::kId);
        // The copy bought just before has the id after the first one, so this deletes the second
        // train and leaves the first for the checks.
        del.train = uint16_t(t + 1);
        add(del);
        return out;
    }
    // Both are 0 until build() fills them in, so commands() must not be called before it.
    uint32_t other = 0, otherTrain = 0;
};

TEST_F(TrainCommandsNetTest, EveryCommandRunsAlikeOnHostAndClient) {
    build();
    loopback::startHost();
    for (const auto& c : commands()) {
        queueOutgoingCommand(77, c.data(), uint32_t(c.size()));
        // The clock is advanced after every single command, so each accepted one travels in a
        // batch of its own. The batch count below depends on this.
        advanceGameClock(100000); // as far as the release allows
    }
    // Saved now because the second build() wipes this world; the same process plays both machines.
    const uint64_t hostHash = computeWorldHash();
    const uint32_t hostMinute = g_gameState.minuteCounter;
    const auto batches = loopback::stopHost();
    // Fourteen commands go in and thirteen batches must come out.
    ASSERT_EQ(batches.size(), commands().size() - 1) << "the foreign train's command stays with the host";

    const Train* bought = liveTrain(otherTrain + 1);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(trainStops(bought).size(), 2u);
    EXPECT_EQ(+bought->runSetting, 1);
    EXPECT_EQ(+bought->throttle, 90.0f);
    EXPECT_EQ(+bought->released, 1);
    EXPECT_EQ(+trainStops(bought)[0].cargo[0], 5);
    // The refused command asked for run setting 0, so a 2 here shows that it did not run on the
    // host either.
    EXPECT_EQ(+getTrain(otherTrain)->runSetting, 2);
    EXPECT_EQ(liveTrain(otherTrain + 2), nullptr) << "bought and deleted";

    // Pointers into the first world, such as bought, must not be used from here on.
    build();
    loopback::replay(batches, 100000);
    // The clock is compared on its own as well, so a replay that stopped at another minute can be
    // told from one whose world went a different way.
    EXPECT_EQ(+g_gameState.minuteCounter, hostMinute);
    EXPECT_EQ(computeWorldHash(), hostHash);
}
