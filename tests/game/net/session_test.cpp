// Sessions of several machines in one process on the hub and the fake clock: joins, the roster, the
// silence timers, host migration, removal of departed players, the acknowledge wait and the desync
// check. Every machine opens, hosts and joins through the session's own calls.
#include "economy/economy_records.h"
#include "economy/shareholder_vote.h"
#include "engine/hooks.h"
#include "engine/options.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "net/dispatch.h"
#include "net/message_layer.h"
#include "net/net_hooks.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/session_commands.h"
#include "net/setup_protocol.h"
#include "net/sync_check.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "sim/calendar.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "world/core_commands.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A UDP transport on the loopback kept answered all the time, as a program's frame keeps its socket
// answered while another program blocks in an enumeration or a join: a thread drains it into a queue
// that the session's receive takes from.
class ServedUdp final : public plat::NetTransport {
    template <typename F> auto locked(F f) const {
        std::lock_guard lock(mutex_);
        return f();
    }

  public:
    explicit ServedUdp(std::unique_ptr<plat::NetTransport> inner)
        : inner_(std::move(inner)), thread_([this] { serve(); }) {}
    ~ServedUdp() override {
        stop_ = true;
        thread_.join();
    }
    plat::NetDropCounts dropCounts() const override {
        return locked([&] { return inner_->dropCounts(); });
    }
    uint32_t packetOverhead() const override {
        return locked([&] { return inner_->packetOverhead(); });
    }
    uint32_t enumerationTimeoutMs() const override {
        return locked([&] { return inner_->enumerationTimeoutMs(); });
    }
    std::vector<plat::NetSessionInfo> enumerateSessions() override {
        return locked([&] { return inner_->enumerateSessions(); });
    }
    bool hostSession(const std::string& name, uint32_t id) override {
        return locked([&] { return inner_->hostSession(name, id); });
    }
    bool joinSession(const plat::NetGuid& instance) override {
        return locked([&] { return inner_->joinSession(instance); });
    }
    void closeSession() override {
        locked([&] {
            inner_->closeSession();
            queue_.clear();
        });
    }
    uint32_t ownId() const override {
        return locked([&] { return inner_->ownId(); });
    }
    void send(uint32_t to, const void* data, size_t size) override {
        locked([&] { inner_->send(to, data, size); });
    }
    bool receive(plat::NetEvent& event) override {
        return locked([&] {
            if (queue_.empty()) return inner_->receive(event);
            event = std::move(queue_.front());
            queue_.pop_front();
            return true;
        });
    }
    void setSessionHost(uint32_t id) override {
        locked([&] { inner_->setSessionHost(id); });
    }
    uint32_t sessionHostId() const override {
        return locked([&] { return inner_->sessionHostId(); });
    }
    void disableJoining() override {
        locked([&] { inner_->disableJoining(); });
    }
    void confirmPeer(uint32_t id) override {
        locked([&] { inner_->confirmPeer(id); });
    }
    int systemError() const override {
        return locked([&] { return inner_->systemError(); });
    }

