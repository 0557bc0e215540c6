/*
 * Keeps two stores of messages: a linked queue of deferred ones, shown in order once the interface
 * is free, and a fixed-size history whose chosen entry is copied into globals for the info panel.
 * Callers queue nodes, and processPendingEvents drains them through the message window calls, then
 * opens unread news, then raises the notices of the months passed since the last walk. Arrival
 * reports go into the history, ring the coins and may queue a question to name the train. The
 * queue owns its nodes and their texts; the last one shown is kept outside it until another
 * replaces it.
 */
#include "world/messages.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/timing.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/tables/fixed_tables.h"
#include "world/tables/improvement_texts.h"
#include "world/world.h"
#include "world/world_layer_hooks.h"
#include "world/world_tables.h"

// The -1 is the shown index, meaning that no entry is open, as clearMessageHistory leaves it.
MessageList g_messageList{{}, 0, -1, 0, 0};
uint8_t g_currentArrivalReport[kArrivalReportSize];
TextMessage g_currentTextMessage;
int32_t g_infoPanelMode;
uint32_t g_infoPanelObject;
bool g_suppressMessages;
bool g_engineRecheck;

namespace {
// Head and tail are null together when the queue is empty. The last shown node is no longer linked
// in the queue and is owned separately.
DeferredMessage* g_deferredHead;
DeferredMessage* g_deferredTail;
DeferredMessage* g_lastShown;
bool g_processingEvents;

// The text was allocated as an array by queueDeferredMessage, hence delete[]. Null is accepted
// because nothing has been shown before the first kept node.
void freeNode(DeferredMessage* node) {
    if (!node) return;
    delete[] node->text;
    delete node;
}

// Message boxes of a game with several seats close themselves so that no seat holds the others up.
uint32_t seatTimeout(uint32_t ms) {
    return getSeatCount() > 1 ? ms : 0;
}

// Answers 0 when the node is done with and may be freed, else 1 (the node stays as the last shown).
int32_t handleNode(const DeferredMessage& node) {
    // What the four values mean depends on the type; for type 3 they are revenue, train and
    // station, in the order postArrivalReport queues them.
    const uint32_t* v = node.values;
    switch (node.type) {
    case 0:
    case 4:
        showMessageBox(node.text, seatTimeout(8000));
        return 1;
    case 1:
        showBuildingInfo(-1, -1, v[0], false, node.text, true);
        return 1;
    case 2:
        showTimedMessage(node.text, v[0], v[1]);
        return 1;
    case 3:
        askTrainName(int32_t(v[0]), v[1], v[2]);
        return 0;
    case 5:
        // The unsigned comparison keeps the table index in range, so an unused value of ~0u shows
        // nothing. The node's own text is not used here.
        if (v[0] < uint32_t(kEngineTypes))
            showCarTypeInfo(-1, -1, g_engineTypes[v[0]].engineCarRow, false,
                            formatMessage("\n%s\n", getText(409)).c_str());
        return 1;
    // With no hook the question is dropped unanswered, and the node is freed all the same.
    case kBallotQuestionMessage:
        if (g_worldLayerHooks.answerShareholderVote)
            g_worldLayerHooks.answerShareholderVote(node.text, v[0], v[1], v[2], v[3]);
        return 0;
    case kProposalQuestionMessage:
        if (g_messageWindowHooks.answerCompanyProposal)
            g_messageWindowHooks.answerCompanyProposal(node.text, v);
        return 0;
    case 6:
        // The tests run left to right: only the company concerned is asked, the window opens only
        // after a yes, and the view is centred only when a command was sent.
        if (int32_t(v[0]) == g_currentCompanyId && askYesNo(getText(2900), nullptr, 0, 0) == 1 &&
            g_messageWindowHooks.drawEnginePicture && g_messageWindowHooks.drawEnginePicture(nullptr, 0) == 1)
            centreViewOnSelection(7 + mainSelectionKind());
        return 1;
    default:
        return 1;
    }
}

// Takes the head node off the list and shows it; a node that stays shown is kept as the last shown.
void showFirstNode() {
    // The queue must not be empty. The node is unlinked before it is handled, because a handler
    // can queue more nodes. The tail has to be reset with the head, or the next one queued would
    // be linked behind a node that has left the list.
    DeferredMessage* node = g_deferredHead;
    g_deferredHead = node->next;
    if (!g_deferredHead) g_deferredTail = nullptr;
    node->next = nullptr;
    if (handleNode(*node) == 0) {
        freeNode(node);
    } else {
        // This ends the life of the node that lastShownDeferredMessage returned before.
        freeNode(g_lastShown);
        g_lastShown = node;
    }
}

bool availableToOwnCompany(int32_t engineType) {
    return isEngineTypeAvailable(engineType, uint32_t(g_currentCompanyId));
}

// The flag is set as the message is queued, so a type is not queued twice while its first message
// still waits.
void announceNewEngineTypes() {
    for (int32_t t = 0; t < kEngineTypes; ++t) {
        if (g_gameState.engineAnnounced[t] || !availableToOwnCompany(t)) continue;
        g_gameState.engineAnnounced[t] = 1;
        queueDeferredMessage("", 5, uint32_t(t), ~0u, ~0u, ~0u);
    }
}

bool interfaceBusy() {
    return g_cursorBusy || (g_messageWindowHooks.interfaceBusy && g_messageWindowHooks.interfaceBusy());
}

// At most the field's size, whatever a file put there.
std::string boundedText(const char* text, size_t size) {
    return std::string(text, strnlen(text, size));
}

bool holdsDeliveredLine(const ArrivalReport& report) {
    return report.delivered > 0;
}

// The year-end report comes in January, but not in the start year: a scenario starting in 1830
// gets its first in January 1831. Option value 2 or more than one seat suppresses it. The
// noHistory setting stops the notices after it, not the report itself.
void enterMonth(uint32_t year, uint32_t month) {
    if (month == 1 && year != g_scenario.startYear && !(g_options && g_options->yearEndReport == 2) &&
        getSeatCount() <= 1)
        showYearEndReport();
    if (g_scenario.noHistory) return;
    if (month == 9)
        for (int32_t row = 0; row < kStationImprovementRows; ++row)
            if (kStationImprovements[row].firstYear == int32_t(year))
                showMessageBox(formatMessage("%s\n\n\n{%s%s}\n\n%s", getText(67), "[C1]",
                                             getText(kImprovementNameText + row),
                                             getText(kImprovementDescriptionText + row))
                                   .c_str(),
                               seatTimeout(5000));
    struct YearNews {
        uint32_t year;
        int headline, body;
    };
    // Each row gives a year and the text numbers of a headline and a body; February 1880 adds
    // texts 412 and 413.
    static constexpr YearNews kYearNews[] = {
        {1840, 410, 411}, {1880, 412, 413}, {1920, 2309, 2310}, {1958, 2311, 2312}};
    if (month == 2)
        for (const YearNews& n : kYearNews)
            if (n.year == year && g_worldLayerHooks.addNewsItem)
                g_worldLayerHooks.addNewsItem(getText(n.headline), getText(n.body), 0);
    if (month == 6) announceNewEngineTypes();
}

// Enters each month after the last walked one, up to and including the current one. From November
// 1879 to February 1880 it enters December, January and February; November is not entered again.
void walkMonths() {
    GameStateBlock& gs = g_gameState;
    const GameDate now = gs.date;
    uint32_t year = gs.walkYear, month = gs.walkMonth;
    // A new world (or a file) may hold no walked date, or a month out of range: nothing has been walked
    // then, and walking from year 0 would show thousands of notices.
    if (year == 0 || month < 1 || month > 12 || year > now.year) {
        year = now.year;
        month = now.month;
    }
    while (year < now.year || (year == now.year && month < now.month)) {
        if (++month == 13) {
            month = 1;
            ++year;
        }
        enterMonth(year, month);
    }
    // Done even when no month was entered, which also replaces an unusable walked date.
    markMonthsWalked();
}

// The index must be valid. The entry is copied into the globals, so the panel does not depend on
// the list's storage, which shifts with each new entry.
void showEntry(int32_t index) {
    const MessageListEntry& e = g_messageList.entries[index];
    if (e.kind == 0) {
        // Zeroing first and copying at most the global's size lets an entry be shorter or longer
        // than expected: missing bytes read as 0, surplus ones are left out.
        std::memset(g_currentArrivalReport, 0, sizeof g_currentArrivalReport);
        std::memcpy(g_currentArrivalReport, e.data.data(),
                    std::min<size_t>(e.data.size(), kArrivalReportSize));
        g_infoPanelMode = 6;
        g_infoPanelObject = 0;
    } else {
        std::memset(&g_currentTextMessage, 0, sizeof g_currentTextMessage);
        std::memcpy(&g_currentTextMessage, e.data.data(), std::min<size_t>(e.data.size(), kTextMessageSize));
        g_currentTextMessage.text[kTextMessageChars] = 0;
        // A fourth value of 1 or more becomes the panel's object in mode 2; otherwise mode 7 is
        // used with object 0.
        g_infoPanelMode = g_currentTextMessage.values[3] >= 1 ? 2 : 7;
        g_infoPanelObject = g_infoPanelMode == 2 ? uint32_t(g_currentTextMessage.values[3]) : 0;
    }
    if (g_messageWindowHooks.showMessagePage) g_messageWindowHooks.showMessagePage();
}
} // namespace

