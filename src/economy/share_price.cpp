/*
 * Values a company per share from its earnings, revenue, dividend and book value, turns that value
 * into a traded price, and rates the company's credit. computeValue blends the four figures,
 * valuePerShare caches the result on the company for the current minute, and priceFor moves it by
 * the trading pressure that sharePrice stores when it commits. The quote variants take the same
 * path on a const company and store nothing. On the credit side creditRating scores interest
 * coverage and debt, and the bond and overdraft rates build on that rating.
 */
#include "economy/share_price.h"

#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "world/game_dates.h"
#include "world/game_rules.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kComponentWeights[4] = {40, 10, 20, 30}; // earnings, revenue, dividend, book value
// Percentages of those weights by the company's age in years, below 5.
constexpr double kYoungWeights[5][4] = {
    {0, 0, 0, 100}, {25, 25, 35, 100}, {50, 50, 65, 100}, {75, 75, 85, 100}, {100, 100, 100, 100}};
constexpr uint32_t kMinutesPerMonth = 40320;

int64_t thisYear() {
    return g_gameState.date.year;
}

bool counted(const Company* company, int64_t year) {
    return year >= company->foundingYear;
}

// A negative year answers 0 because the cast to unsigned would turn it into a huge one.
double stat(const Company* company, int64_t year, int32_t index) {
    return year < 0 ? 0.0 : Company::statisticForYear(company, uint32_t(year), index);
}

struct ValueFigures {
    double value;
    double fundamental;
};

// Earnings (c0) and revenue (c1) per share over up to five years, this year weighted by its months.
void earningsAndRevenue(const Company* company, double& c0, double& c1) {
    double weights = 0.0, earnings = 0.0, revenue = 0.0;
    for (int64_t k = 0; k <= 4 && counted(company, thisYear() - k); ++k) {
        // In month 7 this year weighs 30, against 48, 36, 24 and 12 for the four years before. In
        // month 1 it weighs 0, so a company founded this year then has no weights and both results
        // are 0.
        const double w = k == 0 ? 5.0 * g_gameState.date.month - 5.0 : (5.0 - k) * 12.0;
        if (w == 0.0) continue;
        weights += w;
        earnings += w * stat(company, thisYear() - k, 3);
        revenue += w * stat(company, thisYear() - k, 2);
    }
    c0 = weights != 0.0 ? 10.0 * (earnings / weights) : 0.0;
    c1 = weights != 0.0 ? revenue / weights : 0.0;
}

// The dividend component: nine past years, valued higher the steadier they were.
double dividendComponent(const Company* company) {
    double weights = 0.0, weighted = 0.0, steady = 0.0;
    for (int64_t i = 1; i <= 9 && counted(company, thisYear() - i); ++i) {
        const double w = 10.0 - i;
        const double dividend = stat(company, thisYear() - i, 4);
        weights += w;
        weighted += w * dividend;
        if (counted(company, thisYear() - i - 1) &&
            share_price::dividendHeldUp(dividend, stat(company, thisYear() - i - 1, 4)))
            steady += w;
    }
    if (weights == 0.0) return 0.0;
    double d = weighted / weights;
    // A recent cut pulls the average down, but a recent rise does not lift it: an average of 3
    // with nothing paid last year becomes 1. The steadiness then sets a factor from 0.6 to 1.1, so
    // a dividend of 1 that held up in all nine years gives 33.
    d = std::min(d, (d + 2.0 * stat(company, thisYear() - 1, 4)) / 3.0);
    return (0.6 + 0.5 * (steady / weights)) * d * 30.0;
}

// Ties go to the lower index. When all four figures are equal, firstSmallest picks the same one
// and the factors 1.25 and 0.8 in computeValue cancel out.
int32_t firstLargest(const double (&c)[4]) {
    int32_t best = 0;
    for (int32_t i = 1; i < 4; ++i)
        if (c[i] > c[best]) best = i;
    return best;
}

