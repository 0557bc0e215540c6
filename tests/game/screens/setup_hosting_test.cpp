// Hosting from the set-up screen as a player meets it: AUTO HOST's wait and its Escape, the session
// name the options remember, the old session closed before a new one, the list's wait shown, and which
// failing transport calls stop the program. Sessions run on the loopback's UDP transport; a transport of
// the test's own stands in where the system would have to refuse a socket.
#include "game/screens/main_screen_fixture.h"

#include "engine/fatal.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "net/connections.h"
#include "net/dispatch.h"
#include "net/message_layer.h"
#include "net/net_hooks.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/setup_protocol.h"
#include "net/sync_check.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/net.h"
#include "platform/process.h"
#include "platform/window.h"
#include "screens/message_box.h"
#include "screens/setup_screen.h"
#include "screens/setup_window_ids.h"
#include "sim/command_line.h"
#include "ui/cursor.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window_manager.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/world_tables.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> g_boxesSeen;
// What a box asking for a text gets typed into it (null: Enter alone).
const char* g_typeIntoBox = nullptr;
// Run on each idle step while no box is open.
std::function<void()> g_whileIdle;

void pushKey(uint32_t key, uint32_t ch) {
    UiEvent e{};
    e.type = EV_KEY_DOWN;
    e.p2 = key;
    e.p3 = ch;
    pushInputEvent(e);
}

// Boxes are answered with Enter, their texts kept; a box with a text field is first typed into.
void idleStep() {
    static const Window* answered = nullptr;
    plat::advanceFakeTime(10);
    keepUiAlive();
    Window* box = openMessageBox();
    if (!box) {
        answered = nullptr;
        if (g_whileIdle) g_whileIdle();
        return;
    }
    if (box == answered) return;
    answered = box;
    const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
    g_boxesSeen.push_back(text ? text->text : "");
    if (const auto* field = dynamic_cast<const TextControl*>(box->findControl(kBoxEditField))) {
        g_boxesSeen.push_back("field: " + field->text);
        if (g_typeIntoBox) {
            // Into the field, the name rubbed out and typed; Enter ends the typing.
            postClick(field->screenX() + field->rec.width / 2, field->screenY() + field->rec.height / 2);
            pumpWindowMessages();
            for (size_t i = 0; i < field->text.size(); ++i)
                pushKey(8, 0);
            for (const char* p = g_typeIntoBox; *p; ++p)
                pushKey(uint32_t(std::toupper(static_cast<unsigned char>(*p))), uint8_t(*p));
            pushKey(13, 13);
        }
    }
    pushKey(13, 13);
    UiEvent up{};
    up.type = EV_KEY_UP;
    up.p2 = up.p3 = 13;
    pushInputEvent(up);
}

bool boxSeen(const std::string& text) {
    return std::find(g_boxesSeen.begin(), g_boxesSeen.end(), text) != g_boxesSeen.end();
}

Control* setupControl(uint32_t id) {
    Window* w = screenWindow(kGameSetupScreen);
    return w ? w->findControl(id) : nullptr;
}

// A key through the window, as the keyboard sends it.
void postKey(uint32_t key, uint32_t scanCode) {
    plat::postMessage({plat::WM_KEYDOWN, key, plat::keyParam(scanCode, false), -1});
    plat::postMessage({plat::WM_KEYUP, key, plat::keyParam(scanCode, true), -1});
}

