// The newspaper: the news items (economy/news.h) shown one at a time in a modal window, paged by serial.
#pragma once
#include "screens/paper_ids.h"

#include <cstdint>

class Window;
struct UiEvent;

// Opens the paper on an item and runs it until it is closed (or closes itself when timed); without the
// toolkit or the paper's layout the item is only marked read. Reached through openNewspaper.
void openNewspaperWindow(uint32_t id);
// Shows an item in the open newspaper (marking it read); the item shown, 0 when the paper is closed.
void showNewsItem(uint32_t id);
uint32_t shownNewsItem();
// The handler of "paper.win": paging (texts 384 and 385 when there is nothing further) and closing.
uint32_t handleNewspaperEvent(UiEvent* event);
// The page control's paint callback: headline, picture or side column with its strip, the body with
// its strip, each part only while it starts inside the box.
void drawNewsPage(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                  int32_t e);
// A row of decorations across the box, pieces 133 apart from 11 left of x, chosen by the key from the
// top strips (first) or the bottom strips; clipped to the box.
void drawNewsStrip(int32_t x, int32_t y, int32_t width, int32_t height, bool first, uint32_t key);
// The open paper's window, null while closed.
Window* newspaperWindow();
void installNewspaperHooks();
// Forgets the open paper's state.
void resetNewspaperState();
