// Game commands: every change to the shared world is a command record, run at once when playing alone
// and, in a network game, carried through the host's numbered batches so that every machine runs it
// at the same game minute.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/hooks.h"
#include "world/command_record.h"

#pragma pack(push, 1)
struct GameCommand {
    uint32_t type; // 1..47
    uint32_t size; // whole record, 12 + payload
    uint32_t time; // game minute at which it runs; 0 until a batch stamps it
    uint8_t payload[1];
};
#pragma pack(pop)

// The record size of a type; 0 for a type outside 1..47. The set-up types 2..9 have sizes of their
// own (13..194), so their bound is a range.
uint32_t commandSizeOfType(uint32_t type);
// True when a record of this type may have this size.
bool isValidCommandSize(uint32_t type, uint32_t size);

// The name of a type's row ("Bulldoze"), for logs and reports; "unknown" for a type without one.
const char* commandName(uint32_t type);

// A raw record: zeroed, then its type and size set. Senders post typed values instead (below); this
// stays for records whose type and size come from elsewhere.
void initGameCommand(void* record, uint32_t type, uint32_t size);
// Records are submitted with submitGameCommand or postCommand (world/command_record.h).
// The pipeline's entry behind submitGameCommand: run at once when playing alone, else sent through the
// host's batches.
void runOrSendCommandRecord(const void* record);
// Outside a running game the queue carries set-up commands: the set-up pass the session hands over
// (sim/command_table.h) runs them.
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

// A new world with no screens to show it: a lone seat's game runs, as it does once the main map shows.
void runGameWithoutScreens();

// Game minutes that a span of real time is worth at the current speed.
uint32_t msToGameMinutes(uint32_t ms);

// The network layer as the pipeline needs it is g_netHooks (engine/hooks.h): unset, this machine plays alone.
constexpr uint32_t kNetMessageCommand = 7;
constexpr uint32_t kNetMessageBatch = 8;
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
