// The railway's records: the world's record data (world/records/railway.h) with the operations the
// railway defines on them, and the typed accessors that give the records so. A record here adds no
// data, so the table bytes the world keeps are these records as they stand.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "world/world_tables.h"

struct Building;
struct Station;
struct TrackPiece;

struct Train : TrainRecord {
    // The operations (train*.cpp).
    static void construct(Train* train, uint32_t id, int32_t engineType, uint32_t owner);
    static void setState(Train* train, int32_t state, int32_t detail, int32_t reason);
    static bool isHalted(const Train* train);
    static void step(Train* train, int32_t minutes, int32_t checkStop);
    static void monthlyUpkeep(Train* train);
    static void clearStatistics(Train* train);
    // The money counters (train_statistics.cpp): the current year's block, 9001 the lifetime's, the three
    // years before in turn; 0 beyond.
    static int32_t statisticForYear(const Train* train, uint32_t year, int32_t counter);
    static int32_t statisticsSumForYear(const Train* train, uint32_t year);
    static int32_t lifetimeStatisticsSum(const Train* train);
    static int32_t currentStatisticsSum(const Train* train);
    // The yearly shift, then the train starts afresh at the new date (run when the date is set).
    static void startNewYearStatistics(Train* train);
    static void validateRoute(Train* train);
    // Stops: a position outside 0..count becomes 0; false when the route already holds the most stops.
    static bool insertStop(Train* train, int32_t position, const TrainRouteStop* source, uint16_t station,
                           bool waypoint, uint16_t x, uint16_t y);
    static void removeStop(Train* train, int32_t index);
    static void setStopOptionHigh(Train* train, int32_t index, int32_t value);
    static void setStopOptionMid(Train* train, int32_t index, int32_t value);
    static void setNextStop(Train* train, int32_t index, bool revalidate);
    static TrainRouteStop* routeStop(Train* train, int32_t n);
    static int32_t countFlaggedStops(const Train* train);
    static int32_t nthFlaggedStop(const Train* train, int32_t n);
    static int32_t indexAmongCompanyTrains(const Train* train);
    // Run settings, priority and the leg counters.
    static void applyRunSetting(Train* train, int32_t setting);
    static void setRunSettingGate(Train* train, float throttle);
    static void recomputePriority(Train* train);
    static void countCell(Train* train, int32_t x, int32_t y);
    static void resetPosition(Train* train);
    static void removeFromMap(Train* train);
    static void recomputeElectricFlag(Train* train);
    // Arrival, loading and unloading at the next stop.
    static void arriveAtStation(Train* train);
    // Engine replacement, route copies, the consist carried under the special-cargo rule and the
    // status text (train_commands.cpp).
    static void replaceEngine(Train* train, int32_t engineType, bool freeOfCharge);
    static void copyRouteFrom(Train* train, uint32_t source);
    static void copyRouteToBuffer(const Train* train);
    static void propagateConsist(Train* train);
    // Station id of the next stop that is not a waypoint, searching forward and wrapping; 0 for none.
    static uint16_t nextStopStation(const Train* train);
    // Recounts the consist along the route and redraws the car panel of the train screen showing it.
    static void refreshConsistView(Train* train);
    static void statusText(const Train* train, std::string& text);
    // The information text of the train windows and pop-ups, its lines separated by text 1.
    static void formatInfoLines(const Train* train, std::string& text);
    // Incidents (train_incidents.cpp): without force nothing starts while one is in progress.
    static void breakDown(Train* train, bool force);
    static void crash(Train* train, bool force);
    static void rob(Train* train, bool force);
};
static_assert(sizeof(Train) == sizeof(TrainRecord) && std::is_standard_layout_v<Train>);

