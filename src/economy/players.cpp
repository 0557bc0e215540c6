/*
 * Keeps a chairman's money: his entry into and exit from the roster, the worth of his holdings,
 * and the trades he may make. A purchase or short sale is tested against scenario rules, game
 * switches and headroom, which is cash plus margin collateral. The trade then changes holding and
 * cash and starts the investment passes, which check margins and may trade again until nothing
 * moves. Windows ask the same tests inside a ShareQuoteScope, which raises a shared depth counter
 * and switches pricing to quotes. Holdings are indexed by company slot, and a short position is a
 * negative count.
 */
#include "economy/players.h"

#include "economy/company_books.h"
#include "economy/company_proposals.h"
#include "economy/economy_calls.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/shareholder_vote.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/random.h"
#include "world/command_record.h"
#include "world/core_commands.h"
#include "world/game_dates.h"
#include "world/game_rules.h"
#include "world/messages.h"
#include "world/sim_math.h"
#include "world/tables/fixed_tables.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kHoldingSlots = 36;
constexpr double kLongCollateral = 0.5;
constexpr double kShortCollateral = 1.5;
constexpr double kInterestBelowPrime = 0.04;
constexpr uint32_t kMarginGraceMinutes = 40319; // from the end of this month to about the end of the next
constexpr uint32_t kFastestSpeedDuringCall = 4;

// Run-time marks of the chairman profiles in use; nothing saved reads them.
bool g_profileInUse[kChairmanProfileRows];

// Share counts are added in 64 bits and pass through here, so an extreme position stops at the
// int32 limits and does not wrap.
int32_t saturated(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Above 0 while a window asks the trade rules: prices are quoted and nothing is stored.
int32_t g_quoteDepth = 0;

// Worth and the permission tests both price through here, so an open quote scope switches them
// together.
double marketPrice(Company* company) {
    return g_quoteDepth > 0 ? Company::quoteSharePrice(company, 0) : Company::sharePrice(company, 0, 0);
}

// A fraction of the trade's value: at 0.01 a purchase of 12500 costs 12625, and a sale of 12500
// brings 12375.
double fee() {
    return double(g_gameState.tradeFeeRate);
}

// The sign is tested before the cast, since a negative id would turn into a large unsigned one.
bool isLocal(const Player* player) {
    return g_localPlayerId > 0 && player->id == uint32_t(g_localPlayerId);
}

bool holdsAnything(const Player* player) {
    for (int32_t slot = 0; slot < kHoldingSlots; ++slot)
        if (player->holdings[slot] != 0) return true;
    return false;
}

// What the player could still spend or lose before a margin call. With cash of -6000 and 1000
// shares at 10 the collateral is 5000, so headroom is -1000 and the call begins.
double headroom(const Player* player) {
    return player->cash + Player::marginCollateral(player);
}

// A margin report to the local player: the count and the company.
void report(const Player* player, int32_t text, int32_t count, const Company* company) {
    if (!isLocal(player) || count == 0) return;
    std::string shares;
    formatNumber(shares, 1, count, 20, false);
    const std::string message = formatMessage(getText(text), shares.c_str(), company->name);
    postTimedMessage(message.c_str(), 4, 0, 0, company->id);
}

// Buys back up to a lot of a short position at the price the purchase moves; the fee on top.
int32_t coverShort(Player* player, int32_t slot, Company* company) {
    // The holding is negated in 64 bits because the lowest int32 has no positive counterpart. A
    // short of 2500 is covered in lots of 1000, 1000 and 500; a long position gives a count below
    // zero and ends here.
    const int32_t count = std::min<int64_t>(kComputerLot, -int64_t(player->holdings[slot]));
    if (count <= 0) return 0;
    const double cost = std::trunc(Company::sharePrice(company, count, 1) * count);
    // The books are changed directly and not through buyShares, so no buying permission can block
    // a forced cover.
    player->holdings[slot] += count;
    player->cash -= std::trunc(cost * (1.0 + fee()));
    return count;
}

// Walks on from a random row to the first unmarked one. When all rows are marked, the walk comes
// back to its start and marks that row again.
void markFreeProfile() {
    int32_t row = randomRange(0, kChairmanProfileRows - 1);
    for (int32_t tries = 0; tries < kChairmanProfileRows && g_profileInUse[row]; ++tries)
        row = (row + 1) % kChairmanProfileRows;
    g_profileInUse[row] = true;
}

} // namespace

