// The computer chairman's turn: whether and when he founds a company, and the share trades of his
// investing.
#include "economy/company_ai.h"
#include "economy/economy_records.h"
#include "economy/players.h"

#include "economy/economy_calls.h"
#include "economy/event_effects.h"
#include "economy/route_planner.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/random.h"
#include "world/game_dates.h"
#include "world/messages.h"
#include "world/sim_math.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int32_t kHoldingSlots = 36;
constexpr uint32_t kInvestorWait = 483840; // 336 days
constexpr uint32_t kNoPairWait = 2419200;  // 1680 days
// The chairman's cash must exceed this before he considers founding.
constexpr double kFoundingCashFloor = 80000.0;
// The best score must reach this, so a share priced near its value sets off no trade.
constexpr double kTradeThreshold = 1.15;
// Each trade moves the price against the next, so the scores fall below the threshold; the cap only
// guards against a market that does not move.
constexpr int32_t kMostTradesPerTurn = 100;

// A profile row outside the table falls back to row 0.
const ChairmanProfile& profileOf(const Player* player) {
    const int32_t row = player->profile >= 0 && player->profile < kChairmanProfileRows ? player->profile : 0;
    return kChairmanProfiles[row];
}

} // namespace

// Uses the low three bits of the setting, held to 2 at most, so the result is 0, 15000 or 30000.
double computerFoundingDifficulty() {
    return 15000.0 * std::clamp(g_gameState.difficulty[6] & 7, 0, 2);
}

// Small fortunes are raised tenfold, but to no more than 1.5 million: 100000 becomes 1000000, and
// 200000 becomes 1500000. Cash above 3 million counts half, so 5 million gives 4 million.
int32_t computerStartingCapital(double cash) {
    double c = std::trunc(cash);
    if (c > 3000000.0) c = 3000000.0 + std::trunc((c - 3000000.0) / 2.0);
    const double k = std::trunc(std::max(c, 0.0) / 1000.0);
    const double extra = 1000.0 * k < 1500000.0 ? std::min(1500000.0 - 1000.0 * k, 9000.0 * k) : 0.0;
    return saturatingToInt32(1000.0 * (k + std::trunc(extra / 1000.0)));
}

// A chairman without a company may found one, or put it off and become an investor; then he trades
// if he has a company or is an investor. One still waiting to found makes no trades.
void Player::runAi(Player* player) {
    if (!player->active) return;
    const uint32_t id = player->id;
    if (scenarioRule(kComputerFoundingRule) && player->company == 0 &&
        (scenarioRule(kManyCompaniesRule) || player->companiesFounded == 0)) {
        const int64_t sinceStart =
            int64_t(g_gameState.minuteCounter) - int64_t(gameDateRecordToMinutes(g_gameState.startDate));
        if (sinceStart > int64_t(player->nextActionTime) && player->cash > kFoundingCashFloor) {
            // The cap of 30 keeps 60 - years at 30 or more, so the divisor below cannot reach
            // zero.
            const int32_t years =
                std::min(int32_t(g_gameState.date.year) - int32_t(g_scenario.startYear), 30);
            const double companies = getCompanyCount();
            // Compares the companies in the game with a number that shrinks over the years. At a
            // difficulty of 30000 that is 3 in the first year and 1.5 after thirty. Three
            // companies and a trait of 100 give a pressure of 1, which the random factor turns
            // into a score between 0.8 and 1.2.
            const double pressure =
                companies / ((60 - years) * (computerFoundingDifficulty() * (1.0 / 30000.0) + 2.0) / 60.0) *
                (200.0 - profileOf(player).traits[0]) * 0.01;
            const double score = hashedRandomRange(uint32_t(player->aiKey), 80, 120) * pressure * 0.01;
            // Above 1 the field is crowded, so he invests and looks at founding again later.
            if (score > 1.0 && scenarioRule(kBuySharesRule) && allowOutsideTrading()) {
                player->nextActionTime += kInvestorWait;
                player->investorOnly = 1;
            } else if (planWithoutCompany()) {
                const uint32_t companyId =
                    createCompany(int32_t(id), -1, nullptr, computerStartingCapital(player->cash));
                // Looked up again by id, here and after the company's first step, so that no
                // pointer from before those calls is used.
                player = getPlayer(id);
                if (companyId) {
                    player->investorOnly = 0;
                    runCompanyFoundedEvents();
                    aiCompanyStep(companyId);
                    player = getPlayer(id);
                    Company* company = getCompany(companyId);
                    const double price = company->foundingSharePrice;
                    const int32_t slot = Company::activeSlot(company);
                    if (price > 0.0 && slot >= 0 && slot < kHoldingSlots) {
                        // The allowance of 8000 lets cash go slightly negative to fill a lot:
                        // 35000 at a price of 10 gives 4.3, so 4 lots for 40000 leave -5000.
                        const double lots = std::trunc((player->cash + 8000.0) / price * 0.001);
                        const int32_t shares =
                            int32_t(std::clamp(1000.0 * lots, 0.0, double(company->sharesOutstanding)));
                        // Set directly and not through buyShares, so the founder pays the founding
                        // price without a fee.
                        player->holdings[slot] = shares;
                        player->cash -= double(shares) * price;
                    }
                }
            } else {
                player->nextActionTime += kNoPairWait;
                player->investorOnly = 1;
            }
        }
    }
    player = getPlayer(id);
    if (player->company != 0 || player->investorOnly) aiInvest(player);
}

