/*
 * Checks how game commands travel from submission, through the host's numbered batches, to
 * execution at an agreed game minute, and which commands are refused on the way. The send hooks
 * copy outgoing messages into g_sent and the simulation watch copies executed records into
 * g_executed, so a test can compare bytes at both ends. The fixture starts a test alone, with
 * empty captures and a fake clock; the test then becomes the host through becomeHost, or a client
 * by raising the player count without a host hook. Separate table tests compare command rows with
 * payload types and record sizes. Queues, pacing and command state are globals, so set-up order
 * matters.
 */
#include "game/clock_fixture.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "app/main_loop.h"
#include "detail_windows/company_proposals.h"
#include "detail_windows/found_company.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "engine/log.h"
#include "net/net_hooks.h"
#include "net/session_commands.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/train_commands.h"
#include "sim/command_table.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "world/core_commands.h"
#include "world/world_hash.h"

namespace {
// The hook functions take no context argument, so what they see has to go to globals. These
// outlive a test, which is why SetUp empties them.
std::vector<std::vector<uint8_t>> g_sent;
std::vector<std::vector<uint8_t>> g_executed;

// Copies the bytes, so a capture stays valid whatever the sender does with its buffer afterwards.
// The type check runs on each call, so a message of another kind fails the test that sent it.
void captureAll(uint32_t type, const void* data, uint32_t size) {
    EXPECT_EQ(type, kNetMessageBatch);
    const auto* b = static_cast<const uint8_t*>(data);
    g_sent.emplace_back(b, b + size);
}
// Adapts the single-recipient hook to captureAll: a command message is passed on under the batch
// type so that its type check holds, while another type becomes 0. The recipient is ignored.
void captureOne(uint32_t, uint32_t type, const void* data, uint32_t size) {
    captureAll(type == kNetMessageCommand ? kNetMessageBatch : 0, data, size);
}
bool yes() {
    return true;
}
// Copies the whole record as its own size field counts it, header included. Comparing two captures
// therefore compares execution times as well as payloads.
void noteExecuted(const GameCommand* c) {
    const auto* b = reinterpret_cast<const uint8_t*>(c);
    g_executed.emplace_back(b, b + c->size);
}

// Builds a batch message: a 12-byte header of serial at 0, execution minute at 4 and release
// minute at 8, then the entries end to end. Without entries it is the bare header, which is also
// the form of a heartbeat.
std::vector<uint8_t> batch(uint32_t serial, uint32_t exec, uint32_t release,
                           const std::vector<std::vector<uint8_t>>& entries = {}) {
    std::vector<uint8_t> b(12);
    std::memcpy(&b[0], &serial, 4);
    std::memcpy(&b[4], &exec, 4);
    std::memcpy(&b[8], &release, 4);
    for (const auto& e : entries)
        b.insert(b.end(), e.begin(), e.end());
    return b;
}
// A batch entry as the host writes it.
std::vector<uint8_t> entry(const std::vector<uint8_t>& command) {
    // An entry replaces the 12-byte record header with 3 bytes: the type in one byte and a 16-bit
    // length. The execution time is left out because the batch header carries it for all entries.
    std::vector<uint8_t> e(3);
    e[0] = command[0];
    // The length counts the entry's own 3 bytes too. A 14-byte DeleteTrain record has a 2-byte
    // payload, so its entry is 3 + 2 = 5 bytes, which is 14 - 9.
    const uint16_t length = static_cast<uint16_t>(command.size() - 9);
    std::memcpy(&e[1], &length, 2);
    e.insert(e.end(), command.begin() + 12, command.end());
    return e;
}
} // namespace

// Puts the global command state into a known start for each test: no session, empty captures,
// executed commands recorded, and a fake clock whose ticks count from 0.
class CommandsTest : public ClockTest {
  protected:
    void SetUp() override {
        ClockTest::SetUp();
        installNetHooks(nullptr); // alone, whatever session an earlier test left open
        g_sent.clear();
        g_executed.clear();
        g_simWatch.commandExecuted = noteExecuted;
        // The fake time has to be in place before the tick base is reset and taken, otherwise the
        // base would come from a different clock reading than the one later advances build on.
        plat::setFakeTime(100000);
        resetTickBase();
        getTickMs(); // the base: the clock reads 0 from here
        setDate(1850, 3, 4, 10, 0);
    }
    // Two players make it a session, and the hook answering yes makes this machine its host. The
    // hooks stay installed until the next SetUp, so a test calls this once, after any steps that
    // need the client's role.
    void becomeHost() {
        g_netPlayerCount = 2;
        g_netHooks.isHost = yes;
        g_netHooks.sendToAll = captureAll;
    }
    static uint32_t u32(const std::vector<uint8_t>& b, size_t offset) {
        uint32_t v;
        // memcpy reads the value at any alignment. There is no bounds check: the caller must know
        // that four bytes exist from the offset on.
        std::memcpy(&v, &b[offset], 4);
        return v;
    }
};

