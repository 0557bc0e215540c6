// The economy's commands: cash, shares, bonds, dividends, managers, votes, territory rights, industry
// trades and take-overs.
#include "core/command_table.h"
#include "core/world_tables.h"

namespace {

void adjustCompanyCash(const AdjustCompanyCashCommand& c) {
    if (isLiveRecord(g_companyTable, uint32_t(c.company)))
        Company::moveCash(getCompany(uint32_t(c.company)), 0, c.amount);
}

// The player id is an unsigned byte of the record.
void adjustPlayerCash(const AdjustPlayerCashCommand& c) {
    const uint32_t player = uint8_t(c.player);
    if (isLiveRecord(g_playerTable, player)) Player::addCash(getPlayer(player), c.amount);
}

template <typename Payload> constexpr CommandRow companyRow(uint32_t type) {
    return commandRow<Payload>(type, CommandActor::Company, offsetof(Payload, company));
}
template <typename Payload> constexpr CommandRow playerRow(uint32_t type) {
    return commandRow<Payload>(type, CommandActor::Player, offsetof(Payload, player));
}

constexpr CommandRow kRows[] = {
    // No part of the program builds 12 and 13 (they make money out of nothing), so no peer may send them.
    commandRow<AdjustCompanyCashCommand, adjustCompanyCash, neverFromPeer<AdjustCompanyCashCommand>>(
        AdjustCompanyCash),
    commandRow<AdjustPlayerCashCommand, adjustPlayerCash,
               neverFromPeer<AdjustPlayerCashCommand>>(AdjustPlayerCash),
    playerRow<TradeSharesCommand>(TradeShares),
    playerRow<ResignChairmanCommand>(ResignChairman),
    companyRow<HireManagerCommand>(HireManager),
    companyRow<ChangeSharesCommand>(ChangeShares),
    companyRow<SetDividendCommand>(SetDividend),
    companyRow<HalveBondsCommand>(HalveBonds),
    companyRow<IssueBondCommand>(IssueBond),
    companyRow<RepayBondCommand>(RepayBond),
    playerRow<OpenShareholderVoteCommand>(OpenShareholderVote),
    playerRow<CastVoteCommand>(CastVote),
    companyRow<BuyTerritoryRightsCommand>(BuyTerritoryRights),
    companyRow<IndustryTradeCommand>(IndustryTrade),
    playerRow<TakeOverCompanyCommand>(TakeOverCompany),
};

} // namespace

std::span<const CommandRow> economyCommandRows() {
    return kRows;
}
