// A train at a station stop. The phases are halt reasons that the speed update runs as their restart
// times come: 9 customs -> 2 unloaded and paid -> 6 consist rebuilt -> 3 loading / 4 waiting.
#include "railway/train_arrival.h"
#include "railway/railway_calls.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/hooks.h"
#include "engine/random.h"
#include "railway/cargo_load.h"
#include "railway/cargo_types.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/railway_view.h"
#include "railway/train.h"
#include "railway/train_movement.h"
#include "railway/train_statistics.h"
#include "world/game_dates.h"
#include "world/game_rules.h"
#include "world/messages.h"
#include "world/records/economy.h"
#include "world/rolling_stock.h"
#include "world/sim_math.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

// Works a train's halt at a route stop: it decides car by car whether a load is transferred, paid
// for or kept, shares out the money, refits the cars to the stop's order and fills the empty ones.
// The tests name a car by its position among cargoCars, so an index holds only until a unit is
// added or removed. Phases hand over through the train record: haltReason and restartTime say what
// is due and when, and stationAtArrival names the previous station until unloadAndPay has settled
// the leg. A car holds its load by id, and that id is cleared whenever the load goes elsewhere.
constexpr uint32_t kMinutesPerCar = 2880;
// Charged per delivered car for each of the two stations of the leg: 3 cars between two live
// stations make 6000 for each station, 12000 in all.
constexpr int32_t kStationFee = 2000;
constexpr uint8_t kTrainDiningCar = 0x01, kTrainCaboose = 0x02, kTrainSpecialCargo = 0x20;

uint8_t carCargo(const TrainUnit* unit) {
    return isCarTypeRow(unit->carType) ? g_carTypes[unit->carType].cargo : kCargoNone;
}

// Walks the unit chain from the front and leaves out units whose car row carries kCargoNone. The
// count n bounds the walk by the table size, so a chain that loops back on itself still ends.
std::vector<TrainUnit*> cargoCars(const Train* train) {
    std::vector<TrainUnit*> cars;
    for (uint32_t u = train->firstUnit, n = 0;
         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; u = getTrainCar(u)->behind, ++n)
        if (carCargo(getTrainCar(u)) != kCargoNone) cars.push_back(getTrainCar(u));
    return cars;
}

TrainUnit* cargoCar(const Train* train, int32_t i) {
    const std::vector<TrainUnit*> cars = cargoCars(train);
    return i >= 0 && size_t(i) < cars.size() ? cars[size_t(i)] : nullptr;
}

// The stop being worked: the next stop.
const TrainRouteStop* currentStop(Train* train) {
    return Train::routeStop(train, train->nextStop);
}

Station* liveStation(uint32_t id) {
    return isLiveRecord(g_stationTable, id) && !getStation(id)->deleted ? getStation(id) : nullptr;
}

// Null for a missing stop, a waypoint or a deleted station, so callers can pass currentStop's
// result straight in and test once.
Station* stopStation(const TrainRouteStop* stop) {
    return stop && !(stop->flags & kStopWaypoint) ? liveStation(stop->station) : nullptr;
}

CompanyRecord* liveCompany(int64_t id) {
    return id > 0 && isLiveRecord(g_companyTable, uint32_t(id)) ? getCompanyRecord(uint32_t(id)) : nullptr;
}

// A car may hold the id of a load that no longer exists; this gives null then, so a nonzero
// unit->load alone does not prove there is cargo.
const CargoLoad* loadOf(const TrainUnit* unit) {
    return unit->load ? liveCargoLoad(unit->load) : nullptr;
}

// Work times are divided by this factor. The floor of 0.1 keeps the divisor above zero and limits
// a slowdown to ten times the plain time.
double stationWorkFactor(const Train* train) {
    return std::max(0.1,
                    double(getEffectFactor(kEffectStationWork, uint32_t(std::max(0, int32_t(train->owner))),
                                           0, train->territory)));
}

