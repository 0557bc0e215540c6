// What the world core asks of the multiplayer layer. Until it lands they answer as a game that is not
// networked: no rows, no own id, a single seat.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct NetPlayerRow {
    uint32_t playerId;
    uint32_t words[8];
    uint32_t identity; // tenth u32
    char name[32];
};

// The new-game and multiplayer set-up record. The field positions are ours until the set-up screen
// lays the record out.
struct GameSetupRecord {
    uint32_t seed;
    uint8_t difficulty; // bits 0-2 and 3-5
    uint16_t startYear;
    uint8_t body7[43];
    uint8_t flags50; // bit 6 sandbox
    uint8_t body51[131];
};
#pragma pack(pop)
static_assert(sizeof(GameSetupRecord) == 182);

extern GameSetupRecord g_gameSetup;
// 1 while a network session is open; the record tables ask it through the engine's hook.
extern uint32_t g_netSessionOpen;
bool isNetSessionOpen();

// Players of the open session; 0 alone. The session layer keeps it (the in-process loopback of the
// command tests sets it until that layer exists).
extern int32_t g_netPlayerCount;
int32_t getNetPlayerCount();
NetPlayerRow* getNetPlayerByIndex(int32_t n);
uint32_t getOwnNetPlayerId();

// The desync check sent at each day change.
void sendSyncCheck();
// Set by the host's comparison of the sync reports on a mismatch; the reseed command clears it.
extern uint32_t g_desyncDetected;
// The double-precision seed value of a seat of the session roster (the day-change reseed reads seat 0).
double getNetRosterSeed(int32_t seat);
