#include "engine/fatal.h"
#include "engine/hooks.h"
#include "net/net_hooks.h"
#include "net/setup_protocol.h"
#include "net_fixture.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/temp_dir.h"
#include "world/core_commands.h"
#include "world/net_session.h"
#include "world/world_tables.h"

#include <string>

namespace {
std::vector<std::string> g_lines;
void recordChat(NetMachine&, uint32_t, const char* text) {
    g_lines.push_back(text);
}
bool g_gm2Exists;
// The command queues of a test whose machine submits as the game does; the seats and the machine's
// hooks are put back with them.
struct QueueTables {
    QueueTables() { createCommandQueueTables(); }
    ~QueueTables() {
        clearCommandQueues();
        destroyCommandQueueTables();
        g_netPlayerCount = 0;
        installNetHooks(nullptr);
        g_gameSetup = GameSetupRecord{};
    }
};
bool fakeExists(const char* path) {
    return g_gm2Exists && std::string(path).ends_with(".GM2");
}
} // namespace

class DispatchTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        g_lines.clear();
        g_netDispatchHooks.chatLine = recordChat;
        g_netDispatchHooks.gameFileExists = fakeExists;
        g_gm2Exists = false;
    }
    // The network stepped from a hook of the code under test.
    static inline DispatchTest* current = nullptr;
    static void step() { current->run(0); }
    static NetMachine& machine(int i) { return current->at(i); }
    static std::vector<uint8_t> bytesOf(const NetPlayerRow& row) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&row);
        return std::vector<uint8_t>(p, p + sizeof row);
    }
};

// The roster a joiner gets: serial, session row, n, then every other row (here the host's alone).
TEST_F(DispatchTest, RosterBytesAreFixed) {
    makeSession(2);
    NetMachine& host = at(0);
    host.session.sessionId = 77;
    host.session.hostPlayerId = 1000;
    std::memcpy(host.session.name, "Test", 5);
    sendNetRoster(host, 1001, 0x01020304);
    plat::NetEvent e;
    std::vector<uint8_t> message;
    while (machines[1]->transport->receive(e))
        message.insert(message.end(), e.bytes.begin() + 7, e.bytes.end());
    ASSERT_EQ(message.size(), 3u + 87 + 327);
    EXPECT_EQ(message[0], 6);
    const uint8_t* body = message.data() + 3;
    std::vector<uint8_t> expected(87, 0);
    const uint8_t head[] = {4, 3, 2, 1, 77, 0, 0, 0, 0xE8, 3, 0, 0};
    std::memcpy(expected.data(), head, sizeof head);
    std::memcpy(expected.data() + 4 + 48, "Test", 4);
    expected[83] = 1;
    EXPECT_EQ(std::vector<uint8_t>(body, body + 87), expected);
    NetPlayerRow row = *findNetPlayer(host, 1000);
    EXPECT_EQ(0, std::memcmp(body + 87, &row, 327));
}

