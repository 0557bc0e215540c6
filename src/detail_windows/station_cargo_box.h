// A station's cargo box: what it supplies and demands as stacks of car pictures with names and
// amounts, then its two figures as bars. One drawing in three layouts: full (the station screen,
// the station list's rows, the train screen), compact (the side list's station rows) and pop-up.
#pragma once
#include <cstdint>

struct Station;

struct ImageSet;

struct StationCargoBoxState {
    // The layout switches callers raise around a call and lower afterwards.
    bool compact = false;
    bool popup = false;
    // The station whose box the train screen shows; -1 while it shows none.
    int32_t trainScreenCargoStation = -1;
    // The bar pictures, held while any holder counts.
    ImageSet* heldBars = nullptr;
    int32_t barHolds = 0;
};
extern StationCargoBoxState g_cargoBox;
void resetStationCargoBoxState();

// The draw callback of a picture control: the station is the current station on the station screen,
// the train screen's station on the train screen.
void drawStationCargoBox(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t flags);
// A list row's draw callback (the station list, the side list): the row's data is the station, except
// on the station and train screens as above.
void drawStationCargoBoxRow(const char* text, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h,
                            int32_t selected);
// The height a list row's box of the station takes at the given width, in the layout the switches
// choose: every group, every row of kinds and both bars.
int32_t cargoBoxRowHeight(int32_t station, int32_t w);

// The bar pictures held by a screen that redraws boxes on every repaint (the side list's rows), so
// they are decoded once for the screen's life and not at every row; each hold is released once.
void holdCargoBarPictures();
void releaseCargoBarPictures();

// How a figure fills a bar: whole blocks, and the sixths the last one shows (6 = full).
struct CargoBar {
    int32_t blocks;
    int32_t lastSixths;
};
CargoBar cargoBarBlocks(int64_t figure, int32_t maxBlocks);
// The amount a kind's stack shows, merged with its partner kind while the scenario merges cargo and
// capped at the layout's stack.
int32_t cargoBoxAmount(const Station* station, int32_t kind, bool demanded, int32_t stackMax);

// What the layout switches choose: the stack's most pictures, the kinds in a first row, the bar's
// most blocks.
struct CargoBoxLayout {
    int32_t font;
    bool title;
    bool demanded;
    int32_t stackMax;
    int32_t firstRowKinds;
    int32_t width;
    int32_t maxBlocks;
    int32_t stackStep; // pixels a pair of pictures rises
    int32_t secondBarX;
};
CargoBoxLayout cargoBoxLayout(int32_t rectWidth);

// Scenario switches with no byte laid out yet, answering as their screens' defaults until then: the
// statistics are shown, demand shows as presence rather than figures.
bool scenarioHidesStatistics();
bool demandFiguresShown();
// The scenario's cargo-merging option.
bool cargoMergingOn();
