#include "sim/commands.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "economy/economy_records.h"
#include "engine/log.h"
#include "engine/memory.h"
#include "engine/timing.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/command_table.h"
#include "world/net_session.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

CommandPipelineState g_commands;

namespace {

// Speed factors of the speeds 0..10 (game minutes per ms = factor x 3.2). Single precision as the
// clock's rule states them: 2.1f is a hair under 2.1, so 25 ms at speed 5 make 167 minutes, not 168.
constexpr float kSpeedFactors[11] = {0.0f, 0.3f, 0.6f, 1.0f, 1.7f, 2.1f, 3.0f, 5.0f, 8.0f, 12.0f, 18.0f};

template <typename T> T readField(const uint8_t* bytes, size_t offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

CommandHeader headerOf(const void* record) {
    return readCommand<CommandHeader>(record);
}

bool hasRowSize(const CommandRow& row, uint32_t size) {
    return size >= row.minSize && size <= row.maxSize;
}

int32_t seatCount() {
    return getSeatCount();
}
bool isHost() {
    return g_netHooks.isHost && g_netHooks.isHost();
}

void appendCopy(RecordTable* queue, const void* record, uint32_t size) {
    if (!queue) return;
    void* copy = memAlloc(size);
    std::memcpy(copy, record, size);
    CommandQueueEntry entry{copy};
    if (queue->add(&entry) == 0) memFree(copy);
}

void appendHeld(uint32_t size, const void* batch) {
    if (!g_heldCommandMessages || recordCount(g_heldCommandMessages) >= kMaxHeldBatches) return;
    void* copy = memAlloc(size);
    std::memcpy(copy, batch, size);
    HeldCommandMessage entry{size, copy};
    if (g_heldCommandMessages->add(&entry) == 0) memFree(copy);
}

// A refused peer command is logged by name with its type and size, so a peer speaking another
// version, or a bad record, shows in the log as the command it claimed to be.
void logRefused(const CommandRow& row, const char* why, uint32_t size) {
    logMessage(std::string("Refused command ") + row.name + ": " + why, int32_t(row.type), int32_t(size));
}

// What a peer sent: its type must have a row and its size the row's.
const CommandRow* peerRow(uint32_t type, uint32_t size) {
    const CommandRow* row = findCommandRow(type);
    if (!row) {
        logMessage("Refused a command of unknown type", int32_t(type), int32_t(size));
        return nullptr;
    }
    if (hasRowSize(*row, size)) return row;
    logRefused(*row, "wrong size", size);
    return nullptr;
}

bool acceptedFromPeer(const CommandRow& row, const void* record, uint32_t size) {
    if (!row.acceptFromPeer || row.acceptFromPeer(record)) return true;
    logRefused(row, "bad record", size);
    return false;
}

// The player record seated for a network player, or null.
const Player* seatedPlayer(uint32_t netPlayerId) {
    if (!g_playerTable) return nullptr;
    for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
        const Player* p = getPlayer(id);
        if (p->active && p->netPlayerId == netPlayerId) return p;
    }
    return nullptr;
}

// A client may act only for its own player and that player's company: the company or player named in
// the payload must be the sender's, and so must the owner of a train or station the command changes.
bool actsForSender(uint32_t senderNetPlayerId, const CommandRow& row, const uint8_t* r) {
    if (row.actor == CommandActor::None) return true;
    const Player* sender = seatedPlayer(senderNetPlayerId);
    if (!sender) return false;
    const size_t at = row.actorOffset;
    switch (row.actor) {
    case CommandActor::None:
        return true;
    // Company fields are s8 or u8 ids; both compare as the byte's value.
    case CommandActor::Company:
        return r[at] == (sender->company & 0xFF);
    case CommandActor::Player:
        return r[at] == (sender->id & 0xFF);
    case CommandActor::Train: {
        const uint16_t train = readField<uint16_t>(r, at);
        return isLiveRecord(g_trainTable, train) && uint32_t(getTrain(train)->owner) == sender->company;
    }
    case CommandActor::Station: {
        const uint16_t station = readField<uint16_t>(r, at);
        return isLiveRecord(g_stationTable, station) && getStation(station)->owner == sender->company;
    }
    }
    return false;
}

void runDueCommands() {
    if (g_commands.executing) return;
    g_commands.executing = true;
    holdView();
    while (const GameCommand* command = peekLocalCommand()) {
        if (seatCount() >= 2 && command->time > g_gameState.minuteCounter) break;
        executeGameCommand(command);
        dropFirstLocalCommand();
    }
    releaseView();
    g_commands.executing = false;
}

void runQueuedBody() {
    if (g_commands.gameRunning)
        runDueCommands();
    else if (sessionCommandParts().runSetupCommands)
        sessionCommandParts().runSetupCommands();
}

void storeSerial(uint32_t serial) {
    uint32_t* table = g_commands.receivedSerials;
    int smallest = 0;
    for (int i = 0; i < kReceivedSerialSlots; ++i) {
        if (table[i] == 0) {
            table[i] = serial;
            return;
        }
        if (table[i] < table[smallest]) smallest = i;
    }
    table[smallest] = serial;
}

bool hasSerial(uint32_t serial) {
    for (uint32_t s : g_commands.receivedSerials)
        if (s == serial) return true;
    return false;
}

bool isReady(uint32_t serial) {
    return serial == 0 || hasSerial(serial - 1);
}

// The game speed runs the moment it arrives once the game has started; the rest wait their minute.
bool runsAtOnce(uint32_t type) {
    const CommandRow* row = findCommandRow(type);
    return row && row->runsAtOnce && g_commands.gameStarted;
}

void takeCommand(const uint8_t* record) {
    const CommandHeader header = headerOf(record);
    if (runsAtOnce(header.type))
        executeGameCommand(record);
    else
        appendCopy(g_localCommandQueue, record, header.size);
}

void processBatch(uint32_t size, const uint8_t* batch) {
    const CommandBatchHeader head = readCommand<CommandBatchHeader>(batch);
    const uint32_t serial = head.serial, execTime = head.execTime, release = head.release;
    if (serial != 0) {
        storeSerial(serial);
        if (serial > 1)
            for (uint32_t& s : g_commands.receivedSerials)
                if (s == serial - 1) s = 0;
    }
    if (release != 0) {
        g_commands.releaseLimit = release;
        if (g_commands.awaitingOwnCommand) {
            g_commands.awaitingOwnCommand = false;
            if (release > g_commands.catchUpTime) g_commands.catchUpTime = release;
        }
    }
    uint8_t record[kLargestCommandSize];
    for (uint32_t offset = kBatchHeaderSize; offset + 3 <= size;) {
        const uint8_t type = batch[offset];
        const uint16_t length = readField<uint16_t>(batch, offset + 1);
        // An entry shorter than its own header, or running past the batch, ends the batch.
        if (length < 3 || offset + length > size) break;
        const uint32_t commandSize = length + 9u;
        if (const CommandRow* row = peerRow(type, commandSize)) {
            std::memset(record, 0, sizeof record);
            const CommandHeader header{type, commandSize, execTime};
            std::memcpy(record, &header, kCommandHeaderSize);
            std::memcpy(record + kCommandHeaderSize, batch + offset + 3, length - 3u);
            if (acceptedFromPeer(*row, record, commandSize)) takeCommand(record);
        }
        offset += length;
    }
    g_pacing.forceStep = true;
}

} // namespace

