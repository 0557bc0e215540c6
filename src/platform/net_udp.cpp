// The UDP transport: one socket per machine and a datagram header of our own. The transport host
// answers enumerations, admits joins and hands out ids; every peer learns every other's address
// (full mesh). A peer's close is a BYE, seen by the others as the peer gone. No liveness timer:
// the game's silence rule decides when a quiet peer is dropped.
#include "platform/net_udp.h"
#include "platform/net_impair.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace udp {

namespace {

// Lowest byte first whatever the machine's own order: 0x101 goes out as 01 01 00 00, and get32()
// reads it back the same way.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
// Each byte is widened before the shift, because a byte promoted to int could overflow when
// shifted by 24. The caller must have checked that four bytes are there.
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A pair's token proves its datagrams: drawn from the system's secure source, which no peer can
// predict from what it sees (never the game's or the transport's own stream); never 0, which
// stands for none.
uint32_t secureToken() {
    uint32_t token = 0;
    while (!token) {
        // A failed or short read falls back to random_device; the loop draws again when either
        // source yields 0.
        if (::getrandom(&token, sizeof token, 0) != ssize_t(sizeof token)) token = std::random_device{}();
    }
    return token;
}

} // namespace

// FNV-1a over the 16 bytes. A result of 0 becomes 1, because handle() takes a hash_ of 0 to mean
// no session.
uint32_t Protocol::sessionHash(const NetGuid& g) {
    uint32_t h = 2166136261u;
    for (uint8_t b : g.bytes)
        h = (h ^ b) * 16777619u;
    return h ? h : 1;
}

// Each counter is read on its own with relaxed order, so the set is not one snapshot if datagrams
// are handled meanwhile.
NetDropCounts Protocol::dropCounts() const {
    NetDropCounts c;
    for (size_t i = 0; i < drops_.size(); ++i)
        c.byReason[i] = drops_[i].load(std::memory_order_relaxed);
    return c;
}

// Magic at 0, kind at 4, hash at 5, sender at 9, recipient at 13 and token at 17, 21 bytes in all.
// handle() reads these same offsets, so the two must change together.
std::vector<uint8_t> Protocol::header(Kind kind, uint32_t from, uint32_t to) const {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.push_back(kind);
    put32(out, hash_);
    put32(out, from);
    put32(out, to);
    // Only the peer of the pair hears its token: never in an answer to anyone who asks.
    const bool toMembers =
        kind == Data || kind == Bye || kind == Peers || kind == JoinAccept || kind == Forget;
    const auto peer = peers_.find(to);
    // The token comes from peers_, so a peer must be entered there before a header for it is
    // built, and removed only after the last one.
    put32(out, toMembers && peer != peers_.end() ? peer->second.token : 0);
    return out;
}

void Protocol::host(const std::string& name, uint32_t sessionId) {
    for (auto& b : instance_.bytes)
        b = uint8_t(rng_());
    // The hash is derived from the instance bytes and must follow them; joiners compute the same
    // value from the enumeration reply.
    hash_ = sessionHash(instance_);
    name_ = name.substr(0, 30);
    sessionId_ = sessionId;
    // The host takes the first id itself and the joiners get the ones after it.
    id_ = nextId_ = newId();
    ++nextId_;
    host_ = id_;
    join_ = JoinState::Idle;
}

// A machine that takes the host's part numbers its joiners after every id in use.
void Protocol::setSessionHost(uint32_t id) {
    host_ = id;
    if (!isTransportHost()) return;
    nextId_ = std::max(nextId_, id_ + 1);
    // With own id 5 and peers 3 and 9 the next joiner gets 10, unless nextId_ was already higher.
    for (auto& [peer, _] : peers_)
        nextId_ = std::max(nextId_, peer + 1);
}

bool Protocol::hasPeerAt(const Address& address) const {
    return std::any_of(peers_.begin(), peers_.end(),
                       [&](const auto& p) { return p.second.address == address; });
}

// Replies are taken only from the addresses in asked_ and only until endEnumeration(). found_
// outlives that call, since beginJoin() looks up the chosen session in it.
void Protocol::beginEnumeration(std::vector<Address> asked) {
    found_.clear();
    asked_ = std::move(asked);
    enumerating_ = true;
}

