/*
 * Keeps a company's books: posts money to its ledgers and balance sheet, reads them back by line,
 * year or statistic, and runs the month's charges, the quarterly interest and dividend, and the
 * salaries. Assets are stored as positive balance items, bonds and equity as negative ones, so
 * book value is the equity item with its sign turned, and each posting leaves the sum of the items
 * unchanged. Readers that take a year use the live figures for the current one and history rows
 * for earlier ones, row 0 being last year. monthlyUpdate drives the postings in a fixed order,
 * since interest, the dividend check and the share price work on figures the earlier steps have
 * changed.
 */
#include "economy/company_books.h"

#include "economy/economy_records.h"
#include "economy/managers.h"
#include "engine/format.h"
#include "engine/language.h"
#include "world/game_rules.h"
#include "world/messages.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

uint32_t thisYear() {
    return g_gameState.date.year;
}

// The ledgers and balance rows sit unaligned in the packed record, so they are read element by element
// through an accessor, never bound to a reference.
template <typename Line> double sumLines(Line line, int64_t first, int64_t last) {
    // Both ends are clamped to the ledger, so a range reaching outside it sums just the lines that
    // exist, and an inverted range gives 0.
    last = std::min<int64_t>(last, kLedgerLines - 1);
    double sum = 0.0;
    for (int64_t i = std::max<int64_t>(first, 0); i <= last; ++i)
        sum += line(int32_t(i));
    return sum;
}

// A line or a sum code of one 13-line ledger; a negative code reads 0.
template <typename Line> double ledgerLine(Line line, int32_t code) {
    if (code < 0) return 0.0;
    if (code < kLedgerLines) return line(code);
    if (code == kNetIncomeCode) return sumLines(line, 0, kLedgerLines - 1);
    if (code == kRevenueCode) return sumLines(line, 0, kLastRevenueLine);
    // Any other code sums the lines after the last revenue line. Expenses are booked as negative
    // amounts, so this sum is normally negative, and net income is a plain sum of all lines.
    return sumLines(line, kLastRevenueLine + 1, kLedgerLines - 1);
}

// Items 0..7 of a balance row, with the codes 8 (total assets) and above (book value).
template <typename Item> double balanceRowItem(Item item, int32_t code, double bookValue) {
    if (code < 0) return 0.0;
    if (code < kBalanceItems) return item(code);
    double assets = 0.0;
    for (int32_t i = kCashItem; i <= int32_t(kIndustriesItem); ++i)
        assets += item(i);
    // The caller supplies the book value because the live balance and the history rows derive it
    // differently.
    return code == kTotalAssetsCode ? assets : bookValue;
}

// Rows are computed in 64 bits, so the current year gives -1 and a future year another negative
// number, both refused here instead of wrapping round to a large index.
bool validHistoryRow(int64_t row) {
    return row >= 0 && row < kHistoryYears;
}

// A company with no shares out reads 0, which keeps the division defined.
double perShare(const Company* company, double amount) {
    return company->sharesOutstanding > 0 ? amount / company->sharesOutstanding : 0.0;
}

// Statistic 5: the weighted yearly return of the share over up to five years.
double growthRate(const Company* company) {
    if (!company->active) return 0.0;
    const uint32_t year = thisYear();
    double sum = 0.0, weights = 0.0;
    // Year k back weighs 5 - k, so the current year counts 5 and the oldest 1. The test k <= year
    // keeps the unsigned subtraction below from wrapping.
    for (uint32_t k = 0; k <= 4 && k <= year; ++k) {
        const uint32_t y = year - k;
        if (int64_t(y) < company->foundingYear) break;
        const double w = 5 - k;
        // The year's opening price is the previous year's closing statistic; in the founding year,
        // which has no year before it, the founding price stands in.
        const double p = int64_t(y) == company->foundingYear ? company->foundingSharePrice
                                                             : Company::statisticForYear(company, y - 1, 0);
        const double q = Company::statisticForYear(company, y, 0);
        // The return is price change plus dividends over the opening price. Without a positive
        // opening price it counts as 1.0, that is 100 %.
        const double r = p > 0.0 ? (q - p + Company::statisticForYear(company, y, 7)) / p : 1.0;
        const double m = k == 0 ? g_gameState.date.month / 12.0 : 1.0;
        if (m <= 0.0) continue;
        // A part year is scaled up to a full one but weighs only its share. In June a return of
        // 0.10 counts as 0.20 with weight 5 * 0.5 = 2.5; with 0.10 for last year at weight 4 the
        // result is (0.5 + 0.4) / 6.5, about 0.14.
        sum += (r / m) * w * m;
        weights += w * m;
    }
    return weights > 0.0 ? sum / weights : 0.0;
}