TEST_F(CommandsTest, AloneACommandHasRunWhenSubmitReturns) {
    for (bool started : {true, false}) {
        // Submission without a session must run the command at once both before and after the game
        // has started, so the loop tries both and puts the speed back to 3 each time.
        g_commands.gameStarted = started;
        g_gameState.speed = 3;
        auto c = command(SetGameSpeedCommand::kId);
        // A step of 127 is the marker for an absolute speed: the second byte, 7, is then taken as
        // the new speed instead of 3 + 127.
        c[12] = 127;
        c[13] = 7;
        submitGameCommand(c.data());
        EXPECT_EQ(uint32_t{g_gameState.speed}, 7u) << started;
        EXPECT_EQ(peekLocalCommand(), nullptr);
    }
}

TEST_F(CommandsTest, SpeedStepsAreClampedAndEqualSpeedChangesNothing) {
    // Fields are the start speed, the two payload bytes, the expected speed and the expected value
    // of paused, which begins at 77. Speed 9 with step 5 gives 14, clamped to 10, and paused keeps
    // the old 9. Speed 1 with step -4 stops at 0 and remembers 1. Step 127 with speed 11 is also
    // cut to 10. With no change, or when starting from 0, paused keeps its 77.
    struct Case {
        uint32_t from;
        int8_t step, speed;
        uint32_t to, beforePause;
    } cases[] = {{9, 5, 0, 10, 9}, {1, -4, 0, 0, 1}, {4, 127, 11, 10, 4}, {4, 0, 0, 4, 77}, {0, 2, 0, 2, 77}};
    for (const Case& c : cases) {
        g_gameState.speed = c.from;
        g_gameState.paused = 77;
        auto r = command(SetGameSpeedCommand::kId);
        r[12] = static_cast<uint8_t>(c.step);
        r[13] = static_cast<uint8_t>(c.speed);
        executeGameCommand(r.data());
        EXPECT_EQ(uint32_t{g_gameState.speed}, c.to) << c.from << " " << int(c.step);
        EXPECT_EQ(uint32_t{g_gameState.paused}, c.beforePause) << c.from << " " << int(c.step);
    }
}

TEST_F(CommandsTest, EveryTypeCrossesABatchUnchanged) {
    becomeHost();
    std::vector<std::vector<uint8_t>> sent;
    for (uint32_t type = 1; type <= kCommandTypeCount; ++type) {
        // The set-up commands cross in the set-up protocol's tests, with payloads its checks accept.
        if (type >= 2 && type <= 9) continue;
        // An answer to a purchase proposal is taken only while its proposal waits for it: it crosses in
        // the proposals' tests.
        if (type == ProposalAnswerCommand::kId) continue;
        // The type number doubles as the fill byte, so each record has its own payload pattern and
        // a mix-up between types shows in the comparison. The lines below overwrite only those
        // bytes that the receiving side checks against a range.
        auto c = command(type, 0, static_cast<uint8_t>(type));
        if (type == SetGameSpeedCommand::kId) c[12] = c[13] = 0;   // a step of 0 keeps the speed
        if (type == HireManagerCommand::kId) c[13] = 5, c[14] = 0; // one of the 40 managers
        if (type == SetStopOptionHighCommand::kId || type == SetStopOptionMidCommand::kId)
            c[15] = 3;                                                     // options 0 to 3
        if (type == SetRunSettingCommand::kId) c[14] = 3;                  // run settings 0 to 3
        if (type == SetStopCargoCommand::kId) std::memset(&c[15], 255, 6); // cargo codes below 46 or 255
        if (type == LayTrackCommand::kId) { // a live company, cells on the map, any directions, bridge type 1
            Company company{};
            company.active = 1;
            // The company must really exist in the table, as the record is checked against live
            // companies. Its number goes into the first payload byte.
            c[12] = uint8_t(g_companyTable->add(&company));
            // Four 16-bit coordinates lie at bytes 13, 15, 17 and 19, low byte first, so each
            // becomes 2. The two 16-bit directions at 21 and 23 become 0xFFFF, which is -1.
            for (int i = 13; i <= 20; i += 2)
                c[size_t(i)] = 2, c[size_t(i) + 1] = 0;
            for (int i = 21; i <= 24; ++i)
                c[size_t(i)] = 0xFF;
            // The bridge type sits above the lowest three bits, so type 1 adds 8 and the flags
            // byte is 0x0A.
            c[25] = 0x02 | (1 << 3);
        }
        if (type == PlaceBuildingCommand::kId) c[18] = 0xFF;              // art style 0 to 5 or any
        if (type == BuyTerritoryRightsCommand::kId) c[13] = 1, c[14] = 2; // territory 1..31, one right
        if (type == CastVoteCommand::kId) c[17] = 1;                      // yes 0 or 1
        if (type == FoundCompanyCommand::kId || type == RenameCompanyCommand::kId)
            c[43] = 0, c[44] = 7;                           // a name, a logo
        if (type == FoundCompanyCommand::kId) c[48] = 0x7F; // a start capital of at least the investment
        appendOutgoing(c);
        // The two cash commands are appended like the others but are not expected back: they are
        // refused when they arrive in a batch, so the received list must be shorter by exactly
        // these two.
        if (type != AdjustCompanyCashCommand::kId && type != AdjustPlayerCashCommand::kId) sent.push_back(c);
    }
    g_commands.gameStarted = false; // so the speed command queues like the rest
    g_commands.executing = true;    // keep them queued to compare
    flushHostCommandBatch();
    g_commands.executing = false;
    ASSERT_EQ(g_sent.size(), 1u);
    std::vector<std::vector<uint8_t>> received;
    // The host receives its own batch, so its local queue holds the records rebuilt from the
    // entries. Each is copied before it is dropped, since the pointer refers to the record in the
    // queue.
    while (const GameCommand* c = peekLocalCommand()) {
        const auto* b = reinterpret_cast<const uint8_t*>(c);
        received.emplace_back(b, b + c->size);
        dropFirstLocalCommand();
    }
    ASSERT_EQ(received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        auto expected = sent[i];
        std::memcpy(&expected[8], &g_sent[0][4], 4); // stamped with the batch's execution time
        EXPECT_EQ(received[i], expected) << "type " << sent[i][0];
    }
}