void runGameWithoutScreens() {
    if (seatCount() < 2) g_commands.gameRunning = true;
}

uint32_t commandSizeOfType(uint32_t type) {
    const CommandRow* row = findCommandRow(type);
    return row && row->minSize == row->maxSize ? row->maxSize : 0;
}

bool isValidCommandSize(uint32_t type, uint32_t size) {
    const CommandRow* row = findCommandRow(type);
    return row && hasRowSize(*row, size);
}

// In doubles, in this order and with no contraction: the same bits on every machine. Held at the
// largest i32, as the minute counters it is added to are 32 bits (ten hours of real time at speed 10).
uint32_t msToGameMinutes(uint32_t ms) {
    const uint32_t speed = g_gameState.speed > 10 ? 10 : g_gameState.speed;
    return uint32_t(saturatingToInt32(double(ms) * double(kSpeedFactors[speed]) * 3.2));
}

void initGameCommand(void* record, uint32_t type, uint32_t size) {
    std::memset(record, 0, size);
    auto* header = static_cast<uint8_t*>(record);
    std::memcpy(header + offsetof(CommandHeader, type), &type, sizeof type);
    std::memcpy(header + offsetof(CommandHeader, size), &size, sizeof size);
}

void runOrSendCommandRecord(const void* record) {
    const CommandHeader header = headerOf(record);
    const uint32_t type = header.type, size = header.size;
    if (!isValidCommandSize(type, size)) return;
    if (getNetPlayerCount() >= 2 && isHost()) {
        appendCopy(g_outgoingCommandQueue, record, size);
        flushHostCommandBatch();
        if (!g_commands.running) {
            g_commands.running = true;
            runQueuedBody();
            g_commands.running = false;
        }
        g_commands.catchUpTime = g_commands.lastReleaseTime;
        return;
    }
    if (getNetPlayerCount() >= 2) {
        g_commands.awaitingOwnCommand = true;
        if (g_netHooks.sendToPlayer)
            g_netHooks.sendToPlayer(g_netHooks.hostPlayerId ? g_netHooks.hostPlayerId() : 0,
                                    kNetMessageCommand, record, size);
        return;
    }
    if (runsAtOnce(type))
        executeGameCommand(record);
    else
        appendCopy(g_localCommandQueue, record, size);
    advanceGameClock(0);
}

