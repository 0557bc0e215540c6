// The UDP transport on the loopback only, on ports of a range drawn from the process id, each test
// bounded to a few seconds of real time.
#include "net_fixture.h"
#include "platform/files.h"
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

// Answers enumerations and joins on another thread while the test thread enumerates or joins;
// whatever the host receives meanwhile is dropped.
struct HostPump {
    explicit HostPump(plat::NetTransport& host) : thread([this, &host] {
        plat::NetEvent e;
        while (!stop) {
            host.receive(e);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }) {}
    ~HostPump() {
        stop = true;
        thread.join();
    }
    std::atomic<bool> stop{false};
    std::thread thread;
};

class UdpTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        setenv("KDX_NET_PORT", std::to_string(30000 + (getpid() % 1500) * 16).c_str(), 1);
        setenv("KDX_NET_TIMEOUT", "100", 1);
        unsetenv("KDX_NET_IMPAIR");
        name = "udp-test-" + std::to_string(getpid());
    }
    void TearDown() override {
        unsetenv("KDX_NET_PORT");
        unsetenv("KDX_NET_TIMEOUT");
        unsetenv("KDX_NET_IMPAIR");
        NetTest::TearDown();
    }
    std::unique_ptr<plat::NetTransport> open() { return plat::openUdpTransport("127.0.0.1"); }
    const plat::NetSessionInfo* ours(const std::vector<plat::NetSessionInfo>& list) {
        for (auto& s : list)
            if (s.name == name) return &s;
        return nullptr;
    }
    // Waits (real time, bounded) until the transport holds an event.
    static bool next(plat::NetTransport& t, plat::NetEvent& e, int ms = 2000) {
        for (int i = 0; i < ms / 5; ++i) {
            if (t.receive(e)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::string name;
};

TEST_F(UdpTest, HostJoinSendAndLeaveOnTheLoopback) {
    auto host = open(), a = open(), b = open();
    ASSERT_TRUE(host && a && b);
    ASSERT_TRUE(host->hostSession(name, 4711));
    plat::NetGuid instance{};
    {
        HostPump pump(*host);
        auto list = a->enumerateSessions();
        const plat::NetSessionInfo* s = ours(list);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->sessionId, 4711u);
        ASSERT_TRUE(a->joinSession(s->instance));
        instance = s->instance;
        ASSERT_TRUE(ours(b->enumerateSessions()));
        ASSERT_TRUE(b->joinSession(instance));
    }
    EXPECT_NE(a->ownId(), b->ownId());
    EXPECT_NE(a->ownId(), host->ownId());

    const char hello[] = "hello";
    plat::NetEvent e;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(a->receive(e)) << "the host's news of b is no event";
    b->send(plat::kNetAllPeers, hello, sizeof hello);
    for (auto* t : {host.get(), a.get()}) {
        ASSERT_TRUE(next(*t, e));
        EXPECT_EQ(e.kind, plat::NetEventKind::Data);
        EXPECT_EQ(e.from, b->ownId());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.bytes.data())), "hello");
    }
    EXPECT_FALSE(next(*b, e, 50)) << "a broadcast is not looped back";

    uint32_t gone = a->ownId();
    a->closeSession();
    ASSERT_TRUE(next(*host, e));
    EXPECT_EQ(e.kind, plat::NetEventKind::PeerGone);
    EXPECT_EQ(e.from, gone);

    // Closed to new players: no longer listed, and a join from one that listed it before is refused.
    auto late = open();
    {
        HostPump pump(*host);
        ASSERT_TRUE(ours(late->enumerateSessions()));
    }
    host->disableJoining();
    HostPump pump(*host);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(late->joinSession(instance));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "refused, not timed out";
    EXPECT_FALSE(ours(open()->enumerateSessions()));
}

TEST_F(UdpTest, AMebibyteArrivesOnceIntactThroughTenPercentLoss) {
    setenv("KDX_NET_IMPAIR", "100,20,30,5,10,9", 1);
    TempRoot root;
    ASSERT_TRUE(plat::makeDir("games"));
    auto host = open(), client = open();
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(host->hostSession(name, 1));
    {
        HostPump pump(*host);
        auto list = client->enumerateSessions();
        const plat::NetSessionInfo* s = ours(list);
        ASSERT_TRUE(s);
        ASSERT_TRUE(client->joinSession(s->instance));
    }
    machines.clear();
    for (auto* t : {&host, &client}) {
        auto mc = std::make_unique<TestMachine>();
        mc->transport = std::move(*t);
        mc->m.transport = mc->transport.get();
        mc->m.options = &mc->options;
        mc->m.ownPlayerId = 1000 + uint32_t(machines.size());
        initNetMessageLayer(mc->m);
        machines.push_back(std::move(mc));
    }
    for (auto& t : machines) {
        t->m.hostPlayerId = 1000;
        for (auto& other : machines) addNetPlayerRow(t->m, rowOf(*other));
    }
    std::vector<uint8_t> file = savedGameBytes("OverUdp", 1 << 20, 99);
    std::vector<uint8_t> body = fileMessageBody(file);
    at(1).awaitingFile = true;
    sendNetMessage(at(0), 16, 1001, body.data(), uint32_t(body.size()));
    // Real datagrams, fake protocol clock: each step lets the sockets work a little.
    for (int i = 0; i < 3000 && (at(1).awaitingFile || !at(0).layer.resends.empty()); ++i) {
        run(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(at(1).awaitingFile);
    EXPECT_TRUE(at(0).layer.resends.empty());
    std::ifstream in(root.host("games/OverUdp.GAM"), std::ios::binary);
    std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(got == file);
}
