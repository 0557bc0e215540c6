// The UDP transport on the loopback only, on ports of a range drawn from the process id, each test
// bounded to a few seconds of real time.
#include "net_fixture.h"
#include "platform/files.h"
#include "platform/net_udp.h"
#include "support/temp_dir.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Answers enumerations and joins on another thread while the test thread enumerates or joins;
// whatever the host receives meanwhile is dropped.
struct HostPump {
    explicit HostPump(plat::NetTransport& host)
        : thread([this, &host] {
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

// A socket of the test's own on the loopback, writing datagrams by hand as anyone on the network could.
struct Forger {
    explicit Forger(uint16_t port = 0) {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        address = plat::udp::Address{a.sin_addr.s_addr, ntohs(a.sin_port)};
    }
    ~Forger() { ::close(fd); }
    void sendTo(uint16_t port, const std::vector<uint8_t>& bytes) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // The next datagram within the bound (a failure guard), with the port it came from.
    bool next(std::vector<uint8_t>& bytes, uint16_t* fromPort = nullptr, int ms = 0) const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        bytes.resize(2000);
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) return false;
        bytes.resize(size_t(n));
        if (fromPort) *fromPort = ntohs(from.sin_port);
        return true;
    }
    int fd;
    bool bound;
    plat::udp::Address address;
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
std::vector<uint8_t> forged(uint8_t kind, uint32_t hash, uint32_t src, uint32_t dst,
                            const std::vector<uint8_t>& payload = {}, uint32_t token = 0) {
    std::vector<uint8_t> d{'K', 'D', 'X', '1', kind};
    put32(d, hash);
    put32(d, src);
    put32(d, dst);
    put32(d, token);
    d.insert(d.end(), payload.begin(), payload.end());
    return d;
}
// Peer list entries: id, address, port, token.
std::vector<uint8_t> entries(const std::vector<std::pair<uint32_t, plat::udp::Address>>& peers,
                             bool acceptHead = false) {
    std::vector<uint8_t> p;
    if (acceptHead) put32(p, 0x1234);
    for (auto& [id, a] : peers) {
        put32(p, id);
        put32(p, a.ip);
        put32(p, a.port);
        put32(p, 0x5678);
    }
    return p;
}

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
    // A socket on one of the ports an enumeration asks, other than the host's: the highest that binds
    // (another process's socket may hold one of them). Null when none does.
    static std::unique_ptr<Forger> onAskedPort(uint16_t hostPort) {
        const uint16_t base = uint16_t(std::atoi(std::getenv("KDX_NET_PORT")));
        for (uint16_t port = uint16_t(base + 15); port > base; --port) {
            if (port == hostPort) continue;
            auto forger = std::make_unique<Forger>(port);
            if (forger->bound) return forger;
        }
        return nullptr;
    }
    std::string name;
};

// A host and one joined client, with a forger that learnt the host's port and the session's hash the
// way anyone can: by asking for the session list.
class UdpForgeryTest : public UdpTest {
  protected:
    void SetUp() override {
        UdpTest::SetUp();
        host = open();
        client = open();
        ASSERT_TRUE(host && client);
        ASSERT_TRUE(host->hostSession(name, 1));
        // On a port of the hosts' range the forger hears every enumeration, and so learns the
        // client's address.
        forger = std::make_unique<Forger>(uint16_t(base() + 15));
        ASSERT_TRUE(forger->bound);
        {
            HostPump pump(*host);
            auto list = client->enumerateSessions();
            ASSERT_TRUE(ours(list));
            ASSERT_TRUE(client->joinSession(ours(list)->instance));
        }
        std::vector<uint8_t> d;
        uint16_t from = 0;
        while (forger->next(d, &from))
            if (d.at(4) == plat::udp::EnumReq) clientPort = from;
        ASSERT_NE(clientPort, 0);
        for (uint16_t port = base(); port < base() + 15; ++port)
            forger->sendTo(port, forged(plat::udp::EnumReq, 0, 0, 0));
        ASSERT_TRUE(pumpUntil([&] { return forger->next(d, &hostPort); }));
        ASSERT_EQ(d.at(4), plat::udp::EnumReply);
        hash = get32(d, 5);
        hostId = host->ownId();
        clientId = client->ownId();
    }
    static uint16_t base() { return uint16_t(std::atoi(std::getenv("KDX_NET_PORT"))); }