// Another program on the loopback, as its REFRESH lists the sessions: their names. This program's
// transport answers meanwhile on another thread, as its own process would (what it receives is dropped).
std::vector<std::string> listedElsewhere() {
    std::unique_ptr<plat::NetTransport> other = plat::openUdpTransport("127.0.0.1");
    std::vector<std::string> names;
    if (!other) return names;
    std::atomic<bool> stop{false};
    plat::NetTransport* here = programNetMachine().transport;
    std::thread answering([&] {
        plat::NetEvent e;
        while (here && !stop) {
            here->receive(e);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (const plat::NetSessionInfo& s : other->enumerateSessions())
        names.push_back(s.name);
    stop = true;
    answering.join();
    return names;
}

// A transport that fails one call as a system refusing its socket would (error 5), and else answers
// as a connection on which nobody else plays.
enum class Failing { Nothing, Enumeration, Hosting, Player, Receiving, Sending };
class FailingTransport final : public plat::NetTransport {
  public:
    explicit FailingTransport(Failing failing) : failing_(failing) {}
    uint32_t packetOverhead() const override { return 48; }
    uint32_t enumerationTimeoutMs() const override { return 0; }
    std::vector<plat::NetSessionInfo> enumerateSessions() override {
        if (onEnumerate) onEnumerate();
        error_ = failing_ == Failing::Enumeration ? EIO : 0;
        return {};
    }
    bool hostSession(const std::string&, uint32_t) override {
        error_ = failing_ == Failing::Hosting ? EIO : 0;
        hosting_ = !error_;
        return hosting_;
    }
    bool joinSession(const plat::NetGuid&) override { return error_ = 0, false; }
    void closeSession() override { hosting_ = false; }
    uint32_t ownId() const override { return hosting_ && failing_ != Failing::Player ? 1 : 0; }
    void send(uint32_t, const void*, size_t) override { error_ = failing_ == Failing::Sending ? EIO : 0; }
    bool receive(plat::NetEvent&) override {
        return error_ = failing_ == Failing::Receiving ? EIO : 0, false;
    }
    void setSessionHost(uint32_t) override {}
    uint32_t sessionHostId() const override { return 1; }
    void disableJoining() override {}
    int systemError() const override { return error_; }
    std::function<void()> onEnumerate;

  private:
    Failing failing_;
    bool hosting_ = false;
    int error_ = 0;
};

// A session opened on a machine of the test's own with that transport.
struct TestSession {
    explicit TestSession(Failing failing) : transport(failing) {
        m.transport = &transport;
        m.options = g_options;
        EXPECT_TRUE(openNetSession(m, kNetConnectionTcpIp, ""));
    }
    ~TestSession() {
        closeNetSession(m);
        m.transport = nullptr;
    }
    FailingTransport transport;
    NetMachine m;
};

// The system refuses every further socket while this lives: the descriptors are capped at the lowest
// free one.
struct NoFreeDescriptor {
    NoFreeDescriptor() {
        getrlimit(RLIMIT_NOFILE, &saved);
        const int lowest = ::open("/dev/null", O_RDONLY);
        ::close(lowest);
        rlimit capped = saved;
        capped.rlim_cur = rlim_t(lowest);
        setrlimit(RLIMIT_NOFILE, &capped);
    }
    ~NoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &saved); }
    rlimit saved{};
};

// Every port of the range a host may bind, taken by sockets of another program.
struct PortsTaken {
    PortsTaken() {
        const int base = std::atoi(std::getenv("KDX_NET_PORT"));
        for (int i = 0; i < 16; ++i) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(uint16_t(base + i));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << base + i;
            fds.push_back(fd);
        }
    }
    ~PortsTaken() {
        for (int fd : fds)
            ::close(fd);
    }
    std::vector<int> fds;
};

struct Row {
    const char* name;
    // "stops" when the program must stop with the transport's error, "goes on" when it must not, null
    // for a row about the screen.
    const char* outcome;
    std::function<void()> run;
    // The program was started by a lobby asking to host ("/A1" and its settings, no session name).
    bool lobby = false;
};

