// Payload layouts of the command types, packed as they travel. Types 2..9 belong to the session set-up
// screen and carry its own records.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// These twelve bytes put the first field of each payload at offset 12. Numbers in field names such
// as value12, unused13 and value44 are offsets counted from the start of this header.
struct CommandHeader {
    uint32_t type;
    uint32_t size;
    uint32_t time;
};

struct RemovePlayerCommand {
    CommandHeader header;
    uint32_t netPlayerId;
};
// The size asserts hold the packed layout in place: 12 header bytes and a 4-byte id make 16. A
// changed field width or lost packing stops the build instead of shifting what another machine
// reads.
static_assert(sizeof(RemovePlayerCommand) == 16);
// Packing puts x, y and radius at the odd offsets 13, 15 and 17, so copy the values out rather
// than keeping pointers to them.
struct BulldozeCommand {
    CommandHeader header;
    int8_t company;
    int16_t x;
    int16_t y;
    int16_t radius;
};
static_assert(sizeof(BulldozeCommand) == 19);
struct SetGameSpeedCommand {
    CommandHeader header;
    int8_t step;
    int8_t speed;
};
static_assert(sizeof(SetGameSpeedCommand) == 14);
struct AdjustCompanyCashCommand {
    CommandHeader header;
    int8_t company;
    int32_t amount;
};
static_assert(sizeof(AdjustCompanyCashCommand) == 17);
// Same shape and size as AdjustCompanyCashCommand, but byte 12 is a player id here; only the
// header's type tells the two records apart.
struct AdjustPlayerCashCommand {
    CommandHeader header;
    int8_t player;
    int32_t amount;
};
static_assert(sizeof(AdjustPlayerCashCommand) == 17);
struct TradeSharesCommand {
    CommandHeader header;
    int8_t player;
    // Unsigned here, while BulldozeCommand has a signed company: the byte 0xFF reads as 255 in
    // this record and as -1 in that one.
    uint8_t company;
    int8_t direction;
    uint8_t option;
};
static_assert(sizeof(TradeSharesCommand) == 16);
struct ResignChairmanCommand {
    CommandHeader header;
    int8_t player;
    int8_t company;
};
static_assert(sizeof(ResignChairmanCommand) == 14);
struct HireManagerCommand {
    CommandHeader header;
    int8_t company;
    int16_t manager;
};
static_assert(sizeof(HireManagerCommand) == 15);
struct ChangeSharesCommand {
    CommandHeader header;
    int8_t company;
    int32_t count;
};
static_assert(sizeof(ChangeSharesCommand) == 17);
// The dividend travels as the f32 it is stored as.
struct SetDividendCommand {
    CommandHeader header;
    int8_t company;
    float dividend;
};
static_assert(sizeof(SetDividendCommand) == 17);
struct DeclareBankruptcyCommand {
    CommandHeader header;
    int8_t company;
};
static_assert(sizeof(DeclareBankruptcyCommand) == 13);
// The term follows the 4-byte principal: company at 12, principal at 13 to 16, term at 17, 18
// bytes in all.
struct IssueBondCommand {
    CommandHeader header;
    int8_t company;
    int32_t principal;
    int8_t term;
};
static_assert(sizeof(IssueBondCommand) == 18);
struct RepayBondCommand {
    CommandHeader header;
    int8_t company;
    int16_t bondIndex;
};
static_assert(sizeof(RepayBondCommand) == 15);
struct LayTrackCommand {
    CommandHeader header;
    int8_t company;
    int16_t x0;
    int16_t y0;
    int16_t x1; // -1 (0xFFFF): one step from the start
    int16_t y1;
    int16_t startDir; // 0..7, -1 any
    int16_t endDir;
    // The bridge type is (flags >> 3) & 7, so it can be 0 to 7. For example 0x14 has bit 2 set for
    // electrify and gives 0x14 >> 3 = 2 as the bridge type.
    uint8_t flags; // bit 0 preview (never in a command), 1 single, 2 electrify, 3-5 bridge type, 6 straight
};
static_assert(sizeof(LayTrackCommand) == 26);
struct PlaceBuildingCommand {
    CommandHeader header;
    int8_t company;
    int16_t x;
    int16_t y;
    uint8_t buildingType;
    // The field is unsigned, so test it against 0xFF; a comparison with -1 would never match.
    uint8_t artStyle; // 0 to 5; 0xFF any (the nearest city's)
};
static_assert(sizeof(PlaceBuildingCommand) == 19);
struct ImproveStationCommand {
    CommandHeader header;
    int16_t station;
    uint32_t improvements;
};
static_assert(sizeof(ImproveStationCommand) == 18);
struct BuyTrainCommand {
    CommandHeader header;
    int8_t company;
    // Fills bytes 13 and 14. Taking it out would move engineType from 15 and routeSource from 16,
    // and records from other machines would be misread.
    int16_t unused13;
    uint8_t engineType;
    uint16_t routeSource; // 0 = none
};
static_assert(sizeof(BuyTrainCommand) == 18);
struct SetNextStopCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t stop;
};
static_assert(sizeof(SetNextStopCommand) == 15);
// Laid out exactly like SetStopOptionMidCommand, so a record sent under the wrong type would still
// have the right size.
struct SetStopOptionHighCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t stop;
    uint8_t value;
};
static_assert(sizeof(SetStopOptionHighCommand) == 16);
struct SetStopCargoCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t stop;
    // Six one-byte entries at offsets 15 to 20, always sent in full.
    uint8_t cargo[6];
};
static_assert(sizeof(SetStopCargoCommand) == 21);
struct InsertStopCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t position;
    uint16_t station;
    // A waypoint at x = 300 travels as 300 * 2 + 1 = 601, and flags >> 1 gives 300 back. The shift
    // leaves 15 bits, so x can be at most 32767, while cellY has all 16 bits.
    uint16_t flags; // bit 0 waypoint, bits 1-15 the waypoint's cell x
    uint16_t cellY;
};
static_assert(sizeof(InsertStopCommand) == 21);
struct RemoveStopCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t stop;
};
static_assert(sizeof(RemoveStopCommand) == 15);
struct DeleteTrainCommand {
    CommandHeader header;
    uint16_t train;
};
static_assert(sizeof(DeleteTrainCommand) == 14);
struct ReplaceEngineCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t engineType;
};
static_assert(sizeof(ReplaceEngineCommand) == 15);
struct SetRunSettingCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t setting;
};
static_assert(sizeof(SetRunSettingCommand) == 15);
struct ProposeToCompanyCommand {
    CommandHeader header;
    uint8_t company;
    uint8_t otherCompany;
    // Sixteen unsigned bits, so no amount above 65535 and no negative one fits.
    uint16_t amount;
};
static_assert(sizeof(ProposeToCompanyCommand) == 16);
struct ProposalAnswerCommand {
    CommandHeader header;
    // The ballot comes first, at 12, with player and yes at 16 and 17, the same arrangement as in
    // CastVoteCommand.
    uint32_t ballot;
    uint8_t player;
    uint8_t yes;
};
static_assert(sizeof(ProposalAnswerCommand) == 18);
// Company comes before player, the reverse of TakeOverCompanyCommand. Both records are 14 bytes,
// so the size assert would not notice the two being swapped.
struct OpenShareholderVoteCommand {
    CommandHeader header;
    uint8_t company;
    uint8_t player;
};
static_assert(sizeof(OpenShareholderVoteCommand) == 14);
struct CastVoteCommand {
    CommandHeader header;
    uint32_t ballot;
    uint8_t player;
    uint8_t yes;
};
static_assert(sizeof(CastVoteCommand) == 18);
struct FoundCompanyCommand {
    CommandHeader header;
    uint8_t value12;
    // Carried as 40 plain bytes from offset 13; this layout says nothing of how they divide into
    // fields.
    uint8_t founding[40];
};
static_assert(sizeof(FoundCompanyCommand) == 53);
struct RenameCompanyCommand {
    CommandHeader header;
    uint8_t value12;
    // Room for 30 characters and a terminating zero, at offsets 13 to 43.
    char name[31];
    uint8_t value44;
};
static_assert(sizeof(RenameCompanyCommand) == 45);
// Also 45 bytes, like RenameCompanyCommand, but the name starts at 14 because the station id takes
// two bytes.
struct RenameStationCommand {
    CommandHeader header;
    int16_t station;
    char name[31];
};
static_assert(sizeof(RenameStationCommand) == 45);
struct SetRunSettingGateCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t value;
};
static_assert(sizeof(SetRunSettingGateCommand) == 15);
struct BuyTerritoryRightsCommand {
    CommandHeader header;
    uint8_t company;
    uint8_t territory;
    uint8_t access;
    uint32_t price;
};
static_assert(sizeof(BuyTerritoryRightsCommand) == 19);
struct ReseedRandomCommand {
    CommandHeader header;
    uint32_t seed;
};
static_assert(sizeof(ReseedRandomCommand) == 16);
// Byte for byte the same as DeleteTrainCommand, so the type alone decides which of the two happens
// to the train.
struct ReleaseTrainCommand {
    CommandHeader header;
    uint16_t train;
};
static_assert(sizeof(ReleaseTrainCommand) == 14);
struct IndustryTradeCommand {
    CommandHeader header;
    int8_t company;
    uint32_t building;
    uint8_t buySell;
};
static_assert(sizeof(IndustryTradeCommand) == 18);
struct TakeOverCompanyCommand {
    CommandHeader header;
    int8_t player;
    int8_t company;
};
static_assert(sizeof(TakeOverCompanyCommand) == 14);
struct SetStopOptionMidCommand {
    CommandHeader header;
    uint16_t train;
    uint8_t stop;
    uint8_t value;
};
static_assert(sizeof(SetStopOptionMidCommand) == 16);
#pragma pack(pop)
// These offset asserts catch what the sizes miss: swapping unused13 and routeSource in
// BuyTrainCommand would keep 18 bytes but move routeSource from 16 to 13.
static_assert(offsetof(LayTrackCommand, flags) == 25 && offsetof(BuyTrainCommand, routeSource) == 16);
static_assert(offsetof(InsertStopCommand, cellY) == 19 && offsetof(IndustryTradeCommand, buySell) == 17);
static_assert(offsetof(FoundCompanyCommand, founding) == 13 && offsetof(RenameCompanyCommand, value44) == 44);
static_assert(offsetof(BuyTerritoryRightsCommand, price) == 15 && offsetof(IssueBondCommand, term) == 17);