// Minutes of station work for that many cars: halved with improvement 3, else x 0.75 with 4.
double workMinutes(const Station* station, uint32_t cars) {
    // Four cars take 4 x 2880 = 11520 minutes; improvement 3 makes that 5760, improvement 4 makes
    // it 8640. With both present only the halving applies.
    double minutes = double(cars) * kMinutesPerCar;
    if (station && (station->improvements & (1u << 3)))
        minutes *= 0.5;
    else if (station && (station->improvements & (1u << 4)))
        minutes *= 0.75;
    return minutes;
}

// Returns 0 for a missing territory, so two places without one compare as equal and cause no
// customs delay.
uint32_t territoryParent(int64_t id) {
    if (id <= 0 || !isLiveRecord(g_territoryTable, uint32_t(id))) return 0;
    return getTerritory(uint32_t(id))->parent;
}

// The car row that carries the cargo this year; 0 when none does.
int32_t carRowFor(uint8_t cargo) {
    if (cargo == 255 || cargo == kCargoNone) return 0;
    // The lookup's answer is checked again: the row must be a car and carry exactly this cargo.
    // Row 0 doubles as "none", so callers test the result as a truth value.
    const int32_t row = findEngineModel(cargo);
    return isCarTypeRow(row) && g_carTypes[size_t(row)].kind == kCarKindCar &&
                   g_carTypes[size_t(row)].cargo == cargo
               ? row
               : 0;
}

void setBit(uint8_t& flags, uint8_t bit, bool on) {
    flags = on ? uint8_t(flags | bit) : uint8_t(flags & ~bit);
}

} // namespace

// Call this after loads or units change. It sums the weights again and looks for a load of cargo
// 17 anywhere in the train; the route is validated again only if the resulting flag flips while
// the scenario rule is on.
void recomputeTrainLoad(Train* train) {
    sumTrainWeights(train);
    bool special = false;
    for (uint32_t u = train->firstUnit, n = 0;
         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; u = getTrainCar(u)->behind, ++n)
        if (const CargoLoad* load = loadOf(getTrainCar(u)); load && load->cargo == 17) special = true;
    // Read before setBit overwrites the flag, or the change could not be seen below.
    const bool before = train->flags & kTrainSpecialCargo;
    setBit(train->flags, kTrainSpecialCargo, g_scenario.specialCargo && special);
    if (g_scenario.specialCargo && before != bool(train->flags & kTrainSpecialCargo))
        Train::validateRoute(train);
}

// Looks through the whole route, including stops listed before the current one. Stops at the
// current station are passed over even when it is listed twice, and with demand prices on a
// station must also have a price level above zero.
bool laterStopAccepts(const Train* train, int32_t cargo) {
    if (!isCargoTypeRow(cargo)) return false;
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    const TrainRouteStop* here = Train::routeStop(const_cast<Train*>(train), train->nextStop);
    const uint16_t hereStation = here && !(here->flags & kStopWaypoint) ? here->station : 0;
    for (const TrainRouteStop& stop : stops) {
        if ((stop.flags & kStopWaypoint) || stop.station == hereStation) continue;
        const Station* s = liveStation(stop.station);
        if (s && s->demanded[cargo] && (!demandPriceOn() || s->priceLevel[cargo] > 0)) return true;
    }
    return false;
}

// True when the stop's option, bits 4 and 5 of its flags, is 1 and the station does not demand the
// cargo. The load is then left at the station without payment; a demanded cargo falls through to
// unloadTest and is sold.
bool transferTest(Train* train, int32_t car) {
    const TrainRouteStop* stop = currentStop(train);
    const TrainUnit* unit = cargoCar(train, car);
    const CargoLoad* load = unit ? loadOf(unit) : nullptr;
    const Station* station = stopStation(stop);
    if (fixedLoadRuleOn() || !station || !load || ((stop->flags >> 4) & 3) != 1) return false;
    return !isCargoTypeRow(load->cargo) || !station->demanded[load->cargo];
}

