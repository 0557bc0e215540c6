// The train commands (buying, stops, consists, engines, run settings, release) with their checks, the
// engine replacement, route copies, the status text and the checks the train windows make before a
// player acts on a train. Payloads come from peers: every handler checks its whole record against the
// world at the minute it runs, so every machine refuses a malformed command alike and changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "railway/railway_records.h"
#include "world/command_record.h"
#include "world/records/railway.h"

struct CommandRow;

std::span<const CommandRow> trainCommandRows();

// The train commands' payloads, packed from byte 0 as they travel.
#pragma pack(push, 1)
struct BuyTrainCommand {
    static constexpr uint32_t kId = 25;
    static constexpr const char* kName = "BuyTrain";
    CommandHeader header{};
    int8_t company{};
    int16_t unused13{};
    uint8_t engineType{};
    uint16_t routeSource{}; // 0 = none
};
static_assert(sizeof(BuyTrainCommand) == 18);
struct SetNextStopCommand {
    static constexpr uint32_t kId = 26;
    static constexpr const char* kName = "SetNextStop";
    CommandHeader header{};
    uint16_t train{};
    uint8_t stop{};
};
static_assert(sizeof(SetNextStopCommand) == 15);
struct SetStopOptionHighCommand {
    static constexpr uint32_t kId = 27;
    static constexpr const char* kName = "SetStopOptionHigh";
    CommandHeader header{};
    uint16_t train{};
    uint8_t stop{};
    uint8_t value{};
};
static_assert(sizeof(SetStopOptionHighCommand) == 16);
struct SetStopCargoCommand {
    static constexpr uint32_t kId = 28;
    static constexpr const char* kName = "SetStopCargo";
    CommandHeader header{};
    uint16_t train{};
    uint8_t stop{};
    uint8_t cargo[6]{};
};
static_assert(sizeof(SetStopCargoCommand) == 21);
struct InsertStopCommand {
    static constexpr uint32_t kId = 29;
    static constexpr const char* kName = "InsertStop";
    CommandHeader header{};
    uint16_t train{};
    uint8_t position{};
    uint16_t station{};
    uint16_t flags{}; // bit 0 waypoint, bits 1-15 the waypoint's cell x
    uint16_t cellY{};
};
static_assert(sizeof(InsertStopCommand) == 21);
struct RemoveStopCommand {
    static constexpr uint32_t kId = 30;
    static constexpr const char* kName = "RemoveStop";
    CommandHeader header{};
    uint16_t train{};
    uint8_t stop{};
};
static_assert(sizeof(RemoveStopCommand) == 15);
struct DeleteTrainCommand {
    static constexpr uint32_t kId = 31;
    static constexpr const char* kName = "DeleteTrain";
    CommandHeader header{};
    uint16_t train{};
};
static_assert(sizeof(DeleteTrainCommand) == 14);
struct ReplaceEngineCommand {
    static constexpr uint32_t kId = 32;
    static constexpr const char* kName = "ReplaceEngine";
    CommandHeader header{};
    uint16_t train{};
    uint8_t engineType{};
};
static_assert(sizeof(ReplaceEngineCommand) == 15);
struct SetRunSettingCommand {
    static constexpr uint32_t kId = 33;
    static constexpr const char* kName = "SetRunSetting";
    CommandHeader header{};
    uint16_t train{};
    uint8_t setting{};
};
static_assert(sizeof(SetRunSettingCommand) == 15);
struct SetRunSettingGateCommand {
    static constexpr uint32_t kId = 41;
    static constexpr const char* kName = "SetRunSettingGate";
    CommandHeader header{};
    uint16_t train{};
    uint8_t value{};
};
static_assert(sizeof(SetRunSettingGateCommand) == 15);
struct ReleaseTrainCommand {
    static constexpr uint32_t kId = 44;
    static constexpr const char* kName = "ReleaseTrain";
    CommandHeader header{};
    uint16_t train{};
};
static_assert(sizeof(ReleaseTrainCommand) == 14);
struct SetStopOptionMidCommand {
    static constexpr uint32_t kId = 47;
    static constexpr const char* kName = "SetStopOptionMid";
    CommandHeader header{};
    uint16_t train{};
    uint8_t stop{};
    uint8_t value{};
};
static_assert(sizeof(SetStopOptionMidCommand) == 16);
#pragma pack(pop)
static_assert(offsetof(BuyTrainCommand, routeSource) == 16 && offsetof(InsertStopCommand, cellY) == 19);

// Whether the owner is the local player's company (windows, sounds and messages are for it alone); for a
// player without a company, the company the screens show.
bool isLocalPlayersTrain(const Train* train);
bool isLocalPlayersCompany(int32_t company);

// The scenario's rights the train commands need: the window refuses with them before it sends, and the
// command asks them again when it runs, so a peer's record that breaks one changes nothing anywhere.
constexpr int kBuyTrainsRule = 11;
bool trainPurchaseAllowed(); // command 25
bool trainChangesAllowed();  // deleting a train and replacing its engine (31, 32)
bool runSettingAllowed();    // the run-setting gate (41)
bool routeLocked();          // the stops' high option and their cars (27, 28)

// The train windows' check before a player action. The plain form allows the action unless it is
// refused; the confirmation form also asks text 356 and goes ahead on yes.
bool checkTrainAction(const Train* train, bool confirm);