bool stockTradingAllowed() {
    return scenarioRule(kSellSharesRule) || scenarioRule(kBuySharesRule);
}
bool allowMarginBuying() {
    return g_mapEditorMode || g_gameState.difficulty[kMarginBuyingSwitch] != 0;
}
bool allowShortSelling() {
    return g_mapEditorMode || g_gameState.difficulty[kShortSellingSwitch] != 0;
}
bool allowOutsideTrading() {
    return g_mapEditorMode || g_gameState.difficulty[kOutsideTradingSwitch] != 0;
}

// Null covers both a slot out of range and a slot without a company, so callers that loop over the
// slots need just one test.
Company* companyInSlot(int32_t slot) {
    return slot >= 0 && slot < kHoldingSlots ? getRosterCompany(slot) : nullptr;
}

// Returns 0 when the table is missing, the roster is full or the record cannot be added. The
// record is added empty and Player::init fills it.
uint32_t createPlayer(int32_t portrait, const char* name, const char* biography, int32_t profile) {
    if (!g_playerTable || getPlayerCount() >= kRosterSize) return 0;
    const uint32_t id = g_playerTable->add(nullptr);
    if (id == 0) return 0;
    Player::init(getPlayer(id), id, portrait, name, biography, profile);
    return id;
}

void Player::init(Player* player, uint32_t id, int32_t portrait, const char* name, const char* biography,
                  int32_t profile) {
    // Counted before addRosterPlayer below, or the first player would already find himself on the
    // roster.
    const bool others = getPlayerCount() > 0;
    // Fields not set below rely on this zeroing, among them the holdings, the worth history and
    // the margin deadline.
    std::memset(static_cast<void*>(player), 0, sizeof *player);
    addRosterPlayer(id);
    player->editorFlags[0] = player->editorFlags[1] = others ? 1 : 0;
    player->editorFlags[2] = player->editorFlags[3] = 1;
    player->id = id;
    player->active = 1;
    player->profile = int8_t(profile >= 0 && profile < kChairmanProfileRows ? profile : 0);
    player->cash = kStartingPlayerCash;
    // The player with id 1 starts as a human; the others start as computer players.
    player->human = id == 1 ? 1 : 0;
    markFreeProfile();
    player->portrait = uint8_t(portrait);
    if (!name || !*name) {
        std::string number;
        formatNumber(number, 1, id, 20, false);
        const std::string made = formatMessage("%s %s", getText(kPlayerNameText), number.c_str());
        copyStringN(player->name, made.c_str(), sizeof player->name - 1);
    } else {
        copyStringN(player->name, name, sizeof player->name - 1);
    }
    copyStringN(player->biography, biography ? biography : "", sizeof player->biography - 1);
    player->company = 0;
    scheduleNextAction(player);
}

// Taken rows are collected first, then the search moves by the step until it meets a free one. The
// third argument has no effect.
int32_t pickFreeChairmanProfile(int32_t current, int32_t step, int32_t) {
    bool taken[kChairmanProfileRows] = {};
    for (int32_t n = 0; n < getPlayerCount(); ++n)
        if (const Player* p = getRosterPlayer(n); p && p->active && p->profile >= 0)
            taken[p->profile % kChairmanProfileRows] = true;
    // Brings a negative step into range: -1 becomes the row count less 1, which modulo the row
    // count is one row back.
    const int32_t s = ((step % kChairmanProfileRows) + kChairmanProfileRows) % kChairmanProfileRows;
    int32_t row = current >= 0 ? ((current % kChairmanProfileRows) + s) % kChairmanProfileRows
                               : randomRange(0, kChairmanProfileRows - 1);
    // The limit ends the search when every row it visits is taken; a step of 0, for instance,
    // keeps testing the same row.
    for (int32_t tries = 0; tries < 99; ++tries) {
        if (!taken[row]) return row;
        row = (row + s) % kChairmanProfileRows;
    }
    return 0;
}

