// The event editor: one scenario event edited in place in a modal window of seven pages (condition
// and scopes, messages, trigger kind, the effect sets, the list name), with a deep copy taken on
// opening that Cancel puts back. It edits the world's event table directly, which only the map
// editor with one seat does.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <vector>

struct EventRecord;
struct EventTexts;
class Window;

// What the editor keeps while it is open; all cleared on close.
struct EventEditorState {
    EventRecord* event = nullptr;
    EventTexts* texts = nullptr;
    // The backup: a heap record and its texts, filled by copyFrom on opening.
    EventRecord* backup = nullptr;
    EventTexts* backupTexts = nullptr;
    Window* window = nullptr;
    int32_t selectedRow = 0; // of the page list
    int32_t page = -1;
    int32_t currentEffectSet = -1; // 0 or 1 while open
};
EventEditorState& eventEditor();

// Runs the editor modally over the event; false when it was left with Cancel.
bool openEventEditor(EventRecord* event, EventTexts* texts);
// The opening steps and the close, which the modal run puts around its loop.
bool beginEventEditor(EventRecord* event, EventTexts* texts);
void endEventEditor();
// The window's handler: 0 when it took the event.
uint32_t handleEventEditorControl(UiEvent* event);
// The page list's selection callback: shows one page.
void showEventEditorPage(int32_t row, int32_t page);

// The pages the list offers for an event, in order (0 to 6).
std::vector<int32_t> eventEditorPages(const EventRecord& event);
// The page list's title text of each page.
constexpr int32_t kEventPageTitles[7] = {1292, 1293, 1294, 1295, 1296, 1297, 2159};

namespace EventEditor {
// Shows the message controls of the current message mode.
void refreshControls();
} // namespace EventEditor

void resetEventEditorState();