  private:
    void serve() {
        while (!stop_) {
            locked([&] {
                plat::NetEvent e;
                while (inner_->receive(e))
                    queue_.push_back(std::move(e));
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::unique_ptr<plat::NetTransport> inner_;
    std::deque<plat::NetEvent> queue_;
    mutable std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A joiner's transport that loses the first roster (message 6) sent to it, so that it joins on the
// host's second answer, and on which the first ready toggle (command 8 in a message 7) it sends arrives,
// is lost (the message layer sends it again), is held back past 5 s, or arrives twice.
enum class Fate { Arrives, Lost, Late, Twice };
class FatedTransport final : public plat::NetTransport {
  public:
    FatedTransport(std::unique_ptr<plat::NetTransport> inner, Fate fate)
        : inner_(std::move(inner)), fate_(fate) {}
    uint32_t packetOverhead() const override { return inner_->packetOverhead(); }
    uint32_t enumerationTimeoutMs() const override { return inner_->enumerationTimeoutMs(); }
    std::vector<plat::NetSessionInfo> enumerateSessions() override { return inner_->enumerateSessions(); }
    bool hostSession(const std::string& name, uint32_t id) override { return inner_->hostSession(name, id); }
    bool joinSession(const plat::NetGuid& instance) override { return inner_->joinSession(instance); }
    void closeSession() override { inner_->closeSession(); }
    uint32_t ownId() const override { return inner_->ownId(); }
    void send(uint32_t to, const void* data, size_t size) override {
        releaseLate();
        const auto* p = static_cast<const uint8_t*>(data);
        const bool command = size > kNetPacketHeader + 3 && p[5] == 0 && p[6] == 0 &&
                             p[kNetPacketHeader] == 7 && p[kNetPacketHeader + 3] == kSetupReadyToggle;
        if (command && !met_) {
            met_ = true;
            if (fate_ == Fate::Lost) return;
            if (fate_ == Fate::Late) {
                late_ = {to, std::vector<uint8_t>(p, p + size), getTickMs() + 5100};
                return;
            }
            if (fate_ == Fate::Twice) inner_->send(to, data, size);
        }
        inner_->send(to, data, size);
    }
    bool receive(plat::NetEvent& event) override {
        releaseLate();
        while (inner_->receive(event)) {
            const std::vector<uint8_t>& p = event.bytes;
            const uint32_t id = p.size() > kNetPacketHeader ? uint32_t(p[3] | p[4] << 8) : 0;
            if (!lostRoster_ && p.size() > kNetPacketHeader && p[5] == 0 && p[6] == 0 &&
                p[kNetPacketHeader] == 6)
                lostRoster_ = id | 0x10000;
            if (lostRoster_ && id == (lostRoster_ & 0xFFFF) && event.kind != plat::NetEventKind::PeerGone)
                continue;
            return true;
        }
        return false;
    }
    void setSessionHost(uint32_t id) override { inner_->setSessionHost(id); }
    uint32_t sessionHostId() const override { return inner_->sessionHostId(); }
    void disableJoining() override { inner_->disableJoining(); }
    void confirmPeer(uint32_t id) override { inner_->confirmPeer(id); }
    int systemError() const override { return inner_->systemError(); }

  private:
    void releaseLate() {
        if (late_.bytes.empty() || int32_t(getTickMs() - late_.due) < 0) return;
        inner_->send(late_.to, late_.bytes.data(), late_.bytes.size());
        late_.bytes.clear();
    }
    struct Held {
        uint32_t to = 0;
        std::vector<uint8_t> bytes;
        uint32_t due = 0;
    };
    std::unique_ptr<plat::NetTransport> inner_;
    Fate fate_;
    bool met_ = false;
    uint32_t lostRoster_ = 0; // the lost roster's message id, with bit 16 once it is known
    Held late_;
};

// The command pipeline's state and queues, which a program has once: machines given one each keep the
// batches, serials and set-up passes of their own.
struct Pipe {
    CommandPipelineState state{};
    RecordTable* tables[4]{};
};
struct Machine {
    std::unique_ptr<plat::NetTransport> transport;
    OptionsRecord options{};
    NetMachine m;
    // Until this time the machine is dead: what reaches it is lost and it sends nothing.
    uint32_t deafUntil = 0;
    bool dead = false;
    // A command pipeline of its own (SessionTest::ownPipe); none: the test's one.
    std::unique_ptr<Pipe> pipe;
};

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::resetClock();
        plat::setFakeTime(1000);
        resetTickBase();
        std::srand(11);
        resetCommandState();
        resetNetDispatchHooks();
        createCommandQueueTables();
        s_current = this;
        g_engineHooks.idle = [] { s_current->pumpOthers(); };
        g_netSessionUiHooks = {};
        g_netSessionUiHooks.messageBox = [](const char* text) { s_current->boxes.push_back(text); };
        g_netSessionUiHooks.showStatus = [](const char* text, uint32_t) {
            if (*text) s_current->statuses.push_back(text);
        };
    }
    void TearDown() override {
        for (auto& mc : machines) {
            Pipe* before = mc->pipe ? swapPipe(mc->pipe.get()) : nullptr;
            closeNetSession(mc->m);
            if (!mc->pipe) continue;
            destroyCommandQueueTables();
            swapPipe(before);
        }
        machines.clear();
        hub.reset();
        if (udp) {
            unsetenv("KDX_NET_PORT");
            unsetenv("KDX_NET_TIMEOUT");
        }
        udp = false;
        boxes.clear();
        statuses.clear();
        limitMs = 0;
        installNetHooks(nullptr);
        g_engineHooks.idle = nullptr;
        g_desyncDetected = 0;
        resetMessagesState();
        g_netSessionUiHooks = {};
        clearCommandQueues();
        destroyCommandQueueTables();
        resetNetDispatchHooks();
        resetCommandState();
        s_current = nullptr;
    }

    Machine& add() {
        if (!hub) hub = plat::makeNetHub(impairment);
        auto mc = std::make_unique<Machine>();
        mc->transport = udp ? std::make_unique<ServedUdp>(plat::openUdpTransport("127.0.0.1"))
                            : plat::openHubEndpoint(hub);
        mc->m.transport = mc->transport.get();
        mc->m.options = &mc->options;
        EXPECT_TRUE(openNetSession(mc->m, kNetConnectionTcpIp, ""));
        machines.push_back(std::move(mc));
        return *machines.back();
    }
    // A host and n - 1 joined machines.
    void makeSession(int n) {
        ASSERT_TRUE(hostNetSession(add().m, "Test"));
        for (int i = 1; i < n; ++i)
            ASSERT_TRUE(join(add())) << "machine " << i;
        run(500);
    }
    bool join(Machine& mc) {
        refreshSessionList(mc.m);
        if (getSessionCount(mc.m) < 1) return false;
        return joinNetSession(mc.m, int32_t(getSessionRowByIndex(mc.m, 1)->sessionId));
    }
    NetMachine& at(int i) { return machines[size_t(i)]->m; }
    void kill(int i) { machines[size_t(i)]->dead = true; }

    // One pass over every machine but the one waiting further up the stack (it polls itself).
    void pumpOthers() {
        NetMachine* waiting = installedNetMachine();
        for (auto& mc : machines) {
            if (&mc->m == waiting) continue;
            step(*mc);
        }
        if (limitMs && getTickMs() > limitMs)
            for (auto& mc : machines)
                closeNetSession(mc->m);
    }
    void step(Machine& mc) {
        if (mc.dead || int32_t(getTickMs() - mc.deafUntil) < 0) {
            plat::NetEvent lost;
            while (mc.transport->receive(lost)) {
            }
            return;
        }
        if (!mc.pipe) return pollNetSession(mc.m);
        // A machine with a pipeline of its own polls on it and runs its queue, as its program's loop does.
        Pipe* before = swapPipe(mc.pipe.get());
        pollNetSession(mc.m);
        NetMachine* installed = installedNetMachine();
        installNetHooks(&mc.m);
        runQueuedCommands();
        installNetHooks(installed);
        swapPipe(before);
    }
    static std::array<RecordTable**, 4> pipeTables() {
        return {&g_localCommandQueue, &g_outgoingCommandQueue, &g_heldCommandMessages, &g_delayedNetMessages};
    }
    // The pipeline in use becomes the given one; the one in use before is returned.
    Pipe* swapPipe(Pipe* next) {
        Pipe* before = activePipe;
        if (next == before) return before;
        before->state = g_commands;
        for (size_t i = 0; i < 4; ++i)
            before->tables[i] = *pipeTables()[i];
        g_commands = next->state;
        for (size_t i = 0; i < 4; ++i)
            *pipeTables()[i] = next->tables[i];
        activePipe = next;
        return before;
    }
    // Gives a machine a fresh pipeline of its own.
    void ownPipe(Machine& mc) {
        if (!activePipe) activePipe = &sharedPipe;
        mc.pipe = std::make_unique<Pipe>();
        Pipe* before = swapPipe(mc.pipe.get());
        for (RecordTable** t : pipeTables())
            *t = nullptr;
        createCommandQueueTables();
        g_commands = CommandPipelineState{};
        swapPipe(before);
    }
    // Every machine polled every 10 ms for this long.
    void run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            for (auto& mc : machines)
                step(*mc);
            plat::advanceFakeTime(10);
        }
    }
    std::vector<uint32_t> rosterIds(int i) {
        std::vector<uint32_t> ids;
        for (const NetPlayerRow& row : at(i).roster)
            ids.push_back(uint32_t(row.playerId));
        return ids;
    }
    // The player ids of the RemovePlayer commands waiting in the local queue.
    static std::vector<uint32_t> queuedRemovals() {
        std::vector<uint32_t> ids;
        for (int32_t n = 0; CommandQueueEntry* e = getNthLocalCommandEntry(n); ++n) {
            RemovePlayerCommand c;
            std::memcpy(static_cast<void*>(&c), e->command, 12);
            if (c.header.type != RemovePlayerCommand::kId) continue;
            std::memcpy(static_cast<void*>(&c), e->command, sizeof c);
            ids.push_back(c.netPlayerId);
        }
        return ids;
    }

    // Machines on UDP sockets of the loopback, on a port range drawn from the process id.
    void useUdp() {
        udp = true;
        setenv("KDX_NET_PORT", std::to_string(30000 + (getpid() % 1500) * 16).c_str(), 1);
        setenv("KDX_NET_TIMEOUT", "100", 1);
    }

    static SessionTest* s_current;
    Pipe sharedPipe;
    Pipe* activePipe = nullptr;
    bool udp = false;
    plat::NetImpairment impairment;
    std::shared_ptr<plat::NetHub> hub;
    std::vector<std::unique_ptr<Machine>> machines;
    std::vector<std::string> boxes, statuses;
    uint32_t limitMs = 0;
};
SessionTest* SessionTest::s_current = nullptr;

// Alone every question answers as one seat, and closing a session puts those answers back.
TEST_F(SessionTest, WithoutASessionTheQueriesAnswerAsOneSeat) {
    auto alone = [&] {
        EXPECT_EQ(getNetPlayerCount(), 0);
        EXPECT_EQ(getSeatCount(), 1);
        EXPECT_EQ(getSessionMinimumVersion(), 9012);
        EXPECT_FALSE(isNetSessionOpen());
        EXPECT_EQ(getOwnNetPlayerId(), 0u);
        EXPECT_EQ(getNetPlayerByIndex(1), nullptr);
        EXPECT_EQ(openNetMachine(), nullptr);
    };
    alone();
    EXPECT_EQ(isNetHost(programNetMachine()), 0u);
    EXPECT_EQ(getNetConnectionType(programNetMachine()), 0);
    EXPECT_EQ(getSessionHostPlayerId(programNetMachine()), -1);

    makeSession(2);
    installNetHooks(&at(1));
    EXPECT_EQ(getNetPlayerCount(), 2);
    EXPECT_EQ(getOwnNetPlayerId(), at(1).ownPlayerId);
    EXPECT_EQ(getNetPlayerByIndex(1)->playerId, std::min(at(0).ownPlayerId, at(1).ownPlayerId));
    EXPECT_EQ(getSessionHostPlayerId(at(1)), int32_t(at(0).ownPlayerId));
    EXPECT_NE(isNetHost(at(0)), 0u);
    EXPECT_EQ(isNetHost(at(1)), 0u);
    for (auto& mc : machines)
        closeNetSession(mc->m);
    alone();
}

// The joiner sends its row up to seven times, 5000 ms apart: the host's answer to the seventh still
// joins it; with seven lost the join fails with text 381 and the machine may join again.
TEST_F(SessionTest, JoinTriesSevenTimes) {
    struct Case {
        uint32_t lostAttempts;
        bool joins;
    };
    for (const Case c : {Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.lostAttempts);
        TearDown();
        SetUp();
        Machine& host = add();
        ASSERT_TRUE(hostNetSession(host.m, "Test"));
        Machine& joiner = add();
        const uint32_t began = getTickMs();
        host.deafUntil = began + c.lostAttempts * kJoinAttemptMs - 100;
        EXPECT_EQ(join(joiner), c.joins);
        EXPECT_EQ(boxes.size(), c.joins ? 0u : 1u);
        if (c.joins) {
            EXPECT_GE(getTickMs() - began, 6 * kJoinAttemptMs);
            EXPECT_EQ(joiner.m.roster.size(), 2u);
            EXPECT_EQ(joiner.m.hostPlayerId, host.m.ownPlayerId);
        } else {
            EXPECT_GE(getTickMs() - began, 7 * kJoinAttemptMs);
            EXPECT_EQ(joiner.m.ownPlayerId, 0u);
            host.deafUntil = 0;
            EXPECT_TRUE(join(joiner)) << "a failed join leaves the machine free to join again";
        }
    }
}

// Three machines join over a network losing 30 % of its datagrams: the second joiner's roster (two
// rows, three packets) comes from a machine not yet in its roster, and every roster ends alike.
TEST_F(SessionTest, JoinsUnderLoss) {
    impairment = plat::NetImpairment{300, 0, 0, 0, 0, 5};
    makeSession(3);
    run(20000);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rosterIds(i), rosterIds(0)) << "machine " << i;
    EXPECT_EQ(rosterIds(0).size(), 3u);
    EXPECT_EQ(at(2).hostPlayerId, at(0).ownPlayerId);
}

