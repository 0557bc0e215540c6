// The game set-up protocol: every change to the new game's set-up record travels as a set-up command
// (types 2 to 9) through the command pipeline and runs, in batch order, on every machine, the sender's
// included; a game alone uses the same commands through the local queue. Also the scenario summary the
// seating reads, the seating itself, the difficulty rating and the start sequence.
//
// What the set-up screen shows is kept here as marks: the screen redraws what is marked after a pass.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "world/command_record.h"
#include "world/net_session.h"

struct CommandRow;

enum SetupCommandType : uint32_t {
    kSetupRemovePlayer = 1,
    kSetupGameType = 2,
    kSetupComputerCount = 3,
    kSetupScenarioChoice = 4,
    kSetupFullRecord = 5,
    kSetupStartGame = 6,
    kSetupOptions = 7,
    kSetupReadyToggle = 8,
    kSetupFileReport = 9,
};

// The 44 bytes 2..45 of the record: what command 4 carries.
constexpr size_t kScenarioEntryOffset = 2, kScenarioEntrySize = 44;

#pragma pack(push, 1)
struct SetupGameTypeCommand {
    static constexpr uint32_t kId = kSetupGameType;
    static constexpr const char* kName = "SetupGameType";
    CommandHeader header{};
    uint8_t gameType{};
};
struct SetupComputerCountCommand {
    static constexpr uint32_t kId = kSetupComputerCount;
    static constexpr const char* kName = "SetupComputerCount";
    CommandHeader header{};
    int8_t change{}; // below 1: one fewer; otherwise one more
};
struct SetupScenarioCommand {
    static constexpr uint32_t kId = kSetupScenarioChoice;
    static constexpr const char* kName = "SetupScenario";
    CommandHeader header{};
    uint8_t entry[kScenarioEntrySize]{};
};
struct SetupFullCommand {
    static constexpr uint32_t kId = kSetupFullRecord;
    static constexpr const char* kName = "SetupFull";
    CommandHeader header{};
    GameSetupRecord setup{};
};
struct SetupStartCommand {
    static constexpr uint32_t kId = kSetupStartGame;
    static constexpr const char* kName = "SetupStart";
    CommandHeader header{};
    uint8_t unused{};
};
struct SetupOptionsCommand {
    static constexpr uint32_t kId = kSetupOptions;
    static constexpr const char* kName = "SetupOptions";
    CommandHeader header{};
    uint8_t optionA{}, optionB{}, percent1{}, percent2{};
};
struct SetupReadyCommand {
    static constexpr uint32_t kId = kSetupReadyToggle;
    static constexpr const char* kName = "SetupReady";
    CommandHeader header{};
    uint32_t playerId{};
};
struct SetupFileReportCommand {
    static constexpr uint32_t kId = kSetupFileReport;
    static constexpr const char* kName = "SetupFileReport";
    CommandHeader header{};
    uint32_t playerId{};
    uint32_t worldFileId{};
    uint8_t flags{}; // bit 0 saved game, bit 1 the player has the file
};
#pragma pack(pop)
static_assert(sizeof(SetupGameTypeCommand) == 13 && sizeof(SetupComputerCountCommand) == 13);
static_assert(sizeof(SetupScenarioCommand) == 56 && sizeof(SetupFullCommand) == 194);
static_assert(sizeof(SetupStartCommand) == 13 && sizeof(SetupOptionsCommand) == 16);
static_assert(sizeof(SetupReadyCommand) == 16 && sizeof(SetupFileReportCommand) == 21);

// The rows of commands 2 to 9 (command 1 belongs to the session roster).
std::span<const CommandRow> setupCommandRows();

// Set-up status: 1 until a scenario has been loaded, 0 when the counts fit its slots, 3 when they cannot
// be seated (the ready toggle refuses, the description line says so).
extern int32_t g_setupStatus;
constexpr int32_t kSetupNoScenario = 1, kSetupFits = 0, kSetupUnseated = 3;

// What the seating reads of the chosen scenario's header: its 32 slots of five bytes (0 the slot's
// chairman profile, 2 set when a computer may sit there, 3 when a human may), its slot count, its six
// player limits in the record's order and the 41 profile flags (profile i allowed at i).
struct SetupScenarioSummary {
    uint8_t slots[32][5]{};
    int32_t slotCount = 0;
    uint8_t limits[6]{};
    uint8_t allowedProfiles[41]{};
};
extern SetupScenarioSummary g_setupScenario;
// The local file name of the chosen scenario or saved game (the set-up name buffer, 301 bytes).
extern std::string g_setupLocalFileName;
// The computer count shown beside the player list.
constexpr int32_t kMaxSetupPlayers = 32;