// The time is stored as minutes into the day, so 14:30 becomes 870.
void markMonthsWalked() {
    GameStateBlock& gs = g_gameState;
    gs.walkYear = gs.date.year;
    gs.walkMonth = gs.date.month;
    gs.walkTime = uint16_t(gs.date.hour * 60 + gs.date.minute);
    gs.walkCounter = gs.minuteCounter;
}

// Queues nothing. Types not yet available get 0, so announceNewEngineTypes can still report them
// later.
void markAvailableEngineTypesAnnounced() {
    for (int32_t t = 0; t < kEngineTypes; ++t)
        g_gameState.engineAnnounced[t] = availableToOwnCompany(t) ? 1 : 0;
}

// The text is copied, so the caller may free its own; null becomes an empty string. Nodes join at
// the tail and are shown in the order queued.
void queueDeferredMessage(const char* text, uint32_t type, uint32_t v1, uint32_t v2, uint32_t v3,
                          uint32_t v4) {
    auto* node = new DeferredMessage{nullptr, nullptr, type, {v1, v2, v3, v4}};
    const size_t n = text ? std::strlen(text) : 0;
    node->text = new char[n + 1];
    if (n) std::memcpy(node->text, text, n);
    node->text[n] = 0;
    if (g_deferredTail)
        g_deferredTail->next = node;
    else
        g_deferredHead = node;
    g_deferredTail = node;
}