void runQueuedCommands() {
    if (g_commands.running) return;
    g_commands.running = true;
    runQueuedBody();
    g_commands.running = false;
}

void queueOutgoingCommand(uint32_t senderNetPlayerId, const void* record, uint32_t size) {
    if (!record || size < kCommandHeaderSize) return;
    const auto* r = static_cast<const uint8_t*>(record);
    if (headerOf(record).size != size) return;
    const CommandRow* row = peerRow(headerOf(record).type, size);
    if (!row || !acceptedFromPeer(*row, record, size)) return;
    if (!actsForSender(senderNetPlayerId, *row, r) ||
        (row->acceptFromSender && !row->acceptFromSender(senderNetPlayerId, record))) {
        logRefused(*row, "not the sender's to give", size);
        return;
    }
    appendCopy(g_outgoingCommandQueue, record, size);
    flushHostCommandBatch();
    // Outside a running game the queue carries set-up commands, which the set-up protocol runs.
    runQueuedCommands();
}

void flushHostCommandBatch() {
    if (!isHost() || g_commands.newMapStart) return;
    if (!g_commands.clockStarted && g_commands.gameRunning) return;
    if (seatCount() < 2) return;
    const uint32_t now = getTickMs();
    if (recordCount(g_outgoingCommandQueue) == 0 && now - g_commands.lastFlushTick < 1000) return;

    std::vector<uint8_t> buffer(kBatchBufferStep);
    uint32_t position = kBatchHeaderSize;
    while (CommandQueueEntry* entry = getNthOutgoingCommandEntry(0)) {
        const auto* command = static_cast<const uint8_t*>(entry->command);
        const CommandHeader header = headerOf(command);
        const uint32_t size = header.size;
        const uint32_t entryLength = 3 + (size - kCommandHeaderSize);
        while (position + entryLength > buffer.size())
            buffer.resize(buffer.size() + kBatchBufferStep);
        buffer[position] = static_cast<uint8_t>(header.type);
        const uint16_t length = static_cast<uint16_t>(size - 9);
        std::memcpy(&buffer[position + 1], &length, 2);
        std::memcpy(&buffer[position + 3], command + kCommandHeaderSize, size - kCommandHeaderSize);
        position += entryLength;
        deleteOutgoingCommandEntry(g_outgoingCommandQueue->firstId());
    }
    g_commands.lastFlushTick = now;
    const uint32_t serial = ++g_commands.batchSerial;
    uint32_t execTime = 0, release = 0;
    if (!g_commands.clockStarted) {
        g_commands.lastReleaseTime = 0;
        g_commands.catchUpTime = 0;
    } else {
        // A host that has released nothing yet (the clock just started, or it took the host's part)
        // runs its first batch at the release limit it holds: a minute no machine has passed yet. At
        // 0 every machine would run it at once, each at the minute its own clock stands at.
        execTime = g_commands.lastReleaseTime ? g_commands.lastReleaseTime : getCommandTime();
        uint32_t r = g_gameState.minuteCounter + msToGameMinutes(2000) + 1;
        if (g_commands.afterHostChange) {
            g_commands.afterHostChange = false;
            r += msToGameMinutes(8000);
            const uint32_t b = g_commands.releaseLimit ? g_commands.releaseLimit : g_gameState.minuteCounter;
            if (r <= b + 1) r = b + 1;
        }
        release = r > g_commands.lastReleaseTime ? r : g_commands.lastReleaseTime;
        g_commands.lastReleaseTime = release;
    }
    const CommandBatchHeader head{serial, execTime, release};
    std::memcpy(buffer.data(), &head, sizeof head);
    if (g_netHooks.sendToAll) g_netHooks.sendToAll(kNetMessageBatch, buffer.data(), position);
    receiveCommandMessage(position, buffer.data());
}

