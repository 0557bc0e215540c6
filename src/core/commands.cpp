/*
 * Carries game commands, byte records with a 12-byte header of type, size and time, from the place
 * that submits them to the switch that executes them. With fewer than two network players a record
 * goes to the local queue; a client sends it to the host, and the host packs queued records into
 * numbered batches that it sends out and also feeds to its own receiver. Receivers take batches in
 * serial order, holding early ones back, and stamp each command with the batch's execution minute.
 * The local queue then runs strictly from the front. g_commands holds the shared serials, release
 * times and re-entry flags.
 */
#include "core/commands.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/game_rules.h"
#include "core/main_loop.h"
#include "core/records/economy.h"
#include "core/services/net.h"
#include "core/services/railway.h"
#include "core/services/world_screens.h"
#include "core/world.h"
#include "core/world_tables.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/memory.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "ui/screen_update.h"

// The hooks used here are tested before each call, so an empty set is valid: isHost then answers
// false and nothing is sent.
CommandNetHooks g_commandNet;
// Two separate flags guard against re-entry: running covers a whole queue run, executing only the
// loop in runDueCommands, which queueOutgoingCommand also enters directly.
CommandPipelineState g_commands;
// Called at the end of executeGameCommand, after the screen update; null means nobody listens.
CommandExecutedHook g_commandExecutedHook;