// Only a look at the head, null when the queue is empty; the queue keeps ownership.
const DeferredMessage* firstDeferredMessage() {
    return g_deferredHead;
}

// Shows one node without asking whether the interface is busy, unlike processPendingEvents.
void processPendingEvent() {
    if (g_deferredHead) showFirstNode();
}

// The flag turns away a nested call made while a handler is still running, so the outer call alone
// drains the queue.
void processPendingEvents() {
    if (g_processingEvents || interfaceBusy()) return;
    g_processingEvents = true;
    // Runs before the queue is drained, so these announcements appear in the same pass.
    if (g_engineRecheck) {
        g_engineRecheck = false;
        announceNewEngineTypes();
    }
    // Nodes queued by a handler (its modal loop runs game frames) join the walk.
    while (g_deferredHead)
        showFirstNode();
    // Ends when no item is found or unreadNews is cleared elsewhere, so opening an item has to
    // change one of the two.
    while (g_gameState.unreadNews) {
        // Without a newspaper to open, nothing is left to read.
        const WorldLayerHooks& h = g_worldLayerHooks;
        const uint32_t news = h.findOldestNewsItem && h.openNewspaper ? h.findOldestNewsItem(1) : 0;
        if (news == 0)
            g_gameState.unreadNews = 0;
        else
            h.openNewspaper(news);
    }
    // Engine announcements queued by this walk come after the drain above and wait for a later
    // call.
    walkMonths();
    g_processingEvents = false;
}

