// Machines of one session on an in-process hub, on the fake clock. Each has its own transport,
// roster and message layer; received messages are recorded through a chat-free dispatch spy.
#pragma once
#include "engine/checksum.h"
#include "engine/compressor.h"
#include "engine/options.h"
#include "engine/timing.h"
#include "net/dispatch.h"
#include "net/message_layer.h"
#include "net/net_machine.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "sim/commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// A saved game of this many bytes (a pattern from the seed) with the name in its header at byte 4.
inline std::vector<uint8_t> savedGameBytes(const char* name, size_t size, uint32_t seed) {
    std::vector<uint8_t> file(size);
    for (auto& b : file)
        b = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
    std::memset(file.data() + 4, 0, 31);
    std::memcpy(file.data() + 4, name, std::strlen(name));
    return file;
}
// The body of a file message (type 16) carrying a saved game; the stated size and checksum may lie.
inline std::vector<uint8_t> fileMessageBody(const std::vector<uint8_t>& file, uint32_t sizeError = 0,
                                            uint32_t checksumError = 0) {
    std::vector<uint8_t> packed(lzCompressBound(uint32_t(file.size())));
    packed.resize(lzCompress(packed.data(), packed.size(), file.data(), uint32_t(file.size())));
    uint32_t head[3] = {uint32_t(file.size()) + sizeError, 1,
                        checksum(packed.data(), packed.size()) + checksumError};
    std::vector<uint8_t> body(reinterpret_cast<uint8_t*>(head), reinterpret_cast<uint8_t*>(head) + 12);
    body.insert(body.end(), packed.begin(), packed.end());
    return body;
}

struct TestMachine {
    std::unique_ptr<plat::NetTransport> transport;
    OptionsRecord options{};
    NetMachine m;
};

class NetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::resetClock();
        plat::setFakeTime(1000);
        resetTickBase();
        std::srand(7);
        // The pipeline as a process starts it: a test that left a game running would refuse joins.
        resetCommandState();
        resetNetDispatchHooks();
    }
    void TearDown() override { resetNetDispatchHooks(); }

    // n machines in one session: the first hosts, every roster holds every machine.
    void makeSession(int n, const plat::NetImpairment& impairment = {}) {
        hub = plat::makeNetHub(impairment);
        for (int i = 0; i < n; ++i) {
            auto t = std::make_unique<TestMachine>();
            t->transport = plat::openHubEndpoint(hub);
            t->m.transport = t->transport.get();
            t->m.options = &t->options;
            if (i == 0)
                ASSERT_TRUE(t->transport->hostSession("Test", 77));
            else
                ASSERT_TRUE(t->transport->joinSession(t->transport->enumerateSessions().at(0).instance));
            t->m.ownPlayerId = 1000 + uint32_t(i);
            initNetMessageLayer(t->m);
            machines.push_back(std::move(t));
        }
        for (auto& t : machines) {
            t->m.hostPlayerId = 1000;
            for (auto& other : machines)
                addNetPlayerRow(t->m, rowOf(*other));
        }
    }
    static NetPlayerRow rowOf(TestMachine& t) {
        NetPlayerRow row{};
        row.playerId = t.m.ownPlayerId;
        row.transportId = t.transport->ownId();
        row.magic = kNetRowMagic;
        row.version = kNetProgramVersion;
        return row;
    }
    NetMachine& at(int i) { return machines[size_t(i)]->m; }

    // Delivers and maintains for this many milliseconds, 10 ms per step.
    void run(uint32_t ms) {
        for (uint32_t t = 0; t <= ms; t += 10) {
            for (auto& mc : machines) {
                pumpNetworkMessages(mc->m);
                runNetMaintenance(mc->m);
            }
            plat::advanceFakeTime(10);
        }
    }

    std::shared_ptr<plat::NetHub> hub;
    std::vector<std::unique_ptr<TestMachine>> machines;
};