// Lets the caller repeat its question to silent addresses alone, so a lost request or reply gets
// another try.
std::vector<Address> Protocol::unanswered() const {
    std::vector<Address> left;
    for (const Address& a : asked_)
        if (std::none_of(found_.begin(), found_.end(), [&](const Found& f) { return f.from == a; }))
            left.push_back(a);
    return left;
}

std::vector<NetSessionInfo> Protocol::endEnumeration() {
    enumerating_ = false;
    asked_.clear();
    std::vector<NetSessionInfo> list;
    for (auto& f : found_)
        list.push_back(f.info);
    return list;
}

// Fails within a session and for an instance the last enumeration did not list. id_ stays 0 until
// the accept arrives.
bool Protocol::beginJoin(const NetGuid& instance) {
    if (id_) return false;
    const Found* f = nullptr;
    for (auto& x : found_)
        if (x.info.instance == instance) f = &x;
    if (!f) return false;
    // Set before the first request, since handle() drops an answer whose hash differs from hash_.
    hash_ = sessionHash(instance);
    instance_ = instance;
    // Kept for the enumerations this machine answers should it take the host's part.
    name_ = f->info.name;
    sessionId_ = f->info.sessionId;
    joinAddress_ = f->from;
    join_ = JoinState::Joining;
    return true;
}

// May be repeated until an answer comes: admit() gives an address it already knows the same id
// again.
void Protocol::requestJoin() {
    if (join_ == JoinState::Joining) post(joinAddress_, header(JoinReq, 0, 0));
}

// Changes nothing after an accept. Otherwise it clears the hash, so an accept that comes too late
// is dropped as belonging to another session.
void Protocol::abandonJoin() {
    if (join_ == JoinState::Accepted) return;
    join_ = JoinState::Idle;
    hash_ = 0;
}

void Protocol::close() {
    if (!id_) return;
    // Sent three times because UDP may lose a datagram. The first to arrive removes this machine
    // at the receiver, and the repeats are dropped there as coming from an unknown peer.
    for (int i = 0; i < 3; ++i)
        for (auto& [id, peer] : peers_)
            post(peer.address, header(Bye, id_, id));
    // Cleared after the farewells, which take their addresses and tokens from this table.
    peers_.clear();
    pairTokens_.clear();
    id_ = host_ = hash_ = 0;
    join_ = JoinState::Idle;
    joinDisabled_ = false;
}

void Protocol::send(uint32_t to, const void* data, size_t size) {
    // The limit covers the header too, because handle() measures the whole datagram. A longer one
    // is dropped without notice to the caller.
    if (!id_ || size + kHeader > kMaxNetDatagram) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (auto& [id, peer] : peers_) {
        if (to != kNetAllPeers && to != id) continue;
        // Built anew for each peer, since the recipient's id and the pair's token differ.
        std::vector<uint8_t> d = header(Data, id_, id);
        d.insert(d.end(), bytes, bytes + size);
        // The flag makes UdpTransport::flushOut() send this datagram through the impairment.
        out.push_back(Datagram{peer.address, std::move(d), true});
    }
}

