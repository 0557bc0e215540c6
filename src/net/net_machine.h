// One machine of a network game: its transport, roster and message layer. The session code owns
// the roster's life; the message layer and dispatch read and extend it here, so a test can run
// several machines side by side.
#pragma once
#include "net/message_layer.h"
#include "world/net_records.h"
#include "platform/net.h"

#include <cstdint>
#include <memory>
#include <vector>

struct OptionsRecord;

struct NetMachine {
    plat::NetTransport* transport = nullptr;
    // Simulator levels (lag, loss, throughput) come from here; the program's own options when null.
    const OptionsRecord* options = nullptr;
    std::vector<NetPlayerRow> roster; // sorted by player id
    NetSessionRow session{};
    uint32_t ownPlayerId = 0;
    uint32_t hostedSessionId = 0;
    uint32_t hostPlayerId = 0;
    // The transport id of the machine this one joined through; only it may send the roster.
    uint32_t joinedThrough = 0;
    bool rosterReceived = false;
    bool awaitingFile = false;
    NetMessageLayer layer;
};

NetPlayerRow* findNetPlayer(NetMachine& m, uint32_t playerId);
NetPlayerRow* findNetPlayerByTransport(NetMachine& m, uint32_t transportId);
// Adds (or replaces) a row, keeping the roster sorted; false when the roster is full.
bool addNetPlayerRow(NetMachine& m, const NetPlayerRow& row);
void removeNetPlayerRow(NetMachine& m, uint32_t playerId);
// Reads every waiting datagram into the message layer and turns a departed peer into a leave.
void pumpNetworkMessages(NetMachine& m);
