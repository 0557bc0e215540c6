// A company's own financing: issuing and buying back shares, issuing and repaying bonds, bankruptcy,
// the declared dividend, the year-end repayment of matured bonds and the stock split, and the queries
// on who holds the shares. The operations are Company members (world/records/economy.h); every amount
// moves through the books.
#pragma once
#include "world/records/economy.h"

#include <cstdint>

// The stock-split message (%1 the company, %2 the split factor) and its news headline.
constexpr int32_t kStockSplitText = 169;
constexpr int32_t kStockSplitHeadline = 524;
// The scenario rule that announces splits (shown with this caption).
constexpr int32_t kStockSplitRuleCaption = 1269;
// Issue fee on shares, fee on a bond's principal.
constexpr double kShareIssueFee = 0.05;
constexpr double kBondFee = 0.02;
// The ledger line that takes financing fees.
constexpr uint32_t kFeesLine = 12;
// From this session version on, bankruptcy leaves half as many shares again.
constexpr int32_t kBankruptcySharesVersion = 9010;

// price x count as whole money, saturated to the i32 range: the lot may be large and the price high.
int32_t saturatedLotValue(double price, int64_t count);