int32_t firstSmallest(const double (&c)[4]) {
    int32_t least = 0;
    for (int32_t i = 1; i < 4; ++i)
        if (c[i] < c[least]) least = i;
    return least;
}

ValueFigures computeValue(const Company* company) {
    double c[4];
    earningsAndRevenue(company, c[0], c[1]);
    c[2] = dividendComponent(company);
    c[3] = Company::statistic(company, 1);
    c[2] = std::min(c[2], 1.13 * std::max({1.0, c[0], c[1], c[3]}));
    // The negated test also catches NaN, which would otherwise spread through both averages.
    for (double& x : c)
        if (!(x >= 0.0)) x = 0.0;
    double w[4];
    const int32_t age = companyAge(company);
    // At age 2 the four weights are 20, 5, 13 and 30; at age 0 book value alone counts. The
    // averages divide by the weights in use, so they need not add up to 100.
    for (int32_t i = 0; i < 4; ++i)
        w[i] = kComponentWeights[i] * (age < 5 ? kYoungWeights[age][i] * 0.01 : 1.0);
    w[firstLargest(c)] *= 1.25;
    w[firstSmallest(c)] *= 0.8;
    double all = 0.0, allWeights = 0.0, core = 0.0, coreWeights = 0.0;
    for (int32_t i = 0; i < 4; ++i) {
        all += c[i] * w[i];
        allWeights += w[i];
        if (i == 2) continue;
        core += c[i] * w[i];
        coreWeights += w[i];
    }
    const double v = allWeights > 0.0 ? all / allWeights : 0.0;
    const double vCore = coreWeights > 0.0 ? core / coreWeights : 0.0;
    const double economy = economyFactor();
    ValueFigures f{};
    // The fundamental value leaves the dividend out and takes half of the economy's swing: a
    // factor of 1.2 counts as 1.1.
    f.fundamental = std::max(vCore * (economy + 1.0) * 0.5, 0.5);
    f.value = economy * v * getEffectFactor(kEffectShareValue, company->id, 0, 0);
    const int64_t sinceBankruptcy = thisYear() - company->bankruptcyYear;
    // The reduction fades with time: 0.75 in the bankruptcy year, 0.85 four years on, none from
    // the tenth.
    if (sinceBankruptcy >= 0 && sinceBankruptcy < 10) f.value *= 0.75 + 0.025 * double(sinceBankruptcy);
    if (!(f.value >= 1.0)) f.value = 1.0;
    return f;
}

bool cacheValid(const Company* company) {
    return company->valueCacheTime != 0 && company->valueCacheTime == g_gameState.minuteCounter;
}

// Falling back to 100 makes the stability factor in priceFor exactly 1 and keeps zero out of its
// division.
double stability() {
    const double s = g_gameState.marketStability;
    return s > 0.0 && std::isfinite(s) ? s : 100.0;
}

struct Quote {
    double price;
    double pressure; // the pressure after the trade
};

Quote priceFor(const Company* company, double value, int32_t traded) {
    const double shares = company->sharesOutstanding;
    const double founding = company->foundingSharePrice;
    // A young company's price grows out of its founding price: with 10 at founding, a value of 30
    // and 10 months gone, (40 * 10 + 60 * 30) / 100 gives 22. After 50 months the value stands
    // alone.
    if (founding < value && thisYear() - company->foundingYear <= 5) {
        const int64_t months =
            (int64_t(g_gameState.minuteCounter) - company->foundingTime) / kMinutesPerMonth;
        const double m = double(std::clamp<int64_t>(months, 0, 50));
        value = ((50.0 - m) * founding + (50.0 + m) * value) * 0.01;
    }
    const double f = std::clamp(traded / shares, -0.2, 0.2);
    double pressure = std::isfinite(company->tradingPressure) ? company->tradingPressure : 0.0;
    // The old pressure is first scaled by the traded fraction, capped at a fifth either way:
    // buying 10,000 of 100,000 shares turns a pressure of 5,000 into 4,500 + 10,000 = 14,500.
    if (traded != 0) pressure = (1.0 - f) * pressure + traded;
    const double r =
        (pressure * simPow(shares * 0.00005, 0.33) * (100.0 / stability()) * 1.4 + shares) / shares;
    return {std::trunc(share_price::softLimit(r) * value + 0.5), pressure};
}

