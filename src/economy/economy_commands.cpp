// The economy's commands: cash, shares, bonds, dividends, managers, votes, territory rights, industry
// trades and take-overs.
#include "economy/economy_commands.h"

#include "economy/company_ai.h"
#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "economy/managers.h"
#include "economy/players.h"
#include "economy/shareholder_vote.h"
#include "economy/territory_rights.h"
#include "economy/year_end.h"
#include "railway/railway_records.h"
#include "world/command_rows.h"
#include "world/sim_math.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <climits>
#include <cmath>

namespace {

constexpr int kIssueSharesRule = 4;
constexpr int kResignRule = 10;

// The company a command names, when it is live and in play; null otherwise, and the command does nothing.
Company* companyInPlay(int8_t id) {
    const uint32_t company = uint32_t(int32_t(id));
    if (id <= 0 || !isLiveRecord(g_companyTable, company)) return nullptr;
    Company* c = getCompany(company);
    return c->active ? c : nullptr;
}

Company* companyInPlay(uint32_t company) {
    if (company == 0 || !isLiveRecord(g_companyTable, company)) return nullptr;
    Company* c = getCompany(company);
    return c->active ? c : nullptr;
}

// The player a command names, when he takes part in the game.
Player* activePlayer(uint8_t id) {
    if (id == 0 || !isLiveRecord(g_playerTable, id)) return nullptr;
    Player* p = getPlayer(id);
    return p->active ? p : nullptr;
}

// Payload checks that need no world: a peer's record failing one is refused by the host, and every
// machine refuses it again when it runs.
bool validManagerPick(const HireManagerCommand& c) {
    return c.manager >= 0 && c.manager < kManagerRows;
}
bool validDividend(const SetDividendCommand& c) {
    return std::isfinite(c.dividend) && c.dividend >= 0.0f;
}
bool validShareCount(const ChangeSharesCommand& c) {
    return c.count != INT32_MIN;
}
bool validBond(const IssueBondCommand& c) {
    return c.principal > 0 && c.term >= 1;
}

void hireManager(const HireManagerCommand& c) {
    if (Company* company = companyInPlay(c.company); company && validManagerPick(c))
        Company::hireManager(company, c.manager, 1);
}

// An issue keeps the shares outstanding within range; a buy-back takes no more than the public holds.
// A count of 0 only commits the price.
void changeShares(const ChangeSharesCommand& c) {
    Company* company = companyInPlay(c.company);
    if (!company || !validShareCount(c) || !shareChangeAllowed(c.count)) return;
    if (c.count > 0) {
        if (int64_t(company->sharesOutstanding) + c.count <= INT32_MAX)
            Company::issueShares(company, c.count, 0, 0);
    } else if (-c.count <= Company::publicShares(company)) {
        Company::buyBackShares(company, -c.count);
    }
}

void setDividend(const SetDividendCommand& c) {
    if (Company* company = companyInPlay(c.company); company && validDividend(c) && dividendsAllowed())
        Company::setDividendPerShare(company, c.dividend);
}

void declareBankruptcy(const DeclareBankruptcyCommand& c) {
    if (Company* company = companyInPlay(c.company); company && bankruptcyAllowed())
        Company::declareBankruptcy(company);
}

void issueBond(const IssueBondCommand& c) {
    if (Company* company = companyInPlay(c.company); company && validBond(c) && bondIssueAllowed())
        Company::issueBond(company, c.principal, c.term, 1);
}

void repayBond(const RepayBondCommand& c) {
    if (Company* company = companyInPlay(c.company); company && bondRepaymentAllowed())
        Company::repayBond(company, c.bondIndex, 1);
}

void adjustCompanyCash(const AdjustCompanyCashCommand& c) {
    if (isLiveRecord(g_companyTable, uint32_t(c.company)))
        Company::moveCash(getCompany(uint32_t(c.company)), kCashItem, c.amount);
}

// The player id is an unsigned byte of the record.
void adjustPlayerCash(const AdjustPlayerCashCommand& c) {
    const uint32_t player = uint8_t(c.player);
    if (isLiveRecord(g_playerTable, player)) Player::addCash(getPlayer(player), c.amount);
}

// The lot is the player's largest allowed; a direction of 1 or more buys, anything else sells.
void tradeShares(const TradeSharesCommand& c) {
    Player* player = activePlayer(uint8_t(c.player));
    Company* company = companyInPlay(uint32_t(c.company));
    if (!player || !company) return;
    const int32_t slot = Company::activeSlot(company);
    if (slot < 0 || slot >= kRosterSize) return;
    const bool buying = c.direction >= 1;
    if (!buying && !shareSaleAllowed()) return;
    const int32_t lot = Player::largestAllowedTrade(player, slot, buying ? 1 : 0);
    if (buying)
        Player::buyShares(player, slot, lot, c.option, 0);
    else
        Player::sellShares(player, slot, lot, c.option);
}

void resignChairman(const ResignChairmanCommand& c) {
    Player* player = activePlayer(uint8_t(c.player));
    Company* company = companyInPlay(c.company);
    if (player && company && resignationAllowed()) Company::dropControllingPlayer(company, player->id);
}

void takeOverCompany(const TakeOverCompanyCommand& c) {
    Player* player = activePlayer(uint8_t(c.player));
    Company* company = companyInPlay(c.company);
    if (player && company && mayTakeOverCompany(player, company))
        Company::takeOverByPlayer(company, player->id);
}

// A proposal as the company book offers it: company and proposer in play, the proposer not its chairman
// and no failed proposal of his within a year.
void openShareholderVote(const OpenShareholderVoteCommand& c) {
    if (shareholderVoteRefusal(c.company, c.player) == 0) ShareholderVote::open(c.company, c.player);
}

// A vote is yes (1) or no (0); the ballot must be open and waiting for the voter.
bool validVoteAnswer(const CastVoteCommand& c) {
    return c.yes <= 1;
}

void castVote(const CastVoteCommand& c) {
    if (validVoteAnswer(c)) ShareholderVote::castVote(c.ballot, c.player, c.yes);
}

// One right the territory sells and the company lacks (rights 0 to 3, as the company book offers them),
// or 15 for the whole bundle; the price is worked out again here, whatever the record says.
bool validRightsMask(const BuyTerritoryRightsCommand& c) {
    return c.territory >= 1 && c.territory < kMaxTerritories &&
           (c.access == 1 || c.access == 2 || c.access == 4 || c.access == 8 || c.access == kAllRights);
}

} // namespace

