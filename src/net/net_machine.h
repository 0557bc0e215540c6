// One machine of a network game: its transport, roster and message layer. The session code owns
// the roster's life; the message layer and dispatch read and extend it here, so a test can run
// several machines side by side.
#pragma once
#include "net/connections.h"
#include "net/message_layer.h"
#include "net/sync_check.h"
#include "platform/net.h"
#include "world/net_records.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct OptionsRecord;

// One client's game commands reach the host's queue in the order the client sent them, though the
// reliable messages carrying them may arrive in any order: the client numbers its commands to each
// host from 1 in the record's execution-time word (a batch stamps the real time, so the host never
// reads that word), and the host holds a command that overtook an earlier one until the gap fills.
struct NetCommandOrder {
    uint32_t host = 0, lastSent = 0; // sending: to which host, and the last number used
    struct FromSender {
        uint32_t next = 1;
        std::map<uint32_t, std::vector<uint8_t>> held;
    };
    std::map<uint32_t, FromSender> received; // taking, by sender player id
};
// A client's commands held at most this far ahead of the one awaited; later ones are refused.
constexpr uint32_t kMaxHeldCommands = 64;
// Messages kept for a hand-over this machine has not yet seen itself.
constexpr size_t kMaxEarlyMessages = 64;

struct NetMachine {
    plat::NetTransport* transport = nullptr;
    // Simulator levels (lag, loss, throughput) come from here; the program's own options when null.
    const OptionsRecord* options = nullptr;
    std::vector<NetPlayerRow> roster; // sorted by player id
    NetSessionRow session{};
    uint32_t ownPlayerId = 0;
    uint32_t hostedSessionId = 0;
    uint32_t hostPlayerId = 0;
    // The host this machine knew before the last host change (0 before any): the one player whose
    // removal a client may ask of the host.
    uint32_t formerHostPlayerId = 0;
    // The transport id of the machine this one joined through; only it may send the roster.
    uint32_t joinedThrough = 0;
    bool rosterReceived = false;
    // The serial the roster came with, and the host that sent it: that host's batches up to it are in
    // the rows the roster carried.
    uint32_t rosterSerial = 0, rosterHost = 0;
    bool awaitingFile = false;
    NetMessageLayer layer;
    NetCommandOrder commands;

    // The session (net/session.cpp). The connection owns the transport when the session opened it; a
    // transport set before opening (a test's hub endpoint) is used as it is.
    bool open = false;
    int32_t connectionType = 0;
    NetConnection connection;
    std::vector<NetSessionRow> sessions;
    uint32_t joinedSessionId = 0;
    int closingDepth = 0, pollDepth = 0;
    uint32_t lastPollMs = 0, lastPingMs = 0;
    // Players whose removal (command 1) this machine has submitted and not yet seen run.
    std::set<uint32_t> removalsSubmitted;
    // Players this machine itself found silent or gone; a hand-over passes them over. Only with the
    // host among them is a new host named by another machine believed.
    std::set<uint32_t> departed;
    // On the host: the last game day each member reported; one report per member and day.
    std::map<uint32_t, uint32_t> reportedDays;
    // Commands to this machine as the host to come, and batches from the host to come, that arrived
    // before this machine found the host gone; taken when it does (a few, oldest dropped first).
    struct EarlyMessage {
        uint8_t type;
        uint32_t sender;
        std::vector<uint8_t> body;
    };
    std::vector<EarlyMessage> early;
    // Messages refused, by type: claims their sender may not make.
    std::array<uint32_t, 20> refused{};
    // Set while this machine waits for every player's acknowledgement: it watches every row then.
    bool waitingForAcks = false;
    // The host's table of sync reports (net/sync_check.cpp).
    SyncReportTable syncReports;
};
// The machine whose hooks are installed, null alone.
NetMachine* installedNetMachine();

NetPlayerRow* findNetPlayer(NetMachine& m, uint32_t playerId);
NetPlayerRow* findNetPlayerByTransport(NetMachine& m, uint32_t transportId);
// Adds (or replaces) a row, keeping the roster sorted; false when the roster is full.
bool addNetPlayerRow(NetMachine& m, const NetPlayerRow& row);
void removeNetPlayerRow(NetMachine& m, uint32_t playerId);
// Reads every waiting datagram into the message layer and turns a departed peer into a leave.
void pumpNetworkMessages(NetMachine& m);
