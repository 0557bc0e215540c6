#include "net/setup_protocol.h"

#include "engine/checksum.h"
#include "engine/compressor.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/timing.h"
#include "net/dispatch.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "platform/files.h"
#include "sim/calendar.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_file_services.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

int32_t g_setupStatus = kSetupNoScenario;
SetupScenarioSummary g_setupScenario;
std::string g_setupLocalFileName;
uint32_t g_setupMarks = 0;
SetupHooks g_setupHooks;
SetupSessionCalls g_setupSessionCalls;

namespace {

constexpr uint8_t kNoIndex = 255;
constexpr uint8_t kSlotInUse = 1;
constexpr int32_t kSlotRounds = 99;
constexpr int32_t kProfiles = 40;
constexpr uint8_t kPresetPercentages[4][2] = {{9, 3}, {5, 5}, {3, 7}, {1, 9}};
constexpr uint32_t kFileMessage = 16;
// What a receiver accepts (dispatch's bound); a larger file could never arrive.
constexpr uint64_t kMaxSentFileSize = kMaxReceivedFileSize;

bool g_inSetupPass = false;

enum Limit { kMinTotal, kMaxTotal, kMinHumans, kMaxHumans, kMinComputers, kMaxComputers };

void mark(uint32_t what) {
    g_setupMarks |= what;
}

bool inSession() {
    return isNetSessionOpen();
}
bool isSessionHost() {
    return g_netHooks.isHost && g_netHooks.isHost();
}
uint32_t sessionHostId() {
    return g_netHooks.hostPlayerId ? g_netHooks.hostPlayerId() : 0;
}
bool isClient() {
    return inSession() && !isSessionHost();
}

int32_t seats() {
    return getSeatCount();
}

bool within(int32_t v, uint8_t lo, uint8_t hi) {
    return v >= lo && v <= hi;
}
// The record's own limits: what a network game seats by.
bool countsFitRecord(int32_t h, int32_t a) {
    const uint8_t* l = g_gameSetup.playerLimits;
    return within(h, l[kMinHumans], l[kMaxHumans]) && within(a, l[kMinComputers], l[kMaxComputers]) &&
           within(h + a, l[kMinTotal], l[kMaxTotal]);
}
bool countsFitScenario(int32_t h, int32_t a) {
    const uint8_t* l = g_setupScenario.limits;
    return within(h, l[kMinHumans], l[kMaxHumans]) && within(a, l[kMinComputers], l[kMaxComputers]) &&
           within(h + a, l[kMinTotal], l[kMaxTotal]);
}

void statusLine(const char* text) {
    if (g_setupHooks.statusLine) g_setupHooks.statusLine(text);
}
void grace() {
    if (g_setupSessionCalls.grantTimeoutGrace) g_setupSessionCalls.grantTimeoutGrace();
}
void idle() {
    if (g_engineHooks.idle) g_engineHooks.idle();
}

uint8_t* slot(int32_t i) {
    return g_gameSetup.slots[i];
}
void clearSlot(int32_t i) {
    uint8_t* s = slot(i);
    s[1] = s[2] = kNoIndex;
    s[3] &= uint8_t(~kSlotInUse);
}
bool inUse(int32_t i) {
    return (slot(i)[3] & kSlotInUse) != 0;
}

// Slot i below h takes human seat i; every other slot is cleared.
void seatInOrder(int32_t h, int32_t a) {
    for (int32_t i = 0; i < kMaxSetupPlayers; ++i) {
        uint8_t* s = slot(i);
        if (i < h) {
            s[1] = uint8_t(i);
            s[2] = kNoIndex;
            s[3] |= kSlotInUse;
        } else if (i < h + a) {
            s[1] = kNoIndex;
            s[2] = uint8_t(i - h);
            s[3] |= kSlotInUse;
        } else {
            clearSlot(i);
        }
    }
}

void fillProfiles(bool reset) {
    const bool alone = !inSession();
    if (reset)
        for (int32_t i = 0; i < kMaxSetupPlayers; ++i)
            slot(i)[0] = g_setupScenario.slots[i][0];
    for (int32_t i = 0; i < kMaxSetupPlayers; ++i) {
        uint8_t* s = slot(i);
        if (!inUse(i)) continue;
        if (s[0] != 0 && (alone || s[1] != kNoIndex)) continue;
        if (!alone) {
            s[0] = uint8_t(i + 1);
            continue;
        }
        bool used[kProfiles + 1] = {};
        for (int32_t j = 0; j < kMaxSetupPlayers; ++j)
            if (slot(j)[0] <= kProfiles) used[slot(j)[0]] = true;
        bool anyAllowed = false;
        for (int32_t p = 1; p <= kProfiles; ++p)
            anyAllowed |= !used[p] && g_setupScenario.allowedProfiles[p] != 0;
        std::vector<uint8_t> candidates;
        for (int32_t p = 1; p <= kProfiles; ++p)
            if (!used[p] && (!anyAllowed || g_setupScenario.allowedProfiles[p] != 0))
                candidates.push_back(uint8_t(p));
        if (candidates.empty()) continue;
        const int32_t k = hashedRandomRange(g_gameSetup.seed, 0, int32_t(candidates.size()) - 1);
        s[0] = candidates[size_t(k)];
    }
}

// One seating round alone: places the lowest unseated human, then the lowest unseated computer.
// Returns false when the seating is complete.
enum class Round { Placed, Nothing, Done, Trimmed };
Round seatingRound(int32_t h, int32_t a) {
    int32_t hs = 0, cs = 0;
    for (int32_t i = 0; i < kMaxSetupPlayers; ++i) {
        if (!inUse(i)) continue;
        if (slot(i)[1] != kNoIndex)
            ++hs;
        else
            ++cs;
    }
    if (hs > h || cs > a) {
        for (int32_t i = 0; i < kMaxSetupPlayers; ++i) {
            const uint8_t* s = slot(i);
            if (hs > h && s[1] != kNoIndex && s[1] >= h) clearSlot(i);
            if (cs > a && s[1] == kNoIndex && s[2] != kNoIndex && s[2] >= a) clearSlot(i);
        }
        return Round::Trimmed;
    }
    if (hs == h && cs == a) return Round::Done;
    const bool human = hs < h;
    // The lowest index of the kind without a slot.
    int32_t index = 0;
    for (;; ++index) {
        bool seated = false;
        for (int32_t i = 0; i < kMaxSetupPlayers && !seated; ++i)
            seated =
                inUse(i) && (human ? slot(i)[1] == index : slot(i)[1] == kNoIndex && slot(i)[2] == index);
        if (!seated) break;
    }
    const int32_t mayByte = human ? 3 : 2, otherByte = human ? 2 : 3;
    for (int32_t preference = 0; preference < 3; ++preference)
        for (int32_t i = 0; i < kMaxSetupPlayers; ++i) {
            const uint8_t* entry = g_setupScenario.slots[i];
            if (!entry[mayByte]) continue;
            const bool free = !inUse(i);
            const bool hit = preference == 0   ? free && !entry[otherByte]
                             : preference == 1 ? free
                                               : slot(i)[1] == kNoIndex;
            if (!hit) continue;
            uint8_t* s = slot(i);
            s[1] = human ? uint8_t(index) : kNoIndex;
            s[2] = human ? kNoIndex : uint8_t(index);
            s[3] |= kSlotInUse;
            return Round::Placed;
        }
    return Round::Nothing;
}

// What a peer sends is checked before any machine runs it.
bool validPercentage(uint8_t v) {
    return v >= 1 && v <= 9;
}
bool validLimits(const uint8_t* l) {
    return std::all_of(l, l + 6, [](uint8_t v) { return v <= kMaxSetupPlayers; });
}
bool validIndex(uint8_t v) {
    return v < kMaxSetupPlayers || v == kNoIndex;
}
// The scenario's name as its header has it: shown, never used as a file name.
bool validName(const char* name, size_t size) {
    const void* end = std::memchr(name, 0, size);
    return end && std::none_of(name, static_cast<const char*>(end),
                               [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

bool acceptGameType(const SetupGameTypeCommand& c) {
    return c.gameType <= 4;
}
bool acceptScenario(const SetupScenarioCommand& c) {
    return isValidScenarioEntry(c.entry);
}
bool acceptFull(const SetupFullCommand& c) {
    return isValidSetupRecord(c.setup);
}
bool acceptOptions(const SetupOptionsCommand& c) {
    return c.optionA <= 7 && c.optionB <= 7 && validPercentage(c.percent1) && validPercentage(c.percent2);
}

// What the host takes from a client: ready and file reports only for the client itself, the start only
// when every row is ready.
bool ownReady(uint32_t sender, const void* record) {
    return readCommand<SetupReadyCommand>(record).playerId == sender;
}
bool ownFileReport(uint32_t sender, const void* record) {
    return readCommand<SetupFileReportCommand>(record).playerId == sender;
}
bool startWhenAllReady(uint32_t, const void*) {
    return everyRowReady();
}

void runGameType(const SetupGameTypeCommand& c);
void runComputerCount(const SetupComputerCountCommand& c);
void runScenario(const SetupScenarioCommand& c);
void runFull(const SetupFullCommand& c);
void runStart(const SetupStartCommand& c);
void runOptions(const SetupOptionsCommand& c);
void runReady(const SetupReadyCommand& c);
void runFileReport(const SetupFileReportCommand& c);

// A set-up command left in the queue of a running game changes nothing there (a start or a new record
// must not reload the world under the players): the clock's executor runs nothing of these rows, and
// runSetupCommands runs them through setupRunner.
template <GameCommandPayload P, bool (*Accept)(const P&) = anyFromPeer<P>>
constexpr CommandRow setupRow(bool (*fromSender)(uint32_t, const void*) = nullptr) {
    CommandRow row = commandRow<P, commandNotBuilt<P>, Accept>();
    row.acceptFromSender = fromSender;
    return row;
}

const CommandRow kRows[] = {
    setupRow<SetupGameTypeCommand, acceptGameType>(),
    setupRow<SetupComputerCountCommand>(),
    setupRow<SetupScenarioCommand, acceptScenario>(),
    setupRow<SetupFullCommand, acceptFull>(),
    setupRow<SetupStartCommand>(startWhenAllReady),
    setupRow<SetupOptionsCommand, acceptOptions>(),
    setupRow<SetupReadyCommand>(ownReady),
    setupRow<SetupFileReportCommand>(ownFileReport),
};

template <typename P, void (*Run)(const P&)> void runAs(const uint8_t* record) {
    Run(readCommand<P>(record));
}

template <typename F> void forEachRow(F f) {
    const int32_t n = getNetPlayerCount();
    for (int32_t i = 1; i <= n; ++i)
        if (NetPlayerRow* row = getNetPlayerByIndex(i)) f(*row);
}

uint8_t* entryOf(GameSetupRecord& r) {
    return reinterpret_cast<uint8_t*>(&r) + kScenarioEntryOffset;
}

void runGameType(const SetupGameTypeCommand& c) {
    setGameType(c.gameType);
    clearAllReady();
}

void runComputerCount(const SetupComputerCountCommand& c) {
    const int32_t h = seats();
    const int32_t count = g_gameSetup.computerPlayers;
    const int32_t a = count + (c.change < 1 ? -1 : 1);
    if (!countsFitRecord(h, a)) return;
    clearAllReady();
    bool changed = false;
    if (c.change < 1) {
        if (count > 0) {
            --g_gameSetup.computerPlayers;
            changed = true;
        }
    } else if (h + count < kMaxSetupPlayers) {
        ++g_gameSetup.computerPlayers;
        changed = true;
    }
    if (changed) {
        assignPlayerSlots(false);
        validatePlayerCounts();
    }
    mark(kSetupMarkUpdate);
}

// The record names the scenario as its header does; this machine's file of it is the one with the
// record's world identifier, whatever it is called here.
bool findLocalScenarioFile() {
    std::string found;
    const bool has = listGameFiles(g_gameSetup.worldFileId, g_gameSetup.savedGame != 0, &found);
    g_setupLocalFileName = has ? found : std::string();
    return has;
}

void runScenario(const SetupScenarioCommand& c) {
    clearAllReady();
    std::memcpy(entryOf(g_gameSetup), c.entry, kScenarioEntrySize);
    g_gameSetup.name[sizeof g_gameSetup.name - 1] = 0;
    const uint32_t host = sessionHostId();
    forEachRow([host](NetPlayerRow& row) {
        if (row.playerId == host)
            row.flags |= kNetFileReported | kNetHasFile;
        else
            row.flags &= uint8_t(~kNetFileReported);
    });
    if (isClient()) sendFileReport();
    loadScenarioForSetup(g_setupLocalFileName.c_str(), false, g_gameSetup.savedGame != 0);
    mark(kSetupMarkDescription | kSetupMarkPlayerList);
}

void runFull(const SetupFullCommand& c) {
    g_gameSetup = c.setup;
    g_gameSetup.name[sizeof g_gameSetup.name - 1] = 0;
    clearAllReady();
    if (isClient()) findLocalScenarioFile();
    loadScenarioForSetup(g_setupLocalFileName.c_str(), true, g_gameSetup.savedGame != 0);
    assignPlayerSlots(true);
    // A client seats as the host did: it may lack the scenario's file (and so its slot table) until
    // the start, and its roster may not yet hold a seat the host's does.
    if (isClient()) {
        std::memcpy(g_gameSetup.slots, c.setup.slots, sizeof g_gameSetup.slots);
        g_gameSetup.computerPlayers = c.setup.computerPlayers;
    }
    const bool pending = g_setupHooks.fileChoicePending && g_setupHooks.fileChoicePending();
    if (!pending && !g_gameSetup.savedGame) mark(kSetupMarkGameTypeButtons);
    mark(kSetupMarkDifficulty | kSetupMarkUpdate);
    validatePlayerCounts();
    mark(kSetupMarkDescription);
    if (isClient()) sendFileReport();
}

void runStart(const SetupStartCommand&) {
    statusLine(getText(2211));
    grace();
    if (g_setupSessionCalls.disableJoining) g_setupSessionCalls.disableJoining();
    grace();
    sendScenarioFileToPlayers();
    grace();
    if (isClient()) waitForScenarioFile();
    grace();
    g_commands.gameRunning = true;
    setRandomSeed(int32_t(g_gameSetup.seed));
    const std::string name = g_setupLocalFileName;
    bool started = false;
    if (g_gameSetup.savedGame) {
        if (g_setupHooks.setEditorFrame) g_setupHooks.setEditorFrame(false);
        started = g_setupHooks.loadGame && g_setupHooks.loadGame(name.c_str(), 0);
    } else {
        started = g_setupHooks.startScenarioFromMap && g_setupHooks.startScenarioFromMap(name.c_str());
        if (started) g_gameState.scenarioEnded = 0;
        // The map's file name is this machine's own (a received map is named by its scenario): a game
        // of several seats records the scenario's name, which every machine shares, so that the worlds
        // agree. Restarting from the map is for a single seat only.
        if (started && getNetPlayerCount() >= 2)
            std::snprintf(g_scenario.mapName, sizeof g_scenario.mapName, "%s", g_gameSetup.name);
    }
    // A world that could not be read leaves the set-up as it was: its queue keeps carrying set-up
    // commands, and the player may choose again.
    if (!started) {
        g_commands.gameRunning = false;
        logMessage("Set-up start failed: " + name);
    }
    grace();
    statusLine("");
}

void runOptions(const SetupOptionsCommand& c) {
    g_gameSetup.difficulty =
        uint8_t((g_gameSetup.difficulty & 0xC0) | (c.optionA & 7) | ((c.optionB & 7) << 3));
    g_gameSetup.percentages[0] = c.percent1;
    g_gameSetup.percentages[1] = c.percent2;
    clearAllReady();
    mark(kSetupMarkOptions | kSetupMarkDifficulty);
}

void runReady(const SetupReadyCommand& c) {
    if (NetPlayerRow* row = findNetPlayerById(c.playerId)) row->flags ^= kNetReady;
    mark(kSetupMarkPlayerList);
}

void runFileReport(const SetupFileReportCommand& c) {
    NetPlayerRow* row = findNetPlayerById(c.playerId);
    if (c.worldFileId != g_gameSetup.worldFileId || (c.flags & 1) != (g_gameSetup.savedGame & 1) || !row)
        return;
    row->flags |= kNetFileReported;
    if (c.flags & 2)
        row->flags |= kNetHasFile;
    else
        row->flags &= uint8_t(~kNetHasFile);
    mark(kSetupMarkPlayerList);
}

// The current extension, else the older one.
std::string scenarioFileName(const char* name, bool saved) {
    std::string file = std::string(name) + (saved ? ".GM2" : ".MP2");
    if (!gameFileExists(file.c_str(), true, true)) file = std::string(name) + (saved ? ".GAM" : ".MAP");
    return file;
}

void copyRecordText(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text);
}

void runSetupCommand(uint32_t type, const uint8_t* record) {
    switch (type) {
    case kSetupRemovePlayer:
        // The roster's own command: its row belongs to the session layer.
        if (const CommandRow* row = findCommandRow(type); row && row->run) row->run(record);
        break;
    case kSetupGameType:
        runAs<SetupGameTypeCommand, runGameType>(record);
        break;
    case kSetupComputerCount:
        runAs<SetupComputerCountCommand, runComputerCount>(record);
        break;
    case kSetupScenarioChoice:
        runAs<SetupScenarioCommand, runScenario>(record);
        break;
    case kSetupFullRecord:
        runAs<SetupFullCommand, runFull>(record);
        break;
    case kSetupStartGame:
        runAs<SetupStartCommand, runStart>(record);
        break;
    case kSetupOptions:
        runAs<SetupOptionsCommand, runOptions>(record);
        break;
    case kSetupReadyToggle:
        runAs<SetupReadyCommand, runReady>(record);
        break;
    case kSetupFileReport:
        runAs<SetupFileReportCommand, runFileReport>(record);
        break;
    default:
        break;
    }
}

} // namespace

std::span<const CommandRow> setupCommandRows() {
    return kRows;
}

bool isValidScenarioEntry(const uint8_t entry[kScenarioEntrySize]) {
    GameSetupRecord r{};
    std::memcpy(entryOf(r), entry, kScenarioEntrySize);
    return validName(r.name, sizeof r.name) && r.savedGame <= 1 && validLimits(r.playerLimits);
}

bool isValidSetupRecord(const GameSetupRecord& r) {
    if (r.computerPlayers > kMaxSetupPlayers || r.gameType > 4) return false;
    if (!isValidScenarioEntry(reinterpret_cast<const uint8_t*>(&r) + kScenarioEntryOffset)) return false;
    if (!validPercentage(r.percentages[0]) || !validPercentage(r.percentages[1])) return false;
    for (const auto& s : r.slots)
        if (s[0] > kProfiles || !validIndex(s[1]) || !validIndex(s[2])) return false;
    return true;
}

void runSetupCommands() {
    if (g_inSetupPass) return;
    g_inSetupPass = true;
    bool took = false;
    uint8_t record[kLargestCommandSize];
    while (const GameCommand* command = peekLocalCommand()) {
        const uint32_t type = command->type, size = command->size;
        // A game command has no world to act on before the start: it is dropped, not left to block the
        // set-up commands queued behind it.
        const bool runnable =
            type >= kSetupRemovePlayer && type <= kSetupFileReport && isValidCommandSize(type, size);
        if (runnable) std::memcpy(record, command, size);
        // Dropped before it runs: starting a world rebuilds the queues.
        dropFirstLocalCommand();
        took = true;
        if (!runnable) continue;
        runSetupCommand(type, record);
        if (g_simWatch.commandExecuted)
            g_simWatch.commandExecuted(reinterpret_cast<const GameCommand*>(record));
        if (type == kSetupStartGame) break;
    }
    g_inSetupPass = false;
    if (took) {
        mark(kSetupMarkUpdate);
        if (g_setupHooks.marksChanged) g_setupHooks.marksChanged();
    }
}

void submitSetupCommand(const void* record) {
    submitGameCommand(record);
    // Alone the local queue is the only one: the command runs now, as a host's would.
    if (getNetPlayerCount() < 2) runQueuedCommands();
}

void sendGameTypeChange(uint8_t type) {
    SetupGameTypeCommand c{};
    c.gameType = type;
    const auto r = commandRecord(c);
    submitSetupCommand(&r);
}
void sendComputerCountChange(int8_t change) {
    SetupComputerCountCommand c{};
    c.change = change;
    const auto r = commandRecord(c);
    submitSetupCommand(&r);
}
void sendScenarioChoice(const uint8_t entry[kScenarioEntrySize]) {
    SetupScenarioCommand c{};
    std::memcpy(c.entry, entry, kScenarioEntrySize);
    const auto r = commandRecord(c);
    submitSetupCommand(&r);
}
void sendStartGame() {
    // The seating is worked out on each machine from the seats it knows of when a record arrives. A
    // joiner's row can reach another client after the host's record for that join did, leaving that
    // client seated for one seat fewer: so the start follows the host's record once more, run by every
    // machine in one batch with the seats it has now.
    if (isSessionHost() && getNetPlayerCount() >= 2) broadcastGameSetup();
    const auto r = commandRecord(SetupStartCommand{});
    submitSetupCommand(&r);
}
void sendOptionChange(uint8_t optionA, uint8_t optionB, uint8_t percent1, uint8_t percent2) {
    SetupOptionsCommand c{};
    c.optionA = optionA;
    c.optionB = optionB;
    c.percent1 = percent1;
    c.percent2 = percent2;
    const auto r = commandRecord(c);
    submitSetupCommand(&r);
}
void sendReadyToggle(uint32_t playerId) {
    SetupReadyCommand c{};
    c.playerId = playerId;
    const auto r = commandRecord(c);
    submitSetupCommand(&r);
}

void sendFileReport() {
    const bool saved = g_gameSetup.savedGame != 0;
    const bool has = findLocalScenarioFile();
    // The host's file is taken only while this machine has told it that it lacks the chosen one; the
    // file may come before the start reaches this machine, so the wait begins with the report.
    if (NetMachine* m = openNetMachine()) m->awaitingFile = !has;
    SetupFileReportCommand c{};
    c.playerId = getOwnNetPlayerId();
    c.worldFileId = g_gameSetup.worldFileId;
    c.flags = uint8_t((saved ? 1 : 0) | (has ? 2 : 0));
    const auto r = commandRecord(c);
    submitSetupCommand(&r);
}

void broadcastGameSetup() {
    flushHostCommandBatch();
    SetupFullCommand c{};
    c.setup = g_gameSetup;
    const auto r = commandRecord(c);
    submitSetupCommand(&r);
}

uint8_t setupOptionA() {
    return g_gameSetup.difficulty & 7;
}
uint8_t setupOptionB() {
    return (g_gameSetup.difficulty >> 3) & 7;
}

void setGameType(uint8_t type) {
    g_gameSetup.gameType = type;
    if (type != 4) {
        uint8_t bits = g_gameSetup.difficulty;
        if (type == 0)
            bits &= 0xC0;
        else if (type == 1)
            bits = uint8_t((bits & 0xC9) | 0x09);
        else
            bits = uint8_t((bits & 0xD2) | 0x12);
        g_gameSetup.difficulty = uint8_t(bits & ~0x40);
        const uint8_t* preset = kPresetPercentages[std::min<int32_t>(type, 3)];
        g_gameSetup.percentages[0] = preset[0];
        g_gameSetup.percentages[1] = preset[1];
    }
    mark(kSetupMarkOptions | kSetupMarkDifficulty);
}

void validatePlayerCounts() {
    const int32_t h = seats();
    if (!countsFitRecord(h, g_gameSetup.computerPlayers)) {
        assignPlayerSlots(true);
        if (!countsFitRecord(h, g_gameSetup.computerPlayers)) g_gameSetup.computerPlayers = 0;
    }
    mark(kSetupMarkPlayerList | kSetupMarkOptions);
}

void reseatPlayers() {
    assignPlayerSlots(false);
    validatePlayerCounts();
    if (g_setupHooks.marksChanged) g_setupHooks.marksChanged();
}

void assignPlayerSlots(bool reset) {
    if (g_setupStatus == kSetupNoScenario) return;
    const int32_t h = seats();
    int32_t a = g_gameSetup.computerPlayers;
    if (inSession()) {
        const uint8_t* l = g_gameSetup.playerLimits;
        if (!within(h, l[kMinHumans], l[kMaxHumans])) {
            g_setupStatus = kSetupUnseated;
            return;
        }
        a = std::min(a, int32_t(l[kMaxTotal]) - h);
        a = std::max(a, int32_t(l[kMinTotal]) - h);
        a = std::clamp(a, 0, kMaxSetupPlayers - h);
        g_gameSetup.computerPlayers = uint8_t(a);
        // Seated, they fit: a status 3 left by a seat that joined and has gone no longer holds.
        g_setupStatus = kSetupFits;
        seatInOrder(h, a);
        fillProfiles(reset);
        return;
    }
    if (reset) {
        const uint8_t* l = g_setupScenario.limits;
        a = std::clamp(a, int32_t(l[kMinComputers]), int32_t(l[kMaxComputers]));
        a = std::min({a, kMaxSetupPlayers - h, g_setupScenario.slotCount - h});
        a = std::max(a, int32_t(l[kMinTotal]) - h);
        a = std::max(a, 0);
        g_gameSetup.computerPlayers = uint8_t(a);
    }
    g_setupStatus = kSetupFits;
    if (countsFitScenario(h, a)) {
        if (reset)
            for (int32_t i = 0; i < kMaxSetupPlayers; ++i)
                clearSlot(i);
        for (int32_t round = 0; round < kSlotRounds; ++round) {
            const Round r = seatingRound(h, a);
            if (r == Round::Done) {
                fillProfiles(reset);
                return;
            }
            if (r == Round::Nothing)
                for (int32_t i = 0; i < kMaxSetupPlayers; ++i)
                    clearSlot(i);
        }
    }
    seatInOrder(h, 0);
    g_setupStatus = kSetupUnseated;
}

uint32_t computeDifficultyRating() {
    const uint8_t a = setupOptionA(), b = setupOptionB();
    // Whole-number forms of x 1.7, x 10 x p x 0.1 and x 0.1, so the truncations land alike everywhere.
    int64_t base = b == 0 ? 10 : b == 1 ? 40 : 50;
    if (a == 1) base = base * 17 / 10;
    if (a == 2) base *= 2;
    const int64_t inner = int64_t(g_gameSetup.computerPlayers) * g_gameSetup.percentages[1] + base;
    const int64_t rating = inner * (15 - int64_t(g_gameSetup.percentages[0])) / 10;
    return uint32_t(std::max<int64_t>(rating, 0));
}

bool loadScenarioSummary(uint8_t entryOut[kScenarioEntrySize], const char* name, bool saved) {
    GameSetupRecord r{};
    copyRecordText(r.name, sizeof r.name, name);
    ScenarioBlock header{};
    const bool read = readGameFileHeader(scenarioFileName(name, saved).c_str(), &header, nullptr);
    if (read) {
        // The entry names the scenario as its header does; the file is found by its identifier.
        if (header.name[0])
            copyRecordText(r.name, sizeof r.name,
                           std::string(header.name, strnlen(header.name, sizeof header.name)).c_str());
        r.worldFileId = header.checksum;
        for (int32_t i = 0; i < 6; ++i)
            r.playerLimits[i] = uint8_t(std::min<uint32_t>(header.playerTallies[i], kMaxSetupPlayers));
        r.startYear = uint16_t(header.startYear);
    }
    r.savedGame = saved ? 1 : 0;
    std::memcpy(entryOut, entryOf(r), kScenarioEntrySize);
    g_setupStatus = kSetupFits;
    return read;
}

void loadScenarioForSetup(const char* name, bool fromCommand, bool saved) {
    if (inSession() && g_setupHooks.setSetupState) {
        const int32_t state = g_setupHooks.setupState ? g_setupHooks.setupState() : 0;
        if (state < 8 || state > 10) g_setupHooks.setSetupState(7);
    }
    g_setupStatus = kSetupFits;
    g_setupScenario = SetupScenarioSummary{};
    const std::string file = scenarioFileName(name, saved);
    ScenarioBlock header{};
    // A chosen name with no file here (a client before the transfer) is no failure: the slots stay empty
    // and the description shows the name until the file comes.
    if (readGameFileHeader(file.c_str(), &header, nullptr)) {
        std::memcpy(g_setupScenario.slots, header.playerStatus, sizeof g_setupScenario.slots);
        for (int32_t i = 0; i < 6; ++i)
            g_setupScenario.limits[i] =
                uint8_t(std::min<uint32_t>(header.playerTallies[i], kMaxSetupPlayers));
        g_setupScenario.slotCount = int32_t(std::min<uint32_t>(header.playerTallies[1], kMaxSetupPlayers));
        std::memcpy(g_setupScenario.allowedProfiles, header.profileAllowed, sizeof header.profileAllowed);
        if (fromCommand && !inSession()) g_gameSetup.startYear = uint16_t(header.startYear);
    }
    assignPlayerSlots(true);
    if (g_setupStatus == kSetupFits) validatePlayerCounts();
    mark(kSetupMarkDescription);
}

std::string setupDescriptionLine() {
    std::string line(g_gameSetup.name, strnlen(g_gameSetup.name, sizeof g_gameSetup.name));
    if (g_setupStatus == kSetupNoScenario) line += std::string(" ") + getText(2208);
    if (g_setupStatus == kSetupUnseated) line += std::string(" ") + getText(2210);
    if (g_gameSetup.savedGame) line += std::string(" ") + getText(2698);
    return line;
}

std::string percentageText(uint8_t value) {
    if (value == 5) return getText(188);
    const std::string amount = std::to_string(std::abs(int32_t(value) - 5) * 5);
    return formatMessage("%1%2%3", value < 5 ? "-" : "+", amount.c_str(), "%");
}

std::string difficultyText() {
    if (inSession()) return "";
    char rating[32];
    std::snprintf(rating, sizeof rating, "%.2f", computeDifficultyRating() * 0.01);
    return formatMessage(getText(186), rating);
}

void clearAllReady() {
    forEachRow([](NetPlayerRow& row) { row.flags &= uint8_t(~kNetReady); });
    mark(kSetupMarkPlayerList);
}

bool everyRowReady() {
    bool all = true;
    forEachRow([&all](NetPlayerRow& row) { all &= (row.flags & kNetReady) != 0; });
    return all;
}

void sendScenarioFileToPlayers() {
    if (!isSessionHost() || getNetPlayerCount() < 2) return;
    bool needed = false;
    forEachRow([&needed](NetPlayerRow& row) {
        needed |= (row.flags & (kNetFileReported | kNetHasFile)) != (kNetFileReported | kNetHasFile);
    });
    if (!needed) return;
    if (g_setupHooks.beginBusy) g_setupHooks.beginBusy();
    statusLine(getText(2695));
    const bool saved = g_gameSetup.savedGame != 0;
    const std::string name = g_setupLocalFileName;
    std::string path = findWorldFilePath(saved ? "games" : "maps", name + (saved ? ".GM2" : ".MP2"));
    if (path.empty()) path = findWorldFilePath(saved ? "games" : "maps", name + (saved ? ".GAM" : ".MAP"));
    const auto read = path.empty() ? std::nullopt : plat::readWholeFile(path, kMaxSentFileSize);
    if (!read) {
        statusLine("");
        if (g_setupHooks.endBusy) g_setupHooks.endBusy();
        return;
    }
    const std::vector<uint8_t>& data = *read;
    std::vector<uint8_t> body(12 + size_t(lzCompressBound(uint32_t(data.size()))));
    const size_t packed = lzCompress(body.data() + 12, body.size() - 12, data.data(), uint32_t(data.size()));
    body.resize(12 + packed);
    const uint32_t head[3] = {uint32_t(data.size()), saved ? 1u : 0u, checksum(body.data() + 12, packed)};
    std::memcpy(body.data(), head, sizeof head);
    statusLine(getText(2696));
    for (bool waiting = true; waiting;) {
        idle();
        waiting = false;
        forEachRow([&](NetPlayerRow& row) {
            if (!(row.flags & kNetFileReported)) {
                waiting = true;
            } else if (!(row.flags & kNetHasFile)) {
                // Sent once; the row keeps the loop going until its message 18 says the file came.
                if (!(row.flags & kNetFileSent) && g_netHooks.sendToPlayer)
                    g_netHooks.sendToPlayer(row.playerId, kFileMessage, body.data(), uint32_t(body.size()));
                row.flags |= kNetFileSent;
                waiting = true;
            }
        });
        // Alone in a session (everyone else left) nothing keeps the loop going.
        if (getNetPlayerCount() < 2) break;
    }
    if (g_setupHooks.endBusy) g_setupHooks.endBusy();
    waitMs(3000);
    statusLine(getText(2694));
}

void waitForScenarioFile() {
    std::string found;
    if (listGameFiles(g_gameSetup.worldFileId, g_gameSetup.savedGame != 0, &found)) {
        g_setupLocalFileName = found;
        return;
    }
    if (g_setupHooks.beginBusy) g_setupHooks.beginBusy();
    statusLine(getText(2693));
    // The host's leave closes the session: a file that can no longer come is not waited for.
    while (inSession() && !listGameFiles(g_gameSetup.worldFileId, g_gameSetup.savedGame != 0, &found)) {
        idle();
        waitMs(1000);
    }
    if (!found.empty()) g_setupLocalFileName = found;
    statusLine(getText(2694));
    if (g_setupHooks.endBusy) g_setupHooks.endBusy();
}

void resetSetupProtocolState() {
    g_setupStatus = kSetupNoScenario;
    g_setupScenario = SetupScenarioSummary{};
    g_setupLocalFileName.clear();
    g_setupMarks = 0;
    g_inSetupPass = false;
    g_setupHooks = SetupHooks{};
    g_setupSessionCalls = SetupSessionCalls{};
}