// Decides in order: a transfer is never an unload, a cargo demanded here is unloaded, and
// otherwise the stop's option, the rest of the route and the wanted consist settle it. An empty
// car on a normal stop also gives true, so callers check for a load themselves.
bool unloadTest(Train* train, int32_t car) {
    const TrainRouteStop* stop = currentStop(train);
    if (fixedLoadRuleOn()) return false;
    if (trainStops(train).empty()) return true;
    if (!stop || (stop->flags & kStopWaypoint) || transferTest(train, car)) return false;
    const std::vector<TrainUnit*> cars = cargoCars(train);
    if (car < 0 || size_t(car) >= cars.size()) return false;
    const CargoLoad* load = loadOf(cars[size_t(car)]);
    if (!load) return true;
    const int32_t c = load->cargo;
    const Station* station = liveStation(stop->station);
    if (station && isCargoTypeRow(c) && station->demanded[c]) return true;
    const int32_t option = (stop->flags >> 4) & 3;
    bool later = false;
    // Option 2 skips the search for a later taker, so an undemanded load comes off regardless of
    // the rest of the route. With the keep-aboard rule on, later starts out true and the loop
    // never runs, which leaves the decision to the consist count below.
    if (option != 2) {
        later = keepAboardRuleOn();
        const std::vector<TrainRouteStop>& stops = trainStops(train);
        for (size_t i = 0; !later && i < stops.size(); ++i) {
            if (int32_t(i) == train->nextStop || (stops[i].flags & kStopWaypoint)) continue;
            const Station* s = liveStation(stops[i].station);
            // A stop at the station the load came from does not count as a later taker, so a load
            // is not kept aboard just to be carried home.
            later = s && isCargoTypeRow(c) && s->demanded[c] && stops[i].station != load->originStation;
        }
    }
    if (option <= 2 && !later) return true;
    // The car keeps its load while the new consist still asks for more cars of that cargo than are
    // loaded ahead of it.
    int32_t wanted = 0, loadedBefore = 0;
    // If the stop asks for two cars of cargo c and three are loaded with it, the first two see 2
    // <= 0 and 2 <= 1 and keep their loads, while the third sees 2 <= 2 and unloads. A cargo the
    // stop does not ask for gives 0 <= 0 and comes off.
    for (int32_t k = 0; k < std::min<int32_t>(int32_t(stop->carCount), 6); ++k)
        wanted += stop->cargo[k] == c;
    for (int32_t j = 0; j < car; ++j)
        if (const CargoLoad* l = loadOf(cars[size_t(j)]); l && l->cargo == c) ++loadedBefore;
    return wanted <= loadedBefore;
}

// ---- The hand-over of one car's load ----

void TrainUnit::returnLoad(TrainUnit* unit, Station* station) {
    if (!unit->load) return;
    const uint32_t load = unit->load;
    // The car is emptied before the load is looked up, so a stale id is dropped as well. A load
    // that exists is then attached to the station, or deleted when there is no station to receive
    // it.
    unit->load = 0;
    if (!liveCargoLoad(load)) return;
    if (station && !station->deleted)
        Station::attachLoad(station, load);
    else
        deleteCargoLoad(load);
}

// The outputs are zeroed before any early return, so callers may read them after a false result.
// With estimateOnly the car keeps its load; otherwise the link is cleared after payDelivery, and
// the car must not use that load again.
bool TrainUnit::unloadAt(TrainUnit* unit, Station* station, int32_t* outPayment, int32_t* outPaid,
                         uint32_t* outAcceptor, bool estimateOnly) {
    if (outPayment) *outPayment = 0;
    if (outPaid) *outPaid = 0;
    if (outAcceptor) *outAcceptor = 0;
    if (!unit->load || !liveCargoLoad(unit->load) || !station) return false;
    Station::payDelivery(station, unit->load, outPayment, outPaid, outAcceptor, estimateOnly);
    if (!estimateOnly) unit->load = 0;
    return true;
}

