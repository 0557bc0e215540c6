// Commands 38 and 39: the founding rules and slider ranges the window offers, and the appliers, which
// take a record from any machine only when it keeps the same rules on the same world.
#include "economy/found_company_commands.h"

#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "economy/founding.h"
#include "economy/players.h"
#include "engine/format.h"
#include "world/command_rows.h"
#include "world/records/economy.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Decides whether a chairman may found a company, works out the slider ranges offered to him, and
// carries out founding and renaming. A record arrives through the command rows or through the two
// apply functions, and both ways end in foundCompany or renameCompany. These check the record
// again and leave the world unchanged when a check fails. Founding uses the same foundingRefusal
// and foundingFunds that callers can ask beforehand, so a change to either alters both the offer
// and what is accepted.
constexpr int32_t kControlsCompanyText = 2863, kTooManyCompaniesText = 144, kTooSoonText = 2708,
                  kTooPoorText = 145, kTooPoorOnMarginText = 2317;

// The game state's switch that lets a chairman found a company while he controls one: no setting of the
// world writes it yet, so it stays clear.
constexpr bool kFoundWhileInControl = false;

// A name is at most 30 characters: its terminator lies within the 31 bytes.
bool terminated(const char (&name)[31]) {
    // The search is bounded by the array, so 31 bytes without a zero are refused before anything
    // reads the name as a string.
    return std::memchr(name, 0, sizeof name) != nullptr;
}

// The investment is part of the start capital, so 500000 with 200000 invested passes and 200000
// with 300000 invested does not. The upper limit lets foundCompany cast the capital to int32_t
// without changing its value.
bool validFoundingRecord(const FoundCompanyCommand& c) {
    return c.logo < kCompanyLogos && terminated(c.name) && c.startCapital >= c.investment &&
           c.startCapital <= uint32_t(INT32_MAX);
}
bool validRenameRecord(const RenameCompanyCommand& c) {
    return c.logo < kCompanyLogos && terminated(c.name);
}

// A logo held by a company in play other than the one named.
bool logoTaken(uint32_t logo, uint32_t except) {
    for (int32_t n = 0; const Company* c = getRosterCompany(n); ++n)
        if (c->active && c->id != except && c->logo == logo) return true;
    return false;
}

// Null stands for id 0, a player not in the table and one no longer active, so callers need a
// single test.
Player* activePlayer(uint8_t id) {
    if (id == 0 || !isLiveRecord(g_playerTable, id)) return nullptr;
    Player* p = getPlayer(id);
    return p->active ? p : nullptr;
}

void foundCompany(const FoundCompanyCommand& c) {
    Player* player = activePlayer(c.player);
    if (!player || !validFoundingRecord(c) || foundingRefusal(player) != 0) return;
    // No company has id 0, so passing it as the exception checks the logo against all companies in
    // play.
    if (int64_t(c.investment) > foundingFunds(player) || logoTaken(c.logo, 0)) return;
    if (player->company && isLiveRecord(g_companyTable, player->company))
        Company::setControllingPlayer(getCompany(player->company), 0);
    // Company::init makes him chairman, stamps his founding time and counts the founding.
    const uint32_t id = createCompany(int32_t(player->id), c.logo, c.name, int32_t(c.startCapital));
    if (id == 0) return;
    // The window offered the default name at the counter; the counter moves here, alike everywhere.
    g_gameState.defaultNameCounter =
        uint8_t((g_gameState.defaultNameCounter % kDefaultNames + 1) % kDefaultNames);
    Company* company = getCompany(id);
    const double price = double(company->price);
    // Rounds to the nearest thousand shares: 170000 at a price of 50 gives 3400, which becomes
    // 3000. A price of 0 gives no shares and avoids the division.
    int64_t shares =
        price > 0.0 ? (int64_t(std::trunc(double(c.investment) / price)) + 500) / 1000 * 1000 : 0;
    shares = std::clamp<int64_t>(shares, 0, company->sharesOutstanding);
    // The charge follows the rounded and clamped shares, not the investment asked for: 3000 shares
    // at 50 cost 150000 even if 170000 was named.
    const int32_t paid = int32_t(std::trunc(double(shares) * price));
    // The slot is the company's column in the holdings. Shares and payment are handled under one
    // test, so neither happens without the other.
    const int32_t slot = Company::activeSlot(company);
    if (slot >= 0 && slot < kRosterSize) {
        player->holdings[slot] = int32_t(shares);
        Player::addCash(player, -paid);
    }
    // Comes last, so the events see the new company with its chairman, shares and payment already
    // settled.
    runCompanyFoundedEvents();
}

void renameCompany(const RenameCompanyCommand& c) {
    if (!validRenameRecord(c) || c.company == 0 || !isLiveRecord(g_companyTable, c.company)) return;
    Company* company = getCompany(c.company);
    // The company's own id is the exception here, so it can change its name and keep its logo.
    if (!company->active || logoTaken(c.logo, company->id)) return;
    company->logo = c.logo;
    copyStringN(company->name, c.name, sizeof company->name - 1);
    markRecord(RecordKind::CompanyFigures, company->id);
    if (g_worldScreenHooks.companyRenamed) g_worldScreenHooks.companyRenamed(company->id);
}

