// A company's books: the ledger of thirteen money lines, the balance sheet of eight items that always
// sums to zero, ten past years of both and of fourteen statistics, and the monthly pass. Money enters,
// leaves and moves inside a company only through Company::moveCash, bookIncome and bookToAccount.
#pragma once
#include "economy/economy_records.h"
#include "world/records/economy.h"

#include <cstdint>

// The company's money changed: its cached value is stale and the pages showing it are marked.
void markValueStale(Company* company);

// Year number that addresses the lifetime ledger.
constexpr uint32_t kLifetimeYear = 9001;
// Ledger sum codes, accepted wherever a line number is taken.
constexpr int32_t kNetIncomeCode = 13;
constexpr int32_t kRevenueCode = 14;
constexpr int32_t kExpensesCode = 15; // and every number above
constexpr int32_t kTotalAssetsCode = 8;
constexpr int32_t kBookValueCode = 9; // and every number above

// Caption text numbers of the company book.
constexpr int32_t kLedgerCaptionTexts[kLedgerLines] = {961, 962, 963, 971, 964, 965, 966,
                                                       967, 968, 969, 970, 972, 973};
constexpr int32_t kBalanceCaptionTexts[kBalanceItems] = {974, 975, 976, 977, 978, 981, 979, 980};
// Deferred messages to the local chairman: the dividend suspended, the dividend cut (%1 the new one).
constexpr int32_t kDividendSuspendedText = 2274;
constexpr int32_t kDividendCutText = 2713;

// A value as an f32 field stores it: NaN becomes 0 and anything beyond the float range its bound, so no
// undefined conversion reaches saved state.
float storedFloat(double value);
// The economy factor 0.8, 0.9, 1.0, 1.1 or 1.2 of the economy state 0..4.
double economyFactor();
// Whole years since founding in the current year, never below 0.
int32_t companyAge(const Company* company);