    // Pumps both machines, keeping their events, until the condition holds (bounded: a failure guard).
    bool pumpUntil(const std::function<bool()>& done, int ms = 3000) {
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms);) {
            plat::NetEvent e;
            while (host->receive(e))
                hostEvents.push_back(e);
            while (client->receive(e))
                clientEvents.push_back(e);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Waits until the transport has dropped this many datagrams more than before.
    bool dropped(plat::NetTransport& t, uint32_t before, uint32_t count) {
        return pumpUntil([&] { return t.dropCounts().total() >= before + count; });
    }

    // The session as it was: each side hears the other as itself, nothing else arrived meanwhile,
    // and the forger heard nothing before the host's answer to its enumeration.
    void expectSessionUnbroken(const char* what) {
        EXPECT_EQ(host->ownId(), hostId) << what;
        EXPECT_EQ(client->ownId(), clientId) << what;
        hostEvents.clear();
        clientEvents.clear();
        const char ping[] = "ping", pong[] = "pong";
        client->send(plat::kNetAllPeers, ping, sizeof ping);
        host->send(plat::kNetAllPeers, pong, sizeof pong);
        ASSERT_TRUE(pumpUntil([&] { return !hostEvents.empty() && !clientEvents.empty(); })) << what;
        for (auto& [events, from, text] :
             {std::tuple{&hostEvents, clientId, "ping"}, std::tuple{&clientEvents, hostId, "pong"}}) {
            ASSERT_EQ(events->size(), 1u) << what;
            EXPECT_EQ(events->front().kind, plat::NetEventKind::Data) << what;
            EXPECT_EQ(events->front().from, from) << what;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(events->front().bytes.data())), text) << what;
        }
        forger->sendTo(hostPort, forged(plat::udp::EnumReq, 0, 0, 0));
        std::vector<uint8_t> first;
        ASSERT_TRUE(pumpUntil([&] { return forger->next(first); })) << what;
        EXPECT_EQ(first.at(4), plat::udp::EnumReply) << what << ": the forger was sent game traffic";
    }

    std::unique_ptr<plat::NetTransport> host, client;
    std::unique_ptr<Forger> forger;
    uint16_t hostPort = 0, clientPort = 0;
    uint32_t hash = 0, hostId = 0, clientId = 0;
    std::vector<plat::NetEvent> hostEvents, clientEvents;
};

// Datagrams anyone may write who knows the session's hash (it travels in clear): each is dropped and
// counted, and the session goes on as it was.
TEST_F(UdpForgeryTest, ForgedDatagramsLeaveTheSessionAsItWas) {
    using namespace plat::udp;
    const Address me = forger->address;
    std::vector<std::pair<uint32_t, Address>> fakes{{clientId, me}};
    for (uint32_t i = 0; i < 20; ++i)
        fakes.push_back({0x7000 + i, Address{me.ip, uint16_t(me.port)}});
    struct Case {
        const char* what;
        bool toClient;
        std::vector<uint8_t> datagram;
        int copies;
        plat::NetDrop reason;
    } cases[] = {
        {"an accept to the host", false,
         forged(JoinAccept, hash, 0x4444, 0x5555, entries({{0x4444, me}}, true)), 1,
         plat::NetDrop::Unexpected},
        {"byes as the client", false, forged(Bye, hash, clientId, hostId), 3, plat::NetDrop::WrongAddress},
        {"data as the client", false, forged(Data, hash, clientId, hostId, {'f', 'a', 'k', 'e', 0}), 1,
         plat::NetDrop::WrongAddress},
        {"peers from the client", false, forged(Peers, hash, clientId, hostId, entries(fakes)), 1,
         plat::NetDrop::Unexpected},
        {"peers as the host", true, forged(Peers, hash, hostId, clientId, entries(fakes)), 1,
         plat::NetDrop::WrongAddress},
        {"data as the host", true, forged(Data, hash, hostId, clientId, {'f', 'a', 'k', 'e', 0}), 1,
         plat::NetDrop::WrongAddress},
    };
    for (const Case& c : cases) {
        plat::NetTransport& target = c.toClient ? *client : *host;
        const uint32_t before = target.dropCounts()[c.reason];
        const uint32_t total = target.dropCounts().total();
        for (int i = 0; i < c.copies; ++i)
            forger->sendTo(c.toClient ? clientPort : hostPort, c.datagram);
        dropped(target, total, uint32_t(c.copies));
        EXPECT_EQ(target.dropCounts()[c.reason], before + uint32_t(c.copies)) << c.what;
        expectSessionUnbroken(c.what);
    }
}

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
    // The game takes both joins.
    host->confirmPeer(a->ownId());
    host->confirmPeer(b->ownId());
    EXPECT_NE(a->ownId(), b->ownId());
    EXPECT_NE(a->ownId(), host->ownId());

    const char hello[] = "hello";
    plat::NetEvent e;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(a->receive(e)) << "the host's news of b is no event";
    EXPECT_FALSE(b->receive(e)) << "nor its news of a, admitted before b";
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

