// Tab 4 of the company book: the finance summary (page 0), the finance links with the first bonds
// (page 1) and the rest of the bond list (pages 2 and up).
#pragma once
#include <cstdint>

struct Bitmap;

void drawFinancePage(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t page, int32_t x, int32_t y,
                     int32_t w, int32_t h);
// Bonds first to last inclusive (nothing when first > last), headed at top.
void drawBondList(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t x, int32_t y, int32_t w, int32_t h,
                  int32_t first, int32_t last, int32_t top);
// The bonds a finance page lists, first to last inclusive (first > last: none).
struct BondRange {
    int32_t first, last;
};
BondRange financePageBonds(int32_t page, int32_t bondCount);
// The scenario's finance level, 0 to 7 (every level in the map editor).
int32_t financeLevel();