bool isLocalChairmansCompany(const Company* company) {
    const Player* local = getLocalPlayer();
    // With messages suppressed this is false even for the local player's own company, so the
    // dividend still changes but no notice is queued.
    return local && local->company == company->id && !g_suppressMessages;
}

// Step 1 of the monthly pass: how far computer players steer the company.
void updateComputerFactor(Company* company) {
    const Player* chairman = isLiveRecord(g_playerTable, company->controllingPlayer)
                                 ? getPlayer(company->controllingPlayer)
                                 : nullptr;
    if (chairman && chairman->human) {
        company->computerFactor = 0.0f;
        return;
    }
    // Holdings are indexed by the company's place in the roster, not by its id. Without a place
    // the loop does not run and no human holding is counted.
    const int32_t slot = Company::activeSlot(company);
    double held = 0.0;
    for (int32_t n = 0; slot >= 0 && n < getPlayerCount(); ++n)
        if (const Player* p = getRosterPlayer(n); p && p->active && p->human && p->holdings[slot] > 0)
            held += p->holdings[slot];
    const double shares = std::max(int32_t{company->sharesOutstanding}, 0) + 1.0;
    // The factor drifts towards a level set by the human-held share: 1.0 with none held (0.92 +
    // 0.08), about 0.5 when humans hold everything. From 0 the first month gives 0.08. The extra
    // share in the divisor avoids dividing by zero, and short positions are left out of the sum.
    company->computerFactor = storedFloat(company->computerFactor * 0.92 + 0.04 * (2.0 - held / shares));
}

// Step 5.2: a dividend the company cannot afford is suspended or cut to its limit.
void checkDividend(Company* company) {
    const double dividend = company->dividendPerShare;
    if (!(dividend > 0.0)) return;
    const double limit = Company::maxDividendPerShare(company);
    const double after = company->balance[kCashItem] - company->sharesOutstanding * dividend * 0.25;
    // The equity item is negative while book value is positive, so the company may go into debt by
    // up to a fifth of its book value: at a book value of 1000000 the dividend stops only if the
    // payment would leave cash below -200000. A limit of a cent or less stops it too.
    if (after < 0.2 * company->balance[kEquityItem] || limit <= 0.01) {
        company->dividendPerShare = 0.0f;
        if (isLocalChairmansCompany(company))
            queueDeferredMessage(getText(kDividendSuspendedText), 0, 0, 0, 0, 0);
    } else if (limit < 0.75 * dividend) {
        // A limit only slightly under the dividend is tolerated. A dividend of 1.00 stays at a
        // limit of 0.80 but is cut to 0.70 at a limit of 0.70.
        company->dividendPerShare = storedFloat(limit);
        if (isLocalChairmansCompany(company)) {
            std::string money;
            formatMoney(money, 3, company->dividendPerShare, 40);
            queueDeferredMessage(formatMessage(getText(kDividendCutText), money.c_str()).c_str(), 0, 0, 0, 0,
                                 0);
        }
    }
}

// Step 5.3: a quarter of the declared dividend; short holders pay theirs.
void payDividend(Company* company) {
    const double quarter = company->dividendPerShare * 0.25;
    if (!(quarter > 0.0)) return;
    // The payment goes straight from cash to equity and touches no ledger line, so dividends do
    // not lower net income. At a yearly 2.00 with 1000 shares out, 500 leaves the company.
    Company::moveCash(company, kCashItem, -(company->sharesOutstanding * quarter));
    company->dividendsPaidThisYear = storedFloat(company->dividendsPaidThisYear + quarter);
    const int32_t slot = Company::activeSlot(company);
    if (slot < 0 || !g_playerTable) return;
    for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
        Player* p = getPlayer(id);
        // A holding of -200 at a quarter of 0.50 gives -100, so a short holder is charged through
        // the same call.
        if (p->active && p->holdings[slot] != 0)
            Player::addCash(p, saturatingToInt32(p->holdings[slot] * quarter));
    }
}

void payQuarter(Company* company) {
    // The bond item is negative, so this product is an expense although it has no minus sign. It
    // is booked before the dividend check, which must see the cash left after interest;
    // payDividend then rereads the dividend the check may have cut or cleared.
    Company::bookIncome(company, kInterestLine,
                        Company::averageBondRate(company) * company->balance[kBondsItem] * 0.25);
    checkDividend(company);
    payDividend(company);
}

