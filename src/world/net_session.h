// What the world and the simulation ask of the network session: the set-up record, the session roster,
// the desync check. The session layer (src/net) fills the hooks when it keeps the roster; a member left
// null answers from the plain values below, which are those of a game that is not networked (no rows, no
// own id, a single seat) unless a test's in-process loopback sets them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/net_records.h"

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

struct NetSessionHooks {
    bool (*isNetSessionOpen)() = nullptr;
    int32_t (*getNetPlayerCount)() = nullptr;
    NetPlayerRow* (*getNetPlayerByIndex)(int32_t n) = nullptr;
    NetPlayerRow* (*findNetPlayerById)(uint32_t playerId) = nullptr;
    uint32_t (*getOwnNetPlayerId)() = nullptr;
    void (*sendSyncCheck)() = nullptr;
    double (*getNetRosterSeed)(int32_t seat) = nullptr;
};
extern NetSessionHooks g_netSessionHooks;

// 1 while a network session is open; the record tables ask it through the engine's hook.
extern uint32_t g_netSessionOpen;
bool isNetSessionOpen();

// Players of the open session; 0 alone.
extern int32_t g_netPlayerCount;
// The rows of the session's players and this machine's network player id.
extern std::vector<NetPlayerRow> g_netPlayerRows;
extern uint32_t g_ownNetPlayerId;
int32_t getNetPlayerCount();
// n counts from 1.
NetPlayerRow* getNetPlayerByIndex(int32_t n);
// The row of that network player, null when none.
NetPlayerRow* findNetPlayerById(uint32_t playerId);
uint32_t getOwnNetPlayerId();

// The desync check sent at each day change; nothing to send alone.
void sendSyncCheck();
// Set by the host's comparison of the sync reports on a mismatch; the reseed command clears it.
extern uint32_t g_desyncDetected;
// The double-precision seed value of a seat of the session roster (the day-change reseed reads seat 0).
double getNetRosterSeed(int32_t seat);
