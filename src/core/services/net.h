// What the world core asks of the multiplayer layer. Until it lands they answer as a game that is not
// networked: no rows, no own id, a single seat.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/net_records.h"

// Replaced by src/net: the session roster, the set-up record, the desync check.
#pragma pack(push, 1)

// The new-game and multiplayer set-up record, laid out as the set-up screen keeps it.
struct GameSetupRecord {
    uint8_t computerPlayers;
    uint8_t gameType; // 0-4
    char name[31];
    uint8_t savedGame;
    uint16_t startYear; // copied from the chosen world's header
    uint32_t worldFileId;
    uint8_t playerLimits[6];
    uint32_t seed;
    uint8_t difficulty; // bits 0-2 and 3-5; bit 6 sandbox
    uint8_t unused51;
    uint8_t percentages[2];
    uint8_t slots[32][4];
};
#pragma pack(pop)
static_assert(sizeof(GameSetupRecord) == 182);
static_assert(offsetof(GameSetupRecord, startYear) == 34 && offsetof(GameSetupRecord, seed) == 46 &&
              offsetof(GameSetupRecord, difficulty) == 50);

extern GameSetupRecord g_gameSetup;
// 1 while a network session is open; the record tables ask it through the engine's hook.
extern uint32_t g_netSessionOpen;
bool isNetSessionOpen();

// Players of the open session; 0 alone. The session layer keeps it (the in-process loopback of the
// command tests sets it until that layer exists).
extern int32_t g_netPlayerCount;
// The rows of the session's players and this machine's network player id, kept the same way.
extern std::vector<NetPlayerRow> g_netPlayerRows;
extern uint32_t g_ownNetPlayerId;
int32_t getNetPlayerCount();
// n counts from 1.
NetPlayerRow* getNetPlayerByIndex(int32_t n);
// The row of that network player, null when none.
NetPlayerRow* findNetPlayerById(uint32_t playerId);
uint32_t getOwnNetPlayerId();

// The desync check sent at each day change.
void sendSyncCheck();
// Set by the host's comparison of the sync reports on a mismatch; the reseed command clears it.
extern uint32_t g_desyncDetected;
// The double-precision seed value of a seat of the session roster (the day-change reseed reads seat 0).
double getNetRosterSeed(int32_t seat);
