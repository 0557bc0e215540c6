// The in-process network: endpoints of one hub exchange datagrams through per-endpoint inboxes that
// release each datagram when the clock reaches its due time.
#include "platform/clock.h"
#include "platform/net.h"
#include "platform/net_impair.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace plat {

namespace {
// seq breaks ties between events due in the same millisecond, so equal delays keep the order of
// posting.
struct Pending {
    uint32_t due;
    uint64_t seq;
    NetEvent event;
};
} // namespace

class NetHub {
  public:
    struct Session {
        NetGuid instance{};
        uint32_t sessionId = 0;
        std::string name;
        uint32_t host = 0;
        std::vector<uint32_t> members;
        bool joinDisabled = false;
    };
    NetImpairment impairment;
    ImpairStream stream{1};
    // A box lives from take() to closeSession(); an event posted to an id without a box is
    // dropped.
    std::map<uint32_t, std::vector<Pending>> inboxes; // by transport id
    std::map<uint32_t, Session> sessions;             // by instance counter
    uint32_t nextId = 0x101;
    uint32_t nextInstance = 1;
    uint64_t seq = 0;

    // An endpoint is in one session at most, so the first match is the answer. The pointer leads
    // into the map and dies when that session is erased.
    Session* sessionOf(uint32_t id) {
        for (auto& [key, s] : sessions)
            if (std::find(s.members.begin(), s.members.end(), id) != s.members.end()) return &s;
        return nullptr;
    }
    void post(uint32_t to, NetEvent event, bool impaired) {
        auto box = inboxes.find(to);
        if (box == inboxes.end()) return;
        // The default fate is one copy without delay, so PeerGone notices are due at once and draw
        // nothing from the stream.
        ImpairFate fate;
        if (impaired && impairment.active()) fate = decideImpairFate(impairment, stream);
        uint32_t now = tickCount();
        for (int i = 0; i < fate.copies; ++i) {
            uint32_t delay = fate.delayMs[i];
            // With lag 50 and jitter 20 a held copy waits 71 ms on top of its own delay, more than
            // the 70 ms the next datagram can take, so one sent right behind overtakes it.
            if (fate.holdBack) delay += impairment.lagMs + impairment.jitterMs + 1;
            box->second.push_back(Pending{now + delay, seq++, event});
        }
    }
};

namespace {
// Eight fixed bytes, then the instance counter, then four zero bytes; the counter alone tells the
// sessions of a hub apart.
NetGuid guidOf(uint32_t instance) {
    NetGuid g{};
    std::memcpy(g.bytes, "KDXHUB..", 8);
    std::memcpy(g.bytes + 8, &instance, 4);
    return g;
}

class HubEndpoint final : public NetTransport {
  public:
    explicit HubEndpoint(std::shared_ptr<NetHub> hub) : hub_(std::move(hub)) {}
    ~HubEndpoint() override { closeSession(); }

    uint32_t packetOverhead() const override { return 28 + 13; }
    uint32_t enumerationTimeoutMs() const override { return 0; }