bool Protocol::nextEvent(NetEvent& event) {
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

// A token bucket per address; the table is bounded, so a flood of addresses costs no memory.
bool Protocol::allow(const Address& from, uint32_t now) {
    auto it = rates_.find(from);
    if (it == rates_.end()) {
        if (rates_.size() >= kRateAddresses) {
            auto oldest = rates_.begin();
            for (auto r = rates_.begin(); r != rates_.end(); ++r)
                if (int32_t(r->second.last - oldest->second.last) < 0) oldest = r;
            rates_.erase(oldest);
        }
        // A new address starts with a full bucket and pays for its first datagram below.
        it = rates_.emplace(from, Rate{kRateBurst, now}).first;
    }
    Rate& r = it->second;
    // Widened to 64 bits, because the elapsed milliseconds times the rate can exceed 32 bits after
    // a long pause.
    uint32_t refill = uint32_t(uint64_t(now - r.last) * kRatePerSecond / 1000);
    if (refill) {
        r.tokens = std::min(kRateBurst, r.tokens + refill);
        // The time moves on only when a whole token was earned, so fractions add up. At a rate of
        // 10 per second, a call after 60 ms earns 600 / 1000 = 0 and one at 120 ms earns 1; moving
        // it each time would earn none.
        r.last = now;
    }
    if (!r.tokens) return false;
    --r.tokens;
    return true;
}

// Checks id, address and token in that order, so the drop count names the first one that failed.
// After a null the caller just returns, as the drop is already counted.
const Address* Protocol::provenPeer(uint32_t src, uint32_t token, const Address& from) {
    auto peer = peers_.find(src);
    if (peer == peers_.end()) {
        drop(NetDrop::UnknownPeer);
        return nullptr;
    }
    if (peer->second.address != from) {
        drop(NetDrop::WrongAddress);
        return nullptr;
    }
    if (peer->second.token != token) {
        drop(NetDrop::WrongToken);
        return nullptr;
    }
    return &peer->second.address;
}

// Judges one datagram and acts on it: answers are queued for sending and notices go to events_.
// The two enumeration kinds come first, because asker and host share no session yet; the others
// must carry this session's hash.
void Protocol::handle(const uint8_t* b, size_t n, const Address& from, uint32_t now) {
    // The length is tested first, so the reads of the header fields below stay inside the buffer.
    if (n < kHeader || n > kMaxNetDatagram || std::memcmp(b, kMagic, 4) != 0 || b[4] < Data || b[4] > Forget)
        return drop(NetDrop::Malformed);
    Kind kind = Kind(b[4]);
    uint32_t hash = get32(b + 5), src = get32(b + 9), dst = get32(b + 13), token = get32(b + 17);
    const uint8_t* payload = b + kHeader;
    size_t size = n - kHeader;
    if (kind == EnumReq) {
        if (!isTransportHost() || joinDisabled_) return drop(NetDrop::Unexpected);
        if (!allow(from, now)) return drop(NetDrop::RateLimited);
        return answerEnumeration(from);
    }
    if (kind == EnumReply) {
        if (!enumerating_) return drop(NetDrop::Unexpected);
        if (std::find(asked_.begin(), asked_.end(), from) == asked_.end()) return drop(NetDrop::WrongAddress);
        if (!allow(from, now)) return drop(NetDrop::RateLimited);
        return noteSession(hash, payload, size, from);
    }
    if (!hash_ || hash != hash_) return drop(NetDrop::OtherSession);
    // No timer runs in this class, so joiners that were never confirmed are swept out as the
    // session's traffic arrives. Done before the switch, so a join request finds their places
    // free.
    expirePending(now);
    switch (kind) {
    case JoinReq:
        if (!isTransportHost()) return drop(NetDrop::Unexpected);
        if (!allow(from, now)) return drop(NetDrop::RateLimited);
        return admit(from, now);
    case JoinAccept:
        if (join_ != JoinState::Joining) return drop(NetDrop::Unexpected);
        // No token is shared yet, so an accept or a reject is recognised by coming from the
        // address that was asked.
        if (from != joinAddress_) return drop(NetDrop::WrongAddress);
        return takeAccept(src, dst, payload, size, from);
    case JoinReject:
        if (join_ != JoinState::Joining) return drop(NetDrop::Unexpected);
        if (from != joinAddress_) return drop(NetDrop::WrongAddress);
        // Leaving Joining ends the wait in UdpTransport::joinSession(), which then reports
        // failure.
        join_ = JoinState::Refused;
        return;
    case Peers:
        // Only the session host may name peers, and a machine that is host itself takes no such
        // list.
        if (!id_ || dst != id_ || src != host_ || src == id_) return drop(NetDrop::Unexpected);
        if (provenPeer(src, token, from)) addPeers(payload, size);
        return;
    case Forget: {
        if (!id_ || dst != id_ || src != host_ || src == id_ || size != 4) return drop(NetDrop::Unexpected);
        if (!provenPeer(src, token, from)) return;
        const uint32_t gone = get32(payload);
        // An id that is already gone raises no second PeerGone, and the host cannot name itself
        // here.
        if (gone == src || !peers_.count(gone)) return;
        removePeer(gone);
        events_.push_back(NetEvent{NetEventKind::PeerGone, gone, {}});
        return;
    }
    case Bye:
        if (!id_ || dst != id_) return drop(NetDrop::Unexpected);
        if (!provenPeer(src, token, from)) return;
        // Later data from this peer is dropped as unknown, while data already queued is still
        // delivered ahead of the notice.
        removePeer(src);
        events_.push_back(NetEvent{NetEventKind::PeerGone, src, {}});
        return;
    case Data:
        if (!id_ || dst != id_) return drop(NetDrop::Unexpected);
        if (!provenPeer(src, token, from)) return;
        events_.push_back(NetEvent{NetEventKind::Data, src, std::vector<uint8_t>(payload, payload + size)});
        return;
    default:
        return;
    }
}

void Protocol::answerEnumeration(const Address& from) {
    std::vector<uint8_t> p = header(EnumReply, id_, 0);
    p.insert(p.end(), instance_.bytes, instance_.bytes + 16);
    put32(p, sessionId_);
    // peers_ does not hold this machine, hence the one added.
    put32(p, uint32_t(peers_.size() + 1));
    p.insert(p.end(), name_.begin(), name_.end());
    post(from, std::move(p));
}

// One session per answering address (a host binds one port per session); a full list drops its
// oldest entry, so a flood of addresses costs no memory either.
void Protocol::noteSession(uint32_t hash, const uint8_t* p, size_t size, const Address& from) {
    // 16 bytes of instance and two numbers of 4 make 24; the rest is the name, whose length
    // follows from the datagram's size.
    if (size < 24 || size > 24 + 30) return drop(NetDrop::Malformed);
    Found f;
    std::memcpy(f.info.instance.bytes, p, 16);
    // A join computes its hash from the instance, so a reply whose header disagrees with its body
    // is refused.
    if (hash != sessionHash(f.info.instance)) return drop(NetDrop::Malformed);
    f.info.sessionId = get32(p + 16);
    f.info.players = get32(p + 20);
    f.info.name.assign(reinterpret_cast<const char*>(p + 24), size - 24);
    f.from = from;
    // The first entry that matches decides: a new reply from the same address replaces it, while
    // an instance already listed under another address stays as it is.
    for (auto& x : found_)
        if (x.from == from || x.info.instance == f.info.instance) {
            if (x.from == from) x = f;
            return;
        }
    if (found_.size() >= kMaxFoundSessions) found_.erase(found_.begin());
    found_.push_back(f);
}

// The members hear of the joiner at once (its join goes to every member), but the accept names the
// members only: a machine admitted and not yet joined is no concern of the next.
void Protocol::admit(const Address& from, uint32_t now) {
    for (auto& [id, peer] : peers_)
        if (peer.address == from) return post(from, acceptFor(id));
    if (joinDisabled_) return post(from, header(JoinReject, id_, 0));
    size_t pending = 0;
    // 0 stands for none found yet; takeAccept() and addPeers() refuse it as an id.
    uint32_t oldest = 0;
    for (auto& [id, peer] : peers_) {
        // Nonzero means admitted but not yet confirmed by the game; confirmPeer() sets it to 0.
        if (!peer.admittedAt) continue;
        ++pending;
        if (!oldest || int32_t(peer.admittedAt - peers_.at(oldest).admittedAt) < 0) oldest = id;
    }
    // The joiner that has waited longest gives up its place, so joins that were never finished do
    // not keep new ones out.
    if (pending >= kMaxPendingJoins) forget(oldest);
    // The one added is this machine: with 31 peers the session has its 32 members and the next is
    // rejected.
    if (peers_.size() + 1 >= size_t(kMaxSessionPlayers)) return post(from, header(JoinReject, id_, 0));
    const uint32_t joiner = nextId_++;
    for (auto& [id, peer] : peers_) {
        // Each pair gets its own token: when 4 joins a session of host 1 with peers 2 and 3, the
        // pairs 2-4 and 3-4 are drawn here and 1-4 below. The host keeps them, since acceptFor()
        // must tell the joiner the same values.
        const uint32_t token = secureToken();
        // minmax puts the smaller id first, so pairToken() finds the pair in either order of its
        // arguments.
        pairTokens_[std::minmax(id, joiner)] = token;
        std::vector<uint8_t> p = header(Peers, id_, id);
        putPeer(p, joiner, from, token);
        post(peer.address, std::move(p));
    }
    // Entered after the loop, so the joiner is not announced to itself, and before acceptFor(),
    // which looks it up. A time of 0 is stored as 1, because 0 means confirmed.
    peers_[joiner] = Peer{from, secureToken(), now ? now : 1};
    post(from, acceptFor(joiner));
}

// The 0 for an unknown pair cannot be mistaken for a token, as secureToken() never returns it.
uint32_t Protocol::pairToken(uint32_t a, uint32_t b) const {
    const auto found = pairTokens_.find(std::minmax(a, b));
    return found == pairTokens_.end() ? 0 : found->second;
}

void Protocol::removePeer(uint32_t gone) {
    peers_.erase(gone);
    std::erase_if(pairTokens_,
                  [gone](const auto& pair) { return pair.first.first == gone || pair.first.second == gone; });
}

void Protocol::expirePending(uint32_t now) {
    // Collected first, because forget() erases from peers_ and would invalidate the iterator of a
    // loop over it. The unsigned difference stays right when the clock wraps.
    std::vector<uint32_t> late;
    for (auto& [id, peer] : peers_)
        if (peer.admittedAt && now - peer.admittedAt > kJoinTimeoutMs) late.push_back(id);
    for (uint32_t id : late)
        forget(id);
}

// Called for unconfirmed joiners only, so no PeerGone is queued for this machine's own game. The
// members had been told of the joiner and raise the notice when the Forget arrives.
void Protocol::forget(uint32_t gone) {
    removePeer(gone);
    for (auto& [id, peer] : peers_) {
        std::vector<uint8_t> p = header(Forget, id_, id);
        put32(p, gone);
        post(peer.address, std::move(p));
    }
}

// A peer admitted after this one was not told of it: now every peer is (a known one keeps its entry).
void Protocol::confirmPeer(uint32_t id) {
    auto joined = peers_.find(id);
    // A second confirmation finds the time already 0 and sends nothing.
    if (!isTransportHost() || joined == peers_.end() || !joined->second.admittedAt) return;
    // From here expirePending() leaves the peer alone and acceptFor() names it to later joiners.
    joined->second.admittedAt = 0;
    // If 2 and then 3 were admitted before either was confirmed, the accept for 3 left out 2;
    // confirming 2 sends 3 the entry it lacks.
    for (auto& [other, peer] : peers_) {
        if (other == id) continue;
        const uint32_t token = pairToken(id, other);
        if (!token) continue;
        std::vector<uint8_t> p = header(Peers, id_, other);
        putPeer(p, id, joined->second.address, token);
        post(peer.address, std::move(p));
    }
}

// The joiner's token with the host, then every member with the joiner's token for it; the host is
// the accept's sender.
std::vector<uint8_t> Protocol::acceptFor(uint32_t joiner) const {
    std::vector<uint8_t> p = header(JoinAccept, id_, joiner);
    put32(p, peers_.at(joiner).token);
    for (auto& [id, peer] : peers_)
        if (const uint32_t token = pairToken(joiner, id); id != joiner && !peer.admittedAt && token)
            putPeer(p, id, peer.address, token);
    return p;
}

void Protocol::takeAccept(uint32_t src, uint32_t dst, const uint8_t* p, size_t size, const Address& from) {
    // A malformed accept leaves the state at Joining, so the request goes on being repeated until
    // the wait ends.
    if (size < 4 || !src || !dst || src == dst || !get32(p)) return drop(NetDrop::Malformed);
    id_ = dst;
    host_ = src;
    // The host is entered before the list is read, so no entry in it can replace the host's
    // address or token; id_ is set before it too, because addPeers() skips this machine's own id.
    peers_[src] = Peer{from, get32(p)};
    addPeers(p + 4, size - 4);
    join_ = JoinState::Accepted;
}

// Peers named by the host join the mesh; a known peer keeps the address and token it has.
void Protocol::addPeers(const uint8_t* p, size_t size) {
    // An incomplete entry at the end is ignored, and reading stops when this machine and its peers
    // make 32.
    for (size_t at = 0; at + kPeerEntry <= size && peers_.size() + 1 < size_t(kMaxSessionPlayers);
         at += kPeerEntry) {
        uint32_t id = get32(p + at), ip = get32(p + at + 4), port = get32(p + at + 8),
                 token = get32(p + at + 12);
        if (id == id_ || !id || peers_.count(id)) continue;
        // The port travels as 32 bits and is checked before it is narrowed, as 65536 would turn
        // into 0.
        if (!ip || !port || port > 65535 || !token) continue;
        peers_[id] = Peer{Address{ip, uint16_t(port)}, token};
    }
}

// Sixteen bytes in the order addPeers() reads them; takeAccept() finds these entries after the
// first four bytes of an accept.
void Protocol::putPeer(std::vector<uint8_t>& out, uint32_t id, const Address& address, uint32_t token) {
    put32(out, id);
    put32(out, address.ip);
    put32(out, address.port);
    put32(out, token);
}

} // namespace udp

