/*
 * Carries out a company's share, bond, bankruptcy and split operations and answers queries on who
 * holds its stock. Fees go through bookIncome and principal or proceeds through moveCash, while
 * the share count and the bond array are changed directly here. Bonds stay packed in the first
 * bondCount slots, so a bond's index holds only until an earlier one is repaid. The holder queries
 * read each player's holding by the company's active slot, where a negative number is a short
 * position, and share sums are made in 64 bits before being narrowed.
 */
#include "economy/bonds_stock.h"

#include "economy/company_books.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "world/messages.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int64_t thisYear() {
    return g_gameState.date.year;
}

// Clamping the stored count to the array's size keeps loops over the result inside bonds, even
// when the record holds a bad count.
int32_t bondsInUse(const Company* company) {
    return std::clamp(int32_t{company->bondCount}, 0, kCompanyBonds);
}

// Pins instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t saturated(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Calls f(player, holding) for every live player, in table order, with his holding of the company.
template <typename F> void forEachHolding(const Company* company, F f) {
    const int32_t slot = Company::activeSlot(company);
    // A company without a slot has no place in the players' holdings, so f is not called and the
    // callers' sums stay 0.
    if (slot < 0 || !g_playerTable) return;
    for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
        Player* p = getPlayer(id);
        if (p->active) f(p, p->holdings[slot]);
    }
}

// Kept apart because the queries differ: publicShares ignores the shorts, freeShares and
// unheldShares take them off.
struct Holdings {
    int64_t longs = 0;  // positive holdings
    int64_t shorts = 0; // negative holdings (a negative sum)
};

Holdings holdings(const Company* company) {
    Holdings h;
    forEachHolding(company, [&h](const Player*, int32_t held) {
        if (held > 0) h.longs += held;
        if (held < 0) h.shorts += held;
    });
    return h;
}

bool announcesSplit() {
    return !g_sandboxMode && !g_scenario.economyMessagesOff[0] && !g_scenario.economyMessagesOff[1] &&
           scenarioRule(kStockSplitNewsRule);
}

// Only the local chairman playing alone reads it in the newspaper; everyone else on the status line.
void announceSplit(const Company* company, int32_t k) {
    if (!announcesSplit()) return;
    std::string factor;
    formatNumber(factor, 1, k, 10, false);
    const std::string text = formatMessage(getText(kStockSplitText), company->name, factor.c_str());
    const Player* local = getLocalPlayer();
    // Without an options record the newspaper counts as wanted.
    const bool newspaper = g_options ? g_options->option552 == 0 : true;
    if (local && local->company == company->id && getSeatCount() <= 1 && newspaper)
        addNewsItem(getText(kStockSplitHeadline), text.c_str(), int32_t(company->id));
    else
        postTimedMessage(text.c_str(), 4, 0, 0, company->id);
}

} // namespace

// The price loses its fraction before the multiplication, so 1,000 shares at 12.9 come to 12,000.
// The product is a double and cannot overflow before it is saturated.
int32_t saturatedLotValue(double price, int64_t count) {
    return saturatingToInt32(std::trunc(price) * double(count));
}

// With useGivenPrice the shares go at the caller's price, without a fee and without touching
// lastIssueDate. Otherwise the price is quoted here and 5% is charged: 1,000 shares at 40 bring in
// 40,000 against a fee of 2,000.
void Company::issueShares(Company* company, int32_t count, int32_t useGivenPrice, int32_t price) {
    if (count <= 0) return;
    double p = price;
    if (!useGivenPrice) {
        // Quoted before the share count grows. The size passed is minus 0.7 of the issue;
        // buyBackShares passes plus 0.7, so the sign tells the direction of the trade.
        p = std::trunc(sharePrice(company, saturatingToInt32(-double(count) * 0.7), 1));
        bookIncome(company, kFeesLine, -kShareIssueFee * p * count);
        company->lastIssueDate = g_gameState.date;
    }
    company->sharesOutstanding = saturated(int64_t(company->sharesOutstanding) + count);
    moveCash(company, kCashItem, saturatedLotValue(p, count));
}

// The company can retire at most what is outstanding. Whether the public holds enough and the cash
// suffices is for the caller to test, as aiManageFinances does before each lot.
void Company::buyBackShares(Company* company, int32_t count) {
    if (count < 0 || count > company->sharesOutstanding) return;
    const double price = std::trunc(sharePrice(company, saturatingToInt32(double(count) * 0.7), 1));
    const int32_t cost = saturatedLotValue(price, count);
    bookIncome(company, kFeesLine, -double(g_gameState.tradeFeeRate) * cost);
    company->sharesOutstanding -= count;
    moveCash(company, kCashItem, -double(cost));
}

