// The kit's scenario maps, built through the game's own operations from a fixed seed and written as
// the editor writes a map: terrain, cities grown by the game's growth pass, industries placed by it,
// companies founded, stations at the planners' sites, track laid by the track layer and trains bought
// and released for service. Every step that fails is skipped and counted; a world short of what it
// promises fails the kit with a message.
//   KITBENCH  384 x 384: the standard world of the benchmarks, four companies (single, double and
//             electrified track), 60 trains of up to six cars; finance level 1, so its chairman may
//             propose to buy another company.
//   KITVALE   128 x 128: a river valley running down to the sea, one company along it.
//   KITTOWNS  64 x 64: two towns and the country between them.
//   KITERA1   128 x 128: a world of the second era's cargo set, one company.
//   KITPLAY   64 x 64: two towns 16 cells apart on flat land and a human chairman with the money to
//             found a company, from 1 November; the year's end decides it, won when his company
//             booked revenue in the year.
//   KITCOURSE 300 x 300: the tutorial's map, flat open country from January 1870 with ten towns, a human
//             chairman with the money to found a company and an idle computer chairman, its two
//             landmarks and its opening, a greeting of trigger kind 6.
// Maps for several human chairmen, two to a few, seats for them ahead of any computer company's
// chairman (named to sort before KITEVENT and so above the rows the editor runs reach from the list's
// end; a new game alone does not list them):
//   KITBRAES  160 x 160: rolling hills from 1905, two computer companies (single track and
//             electrified), two or three humans.
//   KITCOMMON 80 x 80: flat meadows and four towns from 1860, no company, two to four humans.
//   KITDELTA  112 x 112: a valley opening onto the sea from 1880, a computer company along it, two
//             humans.
#include "datakit/kit.h"
#include "datakit/kit_event_map.h"
#include "datakit/kit_maps.h"
#include "datakit/worlds.h"
#include "economy/economy_records.h"