namespace {

constexpr uint16_t kDefaultBase = 47624;
constexpr int kPortRange = 16;
constexpr uint32_t kEnumerationReaskMs = 100;
// Addresses heard on a hand-over's listening port that are not members (askers, joiners still being
// admitted); beyond this many, those that never became members are forgotten.
constexpr size_t kListenAddresses = 64;

// Wraps after about 49.7 days, so times are compared by difference only. The steady clock does not
// jump when the system time is set.
uint32_t nowMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint16_t portBase() {
    const char* env = std::getenv("KDX_NET_PORT");
    long v = env ? std::strtol(env, nullptr, 10) : 0;
    // The whole range must fit below 65536: 65519 is the highest base taken, and 65520, text or a
    // missing variable gives the default.
    return v > 0 && v < 65536 - kPortRange ? uint16_t(v) : kDefaultBase;
}

sockaddr_in toSockaddr(const udp::Address& a) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    // The ip is kept in network order, as inet_pton() and recvfrom() deliver it, while the port is
    // kept in host order and converted here.
    s.sin_addr.s_addr = a.ip;
    s.sin_port = htons(a.port);
    return s;
}

struct Delayed {
    uint32_t due;
    udp::Address to;
    std::vector<uint8_t> bytes;
};

uint64_t randomSeed() {
    std::random_device rd;
    return (uint64_t(rd()) << 32) | rd();
}