TEST_F(CommandsTest, HeartbeatIsAnEmptyTwelveByteBatchAfterASecond) {
    becomeHost();
    // Starting the interval at the present tick makes the first flush find nothing to send and no
    // second gone by. Only after the clock moves 1000 ms does the second flush send the bare
    // header.
    g_commands.lastFlushTick = getTickMs();
    flushHostCommandBatch();
    EXPECT_TRUE(g_sent.empty());
    plat::advanceFakeTime(1000);
    flushHostCommandBatch();
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].size(), 12u);
    EXPECT_EQ(u32(g_sent[0], 0), 1u);
    // The host applies the batch it sends to itself: it asks for a simulation step and takes the
    // release minute as its own limit, as a client would on receipt.
    EXPECT_TRUE(g_pacing.forceStep);
    EXPECT_EQ(g_commands.releaseLimit, u32(g_sent[0], 8));
}

TEST_F(CommandsTest, ReleaseNeverGoesDownAndClearsTheLimitAfterAHostChange) {
    becomeHost();
    g_gameState.speed = 3;
    uint32_t last = getCommandTime(); // the first batch runs at the limit the clock started with
    // The middle round sets the game clock back by 500 minutes. A release computed from the clock
    // alone would drop with it, yet it must stay at or above the one already sent, because other
    // machines may have advanced up to that minute.
    for (int32_t back : {0, 500, 0}) {
        g_gameState.minuteCounter -= back;
        plat::advanceFakeTime(1000);
        flushHostCommandBatch();
        ASSERT_FALSE(g_sent.empty()) << "no batch: host " << (g_netHooks.isHost && g_netHooks.isHost())
                                     << ", seats " << getSeatCount() << ", new map " << g_commands.newMapStart
                                     << ", clock started " << g_commands.clockStarted;
        const uint32_t release = u32(g_sent.back(), 8);
        EXPECT_GE(release, last);
        EXPECT_EQ(u32(g_sent.back(), 4), last); // each batch runs at the previous release
        last = release;
    }
    // With the speed at 0 the clock gives the release no reason to grow. After a host change it
    // must still pass the old limit by at least one minute, and the flush that does so clears the
    // flag.
    g_gameState.speed = 0;
    g_commands.afterHostChange = true;
    const uint32_t limit = g_commands.releaseLimit;
    plat::advanceFakeTime(1000);
    flushHostCommandBatch();
    ASSERT_FALSE(g_sent.empty());
    EXPECT_GE(u32(g_sent.back(), 8), limit + 1);
    EXPECT_FALSE(g_commands.afterHostChange);
}

// A client that takes the host's part has released nothing: its first batch runs at the release limit
// the host before gave it, which no machine's clock has passed, never at once (minute 0) wherever each
// machine's clock stands; its release leaves time for the change.
TEST_F(CommandsTest, ANewHostsFirstBatchRunsAtTheLimitItHad) {
    g_gameState.minuteCounter = 500000;
    g_gameState.speed = 10;
    g_commands.clockStarted = true;
    g_commands.releaseLimit = 520000; // the last release the host before sent
    // This machine has sent no release of its own. The batch must take its execution minute from
    // releaseLimit, 520000, and not from this 0, which lies far behind the clock at 500000.
    g_commands.lastReleaseTime = 0;
    becomeHost();
    g_commands.afterHostChange = true;
    plat::advanceFakeTime(1000);
    flushHostCommandBatch();
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(u32(g_sent[0], 4), 520000u);
    EXPECT_GE(u32(g_sent[0], 8), 520001u);
    plat::advanceFakeTime(1000);
    flushHostCommandBatch();
    EXPECT_EQ(u32(g_sent[1], 4), u32(g_sent[0], 8)) << "then each batch at the one before's release";
}

TEST_F(CommandsTest, LargeBatchesGrowTheirBuffer) {
    becomeHost();
    // While executing is set, queued commands are not run, so the count at the end can show that
    // all of them arrived in the local queue.
    g_commands.executing = true;
    const int n = 200; // 200 x 42 entry bytes is more than one 5000-byte step
    for (int i = 0; i < n; ++i)
        appendOutgoing(command(RenameStationCommand::kId));
    flushHostCommandBatch();
    ASSERT_EQ(g_sent.size(), 1u);
    // A RenameStation record of 45 bytes carries 33 payload bytes, making a 36-byte entry. The
    // message is 12 + 200 x 36 = 7212 bytes.
    EXPECT_EQ(g_sent[0].size(), 12u + n * (3 + 33));
    // The first entry starts at byte 12 with its type, so its length is in bytes 13 and 14.
    uint16_t length;
    std::memcpy(&length, &g_sent[0][13], 2);
    EXPECT_EQ(length, 45 - 9);
    EXPECT_EQ(recordCount(g_localCommandQueue), n);
}

