// The UDP transport: one socket per machine and a datagram header of our own. The transport host
// answers enumerations, admits joins and hands out ids; every peer learns every other's address
// (full mesh). A peer's close is a BYE, seen by the others as the peer gone. No liveness timer:
// the game's silence rule decides when a quiet peer is dropped.
#include "platform/net.h"
#include "platform/net_impair.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr uint8_t kMagic[4] = {'K', 'D', 'X', '1'};
enum Kind : uint8_t { Data = 1, EnumReq, EnumReply, JoinReq, JoinAccept, JoinReject, Peers, Bye };
// magic, kind, session hash, source id, destination id
constexpr size_t kHeader = 4 + 1 + 4 + 4 + 4;
constexpr uint16_t kDefaultBase = 47624;
constexpr int kPortRange = 16;

uint32_t nowMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint16_t portBase() {
    const char* env = std::getenv("KDX_NET_PORT");
    long v = env ? std::strtol(env, nullptr, 10) : 0;
    return v > 0 && v < 65536 - kPortRange ? uint16_t(v) : kDefaultBase;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
bool sameAddr(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

struct Delayed {
    uint32_t due;
    sockaddr_in to;
    std::vector<uint8_t> bytes;
};

class UdpTransport final : public NetTransport {
  public:
    UdpTransport(int fd, in_addr target) : fd_(fd), target_(target) {
        std::random_device rd;
        rng_.seed((uint64_t(rd()) << 32) | rd());
        const char* impair = std::getenv("KDX_NET_IMPAIR");
        if (impair && parseNetImpairment(impair, impairment_)) stream_ = ImpairStream(impairment_.seed);
    }
    ~UdpTransport() override {
        closeSession();
        ::close(fd_);
    }

    uint32_t packetOverhead() const override { return 28 + kHeader; }
    uint32_t enumerationTimeoutMs() const override {
        const char* env = std::getenv("KDX_NET_TIMEOUT");
        long v = env ? std::strtol(env, nullptr, 10) : 0;
        return v > 0 && v < 60000 ? uint32_t(v) : 500;
    }

    std::vector<NetSessionInfo> enumerateSessions() override {
        found_.clear();
        for (int i = 0; i < kPortRange; ++i) rawSend(endpoint(uint16_t(portBase() + i)), control(EnumReq, 0, 0, {}));
        wait(enumerationTimeoutMs() + 100, [] { return false; });
        std::vector<NetSessionInfo> list;
        for (auto& f : found_) list.push_back(f.info);
        return list;
    }

    bool hostSession(const std::string& name, uint32_t sessionId) override {
        if (id_ || !bindHostPort()) return false;
        for (auto& b : instance_.bytes) b = uint8_t(rng_());
        hash_ = sessionHash(instance_);
        name_ = name.substr(0, 30);
        sessionId_ = sessionId;
        id_ = nextId_ = newId();
        ++nextId_;
        host_ = id_;
        return true;
    }

    bool joinSession(const NetGuid& instance) override {
        if (id_) return false;
        const Found* f = nullptr;
        for (auto& x : found_)
            if (x.info.instance == instance) f = &x;
        if (!f) return false;
        hash_ = sessionHash(instance);
        instance_ = instance;
        joinState_ = 0;
        sockaddr_in hostAddr = f->from;
        uint32_t start = nowMs();
        while (joinState_ == 0 && nowMs() - start < 5000) {
            rawSend(hostAddr, control(JoinReq, 0, 0, {}));
            wait(250, [&] { return joinState_ != 0; });
        }
        if (joinState_ != 1) {
            hash_ = 0;
            return false;
        }
        return true;
    }

    void closeSession() override {
        if (!id_) return;
        for (int i = 0; i < 3; ++i)
            for (auto& [peer, addr] : peers_) rawSend(addr, control(Bye, id_, peer, {}));
        peers_.clear();
        delayed_.clear();
        id_ = host_ = hash_ = 0;
        joinDisabled_ = false;
    }

    uint32_t ownId() const override { return id_; }

    void send(uint32_t to, const void* data, size_t size) override {
        if (!id_ || size + kHeader > kMaxNetDatagram) return;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (auto& [peer, addr] : peers_) {
            if (to != kNetAllPeers && to != peer) continue;
            std::vector<uint8_t> out = control(Data, id_, peer, {});
            out.insert(out.end(), bytes, bytes + size);
            impairedSend(addr, out);
        }
    }

    bool receive(NetEvent& event) override {
        flushDelayed();
        drain();
        if (events_.empty()) return false;
        event = std::move(events_.front());
        events_.erase(events_.begin());
        return true;
    }

    void setSessionHost(uint32_t transportId) override { host_ = transportId; }
    void disableJoining() override { joinDisabled_ = true; }

  private:
    struct Found {
        NetSessionInfo info;
        sockaddr_in from;
    };

    static uint32_t sessionHash(const NetGuid& g) {
        uint32_t h = 2166136261u;
        for (uint8_t b : g.bytes) h = (h ^ b) * 16777619u;
        return h ? h : 1;
    }
    uint32_t newId() { return uint32_t(rng_() % 0x3FFFFFFF) + 0x100; }

    sockaddr_in endpoint(uint16_t port) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr = target_;
        a.sin_port = htons(port);
        return a;
    }

    bool bindHostPort() {
        for (int i = 0; i < kPortRange; ++i) {
            sockaddr_in a = endpoint(uint16_t(portBase() + i));
            a.sin_addr.s_addr = bindAddress();
            int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            if (fd < 0) return false;
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                ::close(fd_);
                fd_ = fd;
                return true;
            }
            ::close(fd);
        }
        return false;
    }
    in_addr_t bindAddress() const {
        // Asked about the loopback, we stay on it; otherwise any interface may be reached.
        return (ntohl(target_.s_addr) >> 24) == 127 ? target_.s_addr : htonl(INADDR_ANY);
    }

    std::vector<uint8_t> control(Kind kind, uint32_t from, uint32_t to, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> out(kMagic, kMagic + 4);
        out.push_back(kind);
        put32(out, hash_);
        put32(out, from);
        put32(out, to);
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    }

    // Refused, unreachable and full-buffer sends are losses, never errors.
    void rawSend(const sockaddr_in& to, const std::vector<uint8_t>& bytes) {
        (void)::sendto(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    void impairedSend(const sockaddr_in& to, const std::vector<uint8_t>& bytes) {
        if (!impairment_.active()) {
            rawSend(to, bytes);
            return;
        }
        ImpairFate fate = decideImpairFate(impairment_, stream_);
        for (int i = 0; i < fate.copies; ++i) {
            uint32_t delay = fate.delayMs[i] + (fate.holdBack ? impairment_.lagMs + impairment_.jitterMs + 1 : 0);
            if (delay == 0)
                rawSend(to, bytes);
            else
                delayed_.push_back(Delayed{nowMs() + delay, to, bytes});
        }
    }
    void flushDelayed() {
        uint32_t now = nowMs();
        for (size_t i = 0; i < delayed_.size();) {
            if (int32_t(now - delayed_[i].due) >= 0) {
                rawSend(delayed_[i].to, delayed_[i].bytes);
                delayed_.erase(delayed_.begin() + ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }

    template <typename Done> void wait(uint32_t ms, Done done) {
        uint32_t start = nowMs();
        while (!done() && nowMs() - start < ms) {
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, 10);
            flushDelayed();
            drain();
        }
    }

    void drain() {
        uint8_t buffer[kMaxNetDatagram + 1];
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) {
                if (errno == EINTR) continue;
                return; // no more waiting, or an earlier send refused: a loss either way
            }
            if (size_t(n) > kMaxNetDatagram || size_t(n) < kHeader || std::memcmp(buffer, kMagic, 4) != 0) continue;
            handle(buffer, size_t(n), from);
        }
    }

    void handle(const uint8_t* b, size_t n, const sockaddr_in& from) {
        Kind kind = Kind(b[4]);
        uint32_t hash = get32(b + 5), src = get32(b + 9), dst = get32(b + 13);
        const uint8_t* payload = b + kHeader;
        size_t size = n - kHeader;
        if (kind == EnumReq) return answerEnumeration(from);
        if (kind == EnumReply) return noteSession(payload, size, from);
        if (!hash_ || hash != hash_) return;
        switch (kind) {
        case JoinReq: return admit(from);
        case JoinAccept:
            if (joinState_ == 0 && size >= 4) {
                id_ = dst;
                peers_[src] = from;
                readPeers(payload + 4, size - 4);
                host_ = src;
                joinState_ = 1;
            }
            return;
        case JoinReject:
            if (joinState_ == 0) joinState_ = 2;
            return;
        case Peers:
            if (id_ && peers_.count(src)) readPeers(payload, size);
            return;
        case Bye:
            if (id_ && peers_.erase(src)) events_.push_back(NetEvent{NetEventKind::PeerGone, src, {}});
            return;
        case Data: {
            auto peer = peers_.find(src);
            if (!id_ || dst != id_ || src == id_ || peer == peers_.end()) return;
            peer->second = from; // a peer may be reached where it last spoke from
            events_.push_back(NetEvent{NetEventKind::Data, src, std::vector<uint8_t>(payload, payload + size)});
            return;
        }
        default: return;
        }
    }

    bool isTransportHost() const { return id_ && host_ == id_; }

    void answerEnumeration(const sockaddr_in& from) {
        if (!isTransportHost() || joinDisabled_) return;
        std::vector<uint8_t> p(instance_.bytes, instance_.bytes + 16);
        put32(p, sessionId_);
        put32(p, uint32_t(peers_.size() + 1));
        p.insert(p.end(), name_.begin(), name_.end());
        rawSend(from, control(EnumReply, id_, 0, p));
    }
    void noteSession(const uint8_t* p, size_t size, const sockaddr_in& from) {
        if (size < 24 || size > 24 + 30) return;
        Found f;
        std::memcpy(f.info.instance.bytes, p, 16);
        f.info.sessionId = get32(p + 16);
        f.info.players = get32(p + 20);
        f.info.name.assign(reinterpret_cast<const char*>(p + 24), size - 24);
        f.from = from;
        for (auto& x : found_)
            if (x.info.instance == f.info.instance) return;
        found_.push_back(f);
    }

    std::vector<uint8_t> peerList() const {
        std::vector<uint8_t> p;
        put32(p, id_);
        put32(p, 0); // our own address is where the datagram came from
        put32(p, 0);
        for (auto& [peer, addr] : peers_) {
            put32(p, peer);
            put32(p, addr.sin_addr.s_addr);
            put32(p, ntohs(addr.sin_port));
        }
        return p;
    }
    void readPeers(const uint8_t* p, size_t size) {
        for (size_t at = 0; at + 12 <= size && peers_.size() < size_t(kMaxSessionPlayers); at += 12) {
            uint32_t peer = get32(p + at), ip = get32(p + at + 4), port = get32(p + at + 8);
            if (peer == id_ || !peer || port > 65535) continue;
            if (!ip && !port) continue; // the sender itself, known from its datagram
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = ip;
            a.sin_port = htons(uint16_t(port));
            peers_[peer] = a;
        }
    }

    void admit(const sockaddr_in& from) {
        if (!isTransportHost()) return;
        for (auto& [peer, addr] : peers_)
            if (sameAddr(addr, from)) return rawSend(from, acceptFor(peer));
        if (joinDisabled_ || peers_.size() + 1 >= size_t(kMaxSessionPlayers)) {
            rawSend(from, control(JoinReject, id_, 0, {}));
            return;
        }
        uint32_t joiner = nextId_++;
        std::vector<uint8_t> accept = acceptFor(joiner);
        for (auto& [peer, addr] : peers_) {
            std::vector<uint8_t> p;
            put32(p, joiner);
            put32(p, from.sin_addr.s_addr);
            put32(p, ntohs(from.sin_port));
            rawSend(addr, control(Peers, id_, peer, p));
        }
        peers_[joiner] = from;
        rawSend(from, accept);
    }
    std::vector<uint8_t> acceptFor(uint32_t joiner) {
        std::vector<uint8_t> p;
        put32(p, 0);
        std::vector<uint8_t> list = peerList();
        p.insert(p.end(), list.begin(), list.end());
        return control(JoinAccept, id_, joiner, p);
    }

    int fd_;
    in_addr target_;
    std::mt19937_64 rng_;
    NetImpairment impairment_;
    ImpairStream stream_{1};
    std::vector<Delayed> delayed_;
    std::vector<Found> found_;
    std::map<uint32_t, sockaddr_in> peers_;
    std::vector<NetEvent> events_;
    NetGuid instance_{};
    std::string name_;
    uint32_t sessionId_ = 0, id_ = 0, host_ = 0, hash_ = 0, nextId_ = 0;
    int joinState_ = 0; // 0 waiting, 1 accepted, 2 refused
    bool joinDisabled_ = false;
};

} // namespace

std::unique_ptr<NetTransport> openUdpTransport(const std::string& address) {
    in_addr target{};
    std::string host = address.empty() ? "127.0.0.1" : address;
    if (::inet_pton(AF_INET, host.c_str(), &target) != 1) return nullptr;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = (ntohl(target.s_addr) >> 24) == 127 ? target.s_addr : htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<UdpTransport>(fd, target);
}

} // namespace plat