class UdpTransport final : public NetTransport {
  public:
    // Takes over fd, which the destructor closes. When the variable is missing or not of the right
    // form, the impairment stays inactive.
    UdpTransport(int fd, in_addr target) : fd_(fd), target_(target), protocol_(randomSeed()) {
        const char* impair = std::getenv("KDX_NET_IMPAIR");
        if (impair && parseNetImpairment(impair, impairment_)) stream_ = ImpairStream(impairment_.seed);
    }
    ~UdpTransport() override {
        // Needs the sockets still open for its farewells. It returns early without a session, so
        // the listening socket is closed separately afterwards.
        closeSession();
        stopListening();
        ::close(fd_);
    }

    NetDropCounts dropCounts() const override { return protocol_.dropCounts(); }
    uint32_t packetOverhead() const override { return 28 + udp::kHeader; }
    uint32_t enumerationTimeoutMs() const override {
        const char* env = std::getenv("KDX_NET_TIMEOUT");
        long v = env ? std::strtol(env, nullptr, 10) : 0;
        // Takes 1 to 59999 ms; a value outside that, or text that is no number, gives 500.
        return v > 0 && v < 60000 ? uint32_t(v) : 500;
    }

    std::vector<NetSessionInfo> enumerateSessions() override {
        error_ = 0;
        std::vector<udp::Address> ports;
        for (int i = 0; i < kPortRange; ++i)
            ports.push_back(endpoint(uint16_t(portBase() + i)));
        protocol_.beginEnumeration(ports);
        // With the default time-out the span is 600 ms, enough for about six rounds of questions
        // at 100 ms each.
        const uint32_t start = nowMs(), span = enumerationTimeoutMs() + 100;
        while (nowMs() - start < span) {
            for (const udp::Address& port : protocol_.unanswered())
                rawSend(port, protocol_.enumerationRequest());
            // The predicate is never true, so the wait lasts its full time: more hosts may answer
            // after the first.
            wait(std::min<uint32_t>(kEnumerationReaskMs, span - (nowMs() - start)), [] { return false; });
        }
        return protocol_.endEnumeration();
    }

