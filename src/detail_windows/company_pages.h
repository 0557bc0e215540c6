// The company book's pages that other screens' work builds: the overview, goals and history pages, the
// income statements and balance sheets, the territory pages and their rights dialog, and the company
// purchase proposal. Each keeps its name and draws or does nothing until its page lands.
#pragma once
#include <cstdint>

struct Bitmap;

void drawCompanyOverviewPage(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t page, int32_t x, int32_t y,
                             int32_t w, int32_t h);
void drawCompanyGoalsPage(Bitmap* bitmap, int32_t page, int32_t x, int32_t y, int32_t w, int32_t h);
void drawCompanyHistoryPage(Bitmap* bitmap, int32_t k, int32_t x, int32_t y, int32_t w, int32_t h);
void drawIncomeStatementPage(Bitmap* bitmap, int32_t x, int32_t y, int32_t year, int32_t w, int32_t h);
void drawBalanceSheetPage(Bitmap* bitmap, int32_t x, int32_t y, int32_t year, int32_t w, int32_t h);
void drawTerritoryPage(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t page, int32_t x, int32_t y,
                       int32_t w, int32_t h);
// The n-th enabled territory's rights dialog (link 2738 + n).
void openTerritoryRightsDialog(int32_t n);
// The purchase proposal of one company for another, proposed by the company shown (link 2704).
uint32_t openCompanyProposalWindow(uint32_t company); // detail_windows/company_proposals.cpp
