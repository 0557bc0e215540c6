// News items. The items are this machine's: their ids come from its own generator, and neither they,
// their read marks, the unread-news flag nor the next serial enter the world hash. The newspaper that
// shows them is screens/newspaper.h.
#pragma once
#include "world/records/economy.h"

#include <cstdint>

// addNewsItem, findOldestNewsItem and openNewspaper (economy/economy_calls.h) are defined in news.cpp.
uint32_t findNewestNewsItem();
// The item whose serial is next below (older) or above (newer) the given one's; 0 when none.
uint32_t olderNewsItem(uint32_t id);
uint32_t newerNewsItem(uint32_t id);
// Marks an item read; the unread-news flag follows what is left. False when there is no such item.
bool markNewsItemRead(uint32_t id);
// Forgets the serial counter (a new session).
void resetNewsState();

constexpr int32_t kMaxNewsItems = 51;
