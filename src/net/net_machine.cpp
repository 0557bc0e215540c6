/*
 * Keeps one machine's roster in player id order and drains its transport. Packets go on to
 * handleNetPacket, and a departed peer goes to the playerLeft hook by player id. Removing a row
 * also clears the resends and command state kept for that player.
 */
#include "net/net_machine.h"

#include "engine/timing.h"
#include "net/connections.h"
#include "net/dispatch.h"
#include "net/setup_protocol.h"

#include <algorithm>

NetPlayerRow* findNetPlayer(NetMachine& m, uint32_t playerId) {
    for (NetPlayerRow& row : m.roster)
        if (row.playerId == playerId) return &row;
    return nullptr;
}

NetPlayerRow* findNetPlayerByTransport(NetMachine& m, uint32_t transportId) {
    // A row made without a transport carries id 0, so 0 must match nobody.
    if (!transportId) return nullptr;
    for (NetPlayerRow& row : m.roster)
        if (row.transportId == transportId) return &row;
    return nullptr;
}

bool addNetPlayerRow(NetMachine& m, const NetPlayerRow& row) {
    if (NetPlayerRow* old = findNetPlayer(m, row.playerId)) {
        *old = row;
        return true;
    }
    if (m.roster.size() >= size_t(kMaxNetPlayers)) return false;
    // With ids 10 and 30, a new 20 goes in before 30. nextSessionHost takes the first eligible
    // row, so this order decides who hosts.
    auto at = std::lower_bound(m.roster.begin(), m.roster.end(), uint32_t(row.playerId),
                               [](const NetPlayerRow& r, uint32_t id) { return r.playerId < id; });
    const uint32_t now = getTickMs();
    NetPlayerRow& added = *m.roster.insert(at, row);
    // Silence is measured from these times; stale ones could get a new player dropped at once.
    added.lastHeardMs = added.lastSentMs = now;
    reseatPlayers();
    return true;
}

void removeNetPlayerRow(NetMachine& m, uint32_t playerId) {
    std::erase_if(m.roster, [&](const NetPlayerRow& r) { return r.playerId == playerId; });
    dropResendsFor(m, playerId);
    // A row added later under this id then starts again at command number 1.
    m.commands.received.erase(playerId);
}

void pumpNetworkMessages(NetMachine& m) {
    if (!m.transport) return;
    plat::NetEvent event;
    for (;;) {
        if (!m.transport->receive(event)) {
            // "No messages" ends the pump; a socket that failed stops the program.
            reportTransportError(m.transport->systemError());
            break;
        }
        if (event.kind == plat::NetEventKind::PeerGone) {
            if (NetPlayerRow* row = findNetPlayerByTransport(m, event.from))
                g_netDispatchHooks.playerLeft(m, row->playerId);
            continue;
        }
        if (event.from == m.transport->ownId() || event.bytes.size() > plat::kMaxNetDatagram) continue;
        handleNetPacket(m, event.from, event.bytes.data(), uint32_t(event.bytes.size()));
    }
}