class SetupHostingTest : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // A port range of this process's own, apart from the other set-up tests'.
        setenv("KDX_NET_PORT", std::to_string(40000 + (getpid() % 1500) * 16).c_str(), 1);
        setenv("KDX_NET_TIMEOUT", "100", 1);
        g_boxesSeen.clear();
        g_typeIntoBox = nullptr;
        g_whileIdle = nullptr;
    }
    void TearDown() override {
        closeNetSession();
        programNetMachine().transport = nullptr;
        // A lobby start's settings last the program's run; the next test's program was not lobbied.
        programNetMachine().connection.lobby = {};
        g_engineHooks.idle = nullptr;
        g_whileIdle = nullptr;
        unsetenv("KDX_NET_PORT");
        unsetenv("KDX_NET_TIMEOUT");
        resetFatalStopState();
        resetDirectPlayErrorReport();
        plat::resetMessageBoxes();
        MainScreenTest::TearDown();
    }

  public:
    // A press on a shown control of the screen, and passes until its input is taken.
    static void press(uint32_t id) {
        const Control* c = setupControl(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_TRUE(c->isShown()) << id << " is not shown in state " << setupState();
        postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
        pass(1);
        for (int32_t n = 0; inputEventCount() > 0 && n < 100; ++n)
            pass(1);
    }
    static void openTcpIp() {
        press(kSetupNetwork);
        press(kSetupTcpIp);
        ASSERT_EQ(setupState(), 6);
    }
};

// AUTO HOST waits for a second seat on the loopback, where nobody comes: the player's clicks are
// dropped, and Escape ends the wait with the session closed and the connection's panel kept.
TEST_F(SetupHostingTest, EscapeEndsAutoHostsWait) {
    startAtSetUpScreen();
    g_engineHooks.idle = idleStep;
    openTcpIp();
    static std::vector<std::string> listedWhileWaiting;
    static int32_t idleAfterEscape;
    listedWhileWaiting.clear();
    idleAfterEscape = -1;
    g_whileIdle = [] {
        if (idleAfterEscape >= 0 && cornerText() == getText(518) && ++idleAfterEscape == 500) {
            // The wait outlived the Escape: a second seat ends it, and the test fails.
            ADD_FAILURE() << "Escape did not end the wait";
            NetPlayerRow peer{};
            peer.playerId = 9001;
            addNetPlayerRow(programNetMachine(), peer);
        }
        if (idleAfterEscape >= 0 || cornerText() != getText(518)) return;
        listedWhileWaiting = listedElsewhere();
        // A click on HOST, which must not be taken while the wait runs nor after it, then Escape.
        const Control* host = setupControl(kSetupHostSession);
        postClick(host->screenX() + 10, host->screenY() + 10);
        postKey(27, 1);
        idleAfterEscape = 0;
    };
    press(kSetupAutoHost);
    EXPECT_EQ(listedWhileWaiting, std::vector<std::string>{"KDX_Host"}) << "the session waited for";
    EXPECT_GE(idleAfterEscape, 0);
    EXPECT_EQ(setupState(), 6);
    EXPECT_EQ(isNetHost(programNetMachine()), 0u);
    EXPECT_TRUE(isNetSessionOpen()) << "the connection stays open";
    EXPECT_TRUE(cornerText().empty());
    EXPECT_EQ(g_cursorManager->busyDepth, 0);
    pass(3);
    EXPECT_FALSE(boxSeen(getText(517))) << "the click on HOST was dropped";
    EXPECT_EQ(setupState(), 6);
    EXPECT_TRUE(listedElsewhere().empty());
}

