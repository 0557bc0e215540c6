/*
 * Runs the financial and manager dialogs of the shown company. Each share or bond offer checks
 * permission and limits, lays out the figures in a message box, and posts a command once the
 * player accepts. The dividend and manager dialogs are built and handled by callback pairs that
 * share g_companyDialogs: the builder fills it, and the handler reads or changes it while the box
 * is open. Map editor and sandbox modes lift some money and rating limits, but not the permission
 * checks. The commands carry quantities and ids, while the quoted prices, rates and hiring costs
 * serve only for display and for the checks made here.
 */
#include "detail_windows/company_dialogs.h"

#include "detail_windows/dialog_controls.h"
#include "economy/economy_records.h"

#include "detail_windows/company_book.h"
#include "economy/company_ai.h"
#include "economy/economy_commands.h"
#include "economy/managers.h"
#include "economy/players.h"
#include "editor/effect_names.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "screens/message_box.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/game_rules.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

CompanyDialogState g_companyDialogs;

// The two image numbers are frames of "eagled.imb" for the resting and the pressed button, for
// example 10 and 11 for raising the dividend.
void addEagleButton(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                    int16_t normal, int16_t pressed, const char* caption) {
    ButtonRecord b;
    b.common = commonRecord(kButtonControl, id, 1, x, y, width, height);
    b.common.options = kOptNoPixelHitTest;
    b.common.imageSetName = "eagled.imb";
    b.normalImage = normal, b.pressedImage = pressed;
    b.caption = caption;
    w->addControl(new ButtonControl(&b));
}

