/*
 * Answers the game's session questions and carries its sends, using the roster, ids and message
 * layer of one machine. installNetHooks stores that machine in g_machine and points the hook
 * tables at the small functions here, which take no machine argument and read the pointer at each
 * call. All but the open test and the company lookup dereference it unchecked, so they may run
 * only while a machine is installed.
 */
#include "net/net_hooks.h"

#include "economy/economy_records.h"
#include "engine/hooks.h"
#include "net/dispatch.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/sync_check.h"
#include "sim/commands.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>

namespace {
NetMachine* g_machine;

bool sessionOpen() {
    return g_machine != nullptr;
}
int32_t minimumVersion() {
    // With nobody else in the roster this program's own version stands; otherwise the lowest row
    // decides, so versions 120 and 118 give 118.
    if (g_machine->roster.size() < 2) return int32_t(kNetProgramVersion);
    int32_t lowest = 999999;
    for (const NetPlayerRow& row : g_machine->roster)
        lowest = std::min(lowest, int32_t(row.version));
    return lowest;
}
void sendToPlayer(uint32_t playerId, uint32_t type, const void* data, uint32_t size) {
    if (type == kNetMessageCommand) return sendGameCommand(*g_machine, playerId, data, size);
    sendNetMessage(*g_machine, uint8_t(type), playerId, data, size);
}
void sendToAll(uint32_t type, const void* data, uint32_t size) {
    sendNetMessage(*g_machine, uint8_t(type), kNetAllPlayers, data, size);
}
bool isHost() {
    // Both ids are 0 before a session is hosted or joined; without the first test, 0 == 0 would
    // make such a machine the host.
    return g_machine->ownPlayerId && g_machine->hostPlayerId == g_machine->ownPlayerId;
}
uint32_t hostPlayerId() {
    return g_machine->hostPlayerId;
}
// The company of the player seated for that network player; 0 for none.
uint32_t companyOfNetPlayer(uint32_t playerId) {
    if (!g_playerTable) return 0;
    for (uint32_t id = g_playerTable->firstId(); id; id = g_playerTable->nextId(id)) {
        const Player* p = getPlayer(id);
        if (p->active && p->netPlayerId == playerId) return p->company;
    }
    return 0;
}

int32_t playerCount() {
    return int32_t(g_machine->roster.size());
}
NetPlayerRow* playerByIndex(int32_t n) {
    // n counts from 1: with three rows, 3 gives roster[2], while 0 and 4 give null. The pointer
    // leads into the vector, so adding or removing rows can invalidate it.
    return n >= 1 && size_t(n) <= g_machine->roster.size() ? &g_machine->roster[size_t(n) - 1] : nullptr;
}
NetPlayerRow* playerById(uint32_t playerId) {
    return findNetPlayer(*g_machine, playerId);
}
uint32_t ownPlayerId() {
    return g_machine->ownPlayerId;
}
void syncCheck() {
    sendSyncCheck(*g_machine);
}
void waitForAcks() {
    waitForAllPlayersAck(*g_machine);
}
} // namespace

NetMachine* installedNetMachine() {
    return g_machine;
}

void installNetHooks(NetMachine* m) {
    g_machine = m;
    // Alone the game's own answer (no session) stands.
    g_netHooks.sessionOpen = m ? sessionOpen : isNetSessionOpen;
    // Without a machine these hooks become null, unlike sessionOpen, which keeps a function to
    // call.
    g_netHooks.sessionMinimumVersion = m ? minimumVersion : nullptr;
    g_netHooks.sendToPlayer = m ? sendToPlayer : nullptr;
    g_netHooks.sendToAll = m ? sendToAll : nullptr;
    g_netHooks.isHost = m ? isHost : nullptr;
    g_netHooks.hostPlayerId = m ? hostPlayerId : nullptr;
    g_netHooks.companyOfNetPlayer = m ? companyOfNetPlayer : nullptr;
    g_netSessionHooks.isNetSessionOpen = m ? sessionOpen : nullptr;
    g_netSessionHooks.getNetPlayerCount = m ? playerCount : nullptr;
    g_netSessionHooks.getNetPlayerByIndex = m ? playerByIndex : nullptr;
    g_netSessionHooks.findNetPlayerById = m ? playerById : nullptr;
    g_netSessionHooks.getOwnNetPlayerId = m ? ownPlayerId : nullptr;
    g_netSessionHooks.sendSyncCheck = m ? syncCheck : nullptr;
    g_worldScreenHooks.waitForAllPlayersAck = m ? waitForAcks : nullptr;
}
