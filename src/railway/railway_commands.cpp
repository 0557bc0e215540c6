// The railway's commands: placing buildings, buying trains and editing their stops and run settings.
#include "core/command_table.h"
#include "core/services/railway.h"
#include "core/world.h"
#include "core/world_tables.h"

namespace {

void deleteTrainCommand(const DeleteTrainCommand& c) {
    if (isLiveRecord(g_trainTable, c.train)) deleteTrain(c.train);
}

void markTrainEdited(const MarkTrainEditedCommand& c) {
    if (!isLiveRecord(g_trainTable, c.train)) return;
    getTrain(c.train)->editTime = g_gameState.minuteCounter;
    getTrain(c.train)->edited = 1;
}

template <typename Payload> constexpr CommandRow trainRow(uint32_t type) {
    return commandRow<Payload>(type, CommandActor::Train, offsetof(Payload, train));
}

constexpr CommandRow kRows[] = {
    commandRow<PlaceBuildingCommand>(PlaceBuilding, CommandActor::Company,
                                     offsetof(PlaceBuildingCommand, company)),
    commandRow<BuyTrainCommand>(BuyTrain, CommandActor::Company, offsetof(BuyTrainCommand, company)),
    trainRow<SetNextStopCommand>(SetNextStop),
    trainRow<SetStopOptionHighCommand>(SetStopOptionHigh),
    trainRow<SetStopCargoCommand>(SetStopCargo),
    trainRow<InsertStopCommand>(InsertStop),
    trainRow<RemoveStopCommand>(RemoveStop),
    commandRow<DeleteTrainCommand, deleteTrainCommand>(DeleteTrain, CommandActor::Train,
                                                       offsetof(DeleteTrainCommand, train)),
    trainRow<ReplaceEngineCommand>(ReplaceEngine),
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