namespace {

constexpr int32_t kNotAllowedText = 23;
constexpr int32_t kMinimumBlock = 1000;
// kIssueShare and kIssueCommission must add up to 1: the proceeds are worked out with the first,
// while the offer text shows the second.
constexpr double kIssueShare = 0.95, kIssueCommission = 0.05, kBondFee = 0.02, kRepayPremium = 1.02;
constexpr double kBuyBackCashMargin = 1.2, kTradedShare = 0.7;
constexpr int32_t kMinimumIssuePrice = 5;
constexpr uint32_t kIssueWaitMinutes = kMinutesPerYear;
constexpr int32_t kBondPrincipal = 500000, kBondYears = 30, kMostBonds = 20;
constexpr int32_t kRatingNames = 1020, kTopRating = 10;
// The result of an accepted box; handleManagerDialog also ends its box with it.
constexpr int32_t kOfferAccepted = 102;
constexpr int32_t kSalaryEffect = 16;
constexpr int32_t kDividendBoxHeight = 170, kManagerBoxHeight = 450;
constexpr int32_t kManagerRowHeight = 210;

std::string money(int style, double value) {
    return bookMoney(style, value);
}
std::string number(int style, double value) {
    return bookNumber(style, value);
}
std::string text(int n) {
    return getText(n);
}
// One "label: value" line of an offer; a total stands after a blank line.
std::string offerLine(int label, const std::string& value, bool total = false) {
    return std::string(total ? "\n" : "") + "{[HJL][ML50]" + text(label) + ":}{[HJR][MR50]" + value + "}\n";
}
void message(int32_t n) {
    showMessageBox(getText(n), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
}
void messageText(const std::string& s) {
    showMessageBox(s.c_str(), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
}
bool offer(const std::string& s) {
    return showMessageBox(s.c_str(), kBoxOkCancel, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0) ==
           kOfferAccepted;
}

double cashOf(const Company* c) {
    return Company::balanceItem(c, kCashItem);
}
// The quoted price of a share, traded shares counted, cut to a whole amount.
int64_t quotedPrice(const Company* c, double traded) {
    const double p = std::trunc(Company::quoteSharePrice(c, int32_t(std::trunc(traded))));
    return std::isfinite(p) ? int64_t(std::clamp(p, -1e15, 1e15)) : 0;
}

void postShareChange(int32_t count) {
    const Company* c = bookCompany();
    if (!c) return;
    ChangeSharesCommand cmd{};
    cmd.company = int8_t(c->id);
    cmd.count = count;
    postCommand(cmd);
}

void addPicture(Window* w, int32_t x, int32_t y, const char* set, int16_t frame) {
    PictureRecord p;
    p.common = commonRecord(kPictureControl, 0, 1, x, y);
    p.common.options = kOptNoPress;
    p.common.imageSetName = set;
    p.image = frame;
    w->addControl(new PictureControl(&p));
}

std::string captionLine(int label, const std::string& value) {
    return "{[HJL]" + text(label) + ":}{[HJR]" + value + "}";
}

} // namespace

// Lifts limits in the offers below and is one half of the book's test for direct edits.
bool editorOrSandbox() {
    return g_mapEditorMode || g_sandboxMode;
}

// A twentieth of the shares, cut to whole thousands: 130,000 shares give 6500 and then 6000. Below
// 20,000 shares the result is 0, so callers raise it to kMinimumBlock.
int32_t shareBlock(int32_t shares) {
    return std::max(shares, 0) / 20 / 1000 * 1000;
}

// About a sixth of the dividend, rounded to the nearest 5 cents and never below 5. For 1.00 the
// sum is (16.67 + 2.5) / 5 = 3.83, cut to 3, which makes a step of 15 cents; a dividend of 0 gives
// 5.
int32_t dividendStepCents(float dividend) {
    const int32_t s = 5 * int32_t(std::trunc((double(dividend) * 100.0 / 6.0 + 2.5) / 5.0));
    return std::max(s, 5);
}

void offerShareIssue() {
    const Company* c = bookCompany();
    if (!c) return;
    const int32_t block = std::max(shareBlock(c->sharesOutstanding), kMinimumBlock);
    const int64_t price = quotedPrice(c, -kTradedShare * block);
    if (!shareChangeAllowed(block)) return message(kNotAllowedText);
    if (price < kMinimumIssuePrice && !editorOrSandbox())
        return messageText(formatMessage(text(276), money(2, double(price)).c_str()));
    // Less than a game year since the last issue is too soon.
    if (minutesBetweenDates(g_gameState.date, c->lastIssueDate) < int32_t(kIssueWaitMinutes) &&
        !editorOrSandbox())
        return message(278);
    // Adding 500 before the whole-number division rounds to the nearest thousand. At a price of 43
    // for 5000 shares, 95 percent is 204,250, shown as 204,000.
    const int64_t proceeds = (500 + int64_t(std::trunc(kIssueShare * double(price) * block))) / 1000 * 1000;
    std::string s = text(279) + "\n\n";
    s += offerLine(280, number(1, block));
    s += offerLine(281, money(2, double(price)));
    s += offerLine(282, number(4, kIssueCommission));
    s += offerLine(283, money(2, double(proceeds)), true);
    s += text(1) + text(119);
    if (offer(s)) postShareChange(block);
}

// Sizes the block in stages: the usual twentieth, cut to what the cash can pay, raised to the
// minimum, then limited to the shares in public hands. The price is quoted once to judge the cash
// and again for the final block.
void offerShareBuyBack() {
    const Company* c = bookCompany();
    if (!c) return;
    // The block is not known yet, so permission is asked for the smallest possible purchase; the
    // minus sign marks shares being bought back.
    if (!shareChangeAllowed(-kMinimumBlock)) return message(kNotAllowedText);
    int64_t block = shareBlock(c->sharesOutstanding);
    int64_t price = quotedPrice(c, kTradedShare * double(block));
    const double cash = cashOf(c);
    // A price of zero or less would make the division meaningless, so the block then stays as it
    // is.
    if (price > 0) {
        // The factor 1.2 leaves room for the fee and a changing price. With 100,000 in cash and a
        // price of 42, 100,000 / 50.4 gives 1984 shares, cut to 1000.
        const double affordable = std::trunc(cash / (double(price) * kBuyBackCashMargin));
        // Negative cash gives a negative count; the lower bound keeps the cast in range, and the
        // minimum block replaces it below.
        if (affordable < double(block)) block = int64_t(std::max(affordable, -1e12)) / 1000 * 1000;
    }
    // The public shares are applied last, so the block can fall under 1000 or be 0 when few are
    // left.
    block = std::min<int64_t>(std::max<int64_t>(block, kMinimumBlock), Company::publicShares(c));
    if (block <= 0) return message(284);
    // A purchase may not take in every outstanding share.
    if (block >= c->sharesOutstanding)
        return messageText(formatMessage(text(2705), number(1, c->sharesOutstanding).c_str()));
    // The price depends on the size of the trade, so it is asked for again now that the block may
    // have changed.
    price = quotedPrice(c, kTradedShare * double(block));
    const double commission = double(g_gameState.tradeFeeRate);
    const double cost = double(price) * double(block) * (1.0 + commission);
    if (cash < cost && !editorOrSandbox()) return message(360);
    std::string s = text(285) + text(2);
    s += offerLine(280, number(1, double(block)));
    s += offerLine(281, money(2, double(price)));
    s += offerLine(286, number(4, commission));
    // Only the displayed total is rounded to thousands. At a price of 43, 1000 shares and a fee of
    // 2 percent, the cash check uses 43,860 and the text shows 44,000.
    s += offerLine(287, money(2, std::trunc((cost + 500.0) / 1000.0) * 1000.0), true);
    s += text(1) + text(120);
    if (offer(s)) postShareChange(-int32_t(block));
}

void offerBondIssue() {
    const Company* c = bookCompany();
    if (!c) return;
    if (!bondIssueAllowed()) return message(kNotAllowedText);
    if (c->bondCount >= kMostBonds)
        return messageText(formatMessage(text(289), number(1, kMostBonds).c_str()));
    // The clamp keeps the rating usable as an offset into the rating names, which start at text
    // 1020.
    const int32_t rating = std::clamp(int32_t(Company::creditRating(c, 0)), 0, kTopRating);
    const float minimum = g_gameState.minimumCreditRating;
    if (double(rating) < double(minimum) && !editorOrSandbox()) {
        const int32_t needed = std::clamp(int32_t(minimum), 0, kTopRating);
        return messageText(
            formatMessage(text(290), getText(kRatingNames + rating), getText(kRatingNames + needed)));
    }
    const double rate = Company::newBondRate(c, kBondPrincipal);
    std::string s = text(291) + text(2);
    s += offerLine(292, money(1, kBondPrincipal));
    s += offerLine(60, number(4, rate));
    s += offerLine(282, number(4, kBondFee));
    s += text(1) + text(121);
    // The company is checked again because the box was open in between.
    if (!offer(s) || !bookCompany()) return;
    IssueBondCommand cmd{};
    cmd.company = int8_t(c->id);
    cmd.principal = kBondPrincipal;
    cmd.term = int8_t(kBondYears);
    postCommand(cmd);
}

void offerBondRepayment(int32_t bond) {
    const Company* c = bookCompany();
    // The index is checked against both the company's bond count and kMostBonds before the bond is
    // read.
    if (!c || bond < 0 || bond >= std::min(int32_t(c->bondCount), kMostBonds)) return;
    if (!bondRepaymentAllowed()) return message(kNotAllowedText);
    const double principal = c->bonds[bond].principal;
    // The cash must cover the principal and the 2 percent premium: 510,000 for a bond of 500,000.
    // Editor and sandbox modes do not lift this check.
    if (principal * kRepayPremium > cashOf(c)) return message(361);
    const std::string s =
        formatMessage(text(288), number(4, kRepayPremium - 1.0).c_str(), money(1, principal).c_str());
    if (!offer(s) || !bookCompany()) return;
    RepayBondCommand cmd{};
    cmd.company = int8_t(c->id);
    cmd.bondIndex = int16_t(bond);
    postCommand(cmd);
}

void buildDividendDialog(Window* w, int32_t x, int32_t y, int32_t width, int32_t) {
    const Company* c = bookCompany();
    g_companyDialogs.dividendBox = w;
    // The arrows change this working copy; the company's own dividend stays as it is until the
    // command is carried out.
    g_companyDialogs.workingDividend = c ? c->dividendPerShare : 0.0f;
    const int32_t shares = c ? c->sharesOutstanding : 0;
    addDialogText(w, 0, x, y + 20, width, 20, text(296).c_str());
    addDialogText(w, 0, x, y + 77, width - 40, 20, captionLine(162, number(1, shares)).c_str());
    addDialogText(w, kDividendText, x, y + 107, width - 40, 20, " ");
    addEagleButton(w, kDividendUp, x + width - 34, y + 92, 34, 18, 10, 11, " ");
    addEagleButton(w, kDividendDown, x + width - 34, y + 114, 34, 18, 12, 13, " ");
    addDialogText(w, kPayoutText, x, y + 137, width - 40, 20, " ");
    // The two value lines were created blank, and this call finds them by id, so it must come
    // after the controls have been added.
    updateDividendTexts();
}

// Does nothing while no dividend box is registered. The payout is the working dividend times all
// outstanding shares.
void updateDividendTexts() {
    Window* w = g_companyDialogs.dividendBox;
    if (!w) return;
    const Company* c = bookCompany();
    const double dividend = g_companyDialogs.workingDividend;
    const double shares = c ? c->sharesOutstanding : 0;
    // The events carry raw pointers to these texts, so the strings stay in named locals until the
    // refreshes are done.
    const std::string perShare = captionLine(294, money(3, dividend));
    const std::string payout = captionLine(295, money(1, shares * dividend));
    w->sendEvent(CMD_SET_TEXT, kDividendText, reinterpret_cast<uintptr_t>(perShare.c_str()), 0);
    w->sendEvent(CMD_SET_TEXT, kPayoutText, reinterpret_cast<uintptr_t>(payout.c_str()), 0);
    w->sendEvent(CMD_REFRESH, kDividendText, 0, 0);
    w->sendEvent(CMD_REFRESH, kPayoutText, 0, 0);
    updateScreen();
}

uint32_t handleDividendDialog(Window*, UiEvent* e) {
    if (e->type != EV_CONTROL_RELEASED || (e->p1 != kDividendUp && e->p1 != kDividendDown)) return 1;
    const Company* c = bookCompany();
    float& d = g_companyDialogs.workingDividend;
    // The step follows the present value, so up and down do not cancel out: 1.00 rises by 15 cents
    // to 1.15, and from there a step down of 20 cents leads to 0.95.
    const int32_t step = dividendStepCents(d);
    if (e->p1 == kDividendDown) {
        // Adding 0.5 before cutting rounds to whole cents, so the float's small errors do not
        // build up; the result stops at 0.
        d = float(std::max(0.0, std::trunc(double(d) * 100.0 - step + 0.5) * 0.01));
    } else {
        // The dividend already paid counts as reachable even above the calculated maximum, so a
        // player who lowers it can go back up. Without a company the limit is 0 and raising is
        // refused.
        const double limit = c ? std::max(Company::maxDividendPerShare(c), double(c->dividendPerShare)) : 0.0;
        // Less than a cent of room counts as being at the limit.
        if (limit <= double(d) + 0.0099) {
            message(2370);
            return 0;
        }
        const double raised = std::trunc(double(d) * 100.0 + step + 0.5) * 0.01;
        d = float(raised >= limit ? limit : raised);
    }
    updateDividendTexts();
    return 0;
}

void sendDividendCommand() {
    if (!dividendsAllowed()) return message(kNotAllowedText);
    // The builder stores its window in the shared state. Putting the earlier value back after the
    // box closes keeps updateDividendTexts from using a window that is gone.
    Window* const saved = g_companyDialogs.dividendBox;
    showOkMessage(kDividendBoxHeight, buildDividendDialog, handleDividendDialog);
    g_companyDialogs.dividendBox = saved;
    const Company* c = bookCompany();
    if (!c) return;
    SetDividendCommand cmd{};
    cmd.company = int8_t(c->id);
    // The working value is sent even if the arrows were never used, in which case it equals the
    // dividend the box opened with.
    cmd.dividend = g_companyDialogs.workingDividend;
    postCommand(cmd);
}

// Slots with effect 0 are skipped, and a missing manager gives an empty text.
std::string managerEffectLines(const ManagerRecord* m, Font* font, int32_t width) {
    std::string effects;
    if (!m) return effects;
    for (const ManagerEffect& pair : m->effects) {
        if (pair.effect == 0) continue;
        const std::string name = effectName(pair.effect);
        std::string value;
        formatEffectValue(value, pair.effect, pair.percent);
        const std::string together = name + ":  " + value;
        // Name and value share a line if the joined text fits the width; otherwise text(1) goes
        // between them. Without a font everything is taken to fit.
        const bool fits = !font || Font::lineCount(font, together.c_str(), width, nullptr) < 2;
        effects += "{[HJL]" + name + ":}" + (fits ? std::string() : text(1)) + "{[HJR]" + value + "}\n";
    }
    return effects;
}

void openManagerDialog() {
    showOkMessage(kManagerBoxHeight, buildManagerDialog, handleManagerDialog);
}

void buildManagerDialog(Window* w, int32_t x, int32_t y, int32_t width, int32_t) {
    const Company* c = bookCompany();
    if (!c) return;
    Font* font = loadFont(kBookFont);
    for (int k = 0; k < 2; ++k) {
        // Reset before the lookup, so an empty slot does not keep the cost from an earlier dialog.
        g_companyDialogs.candidateCost[k] = 0;
        const ManagerRecord* m = managerRecord(c->managerCandidates[k]);
        if (!m) continue;
        const int32_t row = y + 10 + k * kManagerRowHeight;
        // The candidate's index is added to the button id, and handleManagerDialog subtracts it
        // again to find the candidate.
        addEagleButton(w, uint16_t(kManagerHireFirst + k), x + width - 106, row, 110, 54, 7, 8, getText(458));
        const double factor = double(getEffectFactor(kSalaryEffect, c->id, 0, 0));
        const int64_t salary = int64_t(std::trunc(factor * m->salary));
        // Hiring costs half the adjusted salary, cut down to whole thousands: a salary of 25,500
        // gives 12,750 and then 12,000.
        const int64_t cost = salary / 2 / 1000 * 1000;
        g_companyDialogs.candidateCost[k] = int32_t(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX));
        const std::string head = text(m->nameText) + text(1) +
                                 formatMessage(text(113), money(2, double(salary)).c_str()) + text(1) +
                                 formatMessage(text(224), money(2, double(cost)).c_str());
        addDialogText(w, 0, x + 70, row, width - 180, 60, head.c_str());
        std::string effects = managerEffectLines(m, font, width - 20);
        effects += text(1) + text(m->descriptionText);
        addDialogText(w, 0, x + 10, row + 70, width - 20, 132, effects.c_str());
        addPicture(w, x + 10, row, "portmang.imb", int16_t(m->picture));
    }
    // Pairs with loadFont above; the early return for a missing company comes before the load, so
    // it has nothing to release.
    if (font) releaseResource(font);
}

uint32_t handleManagerDialog(Window*, UiEvent* e) {
    if (e->type != EV_CONTROL_RELEASED || (e->p1 != kManagerHireFirst && e->p1 != kManagerHireFirst + 1))
        return 1;
    const Company* c = bookCompany();
    if (!c) return 1;
    const int k = int(e->p1 - kManagerHireFirst);
    // Uses the cost the builder stored, so the check matches the amount on show. On a refusal the
    // box stays open for another choice.
    if (double(g_companyDialogs.candidateCost[k]) > cashOf(c)) {
        message(293);
        return 0;
    }
    const int32_t manager = c->managerCandidates[k];
    // The candidate is read from the record again at the click, so an empty or out-of-range number
    // is dropped here.
    if (manager < 0 || manager >= kManagerRows) return 0;
    HireManagerCommand cmd{};
    cmd.company = int8_t(c->id);
    cmd.manager = int16_t(manager);
    postCommand(cmd);
    // Rewriting the event ends the box with the accepted result, so a successful hire needs no
    // separate click on OK.
    e->type = EV_END_MODAL;
    e->p1 = kOfferAccepted;
    return 1;
}

// Forgets the box pointer, the working dividend and the candidates' costs; it does not destroy the
// window.
void resetCompanyDialogState() {
    g_companyDialogs = CompanyDialogState{};
}
