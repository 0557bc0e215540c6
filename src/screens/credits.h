// The credits: the pack's "credits2.lng" scrolled up the screen page by page over the running game,
// one video played on the way; a key skips ahead, Escape ends them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct UiEvent;

constexpr size_t kMaxCreditsPages = 40;

// Cuts the text into pages at each "[pagebreak]" (the marker becomes the NUL that ends its page; the
// line end after it, CRLF or LF, belongs to no page) and returns where each page starts. A marker with
// less than three characters after it ends the text; the 40th page runs to the end.
std::vector<size_t> splitCreditsPages(std::string& text);

// Runs the credits modally until the last page has left the screen or Escape is pressed.
void showCredits();
// The modal loop's handler, and what the tests read of the scroll.
uint32_t creditsHandler(UiEvent* event);
int32_t creditsPage();
int32_t creditsPageCount();
float creditsPosition();
bool creditsVideoStarted();
void resetCreditsState();