// The host leaves and a member takes its part: a machine that asks the range finds the session there
// (its id, name and players), joins it, and all three reach each other, the other member still at the
// addresses it knew.
TEST_F(UdpTest, AfterAHandOverTheNewHostIsFoundAndJoined) {
    auto host = open(), a = open(), b = open(), c = open();
    ASSERT_TRUE(host && a && b && c);
    ASSERT_TRUE(host->hostSession(name, 4711));
    {
        HostPump pump(*host);
        for (auto* t : {a.get(), b.get()}) {
            const auto list = t->enumerateSessions();
            const plat::NetSessionInfo* s = ours(list);
            ASSERT_TRUE(s);
            ASSERT_TRUE(t->joinSession(s->instance));
        }
    }
    host->confirmPeer(a->ownId());
    host->confirmPeer(b->ownId());
    const uint32_t gone = host->ownId();
    host->closeSession();
    plat::NetEvent e;
    for (auto* t : {a.get(), b.get()}) {
        while (next(*t, e, 500) && e.kind != plat::NetEventKind::PeerGone) {
        }
        EXPECT_EQ(e.kind, plat::NetEventKind::PeerGone);
        EXPECT_EQ(e.from, gone);
        t->setSessionHost(a->ownId());
    }
    {
        HostPump pump(*a);
        const auto list = c->enumerateSessions();
        const plat::NetSessionInfo* s = ours(list);
        ASSERT_TRUE(s) << "the new host answers where enumerations ask";
        EXPECT_EQ(s->sessionId, 4711u);
        EXPECT_EQ(s->players, 2u);
        ASSERT_TRUE(c->joinSession(s->instance));
    }
    a->confirmPeer(c->ownId());
    EXPECT_EQ(c->sessionHostId(), a->ownId());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    while (b->receive(e)) {
    }
    plat::NetTransport* machines[3] = {a.get(), b.get(), c.get()};
    for (auto* from : machines) {
        const std::string text = "from " + std::to_string(from->ownId());
        from->send(plat::kNetAllPeers, text.c_str(), text.size() + 1);
        for (auto* to : machines) {
            if (to == from) continue;
            ASSERT_TRUE(next(*to, e)) << text << " to " << to->ownId();
            EXPECT_EQ(e.kind, plat::NetEventKind::Data);
            EXPECT_EQ(e.from, from->ownId());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.bytes.data())), text);
        }
    }
    for (auto* t : machines)
        EXPECT_EQ(t->dropCounts()[plat::NetDrop::WrongAddress], 0u) << t->ownId();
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
        for (auto& other : machines)
            addNetPlayerRow(t->m, rowOf(*other));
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

