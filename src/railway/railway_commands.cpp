// The railway's commands: placing buildings here; the train commands are in train_commands.cpp.
#include "core/command_table.h"
#include "core/services/railway.h"
#include "core/world.h"
#include "core/world_tables.h"
#include "railway/building.h"
#include "railway/building_types.h"

namespace {

// Fixed-table rows named by a peer must lie inside their tables.
bool placeBuildingFromPeer(const PlaceBuildingCommand& c) {
    return isBuildingTypeRow(c.buildingType);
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

constexpr CommandRow kRows[] = {
    commandRow<PlaceBuildingCommand, placeBuilding, placeBuildingFromPeer>(
        PlaceBuilding, CommandActor::Company, offsetof(PlaceBuildingCommand, company)),
};

} // namespace

std::span<const CommandRow> railwayCommandRows() {
    return kRows;
}