// Joins on a network losing 30 % of its datagrams, each joiner trying rounds until one gets its
// roster: a round that fails leaves its row on the machines its join reached, and when that was a
// client and not the host, only the client itself can take the row away when the joiner's goodbye
// comes. No machine keeps a row the host does not have.
TEST_F(SessionTest, AFailedJoinRoundLeavesNoRowBehind) {
    int failedRounds = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        impairment = plat::NetImpairment{300, 0, 0, 0, 0, seed};
        ASSERT_TRUE(hostNetSession(add().m, "Test"));
        for (int i = 1; i < 3; ++i) {
            Machine& joiner = add();
            int rounds = 1;
            for (; !join(joiner) && rounds < 6; ++rounds) {
            }
            failedRounds += rounds - 1;
        }
        run(30000);
        const std::vector<uint32_t> host = rosterIds(0);
        for (int i = 1; i < 3; ++i)
            for (uint32_t id : rosterIds(i))
                EXPECT_NE(std::find(host.begin(), host.end(), id), host.end())
                    << "machine " << i << " keeps " << id;
    }
    EXPECT_GT(failedRounds, 0) << "some round failed";
}

// A joiner that hears another joiner before its own roster still takes the roster.
TEST_F(SessionTest, RosterArrivesAfterAnotherJoiner) {
    makeSession(2);
    Machine& late = add();
    // The other joiner's row arrives first.
    const NetPlayerRow other = *findNetPlayer(at(1), at(1).ownPlayerId);
    addNetPlayerRow(late.m, other);
    ASSERT_TRUE(join(late));
    EXPECT_EQ(late.m.roster.size(), 3u);
    EXPECT_TRUE(findNetPlayer(late.m, other.playerId));
}

// The lobby's round trip of a row is measured from this machine's own ping: a reply the joiner never
// asked for leaves the host's figure at 0; a reply to its ping sets it to the time between.
TEST_F(SessionTest, ARoundTripIsMeasuredOnlyFromAPingThisMachineSent) {
    makeSession(2);
    Machine &host = *machines[0], &joiner = *machines[1];
    plat::advanceFakeTime(20000);
    const auto hostRow = [&] { return findNetPlayer(joiner.m, host.m.ownPlayerId); };
    ASSERT_NE(hostRow(), nullptr);
    sendNetMessage(host.m, 11, joiner.m.ownPlayerId, nullptr, 0);
    step(joiner);
    EXPECT_EQ(+hostRow()->roundTripMs, 0u) << "never pinged";
    sendKeepAlive(joiner.m);
    plat::advanceFakeTime(40);
    step(host); // the host answers the ping
    plat::advanceFakeTime(25);
    step(joiner);
    EXPECT_EQ(+hostRow()->roundTripMs, 65u);
}