// Retires the player without deleting his record: active becomes 0, and a second call returns at
// once. Control of the company is given up while the company id is still known, and waiting
// answers are counted last, after his holdings are gone and he has left the roster.
void Player::remove(Player* player) {
    if (!player->active) return;
    if (player->company != 0 && g_companyTable && isLiveRecord(g_companyTable, player->company)) {
        Company* company = getCompany(player->company);
        if (company->controllingPlayer == player->id) Company::setControllingPlayer(company, 0);
    }
    player->company = 0;
    std::memset(player->holdings, 0, sizeof player->holdings);
    player->active = 0;
    removeRosterPlayer(player->id);
    countDepartedAnswers(player);
}

void countDepartedAnswers(const Player* player) {
    countDepartedVoter(player);
    countDepartedHolder(player);
}

void handPlayerToComputer(Player* player) {
    if (!player || !player->human) return;
    // Cleared before the answers are counted, so that their evaluation already sees a computer
    // player. Cash, company and holdings stay with him.
    player->human = 0;
    countDepartedAnswers(player);
}

// A delay of 60 to 450 days in minutes, not a date: runAi compares it with the time passed since
// the start of the game.
void Player::scheduleNextAction(Player* player) {
    player->nextActionTime = uint32_t(randomRange(60, 450)) * 1440u;
}

void Player::resetForNewDate(Player*) {}

// Short positions count negative: 2000 shares at 10 and a short of 1000 at 30 make -10000. A
// nonzero atStoredPrice reads the price kept with the company and bypasses marketPrice.
double Player::portfolioValue(const Player* player, int32_t atStoredPrice) {
    double sum = 0.0;
    for (int32_t slot = 0; slot < kHoldingSlots; ++slot) {
        if (player->holdings[slot] == 0) continue;
        Company* company = companyInSlot(slot);
        if (!company) continue;
        const double price =
            atStoredPrice ? double(Company::storedSharePrice(company)) : marketPrice(company);
        sum += double(player->holdings[slot]) * price;
    }
    return sum;
}

double Player::netWorth(const Player* player) {
    return player->cash + portfolioValue(player, 0);
}

// A long position lends half its value, and a short one takes away one and a half times its value.
// 1000 shares at 10 add 5000; the same number sold short subtracts 15000, so the 10000 from the
// sale must be backed by another 5000.
double Player::marginCollateral(const Player* player) {
    double sum = 0.0;
    for (int32_t slot = 0; slot < kHoldingSlots; ++slot) {
        const int32_t held = player->holdings[slot];
        const Company* company = held != 0 ? companyInSlot(slot) : nullptr;
        if (!company) continue;
        const double value = double(held) * double(Company::storedSharePrice(company));
        sum += value * (held > 0 ? kLongCollateral : kShortCollateral);
    }
    return sum;
}

// Row 0 of the history is last year: in 1900, the year 1899 gives 1900 - 1899 - 1 = 0. Future
// years and years beyond the history yield 0. Kind 0 is cash, 1 is holdings, and other values give
// the sum.
double Player::yearlyWorth(const Player* player, uint32_t year, int32_t kind) {
    const uint32_t now = g_gameState.date.year;
    double cash = 0.0, holdings = 0.0;
    if (year == now) {
        cash = player->cash;
        holdings = portfolioValue(player, 0);
    } else if (year < now && now - year <= uint32_t(kHistoryYears)) {
        const PlayerWorth worth = player->history[now - year - 1];
        cash = worth.cash;
        holdings = worth.holdingsValue;
    }
    return kind == 0 ? cash : kind == 1 ? holdings : cash + holdings;
}

int32_t Player::holdingCount(const Player* player, int32_t withShorts) {
    int32_t n = 0;
    for (int32_t slot = 0; slot < kHoldingSlots; ++slot)
        n += withShorts ? player->holdings[slot] != 0 : player->holdings[slot] > 0;
    return n;
}