TEST_F(CommandsTest, BatchesRunInSerialOrder) {
    // A player count of 2 without a host hook makes this machine a client, which runs what it
    // receives.
    g_netPlayerCount = 2;
    const uint32_t m = g_gameState.minuteCounter;
    // Batch 3 arrives before batch 2 and has to be held, since running it first would break the
    // order the machines share. Batch 2 closes the gap, after which nothing may remain held. The
    // serial doubles as the seed, so the executed records show their order, and all are due at the
    // current minute.
    for (uint32_t serial : {1u, 3u, 2u}) {
        auto c = command(ReseedRandomCommand::kId);
        std::memcpy(&c[12], &serial, 4);
        auto b = batch(serial, m, m + 10, {entry(c)});
        receiveCommandMessage(static_cast<uint32_t>(b.size()), b.data());
    }
    EXPECT_EQ(recordCount(g_heldCommandMessages), 0);
    runQueuedCommands();
    ASSERT_EQ(g_executed.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(u32(g_executed[i], 12), i + 1);
    // Only the latest serial of the run stays in the table.
    EXPECT_EQ(std::count(std::begin(g_commands.receivedSerials), std::end(g_commands.receivedSerials), 3u),
              1);
    EXPECT_EQ(std::count(std::begin(g_commands.receivedSerials), std::end(g_commands.receivedSerials), 2u),
              0);
}

TEST_F(CommandsTest, MalformedBatchesAndCommandsAreRefused) {
    g_netPlayerCount = 2;
    g_commands.executing = true;
    const uint32_t m = g_gameState.minuteCounter;
    auto good = entry(command(DeleteTrainCommand::kId));
    auto wrongSize = entry(command(DeleteTrainCommand::kId, 15));
    auto zeroLength = good;
    // The length also tells the reader where the next entry starts. With 0 it could not move
    // forward, so the good entry behind this one is lost as well.
    zeroLength[1] = zeroLength[2] = 0;
    auto pastEnd = good;
    // Only the low byte is changed, giving a length of 200 where just 5 bytes are left in the
    // batch.
    pastEnd[1] = 200;
    auto badType = good;
    badType[0] = 48;
    auto typeZero = good;
    typeZero[0] = 0;
    auto freeCash = entry(command(AdjustCompanyCashCommand::kId));
    // The last field is how many commands reach the local queue. An entry with a usable length but
    // a bad type or size is skipped and the good one after it still counts, giving 1. An entry
    // whose length cannot be followed ends the reading, giving 0.
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> entries;
        int32_t queued;
    } cases[] = {
        {"good", {good}, 1},
        {"size does not match the type", {wrongSize, good}, 1},
        {"entry of length 0", {zeroLength, good}, 0},
        {"entry past the batch", {pastEnd}, 0},
        {"type 48", {badType, good}, 1},
        {"type 0", {typeZero, good}, 1},
        {"free cash from a peer", {freeCash, good}, 1},
    };
    for (const Case& c : cases) {
        clearCommandQueues();
        auto b = batch(0, m, 0, c.entries);
        receiveCommandMessage(static_cast<uint32_t>(b.size()), b.data());
        EXPECT_EQ(recordCount(g_localCommandQueue), c.queued) << c.name;
    }
    clearCommandQueues();
    auto shortBatch = batch(0, m, 0);
    // The message claims 11 bytes, one less than the batch header needs.
    receiveCommandMessage(11, shortBatch.data());
    EXPECT_EQ(g_commands.releaseLimit, 0u);
    // A client's command of the wrong size or a free-cash type never reaches the batch.
    becomeHost();
    auto cash = command(AdjustPlayerCashCommand::kId);
    queueOutgoingCommand(5, cash.data(), static_cast<uint32_t>(cash.size()));
    auto bad = command(DeleteTrainCommand::kId, 14);
    // The record itself is 14 bytes long but only 13 are handed over, so the size given by the
    // caller is wrong for the type.
    queueOutgoingCommand(5, bad.data(), 13);
    EXPECT_EQ(recordCount(g_outgoingCommandQueue), 0);
    EXPECT_EQ(recordCount(g_localCommandQueue), 0);
}

TEST_F(CommandsTest, HeldBatchesAreBounded) {
    g_netPlayerCount = 2;
    // The serials start at 10 with nothing before them, so no batch can run and each must wait.
    // Fifty more than the limit arrive, and the held count has to stop at the limit so that a peer
    // cannot make it grow without end.
    for (uint32_t serial = 10; serial < 10 + kMaxHeldBatches + 50; ++serial) {
        auto b = batch(serial, 0, 0);
        receiveCommandMessage(12, b.data());
    }
    EXPECT_EQ(recordCount(g_heldCommandMessages), kMaxHeldBatches);
}