bool TrainUnit::takeCargoAt(TrainUnit* unit, Station* station) {
    if (fixedLoadRuleOn() || unit->load || !station) return false;
    int32_t cargo = carCargo(unit);
    if (cargo == kCargoDining || cargo == kCargoCaboose || !isCargoTypeRow(cargo)) return false;
    if (g_cargoTypes[cargo].remapFlag) {
        // A flexible car takes the first waiting kind in a random rotation that the route takes.
        const Train* train = liveTrain(unit->train);
        // The draw is made before anything waiting is looked at, so a flexible car uses one random
        // number even when it finds nothing. A start of 4 tries cargo 40, 41, 36, 37, 38 and 39 in
        // turn.
        const int32_t start = randomRange(0, 5);
        // Kind 42 is the fallback when none of the six fits; it is not put to laterStopAccepts.
        int32_t chosen = 42;
        for (int32_t i = 0; i < 6; ++i) {
            const int32_t t = 36 + (start + i) % 6;
            if (station->waiting[t] > 0 && train && laterStopAccepts(train, t)) {
                chosen = t;
                break;
            }
        }
        // The car changes its type to the row for the chosen cargo before loading. If no row
        // carries it the type stays, which is why the cargo is read again from the car afterwards.
        if (const int32_t row = carRowFor(uint8_t(chosen)); row && row != unit->carType)
            unit->carType = uint8_t(row);
        cargo = carCargo(unit);
        if (!isCargoTypeRow(cargo)) return false;
    }
    if (station->waiting[cargo] == 0) return false;
    const uint32_t load = Station::takeLoadForCar(station, cargo, unit->id);
    if (!load) return false;
    unit->load = load;
    return true;
}

// Takes one unit out of the chain and deletes it. A load still aboard goes to a station only while
// the train is halted, the current stop's station coming before stationAtArrival; on a moving
// train it is deleted. Callers that want to keep a load must detach it first, as rebuildConsist
// does.
void removeTrainUnit(Train* train, uint32_t unitId) {
    if (!isLiveRecord(g_trainUnitTable, unitId)) return;
    TrainUnit* unit = getTrainCar(unitId);
    if (unit->load) {
        Station* here = Train::isHalted(train) ? liveStation(train->stationAtArrival) : nullptr;
        if (const TrainRouteStop* stop = currentStop(train); Train::isHalted(train) && stopStation(stop))
            here = stopStation(stop);
        if (here)
            TrainCar::returnLoad(unit, here);
        else
            deleteCargoLoad(unit->load);
        unit->load = 0;
    }
    // Both neighbours are copied out while the record still exists, then joined to each other.
    // Removing the first or last unit moves the train's end to the neighbour, and removing the
    // only unit leaves both ends with its empty links.
    const uint16_t ahead = unit->ahead, behind = unit->behind;
    if (isLiveRecord(g_trainUnitTable, ahead)) getTrainCar(ahead)->behind = behind;
    if (isLiveRecord(g_trainUnitTable, behind)) getTrainCar(behind)->ahead = ahead;
    if (train->firstUnit == unitId) train->firstUnit = behind;
    if (train->lastUnit == unitId) train->lastUnit = ahead;
    deleteTrainCar(unitId);
}

// ---- Arrival and the phases ----