// AUTO JOIN on the loopback, where no session is listed, looks again every 3 s: its text says so and
// that Escape stops it; a click on HOST meanwhile is dropped, Escape ends the wait, and the connection's
// panel then answers a press.
TEST_F(SetupHostingTest, EscapeEndsAutoJoinsWait) {
    startAtSetUpScreen();
    g_engineHooks.idle = idleStep;
    openTcpIp();
    static int32_t idleAfterEscape, idleSteps;
    static bool shownWhileWaiting;
    idleAfterEscape = -1;
    idleSteps = 0;
    shownWhileWaiting = false;
    g_whileIdle = [] {
        const bool waiting = cornerText() == getText(521);
        if (idleAfterEscape >= 0) ++idleAfterEscape;
        if (++idleSteps == 3000) {
            // Half a minute of looking, past any Escape: the connection stops listing, and the test fails.
            ADD_FAILURE() << "the wait went on";
            g_setupSessionCalls.refreshSessionList = nullptr;
        }
        if (idleAfterEscape >= 0 || !waiting) return;
        shownWhileWaiting = true;
        const Control* host = setupControl(kSetupHostSession);
        postClick(host->screenX() + 10, host->screenY() + 10);
        postKey(27, 1);
        idleAfterEscape = 0;
    };
    press(kSetupAutoJoin);
    g_whileIdle = nullptr;
    installSetupSessionCalls();
    EXPECT_TRUE(shownWhileWaiting) << "the wait's text";
    EXPECT_FALSE(std::string(getText(521)).empty()) << "the kit's text";
    EXPECT_GE(idleAfterEscape, 0);
    EXPECT_TRUE(cornerText().empty());
    EXPECT_EQ(g_cursorManager->busyDepth, 0);
    EXPECT_EQ(setupState(), 6);
    EXPECT_TRUE(isNetSessionOpen()) << "the connection stays open";
    pass(3);
    EXPECT_FALSE(boxSeen(getText(517))) << "the click on HOST was dropped";
    EXPECT_EQ(isNetHost(programNetMachine()), 0u);
    press(kSetupHostSession);
    EXPECT_TRUE(boxSeen(getText(517))) << "HOST answers after the wait";
    EXPECT_EQ(setupState(), 7);
}

// A player leaves the lobby (his machine's message 12): this machine's player list holds at once one
// row per seat left, each named for its own player, whether the leaver hosted (the list's machine may
// take the host's part), or was a member this machine removes at once or through the new host's command.
namespace {
struct LeaveCase {
    const char* name;
    std::vector<const char*> players; // ids 1000 on, the first hosting
    uint32_t own, leaver;
    std::vector<std::string> listed;
};
const std::vector<LeaveCase>& leaveCases() {
    static const std::vector<LeaveCase> cases = {
        {"HostOfTwoLeavesThisMachineHostsOn", {"Ann", "Bob"}, 1001, 1000, {"Bob"}},
        {"MemberLeavesAClientOfThree", {"Ann", "Bob", "Cid"}, 1001, 1002, {"Ann", "Bob"}},
        {"HostOfThreeLeavesThisMachineHostsOn", {"Ann", "Bob", "Cid"}, 1001, 1000, {"Bob", "Cid"}},
        {"MemberLeavesTheHostOfThree", {"Ann", "Bob", "Cid"}, 1000, 1001, {"Ann", "Cid"}},
    };
    return cases;
}
} // namespace