// Returns a slot, found by one pass per rank that leaves out the slots already ranked. It is -1
// when there are fewer than n holdings, and an n below 1 comes back unchanged. Values are signed,
// so with shorts included the largest short ranks last.
int32_t Player::nthLargestHolding(const Player* player, int32_t n, int32_t withShorts) {
    if (n < 1) return n;
    bool used[kHoldingSlots] = {};
    int32_t best = -1;
    for (int32_t rank = 0; rank < n; ++rank) {
        best = -1;
        double bestValue = 0.0;
        for (int32_t slot = 0; slot < kHoldingSlots; ++slot) {
            const int32_t held = player->holdings[slot];
            if (used[slot] || (withShorts ? held == 0 : held <= 0)) continue;
            const Company* company = companyInSlot(slot);
            if (!company) continue;
            const double value = std::trunc(double(held) * double(Company::storedSharePrice(company)));
            // The first candidate is taken whatever its value, because a short's negative value
            // would never beat the starting 0. On equal values the lower slot stays.
            if (best < 0 || value > bestValue) {
                best = slot;
                bestValue = value;
            }
        }
        if (best < 0) return -1;
        used[best] = true;
    }
    return best;
}

bool Player::ownsAllSharesOf(const Player* player, const Company* company) {
    const int32_t slot = Company::activeSlot(company);
    return slot >= 0 && slot < kHoldingSlots && player->holdings[slot] == company->sharesOutstanding;
}

// Zero from the tenth year on and lower before: a company founded this year gives -70, one of four
// years (4 - 10) * 7 = -42. Without a company there is no penalty.
int32_t Player::tenurePenalty(const Player* player) {
    if (player->company == 0 || !isLiveRecord(g_companyTable, player->company)) return 0;
    const int32_t years = int32_t(g_gameState.date.year) - getCompany(player->company)->foundingYear;
    return (std::min(years, 10) - 10) * 7;
}

// Computer chairmen have a fixed 10. A human with reputation 0 and a company four years old gets
// (0 + 100 - 42) / 10 = 5.8, and the result stays within 0.5 and 15.
double Player::chairmanRating(const Player* player) {
    if (!player->human) return 10.0;
    return std::clamp((player->reputation + 100.0 + tenurePenalty(player)) / 10.0, 0.5, 15.0);
}

// The position in the player table's own order, which need not match the roster's; -1 when the
// player is not in it.
int32_t Player::indexOf(const Player* player) {
    if (!g_playerTable) return -1;
    int32_t n = 0;
    for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id), ++n)
        if (id == player->id) return n;
    return -1;
}

int32_t Player::canBuyShares(Player* player, int32_t slot, int32_t allowMargin, int32_t count) {
    Company* company = companyInSlot(slot);
    if (!company) return 0;
    if (!allowOutsideTrading() && player->company != company->id) return 0;
    // A count of 0 asks about the largest allowed lot. largestAllowedTrade calls back with real
    // counts, so the two do not recurse further.
    if (count == 0) count = largestAllowedTrade(player, slot, 1);
    // Buying back shares sold short passes without a look at the buying rule, the public shares or
    // the cash: with -3000 held, a count of 1000 passes, but 4000 goes on to the full tests.
    if (int64_t(player->holdings[slot]) <= -int64_t(count)) return 1;
    if (!scenarioRule(kBuySharesRule) || Company::publicShares(company) < count) return 0;
    const double cost = marketPrice(company) * count;
    const double limit = headroom(player);
    // Cash alone is not enough, because short positions can push headroom below it. Margin works
    // the other way: 5000 in cash and shares worth 20000 give a headroom of 15000, so a cost of
    // 12000 passes only on margin.
    if (cost <= player->cash && cost <= limit) return 1;
    return scenarioRule(kMarginBuyingRule) && allowMarginBuying() && allowMargin && cost <= limit;
}

int32_t Player::canSellShares(Player* player, int32_t slot, int32_t allowShort, int32_t flag, int32_t count) {
    Company* company = companyInSlot(slot);
    if (!company || !shareSaleAllowed()) return 0;
    if (count == 0) count = largestAllowedTrade(player, slot, 0);
    // Shares he owns need no further test. What follows concerns selling short, even when part of
    // the count is held.
    if (player->holdings[slot] >= count) return 1;
    if (!scenarioRule(kShortSellingRule) || !allowShortSelling() || !allowShort) return 0;
    if (company->controllingPlayer == player->id) return 0;
    // The count must stay below the free shares, so a short sale cannot use up the last of them.
    if (count >= Company::freeShares(company, flag)) return 0;
    const double price = marketPrice(company);
    return price >= kLowestShortPrice && price * count <= headroom(player);
}