void Train::arriveAtStation(Train* train) {
    // The brakes are heard near the view only; the draw is local, off the game stream.
    if (const TrainUnit* engine = leadUnit(train);
        engine && engine->onMap && soundVolumeAtCell(engine->x, engine->y) > 5)
        playSoundAtCellIfHeard(randomRangeUnseeded(39, 42), engine->x, engine->y);
    const TrainRouteStop* stop = currentStop(train);
    Station* station = stopStation(stop);
    if (station) station->served = 1;
    uint32_t delay = 0;
    const std::vector<TrainUnit*> cars = cargoCars(train);
    for (size_t i = 0; i < cars.size(); ++i) {
        TrainUnit* unit = cars[i];
        unit->arrived = 1;
        const CargoLoad* load = loadOf(unit);
        if (!station || !load || !unloadTest(train, int32_t(i))) continue;
        uint32_t acceptor = 0;
        // An estimate run: it only finds out which building would accept the load, with nothing
        // paid or taken off the car yet.
        TrainCar::unloadAt(unit, station, nullptr, nullptr, &acceptor, true);
        const Building* source =
            isLiveRecord(g_buildingTable, load->building) ? getBuilding(load->building) : nullptr;
        const Building* taker = isLiveRecord(g_buildingTable, acceptor) ? getBuilding(acceptor) : nullptr;
        // Customs applies to each car whose load comes from a building under another territory
        // parent, unless the taker is a building of kind 28 or the rule is off. Three such cars
        // wait 3 x 11520 = 34560 minutes, or 17280 with improvement 9.
        if (source && territoryParent(source->territory) != territoryParent(station->territory) &&
            !(taker && taker->kind == 28) && !noCustomsRuleOn())
            delay += (station->improvements & (1u << 9)) ? 5760 : 11520;
    }
    // Without a customs delay the unloading runs within this same call; otherwise the train halts
    // and unloadAndPay is left for the restart time.
    if (delay == 0) {
        unloadAndPay(train);
        return;
    }
    if (getSessionMinimumVersion() >= 9005) train->speed = 0;
    Train::setState(train, 1, 0, kHaltCustoms);
    train->restartTime = uint32_t(train->lastMoveTime) + delay;
}

