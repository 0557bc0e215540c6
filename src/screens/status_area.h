// The main screen's status area around the map: the date, the money, the compass and the speed
// slider, and the frame that the map frame setting leaves around a smaller map.
#pragma once
#include <cstdint>

struct StatusAreaState {
    // 0: the viewed company's cash; 1: the own player's cash (control 267 toggles it).
    uint8_t moneyDisplayMode = 0;
};
extern StatusAreaState g_statusArea;

struct MapFrameRow {
    int32_t left, right, top, bottom;
};
// The map section's rectangle for a map frame setting; settings outside 0 to 4 give the empty row.
MapFrameRow mapFrameRow(uint32_t setting);

// Applies the options' map frame setting to the main map section (only on a 1024-pixel-wide screen).
void refreshStatusDisplays();
// Draw callback of control 268: clears the strips around a framed map.
void drawMapFrame(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t width,
                  int32_t height, int32_t e);
// The sandbox or the world's second restriction: no money to show, the layout buttons locked.
bool playRestricted();
void drawDateDisplay();
void drawMoneyDisplay();
void drawCompassButtons();
// The slider's top by play mode: 80 in the map editor, 222 in sandbox play, 370 otherwise.
int32_t speedSliderTop();
// Fills the world's screen hooks the status area answers (layoutSpeedControls, which the loads and
// the screen switches call; the speed command marks the speed for the frame instead); every start
// path runs it.
void installStatusAreaHooks();

void resetStatusAreaState();