// For a human the starting lot grows with the position: 100000 held gives 1000 + 4 % = 5000. The
// loop steps down before it tests, so 4000 is tried first. The minimum of 1000 is returned
// untested, so a result is no permission in itself.
int32_t Player::largestAllowedTrade(Player* player, int32_t slot, int32_t buying) {
    if (!player->human) return kComputerLot;
    if (slot < 0 || slot >= kHoldingSlots) return kComputerLot;
    const int64_t held = player->holdings[slot];
    const double start = std::trunc(1000.0 + 0.04 * double(held < 0 ? -held : held));
    int64_t lot = int64_t(start / 1000.0) * 1000;
    // Larger lots are tried on margin only when a plain purchase of 1000 is refused, and as short
    // sales only when less than one lot is held.
    const int32_t permit = buying ? !canBuyShares(player, slot, 0, kComputerLot) : held < kComputerLot;
    while (lot > kComputerLot) {
        lot -= 1000;
        const int32_t n = int32_t(std::min<int64_t>(lot, INT32_MAX));
        if (buying ? canBuyShares(player, slot, permit, n) : canSellShares(player, slot, permit, 0, n)) break;
    }
    lot = (lot + 500) / 1000 * 1000;
    return int32_t(std::clamp<int64_t>(lot, kComputerLot, INT32_MAX / 1000 * 1000));
}

// After trades and price changes: every roster player's margin check, and the computer players'
// investing when it is on, repeated while a pass sold, covered or traded (at most 100 passes).
void runPlayerInvestmentPasses() {
    // buyShares and sellShares end by calling this function, and the passes trade through them.
    // The flag makes such nested calls return at once, and the outer loop picks up their effects
    // in its next pass.
    static bool running = false;
    if (running) return;
    running = true;
    bool again = true;
    for (int pass = 0; again && pass < 100; ++pass) {
        again = false;
        for (int32_t n = 0; n < getPlayerCount(); ++n) {
            Player* player = getRosterPlayer(n);
            if (!player) continue;
            // The call stands left of the || so that it still runs when again is already true;
            // swapped, the remaining players would miss their check.
            again = Player::checkMarginCall(player) || again;
            if (computerInvestmentOn() && !player->human) again = Player::aiInvest(player) || again;
        }
    }
    running = false;
}

// Force skips the permission test but not the tests for a company and a positive count.
void Player::buyShares(Player* player, int32_t slot, int32_t count, int32_t allowMargin, int32_t force) {
    Company* company = companyInSlot(slot);
    if (!company || count <= 0) return;
    if (!force && !canBuyShares(player, slot, allowMargin, count)) return;
    // The count goes into the price, so a buyer pays the price his own purchase drives up.
    const double cost = std::trunc(Company::sharePrice(company, count, 1) * count);
    player->holdings[slot] = saturated(int64_t(player->holdings[slot]) + count);
    player->cash -= std::trunc(cost * (1.0 + fee()));
    runPlayerInvestmentPasses();
    // Marked after the passes, since these may have changed the holdings once more.
    markRecord(RecordKind::Holdings, player->id);
}

void Player::sellShares(Player* player, int32_t slot, int32_t count, int32_t allowShort) {
    Company* company = companyInSlot(slot);
    if (!company || count <= 0) return;
    // With allowShort zero a sale cannot exceed the holding. canSellShares is not asked here, so
    // that test is up to the caller; the margin call sells without it.
    if (!allowShort && count > player->holdings[slot]) return;
    const double price = std::trunc(Company::sharePrice(company, -count, 1));
    const double proceeds = price * count;
    player->holdings[slot] = saturated(int64_t(player->holdings[slot]) - count);
    player->cash += std::trunc(proceeds * (1.0 - fee()));
    runPlayerInvestmentPasses();
    markRecord(RecordKind::Holdings, player->id);
}

// Negative cash is charged at the same rate as positive cash earns. At a prime rate of 10 % the
// rate is 6 % a year, so 120000 brings 600 a month.
void Player::payMonthlyInterest(Player* player) {
    if (g_mapEditorMode) return;
    player->cash += std::trunc((getPrimeRate(0) - kInterestBelowPrime) * player->cash / 12.0);
}

void Player::yearEndHook(Player*) {}