struct TrainUnit : TrainUnitRecord {
    // Adds a unit behind the train's last one; placed on the path when the train already had units
    // or a slot is given. The new id, 0 when the table is full.
    static uint32_t init(uint32_t train, int32_t carType, int32_t slot, int32_t offset);
    static bool stepToNextSlot(TrainUnit* unit);
    static int32_t move(TrainUnit* unit, int32_t distance);
    static void advance(TrainUnit* unit, int32_t x, int32_t y, int32_t slot);
    static int32_t laneFor(int32_t x, int32_t y, int32_t direction);
    // Where the unit would stand after driving the distance further plus half its length, moved by the
    // same rules as a copy (its look-ahead count raised) on copies of its train's record and ring:
    // nothing shared changes, no path is searched and no holder is halted. The copy, and the distance
    // it drove.
    static TrainUnit lookAhead(const TrainUnit* unit, int32_t distance, int32_t* outMoved);
    // The occupancy test of a unit: whether the track of the slot it steps into is free for its train
    // (a holder it may push aside is halted), and the track piece under its middle (null for none).
    static bool isTrackFree(TrainUnit* unit);
    static TrackPiece* trackPieceAhead(const TrainUnit* unit);
    static uint32_t weightValue(const TrainUnit* unit);
    static float grade(const TrainUnit* unit);
    static void clearCellMark(TrainUnit* unit);
    // Map effects (railway/map_effects.cpp): the pacing catches up to now; an emission stamps the
    // unit and, while effects are shown, makes one.
    static void emitMapEffects(TrainUnit* unit);
    static void emitMapEffect(TrainUnit* unit, uint32_t time);
    // The hand-over of the unit's load (railway/train_arrival.cpp): back to a station as a waiting
    // load; delivered and paid (or only priced); a waiting load of the car's cargo taken on.
    static void returnLoad(TrainUnit* unit, Station* station);
    static bool unloadAt(TrainUnit* unit, Station* station, int32_t* outPayment, int32_t* outPaid,
                         uint32_t* outAcceptor, bool estimateOnly);
    static bool takeCargoAt(TrainUnit* unit, Station* station);
};
static_assert(sizeof(TrainUnit) == sizeof(TrainUnitRecord) && std::is_standard_layout_v<TrainUnit>);

using TrainCar = TrainUnit;

struct Station : StationRecord {
    static void construct(Station* station, uint32_t id, uint32_t building, int32_t size, int32_t x,
                          int32_t y, uint32_t owner);
    static void markRemoved(Station* station, int32_t flag);
    static void unlinkAttachedObject(Station* station, uint32_t id);
    static void attachLoad(Station* station, uint32_t loadId);
    static void detachLoad(Station* station, uint32_t loadId);
    static uint32_t takeLoadForCar(Station* station, int32_t cargo, uint32_t unitId);
    static int32_t groupSize(const Station* station);
    static void clearCatchment(uint32_t stationId);
    static void rebuildCatchment(uint32_t stationId);
    static void recomputeCargoSupplyDemand(Station* station);
    static void resetCounters(Station* station);
    static int32_t countSuppliedCargoTypes(const Station* station, bool pairsOnce);
    static int32_t nthSuppliedCargoType(const Station* station, int32_t n);
    static int32_t countDemandedCargoTypes(const Station* station, bool pairsOnce);
    static int32_t nthDemandedCargoType(const Station* station, int32_t n);
    static uint32_t nthLinkedBuilding(const Station* station, int32_t n, int32_t* outDistance);
    // What the load earns unloaded here (delivery_payment.cpp): the train owner's payment, whether the
    // age rule worked it out, the accepting building; the station owner's bonus is returned. Unless
    // estimating, the bonus is booked and the load is disposed of; the caller books the payment.
    static int32_t payDelivery(Station* destination, uint32_t loadId, int32_t* outPayment, int32_t* outPaid,
                               uint32_t* outAcceptor, bool estimateOnly);
};
static_assert(sizeof(Station) == sizeof(StationRecord) && std::is_standard_layout_v<Station>);