// While a machine joins, an accept from any address but the one its request went to is not taken:
// the join completes with the host's own accept.
TEST_F(UdpTest, AJoinTakesOnlyTheHostsAccept) {
    using namespace plat::udp;
    auto host = open(), joiner = open();
    ASSERT_TRUE(host && joiner);
    ASSERT_TRUE(host->hostSession(name, 1));
    std::unique_ptr<Forger> asked = onAskedPort(uint16_t(std::atoi(std::getenv("KDX_NET_PORT"))));
    ASSERT_TRUE(asked);
    Forger& forger = *asked;
    plat::NetGuid instance{};
    {
        HostPump pump(*host);
        auto list = joiner->enumerateSessions();
        ASSERT_TRUE(ours(list));
        instance = ours(list)->instance;
    }
    std::vector<uint8_t> d;
    uint16_t joinerPort = 0;
    while (forger.next(d, &joinerPort) && d.at(4) != EnumReq) {
    }
    ASSERT_NE(joinerPort, 0);

    // The host is not pumped yet, so the joiner's requests wait unanswered while the forgery lands.
    std::atomic<bool> joined{false};
    std::thread join([&] { joined = joiner->joinSession(instance); });
    const uint32_t hash = Protocol::sessionHash(instance);
    forger.sendTo(joinerPort,
                  forged(JoinAccept, hash, 0x4444, 0x5555, entries({{0x4444, forger.address}}, true)));
    for (int i = 0; i < 2000 && joiner->dropCounts()[plat::NetDrop::WrongAddress] == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        HostPump pump(*host);
        join.join();
    }
    ASSERT_TRUE(joined);
    EXPECT_EQ(joiner->dropCounts()[plat::NetDrop::WrongAddress], 1u);
    EXPECT_NE(joiner->ownId(), 0x5555u);

    const char hello[] = "hello";
    joiner->send(plat::kNetAllPeers, hello, sizeof hello);
    plat::NetEvent e;
    ASSERT_TRUE(next(*host, e));
    EXPECT_EQ(e.from, joiner->ownId());
    // The forger's port was asked for sessions (again while none answered there); it is sent nothing else.
    while (forger.next(d))
        EXPECT_EQ(d.at(4), EnumReq) << "the forger is no peer";
}

