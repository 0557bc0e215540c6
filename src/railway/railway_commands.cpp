// The railway's commands: placing buildings, buying trains and editing their stops and run settings.
#include "core/command_table.h"
#include "core/services/railway.h"
#include "core/world.h"
#include "core/world_tables.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/rolling_stock.h"

namespace {

void deleteTrainCommand(const DeleteTrainCommand& c) {
    if (isLiveRecord(g_trainTable, c.train)) deleteTrain(c.train);
}

// Releases a bought train for service: its engine may now be placed on the map.
void markTrainEdited(const MarkTrainEditedCommand& c) {
    if (!isLiveRecord(g_trainTable, c.train)) return;
    getTrain(c.train)->lastMoveTime = int32_t(g_gameState.minuteCounter);
    getTrain(c.train)->released = 1;
}

// Fixed-table rows named by a peer must lie inside their tables.
bool placeBuildingFromPeer(const PlaceBuildingCommand& c) {
    return isBuildingTypeRow(c.buildingType);
}
bool buyTrainFromPeer(const BuyTrainCommand& c) {
    return isEngineTypeRow(c.value15);
}
bool replaceEngineFromPeer(const ReplaceEngineCommand& c) {
    return isEngineTypeRow(c.engineType);
}

// Every machine places the building, so the row and the place are checked here, not only by the tool.
void placeBuilding(const PlaceBuildingCommand& c) {
    if (!isBuildingTypeRow(c.buildingType) || c.company < 0) return;
    if (c.company > 0 && !isLiveRecord(g_companyTable, uint32_t(c.company))) return;
    if (!canPlaceBuilding(c.x, c.y, c.buildingType, uint32_t(c.company), false, nullptr, false, nullptr, nullptr,
                          false))
        return;
    createBuilding(c.x, c.y, c.buildingType, 0, c.company, 0, c.artStyle <= 5 ? c.artStyle : -1);
}

template <typename Payload> constexpr CommandRow trainRow(uint32_t type) {
    return commandRow<Payload>(type, CommandActor::Train, offsetof(Payload, train));
}

constexpr CommandRow kRows[] = {
    commandRow<PlaceBuildingCommand, placeBuilding, placeBuildingFromPeer>(
        PlaceBuilding, CommandActor::Company, offsetof(PlaceBuildingCommand, company)),
    commandRow<BuyTrainCommand, commandNotBuilt<BuyTrainCommand>, buyTrainFromPeer>(
        BuyTrain, CommandActor::Company, offsetof(BuyTrainCommand, company)),
    trainRow<SetNextStopCommand>(SetNextStop),
    trainRow<SetStopOptionHighCommand>(SetStopOptionHigh),
    trainRow<SetStopCargoCommand>(SetStopCargo),
    trainRow<InsertStopCommand>(InsertStop),
    trainRow<RemoveStopCommand>(RemoveStop),
    commandRow<DeleteTrainCommand, deleteTrainCommand>(DeleteTrain, CommandActor::Train,
                                                       offsetof(DeleteTrainCommand, train)),
    commandRow<ReplaceEngineCommand, commandNotBuilt<ReplaceEngineCommand>, replaceEngineFromPeer>(
        ReplaceEngine, CommandActor::Train, offsetof(ReplaceEngineCommand, train)),
    trainRow<SetRunSettingCommand>(SetRunSetting),
    trainRow<SetRunSettingGateCommand>(SetRunSettingGate),
    commandRow<MarkTrainEditedCommand, markTrainEdited>(MarkTrainEdited, CommandActor::Train,
                                                        offsetof(MarkTrainEditedCommand, train)),
    trainRow<SetStopOptionMidCommand>(SetStopOptionMid),
};

} // namespace

std::span<const CommandRow> railwayCommandRows() {
    return kRows;
}