const DeferredMessage* lastShownDeferredMessage() {
    return g_lastShown;
}

// A message of lower priority than the shown one is dropped, not even listed, while the hold
// lasts. With priority 1 held from tick 1000 for 9000 ms, a priority 0 message at 5000 is lost and
// one at 10000 gets in. The signed difference keeps this right when the tick counter wraps.
void addMessageHistoryEntry(uint32_t kind, uint32_t size, const void* data, uint32_t priority,
                            uint32_t holdMs) {
    MessageList& list = g_messageList;
    const uint32_t now = getTickMs();
    if (priority < list.shownPriority && int32_t(list.holdUntil - now) > 0) return;
    // Shifting from the end keeps entries from being overwritten before they move; in a full list
    // the oldest falls off.
    for (int32_t i = kMessageListSize - 1; i > 0; --i)
        list.entries[i] = std::move(list.entries[i - 1]);
    const auto* bytes = static_cast<const uint8_t*>(data);
    list.entries[0] = MessageListEntry{kind, std::vector<uint8_t>(bytes, bytes + size)};
    if (list.count < kMessageListSize) ++list.count;
    list.shown = 0;
    showEntry(0);
    list.shownPriority = priority;
    list.holdUntil = now + holdMs;
}

// Opening an older entry leaves the priority and hold time alone, so it does not affect which new
// messages get in.
void openMessageListEntry(int32_t index) {
    if (index < 0 || index >= g_messageList.count) return;
    g_messageList.shown = index;
    showEntry(index);
}

// The priority and hold time stay as they were; resetMessagesState clears those as well.
void clearMessageHistory() {
    for (MessageListEntry& e : g_messageList.entries)
        e = MessageListEntry{};
    g_messageList.count = 0;
    g_messageList.shown = -1;
}

// The message starts zeroed, so a text cut at the limit still ends in a 0. A nonzero d gives
// priority 1 and a hold of nine seconds.
void postTimedMessage(const char* text, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (g_suppressMessages) return;
    TextMessage m{};
    if (text) std::strncpy(m.text, text, kTextMessageChars); // longer texts are cut to 400
    m.values[0] = a;
    m.values[1] = b;
    m.values[2] = c;
    m.values[3] = d;
    if (d != 0)
        addMessageHistoryEntry(1, sizeof m, &m, 1, 9000);
    else
        addMessageHistoryEntry(1, sizeof m, &m, 0, 0);
}

// The history may refuse the report during a hold; the coins and the naming question follow
// regardless.
void postArrivalReport(const ArrivalReport& report) {
    addMessageHistoryEntry(0, sizeof report, &report, 0, 0);
    const double amount = double(report.grossAmount) * double(report.paymentFactor) - report.deduction;
    // Saturated: a corrupt report must not overflow the conversion.
    const int64_t p = int64_t(std::clamp(amount, -1e15, 1e15));
    const uint8_t coins = g_options ? g_options->coinSound : 0;
    // A profit of 120000 rings 4 coins at setting 0 and 2 at setting 1. Any profit rings at least
    // one, and 300000 at setting 0 is cut from 12 to 10.
    int64_t n = coins == 0 ? p / 25000 : p / 50000;
    // A loss rings no coins rather than a negative count.
    n = std::clamp<int64_t>(n, p > 0 ? 1 : 0, 10);
    if (coins == 2) n = 0;
    playCashSound(int32_t(n));
    if (getSeatCount() > 1 || !isLiveRecord(g_trainTable, report.train)) return;
    const PlayerRecord* player = getLocalPlayerRecord();
    const int64_t record = player ? player->recordRevenue : 0;
    const TrainRecord* train = getTrainRecord(report.train);
    // The gross amount must beat the record by at least 5: with a record of 100, 104 is not enough
    // and 105 is. A name of at most one character counts as no name.
    if (int64_t(report.grossAmount) >= record + 5 && strnlen(train->name, sizeof train->name) <= 1 &&
        holdsDeliveredLine(report))
        queueDeferredMessage("", 3, report.grossAmount, report.train, report.stationId, ~0u);
}

