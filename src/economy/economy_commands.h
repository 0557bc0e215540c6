// Payloads of the economy's commands (cash, shares, bonds, dividends, managers, votes, territory
// rights, industry trades, take-overs), packed from byte 0 as they travel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "world/command_record.h"

// A forward declaration is enough to name the span's element type; code that walks the rows needs
// the full definition.
struct CommandRow;

// The rows of these commands, for the command table.
std::span<const CommandRow> economyCommandRows();

#pragma pack(push, 1)
// The header takes 12 bytes, so company sits at 12 and amount at 13, unaligned; without the
// packing the compiler would pad and the size check below would fail.
struct AdjustCompanyCashCommand {
    static constexpr uint32_t kId = 12;
    static constexpr const char* kName = "AdjustCompanyCash";
    CommandHeader header{};
    int8_t company{};
    int32_t amount{};
};
static_assert(sizeof(AdjustCompanyCashCommand) == 17);
struct AdjustPlayerCashCommand {
    static constexpr uint32_t kId = 13;
    static constexpr const char* kName = "AdjustPlayerCash";
    CommandHeader header{};
    // Signed here, but the handler reads it as an unsigned byte, so -56 names player 200.
    int8_t player{};
    int32_t amount{};
};
static_assert(sizeof(AdjustPlayerCashCommand) == 17);
struct TradeSharesCommand {
    static constexpr uint32_t kId = 14;
    static constexpr const char* kName = "TradeShares";
    CommandHeader header{};
    int8_t player{};
    uint8_t company{};
    // 1 or more buys, 0 or less sells. No share count travels: the lot is worked out when the
    // command runs.
    int8_t direction{};
    // Handed on as allowMargin for a purchase and as allowShort for a sale.
    uint8_t option{};
};
static_assert(sizeof(TradeSharesCommand) == 16);
struct ResignChairmanCommand {
    static constexpr uint32_t kId = 15;
    static constexpr const char* kName = "ResignChairman";
    CommandHeader header{};
    int8_t player{};
    // Ids of 0 or below are refused, which leaves 1 to 127.
    int8_t company{};
};
static_assert(sizeof(ResignChairmanCommand) == 14);
struct HireManagerCommand {
    static constexpr uint32_t kId = 16;
    static constexpr const char* kName = "HireManager";
    CommandHeader header{};
    int8_t company{};
    int16_t manager{};
};
static_assert(sizeof(HireManagerCommand) == 15);
struct ChangeSharesCommand {
    static constexpr uint32_t kId = 17;
    static constexpr const char* kName = "ChangeShares";
    CommandHeader header{};
    int8_t company{};
    // Positive issues, negative buys back: -500 buys 500 if the public holds that many. INT32_MIN
    // is refused because its negation does not fit in an int32_t.
    int32_t count{};
};
static_assert(sizeof(ChangeSharesCommand) == 17);
// The dividend travels as the f32 it is stored as.
struct SetDividendCommand {
    static constexpr uint32_t kId = 18;
    static constexpr const char* kName = "SetDividend";
    CommandHeader header{};
    int8_t company{};
    // Per share; must be finite and not negative, so a NaN is refused too.
    float dividend{};
};
static_assert(sizeof(SetDividendCommand) == 17);
struct DeclareBankruptcyCommand {
    static constexpr uint32_t kId = 19;
    static constexpr const char* kName = "DeclareBankruptcy";
    CommandHeader header{};
    int8_t company{};
};
static_assert(sizeof(DeclareBankruptcyCommand) == 13);
struct IssueBondCommand {
    static constexpr uint32_t kId = 20;
    static constexpr const char* kName = "IssueBond";
    CommandHeader header{};
    int8_t company{};
    // Must be above 0, and the term at least 1, or the command does nothing.
    int32_t principal{};
    int8_t term{};
};
static_assert(sizeof(IssueBondCommand) == 18);
struct RepayBondCommand {
    static constexpr uint32_t kId = 21;
    static constexpr const char* kName = "RepayBond";
    CommandHeader header{};
    int8_t company{};
    int16_t bondIndex{};
};
static_assert(sizeof(RepayBondCommand) == 15);
struct OpenShareholderVoteCommand {
    static constexpr uint32_t kId = 36;
    static constexpr const char* kName = "OpenShareholderVote";
    CommandHeader header{};
    uint8_t company{};
    uint8_t player{};
};
static_assert(sizeof(OpenShareholderVoteCommand) == 14);
struct CastVoteCommand {
    static constexpr uint32_t kId = 37;
    static constexpr const char* kName = "CastVote";
    CommandHeader header{};
    uint32_t ballot{};
    uint8_t player{};
    // Only 0 and 1 are accepted; a larger value is refused before the ballot is touched.
    uint8_t yes{};
};
static_assert(sizeof(CastVoteCommand) == 18);
struct BuyTerritoryRightsCommand {
    static constexpr uint32_t kId = 42;
    static constexpr const char* kName = "BuyTerritoryRights";
    CommandHeader header{};
    uint8_t company{};
    uint8_t territory{};
    // One bit (1, 2, 4 or 8) or kAllRights. A single bit is also turned into its index for
    // pricing, so 4 asks for the price of right 2; the bundle is priced with index 0.
    uint8_t access{};
    // The handler does not read this and works out the price itself, but the field still fills 4
    // bytes of the record.
    uint32_t price{};
};
static_assert(sizeof(BuyTerritoryRightsCommand) == 19);
struct IndustryTradeCommand {
    static constexpr uint32_t kId = 45;
    static constexpr const char* kName = "IndustryTrade";
    CommandHeader header{};
    int8_t company{};
    uint32_t building{};
    // Nonzero buys, 0 sells.
    uint8_t buySell{};
};
static_assert(sizeof(IndustryTradeCommand) == 18);
struct TakeOverCompanyCommand {
    static constexpr uint32_t kId = 46;
    static constexpr const char* kName = "TakeOverCompany";
    CommandHeader header{};
    int8_t player{};
    int8_t company{};
};
static_assert(sizeof(TakeOverCompanyCommand) == 14);
#pragma pack(pop)
// The size checks cannot see two fields swapped, so these pin positions as well: 12 + 1 + 4 = 17
// for buySell.
static_assert(offsetof(IndustryTradeCommand, buySell) == 17);
static_assert(offsetof(BuyTerritoryRightsCommand, price) == 15 && offsetof(IssueBondCommand, term) == 17);

// The scenario's rights a command needs. The window refuses with them before it sends; the command asks
// them again when it runs, so a record from a peer that breaks one changes nothing on any machine.
bool shareChangeAllowed(int32_t count); // issue (count > 0) or buy back (count < 0); 0 only quotes
// Like the checks below it, this reads one scenario rule and knows nothing of the company, whose
// own state the handler tests separately.
bool dividendsAllowed();
bool bankruptcyAllowed();
bool bondIssueAllowed();
bool bondRepaymentAllowed();
bool resignationAllowed();
// tradeShares asks this for sales only.
bool shareSaleAllowed();
// Covers purchases and sales alike, since tradeIndustry asks it before looking at the direction.
bool industryTradeAllowed();