class AfterALeave : public SetupHostingTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(AfterALeave, TheListHoldsOneRowPerSeatLeft) {
    const LeaveCase& c = leaveCases()[GetParam()];
    startAtSetUpScreen();
    g_engineHooks.idle = idleStep;
    openTcpIp();
    NetMachine& m = programNetMachine();
    m.session.sessionId = m.joinedSessionId = 77;
    m.ownPlayerId = c.own;
    m.hostPlayerId = m.session.hostPlayerId = 1000;
    m.hostedSessionId = c.own == 1000 ? 77 : 0;
    for (size_t i = 0; i < c.players.size(); ++i) {
        NetPlayerRow row{};
        row.playerId = 1000 + uint32_t(i);
        copyStringN(row.name, c.players[i], sizeof row.name - 1);
        addNetPlayerRow(m, row);
    }
    setSetupState(7);
    g_netDispatchHooks.playerLeft(m, c.leaver);
    const auto* list = dynamic_cast<const ListBoxControl*>(setupControl(kSetupPlayerList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(getSeatCount(), int32_t(c.listed.size()));
    ASSERT_EQ(list->rowCount(), getSeatCount() + g_gameSetup.computerPlayers);
    EXPECT_EQ(std::vector<std::string>(list->rowTexts.begin(), list->rowTexts.begin() + getSeatCount()),
              c.listed);
}

INSTANTIATE_TEST_SUITE_P(Table, AfterALeave, ::testing::Range(size_t(0), leaveCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             return leaveCases()[i.param].name;
                         });

// The session's name typed into box 517 as a player does, the whole of it reaching the window at once
// (the program was busy while he typed): a click in the field, the offered name rubbed out, "river",
// Enter to end the typing, then Enter again or a click on OK. The box ends with the typed name hosted;
// a box still open after some seconds is ended with Escape, and the case fails.
class NameBoxTypedAtOnce : public SetupHostingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NameBoxTypedAtOnce, EndsWithTheTypedName) {
    static bool byOk, typed;
    byOk = GetParam();
    typed = false;
    startAtSetUpScreen();
    copyStringN(g_options->text412, "KDX Session", 30);
    // Other boxes are answered as they come.
    g_engineHooks.idle = [] {
        Window* box = openMessageBox();
        const auto* text = box ? dynamic_cast<const TextControl*>(box->findControl(kBoxText)) : nullptr;
        if (!text || text->text != getText(517)) return idleStep();
        plat::advanceFakeTime(10);
        keepUiAlive();
        if (typed) return;
        typed = true;
        const Control* field = box->findControl(kBoxEditField);
        const Control* ok = box->findControl(kBoxFirstButton);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(ok, nullptr);
        const auto stroke = [](uint32_t key) { postKey(key, plat::scanCodeForVirtualKey(key)); };
        postClick(field->screenX() + field->rec.width / 2, field->screenY() + field->rec.height / 2);
        for (size_t i = 0; i < dynamic_cast<const TextControl*>(field)->text.size(); ++i)
            stroke(8);
        for (char c : std::string("RIVER"))
            stroke(uint32_t(c));
        stroke(13);
        if (byOk)
            postClick(ok->screenX() + ok->rec.width / 2, ok->screenY() + ok->rec.height / 2);
        else
            stroke(13);
    };
    std::mutex lock;
    std::condition_variable ended;
    bool done = false, rescued = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(lock);
        if (ended.wait_for(hold, std::chrono::seconds(60), [&] { return done; })) return;
        rescued = true;
        for (int i = 0; i < 3; ++i)
            postKey(27, 1);
    });
    openTcpIp();
    press(kSetupHostSession);
    {
        std::lock_guard<std::mutex> hold(lock);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    EXPECT_FALSE(rescued) << "the box did not end";
    EXPECT_EQ(openMessageBox(), nullptr);
    EXPECT_EQ(setupState(), 7);
    EXPECT_STREQ(programNetMachine().session.name, "river");
    EXPECT_STREQ(g_options->text412, "river");
}

