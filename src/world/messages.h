// Deferred game messages, shown when the interface is free, and the info panel's list of the last ten
// arrival reports and text messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct DeferredMessage {
    DeferredMessage* next;
    char* text;
    uint32_t type; // 0..8
    uint32_t values[4];
};
// A shareholders' ballot asks this machine's player (values: the ballot, the player, its company and
// proposer); his answer goes out as a vote command.
constexpr uint32_t kBallotQuestionMessage = 7;
// A company purchase proposal asks this machine's player (values: the proposal, the player, the proposing
// and the target company); his answer goes out as a proposal answer command.
constexpr uint32_t kProposalQuestionMessage = 8;

void queueDeferredMessage(const char* text, uint32_t type, uint32_t v1, uint32_t v2, uint32_t v3,
                          uint32_t v4);
void processPendingEvents();
// The month walk takes the current date as walked: the months before it are never announced.
void markMonthsWalked();
// Each engine type's announcement flag follows whether this machine's company may buy it now: those on
// sale are taken as announced, with no box (their years passed before anyone played), the others wait
// for the June that brings them, whatever the world's flags said before (a map saved from the editor
// at a later date than its start holds the flags of that date).
void markAvailableEngineTypesAnnounced();
// Head of the deferred list (null when empty) and the node shown last.
const DeferredMessage* firstDeferredMessage();
// Shows the first pending game event alone, as processPendingEvents shows each (Ctrl+D asks for it).
void processPendingEvent();
const DeferredMessage* lastShownDeferredMessage();
// Set when engine types may have become available; the next processPendingEvents announces them.
extern bool g_engineRecheck;

constexpr uint32_t kArrivalReportSize = 133;
constexpr uint32_t kTextMessageChars = 400;
constexpr uint32_t kTextMessageSize = 417;
constexpr int32_t kMessageListSize = 10;

#pragma pack(push, 1)
struct TextMessage {
    char text[kTextMessageChars + 1];
    uint32_t values[4];
};
#pragma pack(pop)
static_assert(sizeof(TextMessage) == kTextMessageSize);

// The arrival report of a train's delivery, as the train's arrival fills it. The message list reads
// the gross revenue as the revenue, the own-track share as the payment factor, the fees as the
// deduction, and each delivered car as a cargo line.
constexpr int32_t kArrivalCargoLines = 6;
#pragma pack(push, 1)
struct ArrivalReport {
    uint32_t grossAmount;
    float paymentFactor; // share of the leg's cells on the owner's own track
    char station[31];
    char lastStation[31]; // the station worked before
    uint8_t delivered;    // delivered cars, at most 6; more counts as 6
    uint8_t cargo[kArrivalCargoLines];
    uint32_t revenues[kArrivalCargoLines];
    uint32_t meanSecond; // mean of the deliveries' age-rule flags
    int32_t deduction;   // station fees taken from the revenue
    uint32_t runningCosts;
    uint32_t tripSpeed;
    uint32_t train;
    uint32_t trainIndex; // among its owner's trains
    uint32_t lastStationId;
    uint32_t stationId;
};
#pragma pack(pop)
static_assert(sizeof(ArrivalReport) == kArrivalReportSize);
static_assert(offsetof(ArrivalReport, station) == 8 && offsetof(ArrivalReport, delivered) == 70);
static_assert(offsetof(ArrivalReport, revenues) == 77 && offsetof(ArrivalReport, deduction) == 105);
static_assert(offsetof(ArrivalReport, train) == 117 && offsetof(ArrivalReport, stationId) == 129);

struct MessageListEntry {
    uint32_t kind; // 0 arrival report, 1 text message
    std::vector<uint8_t> data;
};

struct MessageList {
    MessageListEntry entries[kMessageListSize]; // newest first
    int32_t count;
    int32_t shown; // -1 = none
    uint32_t shownPriority;
    uint32_t holdUntil; // tick
};
extern MessageList g_messageList;
extern uint8_t g_currentArrivalReport[kArrivalReportSize];
extern TextMessage g_currentTextMessage;
// Info panel mode chosen for the entry shown last (6 arrival, 2 important text, 7 text).
extern int32_t g_infoPanelMode;
// The object the panel shows: in mode 2 the train the text names (its fourth value), else 0.
extern uint32_t g_infoPanelObject;
// While set, timed messages are dropped.
extern bool g_suppressMessages;

void addMessageHistoryEntry(uint32_t kind, uint32_t size, const void* data, uint32_t priority,
                            uint32_t holdMs);
void openMessageListEntry(int32_t index);
void clearMessageHistory();
void postTimedMessage(const char* text, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
void postArrivalReport(const ArrivalReport& report);
// The type-3 handler: offers to name a train after a record delivery.
void askTrainName(int32_t revenue, uint32_t trainId, uint32_t stationId);
// The five name suffixes, taken in turn by the game state's counter.
constexpr int kTrainNameSuffixTexts[5] = {3910, 3911, 3912, 3913, 3914};

// Drops every message waiting to be shown and the one kept as last shown.
void clearDeferredMessages();
// A world's teardown: the list lives with the process, so the text-only messages (types 0 and 4) and
// the engine announcements (type 5, a row of a fixed table) stay; every other type names records of
// the world going away (a building, a city's cell, a train, a company, a ballot, a proposal), which
// the next world would show under the same ids, and goes with it.
void dropWorldDeferredMessages();

void resetMessagesState();