// Settles the finished leg: it transfers or sells each load, sets the work time, books fees and
// track shares, fills in the report and then makes this station the start of the next leg.
void unloadAndPay(Train* train) {
    Train::setState(train, 1, 0, kHaltUnloading);
    const TrainRouteStop* stop = currentStop(train);
    if (!stop || (stop->flags & kStopWaypoint)) {
        train->restartTime = uint32_t(train->lastMoveTime);
        return;
    }
    const uint32_t now = g_gameState.minuteCounter;
    const double years = double(int64_t(now) - int64_t(train->roundStartTime)) / 483840.0;
    const size_t stopCount = trainStops(train).size();
    // Time since the round began, in years of 483840 minutes. The average per stop is taken only
    // when the stored value is exactly 2 and the stop is not the first; the result is never stored
    // below half a year.
    if (train->nextStop != 0 && train->roundTime == 2.0f && stopCount > 0)
        train->roundTime = float(years / double(stopCount));
    else
        train->roundTime = float(years);
    train->roundTime = std::max(float(train->roundTime), 0.5f);
    train->speed = 0;

    Station* station = liveStation(stop->station);
    // Still the station the leg began at, because stationAtArrival is overwritten only at the end.
    // Setting it earlier would book the first station's fee to this one.
    Station* last = liveStation(train->stationAtArrival);
    ArrivalReport report{};
    int64_t passengers = 0, mail = 0, freight = 0, secondSum = 0;
    int32_t delivered = 0, feeLast = 0, feeHere = 0;
    std::vector<uint8_t> deliveredCargo;
    const std::vector<TrainUnit*> cars = cargoCars(train);
    for (size_t i = 0; i < cars.size(); ++i) {
        TrainUnit* unit = cars[i];
        if (transferTest(train, int32_t(i))) {
            TrainCar::returnLoad(unit, station);
            train->lastTransferStation = stop->station;
            train->transferTime = uint32_t(train->lastMoveTime);
            continue;
        }
        const CargoLoad* load = loadOf(unit);
        if (!load || !unloadTest(train, int32_t(i))) continue;
        // The cargo kind is copied out before unloadAt hands the load over; the load pointer is
        // not used after that call.
        const int32_t cargo = load->cargo;
        int32_t revenue = 0, paid = 0;
        if (!TrainCar::unloadAt(unit, station, &revenue, &paid, nullptr, false)) continue;
        // The report has room for six cars. Later cars are still paid and counted, so fees, work
        // time and the mean use the full number.
        if (delivered < 6) {
            report.cargo[delivered] = uint8_t(cargo);
            report.revenues[delivered] = uint32_t(revenue);
        }
        ++delivered;
        deliveredCargo.push_back(uint8_t(cargo));
        secondSum += paid;
        (cargo == 0 ? passengers : cargo == 1 ? mail : freight) += revenue;
        // A fee is taken only for a station that stands and so has someone to receive it.
        if (last) feeLast += kStationFee;
        if (station) feeHere += kStationFee;
    }
    // One car's work is added to those delivered, so a stop where nothing is sold still takes
    // time: no deliveries give 2880 minutes at factor 1, three give 11520.
    const double minutes = workMinutes(station, uint32_t(delivered) + 1) / stationWorkFactor(train);
    train->restartTime = uint32_t(int64_t(train->lastMoveTime) + saturatingToInt32(minutes));

    const uint32_t owner = uint32_t(std::max(0, int32_t(train->owner)));
    int64_t deducted = 0;
    // Each station's owner is booked its fee, but only a fee for a station with a different owner
    // lowers the train's net. With 4 cars sold, a foreign first station and an own second one,
    // 8000 is deducted and not 16000.
    for (const auto& [s, fee] : {std::pair<Station*, int32_t>{last, feeLast}, {station, feeHere}}) {
        if (!s || fee == 0) continue;
        if (CompanyRecord* c = liveCompany(s->owner)) companyBookIncome(c, kStationRevenueLine, fee);
        if (s->owner != owner) deducted += fee;
    }
    const int64_t gross = passengers + mail + freight;
    const int64_t net = std::max<int64_t>(0, gross - deducted);
    // Shares of the leg's cells; a leg of no cells ran wholly on the train's own track.
    const int32_t passed = train->legPassed;
    // Other track owners get their part of the net by cells: with a net of 10000 and 25 of 100
    // cells on one owner's track, that company is booked 2500. The test on passed also guards the
    // division.
    for (int32_t i = 0; passed > 0 && i < std::min<int32_t>(int32_t(train->foreignOwnerCount), 4); ++i) {
        CompanyRecord* c = liveCompany(train->foreignOwners[i]);
        if (!c || !c->active) continue;
        companyBookIncome(c, kOtherRevenueLine,
                          double(saturatingToInt32(double(net) * train->foreignCells[i] / passed)));
    }
    const double ownShare = passed > 0 ? double(train->legOwnCells) / passed : 1.0;
    if (gross > 0) {
        const std::pair<int32_t, int64_t> kinds[3] = {
            {kTrainPassengerRevenue, passengers}, {kTrainMailRevenue, mail}, {kTrainFreightRevenue, freight}};
        // Each kind gets its part of the gross, applied to the net and the own-track share. With
        // 12000 from passengers and 8000 from mail, a net of 16000 and a share of 0.75, the
        // records are 7200 and 4800.
        for (const auto& [kind, sum] : kinds)
            if (sum != 0)
                recordTrainStatistic(train, kind,
                                     saturatingToInt32(double(sum) / double(gross) * double(net) * ownShare));
    }

    report.grossAmount = uint32_t(std::clamp<int64_t>(gross, 0, UINT32_MAX));
    report.paymentFactor = float(ownShare);
    // Copies one byte less than the field holds; the report was zeroed at the start, so the last
    // byte remains as the terminator.
    if (station) std::memcpy(report.station, station->name, sizeof report.station - 1);
    if (last) std::memcpy(report.lastStation, last->name, sizeof report.lastStation - 1);
    report.delivered = uint8_t(std::min(delivered, 6));
    report.meanSecond = delivered ? uint32_t(secondSum / delivered) : 0;
    report.deduction = int32_t(std::min<int64_t>(deducted, INT32_MAX));
    // The running result is reported with its sign turned, so -500 becomes a cost of 500, and is
    // then reset so the next leg starts from zero.
    report.runningCosts = uint32_t(-int64_t(int32_t(train->runningResult)));
    train->runningResult = 0;
    const int64_t elapsed = int64_t(now) - int64_t(train->lastDepartureTime);
    // Cells of the leg times 140000 over the minutes since departure, so 50 cells in 70000 minutes
    // come to 100. A leg with no elapsed time gets 30, which avoids dividing by zero.
    const uint32_t tripSpeed =
        elapsed > 0
            ? uint32_t(std::max(0, saturatingToInt32(double(passed) * 140000.0 / double(elapsed) + 0.5)))
            : 30;
    report.tripSpeed = tripSpeed;
    report.train = uint32_t(train->id);
    report.trainIndex = uint32_t(Train::indexAmongCompanyTrains(train));
    report.lastStationId = last ? last->id : 0;
    report.stationId = stop->station;
    if (CompanyRecord* c = liveCompany(train->owner))
        companyRecordLoadsHauled(c, delivered, saturatingToInt32(double(delivered) * passed * 10.0),
                                 int32_t(tripSpeed), last ? last->territory : 0,
                                 station ? station->territory : 0, deliveredCargo);
    // Every machine raises every company's best trip speed, so no machine's world depends on which
    // company is its own.
    if (CompanyRecord* c = liveCompany(train->owner))
        c->bestTripSpeed = std::max(uint32_t(c->bestTripSpeed), tripSpeed);
    if (g_currentCompanyId > 0 && g_currentCompanyId == train->owner) postArrivalReport(report);

    train->stationAtArrival = stop->station;
    recomputeTrainLoad(train);
}