#include "economy/economy_calls.h"
#include "engine/random.h"
#include "mapview/cell_pictures.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/bulldozing.h"
#include "railway/cargo_types.h"
#include "railway/city.h"
#include "railway/city_station_site.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "railway/track_laying.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "screens/campaign_screen.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_tables.h"
#include "world/terrain_tiles.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace kit {
namespace {

struct CompanyPlan {
    const char* name;
    bool single, electrify;
    int32_t profile; // the chairman's profile row; the first company's chairman is human
};

struct Landmark {
    const char* code; // the building type's
    int32_t x, y;     // a cell of its footprint
    uint32_t id;
};

struct WorldPlan {
    const char* name;
    int32_t side;
    int32_t seed;
    int32_t year;
    bool era1;                                       // the second era's production and cargo set
    bool valley;                                     // a valley down to the sea in place of the rolling hills
    std::vector<std::pair<int32_t, int32_t>> cities; // none: the hills' own spots
    int32_t industries; // tries at industries beside the cities, beyond what growth places
    std::vector<CompanyPlan> companies;
    int32_t startMoney; // each company's, enough to build its lines and buy its trains
    int32_t trains;     // shared out over the companies' lines
    int32_t maxCars;    // cars of the longest consist
    KitWorldCounts least;
    bool flat = false;       // flat land in place of the rolling hills
    int32_t month = 1;       // the month the scenario starts in
    double founderMoney = 0; // above 0: one human chairman without a company, with this much to found one
    std::vector<KitEvent> events; // the scenario's events, in table order
    int32_t financeLevel =
        0; // the scenario's finance level, 0 to 7: from 1 a chairman may propose to buy a company
    // Above 0: that many seats for human chairmen without a company, ahead of the companies' chairmen,
    // who are then computer players; a network game of up to that many machines may start on the map.
    int32_t humanSeats = 0;
    const char* description = nullptr;
    // Computer chairmen without a company, after the founder.
    int32_t idleComputers = 0;
    // Buildings that must stand under given ids on given cells, in ascending order of id: the towns are
    // filled with houses until the first of them takes its id, and nothing is built after them.
    std::vector<Landmark> landmarks;
};

// KITPLAY's one event: at the year's end, the scenario is won at the third level by the chairman
// whose company booked revenue in the year.
constexpr KitEvent kPlayDecided = {
    1,
    "PlayerId > 0 AND CompanyRevenueThisYear > 0",
    3,
    1,
    "A railway that pays",
    "(COMPANY) carried its first paying loads this year. The towns are joined."};

constexpr int32_t kPassengers = 0, kMail = 1;
// The humans a map for several of them needs at least.
constexpr int32_t kLeastHumans = 2;

// The tutorial's opening: a greeting, run at every start of the map and again by the tutorial's start.
constexpr KitEvent kTutorialOpening = {
    6,
    "1",
    -1,
    0,
    "",
    "Welcome to the tutorial, chairman. It is 1870 and no railway runs through this country yet: found a "
    "company, join two towns with track and a station at each end, and put a train between them. While "
    "hints are on, they show the way one step at a time.",
    0};

// KITCOURSE, the tutorial's map. The main screen knows the tutorial game by its start (January 1870,
// 300 x 300 cells, two chairmen for one seat) and by its landmarks, buildings 138 and 139 on cells
// (228, 204) and (229, 209): a logging camp and a sawmill far from every town, where no town's growth
// takes them down. Two towns stand at the middle, where the map opens.
WorldPlan tutorialPlan() {
    WorldPlan p{};
    p.name = "KITCOURSE";
    p.side = 300;
    p.seed = 300 * 7681;
    p.year = 1870;
    p.cities = {{134, 144}, {166, 156}, {45, 50},  {140, 40},  {250, 55},
                {60, 150},  {255, 135}, {95, 245}, {170, 262}, {265, 268}};
    p.industries = 14;
    p.least = {10, 139, 0, 0, 0, 0, 0, 0, 0, 0};
    p.flat = true;
    p.founderMoney = 1500000.0;
    p.events = {kTutorialOpening};
    p.description = "The tutorial: open country in 1870, with towns still waiting for a railway. While hints "
                    "are on, they lead you from founding a company to your first train.";
    p.idleComputers = 1;
    p.landmarks = {{"loggi", 228, 204, 138}, {"lumbr", 229, 209, 139}};
    return p;
}

// Fills the towns with houses, one to each in turn, until the next building takes the first landmark's
// id, then raises the landmarks, each checked to stand under its id on its cell.
bool raiseLandmarks(const std::vector<Landmark>& landmarks, std::string* what) {
    constexpr int32_t kHouses = 18; // the house kind
    std::vector<uint32_t> towns;
    for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id))
        towns.push_back(id);
    const uint32_t first = landmarks.front().id;
    for (size_t turn = 0, misses = 0; g_buildingTable->lastAllocated + 1 < first; ++turn) {
        if (towns.empty() || misses > 4 * towns.size()) {
            *what = "no room for houses before building " + std::to_string(first);
            return false;
        }
        misses = City::placeBuilding(getCity(towns[turn % towns.size()]), kHouses) ? 0 : misses + 1;
    }
    for (const Landmark& l : landmarks) {
        int32_t row = 0;
        while (row < kBuildingTypeRows && std::strcmp(kBuildingTypes[size_t(row)].code, l.code) != 0)
            ++row;
        const uint32_t id = row < kBuildingTypeRows ? createBuilding(l.x, l.y, row, 0, -1, 0, -1) : 0;
        const Building* there = buildingAtCell(l.x, l.y);
        if (id != l.id || !there || there->id != id) {
            *what = std::string(l.code) + " became building " + std::to_string(id) + ", wanted " +
                    std::to_string(l.id) + " on (" + std::to_string(l.x) + ", " + std::to_string(l.y) + ")";
            return false;
        }
    }
    return true;
}