struct Building : BuildingRecord {
    static void demolish(Building* building, int32_t keepStationRecord);
    static void takeListNode(Building* building, uint32_t loadId);
    static uint32_t linkedStation(Building* building, int32_t n, int32_t* outDistance = nullptr);
    static void resetCargoSlots(Building* building);
    static void linkToStations(Building* building);
    static void unlinkAllStations(Building* building);
    static int32_t countCargoLinks(Building* building, int32_t a, int32_t b);
    static void produce(Building* building, int32_t flag);
    // One unit delivered: its stock and the delivery count rise.
    static void acceptCargo(Building* building, int32_t cargo);
    static void yearlyUpdate(Building* building);
    static void resetForNewDate(Building* building);
    static void recalculate(Building* building);
    // The yearly reset and new timers and year built: the building starts its year afresh.
    static void recalculateAndStamp(Building* building);
    // Every linked station recomputes its supply and demand.
    static void refreshLinkedStations(Building* building);
    // An unowned building costs its base price x effect 13 for the company, an owned one its value.
    static int32_t price(const Building* building, uint32_t companyId);
    static void initProductionTimers(Building* building);
    // View corners and bounding box from the footprint, and the cell objects of a real building.
    static void updateFootprint(Building* building);
    static void restoreGround(Building* building);
};
static_assert(sizeof(Building) == sizeof(BuildingRecord) && std::is_standard_layout_v<Building>);

struct MapEffect : MapEffectRecord {
    static void update(MapEffect* effect);
};
static_assert(sizeof(MapEffect) == sizeof(MapEffectRecord) && std::is_standard_layout_v<MapEffect>);

struct StationLink : StationLinkRecord {
    // Creates a link at the head of both lists and counts it in both records; its id, 0 when the
    // table is full.
    static uint32_t link(uint32_t building, uint32_t station, int32_t distance);
};
static_assert(sizeof(StationLink) == sizeof(StationLinkRecord) && std::is_standard_layout_v<StationLink>);

struct CargoLoad : CargoLoadRecord {
    static void countAtStations(CargoLoad* load);
    static void uncountAtStation(uint32_t loadId);
    static void ageOrFree(uint32_t loadId);
};
static_assert(sizeof(CargoLoad) == sizeof(CargoLoadRecord) && std::is_standard_layout_v<CargoLoad>);

struct City : CityRecord {
    static void detachFromMap(City* city);
    static void init(City* city, uint32_t id, int32_t x, int32_t y);
    // Pushes the building at the head of the city's list; unlinks it.
    static void addBuilding(City* city, Building* building);
    static void removeBuilding(City* city, Building* building);
    static void clearBuildingList(City* city);
    // The name for a station at (x, y) near the city, from the city's name patterns.
    static std::string stationName(City* city, int32_t x, int32_t y);
    // Stations whose anchor lies inside the city box and closer than 9 cells to its centre.
    static int32_t countNearbyStations(const City* city);
    static uint32_t nthNearbyStation(const City* city, int32_t n);
    // A computer opponent's station site (city_station_site.cpp): the cells around the centre searched
    // for a station of the sizes from largest down to smallest whose line leaves in direction d. Found:
    // the best site's entrance cell, its orientation and the size it was found for.
    static bool findStationSite(const City* city, uint32_t companyId, int32_t d, int32_t smallestSize,
                                int32_t largestSize, int32_t* outX, int32_t* outY, int32_t* outOrientation,
                                int32_t* outSize);
    static void resetForNewDate(City* city);
    // Growth (city_growth.cpp). One building of the kind near the centre (anywhere in the box for an
    // open district) on a cell the city claims and whose ground suits the kind; 1 when one was built.
    static int32_t placeBuilding(City* city, int32_t kind);
    // One building of a kind drawn by the city's weights and chances (houses only, with housesOnly set
    // in era 0); 1 when one was built, 0 when every candidate failed or the tries ran out.
    static int32_t growOnce(City* city, int32_t housesOnly);
    // Demolishes the city's unowned house (or other building) without a station rated worst, with a
    // random weight; era 0 only. 1 when one was demolished.
    static int32_t removeWorstBuilding(City* city, int32_t houses);
    static void countBuildingsByKind(const City* city, int32_t counts[53]);
    // Houses (era 0), other buildings and their size weight; also the city's raw and served
    // production and its house count.
    static void countBuildings(City* city, int32_t* houses, int32_t* others, int32_t* weight);
    // The yearly growth and shrinking towards the city's targets (initial: the pass that readies a
    // world grows each city to its target at once).
    static void grow(City* city, uint32_t elapsedMinutes, int32_t initial);
    // What connecting the city is worth to the company (0 without the train and track rights in its
    // territory, or with a station of its own near the centre); with no company the base figure.
    static int32_t demandForCompany(const City* city, uint32_t companyId);
};
static_assert(sizeof(City) == sizeof(CityRecord) && std::is_standard_layout_v<City>);