// Makes the train's cars match the stop's list. Cars are kept up to the first one that differs;
// everything behind it is removed and built anew, and cars beyond the wanted count are cut from
// the rear.
void rebuildConsist(Train* train) {
    const TrainRouteStop* stop = currentStop(train);
    if (!stop || (stop->flags & kStopWaypoint)) {
        train->haltReason = kHaltRebuilding;
        return;
    }
    if (const CompanyRecord* owner = liveCompany(train->owner); owner && !companyIsHumanControlled(owner))
        if (g_railwayEconomyHooks.aiChooseCargoForStop) g_railwayEconomyHooks.aiChooseCargoForStop(train);
    // Copied after the hook has run, so a computer company's fresh choice is the one used, and the
    // order stays fixed while units are removed and created.
    const TrainRouteStop wanted = *stop;
    const int32_t positions = std::min<int32_t>(int32_t(wanted.carCount), 6);
    std::vector<TrainUnit*> cars = cargoCars(train);
    bool changed = false;
    int32_t k = 0;
    // For a train of A, B, C and a wanted list of A, C, C this stops at k = 1: B and C are removed
    // and two new C cars built, the first of which takes over the old C load.
    while (k < positions && size_t(k) < cars.size() && cars[size_t(k)]->carType == carRowFor(wanted.cargo[k]))
        ++k;
    if (k < positions) {
        std::vector<uint32_t> held;
        for (size_t j = size_t(k); j < cars.size(); ++j) {
            // Loads are detached on both sides before removeTrainUnit runs; otherwise it would
            // give them to the station or delete them, and they could not move to the new cars.
            if (cars[j]->load) {
                held.push_back(uint32_t{cars[j]->load});
                if (CargoLoad* load = liveCargoLoad(cars[j]->load)) load->trainUnit = 0;
                cars[j]->load = 0;
            }
            removeTrainUnit(train, cars[j]->id);
        }
        for (int32_t p = k; p < positions; ++p) {
            const int32_t row = carRowFor(wanted.cargo[p]);
            if (!row) continue;
            const uint32_t id = TrainCar::init(uint32_t(train->id), row, -1, 0);
            if (!id) continue;
            train = getTrain(uint32_t(train->id));
            // The first held load of the matching cargo goes to the new car, and its entry is
            // zeroed so no second car can claim it. Whatever is left unclaimed is deleted after
            // the loop.
            for (uint32_t& load : held)
                if (CargoLoad* l = load ? liveCargoLoad(load) : nullptr;
                    l && l->cargo == g_carTypes[size_t(row)].cargo) {
                    getTrainCar(id)->load = load;
                    l->trainUnit = uint16_t(id);
                    load = 0;
                    break;
                }
        }
        for (uint32_t load : held)
            if (load) deleteCargoLoad(load);
        changed = true;
    }
    cars = cargoCars(train);
    // Cuts from the rear, so the front cars keep their places; a count of 0 removes every cargo
    // car. Loads are dealt with here by their station of origin, and the link is cleared so that
    // removeTrainUnit does not handle them a second time.
    for (size_t n = cars.size(); n > size_t(std::max(0, int32_t(wanted.carCount))); --n) {
        TrainUnit* unit = cars[n - 1];
        if (const CargoLoad* load = loadOf(unit)) {
            const uint32_t id = unit->load;
            if (load->originStation == wanted.station)
                CargoLoad::ageOrFree(id);
            else
                deleteCargoLoad(id);
            unit->load = 0;
        }
        removeTrainUnit(train, unit->id);
        changed = true;
    }
    // Must be set before loadAtStation, which replaces it with kHaltLoading when a car takes
    // cargo.
    train->haltReason = kHaltRebuilding;
    // An unchanged consist loads at once. After a change the train stays in the rebuilding halt,
    // and this method only refreshes flags, weights and reserved span.
    if (!changed) {
        loadAtStation(train);
        recomputeReservedSpan(train);
        return;
    }
    bool dining = false, caboose = false;
    for (const TrainUnit* unit : cargoCars(train)) {
        dining = dining || carCargo(unit) == kCargoDining;
        caboose = caboose || carCargo(unit) == kCargoCaboose;
    }
    setBit(train->flags, kTrainDiningCar, dining);
    setBit(train->flags, kTrainCaboose, caboose);
    if (train->restartTime == 0) train->restartTime = uint32_t(train->lastMoveTime);
    recomputeTrainLoad(train);
    // Zero marks the stored revenue estimate as out of date, so the next refresh computes it
    // again.
    train->revenueEstimateTime = 0;
    recomputeReservedSpan(train);
}