void Company::grantTerritoryRights(const BuyTerritoryRightsCommand& c) {
    Company* company = companyInPlay(uint32_t(c.company));
    const Territory* t = validRightsMask(c) && isLiveRecord(g_territoryTable, c.territory)
                             ? getTerritory(c.territory)
                             : nullptr;
    if (!company || !t || !t->inUse) return;
    const uint8_t held = company->territories[c.territory].access;
    if (c.access == kAllRights) {
        if (t->sellsRightsSingly || held != 0) return;
    } else if (!t->sellsRightsSingly || (held & c.access)) {
        return;
    }
    const uint32_t right = c.access == kAllRights ? 0 : uint32_t(__builtin_ctz(c.access));
    const uint32_t price = territoryRightsPrice(company->id, c.territory, right);
    Company::grantTerritoryRightsDirect(company, c.territory, c.access, saturatingToInt32(double(price)));
}

namespace {

// A buy needs no owner, the right to buy buildings there and the cash, as the request checks; a sale the
// company's own industry.
void tradeIndustry(const IndustryTradeCommand& c) {
    Company* company = companyInPlay(c.company);
    if (!company || !industryTradeAllowed() || !isLiveRecord(g_buildingTable, c.building)) return;
    const Building* b = getBuilding(c.building);
    if (b->kind == 0) return;
    if (c.buySell) {
        const uint32_t t = uint32_t(uint8_t(b->territory));
        if (b->owner != 0 || t >= uint32_t(kMaxTerritories) || !(company->territories[t].access & 4)) return;
        if (Company::balanceItem(company, kCashItem) < Building::price(b, company->id)) return;
    } else if (b->owner != company->id) {
        return;
    }
    Company::executeIndustryTrade(company, c.building, c.buySell ? 1 : 0);
}

template <typename Payload, void (*Run)(const Payload&) = commandNotBuilt<Payload>,
          bool (*Accept)(const Payload&) = anyFromPeer<Payload>>
constexpr CommandRow companyRow() {
    return commandRow<Payload, Run, Accept>(CommandActor::Company, offsetof(Payload, company));
}
template <typename Payload, void (*Run)(const Payload&) = commandNotBuilt<Payload>>
constexpr CommandRow playerRow() {
    return commandRow<Payload, Run>(CommandActor::Player, offsetof(Payload, player));
}

constexpr CommandRow kRows[] = {
    // No part of the program builds 12 and 13 (they make money out of nothing), so no peer may send them.
    commandRow<AdjustCompanyCashCommand, adjustCompanyCash, neverFromPeer<AdjustCompanyCashCommand>>(),
    commandRow<AdjustPlayerCashCommand, adjustPlayerCash, neverFromPeer<AdjustPlayerCashCommand>>(),
    playerRow<TradeSharesCommand, tradeShares>(),
    playerRow<ResignChairmanCommand, resignChairman>(),
    companyRow<HireManagerCommand, hireManager, validManagerPick>(),
    companyRow<ChangeSharesCommand, changeShares, validShareCount>(),
    companyRow<SetDividendCommand, setDividend, validDividend>(),
    companyRow<DeclareBankruptcyCommand, declareBankruptcy>(),
    companyRow<IssueBondCommand, issueBond, validBond>(),
    companyRow<RepayBondCommand, repayBond>(),
    playerRow<OpenShareholderVoteCommand, openShareholderVote>(),
    commandRow<CastVoteCommand, castVote, validVoteAnswer>(CommandActor::Player,
                                                           offsetof(CastVoteCommand, player)),
    companyRow<BuyTerritoryRightsCommand, Company::grantTerritoryRights, validRightsMask>(),
    companyRow<IndustryTradeCommand, tradeIndustry>(),
    playerRow<TakeOverCompanyCommand, takeOverCompany>(),
};

} // namespace