    bool hostSession(const std::string& name, uint32_t sessionId) override {
        error_ = 0;
        if (protocol_.open()) return false;
        // The new socket is bound before the old one is closed, so when no port is free the
        // transport keeps the socket it had.
        const int fd = bindHostPort();
        if (fd < 0) return false;
        ::close(fd_);
        fd_ = fd;
        protocol_.host(name, sessionId);
        return true;
    }

    bool joinSession(const NetGuid& instance) override {
        error_ = 0;
        if (!protocol_.beginJoin(instance)) return false;
        uint32_t start = nowMs();
        auto answered = [&] { return protocol_.joinState() != udp::JoinState::Joining; };
        // Asks about every 250 ms for up to five seconds, some twenty requests, and stops early on
        // an accept or a refusal.
        while (!answered() && nowMs() - start < 5000) {
            protocol_.requestJoin();
            flushOut();
            wait(250, answered);
        }
        bool accepted = protocol_.joinState() == udp::JoinState::Accepted;
        protocol_.abandonJoin();
        return accepted;
    }

    void closeSession() override {
        if (!protocol_.open()) return;
        // Game data still held back is discarded, so none of it follows the farewell.
        delayed_.clear();
        protocol_.close();
        // Sent before stopListening(), because some peers know this machine by the listening port
        // and must hear the farewell from there.
        flushOut();
        stopListening();
    }