const std::vector<WorldPlan>& plans() {
    // clang-format off
    static const std::vector<WorldPlan> list = {
        // name, side, seed, year, era 1, valley, cities, industries, companies, start money, trains, cars,
        // promise: cities, buildings, companies, stations, trains, cars, single, double, electrified, bridges
        {"KITBENCH", kKitBenchSide, 384 * 7919, 1900, false, false, {}, 80,
         {{"Northern Single", true, false, 0}, {"Eastern Double", false, false, 5},
          {"Southern Electric", false, true, 11}, {"Western Bridge", false, false, 17}},
         14000000, 60, 6, {15, 250, 4, 15, 60, 6, 1, 1, 1, 1}, false, 1, 0, {}, 1},
        {"KITVALE", 128, 128 * 7717, 1870, false, true, {}, 6, {{"Valley Line", false, false, 0}},
         2000000, 4, 4, {3, 20, 1, 3, 4, 4, 0, 1, 0, 1}},
        {"KITTOWNS", 64, 64 * 7703, 1850, false, false, {{16, 20}, {46, 42}}, 2, {},
         0, 0, 0, {2, 10, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"KITERA1", 128, 128 * 7699, 1910, true, false, {{24, 30}, {96, 34}, {60, 96}}, 6,
         {{"Second Era Rail", false, false, 0}}, 2500000, 4, 4, {3, 8, 1, 3, 4, 4, 0, 1, 0, 0}},
        {"KITPLAY", 64, 64 * 7691, 1870, false, false, {{24, 32}, {40, 32}}, 0, {},
         0, 0, 0, {2, 10, 0, 0, 0, 0, 0, 0, 0, 0}, true, 11, 1500000.0, {kPlayDecided}},
        tutorialPlan(),
        // Maps for several human chairmen.
        {"KITCOMMON", 80, 80 * 7753, 1860, false, false, {{14, 16}, {66, 14}, {12, 62}, {64, 66}}, 4, {},
         0, 0, 0, {4, 20, 0, 0, 0, 0, 0, 0, 0, 0}, true, 1, 0, {}, 0, 4,
         "Open meadow country for two to four chairmen. Four market towns stand near the corners and no "
         "line joins them yet: found your companies, lay your track and race each other for their trade."},
        {"KITDELTA", 112, 112 * 7741, 1880, false, true, {}, 6, {{"Estuary Railway", false, false, 7}},
         2000000, 3, 4, {3, 15, 1, 2, 3, 3, 0, 1, 0, 0}, false, 1, 0, {}, 0, 2,
         "A river valley opening onto the sea, for one or two chairmen. The Estuary Railway already runs "
         "down the valley floor under a computer chairman: found your own lines and win the towns' "
         "traffic from it."},
        {"KITBRAES", 160, 160 * 7727, 1905, false, false, {}, 10,
         {{"Highland Single", true, false, 9}, {"Glen Electric", false, true, 13}},
         8000000, 6, 5, {6, 40, 2, 4, 4, 3, 1, 1, 1, 0}, false, 1, 0, {}, 0, 3,
         "Wooded highlands cut by rivers, for up to three chairmen. Two computer companies hold the glens, "
         "one on single track, one electrified: build your lines against them and against each other."},
    };
    // clang-format on
    return list;
}

int32_t valleyAxis(int32_t y, int32_t side) {
    return side / 2 + (kitNoise(0, y, side / 3, 61) - 512) * side / 5120;
}

// Land at one height everywhere, its ground as the hills would paint it.
void shapeFlatLand(int32_t side) {
    for (int32_t y = 0; y <= side; ++y)
        for (int32_t x = 0; x <= side; ++x)
            cornerAt(x, y)->height = 40;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            paintTerrainRect(x, y, 1, 1, paintKitLand(x, y, side), 0, 1, 0, 1);
    paintTerrainRect(0, 0, side, side, 0, 1, 0, 1, 0);
    seedVegetationRect(0, 0, side - 1, side - 1);
    rebuildCellsInRect(0, 0, side - 1, side - 1);
    updateCellDecorationFlags(0, 0, side - 1, side - 1);
}

// Towns on the valley floor, each on the other bank from the last, so the line crosses the river.
std::vector<std::pair<int32_t, int32_t>> valleyTowns(int32_t side) {
    std::vector<std::pair<int32_t, int32_t>> towns;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t y = side * (1 + 2 * k) / 7;
        towns.push_back({valleyAxis(y, side) + (k % 2 ? 9 : -9), y});
    }
    return towns;
}

