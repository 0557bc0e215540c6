// Screen mode 8: every company in play, a tall row each with its logo, name, five years of revenue and
// net income and its balance sheet of this year; choosing a row opens the company's book.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <string>

// Controls of "compnlst.win".
enum CompanyListControl : uint16_t {
    kCompanyListRows = 1401,
    kCompanyListStations = 1472,
    kCompanyListTrains = 1473,
    kCompanyListPlayers = 1475,
    kCompanyListMainMap = 1478,
    kCompanyListDetail = 1482,
    kCompanyListFirstDecor = 1483, // to 1486
};
constexpr int32_t kCompanyListDecors = 4;

void openCompanyListScreen();
uint32_t companyListScreenHandler(UiEvent* event);
void drawCompanyListRow(const char* text, int32_t companyId, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t selected);
void selectCompanyListRow(int32_t value);
void setCompanyListDecorFrames(int32_t position);
// The frame decoration i shows at list position n: 2 to 5, one further for each step.
int32_t companyListDecorFrame(int32_t position, int32_t i);
// A row's columns as drawn: revenue and net income by year (newest first), assets, liabilities.
struct CompanyListColumns {
    std::string years, revenue, netIncome, assets, liabilities;
};
CompanyListColumns companyListColumns(int32_t companyId);

void installCompanyListRoutines();