void receiveCommandMessage(uint32_t size, const void* batch) {
    if (!batch || size < kBatchHeaderSize) return;
    const auto* bytes = static_cast<const uint8_t*>(batch);
    if (isReady(readCommand<CommandBatchHeader>(bytes).serial))
        processBatch(size, bytes);
    else
        appendHeld(size, batch);
    for (bool found = true; found;) {
        found = false;
        for (int32_t n = 0; HeldCommandMessage* held = getNthHeldCommandMessage(n); ++n) {
            const auto* data = static_cast<const uint8_t*>(held->message);
            if (!isReady(readCommand<CommandBatchHeader>(data).serial)) continue;
            const uint32_t id = g_heldCommandMessages->idAtPosition(n);
            std::vector<uint8_t> copy(data, data + held->size);
            deleteHeldCommandMessage(id);
            processBatch(static_cast<uint32_t>(copy.size()), copy.data());
            found = true;
            break;
        }
    }
}

void rememberReceivedSerial(uint32_t serial) {
    // A joiner's batches start after the roster's serial, whatever a session before left here.
    clearReceivedSerialTable();
    storeSerial(serial);
}

void clearReceivedSerialTable() {
    std::memset(g_commands.receivedSerials, 0, sizeof g_commands.receivedSerials);
}

uint32_t getCommandTime() {
    return g_commands.releaseLimit ? g_commands.releaseLimit : g_gameState.minuteCounter;
}

void setCommandTimeOverride(uint32_t minute) {
    g_commands.releaseLimit = minute;
}

const GameCommand* peekLocalCommand() {
    CommandQueueEntry* entry = getNthLocalCommandEntry(0);
    return entry ? static_cast<const GameCommand*>(entry->command) : nullptr;
}

void dropFirstLocalCommand() {
    if (g_localCommandQueue && g_localCommandQueue->firstId())
        deleteLocalCommandEntry(g_localCommandQueue->firstId());
}

uint32_t nextLocalCommandTime() {
    const GameCommand* first = peekLocalCommand();
    if (!first) return 0;
    if (seatCount() < 2) return g_gameState.minuteCounter;
    return first->time;
}

void executeGameCommand(const void* record) {
    const CommandHeader header = headerOf(record);
    holdView();
    // A type no subsystem has a row for changes nothing.
    if (const CommandRow* row = findCommandRow(header.type); row && hasRowSize(*row, header.size))
        row->run(record);
    releaseView();
    if (g_simWatch.commandExecuted) g_simWatch.commandExecuted(static_cast<const GameCommand*>(record));
}

void resetCommandState() {
    g_commands = {};
    g_netHooks.sendToPlayer = nullptr;
    g_netHooks.sendToAll = nullptr;
    g_netHooks.isHost = nullptr;
    g_netHooks.hostPlayerId = nullptr;
    g_netHooks.companyOfNetPlayer = nullptr;
    g_simWatch.commandExecuted = nullptr;
}
