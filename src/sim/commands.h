// Game commands: every change to the shared world is a command record, run at once when playing alone
// and, in a network game, carried through the host's numbered batches so that every machine runs it
// at the same game minute.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/command_payloads.h"
#include "engine/hooks.h"

#pragma pack(push, 1)
struct GameCommand {
    uint32_t type; // 1..47
    uint32_t size; // whole record, 12 + payload
    uint32_t time; // game minute at which it runs; 0 until a batch stamps it
    uint8_t payload[1];
};
#pragma pack(pop)
constexpr uint32_t kCommandHeaderSize = 12;
constexpr uint32_t kCommandTypeCount = 47;
constexpr uint32_t kLargestCommandSize = 194;

enum GameCommandType : uint32_t {
    RemovePlayer = 1,
    Bulldoze = 10,
    SetGameSpeed = 11,
    AdjustCompanyCash = 12,
    AdjustPlayerCash = 13,
    TradeShares = 14,
    ResignChairman = 15,
    HireManager = 16,
    ChangeShares = 17,
    SetDividend = 18,
    DeclareBankruptcy = 19,
    IssueBond = 20,
    RepayBond = 21,
    LayTrack = 22,
    PlaceBuilding = 23,
    ImproveStation = 24,
    BuyTrain = 25,
    SetNextStop = 26,
    SetStopOptionHigh = 27,
    SetStopCargo = 28,
    InsertStop = 29,
    RemoveStop = 30,
    DeleteTrain = 31,
    ReplaceEngine = 32,
    SetRunSetting = 33,
    ProposeToCompany = 34,
    ProposalAnswer = 35,
    OpenShareholderVote = 36,
    CastVote = 37,
    FoundCompany = 38,
    RenameCompany = 39,
    RenameStation = 40,
    SetRunSettingGate = 41,
    BuyTerritoryRights = 42,
    ReseedRandom = 43,
    ReleaseTrain = 44,
    IndustryTrade = 45,
    TakeOverCompany = 46,
    SetStopOptionMid = 47,
};

// The record size of a type; 0 for a type outside 1..47. The set-up types 2..9 have sizes of their
// own (13..194), so their bound is a range.
uint32_t commandSizeOfType(uint32_t type);
// True when a record of this type may have this size.
bool isValidCommandSize(uint32_t type, uint32_t size);

void initGameCommand(void* record, uint32_t type, uint32_t size);
void submitGameCommand(const void* record);
void runQueuedCommands();
// Host side of network message 7: a client's command, refused unless it acts for that client's own
// player and company.
void queueOutgoingCommand(uint32_t senderNetPlayerId, const void* record, uint32_t size);
void flushHostCommandBatch();
void receiveCommandMessage(uint32_t size, const void* batch);
void rememberReceivedSerial(uint32_t serial);
void clearReceivedSerialTable();
uint32_t getCommandTime();
void setCommandTimeOverride(uint32_t minute);
uint32_t nextLocalCommandTime();
const GameCommand* peekLocalCommand();
void dropFirstLocalCommand();
void executeGameCommand(const void* record);

// Game minutes that a span of real time is worth at the current speed.
uint32_t msToGameMinutes(uint32_t ms);

// The network layer as the pipeline needs it is g_netHooks (engine/hooks.h): unset, this machine plays alone.
constexpr uint32_t kNetMessageCommand = 7;
constexpr uint32_t kNetMessageBatch = 8;
constexpr uint32_t kBroadcastPlayerId = 0xFFFFFFFFu;
constexpr uint32_t kBatchHeaderSize = 12;
// Network message 8 opens with this; its entries follow (u8 type, u16 length = 3 + payload, payload).
struct CommandBatchHeader {
    uint32_t serial;   // 0: not numbered
    uint32_t execTime; // the game minute its commands run at
    uint32_t release;  // the limit the clock may run to; 0: unchanged
};
static_assert(sizeof(CommandBatchHeader) == kBatchHeaderSize);
constexpr uint32_t kBatchBufferStep = 5000;
constexpr int kReceivedSerialSlots = 100;
// Held batches beyond this are refused: a peer cannot make us hold without bound.
constexpr int32_t kMaxHeldBatches = 1000;

struct CommandPipelineState {
    uint32_t receivedSerials[kReceivedSerialSlots];
    uint32_t batchSerial;
    uint32_t lastReleaseTime;
    uint32_t lastFlushTick;
    uint32_t releaseLimit;
    uint32_t catchUpTime;
    bool awaitingOwnCommand;
    bool afterHostChange;
    bool running;
    bool executing;
    bool gameRunning;
    bool gameStarted;
    bool clockStarted;
    bool newMapStart;
};
extern CommandPipelineState g_commands;


void resetCommandState();