bool priced(const Company* company) {
    return company->active && company->sharesOutstanding > 0;
}

} // namespace

namespace share_price {

// Each bend works on the result of the one before, so their order matters: 4.7 becomes 3.2 at the
// 1.7 bend and then 2.85 at the 2.5 bend.
double softLimit(double r) {
    if (std::isnan(r)) return 1.0;
    if (r < 0.6) r = (r - 0.6) * 0.5 + 0.6;
    if (r < 0.45) r = (r - 0.45) * 0.5 + 0.45;
    if (r < 0.3) r = 0.3;
    if (r > 1.7) r = (r - 1.7) * 0.5 + 1.7;
    if (r > 2.5) r = (r - 2.5) * 0.5 + 2.5;
    if (r > 4.0) r = (r - 4.0) * 0.5 + 4.0;
    if (r > 6.0) r = 6.0;
    return r;
}

double coverageScore(double c) {
    if (c >= 5.0) return 10.0;
    if (c > 2.0) return 5.0 + c;
    if (c > 1.0) return 3.0 + 2.0 * c;
    if (c > 0.0) return 1.0 + 4.0 * c;
    return 0.0;
}

// The pieces meet at 0.25, 0.5 and 0.75 with scores of 9, 7 and 4, but just above 0.1 the score
// steps from 10 to 9.6.
double debtScore(double d) {
    if (d <= 0.1) return 10.0;
    if (d < 0.25) return 10.0 - 4.0 * d;
    if (d < 0.5) return 9.0 - 8.0 * (d - 0.25);
    if (d < 0.75) return 7.0 - 12.0 * (d - 0.5);
    if (d < 1.0) return 4.0 - 16.0 * (d - 0.75);
    return 0.0;
}

bool dividendHeldUp(double dividend, double previousYearsDividend) {
    return dividend > 0.0 && dividend >= previousYearsDividend;
}

// The weights 4, 3, 2 and 1 are divided by 10 even when years are skipped, so a company with one
// past year of 100,000 gets 40,000.
double earningsBeforeInterest(const Company* company) {
    double sum = 0.0;
    for (int64_t i = 1; i <= 4; ++i) {
        const int64_t year = thisYear() - i;
        if (!counted(company, year) || year < 0) continue;
        sum += (Company::ledgerLineForYear(company, uint32_t(year), kNetIncomeCode) -
                Company::ledgerLineForYear(company, uint32_t(year), kInterestLine)) *
               double(5 - i);
    }
    return sum / 10.0;
}

// Bonds are held as a negative balance: -500,000 with 100,000 extra at 5 percent gives -30,000.
// cashInterestRate cannot serve for the overdraft here, as it asks creditRating, which calls this
// method.
double yearlyInterestCharge(const Company* company, int32_t extraDebt) {
    double x = -Company::averageBondRate(company) * (-company->balance[kBondsItem] + extraDebt);
    const double cash = company->balance[kCashItem];
    if (cash < 0.0) x += (getPrimeRate(company->id) + 0.03) * cash;
    return x;
}

} // namespace share_price

double Company::valuePerShare(Company* company) {
    if (!company->active) return 0.0;
    if (cacheValid(company)) return company->cachedValuePerShare;
    const ValueFigures f = computeValue(company);
    company->fundamentalValue = storedFloat(f.fundamental);
    company->cachedValuePerShare = f.value;
    company->valueCacheTime = g_gameState.minuteCounter;
    return f.value;
}

double Company::quoteValuePerShare(const Company* company) {
    if (!company->active) return 0.0;
    return cacheValid(company) ? company->cachedValuePerShare : computeValue(company).value;
}

