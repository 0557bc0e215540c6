// News items: this machine's list of what happened, and whether any is unread.
#include "economy/news.h"

#include "economy/condition_language.h"
#include "economy/economy_calls.h"
#include "world/message_windows.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cstdio>
#include <cstring>

namespace {

// Gives the items their order of arrival, which the random n.id cannot do; the searches below
// compare serials and not ids.
uint32_t g_nextNewsSerial = 0;

NewsItem* item(uint32_t id) {
    return isLiveRecord(g_newsItemTable, id) ? getNewsItem(id) : nullptr;
}

// The item whose serial lies nearest to `serial` on one side; 0 when none.
uint32_t neighbour(uint32_t id, bool older) {
    // The strict comparison skips the starting item itself. With serials 3, 5 and 9, going older
    // from 5 finds 3 at a gap of 2, and going newer finds 9 at a gap of 4.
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
    // Room is made before the add: at 51 items the oldest goes, read or not, and the new one
    // becomes the 51st again.
    while (recordCount(g_newsItemTable) > kMaxNewsItems - 1)
        deleteNewsItem(findOldestNewsItem(0));
    // No scan is needed here, because the zeroed record below starts out unread.
    g_gameState.unreadNews = 1;
    NewsItem n{};
    std::snprintf(n.headline, sizeof n.headline, "%s", headline ? headline : "");
    std::snprintf(n.body, sizeof n.body, "%s", body ? body : "");
    n.kind = int16_t(kind);
    // A draw from the synchronised stream would advance it on this machine alone.
    n.id = uint16_t(unsynchronisedRandom(0, 10000));
    const GameDate d = g_gameState.date;
    // Takes the first four bytes of the date; the time of day is kept apart as minutes, so 14:30
    // becomes 870.
    std::memcpy(&n.date, &d, 4);
    n.time = uint16_t(d.hour * 60 + d.minute);
    n.serial = g_nextNewsSerial++;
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

uint32_t olderNewsItem(uint32_t id) {
    return neighbour(id, true);
}
uint32_t newerNewsItem(uint32_t id) {
    return neighbour(id, false);
}

bool markNewsItemRead(uint32_t id) {
    NewsItem* n = item(id);
    if (!n) return false;
    n->read = 1;
    // Scanned again because other items may still be unread.
    g_gameState.unreadNews = anyUnread() ? 1 : 0;
    return true;
}

void openNewspaper(uint32_t id) {
    if (!item(id)) return;
    if (g_messageWindowHooks.openNewspaper) return g_messageWindowHooks.openNewspaper(id);
    // Without the screens the item is only marked read, so the pending news ends.
    markNewsItemRead(id);
}

// Belongs with an emptied item table: items kept from before would carry higher serials than new
// ones and rank as newer.
void resetNewsState() {
    g_nextNewsSerial = 0;
}