constexpr CommandRow kRows[] = {
    commandRow<FoundCompanyCommand, foundCompany, validFoundingRecord>(CommandActor::Player,
                                                                       offsetof(FoundCompanyCommand, player)),
    commandRow<RenameCompanyCommand, renameCompany, validRenameRecord>(
        CommandActor::Company, offsetof(RenameCompanyCommand, company)),
};

// The largest multiple of unit not above value.
int32_t floorTo(int32_t value, int32_t unit) {
    // Division truncates toward zero, so the rule holds for values of 0 or more: 3456789 with a
    // unit of 100000 gives 3400000.
    return value / unit * unit;
}

} // namespace

std::span<const CommandRow> foundingCommandRows() {
    return kRows;
}

void applyFoundCompanyAction(const FoundCompanyCommand* command) {
    if (command) foundCompany(*command);
}

void applyRenameCompanyAction(const RenameCompanyCommand* command) {
    if (command) renameCompany(*command);
}

// With a minimum of 100000, a maximum of 900000 and 81 positions, position 5 gives 150000. The
// product is formed in double because position times span can exceed 32 bits. The position itself
// is not clamped.
int32_t SliderRange::amountAt(int32_t position) const {
    if (positions <= 1) return minimum;
    return minimum +
           int32_t(std::trunc(double(position) * double(maximum - minimum) / double(positions - 1)));
}

int32_t SliderRange::positionOf(int32_t amount) const {
    if (positions <= 1 || maximum == minimum) return 0;
    // Works with the whole step between positions: in a range of 100000 to 900000 with 81
    // positions the step is 10000, so 155000 falls on position 5. A span smaller than the number
    // of steps would give a step of 0, hence the test before dividing.
    const int32_t step = (maximum - minimum) / (positions - 1);
    if (step == 0) return 0;
    return std::clamp((amount - minimum) / step, 0, positions - 1);
}

int32_t foundingFunds(const Player* player) {
    if (!player) return 0;
    const double collateral = Player::marginCollateral(player);
    // Only a negative collateral counts: 300000 in cash with a collateral of -50000 leaves 250000,
    // while a collateral of 50000 leaves 300000.
    const double funds = player->cash + (collateral <= 0.0 ? collateral : 0.0);
    if (!(funds > 0.0)) return 0;
    return int32_t(std::trunc(std::min(funds, double(kMostFoundingFunds))));
}

// The unit grows with the funds to keep the slider short: 3456789 gives units of 100000, a range
// of 100000 to 3400000 and 34 positions. Funds below the minimum leave one position, for which
// amountAt returns the minimum.
SliderRange investmentRange(int32_t funds) {
    funds = std::min(funds, kMostFoundingFunds);
    SliderRange r;
    r.unit = funds < 1000000 ? 10000 : funds < 10000000 ? 100000 : funds < 100000000 ? 1000000 : 10000000;
    r.minimum = std::max(kLeastFoundingFunds, r.unit);
    r.maximum = floorTo(funds, r.unit);
    r.positions = std::max((r.maximum - r.minimum) / r.unit + 1, 1);
    return r;
}

// An investment of 200000 at a rating of 1.5 gives a target of 300000, a unit of 10000, a range of
// 150000 to 300000 and 16 positions.
SliderRange outsideCapitalRange(int32_t investment, double rating) {
    const double product = rating * double(investment);
    // The product is bounded before the conversion, because converting a double too large for the
    // integer type is undefined.
    const int64_t raised = product >= 1e9 ? int64_t(1000000000) : int64_t(std::max(product, -1e9));
    const int64_t target =
        std::clamp<int64_t>(std::max<int64_t>(200000 - int64_t(investment), raised), 50000, 4000000);
    SliderRange r;
    const int32_t t = int32_t(target);
    r.unit = t < 100000 ? 1000 : t < 1000000 ? 10000 : 100000;
    // Aims at a total capital of 500000 but never asks for more than half the target; the next
    // line rounds it up to a whole unit.
    const int32_t lower = std::max(std::min(t / 2, 500000 - investment), 0);
    r.minimum = (lower + r.unit - 1) / r.unit * r.unit;
    r.maximum = floorTo(t, r.unit);
    if (r.maximum <= r.minimum + r.unit) r.maximum = r.minimum + r.unit;
    r.positions = std::max((r.maximum - r.minimum) / r.unit + 1, 3);
    return r;
}

// The order of the tests decides which text is shown when several rules are broken. A null player
// gets the first text.
int32_t foundingRefusal(const Player* player) {
    if (!player) return kControlsCompanyText;
    // The player's own company field is not enough: the company must also name him as its
    // controlling player.
    const bool controls = player->company != 0 && isLiveRecord(g_companyTable, player->company) &&
                          getCompany(player->company)->controllingPlayer == player->id;
    if (controls && !kFoundWhileInControl) return kControlsCompanyText;
    if (getCompanyCount() >= kRosterSize) return kTooManyCompaniesText;
    // A founding at minute 1000000 allows the next from minute 1967680 on. The map editor has no
    // waiting time.
    if (!g_mapEditorMode && g_gameState.minuteCounter - player->lastFoundingTime < kFoundingInterval)
        return kTooSoonText;
    if (foundingFunds(player) < kLeastFoundingFunds)
        return allowMarginBuying() ? kTooPoorOnMarginText : kTooPoorText;
    return 0;
}
