// The session's wire records: a player row is the body of a join and the rows of a roster, a session
// row is part of a roster. Little-endian, packed, read from peers only after the checks in dispatch.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t kNetAllPlayers = 0x7FFFFFCFu;
constexpr uint32_t kNetUnknownPlayer = 0xFFFFFFFFu;
constexpr int kMaxNetPlayers = 32;
constexpr uint32_t kNetRowMagic = 9001;
constexpr uint32_t kNetProgramVersion = 9012;

enum NetPlayerFlag : uint8_t {
    kNetReady = 1,
    kNetFileReported = 2,
    kNetHasFile = 4,
    kNetAcknowledged = 8,
    kNetFileSent = 16,
};

#pragma pack(push, 1)
struct NetPlayerRow {
    uint32_t playerId;
    uint32_t transportId; // the machine's DirectPlay-style id in the session
    uint32_t magic;       // 9001
    uint32_t version;     // 9012
    uint32_t roundTripMs;
    // Local times of the machine holding the row; meaningless on the wire (zeroed on receipt).
    uint32_t pingSentMs;
    uint32_t lastHeardMs;
    uint32_t lastSentMs;
    uint32_t areYouThereMs;
    uint32_t identity; // the installation id
    uint16_t memoryMb;
    uint8_t flags;
    // The options record's player profile (its bytes 128..411), name first.
    char name[31];
    uint8_t portrait;
    uint8_t profile160;
    char profileText[251];
};
struct NetSessionRow {
    uint32_t sessionId;
    uint32_t hostPlayerId;
    uint32_t zero8;
    uint8_t instance[16];
    uint8_t application[16];
    uint32_t players;
    char name[30];
    char nameEnd; // 0
};
#pragma pack(pop)
static_assert(sizeof(NetPlayerRow) == 327);
static_assert(offsetof(NetPlayerRow, identity) == 36 && offsetof(NetPlayerRow, memoryMb) == 40 &&
              offsetof(NetPlayerRow, flags) == 42 && offsetof(NetPlayerRow, name) == 43);
static_assert(sizeof(NetSessionRow) == 79);
static_assert(offsetof(NetSessionRow, instance) == 12 && offsetof(NetSessionRow, application) == 28 &&
              offsetof(NetSessionRow, players) == 44 && offsetof(NetSessionRow, name) == 48);
constexpr size_t kNetProfileOffset = 43;
constexpr size_t kNetProfileSize = 284;