// When the host leaves the lobby the member left takes its part, and a third machine that finds the
// session afterwards is admitted by the new host: its roster arrives and both list the two. The
// machines are programs started together, whose standard generators the clock seeded alike, so the
// joiners draw one player id; on UDP the host that left keeps its socket on the range's first port.
TEST_F(SessionTest, TheNewHostAdmitsAMachineAfterTheHostLeft) {
    for (const bool onUdp : {false, true}) {
        SCOPED_TRACE(onUdp ? "udp" : "hub");
        TearDown();
        SetUp();
        if (onUdp) useUdp();
        std::srand(5);
        ASSERT_TRUE(hostNetSession(add().m, "Test"));
        std::srand(5);
        ASSERT_TRUE(join(add()));
        run(500);
        closeHostedSession(at(0));
        run(3000);
        ASSERT_TRUE(isNetHost(at(1)));
        Machine& late = add();
        std::srand(5);
        ASSERT_TRUE(join(late));
        run(500);
        EXPECT_TRUE(late.m.rosterReceived);
        EXPECT_NE(late.m.ownPlayerId, at(1).ownPlayerId);
        EXPECT_EQ(late.m.hostPlayerId, at(1).ownPlayerId);
        EXPECT_TRUE(findNetPlayer(late.m, at(1).ownPlayerId));
        EXPECT_TRUE(findNetPlayer(at(1), late.m.ownPlayerId));
        EXPECT_EQ(late.m.roster.size(), 2u);
        EXPECT_EQ(at(1).roster.size(), 2u);
    }
}

// A client watches the host: "still here" 10000 ms after it last sent, "are you there" once the host
// is silent 23000 ms and again 5000 ms later, and at 90001 ms the host is dropped - unless the
// developer switch keeps silent players.
TEST_F(SessionTest, SilenceTimers) {
    initEngineSettings();
    for (const bool keepSilent : {false, true}) {
        SCOPED_TRACE(keepSilent);
        TearDown();
        SetUp();
        g_engineSettings->networkIgnoreHeartbeats = keepSilent;
        makeSession(2);
        Machine& host = *machines[0];
        NetMachine& client = at(1);
        const uint32_t hostId = host.m.ownPlayerId;
        host.dead = true;
        const NetPlayerRow start = *findNetPlayer(client, hostId);
        std::vector<uint32_t> stillHere, probes;
        uint32_t dropped = 0, lastSent = start.lastSentMs, lastProbe = start.areYouThereMs;
        for (uint32_t t = 0; t < 120000 && !dropped; t += 10) {
            run(10);
            const NetPlayerRow* row = findNetPlayer(client, hostId);
            if (!row) {
                dropped = getTickMs() - start.lastHeardMs;
                break;
            }
            if (row->areYouThereMs != lastProbe)
                probes.push_back(row->areYouThereMs - start.lastHeardMs);
            else if (row->lastSentMs != lastSent)
                stillHere.push_back(row->lastSentMs - start.lastSentMs);
            lastProbe = row->areYouThereMs;
            lastSent = row->lastSentMs;
        }
        ASSERT_FALSE(stillHere.empty());
        EXPECT_NEAR(stillHere[0], kStillHereAfterMs, 20);
        ASSERT_GE(probes.size(), 2u);
        EXPECT_NEAR(probes[0], kProbeAfterMs, 20);
        EXPECT_NEAR(probes[1] - probes[0], kProbeGapMs, 20);
        if (keepSilent) {
            EXPECT_EQ(dropped, 0u);
            EXPECT_TRUE(findNetPlayer(client, hostId));
        } else {
            EXPECT_NEAR(dropped, kDropAfterMs, 20);
            EXPECT_EQ(client.roster.size(), 1u);
            EXPECT_EQ(client.hostPlayerId, client.ownPlayerId) << "the one left hosts";
        }
    }
    freeEngineSettings();
}

// The host silent for 90 s: every client names the lowest other player id, that client hosts, and
// the others follow it.
TEST_F(SessionTest, SilentHostMovesToTheLowestOtherId) {
    makeSession(4);
    const uint32_t oldHost = at(0).ownPlayerId;
    uint32_t expected = ~0u;
    for (int i = 1; i < 4; ++i)
        expected = std::min(expected, at(i).ownPlayerId);
    kill(0);
    run(kDropAfterMs + 2000);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at(i).hostPlayerId, expected);
        EXPECT_EQ(uint32_t(at(i).session.hostPlayerId), expected);
        EXPECT_EQ(isNetHost(at(i)) != 0, at(i).ownPlayerId == expected);
    }
    EXPECT_TRUE(g_commands.afterHostChange) << "the new host's next batch leaves time for the change";
    // With four seats the old host leaves through command 1: the new host's set-up pass ran its own;
    // the others asked the new host for it and hold the row until its batch runs there.
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool hosts = at(i).ownPlayerId == expected;
        EXPECT_EQ(findNetPlayer(at(i), oldHost) == nullptr, hosts);
        EXPECT_EQ(at(i).removalsSubmitted.count(oldHost), hosts ? 0u : 1u);
    }
}

// A member's claims the receiver cannot confirm change nothing and are counted: a new host named
// while the host lives or other than the roster's next, and a second sync report of one day.
int g_reportsChecked;
TEST_F(SessionTest, ClaimsAMemberMayNotMakeAreRefused) {
    makeSession(4);
    g_reportsChecked = 0;
    g_netDispatchHooks.checkSyncReport = [](NetMachine&, uint32_t, const uint8_t*) { ++g_reportsChecked; };
    const uint32_t host = at(0).ownPlayerId;
    int next = 1, last = 1;
    for (int i = 2; i < 4; ++i) {
        if (at(i).ownPlayerId < at(next).ownPlayerId) next = i;
        if (at(i).ownPlayerId > at(last).ownPlayerId) last = i;
    }
    const auto nameHost = [&](int from, uint32_t named) {
        sendNetMessage(at(from), 9, kNetAllPlayers, &named, 4);
        run(500);
    };
    nameHost(last, at(last).ownPlayerId);
    nameHost(next, at(next).ownPlayerId);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at(i).hostPlayerId, host) << "the host lives";
        EXPECT_EQ(at(i).refused[9], i == last || i == next ? 1u : 2u);
    }

    const auto report = [&](int from, int to, uint32_t day) {
        const SyncReport r{day, SyncSummary{}};
        sendNetMessage(at(from), 15, at(to).ownPlayerId, &r, sizeof r);
        run(100);
    };
    report(1, 0, 30);
    report(1, 0, 30);
    report(1, 0, 29);
    report(2, 1, 31); // to a client
    report(2, 0, 30);
    EXPECT_EQ(g_reportsChecked, 2) << "one per member and day, only on the host";
    EXPECT_EQ(at(0).refused[15], 2u);

    // The host gone: the next one hosts on every machine, whoever names another.
    kill(0);
    run(kDropAfterMs + 2000);
    const uint32_t before = at(next).refused[9];
    nameHost(last, at(last).ownPlayerId);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(at(i).hostPlayerId, at(next).ownPlayerId) << i;
    EXPECT_EQ(at(next).refused[9], before + 1);
}