TEST_F(CommandsTest, ClientSendsToTheHostAndRunsOnlyWhatComesBack) {
    g_netPlayerCount = 2;
    g_netHooks.sendToPlayer = captureOne;
    auto c = command(DeleteTrainCommand::kId);
    submitGameCommand(c.data());
    ASSERT_EQ(g_sent.size(), 1u);
    // A client sends the full record with its 12-byte header, not the short entry form used inside
    // a batch. Nothing goes into its own queue: the command runs only once the host sends it back.
    EXPECT_EQ(g_sent[0], c);
    EXPECT_TRUE(g_commands.awaitingOwnCommand);
    EXPECT_EQ(peekLocalCommand(), nullptr);
}

TEST_F(CommandsTest, EditedTrainsAndReseedsChangeTheirRecords) {
    const uint32_t train = addTrain(1);
    auto edit = command(ReleaseTrainCommand::kId);
    const uint16_t id = static_cast<uint16_t>(train);
    std::memcpy(&edit[12], &id, 2);
    executeGameCommand(edit.data());
    EXPECT_EQ(uint32_t(getTrain(train)->lastMoveTime), uint32_t(g_gameState.minuteCounter));
    EXPECT_EQ(getTrain(train)->released, 1);
    // Both id bytes become 0x7F, which makes train 32639, a number no train here has.
    std::memset(&edit[12], 0x7F, 2); // a dead train is left alone
    executeGameCommand(edit.data());

    g_desyncDetected = 1;
    auto reseed = command(ReseedRandomCommand::kId);
    const uint32_t seed = 4242;
    std::memcpy(&reseed[12], &seed, 4);
    executeGameCommand(reseed.data());
    EXPECT_EQ(g_desyncDetected, 0u);
    // The same seed must give the same sequence. The first draw after the command is repeated
    // after setting 4242 directly, and equal numbers show that the command really set the
    // generator.
    const int32_t first = randomRange(0, 30000);
    setRandomSeed(4242);
    EXPECT_EQ(randomRange(0, 30000), first);
}

TEST_F(CommandsTest, RenamedStationNamesAreTerminated) {
    const uint32_t station = addStation(0, 1, 1);
    auto c = command(RenameStationCommand::kId);
    const int16_t id = static_cast<int16_t>(station);
    std::memcpy(&c[12], &id, 2);
    // All 31 name bytes are filled, leaving no terminator in the record. The handler has to end
    // the name itself, which costs the last character and leaves 30.
    std::memset(&c[14], 'A', 31);
    executeGameCommand(c.data());
    EXPECT_EQ(std::strlen(getStation(station)->name), 30u);
    // A dead station is left alone.
    std::memset(&c[12], 0x7F, 2);
    executeGameCommand(c.data());
}

TEST_F(CommandsTest, TheHostTakesFromAClientOnlyCommandsForItsOwnCompanyAndPlayer) {
    becomeHost();
    g_commands.executing = true; // keep what was accepted in the queue
    const uint32_t company = addCompany(), other = addCompany();
    const uint32_t player = addPlayer();
    // This links network sender 77 to the player's seat, and the next line links that player to
    // the company. Both links are needed to decide what the sender may command; sender 78 has
    // neither.
    getPlayer(player)->netPlayerId = 77;
    getPlayer(player)->company = company;
    const uint32_t ownTrain = addTrain(1), otherTrain = addTrain(1);
    getTrain(ownTrain)->owner = int32_t(company);
    getTrain(otherTrain)->owner = int32_t(other);
    const uint32_t ownStation = addStation(company, 1, 1), otherStation = addStation(other, 2, 2);
    // The offset is where the id lies in the record, 12 for most types and 16 for the vote. Trains
    // and stations are judged by their owner, so an own train passes while a rival's or a missing
    // one is refused.
    struct Case {
        uint32_t sender, type, offset, id;
        bool accepted;
    } cases[] = {
        {77, DeclareBankruptcyCommand::kId, 12, company, true},
        {77, DeclareBankruptcyCommand::kId, 12, other, false},
        {78, DeclareBankruptcyCommand::kId, 12, company, false},
        {77, TradeSharesCommand::kId, 12, player, true},
        {77, CastVoteCommand::kId, 16, player + 1, false},
        {77, DeleteTrainCommand::kId, 12, ownTrain, true},
        {77, DeleteTrainCommand::kId, 12, otherTrain, false},
        {77, SetStopCargoCommand::kId, 12, otherTrain, false},
        {77, ReleaseTrainCommand::kId, 12, 40, false}, // no such train
        {77, RenameStationCommand::kId, 12, ownStation, true},
        {77, ImproveStationCommand::kId, 12, otherStation, false},
        {77, TradeSharesCommand::kId, 12, player + 1, false},
        {77, ResignChairmanCommand::kId, 12, player + 1, false},
        {77, TakeOverCompanyCommand::kId, 12, player + 1, false},
        {77, TakeOverCompanyCommand::kId, 12, player, true},
        {77, BuyTerritoryRightsCommand::kId, 12, other, false},
        {77, IndustryTradeCommand::kId, 12, other, false},
        {77, BuyTerritoryRightsCommand::kId, 12, company, true},
    };
    for (const Case& c : cases) {
        clearCommandQueues();
        g_sent.clear();
        auto r = command(c.type);
        const uint16_t id = static_cast<uint16_t>(c.id);
        // The id is written as two bytes for the later types and for ImproveStation, otherwise as
        // one. Where the field is really one byte, as with the company in BuyTerritoryRights, the
        // high byte of a small id puts a 0 into the following byte.
        std::memcpy(&r[c.offset], &id,
                    c.type >= SetNextStopCommand::kId || c.type == ImproveStationCommand::kId ? 2 : 1);
        // This must come after the copy above, which has just written 0 over the territory byte.
        if (c.type == BuyTerritoryRightsCommand::kId) r[13] = 1; // a territory the rights may name
        queueOutgoingCommand(c.sender, r.data(), static_cast<uint32_t>(r.size()));
        // An accepted command has already moved on to the host's local queue when the call
        // returns, so that queue is the one to count.
        EXPECT_EQ(recordCount(g_localCommandQueue), c.accepted ? 1 : 0) << c.type << " from " << c.sender;
    }
}

