// The datagram transport under network play: sessions found, hosted and joined, players with ids
// every peer agrees on, unguaranteed sends to one peer or all, a polled receive and a notice when a
// peer is gone. Two backends: our UDP sockets (net_udp.cpp) and an in-process hub (net_hub.cpp) on
// the fake clock. Each machine of a test holds its own transport object, so the choice is an object
// made by the caller, apart from the display backend: a headless process may still speak UDP.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Longer datagrams are dropped on receipt (they count as lost).
constexpr size_t kMaxNetDatagram = 999;
// Transport id 0 addresses every other peer of the session.
constexpr uint32_t kNetAllPeers = 0;
constexpr int kMaxSessionPlayers = 32;

struct NetGuid {
    uint8_t bytes[16];
    bool operator==(const NetGuid&) const = default;
};

// One session as an enumeration reports it.
struct NetSessionInfo {
    NetGuid instance{};
    uint32_t sessionId = 0;
    uint32_t players = 0;
    std::string name; // at most 30 characters
};

enum class NetEventKind { Data, PeerGone };
struct NetEvent {
    NetEventKind kind = NetEventKind::Data;
    uint32_t from = 0; // transport id of the sender, or of the peer that is gone
    std::vector<uint8_t> bytes;
};

// Damage a backend adds to its own traffic (the hub always may; UDP when KDX_NET_IMPAIR is set).
struct NetImpairment {
    uint32_t lossPermille = 0;
    uint32_t duplicatePermille = 0;
    uint32_t reorderPermille = 0; // held back behind the next datagram
    uint32_t lagMs = 0;
    uint32_t jitterMs = 0;
    uint64_t seed = 1;
    bool active() const { return lossPermille || duplicatePermille || reorderPermille || lagMs || jitterMs; }
};
// "loss,dup,reorder,lag,jitter[,seed]" (permille and ms); false when the text is not of that form.
bool parseNetImpairment(const char* text, NetImpairment& out);

// Why a received datagram was dropped: peers are outside input, and the counts show what arrives.
enum class NetDrop : uint8_t {
    Malformed,    // too short or long, not our header, a body out of its form
    OtherSession, // not this session's hash
    UnknownPeer,  // claims a sender that is not a peer
    WrongAddress, // claims a peer, or answers a request, from an address that is not its own
    Unexpected,   // a kind this machine does not take now (an accept while not joining, ...)
    RateLimited,  // one address asking or answering faster than any peer would
    WrongToken,   // claims a peer from its address without the secret the peer was given
    Count
};
struct NetDropCounts {
    uint32_t byReason[size_t(NetDrop::Count)] = {};
    uint32_t operator[](NetDrop reason) const { return byReason[size_t(reason)]; }
    uint32_t total() const {
        uint32_t sum = 0;
        for (uint32_t n : byReason)
            sum += n;
        return sum;
    }
};

class NetTransport {
  public:
    virtual ~NetTransport() = default;
    // Received datagrams dropped so far, by reason; a backend without outside input drops none.
    virtual NetDropCounts dropCounts() const { return {}; }
    // Bytes each datagram costs beyond its payload, and how long an enumeration waits.
    virtual uint32_t packetOverhead() const = 0;
    virtual uint32_t enumerationTimeoutMs() const = 0;
    // Waits the time-out and lists the sessions that answered.
    virtual std::vector<NetSessionInfo> enumerateSessions() = 0;
    // Creates a session with this machine as transport host; its own id is handed out at once.
    virtual bool hostSession(const std::string& name, uint32_t sessionId) = 0;
    // Joins a listed session; false when it refuses (join disabled, full) or does not answer.
    virtual bool joinSession(const NetGuid& instance) = 0;
    // Tells the peers this machine leaves (each receives PeerGone) and forgets the session.
    virtual void closeSession() = 0;
    // This machine's transport id in the session; 0 without one.
    virtual uint32_t ownId() const = 0;
    // Unguaranteed; never looped back to this machine.
    virtual void send(uint32_t to, const void* data, size_t size) = 0;
    // The next datagram or notice; false when none is waiting.
    virtual bool receive(NetEvent& event) = 0;
    // Which peer now answers enumerations and admits joins (the game's host rule decides).
    virtual void setSessionHost(uint32_t transportId) = 0;
    // The peer this transport takes as session host: after a join, the one that admitted it.
    virtual uint32_t sessionHostId() const = 0;
    virtual void disableJoining() = 0;
    // On the host: the game took this peer's join (a peer that never joins is dropped in time).
    virtual void confirmPeer(uint32_t) {}
    // The system's error number when the last enumeration, host, join or receive failed on this
    // machine (a socket it refused); 0 after every other outcome: an answer, none, a refusal by the
    // session, no free port, a second host while hosting. A send never fails: it is a loss.
    virtual int systemError() const { return 0; }
};

// The in-process network of a test or benchmark: every endpoint made from one hub can reach the
// others; delivery waits on the clock (getTickMs) as lag and jitter say.
class NetHub;
std::shared_ptr<NetHub> makeNetHub(const NetImpairment& impairment = {});
std::unique_ptr<NetTransport> openHubEndpoint(const std::shared_ptr<NetHub>& hub);
void setHubImpairment(NetHub& hub, const NetImpairment& impairment);

// One UDP socket; a host binds the first free port of base + 0..15 (base from KDX_NET_PORT, else
// 47624). The address names the machine whose sessions are listed and joined ("" is 127.0.0.1);
// KDX_NET_IMPAIR ("loss,dup,reorder,lag,jitter[,seed]") damages what it sends. Null when no socket
// opens (the system's error number in systemError) or the address is not a dotted IPv4 address
// (systemError 0).
std::unique_ptr<NetTransport> openUdpTransport(const std::string& address, int* systemError = nullptr);

// The first IPv4 address of this machine's host name that is not loopback (else the first found);
// empty when the name does not resolve.
std::string localIpv4Address();

} // namespace plat