namespace {

// Record sizes by type; the set-up types 2..9 are sized by their own records.
constexpr uint32_t kCommandSizes[kCommandTypeCount + 1] = {0,
                                                           sizeof(RemovePlayerCommand),
                                                           0,
                                                           0,
                                                           0,
                                                           0,
                                                           0,
                                                           0,
                                                           0,
                                                           0,
                                                           sizeof(BulldozeCommand),
                                                           sizeof(SetGameSpeedCommand),
                                                           sizeof(AdjustCompanyCashCommand),
                                                           sizeof(AdjustPlayerCashCommand),
                                                           sizeof(TradeSharesCommand),
                                                           sizeof(ResignChairmanCommand),
                                                           sizeof(HireManagerCommand),
                                                           sizeof(ChangeSharesCommand),
                                                           sizeof(SetDividendCommand),
                                                           sizeof(HalveBondsCommand),
                                                           sizeof(IssueBondCommand),
                                                           sizeof(RepayBondCommand),
                                                           sizeof(LayTrackCommand),
                                                           sizeof(PlaceBuildingCommand),
                                                           sizeof(ImproveStationCommand),
                                                           sizeof(BuyTrainCommand),
                                                           sizeof(SetNextStopCommand),
                                                           sizeof(SetStopOptionHighCommand),
                                                           sizeof(SetStopCargoCommand),
                                                           sizeof(InsertStopCommand),
                                                           sizeof(RemoveStopCommand),
                                                           sizeof(DeleteTrainCommand),
                                                           sizeof(ReplaceEngineCommand),
                                                           sizeof(SetRunSettingCommand),
                                                           sizeof(ProposeToCompanyCommand),
                                                           sizeof(ProposalAnswerCommand),
                                                           sizeof(OpenShareholderVoteCommand),
                                                           sizeof(CastVoteCommand),
                                                           sizeof(FoundCompanyCommand),
                                                           sizeof(RenameCompanyCommand),
                                                           sizeof(RenameStationCommand),
                                                           sizeof(SetRunSettingGateCommand),
                                                           sizeof(BuyTerritoryRightsCommand),
                                                           sizeof(ReseedRandomCommand),
                                                           sizeof(MarkTrainEditedCommand),
                                                           sizeof(IndustryTradeCommand),
                                                           sizeof(TakeOverCompanyCommand),
                                                           sizeof(SetStopOptionMidCommand)};
// The 12-byte header and at least one byte of payload.
constexpr uint32_t kSetupMinSize = 13;

// Speed factors of the speeds 0..10, as tenths (game minutes per ms = factor x 3.2).
constexpr uint32_t kSpeedTenths[11] = {0, 3, 6, 10, 17, 21, 30, 50, 80, 120, 180};

// Copies the bytes out because payload fields need not be aligned: a 32-bit value can start at
// offset 13. The caller must know that offset plus the field's size lies inside the record.
template <typename T> T readField(const uint8_t* record, size_t offset) {
    T v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

int32_t seatCount() {
    return getSeatCount();
}
bool isHost() {
    return g_commandNet.isHost && g_commandNet.isHost();
}

// The queue entry holds a heap copy, so the caller may reuse or drop its record at once. If the
// table refuses the entry, the copy is freed here, since no entry would own it.
void appendCopy(RecordTable* queue, const void* record, uint32_t size) {
    if (!queue) return;
    void* copy = memAlloc(size);
    std::memcpy(copy, record, size);
    CommandQueueEntry entry{copy};
    if (queue->add(&entry) == 0) memFree(copy);
}

// Keeps a batch that came before its predecessor. Once kMaxHeldBatches are waiting, a further one
// is dropped without notice.
void appendHeld(uint32_t size, const void* batch) {
    if (!g_heldCommandMessages || recordCount(g_heldCommandMessages) >= kMaxHeldBatches) return;
    void* copy = memAlloc(size);
    std::memcpy(copy, batch, size);
    HeldCommandMessage entry{size, copy};
    if (g_heldCommandMessages->add(&entry) == 0) memFree(copy);
}

// Types 12 and 13 make money out of nothing; no part of the program builds them, so none may arrive.
bool isAcceptedFromPeer(uint32_t type) {
    return type != AdjustCompanyCash && type != AdjustPlayerCash;
}

// The player record seated for a network player, or null.
const Player* seatedPlayer(uint32_t netPlayerId) {
    // Walks the table by id and takes the first active match; inactive records are passed over
    // even when they carry the same network id.
    if (!g_playerTable) return nullptr;
    for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
        const Player* p = getPlayer(id);
        if (p->active && p->netPlayerId == netPlayerId) return p;
    }
    return nullptr;
}

// A client may act only for its own player and that player's company: the company or player named in
// the payload must be the sender's, and so must the owner of a train or station the command changes.
bool actsForSender(uint32_t senderNetPlayerId, const uint8_t* r) {
    // Minus one means the type has no such field. The switch sets one offset at most, counted from
    // the start of the record, so 12 is the first payload byte.
    int32_t companyOffset = -1, playerOffset = -1, trainOffset = -1, stationOffset = -1;
    switch (readField<uint32_t>(r, 0)) {
    case Bulldoze:
    case HireManager:
    case ChangeShares:
    case SetDividend:
    case HalveBonds:
    case IssueBond:
    case RepayBond:
    case LayTrack:
    case PlaceBuilding:
    case BuyTrain:
    case IndustryTrade:
        companyOffset = 12;
        break;
    case ProposeToCompany:
    case BuyTerritoryRights:
        companyOffset = 12;
        break;
    case TradeShares:
    case ResignChairman:
    case TakeOverCompany:
        playerOffset = 12;
        break;
    case ProposalAnswer:
    case CastVote:
        playerOffset = 16;
        break;
    case OpenShareholderVote:
        playerOffset = 13;
        break;
    case SetNextStop:
    case SetStopOptionHigh:
    case SetStopCargo:
    case InsertStop:
    case RemoveStop:
    case DeleteTrain:
    case ReplaceEngine:
    case SetRunSetting:
    case SetRunSettingGate:
    case MarkTrainEdited:
    case SetStopOptionMid:
        trainOffset = 12;
        break;
    case ImproveStation:
    case RenameStation:
        stationOffset = 12;
        break;
    default:
        return true;
    }
    const Player* sender = seatedPlayer(senderNetPlayerId);
    // A network id without an active seat owns nothing, so its commands on companies, players,
    // trains and stations are refused.
    if (!sender) return false;
    // Company fields are s8 or u8 ids; both compare as the byte's value.
    if (companyOffset >= 0 && r[companyOffset] != (sender->company & 0xFF)) return false;
    if (playerOffset >= 0 && r[playerOffset] != (sender->id & 0xFF)) return false;
    if (trainOffset >= 0) {
        // The id is read from the peer's record, so the live check has to come before getTrain;
        // only then is the owner compared.
        const uint16_t train = readField<uint16_t>(r, size_t(trainOffset));
        if (!isLiveRecord(g_trainTable, train) || uint32_t(getTrain(train)->owner) != sender->company)
            return false;
    }
    if (stationOffset >= 0) {
        const uint16_t station = readField<uint16_t>(r, size_t(stationOffset));
        if (!isLiveRecord(g_stationTable, station) || getStation(station)->owner != sender->company)
            return false;
    }
    return true;
}

void runDueCommands() {
    // Executing a command can lead back here, for instance by submitting another. The nested call
    // returns at once and the outer loop picks up whatever was added.
    if (g_commands.executing) return;
    g_commands.executing = true;
    ++g_refreshSuspended;
    while (const GameCommand* command = peekLocalCommand()) {
        // With two or more seats the first command that is not yet due stops the loop, even if a
        // later one were due, so the queue order holds. With fewer seats the time is ignored and
        // the queue is emptied.
        if (seatCount() >= 2 && command->time > g_gameState.minuteCounter) break;
        // Executed before it is dropped, because the pointer leads into the queue's own copy,
        // which must last through the call.
        executeGameCommand(command);
        dropFirstLocalCommand();
    }
    --g_refreshSuspended;
    g_commands.executing = false;
}

// Set-up commands belong to the multiplayer set-up screen, which runs them itself.
void runSetupCommands() {}

void runQueuedBody() {
    if (g_commands.gameRunning)
        runDueCommands();
    else
        runSetupCommands();
}

// Zero marks a free slot. When the table is full the smallest serial gives way, as the oldest is
// the least likely to be a predecessor still awaited.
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

// A batch is ready when its predecessor is recorded: 7 needs 6. Serial 1 looks for 0, which any
// empty slot matches, so the first batch needs no special case.
bool isReady(uint32_t serial) {
    return serial == 0 || hasSerial(serial - 1);
}

// Once the game has started a speed change bypasses the queue and its due time. At speed 0
// msToGameMinutes yields no minutes, so a queued change could be left waiting for a minute that
// does not come.
void takeCommand(const uint8_t* record) {
    if (readField<uint32_t>(record, 0) == SetGameSpeed && g_commands.gameStarted)
        executeGameCommand(record);
    else
        appendCopy(g_localCommandQueue, record, readField<uint32_t>(record, 4));
}

void processBatch(uint32_t size, const uint8_t* batch) {
    const uint32_t serial = readField<uint32_t>(batch, 0), execTime = readField<uint32_t>(batch, 4),
                   release = readField<uint32_t>(batch, 8);
    if (serial != 0) {
        // The serial now stands for the whole chain before it, so its predecessor's slot is freed:
        // after batch 5 the table holds 5 and no longer 4. A second copy of 5 would then find no 4
        // and not be run again.
        storeSerial(serial);
        if (serial > 1)
            for (uint32_t& s : g_commands.receivedSerials)
                if (s == serial - 1) s = 0;
    }
    // Zero means the host's clock has not started, and leaves the present limit alone. Otherwise
    // the first release after a client's own submission also raises the catch-up time, which is
    // never lowered here.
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
        // An entry's length counts its 3-byte header, a record's size the 12-byte one, hence the
        // 9. An entry of 5 bytes carries 2 of payload and becomes a record of 14.
        const uint32_t commandSize = length + 9u;
        // This check also keeps the copy below inside the buffer. An entry that fails is skipped
        // by its length, and the ones after it are still read.
        if (isValidCommandSize(type, commandSize) && isAcceptedFromPeer(type)) {
            std::memset(record, 0, sizeof record);
            // The sender's own time is not in the batch; all its commands get the same execution
            // minute, so peers queue them alike.
            GameCommand header{type, commandSize, execTime, {}};
            std::memcpy(record, &header, kCommandHeaderSize);
            std::memcpy(record + kCommandHeaderSize, batch + offset + 3, length - 3u);
            takeCommand(record);
        }
        offset += length;
    }
    g_pacing.forceStep = true;
}

} // namespace

