// Least behaviour of the multiplayer calls: a game that is not networked.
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
NetPlayerRow* getNetPlayerByIndex(int32_t) {
    return nullptr;
}
uint32_t getOwnNetPlayerId() {
    return 0;
}

uint32_t g_desyncDetected;

void sendSyncCheck() {}
double getNetRosterSeed(int32_t) {
    return 0.0;
}