    uint32_t ownId() const override { return protocol_.ownId(); }

    void send(uint32_t to, const void* data, size_t size) override {
        protocol_.send(to, data, size);
        flushOut();
    }

    // No thread runs in this class: datagrams are read, answered and released from their delay
    // when the caller polls here or one of the waiting calls runs.
    bool receive(NetEvent& event) override {
        error_ = 0;
        flushDelayed();
        drain();
        return protocol_.nextEvent(event);
    }

    // A machine that takes the host's part over binds a port of the range the enumerations ask, so the
    // session can be found and joined again; the members keep reaching it where they always did.
    void setSessionHost(uint32_t transportId) override {
        protocol_.setSessionHost(transportId);
        // A machine that hosted from the start already has its first socket in the range and needs
        // no second one.
        if (protocol_.isTransportHost() && listenFd_ < 0 && !inRange(fd_)) listenFd_ = bindHostPort();
    }
    uint32_t sessionHostId() const override { return protocol_.sessionHost(); }
    void disableJoining() override { protocol_.disableJoining(); }
    int systemError() const override { return error_; }
    void confirmPeer(uint32_t transportId) override {
        protocol_.confirmPeer(transportId);
        flushOut();
    }

  private:
    udp::Address endpoint(uint16_t port) const { return udp::Address{target_.s_addr, port}; }

