// Machines of one session on an in-process hub, on the fake clock. Each has its own transport,
// roster and message layer; received messages are recorded through a chat-free dispatch spy.
#pragma once
#include "engine/options.h"
#include "engine/timing.h"
#include "net/dispatch.h"
#include "net/message_layer.h"
#include "net/net_machine.h"
#include "platform/clock.h"
#include "platform/net.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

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
            for (auto& other : machines) addNetPlayerRow(t->m, rowOf(*other));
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