// Gives 0 for an unknown type and also for the set-up types 2 to 9, so callers use
// isValidCommandSize to judge a record.
uint32_t commandSizeOfType(uint32_t type) {
    return type >= 1 && type <= kCommandTypeCount ? kCommandSizes[type] : 0;
}

bool isValidCommandSize(uint32_t type, uint32_t size) {
    if (type >= 2 && type <= 9) return size >= kSetupMinSize && size <= kLargestCommandSize;
    // The test for zero matters: an unknown type has table size 0 and would otherwise match a
    // record that claims size 0.
    return size != 0 && size == commandSizeOfType(type);
}

uint32_t msToGameMinutes(uint32_t ms) {
    uint32_t speed = g_gameState.speed > 10 ? 10 : g_gameState.speed;
    // At speed 3, 2000 ms give 2000 x 10 x 32 / 100 = 6400 minutes; at speed 0 any time gives 0.
    // The product is 64 bits wide because at speed 10 it would overflow 32 bits after about 12
    // minutes of real time. Fractions are cut off.
    return static_cast<uint32_t>(uint64_t(ms) * kSpeedTenths[speed] * 32 / 100);
}

// The record must have room for size bytes, at least the 8 written here. The time stays 0 until a
// batch supplies it.
void initGameCommand(void* record, uint32_t type, uint32_t size) {
    std::memset(record, 0, size);
    auto* r = static_cast<uint8_t*>(record);
    std::memcpy(r, &type, 4);
    std::memcpy(r + 4, &size, 4);
}

