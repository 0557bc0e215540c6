// The station-improvement purchase dialog: the improvements a station may still buy, a preview with
// its description and price, and the set the player chose as a mask.
#pragma once
#include <cstdint>
#include <vector>

struct Station;

// The dialog's state: the station, each row's tick, the previewed row (-1 none) and the chosen mask.
extern uint32_t g_buildBuyStation;
extern bool g_buildBuyTicked[30];
extern int32_t g_buildBuyPreview;
extern uint32_t g_buildBuyChoice;

// 1 when the player chose a non-empty mask, left in g_buildBuyChoice; 0 otherwise. Modal: the game
// keeps running behind it.
int32_t openBuildBuyDialog(uint32_t stationId);

// The rows the station may still buy, in table order.
std::vector<int32_t> offeredImprovementRows(const Station* station);
// A row's price for the station's owner in its territory: price x effect 8, truncated.
int64_t improvementPrice(const Station* station, int32_t row);
// Ticking a row unticks its partner: 1 and 2, 3 and 4, 5 and 6, 15 and 16.
void tickImprovementRow(int32_t row, bool ticked);
// The purchase: the ticked rows, or the previewed row alone when none is ticked. 0 when it may go
// ahead with the mask in g_buildBuyChoice, else the text number refusing it (cash, or a larger
// building that does not fit).
int32_t decideImprovementPurchase();
// The text panel's three figures: the previewed row's price and the ticked rows' total, each rounded
// to the nearest thousand, and the cash truncated to whole thousands.
struct BuildBuyFigures {
    int64_t price, total, cash;
};
BuildBuyFigures buildBuyFigures();

void resetBuildBuyState();
