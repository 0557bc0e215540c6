// Raw datagrams, each with a sender's address, into the UDP transport's protocol on four machines: a
// host, a client that joined it, a machine whose join is under way and one that enumerates. What the
// machines send each other is delivered too, so the fuzzer's datagrams meet the state they build.
// The input is a list of records: u8 target (low 2 bits: the machine; bit 2: deliver the machines'
// own traffic afterwards; bits 3-5: an action of the target first), u8 sender (low 3 bits: a machine,
// a forger or an address from the input; bit 3: the session's hash written in; bits 4-5 and 6-7:
// the source and destination ids written in from the machines'), u8 clock step in 10 ms, u16
// length, the datagram (after a 6-byte address when the sender says so).
#include "platform/net_udp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using plat::udp::Address;
using plat::udp::Protocol;

constexpr int kMachines = 4;
enum { Host, Client, Joiner, Enumerator };

struct World {
    std::unique_ptr<Protocol> m[kMachines];
    Address at[kMachines];
    uint32_t hostId = 0, clientId = 0, hash = 0;
    bool closed[kMachines] = {};
    uint32_t now = 1000;
};

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Hands every queued datagram to the machine at its address, a few rounds (each answer may answer).
void deliver(World& w) {
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (int from = 0; from < kMachines; ++from) {
            std::vector<plat::udp::Datagram> out;
            out.swap(w.m[from]->out);
            for (const auto& d : out)
                for (int to = 0; to < kMachines; ++to)
                    if (d.to == w.at[to] && to != from) {
                        w.m[to]->handle(d.bytes.data(), d.bytes.size(), w.at[from], w.now);
                        any = true;
                    }
        }
        if (!any) return;
    }
}

void build(World& w) {
    for (int i = 0; i < kMachines; ++i) {
        w.m[i] = std::make_unique<Protocol>(uint64_t(i) + 1);
        w.at[i] = Address{0x0100007F, uint16_t(47624 + i)};
    }
    w.m[Host]->host("Fuzz", 1);
    w.hostId = w.m[Host]->ownId();
    for (int i : {Client, Joiner, Enumerator}) {
        w.m[i]->beginEnumeration({w.at[Host]});
        const std::vector<uint8_t> request = w.m[i]->enumerationRequest();
        w.m[Host]->handle(request.data(), request.size(), w.at[i], w.now);
        deliver(w);
    }
    auto list = w.m[Client]->endEnumeration();
    if (list.empty()) std::abort();
    w.hash = Protocol::sessionHash(list[0].instance);
    w.m[Client]->beginJoin(list[0].instance);
    w.m[Client]->requestJoin();
    deliver(w);
    w.m[Client]->abandonJoin();
    w.clientId = w.m[Client]->ownId();
    if (!w.clientId) std::abort();
    // The joiner's request is lost, so its join stays under way; the enumerator keeps listening.
    w.m[Joiner]->endEnumeration();
    w.m[Joiner]->beginJoin(list[0].instance);
    w.m[Joiner]->requestJoin();
    w.m[Joiner]->out.clear();
}

// What no datagram from outside may bring about.
void check(const World& w) {
    for (int i = 0; i < kMachines; ++i) {
        if (w.m[i]->peerCount() >= size_t(plat::kMaxSessionPlayers)) std::abort();
        if (w.m[i]->foundCount() > plat::udp::kMaxFoundSessions) std::abort();
    }
    if (!w.closed[Host] && w.m[Host]->ownId() != w.hostId) std::abort();
    if (!w.closed[Client] && w.m[Client]->ownId() != w.clientId) std::abort();
}

void act(World& w, int target, int action) {
    Protocol& p = *w.m[target];
    const uint8_t hello[] = "hello";
    switch (action) {
    case 1: p.send(plat::kNetAllPeers, hello, sizeof hello); break;
    case 2: p.send(target == Host ? w.clientId : w.hostId, hello, sizeof hello); break;
    case 3:
        p.close();
        w.closed[target] = true;
        break;
    case 4: p.disableJoining(); break;
    case 5: p.setSessionHost(target == Host ? w.clientId : w.hostId); break;
    case 6: p.requestJoin(); break;
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    World w;
    build(w);
    std::vector<uint8_t> datagram;
    const uint32_t ids[3] = {w.hostId, w.clientId, 0x12345};
    for (size_t at = 0; at + 5 <= size;) {
        uint8_t target = data[at], sender = data[at + 1], step = data[at + 2];
        size_t length = size_t(data[at + 3] | (data[at + 4] << 8));
        at += 5;
        Address from;
        switch (sender & 7) {
        case 0:
        case 1:
        case 2:
        case 3: from = w.at[sender & 3]; break;
        case 4: from = Address{0x0100007F, 50000}; break;
        case 5: from = Address{0x0200007F, uint16_t(47624)}; break;
        default:
            if (at + 6 > size) return 0;
            std::memcpy(&from.ip, data + at, 4);
            from.port = uint16_t(data[at + 4] | (data[at + 5] << 8));
            at += 6;
        }
        length = std::min(length, size - at);
        datagram.assign(data + at, data + at + length);
        at += length;
        if (datagram.size() >= plat::udp::kHeader) {
            if (sender & 8) put32(datagram.data() + 5, w.hash);
            if (sender & 0x30) put32(datagram.data() + 9, ids[((sender >> 4) & 3) - 1]);
            if (sender & 0xC0) put32(datagram.data() + 13, ids[((sender >> 6) & 3) - 1]);
        }
        const int to = target & 3;
        act(w, to, (target >> 3) & 7);
        w.m[to]->handle(datagram.data(), datagram.size(), from, w.now);
        if (target & 4) deliver(w);
        for (auto& m : w.m) {
            plat::NetEvent e;
            while (m->nextEvent(e)) {}
            if (!(target & 4)) m->out.clear();
        }
        w.now += uint32_t(step) * 10;
        check(w);
    }
    return 0;
}