INSTANTIATE_TEST_SUITE_P(EnterOrOk, NameBoxTypedAtOnce, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Ok" : "Enter"; });

// In a running game the kit's texts name a player who left (queued as a game message) and the host's
// finding that the machines' games differ (the status line, with the figures' bits).
TEST_F(SetupHostingTest, TheKitsTextsNameTheLeaverAndTheDrift) {
    openKitMap();
    NetMachine m;
    for (uint32_t id : {1000u, 1001u}) {
        NetPlayerRow row{};
        row.playerId = id;
        copyStringN(row.name, id == 1000 ? "Ann" : "Bob", sizeof row.name - 1);
        addNetPlayerRow(m, row);
    }
    m.ownPlayerId = m.hostPlayerId = 1000;
    installNetHooks(&m);
    g_commands.gameRunning = true;
    ASSERT_EQ(getSeatCount(), 2);
    SyncReport report{31, {7, 1.0, 2.0, 3, 4}};
    checkSyncReport(m, 1000, reinterpret_cast<const uint8_t*>(&report));
    report.summary.players += 1;
    EXPECT_EQ(checkSyncReport(m, 1001, reinterpret_cast<const uint8_t*>(&report)), uint32_t(kSyncPlayerBit));
    EXPECT_FALSE(std::string(getText(2320)).empty());
    EXPECT_EQ(timedStatusText(), std::string(getText(2320)) + " - 4");

    resetMessagesState();
    removeNetPlayer(m, 1001);
    ASSERT_NE(firstDeferredMessage(), nullptr);
    const std::string left = firstDeferredMessage()->text;
    EXPECT_EQ(left, formatMessage(getText(2319), "Bob"));
    EXPECT_NE(left.find("Bob"), std::string::npos);
    EXPECT_GT(left.size(), std::string("Bob").size()) << "the kit's text around the name";
    installNetHooks(nullptr);
    clearCommandQueues();
    resetMessagesState();
}

// Hosting, the session list's wait and the failing transport calls, one row each.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"TheListsWaitShowsTheBusyCursorAndItsCornerText", nullptr,
         [] {
             static int32_t busy;
             static std::string corner;
             busy = -1;
             auto fake = std::make_unique<FailingTransport>(Failing::Nothing);
             fake->onEnumerate = [] {
                 busy = g_cursorManager->busyDepth;
                 corner = cornerText();
             };
             // The connection's transport is the test's: the program's UDP would block unseen.
             programNetMachine().transport = fake.get();
             SetupHostingTest::openTcpIp();
             EXPECT_GT(busy, 0);
             EXPECT_EQ(corner, getText(456));
             EXPECT_FALSE(corner.empty()) << "the kit's text";
             EXPECT_EQ(g_cursorManager->busyDepth, 0);
             EXPECT_TRUE(cornerText().empty());
             // The dark box above the list names the connection.
             const auto* caption =
                 dynamic_cast<const TextControl*>(setupControl(kSetupFirstConnectionCaption));
             ASSERT_NE(caption, nullptr);
             EXPECT_TRUE(caption->isShown());
             EXPECT_EQ(caption->text, "TCP/IP");
             closeNetSession();
             programNetMachine().transport = nullptr;
         }},
        {"HostAsksForTheRememberedNameAndKeepsTheTypedOne", nullptr,
         [] {
             copyStringN(g_options->text412, "Old Meet", 30);
             SetupHostingTest::openTcpIp();
             g_typeIntoBox = "River";
             SetupHostingTest::press(kSetupHostSession);
             EXPECT_TRUE(boxSeen(getText(517)));
             EXPECT_TRUE(boxSeen("field: Old Meet"));
             EXPECT_EQ(setupState(), 7);
             EXPECT_STREQ(programNetMachine().session.name, "River");
             EXPECT_STREQ(g_options->text412, "River");
         }},
        {"HostWhileHostingClosesTheOldSessionFirst", nullptr,
         [] {
             SetupHostingTest::openTcpIp();
             ASSERT_TRUE(g_setupSessionCalls.hostNetSession("Old"));
             const uint32_t old = isNetHost(programNetMachine());
             SetupHostingTest::press(kSetupHostSession);
             EXPECT_TRUE(boxSeen(getText(373)));
             EXPECT_EQ(setupState(), 7);
             EXPECT_NE(isNetHost(programNetMachine()), 0u);
             EXPECT_NE(isNetHost(programNetMachine()), old);
             EXPECT_EQ(listedElsewhere(), std::vector<std::string>{getText(53)}) << "the default name";
         }},
        {"AutoHostWhileHostingClosesTheOldSessionFirst", nullptr,
         [] {
             SetupHostingTest::openTcpIp();
             ASSERT_TRUE(g_setupSessionCalls.hostNetSession("Old"));
             static std::vector<std::string> listed;
             listed = {"-"};
             g_whileIdle = [] {
                 if (cornerText() != getText(518) || listed != std::vector<std::string>{"-"}) return;
                 listed = listedElsewhere();
                 postKey(27, 1);
             };
             SetupHostingTest::press(kSetupAutoHost);
             EXPECT_EQ(listed, std::vector<std::string>{"KDX_Host"});
             EXPECT_FALSE(boxSeen(getText(517))) << "AUTO HOST asks for no name";
         }},
        {"TheLobbysHostTakesTheRememberedNameUnasked", nullptr,
         [] {
             EXPECT_EQ(setupState(), 7);
             EXPECT_STREQ(programNetMachine().session.name, getText(53));
             EXPECT_FALSE(boxSeen(getText(517)));
         },
         true},
        // Failing calls the program cannot go on after, and refusals it can.
        {"TheConnectionsSetUp", "stops",
         [] {
             NetMachine m;
             NoFreeDescriptor none;
             openNetSession(m, kNetConnectionTcpIp, "127.0.0.1");
         }},
        {"TheSessionEnumeration", "stops",
         [] {
             TestSession s(Failing::Enumeration);
             refreshSessionList(s.m);
         }},
        {"OpeningTheHostedSession", "stops",
         [] {
             TestSession s(Failing::Hosting);
             hostNetSession(s.m, "X");
         }},
        {"CreatingThePlayer", "stops",
         [] {
             TestSession s(Failing::Player);
             hostNetSession(s.m, "X");
         }},
        {"Receiving", "stops",
         [] {
             TestSession s(Failing::Receiving);
             pumpNetworkMessages(s.m);
         }},
        {"ReceivingNoMessages", "goes on",
         [] {
             TestSession s(Failing::Nothing);
             pumpNetworkMessages(s.m);
         }},
        {"ASend", "goes on",
         [] {
             TestSession s(Failing::Sending);
             ASSERT_TRUE(hostNetSession(s.m, "X"));
             sendChatMessage(s.m, kNetAllPlayers, "hello");
             pumpNetworkMessages(s.m);
         }},
        {"ARefusedJoin", "goes on",
         [] {
             TestSession s(Failing::Nothing);
             NetSessionRow row{};
             row.sessionId = 77;
             addNetSessionRow(s.m, row);
             EXPECT_FALSE(joinNetSession(s.m, 77));
         }},
        {"NoFreePort", "goes on",
         [] {
             NetMachine m;
             ASSERT_TRUE(openNetSession(m, kNetConnectionTcpIp, "127.0.0.1"));
             {
                 PortsTaken taken;
                 EXPECT_FALSE(hostNetSession(m, "X"));
             }
             closeNetSession(m);
         }},
        {"ASecondHostWhileHosting", "goes on",
         [] {
             NetMachine m;
             ASSERT_TRUE(openNetSession(m, kNetConnectionTcpIp, "127.0.0.1"));
             ASSERT_TRUE(hostNetSession(m, "X"));
             EXPECT_FALSE(hostNetSession(m, "Y"));
             closeNetSession(m);
         }},
    };
    return table;
}

