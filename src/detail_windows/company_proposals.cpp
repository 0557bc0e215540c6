/*
 * Runs the dialog in which one company offers to buy another, and turns the outcome into commands
 * without changing a company record itself. openCompanyProposalWindow checks the preconditions,
 * then runs a message box whose callbacks share one global state. Choosing a target sets the base
 * price and the slider's range; moving the slider sets the offer and the total, and the summary is
 * rewritten from them. The accept handler checks cash and territory access before it lets the
 * accept through, and the command is posted once the box has returned. answerCompanyProposal is a
 * separate entry that asks a holder and posts the answer.
 */
#include "detail_windows/company_proposals.h"

#include "detail_windows/dialog_controls.h"
#include "economy/company_proposals.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/shareholder_vote.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/random.h"
#include "screens/message_box.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kWindowHeight = 410;
constexpr int32_t kCashText = 163, kChooseTargetText = 529, kChoosePriceText = 530, kPriceText = 159,
                  kSharesText = 160, kTotalText = 161, kOfferNoteText = 2864;
constexpr int32_t kAccepted = 102;

// Null for id 0 as well as for a company that is gone, so callers have one pointer to test.
Company* liveCompany(uint32_t id) {
    return id != 0 && isLiveRecord(g_companyTable, id) ? getCompany(id) : nullptr;
}

// The window's state while it is open.
struct CompanyProposalState {
    uint32_t proposing = 0;
    int32_t target = -2; // -2 before the first choice, -1 none
    // The base is the quote cut to whole units when the target is chosen; the offer is the base
    // plus the slider's position.
    int32_t basePrice = 0, offeredPrice = 0;
    int64_t totalCost = 0;
    Window* window = nullptr;
};
// Shared state, because the control callbacks are handed no pointer to the dialog's data.
CompanyProposalState g_proposal;

// Leaves the control's text as it is while there is no window or no live target.
void writeSummary() {
    const Company* target = g_proposal.target > 0 ? liveCompany(uint32_t(g_proposal.target)) : nullptr;
    if (!g_proposal.window || !target) return;
    std::string text =
        formatMessage("{[HJL]%s}{[HJR]%s}\n{[HJL]%s}{[U1][HJR]%s}\n{[HJL]%s}{[HJR]%s}", getText(kPriceText),
                      proposalMoney(g_proposal.offeredPrice).c_str(), getText(kSharesText),
                      proposalNumber(target->sharesOutstanding, 1).c_str(), getText(kTotalText),
                      proposalMoney(double(g_proposal.totalCost)).c_str());
    text += formatMessage("\n\n[hjc]%1", getText(kOfferNoteText));
    g_proposal.window->sendEvent(CMD_SET_TEXT, kProposalSummary, reinterpret_cast<uintptr_t>(text.c_str()),
                                 0);
}

void priceMoved(ScrollBarControl*, int32_t position) {
    const Company* target = g_proposal.target > 0 ? liveCompany(uint32_t(g_proposal.target)) : nullptr;
    if (!target) return;
    g_proposal.offeredPrice = g_proposal.basePrice + position;
    // Widened before multiplying: 3,000,000 shares at 1,000 make 3,000,000,000, which no int32_t
    // holds.
    g_proposal.totalCost = int64_t(target->sharesOutstanding) * g_proposal.offeredPrice;
    writeSummary();
    updateScreen();
}

void targetChosen(int32_t, int32_t data) {
    const Company* target = liveCompany(uint32_t(data));
    // Choosing the current target again is ignored, so a price already set on the slider is kept.
    if (!target || data == g_proposal.target || !g_proposal.window) return;
    g_proposal.target = data;
    // A quote of 47.8 gives base 47 and 48 slider positions, 0 to 47, so offers run from 47 to 94,
    // twice the base.
    g_proposal.basePrice = int32_t(std::trunc(Company::quoteSharePrice(target, 0)));
    auto* slider = dynamic_cast<ScrollBarControl*>(g_proposal.window->findControl(kProposalPriceSlider));
    if (!slider) return;
    slider->setRange(g_proposal.basePrice + 1);
    slider->setPosition(1, false);
    slider->setPosition(0, false);
    // Called directly so that offer, total and summary follow the new target without relying on a
    // callback from the slider.
    priceMoved(slider, 0);
}

constexpr uint8_t kChosenInk = 10;

void addTargetList(Window* w, int32_t x, int32_t y) {
    ListBoxRecord r;
    r.common = commonRecord(kListBoxControl, kProposalTargetList, 1, x, y, 340, 190);
    r.visibleRows = 9, r.rowWidth = 320, r.rowHeight = 19, r.rowGap = 2, r.scrollBarX = 322;
    r.keysEnabled = 1, r.scrollBarAuto = 1;
    r.rowImageSetName = "tbbuillb.imb";
    // White names on the backing's dark paper, the chosen one in yellow.
    r.common.style = kChosenInk;
    auto* list = new ListBoxControl(&r);
    w->addControl(list);
    list->selectionCb = targetChosen;
    // Each row carries its company's id as data, which targetChosen takes as the target; the walk
    // ends at the first null.
    for (int32_t n = 0; const Company* c = getRosterCompany(n); ++n)
        if (c->active && c->id != g_proposal.proposing) list->addRow(c->name, int32_t(c->id), true);
}