// A valley whose floor falls from the north edge to the sea at the south, walls rising either side,
// a river down its floor.
void shapeValley(int32_t side) {
    auto axis = [side](int32_t y) { return valleyAxis(y, side); };
    auto height = [&](int32_t x, int32_t y) {
        const int32_t floor = 110 - y * 130 / side; // below the water line for the last rows
        const int32_t wall =
            std::min(std::abs(x - axis(y)), side / 3) * std::min(std::abs(x - axis(y)), side / 3) / 6;
        // The floor's bumps fade out towards the axis, so the river's bed falls steadily to the sea.
        const int32_t bumps = kitNoise(x, y, 6, 67) / 40 * std::min(std::abs(x - axis(y)), 3) / 3;
        return floor + wall + bumps;
    };
    for (int32_t y = 0; y <= side; ++y)
        for (int32_t x = 0; x <= side; ++x)
            cornerAt(x, y)->height = int16_t(std::max(height(x, y), 0));
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            int32_t lowest = INT32_MAX;
            for (int32_t k = 0; k < 4; ++k)
                lowest = std::min(lowest, height(x + (k & 1), y + (k >> 1)));
            paintTerrainRect(x, y, 1, 1, lowest < 0 ? kWaterType : paintKitLand(x, y, side), 0, 1, 0, 1);
        }
    paintTerrainRect(0, 0, side, side, 0, 1, 0, 1, 0);
    // The river follows the axis from the head of the valley until it meets the sea, a cell at a time
    // so its course stays joined where the axis bends.
    int32_t x = axis(1);
    for (int32_t y = 1; y < side && cellTerrainType(cellAt(x, y)) != kWaterType; ++y) {
        for (; x != axis(y) && cellTerrainType(cellAt(x, y)) != kWaterType; x += x < axis(y) ? 1 : -1)
            setCellRiver(x, y, 1, 0);
        if (cellTerrainType(cellAt(x, y)) != kWaterType) setCellRiver(x, y, 1, 0);
    }
    int32_t rx0, ry0, rx1, ry1;
    orientRiverNetwork(axis(1), 1, &rx0, &ry0, &rx1, &ry1);
    seedVegetationRect(0, 0, side - 1, side - 1);
    rebuildCellsInRect(0, 0, side - 1, side - 1);
    updateCellDecorationFlags(0, 0, side - 1, side - 1);
}

// The first engine of the traction (0 steam, 2 electric) on sale in the year, the n-th of them taken
// in turn so a company's trains differ.
int32_t engineFor(int32_t powerKind, uint32_t company, int32_t n) {
    std::vector<int32_t> onSale;
    for (int32_t e = 0; e < kEngineTypes; ++e)
        if (g_engineTypes[size_t(e)].powerKind == powerKind && isEngineTypeAvailable(e, company))
            onSale.push_back(e);
    if (onSale.empty()) return -1;
    return onSale[size_t(n) % onSale.size()];
}

struct Line {
    uint16_t from, to; // stations
};

} // namespace

uint32_t buildStationAt(uint32_t company, int32_t size, int32_t orientation, int32_t ex, int32_t ey) {
    const int32_t row = stationTypeRow(size, orientation);
    int32_t x = 0, y = 0;
    if (!isBuildingTypeRow(row) || !buildingEntranceCell(orientation, size, 0, 0, &x, &y)) return 0;
    const int32_t ax = ex + buildingTypeAnchorX(row, 0) - x, ay = ey + buildingTypeAnchorY(row, 0) - y;
    const uint32_t id = createBuilding(buildingTypeOriginX(row, ax), buildingTypeOriginY(row, ay), row, 0,
                                       int32_t(company), 0, -1);
    return id && getBuilding(id)->station ? id : 0;
}

