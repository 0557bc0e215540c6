// The session calls: through the session layer's hooks, else from the plain values of a game that is
// not networked.
#include "world/net_session.h"

// Every function tests its own hook at each call, so the hook table may be filled in part, and
// hooked answers then stand beside plain ones. The plain values do not follow one another: the
// player count is not taken from the rows, so code that sets one must set the other to match.
NetSessionHooks g_netSessionHooks;
GameSetupRecord g_gameSetup{};
uint32_t g_netSessionOpen;
int32_t g_netPlayerCount;
std::vector<NetPlayerRow> g_netPlayerRows;
uint32_t g_ownNetPlayerId;
uint32_t g_desyncDetected;

bool isNetSessionOpen() {
    if (g_netSessionHooks.isNetSessionOpen) return g_netSessionHooks.isNetSessionOpen();
    return g_netSessionOpen != 0;
}
int32_t getNetPlayerCount() {
    if (g_netSessionHooks.getNetPlayerCount) return g_netSessionHooks.getNetPlayerCount();
    return g_netPlayerCount;
}
NetPlayerRow* getNetPlayerByIndex(int32_t n) {
    if (g_netSessionHooks.getNetPlayerByIndex) return g_netSessionHooks.getNetPlayerByIndex(n);
    // The lower bound is tested before the cast, so a negative n gives null instead of wrapping.
    // The pointer reaches into the vector and dies when that reallocates.
    return n >= 1 && size_t(n) <= g_netPlayerRows.size() ? &g_netPlayerRows[size_t(n) - 1] : nullptr;
}
NetPlayerRow* findNetPlayerById(uint32_t playerId) {
    if (g_netSessionHooks.findNetPlayerById) return g_netSessionHooks.findNetPlayerById(playerId);
    for (NetPlayerRow& row : g_netPlayerRows)
        if (row.playerId == playerId) return &row;
    return nullptr;
}
uint32_t getOwnNetPlayerId() {
    if (g_netSessionHooks.getOwnNetPlayerId) return g_netSessionHooks.getOwnNetPlayerId();
    return g_ownNetPlayerId;
}
void sendSyncCheck() {
    if (g_netSessionHooks.sendSyncCheck) g_netSessionHooks.sendSyncCheck();
}
double getNetRosterSeed(int32_t seat) {
    return g_netSessionHooks.getNetRosterSeed ? g_netSessionHooks.getNetRosterSeed(seat) : 0.0;
}