void submitGameCommand(const void* record) {
    const auto* r = static_cast<const uint8_t*>(record);
    const uint32_t type = readField<uint32_t>(r, 0), size = readField<uint32_t>(r, 4);
    if (!isValidCommandSize(type, size)) return;
    // The host goes through the same batch as its peers: queue, flush, then run what is due. The
    // flush may decline to send, in which case the record stays in the outgoing queue for a later
    // one.
    if (getNetPlayerCount() >= 2 && isHost()) {
        appendCopy(g_outgoingCommandQueue, record, size);
        flushHostCommandBatch();
        // If a queue run is already under way, it is left to reach the new command itself.
        if (!g_commands.running) {
            g_commands.running = true;
            runQueuedBody();
            g_commands.running = false;
        }
        g_commands.catchUpTime = g_commands.lastReleaseTime;
        return;
    }
    if (getNetPlayerCount() >= 2) {
        // A client does not execute or queue its own command. It takes effect when the host sends
        // it back in a batch, and this flag makes the next release raise the catch-up time.
        g_commands.awaitingOwnCommand = true;
        if (g_commandNet.sendToPlayer)
            g_commandNet.sendToPlayer(g_commandNet.hostPlayerId ? g_commandNet.hostPlayerId() : 0,
                                      kNetMessageCommand, record, size);
        return;
    }
    if (type == SetGameSpeed && g_commands.gameStarted)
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
    const uint32_t type = readField<uint32_t>(r, 0);
    // The size inside the record must equal the size received, because the flush later reads the
    // inner one to decide how many bytes to copy.
    if (readField<uint32_t>(r, 4) != size || !isValidCommandSize(type, size) || !isAcceptedFromPeer(type))
        return;
    if (!actsForSender(senderNetPlayerId, r)) return;
    appendCopy(g_outgoingCommandQueue, record, size);
    flushHostCommandBatch();
    runDueCommands();
}

