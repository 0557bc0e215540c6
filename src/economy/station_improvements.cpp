#include "economy/station_improvements.h"

#include "economy/economy_records.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/tables/fixed_tables.h"
#include "world/view_marks.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>

namespace {

Building* stationBuilding(const Station* station) {
    return station && isLiveRecord(g_buildingTable, station->building) ? getBuilding(station->building)
                                                                       : nullptr;
}

// The row of the larger building: 8 rows on for one size, 16 for two.
int32_t grownStationRow(const Building* building, const Station* station, uint32_t bits) {
    return building->typeRow + (((bits & 4) && station->size == 0) ? 16 : 8);
}

} // namespace

bool stationUpgradeFits(const Station* station, uint32_t bits, uint32_t company) {
    if (!(bits & 6)) return true;
    const Building* building = stationBuilding(station);
    if (!building) return false;
    // A row from a file may be anything: the larger station row must still be a station row.
    const int32_t row = grownStationRow(building, station, bits);
    if (row < 0 || row >= kStationRows) return false;
    // The larger building keeps the old one's anchor cell; the station's own marked cells are its own.
    return canPlaceBuilding(buildingTypeOriginX(row, building->anchorX),
                            buildingTypeOriginY(row, building->anchorY), row, company, true, building, false,
                            nullptr, nullptr, false) != 0;
}

void applyStationImprovements(uint32_t stationId, uint32_t bits) {
    if (!isLiveRecord(g_stationTable, stationId)) return;
    Station* station = getStation(stationId);
    uint32_t oldPrice = 0;
    Building* building = stationBuilding(station);
    // The world may have changed since the purchase was chosen: every machine checks the room again
    // and refuses the whole purchase alike.
    if ((bits & 6) && !stationUpgradeFits(station, bits, station->owner)) return;
    if (bits & 6) {
        const uint16_t size = station->size < kStationImprovementRows ? station->size : 0;
        oldPrice = kStationImprovements[size].price;
        Station::clearCatchment(stationId);
        const int16_t oldBox[4] = {building->box[0], building->box[1], building->box[2], building->box[3]};
        for (int32_t y = oldBox[1]; y <= oldBox[3]; ++y)
            for (int32_t x = oldBox[0]; x <= oldBox[2]; ++x)
                if (MapCell* cell = cellAt(x, y))
                    removeCellObject(cell, kCellObjectBuilding, station->building);
        building->typeRow = static_cast<uint8_t>(grownStationRow(building, station, bits));
        station->size = (bits & 2) ? 1 : 2;
        Building::updateFootprint(building);
        Station::rebuildCatchment(stationId);
        Building::resetCargoSlots(building);
        const int32_t newBox[4] = {building->box[0], building->box[1], building->box[2], building->box[3]};
        markCells(std::min<int32_t>(oldBox[0], newBox[0]) - 4, std::min<int32_t>(oldBox[1], newBox[1]) - 4,
                  std::max<int32_t>(oldBox[2], newBox[2]) + 4, std::max<int32_t>(oldBox[3], newBox[3]) + 4);
        Station::recomputeCargoSupplyDemand(station);
    }
    uint32_t total = 0;
    for (int32_t k = 0; k < kStationImprovementRows; ++k)
        if (bits & (1u << k))
            total = static_cast<uint32_t>(std::trunc(
                total + getEffectFactor(kEffectStationPrice, station->owner, 0, station->territory) *
                            static_cast<double>(kStationImprovements[k].price)));
    if (isLiveRecord(g_companyTable, station->owner)) {
        Company* owner = getCompany(station->owner);
        Company::moveCash(owner, kStationsItem, static_cast<double>(total) - oldPrice);
        Company::bookIncome(owner, kOtherRevenueLine, -static_cast<double>(oldPrice));
    }
    if (building) building->value += total - oldPrice;
    station->improvements |= bits;
    // Every machine ORs the bits; the one whose station screen shows this station then reveals them.
    if (g_worldScreenHooks.stationImproved) g_worldScreenHooks.stationImproved(stationId, bits);
}
