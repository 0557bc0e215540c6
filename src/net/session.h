// One network session on one machine: open and close, host and join, the session list, the roster's
// queries, the poll that keeps links alive and drops silent players, host migration when the host
// goes, and the removal of departed players from the game. Every call takes the machine it acts for;
// the program has one (`programNetMachine`) and the calls without a machine act for the one whose
// session is open (`installNetHooks`), so a test runs several machines in one process.
#pragma once
#include <cstdint>
#include <string>

#include "world/net_records.h"

struct NetMachine;

// The lobby's session in `joinNetSession`.
constexpr int32_t kLobbySessionId = -987;
constexpr int32_t kJoinFailedText = 381;
constexpr int32_t kPlayerLeftText = 2319;
constexpr int32_t kLookingForSessionsText = 456;
constexpr uint32_t kJoinAttempts = 7;
constexpr uint32_t kJoinAttemptMs = 5000;
constexpr uint32_t kStillHereAfterMs = 10000;
constexpr uint32_t kProbeAfterMs = 23000;
constexpr uint32_t kProbeGapMs = 5000;
constexpr uint32_t kDropAfterMs = 90001;
// A hand-over passes over a row unheard for longer than this.
constexpr uint32_t kHandOverSilenceMs = kDropAfterMs / 2;
constexpr uint32_t kPingGapMs = 5000;
constexpr uint32_t kTimeoutGraceMs = 45000;
constexpr uint32_t kNestedPollGapMs = 100;
// While the statistics text is rebuilt the poll counts as having begun this far ahead: the screen update
// the text asks for starts no nested poll.
constexpr uint32_t kStatisticsPollHoldMs = 300;

// What the session shows or waits on lies in the screens and the program's frame; each member may
// stay null (nothing shown, the wait only polls).
struct NetSessionUiHooks {
    // The program's frame, run while a join or the acknowledge wait waits.
    void (*runFrame)() = nullptr;
    // A text on the status line for a time.
    void (*showStatus)(const char* text, uint32_t ms) = nullptr;
    // Whether the game set-up screen is up (screen mode 11).
    bool (*onSetupScreen)() = nullptr;
    // The set-up screen's host control (3151) turned on after this machine took over as host.
    void (*becameHost)() = nullptr;
    // The set-up screen's player list redraws its rows (a round trip changed).
    void (*redrawPlayerRows)() = nullptr;
    // A message box with a text and an OK button.
    void (*messageBox)(const char* text) = nullptr;
    // The screen's corner text: the session's statistics while the options ask for them.
    void (*showCornerText)(const char* text) = nullptr;
};
extern NetSessionUiHooks g_netSessionUiHooks;

// The program's own machine.
NetMachine& programNetMachine();
// The machine whose session is open, null alone.
NetMachine* openNetMachine();

bool openNetSession(NetMachine& m, int32_t connectionType, const std::string& address);
void closeNetSession(NetMachine& m);
bool hostNetSession(NetMachine& m, const char* name);
bool joinNetSession(NetMachine& m, int32_t sessionId);
int32_t refreshSessionList(NetMachine& m);
void resetSessionList(NetMachine& m);
void resetRoster(NetMachine& m);
int32_t getSessionCount(const NetMachine& m);
// 1-based; null out of range.
const NetSessionRow* getSessionRowByIndex(const NetMachine& m, int32_t n);
const NetSessionRow* findSessionRowById(const NetMachine& m, uint32_t sessionId);
int32_t findSessionIndex(const NetMachine& m, uint32_t sessionId);
void addNetSessionRow(NetMachine& m, const NetSessionRow& row);
int32_t findNetPlayerIndex(const NetMachine& m, uint32_t playerId);
int32_t getNetConnectionType(const NetMachine& m);
uint32_t isNetHost(const NetMachine& m);
uint32_t getJoinedSessionId(const NetMachine& m);
const NetSessionRow* getJoinedSessionRow(const NetMachine& m);
// The joined session row's host id, or -1.
int32_t getSessionHostPlayerId(const NetMachine& m);
// Ends the session this machine hosts (its peers are told), keeping the connection open.
void closeHostedSession(NetMachine& m);
void disableJoining(NetMachine& m);

void sendChatMessage(NetMachine& m, uint32_t to, const char* text);
void pollNetSession(NetMachine& m);
void sendKeepAlive(NetMachine& m);
void grantTimeoutGrace(NetMachine& m);
void handleNetPlayerLeft(NetMachine& m, uint32_t playerId);
void setSessionHost(NetMachine& m, uint32_t playerId);
// The host after `leaving`: the first roster row that is neither found gone nor long silent (this
// machine's own row always qualifies); 0 when none.
uint32_t nextSessionHost(const NetMachine& m, uint32_t leaving);
// Whether a new host named by another machine may be taken: it is the host already, or this machine
// found the host gone and names the same one.
bool believesNewHost(const NetMachine& m, uint32_t named);
void removeNetPlayer(NetMachine& m, uint32_t playerId);
// Sends the acknowledgement and waits until every row has acknowledged (two seats or more).
void waitForAllPlayersAck(NetMachine& m);

// This machine's address text: the first IPv4 address of its host name that is not loopback, else
// the first found (computed once). Empty when the name does not resolve.
std::string getLocalHostAddress();

// The calls of the frame, the screens and the chat window: they act for the open session's machine
// and do nothing alone.
void closeNetSession();
void pollNetSession();
void sendKeepAlive();
// A chat line to players (all: kNetAllPlayers); with no session open only this machine shows it.
void sendChatMessage(uint32_t to, const char* text);

// The set-up protocol's session calls (`g_setupSessionCalls`) on the program's own machine, and the
// host's answer to a join (the whole set-up record): the set-up screen and kdx-sim start their network
// games through the same calls.
void installSetupSessionCalls();