namespace {
// The same small world on each peer.
void buildPeerWorld() {
    // The steps are order-dependent: the world is rebuilt first, then the command queues and state
    // are reset, and only then are the running flags set, because a later reset could undo them.
    // World and random state must be equal on both runs or the hashes could not match.
    resetWorldState();
    resetRandomState();
    createNewWorld(16, 12);
    clearCommandQueues();
    resetCommandState();
    g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
    g_simWatch.commandExecuted = noteExecuted;
    g_netPlayerCount = 2;
    g_gameState.date = makeGameDate(1850, 3, 5, 8, 0);
    // The minute counter is derived from the date just set, so that the two describe the same
    // moment.
    g_gameState.minuteCounter = gameDateRecordToMinutes(g_gameState.date);
    g_gameState.speed = 3;
    // Three stations and three trains take the numbers 1 to 3, which the commands of the test
    // below refer to.
    for (int i = 0; i < 3; ++i) {
        Station s{};
        s.owner = 1;
        g_stationTable->add(&s);
        Train t{};
        g_trainTable->add(&t);
    }
}
} // namespace

TEST_F(CommandsTest, HostAndClientRunTheSameBatchesToTheSameWorld) {
    std::vector<std::vector<uint8_t>> commands;
    for (uint32_t round = 0; round < 4; ++round) {
        auto rename = command(RenameStationCommand::kId, 0, static_cast<uint8_t>('a' + round));
        // Rounds 0 to 3 rename stations 1, 2, 3 and again 1, so one station is renamed twice and
        // the order of the commands affects the final world.
        const int16_t station = static_cast<int16_t>(1 + round % 3);
        std::memcpy(&rename[12], &station, 2);
        // Byte 44 is the last of the 31 name bytes and ends the name that the fill letter would
        // otherwise run through.
        rename[44] = 0;
        commands.push_back(rename);
        auto reseed = command(ReseedRandomCommand::kId);
        std::memcpy(&reseed[12], &round, 4);
        commands.push_back(reseed);
    }
    commands.push_back(command(DeleteTrainCommand::kId, 0, 0));
    commands.back()[12] = 2;
    commands.back()[13] = 0;

    buildPeerWorld();
    g_netHooks.isHost = yes;
    g_netHooks.sendToAll = captureAll;
    for (const auto& c : commands) {
        submitGameCommand(c.data());
        // Moving the clock between submissions spreads the commands over different game minutes,
        // so the replay has to match execution times as well as contents.
        advanceGameClock(100000); // as far as the release allows
    }
    const uint64_t hostHash = computeWorldHash();
    const uint32_t hostMinute = g_gameState.minuteCounter;
    const auto batches = g_sent;
    // The copy is needed because g_executed is emptied and filled again by the replay below.
    const auto hostExecuted = g_executed;
    ASSERT_EQ(batches.size(), commands.size());

    g_executed.clear();
    buildPeerWorld();
    for (const auto& b : batches) {
        receiveCommandMessage(static_cast<uint32_t>(b.size()), b.data());
        runQueuedCommands(); // the frame step the batch asks for
        advanceGameClock(100000);
    }
    EXPECT_EQ(+g_gameState.minuteCounter, hostMinute);
    // The records include their headers, so this demands the same commands in the same order at
    // the same minutes.
    EXPECT_EQ(g_executed, hostExecuted);
    EXPECT_EQ(computeWorldHash(), hostHash);
    EXPECT_FALSE(isLiveRecord(g_trainTable, 2));
    // The world starts on 5 March at 8:00, so passing 7 March at 0:00 means at least two midnights
    // were simulated, and daily work is part of the compared hash.
    EXPECT_GT(hostMinute, gameDateRecordToMinutes(makeGameDate(1850, 3, 7, 0, 0))); // days were crossed
}

namespace {
// Compares one payload type with the table. The payload struct includes the command header, so its
// sizeof is the full record size, and equal minimum and maximum mean the record has a fixed
// length. A failed ASSERT leaves only this function, so the remaining types are still checked.
template <typename Payload> void expectRowOf() {
    const CommandRow* row = findCommandRow(Payload::kId);
    ASSERT_NE(row, nullptr) << Payload::kName;
    EXPECT_STREQ(row->name, Payload::kName);
    EXPECT_STREQ(commandName(Payload::kId), Payload::kName);
    EXPECT_EQ(row->minSize, sizeof(Payload)) << Payload::kName;
    EXPECT_EQ(row->maxSize, sizeof(Payload)) << Payload::kName;
}
template <typename... Payloads> void expectRowsOf() {
    (expectRowOf<Payloads>(), ...);
}
} // namespace

