/*
 * Keeps two separate message stores. Deferred messages wait in a linked first-in, first-out queue
 * until processPendingEvents drains it. Arrival reports and text messages go into a history,
 * newest first, and showEntry copies the chosen entry into the current-message globals and sets
 * the panel mode to match. postTimedMessage feeds the history, and resetMessagesState empties both
 * stores.
 */
#include "core/messages.h"

#include <algorithm>
#include <cstring>

#include "engine/timing.h"
#include "ui/screen_update.h"

MessageList g_messageList{{}, 0, -1, 0, 0};
uint8_t g_currentArrivalReport[kArrivalReportSize];
TextMessage g_currentTextMessage;
int32_t g_infoPanelMode;
bool g_suppressMessages;

namespace {
// Head and tail are both null when the queue is empty. g_lastShown owns a node already taken off
// the queue.
DeferredMessage* g_deferredHead;
DeferredMessage* g_deferredTail;
DeferredMessage* g_lastShown;
bool g_processingEvents;

void freeNode(DeferredMessage* node) {
    if (!node) return;
    delete[] node->text;
    delete node;
}

// Whether a handled node stays as the last shown one (kept) or is freed at once.
bool handleNode(const DeferredMessage& node) {
    // The message boxes, pop-ups and the naming prompt belong to the screens; until they exist a
    // node is handled as shown. Only the naming prompt (type 3) is not kept.
    return node.type != 3;
}

void showEntry(int32_t index) {
    const MessageListEntry& e = g_messageList.entries[index];
    if (e.kind == 0) {
        // Zeroing first keeps a shorter entry from leaving bytes of the previous one behind.
        std::memset(g_currentArrivalReport, 0, sizeof g_currentArrivalReport);
        std::memcpy(g_currentArrivalReport, e.data.data(),
                    std::min<size_t>(e.data.size(), kArrivalReportSize));
        g_infoPanelMode = 6;
    } else {
        std::memset(&g_currentTextMessage, 0, sizeof g_currentTextMessage);
        std::memcpy(&g_currentTextMessage, e.data.data(), std::min<size_t>(e.data.size(), kTextMessageSize));
        g_currentTextMessage.text[kTextMessageChars] = 0;
        // values[3] is the d given to postTimedMessage: 1 selects mode 2, 0 selects mode 7.
        g_infoPanelMode = g_currentTextMessage.values[3] >= 1 ? 2 : 7;
    }
}
} // namespace

void queueDeferredMessage(const char* text, uint32_t type, uint32_t v1, uint32_t v2, uint32_t v3,
                          uint32_t v4) {
    auto* node = new DeferredMessage{nullptr, nullptr, type, {v1, v2, v3, v4}};
    // Null text is stored as an empty string, so node->text is always allocated.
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

const DeferredMessage* firstDeferredMessage() {
    return g_deferredHead;
}

void processPendingEvents() {
    // A nested call returns at once, and while refresh is suspended the nodes simply stay queued.
    if (g_processingEvents || g_refreshSuspended > 0) return;
    g_processingEvents = true;
    while (DeferredMessage* node = g_deferredHead) {
        g_deferredHead = node->next;
        // Without this, the next queued message would be linked behind a node already removed and
        // never reached from the head.
        if (!g_deferredHead) g_deferredTail = nullptr;
        node->next = nullptr;
        if (handleNode(*node)) {
            freeNode(g_lastShown);
            g_lastShown = node;
        } else {
            freeNode(node);
        }
    }
    g_processingEvents = false;
}

void addMessageHistoryEntry(uint32_t kind, uint32_t size, const void* data, uint32_t priority,
                            uint32_t holdMs) {
    MessageList& list = g_messageList;
    const uint32_t now = getTickMs();
    // A lower priority is dropped, not stored, during the hold. After priority 1 at tick 1000 with
    // 9000 ms, priority 0 is refused at 4000 and accepted at 10000. The signed difference still
    // works when the tick counter wraps.
    if (priority < list.shownPriority && int32_t(list.holdUntil - now) > 0) return;
    // Runs from the end so each entry moves before it is overwritten; the oldest falls off.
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

void openMessageListEntry(int32_t index) {
    if (index < 0 || index >= g_messageList.count) return;
    g_messageList.shown = index;
    showEntry(index);
}

void clearMessageHistory() {
    for (MessageListEntry& e : g_messageList.entries)
        e = MessageListEntry{};
    g_messageList.count = 0;
    g_messageList.shown = -1;
}

void postTimedMessage(const char* text, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (g_suppressMessages) return;
    TextMessage m{};
    // strncpy writes no terminator when the text fills the limit; the zeroed m supplies it.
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

void resetMessagesState() {
    while (DeferredMessage* node = g_deferredHead) {
        g_deferredHead = node->next;
        freeNode(node);
    }
    g_deferredTail = nullptr;
    freeNode(g_lastShown);
    g_lastShown = nullptr;
    g_processingEvents = false;
    clearMessageHistory();
    // clearMessageHistory leaves the hold in place, so it is lifted here.
    g_messageList.shownPriority = 0;
    g_messageList.holdUntil = 0;
    g_infoPanelMode = 0;
    g_suppressMessages = false;
}