// The train is checked first because the question may have waited in the queue since the arrival.
// The answer to the box is ignored: whatever the buffer holds afterwards becomes the name.
void askTrainName(int32_t revenue, uint32_t trainId, uint32_t stationId) {
    if (!isLiveRecord(g_trainTable, trainId)) return;
    getTrainRecord(trainId)->flags |= kTrainSpecialName;
    std::string money;
    formatMoney(money, 2, revenue, 30);
    const std::string question = formatMessage(getText(68), money.c_str());
    std::string place;
    if (isLiveRecord(g_stationTable, stationId)) {
        const StationRecord* station = getStationRecord(stationId);
        const auto nearest = g_worldLayerHooks.nearestCity;
        const uint32_t city = nearest ? nearest(int32_t(station->x), int32_t(station->y)) : 0;
        // City 0 means none was found; the station's own name then serves. If the station is gone
        // too, the place stays empty.
        place = city > 0 && isLiveRecord(g_cityTable, city)
                    ? boundedText(getCityRecord(city)->name, sizeof CityRecord::name)
                    : boundedText(station->name, sizeof StationRecord::name);
    }
    // Five suffixes take turns. The remainder also brings a stray counter back into range: 7 picks
    // suffix 2 and stores 3.
    const uint16_t counter = g_gameState.trainNameSuffix;
    const char* suffix = getText(kTrainNameSuffixTexts[counter % 5]);
    g_gameState.trainNameSuffix = uint16_t((counter + 1) % 5);
    const std::string name = g_languageStyle == 3 ? formatMessage("%1 %2", suffix, place.c_str())
                                                  : formatMessage("%1 %2", place.c_str(), suffix);
    char answer[sizeof TrainRecord::name];
    copyStringN(answer, name.c_str(), sizeof answer - 1);
    askYesNo(question.c_str(), answer, int32_t(sizeof answer - 1), 15000);
    // The box runs game frames: the train may have been sold meanwhile.
    if (!isLiveRecord(g_trainTable, trainId)) return;
    answer[sizeof answer - 1] = 0;
    copyStringN(getTrainRecord(trainId)->name, answer, sizeof TrainRecord::name - 1);
    // Reached only when the train still exists, so one sold during the question leaves the record
    // as it was.
    if (PlayerRecord* player = getLocalPlayerRecord()) player->recordRevenue = revenue;
}

void clearDeferredMessages() {
    while (DeferredMessage* node = g_deferredHead) {
        g_deferredHead = node->next;
        freeNode(node);
    }
    g_deferredTail = nullptr;
    freeNode(g_lastShown);
    g_lastShown = nullptr;
}

// Keeps the plain texts (0 and 4) and the engine type announcements (5), in their order, and frees
// the other nodes.
void dropWorldDeferredMessages() {
    const auto outlivesWorld = [](const DeferredMessage* node) {
        return node->type == 0 || node->type == 4 || node->type == 5;
    };
    DeferredMessage* kept = nullptr;
    // Points at the link to fill next, first the list's head and then the last kept node's next,
    // so the first node needs no special case.
    DeferredMessage** tail = &kept;
    while (DeferredMessage* node = g_deferredHead) {
        g_deferredHead = node->next;
        node->next = nullptr;
        if (outlivesWorld(node)) {
            *tail = node;
            tail = &node->next;
        } else {
            freeNode(node);
        }
    }
    g_deferredHead = kept;
    // The old tail may have been freed, so it is found again by walking the kept nodes; it stays
    // null if there are none.
    g_deferredTail = nullptr;
    for (DeferredMessage* node = kept; node; node = node->next)
        g_deferredTail = node;
    if (g_lastShown && !outlivesWorld(g_lastShown)) {
        freeNode(g_lastShown);
        g_lastShown = nullptr;
    }
}

// The walked date in g_gameState is not touched here, nor are the bytes of the current report and
// text.
void resetMessagesState() {
    clearDeferredMessages();
    g_processingEvents = false;
    clearMessageHistory();
    g_messageList.shownPriority = 0;
    g_messageList.holdUntil = 0;
    g_infoPanelMode = 0;
    g_infoPanelObject = 0;
    g_suppressMessages = false;
    g_engineRecheck = false;
}