// What changed for the set-up screen; it redraws the marked parts after a pass and clears the marks.
enum SetupMark : uint32_t {
    kSetupMarkPlayerList = 1,
    kSetupMarkOptions = 2, // the option controls, the game type buttons and the percentage texts
    kSetupMarkDescription = 4,
    kSetupMarkDifficulty = 8,
    kSetupMarkGameTypeButtons = 16,
    kSetupMarkUpdate = 32,
};
extern uint32_t g_setupMarks;

// What the protocol asks of the screen and of the program around it. A member left null answers as a
// set-up without its screen: no state switch, no status line; a world cannot be started.
struct SetupHooks {
    void (*marksChanged)() = nullptr; // a pass marked something
    void (*setSetupState)(int32_t state) = nullptr;
    int32_t (*setupState)() = nullptr;
    bool (*fileChoicePending)() = nullptr;
    void (*statusLine)(const char* text) = nullptr; // empty clears it
    bool (*startScenarioFromMap)(const char* name) = nullptr;
    bool (*loadGame)(const char* name, int32_t flag) = nullptr;
    void (*setEditorFrame)(bool on) = nullptr;
    void (*beginBusy)() = nullptr;
    void (*endBusy)() = nullptr;
    // A new empty map for the editor (the set-up screen's new-map button).
    void (*startRandomMap)(uint32_t width, uint32_t height, bool fromPicture) = nullptr;
};
extern SetupHooks g_setupHooks;

// The session calls of the set-up steps, filled by the session layer; left null each answers as a
// machine with no session (nothing opens, nothing is joined).
struct SetupSessionCalls {
    bool (*openNetSession)(int32_t type, const char* address) = nullptr;
    bool (*joinNetSession)(int32_t sessionId) = nullptr;
    bool (*hostNetSession)(const char* name) = nullptr;
    bool (*refreshSessionList)() = nullptr;
    void (*disableJoining)() = nullptr;
    void (*grantTimeoutGrace)() = nullptr;
    bool (*isSessionHost)() = nullptr;
    // Ends the session this machine hosts, the connection kept.
    void (*closeHostedSession)() = nullptr;
    // The listed sessions: count, and the row of index n.
    int32_t (*sessionCount)() = nullptr;
    const NetSessionRow* (*sessionRow)(int32_t n) = nullptr;
    void (*sendChatToAll)(const char* text) = nullptr;
    // True when the program was started by a lobby: its address is handed to the connection, and join
    // says whether the lobby asked to join (else to host) and name is the session's.
    bool (*lobbyStart)(bool* join, std::string* name) = nullptr;
};
extern SetupSessionCalls g_setupSessionCalls;

// Runs the set-up commands waiting in the local queue: one pass, guarded against re-entry; command 6
// starts the game and ends the pass, leaving what follows it queued for the game.
void runSetupCommands();

// Builders: each fills a record and submits it; alone it runs at once.
void submitSetupCommand(const void* record);
void sendGameTypeChange(uint8_t type);
void sendComputerCountChange(int8_t change);
void sendScenarioChoice(const uint8_t entry[kScenarioEntrySize]);
void sendStartGame();
void sendOptionChange(uint8_t optionA, uint8_t optionB, uint8_t percent1, uint8_t percent2);
void sendReadyToggle(uint32_t playerId);
void sendFileReport();
// Submits set-up command 5 with the whole record, after the host's batch is flushed: the host's answer
// to a join.
void broadcastGameSetup();

void setGameType(uint8_t type);
void validatePlayerCounts();
void assignPlayerSlots(bool reset);
// The seats changed (a player joined or left): they are seated again and the screen shows them at once,
// as a set-up pass would.
void reseatPlayers();
uint32_t computeDifficultyRating();
// The scenario entry of a file: false, the entry zeroed but for the name, when its header cannot be read.
bool loadScenarioSummary(uint8_t entryOut[kScenarioEntrySize], const char* name, bool saved);
void loadScenarioForSetup(const char* name, bool fromCommand, bool saved);

// The texts the screen shows, made from the record: the description line (control 3234), a percentage
// option's text (3249, 3251) and the difficulty line (3203).
std::string setupDescriptionLine();
std::string percentageText(uint8_t value);
std::string difficultyText();
// Option A (bits 0-2) and option B (bits 3-5) of the record.
uint8_t setupOptionA();
uint8_t setupOptionB();

// The seats of the game (1 alone) and the rows of the roster flags.
void clearAllReady();
bool everyRowReady();

// The start's file steps.
void sendScenarioFileToPlayers();
void waitForScenarioFile();

// The bad-input checks of a peer's set-up command, also used by the rows.
bool isValidSetupRecord(const GameSetupRecord& r);
bool isValidScenarioEntry(const uint8_t entry[kScenarioEntrySize]);

void resetSetupProtocolState();