// The statistics text is rebuilt inside a running poll as a packet arrives: a poll nested in its screen
// update pumps nothing, and the same nested poll 400 ms later pumps. The receive time counts each
// outermost call once, with the nested receives inside it.
std::vector<std::string> g_nestedChats;
std::vector<std::vector<std::string>> g_chatsAfterNestedPolls;
NetMachine* g_nestedPoller;
bool g_pollInCornerText;
TEST_F(SessionTest, APollNestedInTheStatisticsTextWaitsItsTurn) {
    makeSession(2);
    g_nestedPoller = &at(1);
    g_nestedChats.clear();
    g_chatsAfterNestedPolls.clear();
    g_pollInCornerText = false;
    // The first chat takes 600 ms (a box the message opened, say), so the next packet finds the text due;
    // the last one takes 50 ms inside the nested poll.
    g_netDispatchHooks.chatLine = [](NetMachine& m, uint32_t, const char* text) {
        if (&m != g_nestedPoller) return;
        g_nestedChats.push_back(text);
        const std::string t = text;
        plat::advanceFakeTime(t == "first" ? 600 : t == "last" ? 50 : 0);
        g_pollInCornerText = t == "first";
    };
    g_netSessionUiHooks.showCornerText = [](const char*) {
        if (!g_pollInCornerText) return;
        g_pollInCornerText = false;
        for (const uint32_t wait : {0u, 400u}) {
            plat::advanceFakeTime(wait);
            pollNetSession(*g_nestedPoller);
            g_chatsAfterNestedPolls.push_back(g_nestedChats);
        }
    };
    machines[1]->options.showMultiplayerStats = 1;
    for (const char* chat : {"first", "second", "last"})
        sendNetMessage(at(0), 4, at(1).ownPlayerId, chat, uint32_t(std::strlen(chat) + 1));
    const uint32_t before = at(1).layer.receiveMs;
    pollNetSession(at(1));
    EXPECT_EQ(g_chatsAfterNestedPolls, (std::vector<std::vector<std::string>>{{"first"}, {"first", "last"}}));
    EXPECT_EQ(g_nestedChats, (std::vector<std::string>{"first", "last", "second"}));
    EXPECT_EQ(at(1).layer.receiveMs - before, 600u + 400u + 50u);
    g_netSessionUiHooks.showCornerText = nullptr;
}

// Every claim a member or an outsider (a transport peer that never joined the roster) may send, played
// against a running game of three machines: no roster, host or chat changes, no reseed is asked for
// and the world's hash stays; what the outsider leaves in memory stays bounded.
int g_attackChats, g_attackReseeds;
TEST_F(SessionTest, AttacksOnARunningSessionChangeNothing) {
    createWorldTables();
    struct Tables {
        ~Tables() { destroyWorldTables(); }
    } tables;
    makeSession(3);
    g_commands.gameRunning = g_commands.clockStarted = true;
    // Each member seated as a human chairman: a removal would hand one to the computer.
    for (int i = 0; i < 3; ++i) {
        Player p{};
        p.active = p.human = 1;
        p.netPlayerId = at(i).ownPlayerId;
        const uint32_t id = g_playerTable->add(&p);
        ASSERT_NE(id, 0u);
        getPlayer(id)->id = id;
    }
    const uint64_t hash = computeWorldHash();
    g_attackChats = g_attackReseeds = 0;
    g_netDispatchHooks.chatLine = [](NetMachine&, uint32_t, const char*) { ++g_attackChats; };
    g_simWatch.commandExecuted = [](const GameCommand* c) {
        g_attackReseeds += c->type == ReseedRandomCommand::kId;
    };
    Machine& outsider = add();
    ASSERT_TRUE(outsider.transport->joinSession(outsider.transport->enumerateSessions().at(0).instance));
    outsider.m.ownPlayerId = 777;
    for (int i = 0; i < 3; ++i)
        addNetPlayerRow(outsider.m, *findNetPlayer(at(i), at(i).ownPlayerId));
    int next = 1, last = 2;
    if (at(2).ownPlayerId < at(1).ownPlayerId) std::swap(next, last);
    const uint32_t host = at(0).ownPlayerId;
    const std::vector<uint32_t> roster = rosterIds(0);

    const auto bytes = [](const auto& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        return std::vector<uint8_t>(p, p + sizeof value);
    };
    std::vector<uint8_t> rosterBody(87);
    std::memcpy(&rosterBody[8], &at(last).ownPlayerId, 4);
    const SyncReport honest{30, SyncSummary{}}, forged{30, SyncSummary{1, 2, 3, 4, 5}};
    struct Case {
        const char* what;
        int from; // 3: the outsider
        int to;   // -1: all
        uint8_t type;
        std::vector<uint8_t> body;
    } cases[] = {
        {"a client names itself host", last, -1, 9, bytes(at(last).ownPlayerId)},
        {"the next client names itself host", next, -1, 9, bytes(at(next).ownPlayerId)},
        {"an outsider names a host", 3, -1, 9, bytes(at(last).ownPlayerId)},
        {"an outsider chats", 3, -1, 4, {'h', 'i', 0}},
        {"a client sends a roster", next, last, 6, rosterBody},
        {"an outsider sends a roster", 3, -1, 6, rosterBody},
        {"a client reports a day", next, 0, 15, bytes(honest)},
        {"and reports it again otherwise", next, 0, 15, bytes(forged)},
        {"a client reports to a client", last, next, 15, bytes(forged)},
        {"an outsider reports", 3, 0, 15, bytes(forged)},
        {"an outsider leaves", 3, -1, 12, {}},
        {"an outsider's long chat", 3, 0, 4, std::vector<uint8_t>(5000, 'x')},
    };
    for (const Case& c : cases) {
        NetMachine& sender = c.from == 3 ? outsider.m : at(c.from);
        sendNetMessage(sender, c.type, c.to < 0 ? kNetAllPlayers : at(c.to).ownPlayerId, c.body.data(),
                       uint32_t(c.body.size()));
        run(1000);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rosterIds(i), roster) << c.what << ", machine " << i;
            EXPECT_EQ(at(i).hostPlayerId, host) << c.what << ", machine " << i;
            EXPECT_LE(at(i).layer.storedBytes[outsider.transport->ownId()], kNetUnknownSenderBytes) << c.what;
            EXPECT_TRUE(at(i).early.empty()) << c.what;
            for (const NetResendEntry& e : at(i).layer.resends)
                EXPECT_TRUE(findNetPlayer(at(i), e.destination))
                    << c.what << ": nothing kept for an outsider";
        }
        EXPECT_EQ(computeWorldHash(), hash) << c.what;
        EXPECT_EQ(g_attackChats, 0) << c.what;
        EXPECT_EQ(g_attackReseeds + int(queuedRemovals().size()), 0) << c.what;
    }
    EXPECT_EQ(at(0).refused[15], 1u);
    g_simWatch.commandExecuted = nullptr;
}