// Enumeration replies count only while this machine enumerates, only from the ports it asked and one
// session per answering address: a flood of replies costs neither memory nor time, and hides no host
// (a reply crowded out of the socket's buffer is asked for again).
TEST_F(UdpTest, EnumerationRepliesAreTakenOnlyWhileEnumeratingAndBounded) {
    using namespace plat::udp;
    auto host = open(), other = open();
    ASSERT_TRUE(host && other);
    ASSERT_TRUE(host->hostSession(name, 1));
    const uint16_t base = uint16_t(std::atoi(std::getenv("KDX_NET_PORT")));
    auto reply = [](uint32_t n) {
        plat::NetGuid g{};
        std::memcpy(g.bytes, &n, 4);
        std::vector<uint8_t> p(g.bytes, g.bytes + 16);
        put32(p, 1);
        put32(p, 1);
        return forged(EnumReply, Protocol::sessionHash(g), 1, 0, p);
    };

    // 100,000 replies nobody asked for, to the host: each dropped and counted.
    Forger forger;
    auto pumpHost = [&](uint32_t until) {
        plat::NetEvent e;
        for (int i = 0; i < 3000; ++i) {
            host->receive(e);
            if (host->dropCounts()[plat::NetDrop::Unexpected] >= until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return host->dropCounts()[plat::NetDrop::Unexpected];
    };
    uint16_t hostPort = 0;
    for (uint16_t port = base; port < base + 16; ++port)
        forger.sendTo(port, forged(EnumReq, 0, 0, 0));
    std::vector<uint8_t> d;
    for (int i = 0; i < 3000 && !hostPort; ++i) {
        plat::NetEvent e;
        host->receive(e);
        forger.next(d, &hostPort, 1);
    }
    ASSERT_NE(hostPort, 0);
    // In chunks the socket's buffer holds, each waited for while the host keeps counting.
    constexpr uint32_t kFlood = 100000, kChunk = 100;
    bool counting = true;
    for (uint32_t sent = 0; sent < kFlood;) {
        for (uint32_t i = 0; i < kChunk; ++i, ++sent)
            forger.sendTo(hostPort, reply(sent));
        counting = counting && pumpHost(sent) == sent;
    }
    EXPECT_EQ(host->dropCounts()[plat::NetDrop::Unexpected], kFlood);

    // During an enumeration: an asked port answering thousands of times is one session; eighty
    // addresses nobody asked answer for nothing.
    setenv("KDX_NET_TIMEOUT", "1000", 1);
    std::unique_ptr<Forger> asked = onAskedPort(hostPort);
    ASSERT_TRUE(asked);
    Forger& listener = *asked;
    std::vector<std::unique_ptr<Forger>> crowd;
    std::vector<std::unique_ptr<Forger>> onAsked; // held, so that the crowd gets other ports
    while (crowd.size() < 80) {
        auto f = std::make_unique<Forger>();
        const bool inRange = f->address.port >= base && f->address.port < base + 16;
        (inRange ? onAsked : crowd).push_back(std::move(f));
    }
    auto flood = [&](bool many) {
        return std::thread([&, many] {
            std::vector<uint8_t> req;
            uint16_t port = 0;
            while (listener.next(req, &port, 2000) && req.at(4) != EnumReq) {
            }
            for (uint32_t i = 0; i < (many ? 80u : 5000u); ++i)
                (many ? *crowd[i] : listener).sendTo(port, reply(1000000 + i));
        });
    };
    for (bool many : {false, true}) {
        std::thread t = flood(many);
        std::vector<plat::NetSessionInfo> list;
        {
            HostPump pump(*host);
            list = other->enumerateSessions();
        }
        t.join();
        EXPECT_TRUE(ours(list)) << "the real host is still listed";
        if (many) {
            EXPECT_EQ(list.size(), 1u);
            EXPECT_GE(other->dropCounts()[plat::NetDrop::WrongAddress], 80u);
        } else {
            EXPECT_EQ(list.size(), 2u);
            EXPECT_GT(other->dropCounts()[plat::NetDrop::RateLimited], 0u);
        }
    }
}

// Junk in our header, with the session's hash and the client's id, from the forger's address: every
// datagram is dropped and the client stays in the session.
TEST_F(UdpForgeryTest, JunkClaimingTheClientIsDropped) {
    std::mt19937 random(74);
    const uint8_t kinds[] = {0,
                             plat::udp::Data,
                             plat::udp::EnumReply,
                             plat::udp::JoinAccept,
                             plat::udp::JoinReject,
                             plat::udp::Peers,
                             plat::udp::Bye,
                             9,
                             200};
    constexpr uint32_t kJunk = 1700, kChunk = 50;
    const uint32_t before = host->dropCounts().total();
    bool counting = true; // chunks the socket's buffer holds, each waited for while the host counts
    for (uint32_t sent = 0; sent < kJunk;) {
        for (uint32_t i = 0; i < kChunk; ++i, ++sent) {
            std::vector<uint8_t> payload(random() % 300);
            for (auto& b : payload)
                b = uint8_t(random());
            uint32_t dst = random() % 2 ? hostId : uint32_t(random());
            forger->sendTo(hostPort,
                           forged(kinds[random() % std::size(kinds)], hash, clientId, dst, payload));
        }
        counting = counting && dropped(*host, before, sent);
    }
    EXPECT_EQ(host->dropCounts().total(), before + kJunk);
    expectSessionUnbroken("after the junk");
}

// Protocols wired in process, each datagram handed over with its sender's address: what a raw
// socket can forge, without sockets or real time.
class UdpProtocolTest : public ::testing::Test {
  protected:
    using Protocol = plat::udp::Protocol;
    using Address = plat::udp::Address;
    void SetUp() override {
        for (uint16_t i = 0; i < 4; ++i) {
            machines.push_back(std::make_unique<Protocol>(i + 1));
            at.push_back(Address{0x0100007F, uint16_t(40000 + i)});
        }
        events.resize(4);
    }
    void deliver() {
        for (bool any = true; any;) {
            any = false;
            for (size_t from = 0; from < machines.size(); ++from) {
                std::vector<plat::udp::Datagram> out;
                out.swap(machines[from]->out);
                for (const plat::udp::Datagram& d : out)
                    for (size_t to = 0; to < machines.size(); ++to)
                        if (d.to == at[to] && to != from) {
                            machines[to]->handle(d.bytes.data(), d.bytes.size(), at[from], 1000);
                            any = true;
                        }
            }
        }
        for (size_t i = 0; i < machines.size(); ++i)
            for (plat::NetEvent e; machines[i]->nextEvent(e);)
                events[i].push_back(e);
    }
    // Machine i lists the session of machine `host` and joins it.
    void join(int i, int host) {
        Protocol& p = *machines[size_t(i)];
        p.beginEnumeration({at[size_t(host)]});
        const std::vector<uint8_t> request = p.enumerationRequest();
        machines[size_t(host)]->handle(request.data(), request.size(), at[size_t(i)], 1000);
        deliver();
        const std::vector<plat::NetSessionInfo> list = p.endEnumeration();
        ASSERT_EQ(list.size(), 1u);
        hash = Protocol::sessionHash(list[0].instance);
        ASSERT_TRUE(p.beginJoin(list[0].instance));
        p.requestJoin();
        deliver();
        p.abandonJoin();
        ASSERT_NE(p.ownId(), 0u);
        // The game takes its join.
        machines[size_t(host)]->confirmPeer(p.ownId());
        deliver();
    }
    Protocol& operator[](int i) { return *machines[size_t(i)]; }

    std::vector<std::unique_ptr<Protocol>> machines;
    std::vector<Address> at;
    std::vector<std::vector<plat::NetEvent>> events;
    uint32_t hash = 0;
};

// A datagram forged from a member's own address but without the pair's token changes nothing and
// counts as a wrong token; a member forging another with the tokens it holds itself is no better off.
TEST_F(UdpProtocolTest, ADatagramFromAPeersAddressWithoutItsTokenChangesNothing) {
    using namespace plat::udp;
    (*this)[0].host("Tokens", 1);
    join(1, 0);
    join(2, 0);
    const uint32_t host = (*this)[0].ownId(), a = (*this)[1].ownId(), b = (*this)[2].ownId();
    const auto traffic = [&](const char* what) {
        for (auto& e : events)
            e.clear();
        const char text[] = "real";
        (*this)[1].send(plat::kNetAllPeers, text, sizeof text);
        deliver();
        EXPECT_EQ(events[0].size(), 1u) << what;
        EXPECT_EQ(events[2].size(), 1u) << what << ": the mesh";
        for (int i : {0, 2})
            EXPECT_EQ((*this)[i].peerCount(), 2u) << what;
    };
    traffic("before");
    // The tokens the second client holds: the one it shares with the host, the one with the first client.
    uint32_t bWithHost = 0, bWithA = 0;
    (*this)[2].send(plat::kNetAllPeers, "b", 2);
    for (const Datagram& d : (*this)[2].out)
        (d.to == at[0] ? bWithHost : bWithA) = get32(d.bytes, 17);
    (*this)[2].out.clear();
    ASSERT_TRUE(bWithHost && bWithA && bWithHost != bWithA);

    const std::vector<uint8_t> fake{'f', 'a', 'k', 'e', 0};
    struct Case {
        const char* what;
        int to, as;
        std::vector<uint8_t> datagram;
    } cases[] = {
        {"data as a client, no token", 0, 1, forged(Data, hash, a, host, fake)},
        {"data as a client, a guess", 0, 1, forged(Data, hash, a, host, fake, 0x9E3779B9)},
        {"a client's bye", 0, 1, forged(Bye, hash, a, host)},
        {"a client's bye to the other", 2, 1, forged(Bye, hash, a, b)},
        {"the host's peer list", 2, 0, forged(Peers, hash, host, b, entries({{0x7777, at[1]}}), 1)},
        {"the host's bye", 1, 0, forged(Bye, hash, host, a, {}, 0xFFFFFFFF)},
        {"data as the host", 2, 0, forged(Data, hash, host, b, fake, 2)},
        {"a member as a client, with its own token for the host", 0, 1,
         forged(Data, hash, a, host, fake, bWithHost)},
        {"a member as a client, with their shared token", 0, 1, forged(Data, hash, a, host, fake, bWithA)},
        {"a member's bye for a client", 0, 1, forged(Bye, hash, a, host, {}, bWithA)},
        {"a member as the host", 1, 0, forged(Data, hash, host, a, fake, bWithA)},
        {"a member's peer list as the host", 1, 0,
         forged(Peers, hash, host, a, entries({{0x7777, at[3]}}), bWithA)},
    };
    for (const Case& c : cases) {
        for (auto& e : events)
            e.clear();
        const uint32_t before = (*this)[c.to].dropCounts()[plat::NetDrop::WrongToken];
        for (int copy = 0; copy < 3; ++copy)
            (*this)[c.to].handle(c.datagram.data(), c.datagram.size(), at[size_t(c.as)], 1000);
        deliver();
        EXPECT_EQ((*this)[c.to].dropCounts()[plat::NetDrop::WrongToken], before + 3) << c.what;
        EXPECT_TRUE(events[size_t(c.to)].empty()) << c.what;
        traffic(c.what);
    }
}

// After the host left, the machine that took its part admits a joiner with an id no peer holds.
TEST_F(UdpProtocolTest, TheNewHostNumbersJoinersAfterTheIdsInUse) {
    (*this)[0].host("Handover", 1);
    join(1, 0);
    join(2, 0);
    (*this)[0].close();
    deliver();
    for (int i : {1, 2})
        (*this)[i].setSessionHost((*this)[1].ownId());
    join(3, 1);
    const uint32_t joiner = (*this)[3].ownId();
    EXPECT_NE(joiner, (*this)[1].ownId());
    EXPECT_NE(joiner, (*this)[2].ownId());
    EXPECT_EQ((*this)[1].peerCount(), 2u);
    EXPECT_EQ((*this)[2].peerCount(), 2u) << "the other member heard of the joiner";
    events.assign(4, {});
    const char text[] = "hi";
    (*this)[3].send(plat::kNetAllPeers, text, sizeof text);
    deliver();
    for (int i : {1, 2}) {
        ASSERT_EQ(events[size_t(i)].size(), 1u) << i;
        EXPECT_EQ(events[size_t(i)][0].from, joiner);
    }
}

// Forty join requests from forty addresses that never join the game: the host holds a few of them
// at a time and forgets each within the join time-out, its members with it; a real machine that
// joins meanwhile is admitted and told of the members only.
TEST_F(UdpProtocolTest, AFloodOfJoinsLeavesRoomForARealMachine) {
    (*this)[0].host("Flood", 1);
    join(1, 0);
    for (uint16_t i = 0; i < 40; ++i) {
        const std::vector<uint8_t> request = forged(plat::udp::JoinReq, hash, 0, 0);
        (*this)[0].handle(request.data(), request.size(), Address{0x0A000000u + i, uint16_t(5000 + i)},
                          1000 + i);
    }
    (*this)[0].out.clear(); // the accepts go to the flooders
    deliver();
    EXPECT_LE((*this)[0].peerCount(), 1 + plat::udp::kMaxPendingJoins);
    EXPECT_LE((*this)[1].peerCount(), 1 + plat::udp::kMaxPendingJoins)
        << "the member forgot the ones pushed out";
    join(2, 0);
    EXPECT_EQ((*this)[2].peerCount(), 2u) << "the accept named the host and the member only";

    // Past the time-out, the next datagram the host takes drops those never joined.
    const char text[] = "x";
    (*this)[1].send(plat::kNetAllPeers, text, sizeof text);
    for (auto& d : (*this)[1].out)
        if (d.to == at[0])
            (*this)[0].handle(d.bytes.data(), d.bytes.size(), at[1], 1000 + plat::udp::kJoinTimeoutMs + 100);
    (*this)[1].out.clear();
    deliver();
    EXPECT_EQ((*this)[0].peerCount(), 2u);
    EXPECT_EQ((*this)[1].peerCount(), 2u);
    EXPECT_EQ((*this)[2].peerCount(), 2u);
}