void flushHostCommandBatch() {
    if (!isHost() || g_commands.newMapStart) return;
    if (!g_commands.clockStarted && g_commands.gameRunning) return;
    if (seatCount() < 2) return;
    const uint32_t now = getTickMs();
    // Waiting commands go out at once; with none, an empty batch still goes out once a second so
    // that the release minute keeps moving. The unsigned difference stays right when the tick
    // counter wraps.
    if (recordCount(g_outgoingCommandQueue) == 0 && now - g_commands.lastFlushTick < 1000) return;

    std::vector<uint8_t> buffer(kBatchBufferStep);
    uint32_t position = kBatchHeaderSize;
    while (CommandQueueEntry* entry = getNthOutgoingCommandEntry(0)) {
        const auto* command = static_cast<const uint8_t*>(entry->command);
        const uint32_t size = readField<uint32_t>(command, 4);
        const uint32_t entryLength = 3 + (size - kCommandHeaderSize);
        // A loop, since one entry could need more than a single step. The buffer must grow before
        // the writes below.
        while (position + entryLength > buffer.size())
            buffer.resize(buffer.size() + kBatchBufferStep);
        buffer[position] = static_cast<uint8_t>(readField<uint32_t>(command, 0));
        // Counterpart of the 9 added in processBatch: a 14-byte record is written as an entry of 5
        // bytes.
        const uint16_t length = static_cast<uint16_t>(size - 9);
        std::memcpy(&buffer[position + 1], &length, 2);
        std::memcpy(&buffer[position + 3], command + kCommandHeaderSize, size - kCommandHeaderSize);
        position += entryLength;
        // Deleted only after its bytes are in the buffer, since command points into the entry. The
        // next one then moves to position 0.
        deleteOutgoingCommandEntry(g_outgoingCommandQueue->firstId());
    }
    g_commands.lastFlushTick = now;
    const uint32_t serial = ++g_commands.batchSerial;
    uint32_t execTime = 0, release = 0;
    if (!g_commands.clockStarted) {
        g_commands.lastReleaseTime = 0;
        g_commands.catchUpTime = 0;
    } else {
        // Commands run at the minute the previous batch released, so a peer that keeps to its
        // limit has not gone past it. At minute 10000 and speed 3 this batch releases up to 10000
        // + 6400 + 1 = 16401, and the next one executes there.
        execTime = g_commands.lastReleaseTime;
        uint32_t r = g_gameState.minuteCounter + msToGameMinutes(2000) + 1;
        // One time only, the new host allows 8 more seconds, 25600 minutes at speed 3, and goes at
        // least one minute past the limit it had itself received.
        if (g_commands.afterHostChange) {
            g_commands.afterHostChange = false;
            r += msToGameMinutes(8000);
            const uint32_t b = g_commands.releaseLimit ? g_commands.releaseLimit : g_gameState.minuteCounter;
            if (r <= b + 1) r = b + 1;
        }
        // The release never moves back. If the speed drops to 0 at minute 10000 after 16401 was
        // released, r is only 10001 and 16401 stays.
        release = r > g_commands.lastReleaseTime ? r : g_commands.lastReleaseTime;
        g_commands.lastReleaseTime = release;
    }
    std::memcpy(&buffer[0], &serial, 4);
    std::memcpy(&buffer[4], &execTime, 4);
    std::memcpy(&buffer[8], &release, 4);
    if (g_commandNet.sendToAll) g_commandNet.sendToAll(kNetMessageBatch, buffer.data(), position);
    // The host reads its own batch back through the receiving path, so its commands get the same
    // order and times as on the peers. The length is position, as the buffer is larger than its
    // contents.
    receiveCommandMessage(position, buffer.data());
}

void receiveCommandMessage(uint32_t size, const void* batch) {
    if (!batch || size < kBatchHeaderSize) return;
    const auto* bytes = static_cast<const uint8_t*>(batch);
    if (isReady(readField<uint32_t>(bytes, 0)))
        processBatch(size, bytes);
    else
        appendHeld(size, batch);
    // Each batch processed may make another ready: if 7 is held and 6 arrives, 6 runs and this
    // search then finds 7. It starts again from the front after each find, because the deletion
    // shifts positions, and ends after a pass without one.
    for (bool found = true; found;) {
        found = false;
        for (int32_t n = 0; HeldCommandMessage* held = getNthHeldCommandMessage(n); ++n) {
            const auto* data = static_cast<const uint8_t*>(held->message);
            if (!isReady(readField<uint32_t>(data, 0))) continue;
            const uint32_t id = g_heldCommandMessages->idAtPosition(n);
            // Copied out first, because data points into the entry that the next line deletes.
            std::vector<uint8_t> copy(data, data + held->size);
            deleteHeldCommandMessage(id);
            processBatch(static_cast<uint32_t>(copy.size()), copy.data());
            found = true;
            break;
        }
    }
}

void rememberReceivedSerial(uint32_t serial) {
    storeSerial(serial);
}

void clearReceivedSerialTable() {
    std::memset(g_commands.receivedSerials, 0, sizeof g_commands.receivedSerials);
}

uint32_t getCommandTime() {
    // A limit of 0 counts as none, so the current minute is used; setting the override to 0
    // removes it in the same way.
    return g_commands.releaseLimit ? g_commands.releaseLimit : g_gameState.minuteCounter;
}

void setCommandTimeOverride(uint32_t minute) {
    g_commands.releaseLimit = minute;
}

// The queue keeps ownership: the pointer is good only until the entry is dropped. Null means the
// queue is empty.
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
    // Mirrors runDueCommands, which ignores the stored time with fewer than two seats: whatever
    // waits is due now.
    if (seatCount() < 2) return g_gameState.minuteCounter;
    return first->time;
}

