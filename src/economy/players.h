// Chairmen and their own money: creation and retirement, worth, share trades with their permission tests
// and lot sizes, monthly interest, the yearly worth history and the margin call. createPlayer is declared
// with the world core's calls (economy/economy_calls.h); the record's operations with the record.
#pragma once
#include "economy/economy_records.h"
#include "world/game_rules.h"
#include "world/records/economy.h"

#include <cstdint>

constexpr double kStartingPlayerCash = 100000.0;
constexpr int32_t kComputerLot = 1000;
constexpr double kLowestShortPrice = 5.0; // no short sale of a cheaper stock

// Rules of the scenario a trade reads.
constexpr int kSellSharesRule = 0;
constexpr int kBuySharesRule = 1;
constexpr int kStockSplitNewsRule = 2;
constexpr int kTakeOverRule = 9; // take-overs and shareholder votes
constexpr int kYearEndWarningsRule = 17;
constexpr int kShortSellingRule = 22;
constexpr int kMarginBuyingRule = 23;

// Texts.
constexpr int32_t kPlayerNameText = 20;       // "Player" before the number of an unnamed player
constexpr int32_t kMarginCallText = 2270;     // %1 the month by whose end the call is enforced
constexpr int32_t kMarginSoldText = 2271;     // %1 shares, %2 company
constexpr int32_t kMarginCoveredText = 2272;  // %1 shares, %2 company
constexpr int32_t kShortSqueezeText = 2273;   // %1 shares, %2 company
constexpr int32_t kFirstMonthNameText = 1441; // January; + month mod 12 names the month after

// The stock screen opens while the scenario lets players sell or buy shares.
bool stockTradingAllowed();
// Whether the player may take control of the company (command 46, and the book's take-over link): the
// take-over rule on, and more than half the shares held unless in the map editor or sandbox.
bool mayTakeOver(bool takeOverRule, bool editorOrSandbox, double share);
bool mayTakeOverCompany(const Player* player, const Company* company);
// The trading switches of the game; all on in map-editor mode.
bool allowMarginBuying();
bool allowShortSelling();
// A human who left the session: the computer takes his chairman over, and what waited for his answer,
// ballots and purchase proposals, counts him no and is evaluated (his shares then vote as the computer's).
void handPlayerToComputer(Player* player);
// What waited for a departing player's answer counts him no and is evaluated.
void countDepartedAnswers(const Player* player);
bool allowOutsideTrading();

// A free chairman profile row (0 when none): from a random start, or one step from current when current is
// not negative; rows of active players are taken. The scenario editor's previous and next buttons.
int32_t pickFreeChairmanProfile(int32_t current, int32_t step, int32_t skipCurrentFlag);

// The company in a player's holding column, null when the column holds none.
Company* companyInSlot(int32_t slot);

// While one lives, the trade rules (Player::canBuyShares, canSellShares, largestAllowedTrade) price
// shares by the quote form: a window that asks them leaves the shared records as they were.
struct ShareQuoteScope {
    ShareQuoteScope();
    ~ShareQuoteScope();
    ShareQuoteScope(const ShareQuoteScope&) = delete;
    ShareQuoteScope& operator=(const ShareQuoteScope&) = delete;
};

// After trades and price changes: each roster player's margin check and, when computer investing is
// on, the computer players' investing, pass after pass while any traded.
void runPlayerInvestmentPasses();
