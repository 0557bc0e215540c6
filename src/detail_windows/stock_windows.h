// The stock screen's routines and the calls the simulation makes into it and into the purchase
// proposals, installed once at start-up.
#pragma once

void installStockWindowHooks();
void removeStockWindowHooks();
void resetStockWindowsState();