namespace {

void setGameSpeed(const uint8_t* r) {
    const int8_t step = static_cast<int8_t>(r[12]), speed = static_cast<int8_t>(r[13]);
    // A step of 127 means the second byte is the speed itself; other steps are added to the
    // current speed. Step 3 at speed 9 gives 12, which is cut to 10.
    int32_t wanted = step == 127 ? speed : int32_t(g_gameState.speed) + step;
    wanted = wanted < 0 ? 0 : wanted > 10 ? 10 : wanted;
    if (uint32_t(wanted) == g_gameState.speed) return;
    if (const SoundEntry* e = findSoundEntry("GAMES61m.raw")) playSound(e, 0, 85, -1, 0);
    // Despite its name this word keeps the last speed that was not 0: going from 4 to 0 stores 4,
    // and leaving 0 does not overwrite it.
    if (g_gameState.speed != 0) g_gameState.paused = g_gameState.speed;
    g_gameState.speed = static_cast<uint32_t>(wanted);
    // Speeds 1 to 10 use texts 992 to 1001; speed 0 has a text of its own.
    const std::string status = wanted > 0 ? formatMessage(getText(100), getText(991 + wanted)) : getText(99);
    showTimedStatusText(status.c_str(), false, 2000);
    layoutSpeedControls();
    saveOptionsFile();
    syncDebugMenuChecks();
}

} // namespace

void executeGameCommand(const void* record) {
    const auto* r = static_cast<const uint8_t*>(record);
    const uint32_t type = readField<uint32_t>(r, 0);
    // Refreshes are held back while the command changes the world, then lifted before the one
    // updateScreen below. Each case must therefore leave by break; a return would keep them
    // suspended.
    ++g_refreshSuspended;
    switch (type) {
    case SetGameSpeed:
        setGameSpeed(r);
        break;
    case AdjustCompanyCash: {
        const int8_t company = static_cast<int8_t>(r[12]);
        if (isLiveRecord(g_companyTable, uint32_t(company)))
            Company::moveCash(getCompany(uint32_t(company)), 0, readField<int32_t>(r, 13));
        break;
    }
    case ImproveStation: {
        const int16_t station = readField<int16_t>(r, 12);
        if (isLiveRecord(g_stationTable, uint32_t(uint16_t(station))))
            applyStationImprovements(uint32_t(station), readField<uint32_t>(r, 14));
        break;
    }
    case DeleteTrain: {
        const uint16_t train = readField<uint16_t>(r, 12);
        // A queued command can run some time after it was submitted, and the train may be gone by
        // then; the command then does nothing.
        if (isLiveRecord(g_trainTable, train)) deleteTrain(train);
        break;
    }
    case RenameStation: {
        const int16_t station = readField<int16_t>(r, 12);
        if (!isLiveRecord(g_stationTable, uint32_t(uint16_t(station)))) break;
        // The text comes from a peer: at most 30 characters, terminated whatever the record holds.
        char* name = getStation(uint32_t(station))->name;
        std::memset(name, 0, sizeof(Station::name));
        strncpy(name, reinterpret_cast<const char*>(r + 14), sizeof(Station::name) - 1);
        break;
    }
    case ReseedRandom:
        // A new common seed puts the random sequences back in step, so the mark of a detected
        // difference is cleared with it.
        g_desyncDetected = 0;
        setRandomSeed(readField<int32_t>(r, 12));
        break;
    case MarkTrainEdited: {
        const uint16_t train = readField<uint16_t>(r, 12);
        if (!isLiveRecord(g_trainTable, train)) break;
        getTrain(train)->editTime = g_gameState.minuteCounter;
        getTrain(train)->edited = 1;
        break;
    }
    default:
        // The other types belong to the railway, construction, economy, report and multiplayer
        // operations; until those exist a command of theirs changes nothing.
        break;
    }
    --g_refreshSuspended;
    updateScreen();
    if (g_commandExecutedHook) g_commandExecutedHook(static_cast<const GameCommand*>(record));
}

// Clears the pipeline state and unhooks the network and the listener. The command queues
// themselves are not emptied here.
void resetCommandState() {
    g_commands = {};
    g_commandNet = {};
    g_commandExecutedHook = nullptr;
}