    std::vector<NetSessionInfo> enumerateSessions() override {
        std::vector<NetSessionInfo> found;
        for (auto& [key, s] : hub_->sessions)
            if (!s.joinDisabled)
                found.push_back({s.instance, s.sessionId, uint32_t(s.members.size()), s.name});
        return found;
    }
    bool hostSession(const std::string& name, uint32_t sessionId) override {
        if (id_) return false;
        NetHub::Session s;
        uint32_t instance = hub_->nextInstance++;
        s.instance = guidOf(instance);
        s.sessionId = sessionId;
        s.name = name.substr(0, 30);
        // take() sets id_, so it must run before the host and member entries are filled in.
        take();
        s.host = id_;
        s.members.push_back(id_);
        hub_->sessions[instance] = s;
        return true;
    }
    bool joinSession(const NetGuid& instance) override {
        if (id_) return false;
        for (auto& [key, s] : hub_->sessions) {
            if (!(s.instance == instance)) continue;
            // A refused join returns before take(), so the endpoint keeps id 0 and may try again.
            if (s.joinDisabled || s.members.size() >= size_t(kMaxSessionPlayers)) return false;
            take();
            s.members.push_back(id_);
            return true;
        }
        return false;
    }
    void closeSession() override {
        if (!id_) return;
        if (NetHub::Session* s = hub_->sessionOf(id_)) {
            // This endpoint leaves the list first, so the notices go to those who remain. If 0x101
            // hosts 0x102 and 0x103 and leaves, both are told and 0x102, now at the front, becomes
            // host.
            std::erase(s->members, id_);
            for (uint32_t peer : s->members)
                hub_->post(peer, NetEvent{NetEventKind::PeerGone, id_, {}}, false);
            // Erasing the session leaves s dangling, which is why handing over the host role sits
            // in the else branch.
            if (s->members.empty())
                std::erase_if(hub_->sessions, [&](auto& kv) { return &kv.second == s; });
            else if (s->host == id_)
                s->host = s->members.front();
        }
        // Datagrams still waiting here are lost with the box; those this endpoint has posted to
        // others stay deliverable.
        hub_->inboxes.erase(id_);
        id_ = 0;
    }
    uint32_t ownId() const override { return id_; }

    void send(uint32_t to, const void* data, size_t size) override {
        NetHub::Session* s = id_ ? hub_->sessionOf(id_) : nullptr;
        if (!s || size > kMaxNetDatagram) return;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        NetEvent event{NetEventKind::Data, id_, std::vector<uint8_t>(bytes, bytes + size)};
        for (uint32_t peer : s->members)
            if (peer != id_ && (to == kNetAllPeers || to == peer)) hub_->post(peer, event, true);
    }
    bool receive(NetEvent& event) override {
        auto box = hub_->inboxes.find(id_);
        if (!id_ || box == hub_->inboxes.end()) return false;
        auto& list = box->second;
        uint32_t now = tickCount();
        auto best = list.end();
        for (auto it = list.begin(); it != list.end(); ++it) {
            // The signed difference orders times across the 32-bit wrap: with now 5 and due
            // 0xFFFFFFFB it is 10, so the event is due. Times must lie less than 2^31 ms apart.
            if (int32_t(now - it->due) < 0) continue;
            // Picks the earliest due, not the earliest posted, which is how lag, jitter and
            // hold-back change the order.
            if (best == list.end() || int32_t(it->due - best->due) < 0 ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == list.end()) return false;
        event = std::move(best->event);
        list.erase(best);
        return true;
    }
    void setSessionHost(uint32_t transportId) override {
        if (NetHub::Session* s = hub_->sessionOf(id_)) s->host = transportId;
    }
    uint32_t sessionHostId() const override {
        const NetHub::Session* s = id_ ? hub_->sessionOf(id_) : nullptr;
        return s ? s->host : 0;
    }
    void disableJoining() override {
        if (NetHub::Session* s = hub_->sessionOf(id_)) s->joinDisabled = true;
    }

  private:
    void take() {
        id_ = hub_->nextId++;
        // Indexing creates the empty box, without which post() would discard whatever is sent to
        // this endpoint.
        hub_->inboxes[id_];
    }
    std::shared_ptr<NetHub> hub_;
    uint32_t id_ = 0;
};
} // namespace

std::shared_ptr<NetHub> makeNetHub(const NetImpairment& impairment) {
    auto hub = std::make_shared<NetHub>();
    setHubImpairment(*hub, impairment);
    return hub;
}

// Restarts the stream from the seed, so the same traffic in the same order meets the same fates
// again. Events already in the inboxes keep their due times.
void setHubImpairment(NetHub& hub, const NetImpairment& impairment) {
    hub.impairment = impairment;
    hub.stream = ImpairStream(impairment.seed);
}

std::unique_ptr<NetTransport> openHubEndpoint(const std::shared_ptr<NetHub>& hub) {
    return std::make_unique<HubEndpoint>(hub);
}

} // namespace plat