std::span<const CommandRow> economyCommandRows() {
    return kRows;
}

bool mayTakeOver(bool takeOverRule, bool editorOrSandbox, double share) {
    return takeOverRule && (editorOrSandbox || share > 0.5);
}

bool mayTakeOverCompany(const Player* player, const Company* company) {
    return player && company &&
           mayTakeOver(scenarioRule(kTakeOverRule), g_mapEditorMode || g_sandboxMode,
                       Player::shareOfCompany(player, company));
}

bool shareChangeAllowed(int32_t count) {
    return count > 0 ? scenarioRule(kIssueSharesRule) : count < 0 ? scenarioRule(kBuyBackRule) : true;
}
bool dividendsAllowed() {
    return scenarioRule(kDividendRule);
}
bool bankruptcyAllowed() {
    return scenarioRule(kBankruptcyRule);
}
bool bondIssueAllowed() {
    return scenarioRule(kIssueBondsRule);
}
bool bondRepaymentAllowed() {
    return scenarioRule(kRepayBondsRule);
}
bool resignationAllowed() {
    return scenarioRule(kResignRule);
}
bool shareSaleAllowed() {
    return scenarioRule(kSellSharesRule);
}
bool industryTradeAllowed() {
    return scenarioRule(kBuyIndustryRule);
}