void paySalaries(Company* company) {
    const double salary = company->chairmanSalary / 12.0;
    Company::bookIncome(company, kSalariesLine, -salary);
    // The company's charge is booked above in any case; the credit needs a live chairman's record.
    if (isLiveRecord(g_playerTable, company->controllingPlayer))
        Player::addCash(getPlayer(company->controllingPlayer), saturatingToInt32(salary));
    if (const ManagerRecord* m = managerRecord(company->manager))
        Company::bookIncome(company, kSalariesLine,
                            -(m->salary / 12.0) * getEffectFactor(kEffectManagerSalary, company->id, 0, 0));
}

} // namespace

// Every money writer comes through here, so the pages showing the company are told here too.
void markValueStale(Company* company) {
    company->valueCacheTime = 0;
    markRecord(RecordKind::CompanyFigures, company->id);
}

float storedFloat(double value) {
    // NaN is caught first because clamp would pass it through. The clamp then matters because
    // converting a double outside float's range is undefined.
    if (std::isnan(value)) return 0.0f;
    return static_cast<float>(std::clamp(value, double(-FLT_MAX), double(FLT_MAX)));
}

double economyFactor() {
    const int32_t state = g_gameState.interestLevel; // copied: the block is packed
    // Levels 0 to 4 give 0.8 to 1.2, with 1.0 at level 2; values outside are clamped.
    return 0.8 + 0.1 * std::clamp(state, 0, 4);
}

int32_t companyAge(const Company* company) {
    // A founding year later than the current one gives age 0, not a negative age.
    return std::max<int32_t>(int32_t(thisYear()) - company->foundingYear, 0);
}

void Company::moveCash(Company* company, BalanceItem item, double amount) {
    if (item >= kBalanceItems) return;
    // Cash itself is balanced against equity, so the amount changes book value. Any other item is
    // balanced against cash: buying an asset takes a positive amount, and raising 500000 in bonds
    // takes -500000, which makes the bond item more negative and adds 500000 to cash.
    if (item == kCashItem) {
        company->balance[kCashItem] += amount;
        company->balance[kEquityItem] -= amount;
    } else {
        company->balance[item] += amount;
        company->balance[kCashItem] -= amount;
    }
    markValueStale(company);
}

void Company::bookIncome(Company* company, LedgerLine line, double amount) {
    if (line >= kLedgerLines) return;
    // Income is positive and an expense negative. The year's and the lifetime ledger must move
    // together, and equity takes the opposite of the cash change.
    company->ledger[line] += amount;
    company->lifetimeLedger[line] += amount;
    company->balance[kCashItem] += amount;
    company->balance[kEquityItem] -= amount;
    markValueStale(company);
}

// The asset's change is a gain or loss of the equity too: without the counter-entry in item 7 the first
// write-off would leave the balance sheet unbalanced.
void Company::bookToAccount(Company* company, BalanceItem item, double amount, LedgerLine line) {
    if (item >= kBalanceItems || line >= kLedgerLines) return;
    // Cash is left alone here: this is for changes in an asset's worth, where bookIncome is for
    // money that really moves.
    company->balance[item] += amount;
    company->balance[kEquityItem] -= amount;
    company->ledger[line] += amount;
    company->lifetimeLedger[line] += amount;
    markValueStale(company);
}

double Company::balanceItem(const Company* company, int32_t item) {
    return balanceRowItem([company](int32_t i) { return company->balance[i]; }, item,
                          -company->balance[kEquityItem]);
}

double Company::balanceItemForYear(const Company* company, uint32_t year, int32_t item) {
    if (year == thisYear()) return balanceItem(company, item);
    const int64_t row = int64_t(thisYear()) - year - 1;
    if (!validHistoryRow(row)) return 0.0;
    auto rowItem = [company, row](int32_t i) { return company->balanceHistory[row][i]; };
    // For a past year book value is total assets plus the bond item, which is negative: assets of
    // 900 and bonds of -300 give 600.
    return balanceRowItem(rowItem, item,
                          balanceRowItem(rowItem, kTotalAssetsCode, 0.0) + rowItem(kBondsItem));
}

double Company::currentYearLine(const Company* company, int32_t line) {
    return ledgerLine([company](int32_t i) { return company->ledger[i]; }, line);
}

double Company::lifetimeLine(const Company* company, int32_t line) {
    return ledgerLine([company](int32_t i) { return company->lifetimeLedger[i]; }, line);
}

