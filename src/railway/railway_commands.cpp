// The railway's construction commands: bulldozing (rules in bulldozing.cpp), laying track (rules in
// track_laying.cpp) and placing buildings; the train commands are in train_commands.cpp.
#include "railway/railway_commands.h"

#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/bulldozing.h"
#include "railway/railway_calls.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/track_laying.h"
#include "world/command_rows.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/records/economy.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cmath>

namespace {

// From a peer only what the record itself shows is refused: a row outside the table, an art style
// that names none, a negative company. Whether the company is in play or the place is free changes
// with the world, and a batch is taken in at a different minute on each machine.
bool placeBuildingFromPeer(const PlaceBuildingCommand& c) {
    return isBuildingTypeRow(c.buildingType) && (c.artStyle <= 5 || c.artStyle == 0xFF) && c.company >= 0;
}

// Every machine checks again at the same minute, since the world may have changed since the tool
// looked: the company in play (or none while the map may be edited), the row placeable by it (other
// buildings than stations only while the map may be edited), the place free and the price paid.
// A refusal changes nothing and says nothing, alike everywhere.
void placeBuilding(const PlaceBuildingCommand& c) {
    if (!placeBuildingFromPeer(c)) return;
    const bool editing = g_mapEditorMode || g_sandboxMode;
    const CompanyRecord* company = nullptr;
    if (c.company == 0) {
        if (!editing) return;
    } else {
        if (!isLiveRecord(g_companyTable, uint32_t(c.company))) return;
        company = getCompanyRecord(uint32_t(c.company));
        if (!company->active) return;
    }
    const BuildingType& type = kBuildingTypes[c.buildingType];
    if ((type.kind != 0 && !editing) || (type.kind == 0 && !stationBuildingAllowed())) return;
    const MapCell* cell = cellAt(c.x, c.y);
    if (!cell) return;
    if (!canPlaceBuildingByCommand(c.x, c.y, c.buildingType, uint32_t(c.company))) return;
    if (company && !editing) {
        const double price =
            std::trunc(double(getEffectFactor(kEffectStationPrice, uint32_t(c.company), 0, cell->territory)) *
                       double(type.basePrice));
        if (price > companyBalanceItem(company, kCashItem)) return;
    }
    const uint32_t building =
        createBuilding(c.x, c.y, c.buildingType, 0, c.company, 0, c.artStyle <= 5 ? c.artStyle : -1);
    // The station screen reveals a new station to the company that placed it; the world is done with.
    if (type.kind == 0 && building && isLiveRecord(g_buildingTable, building) &&
        g_worldScreenHooks.stationPlaced)
        g_worldScreenHooks.stationPlaced(getBuilding(building)->station);
}

void bulldoze(const BulldozeCommand& c) {
    if (bulldozingAllowed()) runBulldozeCommand(c);
}

void layTrack(const LayTrackCommand& c) {
    if (trackLayingAllowed()) runLayTrackCommand(c);
}

constexpr CommandRow kRows[] = {
    commandRow<BulldozeCommand, bulldoze, acceptBulldozeCommand>(CommandActor::Company,
                                                                 offsetof(BulldozeCommand, company)),
    commandRow<LayTrackCommand, layTrack, layTrackCommandValid>(CommandActor::Company,
                                                                offsetof(LayTrackCommand, company)),
    commandRow<PlaceBuildingCommand, placeBuilding, placeBuildingFromPeer>(
        CommandActor::Company, offsetof(PlaceBuildingCommand, company)),
};

} // namespace

std::span<const CommandRow> railwayCommandRows() {
    return kRows;
}

bool trackLayingAllowed() {
    return scenarioRule(kRuleLayTrack);
}
bool bulldozingAllowed() {
    return scenarioRule(kRuleBulldoze);
}
bool stationBuildingAllowed() {
    return scenarioRule(kRuleBuildStations);
}
