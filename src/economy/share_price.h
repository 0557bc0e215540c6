// Every company's intrinsic value per share, its traded share price and its credit rating. The value
// is cached per game minute and every money movement makes the cache stale, so every machine computes
// the same figures from the same books.
#pragma once
#include "economy/economy_records.h"
#include "world/records/economy.h"

// The steps of the figures, named so that each rule can be checked on its own.
namespace share_price {
// The price multiplier after the seven soft limits: it stays within 0.3 .. 6.
double softLimit(double r);
// Coverage of the yearly interest charge by the earnings, scored 0..10.
double coverageScore(double coverage);
// Debt over total assets, scored 0..10.
double debtScore(double debtRatio);
// The year-on-year test of the dividend's steadiness: a year counts when it paid a dividend and did not
// pay less than the year before.
bool dividendHeldUp(double dividend, double previousYearsDividend);
// Earnings before interest over the last four years, weighted towards the recent ones.
double earningsBeforeInterest(const Company* company);
// The yearly interest charge (negative) with the given extra debt.
double yearlyInterestCharge(const Company* company, int32_t extraDebt);
} // namespace share_price
