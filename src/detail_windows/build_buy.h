// The station-improvement purchase dialog: the improvements a station may still buy, a preview with
// its description and price, and the set the player chose as a mask.
#pragma once
#include <cstdint>
#include <vector>

struct Station;

class Window;

// The dialog's state: the station, each row's tick, the previewed row (-1 none), the chosen mask and
// the dialog's window while it runs.
struct BuildBuyState {
    uint32_t station = 0;
    bool ticked[30] = {};
    int32_t preview = -1;
    uint32_t choice = 0;
    Window* dialog = nullptr;
};
extern BuildBuyState g_buildBuy;

// 1 when the player chose a non-empty mask, left in g_buildBuy.choice; 0 otherwise. Modal: the game
// keeps running behind it.
int32_t openBuildBuyDialog(uint32_t stationId);

// The rows the station may still buy, in table order.
std::vector<int32_t> offeredImprovementRows(const Station* station);
// A row's price for the station's owner in its territory: price x effect 8, truncated.
int64_t improvementPrice(const Station* station, int32_t row);
// Ticking a row unticks its partner: 1 and 2, 3 and 4, 5 and 6, 15 and 16.
void tickImprovementRow(int32_t row, bool ticked);
// The purchase: the ticked rows, or the previewed row alone when none is ticked. 0 when it may go
// ahead with the mask in g_buildBuy.choice, else the text number refusing it (cash, or a larger
// building that does not fit).
int32_t decideImprovementPurchase();
// The text panel's three figures: the previewed row's price and the ticked rows' total, each rounded
// to the nearest thousand, and the cash truncated to whole thousands.
struct BuildBuyFigures {
    int64_t price, total, cash;
};
BuildBuyFigures buildBuyFigures();

void resetBuildBuyState();
