#include "net/net_hooks.h"

#include "engine/hooks.h"
#include "net/dispatch.h"
#include "net/net_machine.h"
#include "sim/commands.h"

#include <algorithm>

namespace {
NetMachine* g_machine;

bool sessionOpen() {
    return g_machine != nullptr;
}
int32_t minimumVersion() {
    int32_t lowest = int32_t(kNetProgramVersion);
    for (const NetPlayerRow& row : g_machine->roster) lowest = std::min(lowest, int32_t(row.version));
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
    return g_machine->ownPlayerId && g_machine->hostPlayerId == g_machine->ownPlayerId;
}
uint32_t hostPlayerId() {
    return g_machine->hostPlayerId;
}
} // namespace

void installNetHooks(NetMachine* m) {
    g_machine = m;
    g_netHooks.sessionOpen = m ? sessionOpen : nullptr;
    g_netHooks.sessionMinimumVersion = m ? minimumVersion : nullptr;
    g_netHooks.sendToPlayer = m ? sendToPlayer : nullptr;
    g_netHooks.sendToAll = m ? sendToAll : nullptr;
    g_netHooks.isHost = m ? isHost : nullptr;
    g_netHooks.hostPlayerId = m ? hostPlayerId : nullptr;
}
