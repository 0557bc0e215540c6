// News items and the newspaper. The items are this machine's: their ids come from its own generator,
// and neither they, their read marks, the unread-news flag nor the next serial enter the world hash.
#pragma once
#include "world/records/economy.h"
#include "ui/layouts/paper.h"

#include <cstdint>

// addNewsItem, findOldestNewsItem and openNewspaper (economy/economy_calls.h) are defined in news.cpp.
uint32_t findNewestNewsItem();
// The item whose serial is next below (older) or above (newer) the given one's; 0 when none.
uint32_t olderNewsItem(uint32_t id);
uint32_t newerNewsItem(uint32_t id);
// Shows an item in the open newspaper (marking it read); the item shown, 0 when the paper is closed.
void showNewsItem(uint32_t id);
uint32_t shownNewsItem();
// The handler of "paper.win": paging (texts 384 and 385 when there is nothing further) and closing.
uint32_t handleNewspaperEvent(struct UiEvent* event);
// The page control's paint callback: headline, picture or side column with its strip, the body with
// its strip, each part only while it starts inside the box.
void drawNewsPage(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                  int32_t e);
// A row of decorations across the box, pieces 133 apart from 11 left of x, chosen by the key from the
// top strips (first) or the bottom strips; clipped to the box.
void drawNewsStrip(int32_t x, int32_t y, int32_t width, int32_t height, bool first, uint32_t key);
// The open paper's window, null while closed.
class Window* newspaperWindow();
// Forgets the serial counter and the open paper's state (a new session).
void resetNewsState();

constexpr int32_t kMaxNewsItems = 51;