// Returns 1 when the bond is issued and 0 when refused: a principal or term below 1, a full bond
// array, or a credit rating whose whole part is under the game's minimum. The map editor and the
// sandbox skip the rating test.
int32_t Company::issueBond(Company* company, int32_t principal, int32_t term, int32_t chargeFee) {
    if (principal <= 0 || term < 1) return 0;
    const int32_t count = bondsInUse(company);
    if (count >= kCompanyBonds) return 0;
    const bool anyRating = g_mapEditorMode || g_sandboxMode;
    if (!anyRating && std::trunc(creditRating(company, 0)) < g_gameState.minimumCreditRating) return 0;
    const int32_t maturity = saturated(thisYear() + term);
    // Fetched before the fee and the principal reach the books, so the rate is that of the company
    // without this bond.
    const float rate = storedFloat(newBondRate(company, principal));
    if (chargeFee) bookIncome(company, kFeesLine, -kBondFee * principal);
    // Debt is a negative balance on the bonds item: issuing passes minus the principal, repayBond
    // passes it back as plus.
    moveCash(company, kBondsItem, -double(principal));
    // The newest bond is always the last one; bestRefinancing reads its rate at bondCount - 1.
    company->bonds[count] = Bond{principal, maturity, rate};
    company->bondCount = count + 1;
    return 1;
}

void Company::repayBond(Company* company, int32_t index, int32_t chargeFee) {
    const int32_t count = bondsInUse(company);
    if (index < 0 || index >= count) return;
    // Copied out first, because the shift below overwrites this slot.
    const int32_t principal = company->bonds[index].principal;
    moveCash(company, kBondsItem, principal);
    if (chargeFee) bookIncome(company, kFeesLine, -kBondFee * principal);
    // Closes the gap and keeps the order. Every bond behind the repaid one moves down an index, so
    // a caller removing several must walk backwards or search again.
    for (int32_t i = index; i + 1 < count; ++i)
        company->bonds[i] = company->bonds[i + 1];
    company->bonds[count - 1] = Bond{};
    company->bondCount = count - 1;
}

void Company::declareBankruptcy(Company* company) {
    if (!company->active) return;
    int64_t total = 0;
    for (int32_t i = 0; i < bondsInUse(company); ++i) {
        // Summed before the halving: bonds of 500,000 and 300,000 give a total of 800,000, become
        // 250,000 and 150,000, and h is 400,000.
        total += company->bonds[i].principal;
        company->bonds[i].principal /= 2;
    }
    // Half the debt is written off into the equity; cash does not move.
    const double h = double(total / 2);
    // Equal and opposite entries, so the sum of the balance items does not change.
    company->balance[kBondsItem] += h;
    company->balance[kEquityItem] -= h;
    markValueStale(company);
    // All positive cash is taken; of an overdraft half is written off.
    const double cash = company->balance[kCashItem];
    // Cash of 50,000 drops to 0; an overdraft of 60,000 shrinks to 30,000.
    moveCash(company, kCashItem, cash > 0.0 ? -cash : -(cash / 2.0));
    if (getSessionMinimumVersion() >= kBankruptcySharesVersion) {
        // Half as many shares again, cut to whole thousands: 101,000 gives 151.5, so 151,000.
        // Sessions with a lower minimum version keep their share count.
        const int64_t shares = int64_t(std::trunc(company->sharesOutstanding * 1.5 * 0.001)) * 1000;
        company->sharesOutstanding = saturated(shares);
        valuePerShare(company);
        sharePrice(company, 0, 0);
    }
    // bankruptcyDue reads this year to keep five years between two bankruptcies.
    company->bankruptcyYear = int32_t(thisYear());
}

// Returns -1 without bonds; among equal rates the first one wins.
int32_t Company::highestRateBond(const Company* company) {
    int32_t best = -1;
    for (int32_t i = 0; i < bondsInUse(company); ++i)
        if (best < 0 || company->bonds[i].rate > company->bonds[best].rate) best = i;
    return best;
}

void Company::setDividendPerShare(Company* company, float value) {
    company->dividendPerShare = storedFloat(value);
    markRecord(RecordKind::CompanyFigures, company->id);
}

int32_t Company::publicShares(const Company* company) {
    return saturated(int64_t(company->sharesOutstanding) - holdings(company).longs);
}