class SetupHosting : public SetupHostingTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(SetupHosting, EachCaseAsThePlayerMeetsIt) {
    const Row& row = rows()[GetParam()];
    if (row.lobby) {
        setenv("KDX_LOBBY", "host;127.0.0.1;;Ann", 1);
        startUp("/A1");
        g_options->tipsOn = g_options->playOpeningVideo = 0;
        g_engineHooks.idle = idleStep;
        showStartScreen();
        g_refreshSuspended = 0;
        g_startupFinished = true;
        playOpeningVideo();
        runMainLoopPass();
        unsetenv("KDX_LOBBY");
    } else {
        startAtSetUpScreen();
    }
    g_engineHooks.idle = idleStep;
    if (!row.outcome) return row.run();
    // The stop ends the program here: the game's own shut-down is not run in the test's process.
    const auto shutdown = g_engineHooks.shutdown;
    g_engineHooks.shutdown = nullptr;
    plat::resetMessageBoxes();
    bool stopped = false;
    try {
        row.run();
    } catch (const plat::ProcessExit&) {
        stopped = true;
    }
    g_engineHooks.shutdown = shutdown;
    EXPECT_EQ(stopped ? "stops" : "goes on", std::string(row.outcome));
    if (stopped) {
        ASSERT_FALSE(plat::shownMessageBoxes().empty());
        EXPECT_EQ(plat::shownMessageBoxes().back().text.rfind("DirectPlay Error #", 0), 0u)
            << plat::shownMessageBoxes().back().text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SetupHosting, ::testing::Range(size_t(0), rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return rows()[info.param].name;
                         });

} // namespace