TEST_F(DispatchTest, PeerInputOutsideItsFormIsRefused) {
    makeSession(2);
    NetMachine& host = at(0);
    const uint32_t joinerTransport = 0x5000;
    NetPlayerRow row{};
    row.playerId = 4242;
    std::memset(row.name, 'x', sizeof row.name);
    std::vector<uint8_t> good = bytesOf(row);
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    };
    auto withId = [&](uint32_t id) {
        NetPlayerRow r = row;
        r.playerId = id;
        return bytesOf(r);
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    Case joins[] = {{"326 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1)},
                    {"328 bytes", longer},
                    {"id 0", withId(0)},
                    {"id all", withId(kNetAllPlayers)},
                    {"id unknown", withId(kNetUnknownPlayer)}};
    for (const Case& c : joins) {
        dispatchNetMessage(host, 5, kNetUnknownPlayer, joinerTransport, c.body.data(),
                           uint32_t(c.body.size()));
        EXPECT_EQ(host.roster.size(), 2u) << c.what;
    }
    // A good join: the row takes the sender's transport id, its name ends, its clock times are ours.
    NetPlayerRow forged = row;
    forged.transportId = 1;
    forged.lastHeardMs = 0xFFFFFFF0;
    std::vector<uint8_t> body = bytesOf(forged);
    dispatchNetMessage(host, 5, kNetUnknownPlayer, joinerTransport, body.data(), uint32_t(body.size()));
    NetPlayerRow* added = findNetPlayer(host, 4242);
    ASSERT_TRUE(added);
    EXPECT_EQ(uint32_t(added->transportId), joinerTransport);
    EXPECT_EQ(added->name[30], 0);
    EXPECT_EQ(uint32_t(added->lastHeardMs), getTickMs());

    // A roster only from the machine joined through, of length 327n + 87.
    NetMachine& client = at(1);
    client.roster.resize(1);
    client.joinedThrough = machines[0]->transport->ownId();
    std::vector<uint8_t> roster(87 + 327);
    uint32_t one = 1, id = 1000;
    std::memcpy(&roster[83], &one, 4);
    std::memcpy(&roster[87], &id, 4);
    std::memcpy(&roster[4 + 4], &id, 4); // the session row's host
    dispatchNetMessage(client, 6, 1000, 0x777, roster.data(), uint32_t(roster.size()));
    EXPECT_FALSE(client.rosterReceived) << "from another machine";
    dispatchNetMessage(client, 6, 1000, client.joinedThrough, roster.data(), uint32_t(roster.size() - 1));
    EXPECT_FALSE(client.rosterReceived) << "short";
    uint32_t many = 32;
    std::memcpy(&roster[83], &many, 4);
    dispatchNetMessage(client, 6, 1000, client.joinedThrough, roster.data(), uint32_t(roster.size()));
    EXPECT_FALSE(client.rosterReceived) << "count";
    std::memcpy(&roster[83], &one, 4);
    dispatchNetMessage(client, 6, 1000, client.joinedThrough, roster.data(), uint32_t(roster.size()));
    EXPECT_TRUE(client.rosterReceived);

    // Chat: a zero inside, at most 900 characters, brackets shown as parentheses.
    const char unterminated[] = {'h', 'i'};
    dispatchNetMessage(host, 4, 1001, 0, reinterpret_cast<const uint8_t*>(unterminated), 2);
    EXPECT_TRUE(g_lines.empty());
    std::string mark = "{[HJL]x} " + std::string(1000, 'y');
    dispatchNetMessage(host, 4, 1001, 0, reinterpret_cast<const uint8_t*>(mark.c_str()),
                       uint32_t(mark.size() + 1));
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].size(), 900u);
    EXPECT_EQ(g_lines[0].substr(0, 9), "((HJL)x) ");
    // From a machine outside the roster (a transport peer that never joined): not shown.
    const char hello[] = "hello";
    dispatchNetMessage(host, 4, 0x999, 0, reinterpret_cast<const uint8_t*>(hello), sizeof hello);
    EXPECT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(host.refused[4], 1u);

    // A bitmap claiming more fragments than it carries, and short acknowledgements.
    sendNetMessage(host, 17, 1001, nullptr, 0);
    uint16_t msgId = host.layer.resends.at(0).messageId;
    uint8_t bitmap[6] = {uint8_t(msgId), uint8_t(msgId >> 8), 9, 0, 0xFF, 0};
    uint32_t sent = host.layer.counters.packetsSent;
    dispatchNetMessage(host, 2, 1001, 0, bitmap, sizeof bitmap);
    EXPECT_EQ(host.layer.counters.packetsSent, sent);
    dispatchNetMessage(host, 1, 1001, 0, bitmap, 1);
    EXPECT_EQ(host.layer.resends.size(), 1u);
    dispatchNetMessage(host, 1, 1001, 0, bitmap, 2);
    EXPECT_TRUE(host.layer.resends.empty());

    // A new host must be a roster id; a sync report is 30 bytes and goes only to the host.
    uint32_t stranger = 99;
    dispatchNetMessage(client, 9, 1000, 0, reinterpret_cast<const uint8_t*>(&stranger), 4);
    EXPECT_EQ(client.hostPlayerId, 1000u);
}

TEST_F(DispatchTest, ReceivedFilesLandUnderSafeNamesOnly) {
    struct Case {
        const char* name;
        bool saved, gm2Exists;
        const char* path;
    } cases[] = {
        {"Alpine", true, false, "games\\Alpine.GAM"},
        {"Alpine", true, true, "games\\Alpine.GM2"},
        {"Coast", false, false, "maps\\Coast.MAP"},
        {"Coast", false, true, "maps\\Coast.MAP"},
        {"", true, false, ""},
        {".", true, false, ""},
        {"..", false, false, ""},
        {"a/b", true, false, ""},
        {"..\\x", true, false, ""},
        {"c:x", true, false, ""},
        {"a\x01", true, false, ""},
        {"1234567890123456789012345678901", true, false, ""},
        {"what?", true, false, ""},
    };
    for (const Case& c : cases) {
        g_gm2Exists = c.gm2Exists;
        EXPECT_EQ(receivedFilePath(c.name, c.saved), c.path) << c.name;
    }
}