// Half, or with quarter a quarter, of the shares no one holds long, less those already sold short.
// With 100,000 outstanding, 60,000 held and 5,000 short, that is 15,000 or 5,000; publicShares
// gives 40,000 and unheldShares 35,000. The result goes negative when the shorts exceed the
// portion.
int32_t Company::freeShares(const Company* company, int32_t quarter) {
    const Holdings h = holdings(company);
    const int64_t unheld = int64_t(company->sharesOutstanding) - h.longs;
    return saturated((unheld >> (quarter ? 2 : 1)) + h.shorts);
}

int32_t Company::humanHeldShares(const Company* company) {
    int64_t sum = 0;
    forEachHolding(company, [&sum](const Player* p, int32_t held) {
        if (p->human && held > 0) sum += held;
    });
    return saturated(sum);
}

int32_t Company::unheldShares(const Company* company) {
    const Holdings h = holdings(company);
    return saturated(int64_t(company->sharesOutstanding) - h.longs + h.shorts);
}

int32_t Company::shareholderCount(const Company* company, int32_t withShorts) {
    if (!company->active) return 0;
    int32_t n = 0;
    forEachHolding(company, [&](const Player*, int32_t held) { n += held > 0 || (withShorts && held < 0); });
    return n;
}

// n counts from 1. The result is the holder's position in the walk of the player table, not a
// player id, and -1 when there is no nth holder.
int32_t Company::nthLargestShareholder(const Company* company, int32_t n, int32_t withShorts) {
    if (!company->active || n < 1) return -1;
    // Short holders rank behind every long one.
    const int32_t threshold = withShorts ? -2000000 : 0;
    struct Holder {
        int32_t held, position;
    };
    std::vector<Holder> ranked;
    int32_t position = 0;
    const int32_t slot = activeSlot(company);
    if (slot < 0 || !g_playerTable) return -1;
    // The position advances for inactive players and non-holders too, so it stays a place in the
    // whole table.
    for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id), ++position) {
        const Player* p = getPlayer(id);
        const int32_t held = p->holdings[slot];
        if (p->active && held != 0 && held > threshold) ranked.push_back({held, position});
    }
    // Stable, so equal holdings keep the table's order and the ranking is repeatable.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Holder& a, const Holder& b) { return a.held > b.held; });
    return size_t(n) <= ranked.size() ? ranked[size_t(n) - 1].position : -1;
}

bool Company::isHumanControlled(const Company* company) {
    return isLiveRecord(g_playerTable, company->controllingPlayer) &&
           getPlayer(company->controllingPlayer)->human;
}

// A bond past its maturity (only a damaged world holds one) is repaid with those maturing now.
void Company::repayMaturedBonds(Company* company) {
    // Bonds maturing in the coming year are due already: in 1850 everything up to 1851 is repaid,
    // without a fee.
    const int64_t next = thisYear() + 1;
    // Runs backwards because repayBond shifts the later bonds down; going up would skip the one
    // after each repayment.
    for (int32_t i = bondsInUse(company) - 1; i >= 0; --i)
        if (company->bonds[i].maturityYear <= next) repayBond(company, i, 0);
}

void Company::splitStock(Company* company) {
    if (!company->active) return;
    // Brings company->price up to date before it is tested.
    sharePrice(company, 0, 1);
    const double price = company->price;
    if (!(price > 100.0)) return;
    // Aims at about 50 a share: a price of 250 splits 5 for 1, a price of 120 gives 2.4 and so 2
    // for 1.
    const int32_t k = std::max(2, saturatingToInt32(price * 0.02));
    // Share counts are multiplied by k and per-share amounts divided by it, so each stake keeps
    // its worth. Shorts scale as well, staying negative.
    forEachHolding(company, [&](Player* p, int32_t held) {
        p->holdings[activeSlot(company)] = saturated(int64_t(held) * k);
    });
    company->sharesOutstanding = saturated(int64_t(company->sharesOutstanding) * k);
    company->tradingPressure = storedFloat(double(company->tradingPressure) * k);
    company->dividendPerShare = storedFloat(double(company->dividendPerShare) / k);
    company->dividendsPaidThisYear = storedFloat(double(company->dividendsPaidThisYear) / k);
    company->foundingSharePrice = storedFloat(double(company->foundingSharePrice) / k);
    // Only these columns of the history are divided by k; the others keep their recorded figures.
    for (int32_t row = 0; row < kHistoryYears; ++row)
        for (int32_t s : {0, 1, 2, 3, 4, 7})
            company->statisticsHistory[row][s] /= k;
    // Must come before the price is asked for again, since the share count has changed.
    markValueStale(company);
    sharePrice(company, 0, 1);
    announceSplit(company, k);
}