struct Territory : TerritoryRecord {
    static void init(Territory* territory, uint32_t id);
    static void clearCount(Territory* territory);
    // Loads delivered into the territory since the game began, and their booking (this year's u16 and
    // the total, which wraps at 32 bits).
    static uint32_t loadsTotal(const Territory* territory);
    static void addLoads(Territory* territory, uint32_t loads);
    // Floods the territory with water from its lowest cell up to level above that cell's mean height
    // (railway/territory.cpp); a territory with no cells is left as it is.
    static void floodFromLowestCell(uint32_t territory, int32_t level);
    // Direct children of t: other territories, not top level, naming t as parent.
    static int32_t countChildren(uint32_t t);
    // Sets access flag 1, 2, 4 or 8 of the territory (company 0) or of one company's rights there,
    // passing the change to the direct children unless it comes from a parent.
    static void setAccessFlag(uint32_t t, int32_t flag, int32_t value, uint32_t company, bool fromParent);
};
static_assert(sizeof(Territory) == sizeof(TerritoryRecord) && std::is_standard_layout_v<Territory>);

// The typed accessors over the world's (world/world_tables.h).
inline Train* getTrain(uint32_t id) {
    return static_cast<Train*>(getTrainRecord(id));
}
inline Station* getStation(uint32_t id) {
    return static_cast<Station*>(getStationRecord(id));
}
inline TrainUnit* getTrainCar(uint32_t id) {
    return static_cast<TrainUnit*>(getTrainCarRecord(id));
}
inline Building* getBuilding(uint32_t id) {
    return static_cast<Building*>(getBuildingRecord(id));
}
inline MapEffect* getMapEffect(uint32_t id) {
    return static_cast<MapEffect*>(getMapEffectRecord(id));
}
inline StationLink* getStationLink(uint32_t id) {
    return static_cast<StationLink*>(getStationLinkRecord(id));
}
inline CargoLoad* getCargoLoad(uint32_t id) {
    return static_cast<CargoLoad*>(getCargoLoadRecord(id));
}
inline City* getCity(uint32_t id) {
    return static_cast<City*>(getCityRecord(id));
}
inline Territory* getTerritory(uint32_t id) {
    return static_cast<Territory*>(getTerritoryRecord(id));
}
inline Train* getNthTrain(int32_t n) {
    return static_cast<Train*>(getNthTrainRecord(n));
}
inline Station* getNthStation(int32_t n) {
    return static_cast<Station*>(getNthStationRecord(n));
}
inline Building* getNthBuilding(int32_t n) {
    return static_cast<Building*>(getNthBuildingRecord(n));
}
inline City* getNthCity(int32_t n) {
    return static_cast<City*>(getNthCityRecord(n));
}
inline Territory* getNthTerritory(int32_t n) {
    return static_cast<Territory*>(getNthTerritoryRecord(n));
}
inline Station* getSelectedStation() {
    return static_cast<Station*>(getSelectedStationRecord());
}
inline Train* getSelectedTrain() {
    return static_cast<Train*>(getSelectedTrainRecord());
}