// Host and one client gone at once on a network losing 30 % of its datagrams: the last client passes
// over the silent client, hosts alone within the silence time and removes both rows; no hand-over
// goes round the departed machines.
TEST_F(SessionTest, TheLastClientCarriesOnAloneWhenHostAndClientGoTogether) {
    impairment = plat::NetImpairment{300, 0, 0, 0, 0, 17};
    makeSession(3);
    run(20000);
    const int survivor = at(1).ownPlayerId > at(2).ownPlayerId ? 1 : 2;
    kill(0);
    kill(3 - survivor);
    const uint32_t killed = getTickMs();
    while (at(survivor).roster.size() > 1 && getTickMs() - killed < 3 * kDropAfterMs)
        run(100);
    EXPECT_LE(getTickMs() - killed, kDropAfterMs + 1000);
    EXPECT_EQ(at(survivor).roster.size(), 1u);
    EXPECT_EQ(at(survivor).hostPlayerId, at(survivor).ownPlayerId);
    EXPECT_NE(isNetHost(at(survivor)), 0u);
    run(kDropAfterMs);
    EXPECT_EQ(at(survivor).hostPlayerId, at(survivor).ownPlayerId) << "and stays host";
}

// From a client the host takes command 1 only for the host it replaced; every other departure it
// sees itself.
TEST_F(SessionTest, TheHostTakesARemovalFromAClientOnlyOfTheHostItReplaced) {
    makeSession(4);
    const CommandRow* row = findCommandRow(RemovePlayerCommand::kId);
    ASSERT_TRUE(row && row->acceptFromSender);
    const auto takes = [row](uint32_t sender, uint32_t removed) {
        const RemovePlayerCommand c = commandRecord(RemovePlayerCommand{.netPlayerId = removed});
        return row->acceptFromSender(sender, &c);
    };
    installNetHooks(&at(0));
    EXPECT_FALSE(takes(at(1).ownPlayerId, at(2).ownPlayerId)) << "a client removed another client";
    EXPECT_FALSE(takes(at(1).ownPlayerId, 0));
    const uint32_t oldHost = at(0).ownPlayerId;
    kill(0);
    run(kDropAfterMs + 2000);
    int next = 1;
    for (int i = 2; i < 4; ++i)
        if (at(i).ownPlayerId < at(next).ownPlayerId) next = i;
    const int client = next == 1 ? 2 : 1, other = 6 - next - client;
    installNetHooks(&at(next));
    EXPECT_TRUE(takes(at(client).ownPlayerId, oldHost));
    EXPECT_FALSE(takes(at(client).ownPlayerId, at(other).ownPlayerId));
    installNetHooks(nullptr);
}

// A silent client: with two seats it is removed at once; with three through command 1, which removes
// it on every machine that runs it. A client watches only the host, so the other client loses the row
// only by the command. On the set-up screen no clock runs: the set-up pass runs the command as its
// batch arrives, the host's own batch at once. In a running game it waits in the queue for its
// batch's game minute, which the host's clock reaches within the release it runs to: the removal runs
// as soon as any command of its batch, not days of play later.
TEST_F(SessionTest, SilentClientRemoval) {
    const GameStateBlock state = g_gameState;
    struct Restore {
        const GameStateBlock& state;
        ~Restore() { g_gameState = state; }
    } restore{state};
    struct Case {
        int seats;
        bool gameRunning;
    };
    for (const Case c : {Case{2, false}, Case{3, false}, Case{3, true}}) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats, game running " << c.gameRunning);
        TearDown();
        SetUp();
        makeSession(c.seats);
        g_commands.gameRunning = g_commands.clockStarted = c.gameRunning;
        // Well into a game at the fastest speed, where two seconds of play are some eighty days.
        g_gameState.minuteCounter = 1000000;
        g_gameState.speed = 10;
        const int silent = c.seats - 1;
        const uint32_t id = at(silent).ownPlayerId;
        kill(silent);
        run(kDropAfterMs + 1500);
        if (c.seats == 2) {
            EXPECT_FALSE(findNetPlayer(at(0), id));
            EXPECT_TRUE(queuedRemovals().empty());
            continue;
        }
        EXPECT_TRUE(findNetPlayer(at(1), id)) << "the other client does not watch it";
        const std::vector<uint32_t> queued = queuedRemovals();
        if (c.gameRunning) {
            EXPECT_TRUE(findNetPlayer(at(0), id)) << "not before the command's minute";
            ASSERT_FALSE(queued.empty());
            EXPECT_EQ(queued[0], id);
            const uint32_t due = peekLocalCommand()->time, now = g_gameState.minuteCounter;
            EXPECT_GE(due, now);
            EXPECT_LE(due, getCommandTime()) << "within the release the host's clock runs to";
            EXPECT_LE(due - now, msToGameMinutes(2000) + 1);
        } else {
            EXPECT_FALSE(findNetPlayer(at(0), id)) << "the host's set-up pass ran its command";
            EXPECT_TRUE(queued.empty());
        }
        const RemovePlayerCommand command = commandRecord(RemovePlayerCommand{.netPlayerId = id});
        for (int i = 0; i < silent; ++i) {
            installNetHooks(&at(i));
            executeGameCommand(&command);
            EXPECT_FALSE(findNetPlayer(at(i), id)) << "machine " << i;
        }
    }
}