// Each payload type finds the row of its own id, and that row carries the type's name and size: a
// payload whose id names another command's row, or a row gathered from a stale copy, shows here.
TEST(CommandTable, EachPayloadTypeHasTheRowOfItsIdNameAndSize) {
    // The list has 39 types: the 47 command types less the set-up commands 2 to 9.
    expectRowsOf<RemovePlayerCommand, BulldozeCommand, SetGameSpeedCommand, AdjustCompanyCashCommand,
                 AdjustPlayerCashCommand, TradeSharesCommand, ResignChairmanCommand, HireManagerCommand,
                 ChangeSharesCommand, SetDividendCommand, DeclareBankruptcyCommand, IssueBondCommand,
                 RepayBondCommand, LayTrackCommand, PlaceBuildingCommand, ImproveStationCommand,
                 BuyTrainCommand, SetNextStopCommand, SetStopOptionHighCommand, SetStopCargoCommand,
                 InsertStopCommand, RemoveStopCommand, DeleteTrainCommand, ReplaceEngineCommand,
                 SetRunSettingCommand, ProposeToCompanyCommand, ProposalAnswerCommand,
                 OpenShareholderVoteCommand, CastVoteCommand, FoundCompanyCommand, RenameCompanyCommand,
                 RenameStationCommand, SetRunSettingGateCommand, BuyTerritoryRightsCommand,
                 ReseedRandomCommand, ReleaseTrainCommand, IndustryTradeCommand, TakeOverCompanyCommand,
                 SetStopOptionMidCommand>();
    // Every row is named, and apart from the set-up commands no two rows share a name.
    std::set<std::string> names;
    for (const CommandRow* row : allCommandRows()) {
        ASSERT_NE(row->name, nullptr) << row->type;
        EXPECT_STRNE(row->name, "") << row->type;
        if (row->type < 2 || row->type > 9) {
            // insert reports false when the name is already in the set, which is how a shared name
            // is found.
            EXPECT_TRUE(names.insert(row->name).second) << row->name;
        }
    }
    EXPECT_STREQ(commandName(kCommandTypeCount + 1), "unknown");
    EXPECT_STREQ(commandName(0), "unknown");
}

// Every command type the game runs has one row of the size its record has on the wire.
TEST(CommandTable, EveryTypeHasOneRowOfItsRecordSize) {
    // Pairs of type and full record size, header included: Bulldoze, type 10, has 12 header bytes
    // and 7 payload bytes, so 19. Types 2 to 9 are left out here, but the row count below covers
    // them. A changed size alters the wire format for all machines in a session.
    const std::pair<uint32_t, uint32_t> sizes[] = {
        {1, 16},  {10, 19}, {11, 14}, {12, 17}, {13, 17}, {14, 16}, {15, 14}, {16, 15}, {17, 17}, {18, 17},
        {19, 13}, {20, 18}, {21, 15}, {22, 26}, {23, 19}, {24, 18}, {25, 18}, {26, 15}, {27, 16}, {28, 21},
        {29, 21}, {30, 15}, {31, 14}, {32, 15}, {33, 15}, {34, 16}, {35, 18}, {36, 14}, {37, 18}, {38, 53},
        {39, 45}, {40, 45}, {41, 15}, {42, 19}, {43, 16}, {44, 14}, {45, 18}, {46, 14}, {47, 16},
    };
    for (const auto& [type, size] : sizes) {
        const CommandRow* row = findCommandRow(type);
        ASSERT_NE(row, nullptr) << type;
        EXPECT_EQ(row->type, type);
        EXPECT_EQ(row->minSize, size) << type;
        EXPECT_EQ(row->maxSize, size) << type;
        EXPECT_NE(row->run, nullptr) << type;
    }
    // One slot more than there are types, so that a type can index it directly. The two ASSERTs in
    // the loop keep a bad type from writing outside it.
    std::vector<int> rowsOfType(kCommandTypeCount + 1);
    for (const CommandRow* row : allCommandRows()) {
        ASSERT_GE(row->type, 1u);
        ASSERT_LE(row->type, kCommandTypeCount);
        ++rowsOfType[row->type];
    }
    for (uint32_t type = 1; type <= kCommandTypeCount; ++type)
        EXPECT_EQ(rowsOfType[type], 1) << type;
    EXPECT_EQ(findCommandRow(0), nullptr);
    EXPECT_EQ(findCommandRow(kCommandTypeCount + 1), nullptr);
}

