// Datagrams from peers into two machines' message layers and the dispatch behind them. The input
// is a list of records: u8 flags (bit 0: to the client rather than the host; bits 1-2: sent by the
// other machine, a machine outside the roster, or a second one outside it; bit 3: the checksum is
// made right, so that the fuzzer reaches reassembly and the bodies), u8 clock step in 100 ms,
// u16 length, the datagram.
#include "engine/fatal.h"
#include "engine/log.h"
#include "engine/options.h"
#include "net/dispatch.h"
#include "net/message_layer.h"
#include "net/net_machine.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
struct Machines {
    std::shared_ptr<plat::NetHub> hub = plat::makeNetHub();
    std::unique_ptr<plat::NetTransport> transports[2];
    OptionsRecord options[2]{};
    NetMachine m[2];
};

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    g_logLevel = 0;
    createNewWorld(16, 12);
    createCommandQueueTables();
    auto dir = std::filesystem::temp_directory_path() / "kdx-fuzz-net";
    std::filesystem::create_directories(dir / "games");
    std::filesystem::create_directories(dir / "maps");
    plat::setFileRoot(dir.string());
}

NetPlayerRow rowOf(uint32_t id, uint32_t transport) {
    NetPlayerRow row{};
    row.playerId = id;
    row.transportId = transport;
    row.version = kNetProgramVersion;
    return row;
}

void makeSession(Machines& s) {
    for (int i = 0; i < 2; ++i) {
        s.transports[i] = plat::openHubEndpoint(s.hub);
        if (i == 0)
            s.transports[i]->hostSession("Fuzz", 1);
        else
            s.transports[i]->joinSession(s.transports[i]->enumerateSessions().at(0).instance);
        s.m[i].transport = s.transports[i].get();
        s.m[i].options = &s.options[i];
        s.m[i].ownPlayerId = 1000 + uint32_t(i);
        s.m[i].hostPlayerId = 1000;
        initNetMessageLayer(s.m[i]);
    }
    s.m[1].joinedThrough = s.transports[0]->ownId();
    s.m[1].awaitingFile = true;
    for (int i = 0; i < 2; ++i) {
        addNetPlayerRow(s.m[i], rowOf(1000, s.transports[0]->ownId()));
        if (i == 1) addNetPlayerRow(s.m[i], rowOf(1001, s.transports[1]->ownId()));
    }
    // The host has not heard the client's join yet: its messages come from outside the roster.
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    setUpOnce();
    plat::setFakeTime(1000);
    resetCommandState();
    clearCommandQueues();
    Machines s;
    makeSession(s);
    std::vector<uint8_t> packet;
    for (size_t at = 0; at + 4 <= size;) {
        uint8_t flags = data[at], step = data[at + 1];
        size_t length = size_t(data[at + 2] | (data[at + 3] << 8));
        at += 4;
        length = std::min(length, size - at);
        packet.assign(data + at, data + at + length);
        at += length;
        int to = flags & 1;
        uint32_t senders[4] = {s.transports[1 - to]->ownId(), 0x9001, 0x9002, s.transports[1 - to]->ownId()};
        if ((flags & 8) && packet.size() >= 7) {
            uint16_t sum = netPacketChecksum(packet.data(), uint32_t(packet.size()));
            packet[1] = uint8_t(sum);
            packet[2] = uint8_t(sum >> 8);
        }
        try {
            handleNetPacket(s.m[to], senders[(flags >> 1) & 3], packet.data(), uint32_t(packet.size()));
        } catch (const plat::ProcessExit&) {
            // A file from the host with a bad checksum stops the program, as it should.
            resetFatalStopState();
            break;
        }
        plat::advanceFakeTime(uint32_t(step) * 100);
        for (NetMachine& m : s.m) {
            pumpNetworkMessages(m);
            runNetMaintenance(m);
        }
    }
    freeNetMessageLayer(s.m[0]);
    freeNetMessageLayer(s.m[1]);
    return 0;
}
