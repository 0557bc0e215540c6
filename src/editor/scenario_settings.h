// The scenario settings window: the scenario block edited in place in one modal window of fifteen
// pages (page 1 is never listed), a copy of the block taken on opening and put back by Cancel. Pages
// 4 to 14 are in editor/scenario_pages.*.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <vector>

struct ScenarioBlock;
class Window;

// The page rectangle each page drawer fills.
constexpr int32_t kPageX = 309, kPageY = 44, kPageW = 389, kPageH = 405;
constexpr int32_t kScenarioPages = 15;

// What the window keeps while it is open; all cleared on close.
struct ScenarioSettingsState {
    ScenarioBlock* editedBlock = nullptr;
    std::vector<uint8_t> blockBackup; // the whole 35214-byte block as it was on opening
    Window* settingsWindow = nullptr;
    int32_t selectedIndustryKind = 1; // page 8, 1 to 48
    uint32_t selectedPlayer = 0;      // page 3
    int32_t playerListBusy = 0;       // page 3's list selection does nothing while raised
    int32_t page = -1;
    bool viewOnly = false; // outside the map editor: the settings are shown, never changed
};
ScenarioSettingsState& scenarioSettings();

// Runs the window modally over the block (the world's scenario when none is given); false when it was
// left with Cancel. It edits the game state and the players directly, so only where the map-editing
// tools are usable (map-editor mode, one seat); elsewhere it only shows the settings.
bool openScenarioSettings();
bool openScenarioSettings(ScenarioBlock* block);
// The opening steps and the close, which the modal run puts around its loop.
bool beginScenarioSettings(ScenarioBlock* block);
void endScenarioSettings();
// The page list's selection callback: draws one page.
void showScenarioSettingsPage(int32_t row, int32_t page);
// The window's handler: 0 when it took the event.
uint32_t handleScenarioSettingsControl(UiEvent* event);

// Page helpers the page drawers share: texts, fields and boxes added to the open window.
void addPageLabel(uint16_t id, int32_t x, int32_t y, int32_t width, const char* text);
void addPageField(uint16_t id, int32_t x, int32_t y, int32_t width, const char* text, uint32_t maxLength);
void addPageCheckBox(uint16_t id, int32_t x, int32_t y, int32_t width, const char* label, bool ticked,
                     uint32_t radioGroup = 0);
void addPageButton(uint16_t id, int32_t x, int32_t y, const char* caption);
// A list with the common scroll bar, or the bar of the picture set given.
void addPageList(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowHeight,
                 const char* set = "listbox.imb");
// The box a field stands in, a little larger than the field (x, y, width, height).
void addPageFieldBox(int32_t x, int32_t y, int32_t width, int32_t height);
void setPageText(uint32_t id, const char* text);
void tickPageBox(uint32_t id, bool ticked);
void showPageControl(uint32_t id, bool shown);
// The typed text of a field of the open window ("" when it has none).
const char* pageFieldText(uint32_t id);
// A year as a field shows it: empty for 0.
const char* yearText(uint32_t year);

void resetScenarioSettingsState();
