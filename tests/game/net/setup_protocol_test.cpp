// The set-up protocol on the program's own set-up screen: the seating, the rating, the set-up commands
// through the pipeline alone and as a session's host, and what a peer may not send.
#include "game/game_fixture.h"

#include "economy/economy_records.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/random.h"
#include "net/lobby_start.h"
#include "net/setup_protocol.h"
#include "sim/calendar.h"
#include "sim/command_table.h"
#include "world/core_commands.h"
#include "world/records/economy.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

NetPlayerRow seatRow(uint32_t id) {
    NetPlayerRow r{};
    r.playerId = id;
    r.magic = kNetRowMagic;
    r.version = kNetProgramVersion;
    std::snprintf(r.name, sizeof r.name, "P%u", id);
    return r;
}
bool yes() {
    return true;
}
uint32_t hostId() {
    return 1;
}

struct SlotCase {
    const char* name;
    bool network;
    int32_t seats;
    uint8_t computers;
    // Per table slot: may a computer sit there, may a human.
    std::vector<std::pair<bool, bool>> table;
    uint8_t limits[6]; // min total, max total, min humans, max humans, min computers, max computers
    int32_t status;
    std::vector<int32_t> humanSlots;    // slot of human seat i
    std::vector<int32_t> computerSlots; // slot of computer index i
};

int32_t slotOf(bool human, int32_t index) {
    for (int32_t i = 0; i < 32; ++i) {
        const uint8_t* s = g_gameSetup.slots[i];
        if (!(s[3] & 1)) continue;
        if (human && s[1] == index) return i;
        if (!human && s[1] == 255 && s[2] == index) return i;
    }
    return -1;
}

} // namespace

class SetupProtocolTest : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        startAtSetUpScreen();
    }
    void TearDown() override {
        g_netHooks.isHost = nullptr;
        g_netHooks.hostPlayerId = nullptr;
        g_netPlayerRows.clear();
        g_netPlayerCount = 0;
        g_netSessionOpen = 0;
        g_ownNetPlayerId = 0;
        GameMainTest::TearDown();
    }
    // This machine the host of a session of these seats (its own id 1).
    static void hostSession(int32_t seats) {
        g_netPlayerRows.clear();
        for (int32_t i = 0; i < seats; ++i)
            g_netPlayerRows.push_back(seatRow(uint32_t(i + 1)));
        g_netPlayerCount = seats;
        g_netSessionOpen = 1;
        g_ownNetPlayerId = 1;
        g_netHooks.isHost = yes;
        g_netHooks.hostPlayerId = hostId;
    }
    static void scenario(const SlotCase& c) {
        g_setupScenario = SetupScenarioSummary{};
        for (size_t i = 0; i < c.table.size(); ++i) {
            g_setupScenario.slots[i][2] = c.table[i].first;
            g_setupScenario.slots[i][3] = c.table[i].second;
        }
        g_setupScenario.slotCount = int32_t(c.table.size());
        std::memcpy(g_setupScenario.limits, c.limits, 6);
        std::memcpy(g_gameSetup.playerLimits, c.limits, 6);
        g_setupStatus = kSetupFits;
    }
    static void open32() {
        const uint8_t limits[6] = {1, 32, 1, 32, 0, 31};
        std::memcpy(g_gameSetup.playerLimits, limits, 6);
        std::memcpy(g_setupScenario.limits, limits, 6);
        g_setupScenario.slotCount = 32;
        for (auto& s : g_setupScenario.slots)
            s[2] = s[3] = 1;
        g_setupStatus = kSetupFits;
    }
};

TEST_F(SetupProtocolTest, StartsOnAKitMapWithItsSlotsAndTheNeutralGame) {
    EXPECT_EQ(g_screenMode, kGameSetupScreen);
    EXPECT_EQ(g_setupStatus, kSetupFits);
    EXPECT_STREQ(g_gameSetup.name, g_setupLocalFileName.c_str());
    EXPECT_NE(g_gameSetup.worldFileId, 0u);
    EXPECT_EQ(g_gameSetup.gameType, 1);
    EXPECT_EQ(g_gameSetup.percentages[0], 5);
    EXPECT_EQ(g_gameSetup.percentages[1], 5);
    EXPECT_EQ(slotOf(true, 0) >= 0, true) << "the player has a slot";
}