double Company::pastYearLine(const Company* company, uint32_t row, int32_t line) {
    if (!validHistoryRow(row)) return 0.0;
    return ledgerLine([company, row](int32_t i) { return company->ledgerHistory[row][i]; }, line);
}

double Company::ledgerLineForYear(const Company* company, uint32_t year, int32_t line) {
    // The lifetime marker is tested first because it is not a calendar year and would otherwise be
    // turned into a history row.
    if (year == kLifetimeYear) return lifetimeLine(company, line);
    if (year == thisYear()) return currentYearLine(company, line);
    const int64_t row = int64_t(thisYear()) - year - 1;
    return validHistoryRow(row) ? pastYearLine(company, uint32_t(row), line) : 0.0;
}

double Company::sumLifetimeLines(const Company* company, uint32_t first, int32_t last) {
    return sumLines([company](int32_t i) { return company->lifetimeLedger[i]; }, first, last);
}

double Company::sumCurrentLines(const Company* company, uint32_t first, int32_t last) {
    return sumLines([company](int32_t i) { return company->ledger[i]; }, first, last);
}

double Company::sumPastLines(const Company* company, uint32_t row, int32_t first, int32_t last) {
    if (!validHistoryRow(row)) return 0.0;
    return sumLines([company, row](int32_t i) { return company->ledgerHistory[row][i]; }, first, last);
}

double Company::annualisedLine(const Company* company, int32_t line) {
    double x = currentYearLine(company, line);
    const GameDate& d = g_gameState.date;
    // The last day of the 336-day year needs no estimate: the booked figure is the year's.
    if (d.month == 12 && d.day == 28) return x;
    // The part of the year gone, counted in months of 28 days: day 28 of month 6 gives 168 / 336 =
    // 0.5. The lower bound keeps a founding-year figure from being scaled up more than twentyfold.
    const double f = std::clamp((d.day + 28.0 * d.month - 28.0) * (1.0 / 336.0), 0.05, 0.95);
    // A company in its founding year has no past row to lean on, so its figure is scaled up:
    // 100000 booked at f = 0.5 reads 200000.
    if (company->foundingYear >= int64_t(thisYear())) return x / f;
    if (line == 3 || line == kNetIncomeCode || line == kRevenueCode) x += f * pastYearLine(company, 0, 3);
    return f * x + (1.0 - f) * pastYearLine(company, 0, line);
}

double Company::statistic(const Company* company, int32_t index) {
    switch (index) {
    case 0:
        return quoteSharePrice(company, 0);
    case 1:
        return perShare(company, -company->balance[kEquityItem]);
    case 2:
        return perShare(company, annualisedLine(company, kRevenueCode));
    case 3:
        return perShare(company, annualisedLine(company, kNetIncomeCode));
    case 4:
        return company->dividendPerShare;
    case 5:
        return growthRate(company);
    case 6:
        return creditRating(company, 0);
    case 7:
        return company->dividendsPaidThisYear;
    case 8:
        return company->loadsThisYear;
    case 9:
        return company->carDistanceThisYear;
    case 10:
        // A double-track cell counts twice, and each cell's track counts as 10.
        return (int64_t(company->singleTrackCells) + 2 * int64_t(company->doubleTrackCells)) * 10.0;
    case 11:
        // Speed is accumulated weighted by distance, so dividing by the distance gives the
        // average; a distance below 2 divides by 1, which also covers zero.
        return double(int64_t(company->carDistanceSpeedThisYear) /
                      (company->carDistanceThisYear < 2 ? 1 : int64_t(company->carDistanceThisYear)));
    case 12:
        return company->chairmanRating;
    case 13:
        return company->chairmanSalary;
    default:
        return -1.0;
    }
}

double Company::statisticForYear(const Company* company, uint32_t year, int32_t index) {
    if (year == thisYear()) return statistic(company, index);
    // An unknown index reads -1, as it does in statistic, while a year outside the kept history
    // reads 0.
    if (index < 0 || index >= kCompanyStatistics) return -1.0;
    const int64_t row = int64_t(thisYear()) - year - 1;
    return validHistoryRow(row) ? company->statisticsHistory[row][index] : 0.0;
}

void Company::formatStatistic(const Company* company, std::string& text, uint32_t year, int32_t index) {
    // Statistics without a case below leave the text empty, so a caller must format those itself.
    text.clear();
    const double value = statisticForYear(company, year, index);
    switch (index) {
    case 0:
    case 1:
        formatMoney(text, 2, value, 40);
        break;
    case 2:
    case 3:
    case 4:
    case 7:
        formatMoney(text, 3, value, 40);
        break;
    case 5:
        // Growth is stored as a fraction: 0.125 is shown as 12.5 with a percent sign.
        formatNumber(text, 3, value * 100.0, 40, false);
        text += "%";
        break;
    default:
        break;
    }
}

