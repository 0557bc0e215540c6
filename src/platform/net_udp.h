// The UDP transport's protocol apart from its socket and clock: datagrams come in with their
// sender's address and the time, datagrams to send pile up in `out`. The transport wraps one
// socket around it; the fuzzer drives it directly, several machines in one process.
//
// Whom it believes: a peer is the address the join path gave it (the host's accept, the host's
// peer list) and the secret token the host drew for that pair of machines, and a datagram claiming a
// peer counts only from that address and with that token (an address alone is easily forged). A token
// is known to its two machines and the host that drew it only, so no member can speak for another.
// An accept counts only
// while this machine's join runs and only from the address its request went to; a peer list only
// from the transport host; enumeration replies only while an enumeration runs and only from the
// addresses it asked.
#pragma once
#include "platform/net.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace plat::udp {

constexpr uint8_t kMagic[4] = {'K', 'D', 'X', '1'};
// Forget: the host tells the members that a machine it admitted never joined.
enum Kind : uint8_t { Data = 1, EnumReq, EnumReply, JoinReq, JoinAccept, JoinReject, Peers, Bye, Forget };
// magic, kind, session hash, source id, destination id, the pair's token (0 outside the session)
constexpr size_t kHeader = 4 + 1 + 4 + 4 + 4 + 4;
// A peer in a peer list or accept: id, address, port, the token of that peer and the receiver.
constexpr size_t kPeerEntry = 16;
// Sessions an enumeration keeps; a full list drops its oldest.
constexpr size_t kMaxFoundSessions = 64;
// Requests and replies one address may send: a burst, then so many a second. Far above what an
// enumerating or joining peer sends (one request per port, a join request every 250 ms).
constexpr uint32_t kRateBurst = 32;
constexpr uint32_t kRatePerSecond = 16;
// Addresses whose rate is followed; the one heard from longest ago makes room.
constexpr size_t kRateAddresses = 256;
// An admitted machine that has not become a member (the game took its join) within this time is
// dropped; of such machines at most so many are held at once, the oldest making room.
constexpr uint32_t kJoinTimeoutMs = 35000;
constexpr size_t kMaxPendingJoins = 4;

struct Address {
    uint32_t ip = 0; // as on the wire (network order)
    uint16_t port = 0;
    bool operator==(const Address&) const = default;
    auto operator<=>(const Address&) const = default;
};

struct Datagram {
    Address to;
    std::vector<uint8_t> bytes;
    bool data = false; // game traffic, which the impairment may damage
};

enum class JoinState { Idle, Joining, Accepted, Refused };

class Protocol {
  public:
    explicit Protocol(uint64_t seed) : rng_(seed) {}

    // Hosting: a fresh instance, hash and own id.
    void host(const std::string& name, uint32_t sessionId);
    // Asks these addresses (the caller sends them `enumerationRequest`); a reply from elsewhere is dropped.
    void beginEnumeration(std::vector<Address> asked);
    // The asked addresses no reply has come from yet: asked again while the enumeration runs, so a
    // reply lost (or crowded out of the socket's buffer by a flood) is answered anew.
    std::vector<Address> unanswered() const;
    std::vector<NetSessionInfo> endEnumeration();
    // Starts joining a listed session; false when it is not listed (or a session is open).
    bool beginJoin(const NetGuid& instance);
    // One join request to the listed host (the transport repeats it until answered).
    void requestJoin();
    JoinState joinState() const { return join_; }
    // Ends a join that was not accepted: this machine holds no session.
    void abandonJoin();
    void close();

    std::vector<uint8_t> enumerationRequest() const { return header(EnumReq, 0, 0); }
    void send(uint32_t to, const void* data, size_t size);
    void handle(const uint8_t* bytes, size_t size, const Address& from, uint32_t nowMs);
    bool nextEvent(NetEvent& event);

    uint32_t ownId() const { return id_; }
    bool open() const { return id_ != 0; }
    void setSessionHost(uint32_t id);
    uint32_t sessionHost() const { return host_; }
    bool isTransportHost() const { return id_ && host_ == id_; }
    // Whether a member of the session is known at this address.
    bool hasPeerAt(const Address& address) const;
    void disableJoining() { joinDisabled_ = true; }
    // On the transport host: the game took this peer's join; the others learn of it now.
    void confirmPeer(uint32_t id);
    size_t peerCount() const { return peers_.size(); }
    size_t foundCount() const { return found_.size(); }
    size_t pendingEvents() const { return events_.size(); }
    NetDropCounts dropCounts() const;

    static uint32_t sessionHash(const NetGuid& g);

    std::vector<Datagram> out;

  private:
    struct Found {
        NetSessionInfo info;
        Address from;
    };
    struct Rate {
        uint32_t tokens, last;
    };

    std::vector<uint8_t> header(Kind kind, uint32_t from, uint32_t to) const;
    void post(const Address& to, std::vector<uint8_t> bytes) {
        out.push_back(Datagram{to, std::move(bytes), false});
    }
    void drop(NetDrop reason) { drops_[size_t(reason)].fetch_add(1, std::memory_order_relaxed); }
    bool allow(const Address& from, uint32_t now);
    // The peer a datagram claims to come from, when it comes from that peer's address.
    const Address* provenPeer(uint32_t src, uint32_t token, const Address& from);
    uint32_t newId() { return uint32_t(rng_() % 0x3FFFFFFF) + 0x100; }

    void answerEnumeration(const Address& from);
    void noteSession(uint32_t hash, const uint8_t* p, size_t size, const Address& from);
    void admit(const Address& from, uint32_t now);
    void expirePending(uint32_t now);
    void forget(uint32_t id);
    void removePeer(uint32_t id);
    std::vector<uint8_t> acceptFor(uint32_t joiner) const;
    void takeAccept(uint32_t src, uint32_t dst, const uint8_t* p, size_t size, const Address& from);
    void addPeers(const uint8_t* p, size_t size);
    // On the transport host: the token it drew for two other machines (0: none drawn here).
    uint32_t pairToken(uint32_t a, uint32_t b) const;
    struct Peer;
    static void putPeer(std::vector<uint8_t>& out, uint32_t id, const Address& address, uint32_t token);

    std::mt19937_64 rng_;
    std::vector<Found> found_;
    std::vector<Address> asked_;
    bool enumerating_ = false;
    struct Peer {
        Address address;
        // Shared by this machine and the peer, both ways.
        uint32_t token;
        // Admitted by this host at this time and not yet a member (0: a member).
        uint32_t admittedAt = 0;
    };
    std::map<uint32_t, Peer> peers_;
    // The tokens this host drew for pairs of its peers (lower id first), kept while both are peers.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> pairTokens_;
    std::map<Address, Rate> rates_;
    std::deque<NetEvent> events_;
    NetGuid instance_{};
    std::string name_;
    uint32_t sessionId_ = 0, id_ = 0, host_ = 0, hash_ = 0, nextId_ = 0;
    JoinState join_ = JoinState::Idle;
    Address joinAddress_{};
    bool joinDisabled_ = false;
    // Read by the statistics display, possibly while another thread pumps the transport.
    std::array<std::atomic<uint32_t>, size_t(NetDrop::Count)> drops_{};
};

} // namespace plat::udp