TEST_F(CommandsTest, ATypeWithoutARowIsRefusedFromAPeerAndLogged) {
    TempRoot root;
    g_logLevel = 2;
    startLogFile();
    becomeHost();
    auto unknown = command(DeleteTrainCommand::kId);
    // Only the low byte of the type field changes, to 48, one past the last type. The size stays
    // that of a real command, so the type alone is the reason for refusal.
    unknown[0] = 48;
    queueOutgoingCommand(5, unknown.data(), static_cast<uint32_t>(unknown.size()));
    EXPECT_EQ(recordCount(g_outgoingCommandQueue), 0);
    EXPECT_EQ(recordCount(g_localCommandQueue), 0);
    const auto log = plat::readWholeFile("kdx.LOG");
    ASSERT_TRUE(log);
    EXPECT_NE(std::string(log->begin(), log->end()).find("Refused a command of unknown type"),
              std::string::npos);
    // The log state is reset while the temporary root still exists, as root is destroyed only when
    // the test returns.
    resetLogState();
}

// A peer's command refused for its record is logged under its own name, whatever the refusal.
TEST_F(CommandsTest, ARefusedPeerCommandIsLoggedByName) {
    TempRoot root;
    g_logLevel = 2;
    startLogFile();
    becomeHost();
    // One case for each stage of refusal: a size that does not fit the type, a type that a peer
    // may not send, and a sender without the right to give the command. The log grows from case to
    // case, but the expected lines differ, so each can be found only through its own refusal.
    const struct Case {
        std::vector<uint8_t> record;
        const char* line;
    } cases[] = {
        {command(DeleteTrainCommand::kId, 15), "Refused command DeleteTrain: wrong size"},
        {command(AdjustCompanyCashCommand::kId), "Refused command AdjustCompanyCash: bad record"},
        {command(TradeSharesCommand::kId),
         "Refused command TradeShares: not the sender's to give"}, // 5 has no seat
    };
    for (const Case& c : cases) {
        queueOutgoingCommand(5, c.record.data(), static_cast<uint32_t>(c.record.size()));
        EXPECT_EQ(recordCount(g_localCommandQueue), 0) << c.line;
        const auto log = plat::readWholeFile("kdx.LOG");
        ASSERT_TRUE(log);
        EXPECT_NE(std::string(log->begin(), log->end()).find(c.line), std::string::npos) << c.line;
    }
    resetLogState();
}

// A typed value posts as the record its row expects: the payload type's own id and size in the header
// (whatever the value's header held), and each field at the bytes where the wire puts it.
TEST_F(CommandsTest, TypedValuesPostAsTheirWireRecords) {
    using Bytes = std::vector<uint8_t>;
    RenameStationCommand rename{.station = 0x0102};
    std::memcpy(rename.name, "Ab", 3);
    Bytes renamePayload{0x02, 0x01, 'A', 'b'};
    // The payload is a 2-byte station number and a 31-byte name. The resize fills the rest with
    // zeros, matching the name field, whose remaining bytes are zero from initialisation.
    renamePayload.resize(33);
    // Expected payloads are written byte by byte, low byte first. In the first case x = 0x0102
    // becomes 2, 1, directly after the one-byte company, so padding between the fields would show
    // at once.
    const struct Case {
        std::function<void()> post;
        uint32_t type;
        Bytes payload;
    } cases[] = {
        {[] {
             postCommand(BulldozeCommand{
                 .header = {99, 99, 99}, .company = 3, .x = 0x0102, .y = 0x0304, .radius = 0x0506});
         },
         10,
         {3, 2, 1, 4, 3, 6, 5}},
        {[] { postCommand(SetGameSpeedCommand{.step = 0, .speed = 9}); }, 11, {0, 9}},
        {[] {
             postCommand(LayTrackCommand{.company = 2,
                                         .x0 = 5,
                                         .y0 = 6,
                                         .x1 = -1,
                                         .y1 = -1,
                                         .startDir = 3,
                                         .endDir = -1,
                                         .flags = 0x0A});
         },
         22,
         {2, 5, 0, 6, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0xFF, 0xFF, 0x0A}},
        {[] {
             postCommand(InsertStopCommand{
                 .train = 0x0201, .position = 3, .station = 0x0504, .flags = 0x0706, .cellY = 0x0908});
         },
         29,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {[&] { postCommand(rename); }, 40, renamePayload},
        {[] {
             postCommand(
                 BuyTerritoryRightsCommand{.company = 1, .territory = 2, .access = 4, .price = 0x0A0B0C0D});
         },
         42,
         {1, 2, 4, 0x0D, 0x0C, 0x0B, 0x0A}},
        {[] { postCommand(IndustryTradeCommand{.company = 4, .building = 0x01020304, .buySell = 1}); },
         45,
         {4, 4, 3, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        // The test runs without a session, so each post executes before it returns and leaves
        // exactly one record to look at.
        g_executed.clear();
        c.post();
        ASSERT_EQ(g_executed.size(), 1u) << c.type;
        const Bytes& r = g_executed[0];
        EXPECT_EQ(u32(r, 0), c.type);
        EXPECT_EQ(u32(r, 4), kCommandHeaderSize + c.payload.size()) << c.type;
        EXPECT_EQ(u32(r, 4), findCommandRow(c.type)->maxSize) << c.type;
        // Only the bytes after the header are compared here. Type and size were checked above, and
        // the execution time at byte 8 is not part of this test.
        EXPECT_EQ(Bytes(r.begin() + kCommandHeaderSize, r.end()), c.payload) << c.type;
    }
}