TEST_F(SetupProtocolTest, AssignsSlotsByPreferenceAloneAndInOrderInASession) {
    const std::vector<SlotCase> cases = {
        // The human takes the slot only a human may have; the first computer the computer-only slot,
        // the second any free computer slot.
        {"alone, first preferences",
         false,
         1,
         2,
         {{true, true}, {false, true}, {true, false}, {true, true}},
         {1, 4, 1, 2, 0, 3},
         kSetupFits,
         {1},
         {2, 0}},
        // No human-only slot: the first free slot a human may take.
        {"alone, any free slot",
         false,
         1,
         1,
         {{true, false}, {true, true}, {true, true}},
         {1, 3, 1, 1, 0, 2},
         kSetupFits,
         {1},
         {0}},
        // The scenario's minimum raises the computers.
        {"alone, raised to the minimum",
         false,
         1,
         0,
         {{true, true}, {true, true}, {true, true}},
         {3, 3, 1, 1, 2, 2},
         kSetupFits,
         {0},
         {1, 2}},
        // Nobody may sit as a human: status 3, the human in slot 0.
        {"alone, cannot be seated",
         false,
         1,
         1,
         {{true, false}, {true, false}},
         {1, 2, 0, 0, 0, 2},
         kSetupUnseated,
         {0},
         {}},
        // A session seats in slot order, whatever the table says.
        {"session of two",
         true,
         2,
         1,
         {{true, false}, {true, false}, {true, true}},
         {2, 3, 1, 2, 0, 1},
         kSetupFits,
         {0, 1},
         {2}},
        {"session, too many humans", true, 3, 0, {{true, true}}, {1, 2, 1, 2, 0, 1}, kSetupUnseated, {}, {}},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.network)
            hostSession(c.seats);
        else
            g_netPlayerRows.clear(), g_netPlayerCount = 0, g_netSessionOpen = 0;
        std::memset(g_gameSetup.slots, 0, sizeof g_gameSetup.slots);
        g_gameSetup.computerPlayers = c.computers;
        scenario(c);
        assignPlayerSlots(true);
        EXPECT_EQ(g_setupStatus, c.status);
        for (size_t i = 0; i < c.humanSlots.size(); ++i)
            EXPECT_EQ(slotOf(true, int32_t(i)), c.humanSlots[i]) << "human " << i;
        for (size_t i = 0; i < c.computerSlots.size(); ++i)
            EXPECT_EQ(slotOf(false, int32_t(i)), c.computerSlots[i]) << "computer " << i;
        if (c.status == kSetupFits) {
            EXPECT_EQ(g_gameSetup.computerPlayers, c.computerSlots.size());
        }
        if (c.network && c.status == kSetupFits) {
            for (int32_t slot : c.computerSlots)
                EXPECT_EQ(g_gameSetup.slots[slot][0], slot + 1)
                    << "a session's computer takes profile slot + 1";
        }
    }
}

TEST_F(SetupProtocolTest, ComputerChairmenComeOnlyFromTheAllowedProfiles) {
    for (uint32_t seed : {1u, 77u, 4242u, 99991u}) {
        SCOPED_TRACE(seed);
        const SlotCase c{"",
                         false,
                         1,
                         3,
                         {{true, true}, {true, true}, {true, true}, {true, true}},
                         {1, 4, 1, 1, 0, 3},
                         kSetupFits,
                         {},
                         {}};
        scenario(c);
        g_setupScenario.slots[0][0] = 9; // the first slot's own chairman
        g_setupScenario.allowedProfiles[5] = g_setupScenario.allowedProfiles[9] =
            g_setupScenario.allowedProfiles[12] = g_setupScenario.allowedProfiles[30] = 1;
        g_gameSetup.seed = seed;
        g_gameSetup.computerPlayers = 3;
        assignPlayerSlots(true);
        ASSERT_EQ(g_setupStatus, kSetupFits);
        std::vector<int> profiles;
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t slot = slotOf(false, i);
            ASSERT_GE(slot, 0);
            const int p = g_gameSetup.slots[slot][0];
            EXPECT_TRUE(p == 5 || p == 9 || p == 12 || p == 30) << p;
            profiles.push_back(p);
        }
        std::sort(profiles.begin(), profiles.end());
        EXPECT_EQ(std::unique(profiles.begin(), profiles.end()), profiles.end()) << "each chairman once";
    }
}