namespace {

struct Tally {
    int32_t skippedLines = 0, skippedIndustries = 0, skippedTrains = 0;
};

struct Site {
    int32_t x = 0, y = 0, orientation = 0, size = 0, direction = 0;
};

// A station site in the city whose line leaves toward d, else across, else away: a crowded centre
// may leave room for a line on one side only.
bool findSite(const City* city, uint32_t company, int32_t d, Site* site) {
    for (int32_t turn : {0, 2, 6, 4}) {
        site->direction = (d + turn) & 7;
        if (City::findStationSite(city, company, site->direction, 0, 1, &site->x, &site->y,
                                  &site->orientation, &site->size))
            return true;
    }
    return false;
}

// The cells of the box round (x, y) that hold no track yet.
std::vector<std::pair<int32_t, int32_t>> bareCellsAround(int32_t x, int32_t y) {
    std::vector<std::pair<int32_t, int32_t>> bare;
    for (int32_t j = y - 2; j <= y + 2; ++j)
        for (int32_t i = x - 2; i <= x + 2; ++i)
            if (const MapCell* cell = cellAt(i, j); cell && !cell->trackPiece) bare.push_back({i, j});
    return bare;
}

// A station a line already reaches: the other end of its platform is still free for the next line.
struct Stop {
    Site site;
    uint32_t building = 0;
    bool free = false;
};

// The end of a line in the city: the free end of the company's station there, else a new site.
bool lineEnd(const City* city, uint32_t company, int32_t d, std::map<uint32_t, Stop>& stops, Site* site,
             bool* reused) {
    auto it = stops.find(city->id);
    *reused = it != stops.end() && it->second.free;
    if (*reused) {
        *site = it->second.site;
        site->direction = (site->direction + 4) & 7;
        return true;
    }
    return it == stops.end() && findSite(city, company, d, site);
}

// Links two cities for the company: a station in each (or the free end of one it has there) and the
// track between them. A failed step takes back what it built (the stations and their entrance track),
// so no half-made line stays.
bool linkCities(const CompanyPlan& plan, uint32_t company, uint32_t cityA, uint32_t cityB,
                std::map<uint32_t, Stop>& stops, Line* line) {
    const City* a = getCity(cityA);
    const City* b = getCity(cityB);
    const int32_t d = cityDirectionToward(a, b);
    Site sa, sb;
    bool reusedA = false, reusedB = false;
    if (!lineEnd(a, company, d, stops, &sa, &reusedA) ||
        !lineEnd(b, company, (d + 4) & 7, stops, &sb, &reusedB))
        return false;
    std::vector<std::pair<int32_t, int32_t>> bare = bareCellsAround(sa.x, sa.y);
    for (auto cell : bareCellsAround(sb.x, sb.y))
        bare.push_back(cell);
    const uint32_t first =
        reusedA ? stops[cityA].building : buildStationAt(company, sa.size, sa.orientation, sa.x, sa.y);
    const uint32_t second = !first    ? 0
                            : reusedB ? stops[cityB].building
                                      : buildStationAt(company, sb.size, sb.orientation, sb.x, sb.y);
    const bool laid = second && layTrackPath(company, sa.x, sa.y, sb.x, sb.y, sa.direction, sb.direction,
                                             false, plan.single, plan.electrify, getEraForYear());
    if (laid && findRoute(sa.x, sa.y, sb.x, sb.y)) {
        line->from = getBuilding(first)->station;
        line->to = getBuilding(second)->station;
        stops[cityA] = Stop{sa, first, !reusedA};
        stops[cityB] = Stop{sb, second, !reusedB};
        return true;
    }
    if (second && !reusedB) Building::demolish(getBuilding(second), 0);
    if (first && !reusedA) Building::demolish(getBuilding(first), 0);
    for (auto [x, y] : bare)
        if (cellAt(x, y)->trackPiece) {
            int32_t refused = 0;
            bulldozeTrackCell(x, y, int32_t(company), &refused, 0);
        }
    return false;
}

bool fail(std::string* error, const WorldPlan& plan, const std::string& what) {
    if (error) *error = std::string(plan.name) + ": " + what;
    return false;
}

bool buildWorld(const WorldPlan& plan, std::vector<uint8_t>* file, std::string* error) {
    createCommandQueueTables();
    g_scenario.cargoSet = plan.era1 ? 1 : 0;
    prepareCargoTypes();
    setRandomSeed(plan.seed);
    createNewWorld(uint32_t(plan.side), uint32_t(plan.side));
    const GameDate start{uint16_t(plan.year), uint8_t(plan.month), 1, 0, 0};
    setGameDate(start, 0);
    g_gameState.startDate = start;
    g_gameState.scenarioFeatures = uint8_t(plan.financeLevel << 3);
    g_scenario.startYear = uint32_t(plan.year);
    g_scenario.cargoSet = plan.era1 ? 1 : 0;
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", plan.name);
    if (plan.description)
        std::snprintf(g_scenario.description, sizeof g_scenario.description, "%s", plan.description);
    // One territory over the whole map, open to every company.
    const uint32_t territory = createTerritory();
    for (int32_t y = 0; y < plan.side; ++y)
        for (int32_t x = 0; x < plan.side; ++x)
            cellAt(x, y)->territory = uint8_t(territory);
    if (plan.valley)
        shapeValley(plan.side);
    else if (plan.flat)
        shapeFlatLand(plan.side);
    else
        shapeKitTerrain(plan.side);

    // Cities, grown at once as a new world grows them, then industries beside them.
    Tally tally;
    for (auto [x, y] : plan.valley           ? valleyTowns(plan.side)
                       : plan.cities.empty() ? kitCitySpots(plan.side)
                                             : plan.cities)
        createNamedKitCity(x, y);
    refreshCityLinks();
    updateAllCities(1);
    std::vector<int32_t> industryKinds;
    for (int32_t k = 1; k < kRegionRows; ++k)
        if (kBuildingKinds[size_t(k)].flag == 1 && kBuildingKinds[size_t(k)].firstYear <= plan.year)
            industryKinds.push_back(k);
    std::vector<uint32_t> cities;
    for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id))
        cities.push_back(id);
    for (int32_t n = 0; n < plan.industries && !cities.empty() && !industryKinds.empty(); ++n) {
        City* city = getCity(cities[size_t(n) % cities.size()]);
        const int32_t kind = industryKinds[size_t(randomRange(0, int32_t(industryKinds.size()) - 1))];
        if (!City::placeBuilding(city, kind)) ++tally.skippedIndustries;
    }

    // The human chairmen's seats come first: a network game seats its machines in the first slots and
    // computers after them. The first two seats are humans' alone, so the map is for a network game
    // (and a new game alone leaves it out of its list); the others a human's or a computer's. Where
    // computer companies follow, every seat must be taken, so the computers a game seats reach the
    // companies' chairmen; without them the seats past the second may stay empty.
    for (int32_t seat = 0; seat < plan.humanSeats; ++seat) {
        const uint32_t player = createPlayer(seat, nullptr, nullptr, 0);
        if (!player) return fail(error, plan, "no seat " + std::to_string(seat + 1));
        Player* p = getPlayer(player);
        const bool humansOnly = seat < kLeastHumans;
        p->human = seat == 0 ? 1 : 0;
        p->editorFlags[0] = !humansOnly && plan.companies.empty() ? 1 : 0; // may stay empty
        p->editorFlags[1] = humansOnly ? 0 : 1;                            // a computer may sit there
        p->editorFlags[2] = 1;                                             // a human may
        if (seat == 0) g_localPlayerId = int32_t(player);
    }

    // Companies: each links the cities of its share of the map in a chain, nearest first.
    std::vector<std::vector<Line>> lines(plan.companies.size());
    std::vector<uint32_t> companies;
    for (size_t c = 0; c < plan.companies.size(); ++c) {
        const CompanyPlan& cp = plan.companies[c];
        const uint32_t player = createPlayer(int32_t(c) + plan.humanSeats, nullptr, nullptr, cp.profile);
        if (!player) return fail(error, plan, "no chairman for " + std::string(cp.name));
        // Every chairman builds as a computer one: a human company's new track must start from its own
        // network, which would keep it to a single line. The first takes his seat once all is built,
        // unless the map has seats of its own for humans: then every company's chairman is a computer's
        // and must sit.
        getPlayer(player)->human = 0;
        if (plan.humanSeats > 0) {
            getPlayer(player)->editorFlags[0] = 0;
            getPlayer(player)->editorFlags[1] = 1;
            getPlayer(player)->editorFlags[2] = 0;
        } else if (c == 0) {
            g_localPlayerId = int32_t(player);
        }
        const uint32_t company = createCompany(int32_t(player), -1, cp.name, plan.startMoney);
        if (!company) return fail(error, plan, "no company " + std::string(cp.name));
        getCompany(company)->trackRightsEverywhere = 1;
        getCompany(company)->trainRightsEverywhere = 1;
        getCompany(company)->electricPlanning = cp.electrify ? 1 : 0;
        companies.push_back(company);
    }
    // The cities with room for a station, in order round the map's middle, shared out in arcs: each
    // company serves its own part of the map.
    const int32_t n = int32_t(companies.size());
    std::vector<std::pair<int32_t, uint32_t>> around;
    for (uint32_t id : cities) {
        const City* city = getCity(id);
        Site site;
        if (n == 0 || !findSite(city, companies[0], 0, &site)) continue;
        const int32_t dx = city->x - plan.side / 2, dy = city->y - plan.side / 2;
        const int32_t r = std::max(1, std::abs(dx) + std::abs(dy));
        const int32_t turn = dy >= 0 ? 1000 * dx / r : 4000 - 1000 * dx / r; // a diamond angle, 0..4000
        around.push_back({turn * 64 + int32_t(id), id});
    }
    std::sort(around.begin(), around.end());
    for (int32_t c = 0; c < n; ++c) {
        const uint32_t company = companies[size_t(c)];
        g_currentCompanyId = int32_t(company);
        std::vector<uint32_t> own;
        for (size_t k = size_t(c) * around.size() / size_t(n); k < size_t(c + 1) * around.size() / size_t(n);
             ++k)
            own.push_back(around[k].second);
        std::map<uint32_t, Stop> stops;
        std::vector<bool> joined(own.size(), false);
        size_t at = 0;
        for (size_t step = 1; step < own.size(); ++step) {
            joined[at] = true;
            size_t next = own.size();
            int32_t best = INT32_MAX;
            for (size_t k = 0; k < own.size(); ++k) {
                if (joined[k]) continue;
                const City* p = getCity(own[at]);
                const City* q = getCity(own[k]);
                const int32_t d = (p->x - q->x) * (p->x - q->x) + (p->y - q->y) * (p->y - q->y);
                if (d < best) best = d, next = k;
            }
            if (next == own.size()) break;
            Line line{};
            if (linkCities(plan.companies[size_t(c)], company, own[at], own[next], stops, &line))
                lines[size_t(c)].push_back(line);
            else
                ++tally.skippedLines;
            at = next;
        }
    }

    // Trains: dealt to the companies in turn, each on its company's lines in turn, cars of passengers
    // and mail up to the plan's longest consist. A single-track line takes one train only: two
    // meeting head on would hold each other for good.
    std::vector<int32_t> dealt(size_t(n), 0);
    for (int32_t t = 0, turn = 0; t < plan.trains && n > 0; ++turn) {
        const int32_t c = turn % n;
        const std::vector<Line>& own = lines[size_t(c)];
        const bool full = plan.companies[size_t(c)].single && dealt[size_t(c)] >= int32_t(own.size());
        if (own.empty() || full) {
            if (turn >= plan.trains * n) break; // no company can take another
            continue;
        }
        ++t;
        const int32_t k = dealt[size_t(c)]++;
        const uint32_t company = companies[size_t(c)];
        g_currentCompanyId = int32_t(company);
        const Line& line = own[size_t(k) % own.size()];
        const int32_t engine = engineFor(plan.companies[size_t(c)].electrify ? 2 : 0, company, k);
        const int32_t train = engine >= 0 ? createTrain(engine, company) : -1;
        if (train <= 0) {
            ++tally.skippedTrains;
            continue;
        }
        TrainRouteStop stop{};
        // What towns send: passengers with mail in every third car; in the second era's cargo set what
        // its houses make, cargo 37 with 36 in every third car. A car row must carry the cargo.
        const int32_t first = plan.era1 ? 37 : kPassengers, third = plan.era1 ? 36 : kMail;
        std::memset(stop.cargo, 255, sizeof stop.cargo);
        for (int32_t car = 0; car < 1 + k % plan.maxCars; ++car) {
            const int32_t cargo = car % 3 == 2 ? third : first;
            if (findEngineModel(cargo) > 0) stop.cargo[stop.carCount++] = uint8_t(cargo);
        }
        for (int32_t s = 0; s < 2; ++s) {
            stop.station = s == 0 ? line.from : line.to;
            Train::insertStop(getTrain(uint32_t(train)), s, &stop, stop.station, false, 0, 0);
        }
        const auto release = commandRecord(ReleaseTrainCommand{.train = uint16_t(train)});
        executeGameCommand(&release);
    }
    g_currentCompanyId = companies.empty() || plan.humanSeats > 0 ? 0 : int32_t(companies[0]);
    if (Player* first = getPlayer(uint32_t(g_localPlayerId)); first && !companies.empty()) first->human = 1;

    if (plan.founderMoney > 0) {
        const uint32_t founder = createPlayer(0, "Line Founder", nullptr, 0);
        if (!founder) return fail(error, plan, "no chairman");
        getPlayer(founder)->human = 1;
        getPlayer(founder)->cash = plan.founderMoney;
        g_localPlayerId = int32_t(founder);
    }
    for (int32_t n = 0; n < plan.idleComputers; ++n) {
        const uint32_t computer = createPlayer(3 + n, nullptr, nullptr, 3 + n);
        if (!computer) return fail(error, plan, "no computer chairman");
        getPlayer(computer)->human = 0;
    }
    if (!plan.landmarks.empty()) {
        std::string what;
        if (!raiseLandmarks(plan.landmarks, &what)) return fail(error, plan, what);
    }
    for (const KitEvent& event : plan.events) {
        std::string message;
        if (!addKitEvent(event, message)) return fail(error, plan, message);
    }

    setKitView(plan.side);
    const KitWorldCounts got = countKitWorld();
    std::string shortOf;
    auto check = [&](const char* what, int32_t have, int32_t want) {
        if (have < want)
            shortOf += " " + std::string(what) + " " + std::to_string(have) + " of " + std::to_string(want);
    };
    const KitWorldCounts& w = plan.least;
    check("cities", got.cities, w.cities);
    check("buildings", got.buildings, w.buildings);
    check("companies", got.companies, w.companies);
    check("stations", got.stations, w.stations);
    check("trains", got.trains, w.trains);
    check("cars", got.longestTrain, w.longestTrain);
    check("single-track cells", got.singleTrack, w.singleTrack);
    check("double-track cells", got.doubleTrack, w.doubleTrack);
    check("electrified cells", got.electrified, w.electrified);
    check("bridges", got.bridges, w.bridges);
    if (!shortOf.empty()) {
        destroyWorldTables();
        destroyCommandQueueTables();
        return fail(error, plan,
                    "short of its promise:" + shortOf + " (skipped: " + std::to_string(tally.skippedLines) +
                        " lines, " + std::to_string(tally.skippedIndustries) + " industries, " +
                        std::to_string(tally.skippedTrains) + " trains)");
    }
    const bool saved =
        plan.humanSeats > 0 ? takeSeatedMapFile(plan.name, file) : takeMapFile(plan.name, file);
    return saved || fail(error, plan, "not saved");
}

