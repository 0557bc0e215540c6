// Least behaviour of the multiplayer calls: a game that is not networked. Replaced by src/net.
#include "core/services/net.h"

GameSetupRecord g_gameSetup{};
uint32_t g_netSessionOpen;

bool isNetSessionOpen() {
    return g_netSessionOpen != 0;
}

int32_t g_netPlayerCount;

int32_t getNetPlayerCount() {
    return g_netPlayerCount;
}
std::vector<NetPlayerRow> g_netPlayerRows;
uint32_t g_ownNetPlayerId;

// With three rows, n = 3 gives the last one, while 0 and 4 give null. The pointer leads into
// g_netPlayerRows and dies when that vector reallocates.
NetPlayerRow* getNetPlayerByIndex(int32_t n) {
    return n >= 1 && size_t(n) <= g_netPlayerRows.size() ? &g_netPlayerRows[size_t(n) - 1] : nullptr;
}
// Searches in roster order, so the first row wins if an id occurs twice.
NetPlayerRow* findNetPlayerById(uint32_t playerId) {
    for (NetPlayerRow& row : g_netPlayerRows)
        if (row.playerId == playerId) return &row;
    return nullptr;
}
uint32_t getOwnNetPlayerId() {
    return g_ownNetPlayerId;
}

uint32_t g_desyncDetected;

void sendSyncCheck() {}
double getNetRosterSeed(int32_t) {
    return 0.0;
}