void loadAtStation(Train* train) {
    const TrainRouteStop* stop = currentStop(train);
    Station* station = stopStation(stop);
    const TrainUnit* lead = leadUnit(train);
    // Loads only when the lead unit is on the map and really stands on the stop's station.
    if (!station || !lead || !lead->onMap || stationOnCell(lead->x, lead->y) != stop->station) return;
    uint32_t taken = 0;
    for (TrainUnit* unit : cargoCars(train))
        if (!unit->load && TrainCar::takeCargoAt(unit, station)) ++taken;
    if (taken) {
        if (train->restartTime == 0) train->restartTime = uint32_t(train->lastMoveTime);
        // Adds to the restart time already set, so loading follows the unloading work. Two cars
        // with improvement 4 add 2 x 2880 x 0.75 = 4320 minutes at factor 1; if no car takes
        // anything, time and halt reason are left alone.
        train->restartTime +=
            uint32_t(std::max(0, saturatingToInt32(workMinutes(station, taken) / stationWorkFactor(train))));
        train->haltReason = kHaltLoading;
    }
    train->revenueEstimateTime = 0;
    recomputeTrainLoad(train);
}

// Sums what the current stop would pay for the loads that would come off there, using estimate
// runs that leave the cars full. With refresh, a stored value younger than 28800 minutes is
// returned and a new one is stored; without it, the sum is always worked out and nothing is
// written.
int32_t trainRevenueEstimate(Train* train, bool refresh) {
    const uint32_t now = g_gameState.minuteCounter;
    if (refresh && train->revenueEstimateTime != 0 && now - train->revenueEstimateTime < 28800)
        return int32_t(train->revenueEstimate);
    const TrainRouteStop* stop = currentStop(train);
    Station* station = stopStation(stop);
    int64_t sum = 0;
    if (station) {
        const std::vector<TrainUnit*> cars = cargoCars(train);
        for (size_t i = 0; i < cars.size(); ++i) {
            int32_t payment = 0;
            if (cars[i]->load && unloadTest(train, int32_t(i)) &&
                TrainCar::unloadAt(cars[i], station, &payment, nullptr, nullptr, true))
                sum += payment;
        }
    }
    const int32_t estimate = saturatingToInt32(double(sum));
    if (refresh) {
        train->revenueEstimate = uint32_t(estimate);
        // Time 0 means "no estimate", so one made at minute 0 is stamped 1.
        train->revenueEstimateTime = std::max(now, 1u);
    }
    return estimate;
}