// One world's build with the globals it touches put back afterwards, so what builds next does not
// depend on it.
bool buildKeepingState(const WorldPlan& plan, std::vector<uint8_t>* file, std::string* error) {
    const bool built = buildKeepingGameState([&] { return buildWorld(plan, file, error); });
    g_scenario.cargoSet = 0;
    return built;
}

void generateWorldMaps(Output& out) {
    for (const WorldPlan& plan : plans()) {
        std::vector<uint8_t> file;
        std::string error;
        const bool built = buildKeepingState(plan, &file, &error);
        addWorldFile(out, std::string("maps\\") + plan.name + ".MP2", built, file, error);
    }
}

} // namespace

const std::vector<KitWorldEntry>& kitWorlds() {
    static const std::vector<KitWorldEntry> list = [] {
        std::vector<KitWorldEntry> entries;
        for (const WorldPlan& plan : plans())
            entries.push_back({plan.name, plan.side, plan.least});
        for (int32_t set : {0, 1})
            for (int32_t row = 0; row < kCampaignRows; ++row)
                entries.push_back(
                    {campaignScenarioRow(set, row).mapName, kKitCampaignSide, kKitCampaignPromise});
        return entries;
    }();
    return list;
}

bool buildKitWorld(const char* name, std::vector<uint8_t>* file, std::string* error,
                   const KitWorldCounts* promise) {
    for (WorldPlan plan : plans())
        if (std::strcmp(plan.name, name) == 0) {
            if (promise) plan.least = *promise;
            return buildKeepingState(plan, file, error);
        }
    if (error) *error = std::string(name) + ": no such kit world";
    return false;
}

KitWorldCounts countKitWorld() {
    KitWorldCounts n;
    n.cities = int32_t(recordCount(g_cityTable));
    for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id))
        n.buildings += getBuilding(id)->deleted ? 0 : 1;
    n.companies = int32_t(recordCount(g_companyTable));
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
        n.stations += getStation(id)->deleted ? 0 : 1;
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        ++n.trains;
        for (const TrainRouteStop& stop : trainStops(getTrain(id)))
            n.longestTrain = std::max<int32_t>(n.longestTrain, stop.carCount);
    }
    for (uint32_t id = 1; id < g_trackPieceTable->capacity; ++id) { // the pieces keep no order list
        if (g_trackPieceTable->isFree(id)) continue;
        const TrackPiece* p = getTrackPiece(id);
        if (p->owner == 0) continue;
        ++((p->flags & kTrackDouble) ? n.doubleTrack : n.singleTrack);
        n.electrified += (p->flags & kTrackElectrified) ? 1 : 0;
        n.bridges += p->structureType != 0 ? 1 : 0;
    }
    return n;
}

// After KITCOAL, whose build reads what earlier generators leave behind.
KIT_GENERATOR("worlds, scenario maps", generateWorldMaps);

} // namespace kit