// A file is taken only from the host while one is awaited, decoded to its stated size, under the
// set-up record's name; a bad checksum from the host stops the program.
TEST_F(DispatchTest, FilesAreTakenOnlyAsAwaited) {
    TempRoot root;
    ASSERT_TRUE(plat::makeDir("games"));
    makeSession(2);
    auto fileBody = [](const char* name, uint32_t sizeError, uint32_t checksumError) {
        return fileMessageBody(savedGameBytes(name, 300, 3), sizeError, checksumError);
    };
    NetMachine& client = at(1);
    struct Case {
        const char* what;
        uint32_t sender;
        bool awaited;
        std::vector<uint8_t> body;
        const char* setupName;
    } cases[] = {
        {"not awaited", 1000, false, fileBody("Ok", 0, 0), ""},
        {"not from the host", 1002, true, fileBody("Ok", 0, 0), ""},
        {"stated size too large", 1000, true, fileBody("Ok", 1, 0), ""},
        {"stated size too small", 1000, true, fileBody("Ok", uint32_t(-1), 0), ""},
        {"unsafe name", 1000, true, fileBody("..\\..\\x", 0, 0), ""},
        {"not the set-up's world", 1000, true, fileBody("Other", 0, 0), "Ok"},
        {"header only", 1000, true, std::vector<uint8_t>(11, 0), ""},
    };
    for (const Case& c : cases) {
        client.awaitingFile = c.awaited;
        std::strcpy(g_gameSetup.name, c.setupName);
        dispatchNetMessage(client, 16, c.sender, 0, c.body.data(), uint32_t(c.body.size()));
        EXPECT_TRUE(c.awaited == client.awaitingFile) << c.what;
    }
    EXPECT_TRUE(plat::listFiles("games", "*").empty());
    std::strcpy(g_gameSetup.name, "Ok");
    auto good = fileBody("Ok", 0, 0);
    dispatchNetMessage(client, 16, 1000, 0, good.data(), uint32_t(good.size()));
    EXPECT_FALSE(client.awaitingFile);
    EXPECT_TRUE(plat::fileExists("games\\Ok.GAM"));
    client.awaitingFile = true;
    auto bad = fileBody("Ok", 0, 1);
    EXPECT_THROW(dispatchNetMessage(client, 16, 1000, 0, bad.data(), uint32_t(bad.size())),
                 plat::ProcessExit);
    resetFatalStopState();
    g_gameSetup.name[0] = 0;
}