    // A socket on the first free port of the range; -1 when none is free.
    int bindHostPort() {
        for (int i = 0; i < kPortRange; ++i) {
            sockaddr_in a = toSockaddr(endpoint(uint16_t(portBase() + i)));
            a.sin_addr.s_addr = bindAddress();
            int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            if (fd < 0) {
                // Only a refused socket is recorded as a system error. A failed bind moves on to
                // the next port, and a full range returns -1 with error_ unchanged.
                error_ = errno;
                return -1;
            }
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
            ::close(fd);
        }
        return -1;
    }
    static bool inRange(int fd) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        // A socket whose port cannot be read counts as outside the range.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return false;
        const int port = ntohs(a.sin_port);
        return port >= portBase() && port < portBase() + kPortRange;
    }
    void stopListening() {
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        heardOnListen_.clear();
    }
    // What came in on the listening port is answered from it: an asker expects the reply from the
    // port it asked, a joiner keeps its host at the address that accepted it. A member known at this
    // machine's first port stays there.
    void noteListenSender(const udp::Address& from) {
        if (protocol_.hasPeerAt(from) && !heardOnListen_.count(from)) return;
        if (heardOnListen_.size() >= kListenAddresses)
            std::erase_if(heardOnListen_, [&](const udp::Address& a) { return !protocol_.hasPeerAt(a); });
        if (heardOnListen_.size() < kListenAddresses) heardOnListen_.insert(from);
    }
    int socketFor(const udp::Address& to) const {
        return listenFd_ >= 0 && heardOnListen_.count(to) ? listenFd_ : fd_;
    }
    in_addr_t bindAddress() const {
        // Asked about the loopback, we stay on it; otherwise any interface may be reached.
        return (ntohl(target_.s_addr) >> 24) == 127 ? target_.s_addr : htonl(INADDR_ANY);
    }

    // Refused, unreachable and full-buffer sends are losses, never errors.
    void rawSend(const udp::Address& to, const std::vector<uint8_t>& bytes) {
        sockaddr_in a = toSockaddr(to);
        (void)::sendto(socketFor(to), bytes.data(), bytes.size(), MSG_DONTWAIT,
                       reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    void flushOut() {
        std::vector<udp::Datagram> out;
        // Takes the whole queue at once and leaves protocol_.out empty.
        out.swap(protocol_.out);
        for (udp::Datagram& d : out)
            d.data ? impairedSend(d.to, d.bytes) : rawSend(d.to, d.bytes);
    }
    void impairedSend(const udp::Address& to, const std::vector<uint8_t>& bytes) {
        if (!impairment_.active()) {
            rawSend(to, bytes);
            return;
        }
        ImpairFate fate = decideImpairFate(impairment_, stream_);
        for (int i = 0; i < fate.copies; ++i) {
            // Even with lag and jitter 0 a held datagram waits 1 ms, so it goes to the delayed
            // list and the next one can pass it.
            uint32_t delay =
                fate.delayMs[i] + (fate.holdBack ? impairment_.lagMs + impairment_.jitterMs + 1 : 0);
            if (delay == 0)
                rawSend(to, bytes);
            else
                delayed_.push_back(Delayed{nowMs() + delay, to, bytes});
        }
    }
    void flushDelayed() {
        uint32_t now = nowMs();
        for (size_t i = 0; i < delayed_.size();) {
            // After an erase the next element moves into slot i, so i advances only when nothing
            // was removed. The signed difference keeps the test right across the clock's wrap.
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
            // The second entry counts only while there is a listening socket. The poll ends after
            // 10 ms at most, so delayed datagrams leave and done() is tested even when nothing
            // arrives.
            pollfd p[2] = {{fd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
            ::poll(p, listenFd_ >= 0 ? 2 : 1, 10);
            flushDelayed();
            drain();
        }
    }

    void drain() {
        drainSocket(fd_);
        if (listenFd_ >= 0) drainSocket(listenFd_);
        // Sends the answers that handle() queued while the sockets were read.
        flushOut();
    }
    void drainSocket(int fd) {
        // One byte more than the limit: a datagram of 1000 bytes or more fills the buffer, and
        // handle() then drops it as too long instead of taking its first 999 bytes as complete.
        uint8_t buffer[kMaxNetDatagram + 1];
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n =
                ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) {
                if (errno == EINTR) continue;
                // No more waiting, or an earlier send refused: a loss either way. Anything else is
                // this machine's socket failing.
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNREFUSED) error_ = errno;
                break;
            }
            const udp::Address sender{from.sin_addr.s_addr, ntohs(from.sin_port)};
            // Noted before handle(), while the peer table is as it was before this datagram. A
            // joiner admitted by it would otherwise look like a peer known at the first port and
            // be answered from there.
            if (fd == listenFd_) noteListenSender(sender);
            protocol_.handle(buffer, size_t(n), sender, nowMs());
        }
    }

    int fd_;
    // The machine whose port range is asked; its address also decides whether sockets bind to the
    // loopback or to every interface.
    in_addr target_;
    // After a hand-over: the range's port this machine answers and admits on, and who was heard there.
    int listenFd_ = -1;
    std::set<udp::Address> heardOnListen_;
    udp::Protocol protocol_;
    NetImpairment impairment_;
    ImpairStream stream_{1};
    std::vector<Delayed> delayed_;
    int error_ = 0;
};

} // namespace

std::unique_ptr<NetTransport> openUdpTransport(const std::string& address, int* systemError) {
    int ignored = 0;
    int& error = systemError ? *systemError : ignored;
    error = 0;
    in_addr target{};
    std::string host = address.empty() ? "127.0.0.1" : address;
    // The error is still 0 here, which lets the caller tell a bad address from a socket the system
    // refused.
    if (::inet_pton(AF_INET, host.c_str(), &target) != 1) return nullptr;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // The port stays 0, so the system picks a free one; hostSession() later swaps this socket for
    // one in the range.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = (ntohl(target.s_addr) >> 24) == 127 ? target.s_addr : htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<UdpTransport>(fd, target);
}

std::string localIpv4Address() {
    char name[200] = {};
    // The last byte is kept out of the call, so the name ends in a zero even if it was cut short.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return {};
    std::string first, outside;
    for (addrinfo* a = found; a; a = a->ai_next) {
        const in_addr address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
        char text[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &address, text, sizeof text)) continue;
        if (first.empty()) first = text;
        // Keeps the first address outside 127.x.x.x; the very first address of the list is
        // returned when there is none.
        if (outside.empty() && (ntohl(address.s_addr) >> 24) != 127) outside = text;
    }
    freeaddrinfo(found);
    return outside.empty() ? first : outside;
}

} // namespace plat
