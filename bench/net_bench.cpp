// The message layer through the in-process hub. "Reliable60": batches of 100 reliable 60-byte
// messages from one machine to another, until every one is acknowledged, at 0 % and 10 % loss
// (lost packets wait out the 3 s resend on the fake clock, which costs no real time); "msgs/s" is
// the real rate and "ratio" the layer's time / memcpy of the same bytes. "WireBytes": the bytes one
// command batch of 1, 10 or 100 commands costs on the wire, as packets and raw (with the
// transport's per-datagram overhead).
#include "bench_timing.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/timing.h"
#include "net/dispatch.h"
#include "net/message_layer.h"
#include "net/net_machine.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "sim/commands.h"
#include "world/core_commands.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Pair {
    std::shared_ptr<plat::NetHub> hub;
    std::unique_ptr<plat::NetTransport> t[2];
    OptionsRecord options[2]{};
    NetMachine m[2];

    explicit Pair(uint32_t lossPermille) {
        hub = plat::makeNetHub(plat::NetImpairment{lossPermille, 0, 0, 0, 0, 3});
        for (int i = 0; i < 2; ++i) {
            t[i] = plat::openHubEndpoint(hub);
            if (i == 0)
                t[i]->hostSession("Bench", 1);
            else
                t[i]->joinSession(t[i]->enumerateSessions().at(0).instance);
            m[i].transport = t[i].get();
            m[i].options = &options[i];
            m[i].ownPlayerId = 100 + uint32_t(i);
            m[i].hostPlayerId = 100;
            initNetMessageLayer(m[i]);
        }
        for (NetMachine& a : m)
            for (int i = 0; i < 2; ++i) {
                NetPlayerRow row{};
                row.playerId = 100 + uint32_t(i);
                row.transportId = t[i]->ownId();
                row.version = kNetProgramVersion;
                addNetPlayerRow(a, row);
            }
    }
    void settle() {
        while (!m[0].layer.resends.empty()) {
            for (NetMachine& x : m) {
                pumpNetworkMessages(x);
                runNetMaintenance(x);
            }
            plat::advanceFakeTime(50);
        }
    }
};

void reliable60(benchmark::State& state) {
    g_logLevel = 0;
    Pair pair(uint32_t(state.range(0)));
    uint8_t body[60];
    std::memset(body, 7, sizeof body);
    std::vector<uint8_t> from(60 * 100, 1), to(from.size());
    double seconds = timeAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < 100; ++i)
                sendNetMessage(pair.m[0], 18, 101, body, sizeof body);
            pair.settle();
        },
        [&] {
            std::memcpy(to.data(), from.data(), from.size());
            benchmark::ClobberMemory();
        });
    state.counters["msgs/s"] = seconds > 0 ? double(state.iterations()) * 100 / seconds : 0;
}
BENCHMARK(reliable60)->Arg(0)->Arg(100)->UseManualTime();

void wireBytes(benchmark::State& state) {
    g_logLevel = 0;
    Pair pair(0);
    const uint32_t commands = uint32_t(state.range(0));
    // A batch of speed commands as the host sends it: header, then (type, length, payload) entries.
    const uint32_t payload = commandSizeOfType(SetGameSpeedCommand::kId) - kCommandHeaderSize;
    std::vector<uint8_t> batch(kBatchHeaderSize);
    for (uint32_t i = 0; i < commands; ++i) {
        batch.push_back(uint8_t(SetGameSpeedCommand::kId));
        batch.push_back(uint8_t(3 + payload));
        batch.push_back(uint8_t((3 + payload) >> 8));
        batch.insert(batch.end(), payload, 1);
    }
    uint32_t packetBytes = 0, rawBytes = 0;
    for (auto _ : state) {
        NetTrafficCounters before = pair.m[0].layer.counters;
        sendNetMessage(pair.m[0], 8, kNetAllPlayers, batch.data(), uint32_t(batch.size()));
        packetBytes = pair.m[0].layer.counters.packetBytesSent - before.packetBytesSent;
        rawBytes = pair.m[0].layer.counters.rawBytesSent - before.rawBytesSent;
        pair.m[0].layer.resends.clear();
        plat::NetEvent drop;
        while (pair.t[1]->receive(drop)) {
        }
    }
    state.counters["packet B"] = packetBytes;
    state.counters["raw B"] = rawBytes;
    state.counters["body B"] = double(batch.size());
}
BENCHMARK(wireBytes)->Arg(1)->Arg(10)->Arg(100);

} // namespace