void buildWindow(Window* w, int32_t x, int32_t y, int32_t width, int32_t) {
    g_proposal.window = w;
    const Company* proposing = liveCompany(g_proposal.proposing);
    const double cash = proposing ? Company::balanceItem(proposing, 0) : 0.0;
    addDialogText(w, 0, x, y + 2, width, 12,
                  formatMessage(getText(kCashText), proposalMoney(cash).c_str()).c_str());
    addDialogText(w, 0, x, y + 23, width, 14, getText(kChooseTargetText));
    addDialogPicture(w, 0, x + 30, y + 37, 360, 200, "trainbuy.imb", 13);
    addTargetList(w, x + 36, y + 43);
    addDialogText(w, 0, x, y + 250, width, 14, getText(kChoosePriceText));
    addDialogSlider(w, kProposalPriceSlider, x + 68, y + 264, 1)->positionCb = priceMoved;
    addDialogText(w, kProposalSummary, x, y + 300, width, 140, " ");
    // Selected last, because targetChosen looks up the slider and rewrites the summary, so both
    // must exist by then.
    if (auto* list = dynamic_cast<ListBoxControl*>(w->findControl(kProposalTargetList));
        list && list->rowCount() > 0)
        list->select(0, false);
}

// Returns 1 to let an event through and 0 to hold back an accept that has no live proposer, no
// target, too little cash or a declined access question.
uint32_t handleWindow(Window*, UiEvent* e) {
    if (e->type != EV_CONTROL_RELEASED || e->p1 != kAccepted) return 1;
    const Company* proposing = liveCompany(g_proposal.proposing);
    if (!proposing || g_proposal.target <= 0) return 0;
    // Balance item 0 is the same figure the window shows as cash at its top; a total equal to it
    // still passes.
    if (double(g_proposal.totalCost) > Company::balanceItem(proposing, 0)) {
        showMessageBox(getText(kProposalTooDearText), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
        return 0;
    }
    std::string access;
    // An empty description means there is nothing to confirm, and the question is skipped.
    Company::describeTerritoryAccess(proposing, uint32_t(g_proposal.target), access);
    if (!access.empty() && !askYesNo(access.c_str(), kBoxYesNo, nullptr, 0, 0)) return 0;
    return 1;
}

} // namespace

uint32_t openCompanyProposalWindow(uint32_t proposingCompany) {
    auto refuse = [](int32_t text) {
        showMessageBox(getText(text), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
        return 0u;
    };
    const Company* proposing = liveCompany(proposingCompany);
    if (!proposing) return 0;
    if (!companyPurchasesAllowed()) return refuse(kPurchasesBarredText);
    if (getCompanyCount() < 2) return refuse(kTooFewCompaniesText);
    const uint32_t last = proposing->lastFailedMergerTime;
    // A last time of 0 means no failed merger is on record and skips the waiting period; the
    // subtraction is done in 64 bits so it cannot wrap.
    if (last != 0 && int64_t(g_gameState.minuteCounter) - int64_t(last) < int64_t(kProposalBarMinutes))
        return refuse(kProposalTooSoonText);
    // Saved and put back around the box, so an outer use of this state survives a nested one.
    const CompanyProposalState saved = g_proposal;
    g_proposal = CompanyProposalState{};
    g_proposal.proposing = proposingCompany;
    const int32_t result =
        showMessageBox("", kBoxOkCancel, -1, -1, nullptr, 0, kWindowHeight, buildWindow, handleWindow, 0, 0);
    const CompanyProposalState chosen = g_proposal;
    g_proposal = saved;
    // A quote below 1 gives base 0, so an untouched slider would offer 0; such an offer is dropped
    // here.
    if (result != kAccepted || chosen.target <= 0 || chosen.offeredPrice < 1) return 0;
    // The command carries the price in 16 bits: without the cap, 70000 would wrap to 4464 instead
    // of going out as 65535.
    postCommand(
        ProposeToCompanyCommand{.company = uint8_t(proposingCompany),
                                .otherCompany = uint8_t(chosen.target),
                                .amount = uint16_t(std::min(chosen.offeredPrice, int32_t(UINT16_MAX)))});
    return 1;
}

void answerCompanyProposal(const char* question, const uint32_t* values) {
    const uint32_t id = values[0];
    if (id == 0 || !isLiveRecord(g_companyProposalTable, id)) return;
    const CompanyProposal* p = getCompanyProposal(id);
    // The id may by now belong to another proposal, so both companies must match those the
    // question was asked about.
    if (p->proposing != values[2] || p->target != values[3]) return;
    // Any result but the accept button counts as a no; the proposal's pointer is not used again
    // after the box.
    const uint8_t yes = showYesNoBox(question) == kAccepted ? 1 : 0;
    postCommand(ProposalAnswerCommand{.ballot = id, .player = uint8_t(values[1]), .yes = yes});
}

void resetCompanyProposalState() {
    g_proposal = CompanyProposalState{};
}