uint32_t Company::chairmanRatingLevel(const Company* company) {
    // Each level spans nine rating points around level 6, which holds -4 to 4; 5 starts level 7,
    // and ratings from 50 up stay at 12.
    const int64_t level = (int64_t(company->chairmanRating) + 58) / 9;
    return uint32_t(std::clamp<int64_t>(level, 0, 12));
}

int32_t Company::historyRow(uint32_t year) {
    return int32_t(int64_t(thisYear()) - year - 1);
}

void Company::monthlyUpdate(Company* company) {
    if (!company->active || g_mapEditorMode) return;
    updateComputerFactor(company);
    const uint32_t id = company->id;
    // Upkeep is half a percent of the track's book value a month, 5000 on 1000000, before the
    // effect factor. The min keeps a negative track item from turning into income.
    bookIncome(company, kTrackUpkeepLine,
               std::min(0.0, -0.005 * company->balance[kTrackItem]) *
                   getEffectFactor(kEffectTrackUpkeep, id, 0, 0));
    bookIncome(company, kOverheadLine,
               -(company->overhead / 12.0) * getEffectFactor(kEffectOverhead, id, 0, 0));
    // Cash interest is worked out after upkeep and overhead have been taken, so moving this line
    // changes the amount.
    bookIncome(company, kInterestLine, cashInterestRate(company) * company->balance[kCashItem] / 12.0);
    if (g_gameState.date.month % 3 == 0) payQuarter(company);
    paySalaries(company);
    // The pressure fades by a tenth each month, before the price call below; the price field is
    // copied for next month only after that call.
    company->tradingPressure = storedFloat(company->tradingPressure * 0.9);
    sharePrice(company, 0, 1);
    company->lastMonthPrice = company->price;
}

double Company::maxDividendPerShare(const Company* company) {
    const double shares = std::max(int32_t{company->sharesOutstanding}, 0) + 1.0;
    const double cashPerShare = company->balance[kCashItem] / shares;
    const int32_t age = companyAge(company);
    const int32_t n = std::min(age, 3) + 1;
    double bestNet = 0.0, bestRevenue = 0.0;
    // Before December the current year is incomplete and is skipped, so a company in its founding
    // year has no earnings to count. At most the three previous years are examined, with the
    // current one added in December.
    for (int32_t k = g_gameState.date.month == 12 ? 0 : 1; k <= n - 1; ++k) {
        const uint32_t year = thisYear() - uint32_t(k);
        bestNet = std::max(bestNet, ledgerLineForYear(company, year, kNetIncomeCode));
        bestRevenue = std::max(bestRevenue, ledgerLineForYear(company, year, kRevenueCode));
    }
    bestRevenue = std::max(bestRevenue, bestNet);
    // Best income and best revenue may come from different years. With 300000 and 500000 the base
    // is min(300000, 250000) = 250000; on 100000 shares that allows about 3.12 a share after the
    // factor 1.25.
    double base = std::min(bestNet, bestRevenue * 0.5);
    // A company aged 0 or 1 gets a floor of 5 % of its shares at the founding price, since it has
    // little or no record yet.
    if (age <= 1)
        base = std::max(base, company->sharesOutstanding * double(company->foundingSharePrice) * 0.05);
    const double fromEarnings = base / shares * 1.25;
    const double referencePrice = int64_t(thisYear()) == company->foundingYear
                                      ? company->foundingSharePrice
                                      : company->statisticsHistory[0][0];
    // The tightest of the three limits holds: with 2.00 cash a share, 3.12 from earnings and 7.00
    // from a price of 20, the limit is 2.00. Negative cash gives 0.
    return std::max(0.0, std::min({cashPerShare, fromEarnings, 0.35 * referencePrice}));
}

int32_t Company::activeSlot(const Company* company) {
    // The result indexes each player's holdings, so callers must test for -1 before using it.
    for (int32_t n = 0; n < getCompanyCount(); ++n)
        if (getRosterCompany(n) == company) return n;
    return -1;
}

void Player::addCash(Player* player, int32_t amount) {
    // Negative amounts are charges, as for short holders' dividends, and nothing here stops the
    // cash at zero.
    player->cash += amount;
}
