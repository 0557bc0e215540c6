// News items and the newspaper.
#include "economy/news.h"

#include "core/services/economy.h"
#include "core/services/message_windows.h"
#include "core/world.h"
#include "core/world_tables.h"
#include "economy/condition_language.h"
#include "engine/language.h"
#include "engine/ui_event.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kNoOlderNewsText = 384, kNoNewerNewsText = 385;

struct NewsState {
    uint32_t nextSerial = 0;
    uint32_t shown = 0; // the item the open paper shows, 0 when closed
    bool open = false;
};
NewsState g_news;

NewsItem* item(uint32_t id) { return isLiveRecord(g_newsItemTable, id) ? getNewsItem(id) : nullptr; }

// The item whose serial lies nearest to `serial` on one side; 0 when none.
uint32_t neighbour(uint32_t id, bool older) {
    const NewsItem* from = item(id);
    if (!from || !g_newsItemTable) return 0;
    const uint32_t serial = from->serial;
    uint32_t best = 0, bestGap = 0;
    for (uint32_t n = g_newsItemTable->firstId(); n; n = g_newsItemTable->nextId(n)) {
        const uint32_t s = getNewsItem(n)->serial;
        if (older ? s >= serial : s <= serial) continue;
        const uint32_t gap = older ? serial - s : s - serial;
        if (!best || gap < bestGap) best = n, bestGap = gap;
    }
    return best;
}

bool anyUnread() {
    for (uint32_t n = g_newsItemTable ? g_newsItemTable->firstId() : 0; n; n = g_newsItemTable->nextId(n))
        if (!getNewsItem(n)->read) return true;
    return false;
}

} // namespace

uint32_t addNewsItem(const char* headline, const char* body, int32_t kind) {
    logServiceCall("addNewsItem", headline);
    if (!g_newsItemTable) return 0;
    while (recordCount(g_newsItemTable) > kMaxNewsItems - 1)
        deleteNewsItem(findOldestNewsItem(0));
    g_gameState.unreadNews = 1;
    NewsItem n{};
    std::snprintf(n.headline, sizeof n.headline, "%s", headline ? headline : "");
    std::snprintf(n.body, sizeof n.body, "%s", body ? body : "");
    n.kind = int16_t(kind);
    n.id = uint16_t(unsynchronisedRandom(0, 10000));
    const GameDate d = g_gameState.date;
    std::memcpy(&n.date, &d, 4);
    n.time = uint16_t(d.hour * 60 + d.minute);
    n.serial = g_news.nextSerial++;
    return g_newsItemTable->add(&n);
}

uint32_t findOldestNewsItem(int32_t unreadOnly) {
    uint32_t best = 0, bestSerial = 0;
    for (uint32_t n = g_newsItemTable ? g_newsItemTable->firstId() : 0; n; n = g_newsItemTable->nextId(n)) {
        const NewsItem* it = getNewsItem(n);
        if (unreadOnly && it->read) continue;
        if (!best || it->serial < bestSerial) best = n, bestSerial = it->serial;
    }
    return best;
}

uint32_t findNewestNewsItem() {
    uint32_t best = 0, bestSerial = 0;
    for (uint32_t n = g_newsItemTable ? g_newsItemTable->firstId() : 0; n; n = g_newsItemTable->nextId(n)) {
        const uint32_t s = getNewsItem(n)->serial;
        if (!best || s > bestSerial) best = n, bestSerial = s;
    }
    return best;
}

uint32_t olderNewsItem(uint32_t id) { return neighbour(id, true); }
uint32_t newerNewsItem(uint32_t id) { return neighbour(id, false); }
uint32_t shownNewsItem() { return g_news.shown; }

void showNewsItem(uint32_t id) {
    NewsItem* n = item(id);
    if (!n) return;
    g_news.shown = id;
    n->read = 1;
    g_gameState.unreadNews = anyUnread() ? 1 : 0;
}

void openNewspaper(uint32_t id) {
    if (g_news.open || !item(id)) return;
    g_news.open = true;
    showNewsItem(id);
    g_news.shown = 0;
    g_news.open = false;
}

uint32_t handleNewspaperEvent(UiEvent* ev) {
    if (ev->type != EV_CONTROL_RELEASED) return 1;
    const uint32_t control = uint32_t(ev->p1);
    if (control == kPaperClose) {
        ev->type = EV_END_MODAL;
        ev->p1 = 0;
        return 0;
    }
    if (control != kPaperOlder && control != kPaperNewer) return 1;
    const bool older = control == kPaperOlder;
    const uint32_t next = older ? olderNewsItem(g_news.shown) : newerNewsItem(g_news.shown);
    if (!next) {
        showMessageBox(getText(older ? kNoOlderNewsText : kNoNewerNewsText), 0);
        return 0;
    }
    showNewsItem(next);
    return 0;
}

void resetNewsState() { g_news = NewsState{}; }
