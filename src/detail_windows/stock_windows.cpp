/*
 * Ties the stock screen and the company proposals into the program's hook tables, and turns a
 * frame's record marks into at most one refresh of the stock links. Installing and removing touch
 * the same two hooks, so an entry added to one belongs in the other.
 */
#include "detail_windows/stock_windows.h"

#include "detail_windows/company_proposals.h"
#include "detail_windows/stock_screen.h"
#include "screens/screen_switch.h"
#include "world/message_windows.h"
#include "world/world_screens.h"

namespace {

// Only the links go; a company gone with view 2 shown takes the page back to the overview.
void holdingsChanged(bool companyDissolved) {
    refreshStockWindow();
    // The company view may be showing the company that has gone, so the page is changed only when
    // that view is on screen.
    if (companyDissolved && g_screenMode == kStockScreen && g_stock.view == 2) changeStockPage(1, 1);
}

} // namespace

void refreshMarkedHoldings(const std::vector<RecordMark>& marks) {
    bool holdings = false, dissolved = false;
    for (const RecordMark& mark : marks) {
        holdings = holdings || mark.kind == RecordKind::Holdings;
        dissolved = dissolved || mark.kind == RecordKind::DissolvedCompany;
    }
    if (holdings || dissolved) holdingsChanged(dissolved);
}

void installStockWindowHooks() {
    g_screenRoutines[kStockScreen] = {stockWindowHandler, openStockWindow, closeStockWindow, nullptr};
    g_messageWindowHooks.answerCompanyProposal = answerCompanyProposal;
}

void removeStockWindowHooks() {
    g_screenRoutines[kStockScreen] = {};
    g_messageWindowHooks.answerCompanyProposal = nullptr;
}

void resetStockWindowsState() {
    resetCompanyProposalState();
    resetStockScreenState();
}