// Removing a departed player in a running game hands his chairman to the computer and says so; on the
// set-up screen the seats left are seated again.
TEST_F(SessionTest, RemovedPlayerGoesToTheComputer) {
    createWorldTables();
    for (const bool setup : {false, true}) {
        SCOPED_TRACE(setup);
        makeSession(2);
        const uint32_t id = at(1).ownPlayerId;
        Player p{};
        p.active = 1;
        p.human = 1;
        p.netPlayerId = id;
        const uint32_t playerId = g_playerTable->add(&p);
        ASSERT_NE(playerId, 0u);
        getPlayer(playerId)->id = playerId;
        g_netSessionUiHooks.onSetupScreen = setup ? +[] { return true; } : nullptr;
        // A scenario open to any seating, both humans and a computer seated in order.
        const uint8_t limits[6] = {1, 32, 1, 32, 0, 31};
        std::memcpy(g_gameSetup.playerLimits, limits, 6);
        g_gameSetup.computerPlayers = 1;
        g_setupStatus = kSetupFits;
        installNetHooks(&at(0));
        assignPlayerSlots(true);
        ASSERT_EQ(g_gameSetup.slots[1][1], 1) << "the second human seated";
        resetMessagesState();
        // A purchase proposal waiting for his answer (its companies long gone) is not waited for once the
        // computer has his chairman.
        const uint32_t proposal = g_companyProposalTable->add(nullptr);
        std::memset(getCompanyProposal(proposal), 0, sizeof(CompanyProposal));
        getCompanyProposal(proposal)->id = proposal;
        std::memset(getCompanyProposal(proposal)->answered, 1, sizeof getCompanyProposal(proposal)->answered);
        getCompanyProposal(proposal)->answered[ballotPlace(getPlayer(playerId))] = 0;
        removeNetPlayer(at(0), id);
        EXPECT_FALSE(findNetPlayer(at(0), id));
        EXPECT_EQ(getPlayer(playerId)->human, setup ? 1u : 0u);
        EXPECT_EQ(isLiveRecord(g_companyProposalTable, proposal), setup);
        deleteCompanyProposal(proposal);
        EXPECT_EQ(firstDeferredMessage() != nullptr, !setup);
        if (setup) {
            EXPECT_EQ(g_gameSetup.slots[1][1], 255) << "the departed seat went to the computer";
            EXPECT_EQ(g_gameSetup.slots[1][2], 0);
        }
        g_gameSetup = GameSetupRecord{};
        resetSetupProtocolState();
        removeNetPlayer(at(0), id); // gone already: nothing
        g_playerTable->remove(playerId);
        for (auto& mc : machines)
            closeNetSession(mc->m);
        machines.clear();
        hub.reset();
    }
    resetMessagesState();
    destroyWorldTables();
}

// A client's command goes to the host and comes back to it in the host's batch.
int g_seedsRun;
// A client's ready toggles (set-up command 8) go through the host's batches, each run once on every
// machine in batch order, whatever becomes of the first on its way: every machine shows the row ready
// exactly when an odd number was sent. Each machine runs its own pipeline, as its program does, and the
// host answers each join with the whole set-up record (command 5, clearing every ready mark); the
// joiner's first roster is lost, so the batch of the first answer reaches it only after it joined.
TEST_F(SessionTest, ReadyTogglesMarkTheRowAlikeOnEveryMachine) {
    installSessionCommands();
    g_netDispatchHooks.broadcastGameSetup = [](NetMachine&) { broadcastGameSetup(); };
    const std::pair<Fate, const char*> fates[] = {
        {Fate::Arrives, "arrives"}, {Fate::Lost, "lost"}, {Fate::Late, "late"}, {Fate::Twice, "twice"}};
    for (const auto& [fate, what] : fates)
        for (int toggles : {1, 2}) {
            SCOPED_TRACE(std::string("the first toggle ") + what +
                         ", toggles sent: " + std::to_string(toggles));
            if (!hub) hub = plat::makeNetHub(impairment);
            // A record a peer takes: no scenario chosen, the neutral percentages.
            g_gameSetup = GameSetupRecord{};
            g_gameSetup.percentages[0] = g_gameSetup.percentages[1] = 5;
            Machine& host = add();
            ownPipe(host);
            Pipe* shared = swapPipe(host.pipe.get());
            ASSERT_TRUE(hostNetSession(host.m, "Test"));
            swapPipe(shared);
            auto mc = std::make_unique<Machine>();
            mc->transport = std::make_unique<FatedTransport>(plat::openHubEndpoint(hub), fate);
            mc->m.transport = mc->transport.get();
            mc->m.options = &mc->options;
            ownPipe(*mc);
            machines.push_back(std::move(mc));
            Machine& client = *machines.back();
            swapPipe(client.pipe.get());
            ASSERT_TRUE(openNetSession(client.m, kNetConnectionTcpIp, ""));
            ASSERT_TRUE(join(client));
            for (int t = 0; t < toggles; ++t) {
                installNetHooks(&client.m);
                sendReadyToggle(client.m.ownPlayerId);
                installNetHooks(nullptr);
                run(100);
            }
            swapPipe(shared);
            run(20000);
            const uint32_t id = client.m.ownPlayerId;
            for (Machine* each : {&host, &client}) {
                const NetPlayerRow* row = findNetPlayer(each->m, id);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ((row->flags & kNetReady) != 0, toggles % 2 == 1)
                    << (each == &host ? "on the host" : "on the client");
            }
            TearDown();
            SetUp();
            installSessionCommands();
            g_netDispatchHooks.broadcastGameSetup = [](NetMachine&) { broadcastGameSetup(); };
        }
}

TEST_F(SessionTest, ClientCommandComesBackInABatch) {
    makeSession(2);
    // A game command waits for the game: on the set-up screen the set-up pass drops it.
    g_commands.gameRunning = g_commands.clockStarted = true;
    g_seedsRun = 0;
    g_simWatch.commandExecuted = [](const GameCommand* c) {
        uint32_t seed;
        std::memcpy(&seed, c->payload, 4);
        g_seedsRun += c->type == ReseedRandomCommand::kId && seed == 4242;
    };
    installNetHooks(&at(1));
    postCommand(ReseedRandomCommand{.seed = 4242});
    installNetHooks(nullptr);
    EXPECT_EQ(getNthLocalCommandEntry(0), nullptr) << "a client runs nothing of its own";
    run(3000);
    int copies = g_seedsRun;
    g_simWatch.commandExecuted = nullptr;
    for (int32_t n = 0; CommandQueueEntry* e = getNthLocalCommandEntry(n); ++n) {
        ReseedRandomCommand c;
        std::memcpy(&c, e->command, sizeof c);
        if (c.header.type == ReseedRandomCommand::kId && c.seed == 4242) ++copies;
    }
    // Both machines share one pipeline here: a copy may have run, wait in the queue, or wait in the
    // held batches (the host's own batch moved the shared serial table on). Each arrived all the same.
    const uint32_t seed = 4242;
    for (int32_t n = 0; HeldCommandMessage* h = getNthHeldCommandMessage(n); ++n) {
        const auto* bytes = static_cast<const uint8_t*>(h->message);
        for (uint32_t i = kBatchHeaderSize; i + 4 <= h->size; ++i)
            if (std::memcmp(bytes + i, &seed, 4) == 0) {
                ++copies;
                break;
            }
    }
    EXPECT_EQ(copies, 2) << "the host's own batch and the one the client received";
}