// Value over price, so above 1 the share is cheap. For a foreign company a trait scales the
// distance from 1: value 15 at price 10 gives 1.5, and a trait of 50 makes it 1.25.
double computerBuyScore(const InvestmentView& v, const ChairmanProfile& profile) {
    const auto trait = [&](int i) { return double(profile.traits[i]); }; // by value: the row is packed
    double s = v.price > 0.0 ? v.value / v.price : 0.0;
    if (v.foreign) s = 1.0 + trait(3) * 0.01 * (s - 1.0);
    if (kComputerLot * v.price > v.cash) { // bought on margin
        s = 1.0 + trait(1) * 0.005 * (s - 1.0);
        // Someone whose shares already exceed 1.25 times his worth borrows less eagerly: at a
        // share of 2, a score of 1.25 falls to 1.125.
        if (v.stockShare > 1.25) s = 1.0 + (s - 1.0) / v.stockShare;
    }
    // Spare cash raises the urge to buy. With 300000 the factor is 3, so even 0.96 becomes 2.88;
    // scores of 0.95 or less are not raised.
    const double cashFactor = v.cash > 100000.0 ? v.cash * 0.00001 : 1.0;
    return s > 0.95 ? s * cashFactor : s;
}

// Price over value, the reverse of the buy score. The value must not be zero; aiInvest keeps it at
// a cent or more.
double computerSellScore(const InvestmentView& v, const ChairmanProfile& profile) {
    const auto trait = [&](int i) { return double(profile.traits[i]); };
    double s = v.price / v.value;
    if (v.foreign) s = 1.0 + trait(3) * 0.005 * (s - 1.0);
    // Without a holding this would be a short sale, and a trait decides how much of the excess
    // counts: 100 turns 1.5 into 1.25.
    if (v.holding <= 0) {
        s = 1.0 + trait(2) * 0.005 * (s - 1.0);
    } else if (s > 0.92) {
        // Heavy investment strengthens the urge to sell: at a stock share of 1.3 the factor is 1.1
        // + 3 * 0.2 = 1.7, which lifts a score of 1.0 to 1.07. A low share weakens it, down to
        // half.
        const double r = v.stockShare;
        const double m = std::max(r <= 1.1 ? r : 1.1 + 3.0 * (r - 1.1), 0.5);
        s = 0.9 + (s - 0.9) * m;
    }
    // In companies that do not count as foreign the last lot is kept and nothing is sold short;
    // above that only 60 % of the excess counts.
    if (!v.foreign) s = v.holding <= kComputerLot ? 0.0 : 1.0 + 0.6 * (s - 1.0);
    return s;
}

