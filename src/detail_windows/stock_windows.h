// The stock screen's routines and the calls the simulation makes into it and into the purchase
// proposals, installed once at start-up.
#pragma once
#include "world/view_marks.h"

#include <vector>

void installStockWindowHooks();
void removeStockWindowHooks();
void resetStockWindowsState();
// The frame's record marks of holdings and dissolved companies: the stock screen's links rebuilt with
// fresh prices and holdings.
void refreshMarkedHoldings(const std::vector<RecordMark>& marks);