// A player who died while the machines loaded never acknowledges: every machine waiting drops him
// once silent for 90001 ms past the grace, at once (no command can run while nobody's clock moves),
// and the wait ends.
TEST_F(SessionTest, DeadLoaderDoesNotHangTheAcknowledgeWait) {
    makeSession(3);
    for (auto& mc : machines)
        grantTimeoutGrace(mc->m);
    const uint32_t deadId = at(2).ownPlayerId;
    kill(2);
    // The client waits too: it acknowledged and watches every row.
    sendNetMessage(at(1), 17, kNetAllPlayers, nullptr, 0);
    findNetPlayer(at(1), at(1).ownPlayerId)->flags |= kNetAcknowledged;
    at(1).waitingForAcks = true;
    limitMs = getTickMs() + 200000; // a hang ends here, failing below
    const uint32_t began = getTickMs();
    waitForAllPlayersAck(at(0));
    EXPECT_TRUE(at(0).open) << "the wait hung";
    EXPECT_LT(getTickMs() - began, kTimeoutGraceMs + kDropAfterMs + 3000);
    EXPECT_FALSE(findNetPlayer(at(0), deadId));
    run(100);
    EXPECT_FALSE(findNetPlayer(at(1), deadId));
    EXPECT_TRUE(queuedRemovals().empty());
    EXPECT_FALSE(at(0).waitingForAcks);
}

// The acknowledge wait polls and waits and runs no game frame: a frame there showed the start's news in
// a modal box, whose loop held the wait until a player closed it.
TEST_F(SessionTest, TheAcknowledgeWaitRunsNoGameFrame) {
    makeSession(2);
    static int frames;
    frames = 0;
    g_netSessionUiHooks.runFrame = [] { ++frames; };
    // The peer has its world: it acknowledged, and answers the host's asking.
    findNetPlayer(at(1), at(1).ownPlayerId)->flags |= kNetAcknowledged;
    limitMs = getTickMs() + 20000;
    waitForAllPlayersAck(at(0));
    const NetPlayerRow* peer = findNetPlayer(at(0), at(1).ownPlayerId);
    ASSERT_NE(peer, nullptr);
    EXPECT_TRUE(peer->flags & kNetAcknowledged);
    EXPECT_EQ(frames, 0);
}

// The host's comparison of sync reports.
class SyncCheckTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        makeSession(2);
        // Sync reports and their reseeds belong to a running game, where a reseed due at once runs.
        g_commands.gameRunning = g_commands.clockStarted = true;
        s_reseedsRun = 0;
        g_simWatch.commandExecuted = [](const GameCommand* c) {
            s_reseedsRun += c->type == ReseedRandomCommand::kId;
        };
        installNetHooks(&at(0));
    }
    void TearDown() override {
        g_simWatch.commandExecuted = nullptr;
        SessionTest::TearDown();
    }
    uint32_t report(uint32_t day, const SyncSummary& s) {
        const SyncReport r{day, s};
        return checkSyncReport(at(0), at(1).ownPlayerId, reinterpret_cast<const uint8_t*>(&r));
    }
    static inline int s_reseedsRun = 0;
    // Each reseed sent: run already or waiting in the queue.
    static int reseeds() {
        int n = s_reseedsRun;
        for (int32_t i = 0; CommandQueueEntry* e = getNthLocalCommandEntry(i); ++i)
            n += static_cast<const GameCommand*>(e->command)->type == ReseedRandomCommand::kId;
        return n;
    }
    SyncSummary base{0x1234, 1000.5, 20.25, 77, 99};
};

TEST_F(SyncCheckTest, IdenticalReportsStaySilent) {
    EXPECT_EQ(report(30, base), 0u);
    EXPECT_EQ(report(30, base), 0u);
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(reseeds(), 0);
}

// One case per figure: its bit, text 2320 and one reseed (command 43).
TEST_F(SyncCheckTest, EachFigureHasItsBit) {
    struct Case {
        void (*change)(SyncSummary&);
        uint32_t bit;
    };
    const Case cases[] = {
        {[](SyncSummary& s) { s.companies += 1; }, kSyncCompanyBit},
        {[](SyncSummary& s) { s.players -= 0.5; }, kSyncPlayerBit},
        {[](SyncSummary& s) { s.trains ^= 1; }, kSyncTrainBit},
        {[](SyncSummary& s) { s.buildings += 3; }, kSyncBuildingBit},
    };
    uint32_t day = 100;
    int expectedReseeds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        ++day;
        EXPECT_EQ(report(day, base), 0u);
        SyncSummary other = base;
        c.change(other);
        EXPECT_EQ(report(day, other), c.bit);
        EXPECT_EQ(reseeds(), ++expectedReseeds);
        ASSERT_FALSE(statuses.empty());
        EXPECT_TRUE(statuses.back().ends_with(" - " + std::to_string(c.bit))) << statuses.back();
        EXPECT_FALSE(at(0).syncReports.inUse) << "the table starts afresh";
    }
}

// The seed differs only while the network-debug switch is on; off, the report is stored silently.
TEST_F(SyncCheckTest, SeedOnlyDifferenceNeedsTheDebugSwitch) {
    initEngineSettings();
    SyncSummary other = base;
    other.seed ^= 0x55;
    EXPECT_EQ(report(5, base), 0u);
    EXPECT_EQ(report(5, other), 0u);
    EXPECT_TRUE(statuses.empty());
    g_engineSettings->networkDebugMode = 1;
    EXPECT_EQ(report(6, base), 0u);
    EXPECT_EQ(report(6, other), uint32_t(kSyncSeedBit));
    freeEngineSettings();
}

// A hundred days are kept: the 101st takes the oldest day's entry.
TEST_F(SyncCheckTest, TheOldestDayMakesRoom) {
    for (uint32_t day = 1; day <= 101; ++day)
        EXPECT_EQ(report(day, base), 0u);
    SyncSummary other = base;
    other.trains += 1;
    EXPECT_EQ(report(1, other), 0u) << "day 1 was overwritten";
    EXPECT_EQ(report(3, other), uint32_t(kSyncTrainBit));
}

} // namespace