TEST_F(SetupProtocolTest, DifficultyRatingFollowsTheOptionsAndPercentages) {
    struct Case {
        uint8_t a, b, computers, p1, p2;
        uint32_t rating;
    } cases[] = {
        {1, 0, 3, 5, 5, 32},  // base 10 x 1.7 = 17; 3 x 5 + 17 = 32; x 10 x 0.1
        {2, 1, 2, 1, 9, 137}, // 40 x 2 = 80; 2 x 9 + 80 = 98; x 14 x 0.1 = 137.2
        {1, 2, 0, 9, 1, 51},  // 50 x 1.7 = 85; x 6 x 0.1
        {0, 0, 0, 9, 9, 6},   // 10 x 0.6
    };
    for (const Case& c : cases) {
        g_gameSetup.difficulty = uint8_t(c.a | (c.b << 3));
        g_gameSetup.computerPlayers = c.computers;
        g_gameSetup.percentages[0] = c.p1;
        g_gameSetup.percentages[1] = c.p2;
        EXPECT_EQ(computeDifficultyRating(), c.rating) << int(c.a) << int(c.b) << int(c.computers);
    }
}

TEST_F(SetupProtocolTest, ComputerCountStopsAtZeroAndAtThirtyTwoPlayers) {
    open32();
    g_gameSetup.computerPlayers = 0;
    sendComputerCountChange(-1);
    EXPECT_EQ(g_gameSetup.computerPlayers, 0);
    EXPECT_EQ(peekLocalCommand(), nullptr) << "the command ran at once alone";
    g_gameSetup.computerPlayers = 30; // with the one seat, 31 players
    sendComputerCountChange(1);
    EXPECT_EQ(g_gameSetup.computerPlayers, 31);
    sendComputerCountChange(1);
    EXPECT_EQ(g_gameSetup.computerPlayers, 31);
    sendComputerCountChange(-1);
    EXPECT_EQ(g_gameSetup.computerPlayers, 30);
}