void Player::closeYear(Player* player) {
    if (g_mapEditorMode) return;
    // Runs from the oldest row down, so each row is copied before it is overwritten; the oldest
    // year drops out.
    for (int32_t row = kHistoryYears - 1; row > 0; --row)
        player->history[row] = player->history[row - 1];
    player->history[0] = PlayerWorth{player->cash, portfolioValue(player, 0)};
}

// Returns whether anything was sold or covered, so that the passes go round again. A human short
// of headroom first gets a deadline and may act until then; a computer player, or a human past his
// deadline, is sold out at once. The squeeze test at the end runs for both, whatever their
// headroom.
bool Player::checkMarginCall(Player* player) {
    if (!allowMarginBuying() || !player->active) return false;
    bool acted = false;
    if (headroom(player) >= 0.0) {
        // A recovery cancels the call, so a later shortfall starts with a new full period of
        // grace.
        player->marginDeadline = 0;
    } else if (!holdsAnything(player)) {
        return false;
    } else if (player->human &&
               (player->marginDeadline == 0 || g_gameState.minuteCounter < player->marginDeadline)) {
        // While a deadline is running, neither the message nor the deadline is set again;
        // otherwise each check would push the deadline back.
        const bool running = player->marginDeadline != 0;
        if (!running) {
            const GameDate& d = g_gameState.date;
            if (isLocal(player)) {
                const std::string message =
                    formatMessage(getText(kMarginCallText), getText(kFirstMonthNameText + d.month % 12));
                queueDeferredMessage(message.c_str(), 0, 0, 0, 0, 0);
                // The game is only ever slowed here: a speed of 4 or less stays as it is.
                if (g_gameState.speed > kFastestSpeedDuringCall) {
                    postCommand(SetGameSpeedCommand{.step = 127, .speed = int8_t(kFastestSpeedDuringCall)});
                }
            }
            // Counts 28 days less a minute from the 28th of this month, so a call in March runs
            // into late April, the month named in the message.
            player->marginDeadline = gameDateToMinutes(d.year, d.month, 28, 23, 59) + kMarginGraceMinutes;
        }
    } else {
        // Sold out: first everything but his own company, then that too.
        for (int pass = 0; pass < 2; ++pass)
            for (int32_t slot = 0; slot < kHoldingSlots; ++slot) {
                Company* company = companyInSlot(slot);
                if (!company || (pass == 0 && company->id == player->company)) continue;
                int32_t sold = 0, covered = 0;
                // Headroom is worked out again after each lot, so no more is sold than needed.
                // Selling 1000 shares at 10 adds 10000 in cash less the fee but loses 5000 of
                // collateral, a gain of about 5000.
                while (player->holdings[slot] > 0 && headroom(player) < 0.0) {
                    const int32_t holding = player->holdings[slot];
                    const int32_t lot = std::min(kComputerLot, holding);
                    sellShares(player, slot, lot, 0);
                    sold += lot;
                }
                // Covering helps as well: buying back 1000 shares at 10 costs 10000 and the fee,
                // but removes a charge of 15000 on the collateral.
                while (player->holdings[slot] < 0 && headroom(player) < 0.0)
                    covered += coverShort(player, slot, company);
                report(player, kMarginSoldText, sold, company);
                report(player, kMarginCoveredText, covered, company);
                acted = acted || sold != 0 || covered != 0;
            }
        player->marginDeadline = 0;
    }
    // A short squeeze: more shares sold short than the market has free.
    for (int32_t slot = 0; slot < kHoldingSlots; ++slot) {
        Company* company = companyInSlot(slot);
        if (!company) continue;
        int32_t covered = 0;
        // Covers lot by lot until the company's free shares are no longer negative or his short
        // position is gone.
        while (player->holdings[slot] < 0 && Company::freeShares(company, 0) < 0)
            covered += coverShort(player, slot, company);
        report(player, kShortSqueezeText, covered, company);
        acted = acted || covered != 0;
    }
    if (acted) markRecord(RecordKind::Holdings, player->id);
    return acted;
}

// A depth and not a flag, so that scopes can nest: prices return to the trading form when the
// outermost one ends.
ShareQuoteScope::ShareQuoteScope() {
    ++g_quoteDepth;
}

ShareQuoteScope::~ShareQuoteScope() {
    --g_quoteDepth;
}