// Makes the best-scoring trade, one lot at a time, and scores the whole market again after each,
// because price, cash and worth have changed. Returns whether any trade went through.
bool Player::aiInvest(Player* player) {
    if (!player->active) return false;
    const ChairmanProfile& traits = profileOf(player);
    const Company* local = g_localPlayerId > 0 && isLiveRecord(g_playerTable, uint32_t(g_localPlayerId)) &&
                                   getPlayer(uint32_t(g_localPlayerId))->company != 0
                               ? getCompany(getPlayer(uint32_t(g_localPlayerId))->company)
                               : nullptr;
    const uint32_t localCompany = local ? local->id : 0;
    int32_t localTraded = 0;
    int32_t trades = 0;
    for (; trades < kMostTradesPerTurn; ++trades) {
        const double worth = netWorth(player), held = portfolioValue(player, 0);
        // With nothing left of his worth he counts as borrowed to the hilt.
        const double r = worth > 0.0 ? held / worth : held != 0.0 ? 10.0 : 0.0;
        int32_t bestSlot = -1;
        bool bestBuy = false;
        double best = 0.0;
        for (int32_t slot = 0; slot < std::min(getCompanyCount(), kHoldingSlots); ++slot) {
            Company* company = companyInSlot(slot);
            if (!company) continue;
            const bool canBuy = canBuyShares(player, slot, 1, 0) != 0;
            const bool canSell = canSellShares(player, slot, 1, 1, 0) != 0;
            if (!canBuy && !canSell) continue;
            const bool own = company->id == player->company;
            const bool foreign = player->company != 0 && company->controllingPlayer != 0 && !own &&
                                 company->controllingPlayer != player->id;
            // Must stay ahead of the read of fundamentalValue below, though its result is not
            // used. His own company is then valued 10 % higher.
            Company::valuePerShare(company);
            // A worthless company is valued at a cent, so its sell score stays a number.
            const double value = std::max(double(company->fundamentalValue) * (own ? 1.1 : 1.0), 0.01);
            InvestmentView view{value, 0.0, player->cash, r, player->holdings[slot], foreign};
            if (canBuy) {
                // Priced with the lot included, so the score reflects what this trade would pay.
                view.price = Company::sharePrice(company, kComputerLot, 0);
                const double s = computerBuyScore(view, traits);
                // A tie keeps the earlier choice: the lower slot, and buying before selling.
                if (s > best) best = s, bestSlot = slot, bestBuy = true;
            }
            if (canSell) {
                view.price = Company::sharePrice(company, -kComputerLot, 0);
                const double s = computerSellScore(view, traits);
                if (s > best) best = s, bestSlot = slot, bestBuy = false;
            }
        }
        if (bestSlot < 0 || best < kTradeThreshold) break;
        const int32_t before = player->holdings[bestSlot];
        const uint32_t tradedCompany = companyInSlot(bestSlot)->id;
        if (bestBuy)
            buyShares(player, bestSlot, kComputerLot, 1, 0);
        else
            sellShares(player, bestSlot, kComputerLot, 1);
        // Measured and not assumed, since a trade can be refused and the passes it starts may move
        // the same holding.
        const int32_t moved = player->holdings[bestSlot] - before;
        if (moved == 0) break; // refused: the same choice would come again
        if (tradedCompany == localCompany) localTraded += moved;
    }
    // The trades in the local player's company are reported once as a net count; purchases and
    // sales that cancel out give no message.
    if (localTraded != 0 && local) reportComputerTrade(player, local, localTraded);
    return trades > 0;
}

void reportComputerTrade(const Player* computer, const Company* local, int32_t traded) {
    const Player* localPlayer = getLocalPlayer();
    if (!localPlayer || traded == 0) return;
    const int32_t slot = Company::activeSlot(local);
    const bool localShort = slot >= 0 && slot < kHoldingSlots && localPlayer->holdings[slot] < 0;
    // A sale gets its own wording when the local player is himself short of the stock.
    const int32_t verb = traded > 0 ? kBoughtText : localShort ? kSoldAgainstShortText : kSoldText;
    std::string count;
    formatNumber(count, 1, std::abs(traded), 20, false);
    const std::string message =
        formatMessage(getText(kComputerTradeText), computer->name, getText(verb), count.c_str(), local->name);
    postTimedMessage(message.c_str(), 5, 0, 0, local->id);
}
