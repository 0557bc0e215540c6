// Until their pages land, the builders draw nothing and the dialogs open nothing.
#include "detail_windows/company_pages.h"

void drawCompanyOverviewPage(Bitmap*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void drawCompanyGoalsPage(Bitmap*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void drawCompanyHistoryPage(Bitmap*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void drawIncomeStatementPage(Bitmap*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void drawBalanceSheetPage(Bitmap*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void drawTerritoryPage(Bitmap*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void openTerritoryRightsDialog(int32_t) {}