TEST_F(SetupProtocolTest, FileReportCountsOnlyForTheChosenFileAndKind) {
    hostSession(2);
    g_gameSetup.worldFileId = 1234;
    g_gameSetup.savedGame = 0;
    struct Case {
        const char* name;
        uint32_t id;
        uint8_t flags;
        bool taken;
    } cases[] = {
        {"another scenario", 999, 2, false},
        {"the other kind", 1234, 3, false},
        {"the chosen map", 1234, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_netPlayerRows[1].flags = 0;
        SetupFileReportCommand report{};
        report.playerId = 2;
        report.worldFileId = c.id;
        report.flags = c.flags;
        const auto r = commandRecord(report);
        submitSetupCommand(&r);
        EXPECT_EQ(g_netPlayerRows[1].flags, c.taken ? kNetFileReported | kNetHasFile : 0);
    }
}

TEST_F(SetupProtocolTest, TheStartEndsThePassAndLaterCommandsDoNotRunAsSetUp) {
    const uint8_t typeBefore = g_gameSetup.gameType;
    const auto start = commandRecord(SetupStartCommand{});
    SetupGameTypeCommand type{};
    type.gameType = 3;
    const auto later = commandRecord(type);
    // Both waiting before the queue runs, as when they come in one batch.
    g_commands.running = true;
    submitGameCommand(&start);
    submitGameCommand(&later);
    g_commands.running = false;
    runSetupCommands();
    EXPECT_EQ(g_screenMode, kMainMapScreenMode);
    EXPECT_TRUE(g_commands.gameRunning);
    // It was left to the running game, whose clock runs nothing of a set-up row.
    EXPECT_EQ(g_gameSetup.gameType, typeBefore) << "the command behind the start ran as a set-up command";
}

// A game command in the set-up queue is dropped where it stands: the set-up commands queued behind it
// still run in the same pass, and the game command itself never runs.
TEST_F(SetupProtocolTest, TheSetUpPassDropsGameCommandsAndRunsWhatFollows) {
    using Record = std::vector<uint8_t>;
    auto bytes = [](const auto& command) {
        const auto r = commandRecord(command);
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        return Record(p, p + sizeof r);
    };
    auto gameType = [&](uint8_t t) {
        SetupGameTypeCommand c{};
        c.gameType = t;
        return bytes(c);
    };
    SetupOptionsCommand options{};
    options.optionA = 2;
    options.optionB = 1;
    options.percent1 = 3;
    options.percent2 = 7;
    const Record reseed = bytes(ReseedRandomCommand{.seed = 4242});
    const Record speed = bytes(SetGameSpeedCommand{.step = 0, .speed = 3});
    struct Case {
        const char* name;
        std::vector<Record> batch;
        uint8_t gameType;   // the record's game type after the pass
        uint8_t difficulty; // options A and B: set by the options command and by game types 0 to 3
    } cases[] = {
        {"options behind a game command", {reseed, bytes(options)}, 0, 2 | 1 << 3},
        {"set-up commands on both sides", {gameType(3), speed, gameType(1)}, 1, 1 | 1 << 3},
        {"game commands only", {reseed, speed, reseed}, 0, 0},
        {"game commands between set-up commands",
         {gameType(2), reseed, bytes(options), speed, gameType(4)},
         4,
         2 | 1 << 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_gameSetup.gameType = 0;
        g_gameSetup.difficulty = 0;
        setRandomSeed(77);
        // The whole batch waits before the pass runs, as when it comes in one release.
        g_commands.running = true;
        for (const Record& r : c.batch)
            submitGameCommand(r.data());
        g_commands.running = false;
        runSetupCommands();
        EXPECT_EQ(peekLocalCommand(), nullptr) << "every command of the batch left the queue";
        EXPECT_EQ(g_gameSetup.gameType, c.gameType);
        EXPECT_EQ(g_gameSetup.difficulty & 0x3F, c.difficulty);
        EXPECT_EQ(getRandomSeed(), 77) << "a game command ran as set-up";
        EXPECT_FALSE(g_commands.gameRunning);
    }
}

TEST_F(SetupProtocolTest, PercentagesShowTheirSignedStepOrTheNeutralText) {
    EXPECT_EQ(percentageText(7), "+10%");
    EXPECT_EQ(percentageText(1), "-20%");
    EXPECT_EQ(percentageText(5), getText(188));
}

TEST_F(SetupProtocolTest, PeersCannotSendOutOfRangeSetupsOrActForOthers) {
    auto accepts = [](const auto& payload) {
        const auto r = commandRecord(payload);
        const CommandRow* row = findCommandRow(r.header.type);
        return row && row->acceptFromPeer && row->acceptFromPeer(&r);
    };
    SetupGameTypeCommand type{};
    type.gameType = 5;
    EXPECT_FALSE(accepts(type));
    type.gameType = 4;
    EXPECT_TRUE(accepts(type));

    SetupOptionsCommand options{};
    options.optionA = options.optionB = 7;
    options.percent1 = 1, options.percent2 = 9;
    EXPECT_TRUE(accepts(options));
    using Spoil = void (*)(SetupOptionsCommand&);
    for (Spoil bad : {Spoil([](SetupOptionsCommand& o) { o.optionA = 8; }),
                      Spoil([](SetupOptionsCommand& o) { o.optionB = 9; }),
                      Spoil([](SetupOptionsCommand& o) { o.percent1 = 0; }),
                      Spoil([](SetupOptionsCommand& o) { o.percent2 = 10; })}) {
        SetupOptionsCommand o = options;
        bad(o);
        EXPECT_FALSE(accepts(o));
    }

    SetupFullCommand full{};
    full.setup = g_gameSetup;
    EXPECT_TRUE(accepts(full));
    const std::vector<std::pair<const char*, void (*)(GameSetupRecord&)>> badRecords = {
        {"count", [](GameSetupRecord& r) { r.computerPlayers = 33; }},
        {"type", [](GameSetupRecord& r) { r.gameType = 9; }},
        {"percentage", [](GameSetupRecord& r) { r.percentages[1] = 0; }},
        {"limit", [](GameSetupRecord& r) { r.playerLimits[1] = 40; }},
        {"slot seat", [](GameSetupRecord& r) { r.slots[3][1] = 32; }},
        {"slot computer", [](GameSetupRecord& r) { r.slots[3][2] = 100; }},
        {"profile", [](GameSetupRecord& r) { r.slots[0][0] = 41; }},
        // The name is the scenario's, shown and never a file name: only control characters are refused.
        {"control", [](GameSetupRecord& r) { std::strcpy(r.name, "Hill\x01top"); }},
        {"unterminated", [](GameSetupRecord& r) { std::memset(r.name, 'A', sizeof r.name); }},
    };
    for (const auto& [what, spoil] : badRecords) {
        SetupFullCommand f = full;
        spoil(f.setup);
        EXPECT_FALSE(accepts(f)) << what;
        SetupScenarioCommand s{};
        std::memcpy(s.entry, reinterpret_cast<const uint8_t*>(&f.setup) + kScenarioEntryOffset,
                    kScenarioEntrySize);
        const bool entryBad = std::string(what) == "limit" || std::string(what) == "control" ||
                              std::string(what) == "unterminated";
        if (entryBad) {
            EXPECT_FALSE(accepts(s)) << what;
        }
    }
}

TEST_F(SetupProtocolTest, TheHostTakesReadyAndReportsOnlyForTheSenderAndTheStartOnlyWhenAllAreReady) {
    hostSession(2);
    SetupReadyCommand ready{};
    ready.playerId = 1;
    const auto forHost = commandRecord(ready);
    queueOutgoingCommand(2, &forHost, sizeof forHost);
    EXPECT_EQ(g_netPlayerRows[0].flags & kNetReady, 0) << "a client set the host ready";
    ready.playerId = 2;
    const auto own = commandRecord(ready);
    queueOutgoingCommand(2, &own, sizeof own);
    EXPECT_NE(g_netPlayerRows[1].flags & kNetReady, 0);

    SetupFileReportCommand report{};
    report.playerId = 1;
    report.worldFileId = g_gameSetup.worldFileId;
    report.flags = 2;
    const auto other = commandRecord(report);
    queueOutgoingCommand(2, &other, sizeof other);
    EXPECT_EQ(g_netPlayerRows[0].flags & kNetFileReported, 0);

    const auto start = commandRecord(SetupStartCommand{});
    queueOutgoingCommand(2, &start, sizeof start);
    EXPECT_EQ(g_screenMode, kGameSetupScreen) << "the start came before the host was ready";
    EXPECT_FALSE(g_commands.gameRunning);
}

// A joiner's row can reach a client after the host's record for that join: the client seated one seat
// fewer and raised its computers to fill the map. The start must seat every machine alike from the
// host's record with the seats present at the start.
TEST_F(SetupProtocolTest, TheStartSeatsFromTheHostsRecordWithTheSeatsPresentThen) {
    uint8_t entry[kScenarioEntrySize];
    ASSERT_TRUE(loadScenarioSummary(entry, "KITRIVALS", false));
    sendScenarioChoice(entry);
    hostSession(3);
    assignPlayerSlots(true);
    validatePlayerCounts();
    const uint8_t seatedForThree = g_gameSetup.computerPlayers;
    ASSERT_GT(seatedForThree, 0) << "the map fills its chairs with computers";
    g_netPlayerRows.push_back(seatRow(4));
    g_netPlayerCount = 4;
    for (NetPlayerRow& row : g_netPlayerRows)
        row.flags |= kNetReady | kNetFileReported | kNetHasFile;
    sendStartGame();
    ASSERT_TRUE(g_commands.gameRunning);
    EXPECT_EQ(g_gameSetup.computerPlayers, seatedForThree - 1);
    int32_t humans = 0, computers = 0;
    for (uint32_t id = g_playerTable->firstId(); id; id = g_playerTable->nextId(id))
        ++(getPlayer(id)->human ? humans : computers);
    EXPECT_EQ(humans, 4);
    EXPECT_EQ(computers, seatedForThree - 1);
}

// The kit's maps for several humans, started by a session as the host's record seats it, with no
// computers asked for: every machine plays a chairman of its own, and each computer company keeps its
// chairman, a computer (a seat left out would drop him and leave his company without one); a session
// larger than the map's human seats is not seated.
struct SeatedMapCase {
    const char* map;
    int32_t seats;
    bool seated;
    int32_t computers, companies;
};

class SeatedMapStart : public SetupProtocolTest, public testing::WithParamInterface<SeatedMapCase> {};

TEST_P(SeatedMapStart, EveryMachineAndEveryComputerCompanyHasItsChairman) {
    const SeatedMapCase& c = GetParam();
    uint8_t entry[kScenarioEntrySize];
    ASSERT_TRUE(loadScenarioSummary(entry, c.map, false));
    // Chosen inside the session, as its chooser offers it (a machine alone is not offered these maps).
    hostSession(c.seats);
    g_setupLocalFileName = c.map;
    sendScenarioChoice(entry);
    if (!c.seated) {
        EXPECT_EQ(g_setupStatus, kSetupUnseated);
        return;
    }
    ASSERT_EQ(g_setupStatus, kSetupFits);
    for (NetPlayerRow& row : g_netPlayerRows)
        row.flags |= kNetReady | kNetFileReported | kNetHasFile;
    sendStartGame();
    ASSERT_TRUE(g_commands.gameRunning);
    std::vector<uint32_t> netPlayers;
    int32_t computers = 0;
    for (uint32_t id = g_playerTable->firstId(); id; id = g_playerTable->nextId(id)) {
        const Player* p = getPlayer(id);
        const uint32_t machine = p->netPlayerId;
        if (p->human)
            netPlayers.push_back(machine);
        else
            ++computers;
    }
    std::sort(netPlayers.begin(), netPlayers.end());
    std::vector<uint32_t> machines;
    for (int32_t i = 1; i <= c.seats; ++i)
        machines.push_back(uint32_t(i));
    EXPECT_EQ(netPlayers, machines) << "each machine plays one chairman";
    EXPECT_GE(computers, c.computers) << "the companies' chairmen and the seats a computer must fill";
    int32_t companies = 0;
    for (uint32_t id = g_companyTable->firstId(); id; id = g_companyTable->nextId(id)) {
        ++companies;
        const uint32_t chairman = getCompany(id)->controllingPlayer;
        ASSERT_TRUE(chairman && isLiveRecord(g_playerTable, chairman)) << getCompany(id)->name;
        const uint32_t human = getPlayer(chairman)->human;
        EXPECT_EQ(human, 0u) << getCompany(id)->name;
    }
    EXPECT_EQ(companies, c.companies);
}

INSTANTIATE_TEST_SUITE_P(
    KitMaps, SeatedMapStart,
    testing::Values(SeatedMapCase{"KITCOMMON", 2, true, 0, 0}, SeatedMapCase{"KITCOMMON", 4, true, 0, 0},
                    SeatedMapCase{"KITDELTA", 2, true, 1, 1}, SeatedMapCase{"KITDELTA", 3, false, 0, 0},
                    SeatedMapCase{"KITBRAES", 2, true, 3, 2}, SeatedMapCase{"KITBRAES", 3, true, 2, 2}));

// The computer count is the session's own choice, kept from map to map while it fits: a map whose
// chairs need a computer raises it (the estuary's company chairman), the meadows chosen next keep that
// computer beside the two machines' chairmen (as the highlands' three leave them two), and the start
// seats what the count says once a player has changed it.
TEST_F(SetupProtocolTest, TheComputerCountAnEarlierMapRaisedStaysWhileTheNextMapSeatsIt) {
    hostSession(2);
    uint8_t entry[kScenarioEntrySize];
    for (const char* map : {"KITDELTA", "KITCOMMON"}) {
        ASSERT_TRUE(loadScenarioSummary(entry, map, false));
        g_setupLocalFileName = map;
        sendScenarioChoice(entry);
        ASSERT_EQ(g_setupStatus, kSetupFits) << map;
    }
    EXPECT_EQ(g_gameSetup.computerPlayers, 1);
    sendComputerCountChange(1);
    EXPECT_EQ(g_gameSetup.computerPlayers, 2);
    for (NetPlayerRow& row : g_netPlayerRows)
        row.flags |= kNetReady | kNetFileReported | kNetHasFile;
    sendStartGame();
    ASSERT_TRUE(g_commands.gameRunning);
    int32_t humans = 0, computers = 0;
    for (int32_t n = 0; n < getPlayerCount(); ++n)
        ++(getRosterPlayer(n)->human ? humans : computers);
    EXPECT_EQ(humans, 2);
    EXPECT_EQ(computers, 2);
}

// A joiner reads the world the start names while the host already plays: the host's releases far ahead
// can have come by then, and a frame runs during the read. The joiner's world must start as the
// host's did, and not run on from the file it reads before the start sets it up.
TEST_F(SetupProtocolTest, AJoinerStartsTheWorldTheHostStartedWhateverReleaseHasCome) {
    static std::vector<std::vector<uint8_t>> batches;
    batches.clear();
    uint8_t entry[kScenarioEntrySize];
    ASSERT_TRUE(loadScenarioSummary(entry, "KITRIVALS", false));
    // As the screen's chooser does: the chosen file's name, then the choice.
    g_setupLocalFileName = "KITRIVALS";
    sendScenarioChoice(entry);
    hostSession(2);
    g_netHooks.sendToAll = [](uint32_t type, const void* data, uint32_t size) {
        if (type != kNetMessageBatch) return;
        const auto* b = static_cast<const uint8_t*>(data);
        batches.emplace_back(b, b + size);
    };
    broadcastGameSetup();
    for (NetPlayerRow& row : g_netPlayerRows)
        row.flags |= kNetReady | kNetFileReported | kNetHasFile;
    sendStartGame();
    ASSERT_TRUE(g_commands.clockStarted);
    const uint32_t startMinute = g_gameState.minuteCounter;
    const uint64_t hostStart = computeWorldHash();
    // The host plays on, more than ten seconds of play ahead of the joiner, a batch a second.
    while (g_gameState.minuteCounter - startMinute < msToGameMinutes(12000)) {
        plat::advanceFakeTime(1000);
        flushHostCommandBatch();
        advanceGameClock(msToGameMinutes(1000));
    }
    ASSERT_GE(batches.size(), 3u);
    g_netHooks.sendToAll = nullptr;

    // The program again, now the joiner: every batch the host sent has come before a frame takes them.
    while (g_gameStartCount > 0)
        shutdownGame();
    resetGame();
    startAtSetUpScreen();
    hostSession(2);
    g_ownNetPlayerId = 2;
    g_netHooks.isHost = nullptr;
    for (const std::vector<uint8_t>& b : batches)
        receiveCommandMessage(uint32_t(b.size()), b.data());
    runQueuedCommands();
    ASSERT_TRUE(g_commands.clockStarted) << "the joiner started";
    EXPECT_EQ(uint32_t{g_gameState.minuteCounter}, startMinute);
    EXPECT_EQ(computeWorldHash(), hostStart);
}

// The lobby start opens the session the lobby asked for: nothing unless lobbied, then a join of the
// lobby's session or a host under the lobby's session name, the player's when it names none.
TEST_F(SetupProtocolTest, TheLobbyStartJoinsOrHostsAsTheLobbyAsks) {
    struct Case {
        const char* what;
        bool lobbied, join;
        const char* sessionName;
        bool opens, succeeds;
        LobbyOutcome outcome;
        int32_t joinedId;
        const char* hostedName;
    } cases[] = {
        {"not lobbied", false, false, "", true, true, LobbyOutcome::kNotLobbied, 0, ""},
        {"no connection", true, true, "", false, true, LobbyOutcome::kNoSession, 0, ""},
        {"join", true, true, "", true, true, LobbyOutcome::kJoined, -987, ""},
        {"join refused", true, true, "", true, false, LobbyOutcome::kJoinFailed, -987, ""},
        {"host named", true, false, "Lobby game", true, true, LobbyOutcome::kHosted, 0, "Lobby game"},
        {"host unnamed", true, false, "", true, true, LobbyOutcome::kHosted, 0, "Pat"},
        {"host refused", true, false, "Lobby game", true, false, LobbyOutcome::kHostFailed, 0, "Lobby game"},
    };
    static const Case* now;
    static int32_t joinedId;
    static std::string hostedName;
    const SetupSessionCalls kept = g_setupSessionCalls;
    g_setupSessionCalls.lobbyStart = [](bool* join, std::string* name) {
        *join = now->join;
        *name = now->sessionName;
        return now->lobbied;
    };
    g_setupSessionCalls.openNetSession = [](int32_t type, const char*) { return now->opens && type == 2; };
    g_setupSessionCalls.joinNetSession = [](int32_t id) {
        joinedId = id;
        return now->succeeds;
    };
    g_setupSessionCalls.hostNetSession = [](const char* name) {
        hostedName = name;
        return now->succeeds;
    };
    for (const Case& c : cases) {
        now = &c;
        joinedId = 0;
        hostedName.clear();
        EXPECT_EQ(startFromLobby("Pat"), c.outcome) << c.what;
        EXPECT_EQ(joinedId, c.joinedId) << c.what;
        EXPECT_EQ(hostedName, c.hostedName) << c.what;
    }
    g_setupSessionCalls = kept;
}
