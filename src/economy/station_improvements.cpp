#include "economy/station_improvements.h"

#include "economy/economy_records.h"
#include "railway/railway_records.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/tables/fixed_tables.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cmath>

void applyStationImprovements(uint32_t stationId, uint32_t bits) {
    if (!isLiveRecord(g_stationTable, stationId)) return;
    Station* station = getStation(stationId);
    uint32_t oldPrice = 0;
    Building* building =
        isLiveRecord(g_buildingTable, station->building) ? getBuilding(station->building) : nullptr;
    if (bits & 6) {
        const uint16_t size = station->size < kStationImprovementRows ? station->size : 0;
        oldPrice = kStationImprovements[size].price;
        Station::clearCatchment(stationId);
        if (building) {
            for (int32_t y = building->box[1]; y <= building->box[3]; ++y)
                for (int32_t x = building->box[0]; x <= building->box[2]; ++x)
                    if (MapCell* cell = cellAt(x, y))
                        removeCellObject(cell, kCellObjectBuilding, station->building);
            // A row from a file may be anything: the larger station row must still be a station row.
            const int32_t grown = building->typeRow + (((bits & 4) && station->size == 0) ? 16 : 8);
            if (grown < kStationRows) building->typeRow = static_cast<uint8_t>(grown);
        }
        station->size = (bits & 2) ? 1 : 2;
        Station::rebuildCatchment(stationId);
        if (building) Building::resetCargoSlots(building);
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