TEST_F(DispatchTest, StatisticsTextListsEveryCounter) {
    NetTrafficCounters c{};
    c.messagesSent = 1234;
    c.badPackets = 2;
    c.rawSendRate = 100;
    c.rawReceiveRate = 50;
    std::string text = netStatisticsText(c);
    EXPECT_EQ(text.rfind("[n1][hjr]Messages Sent:1,234\n", 0), 0u) << text;
    EXPECT_NE(text.find("Bad Packets Rcvd:2\n"), std::string::npos);
    EXPECT_NE(text.find("Raw Bytes Sent:0\n\nMessages Rcvd:0\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("Raw BPS:150")) << text;
    // The transport's drops by reason follow, once there are any.
    plat::NetDropCounts drops;
    drops.byReason[size_t(plat::NetDrop::WrongAddress)] = 3;
    drops.byReason[size_t(plat::NetDrop::RateLimited)] = 1200;
    EXPECT_TRUE(netStatisticsText(c, drops).ends_with(
        "Raw BPS:150\n\nDropped Malformed:0\nDropped Other Session:0\nDropped Unknown Peer:0\n"
        "Dropped Wrong Address:3\nDropped Unexpected:0\nDropped Rate Limited:1,200\n"
        "Dropped Wrong Token:0"))
        << netStatisticsText(c, drops);
}

// A client that lacks the chosen world says so in its file report, and from then on takes the host's
// file, which may come before the start reaches it.
TEST_F(DispatchTest, AClientReportingNoFileTakesTheHostsFile) {
    QueueTables tables;
    TempRoot root;
    ASSERT_TRUE(plat::makeDir("games"));
    makeSession(2);
    NetMachine& client = at(1);
    client.open = true;
    installNetHooks(&client);
    g_netPlayerCount = 2;
    std::strcpy(g_gameSetup.name, "Ok");
    g_gameSetup.savedGame = 1;
    sendFileReport();
    installNetHooks(nullptr);
    const std::vector<uint8_t> world = savedGameBytes("Ok", 300, 3);
    const std::vector<uint8_t> body = fileMessageBody(world);
    sendNetMessage(at(0), 16, client.ownPlayerId, body.data(), uint32_t(body.size()));
    run(2000);
    EXPECT_FALSE(client.awaitingFile);
    const auto landed = plat::readWholeFile("games\\Ok.GAM", 1 << 20);
    ASSERT_TRUE(landed) << "the file the client asked for was dropped";
    EXPECT_EQ(*landed, world);
}

// A client's commands sent back to back reach the host's queue in the order it sent them, over a
// network that loses, duplicates and reorders (the reliable messages carrying them arrive in any
// order); each is taken once.
TEST_F(DispatchTest, OneClientsCommandsKeepTheirOrderThroughReordering) {
    QueueTables tables;
    makeSession(2, plat::NetImpairment{100, 100, 300, 20, 40, 74});
    // The client submits as the game does: its own machine installed, two seats.
    installNetHooks(&at(1));
    g_netPlayerCount = 2;
    constexpr uint32_t kCommands = 24;
    for (uint32_t i = 1; i <= kCommands; ++i)
        postCommand(ReseedRandomCommand{.seed = i});
    installNetHooks(nullptr);
    g_netPlayerCount = 0; // the host's batch waits, so its queue shows the order taken
    run(30000);
    std::vector<uint32_t> seeds;
    while (CommandQueueEntry* e = getNthOutgoingCommandEntry(int32_t(seeds.size()))) {
        ReseedRandomCommand c;
        std::memcpy(&c, e->command, sizeof c);
        seeds.push_back(c.seed);
    }
    std::vector<uint32_t> sent(kCommands);
    for (uint32_t i = 0; i < kCommands; ++i)
        sent[i] = i + 1;
    EXPECT_EQ(seeds, sent);
}

// The host's start sends the chosen world once to a client that reported lacking it, and goes on only
// when the client's message 18 says it has come.
TEST_F(DispatchTest, TheStartWaitsUntilTheSentFileHasCome) {
    QueueTables tables;
    TempRoot root;
    ASSERT_TRUE(plat::makeDir("games"));
    const std::vector<uint8_t> world = savedGameBytes("Ok", 3000, 5);
    ASSERT_TRUE(plat::writeFileAtomic("games\\Ok.GM2", world.data(), world.size()));
    makeSession(2);
    NetMachine& host = at(0);
    host.open = true;
    at(1).awaitingFile = true;
    findNetPlayer(host, 1000)->flags = kNetFileReported | kNetHasFile;
    findNetPlayer(host, 1001)->flags = kNetFileReported;
    std::strcpy(g_gameSetup.name, "Ok");
    g_gameSetup.savedGame = 1;
    g_setupLocalFileName = "Ok"; // the host's own file of the chosen game
    installNetHooks(&host);
    static int32_t hadFileWhenDone;
    current = this;
    hadFileWhenDone = -1;
    g_engineHooks.idle = step;
    g_setupHooks.endBusy = [] {
        hadFileWhenDone = (findNetPlayer(machine(0), 1001)->flags & kNetHasFile) != 0;
    };
    sendScenarioFileToPlayers();
    g_engineHooks.idle = nullptr;
    g_setupHooks = SetupHooks{};
    EXPECT_EQ(hadFileWhenDone, 1) << "the loop ended before the client had the file";
    EXPECT_TRUE(findNetPlayer(host, 1001)->flags & kNetFileSent);
    const auto landed = plat::readWholeFile("games\\Ok.GAM", 1 << 20);
    ASSERT_TRUE(landed);
    EXPECT_EQ(*landed, world);
    host.open = false;
    g_setupLocalFileName.clear();
}
