// News items and the newspaper. The items are this machine's: their ids come from its own generator,
// and neither they, their read marks, the unread-news flag nor the next serial enter the world hash.
#pragma once
#include "core/records/economy.h"

#include <cstdint>

// addNewsItem (core/services/economy.h), findOldestNewsItem and openNewspaper
// (core/services/message_windows.h) are defined in news.cpp.
uint32_t findNewestNewsItem();
// The item whose serial is next below (older) or above (newer) the given one's; 0 when none.
uint32_t olderNewsItem(uint32_t id);
uint32_t newerNewsItem(uint32_t id);
// Shows an item in the open newspaper (marking it read); the item shown, 0 when the paper is closed.
void showNewsItem(uint32_t id);
uint32_t shownNewsItem();
// The handler of "paper.win": paging (texts 384 and 385 when there is nothing further) and closing.
uint32_t handleNewspaperEvent(struct UiEvent* event);
// Forgets the serial counter and the open paper's state (a new session).
void resetNewsState();

constexpr int32_t kMaxNewsItems = 51;
// Controls of "paper.win".
enum : uint16_t {
    kPaperPlate = 4201,
    kPaperOlder = 4202,
    kPaperNewer = 4203,
    kPaperClose = 4204,
    kPaperPage = 4206,
    kPaperTitle = 4207,
    kPaperDate = 4208,
};