// Even without commit this may refresh the value cache. A commit with no trade stores the price
// and keeps the pressure as it was.
double Company::sharePrice(Company* company, int32_t traded, int32_t commit) {
    if (!priced(company)) return 0.0;
    const Quote q = priceFor(company, valuePerShare(company), traded);
    if (commit) {
        if (traded != 0) company->tradingPressure = storedFloat(q.pressure);
        company->price = storedFloat(q.price);
        markRecord(RecordKind::CompanyFigures, company->id);
    }
    return q.price;
}

double Company::quoteSharePrice(const Company* company, int32_t traded) {
    return priced(company) ? priceFor(company, quoteValuePerShare(company), traded).price : 0.0;
}

float Company::storedSharePrice(const Company* company) {
    return company->price;
}

float Company::lastMonthSharePrice(const Company* company) {
    return company->lastMonthPrice;
}

double Company::creditRating(const Company* company, int32_t extraDebt) {
    if (!company->active) return 0.0;
    const double x = share_price::yearlyInterestCharge(company, extraDebt);
    const double coverage = x == 0.0 ? 10.0 : share_price::earningsBeforeInterest(company) / -x;
    double r1 = share_price::coverageScore(coverage);
    const int32_t age = companyAge(company);
    // Youth closes part of the gap to 10: at age 0 a score of 4 becomes 7.
    if (age < 5) r1 += (5 - age) * 0.1 * (10.0 - r1);
    const double assets = std::trunc(balanceItem(company, kTotalAssetsCode));
    const double debt = -company->balance[kBondsItem] + extraDebt;
    const double r2 = share_price::debtScore(assets > 0.0 ? debt / assets : 1.0);
    double rating = economyFactor() * (0.2 * r1 * r2 + 0.5 * (r1 + r2)) / 3.0;
    const double bookValue = -company->balance[kEquityItem];
    // The penalty starts from nothing at a million: a book value of 400,000 costs 6 points and one
    // of 0 costs 10.
    if (bookValue < 1000000.0) rating -= 10.0 - bookValue * 0.00001;
    const int32_t years = std::max(age, 1);
    if (years < 5) {
        rating -= (5 - years) * 0.5;
        rating = std::min(rating, years + 5.0);
    }
    const int64_t sinceBankruptcy = thisYear() - company->bankruptcyYear;
    if (sinceBankruptcy >= 0 && sinceBankruptcy < 15) rating = double(sinceBankruptcy) * rating * 0.0666;
    const double whole = std::isnan(rating) ? 0.0 : std::trunc(std::clamp(rating + 0.5, -1e9, 1e9));
    return std::clamp(getEffectPercentSum(31, company->id, 0, 0) + whole, 0.0, 10.0);
}

// Each rating point below 10 costs one percent, and the new debt already counts in the rating: a
// prime rate of 0.06 and a rating of 7 give 0.09.
double Company::newBondRate(const Company* company, int32_t amount) {
    return getPrimeRate(company->id) + (10.0 - creditRating(company, amount)) * 0.01;
}

double Company::cashInterestRate(const Company* company) {
    if (!company->active) return 0.0;
    const double prime = getPrimeRate(company->id);
    if (company->balance[kCashItem] >= 0.0) return prime - 0.04;
    return prime + (10.0 - creditRating(company, 0)) * 0.01 + 0.02;
}

// Larger bonds weigh more: 100,000 at 0.05 and 300,000 at 0.09 average 0.08.
double Company::averageBondRate(const Company* company) {
    if (!company->active) return 0.0;
    double principals = 0.0, weighted = 0.0;
    const int32_t count = std::clamp(int32_t{company->bondCount}, 0, kCompanyBonds);
    for (int32_t i = 0; i < count; ++i) {
        principals += company->bonds[i].principal;
        weighted += double(company->bonds[i].principal) * company->bonds[i].rate;
    }
    return principals != 0.0 ? weighted / principals : 0.0;
}
