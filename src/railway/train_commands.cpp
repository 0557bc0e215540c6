/*
 * Carries out players' orders about trains and gives the train windows their texts and checks. A
 * command record meets two tests: the FromPeer functions look at the record alone, and the handler
 * repeats that test and adds those that need the world, such as a live train, a stop in range and
 * the scenario's rights. Past them the handler calls Train's methods, which change the route, the
 * engine or the run settings. Edits to stops and cars end in refreshConsistView or its two parts,
 * so the car lists are carried along the route before the detail screen redraws.
 */
#include "railway/train_commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/format.h"
#include "engine/language.h"
#include "engine/sound.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_arrival.h"
#include "railway/train_incidents.h"
#include "railway/train_movement.h"
#include "railway/train_performance.h"
#include "world/command_rows.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/production_table.h"
#include "world/rolling_stock.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

namespace {

// Marks an empty slot in a stop's six-slot car list; slots with this code are not counted as cars.
constexpr uint8_t kNoCar = 255;
// As the stop field of a SetStopCargo record, this gives the same car list to the whole route.
constexpr uint8_t kEveryStop = 255;
constexpr uint8_t kSpecialCargo = 17;

bool cargoCodeOk(uint8_t code) {
    return code < kCargoKinds || code == kNoCar;
}

// A name without a sound entry plays nothing and is not an error.
void playNamedSound(const char* name, uint8_t volume) {
    if (const SoundEntry* entry = findSoundEntry(name)) playSound(entry, 0, volume, -1, 0);
}

// The hook may be unset; then no train counts as shown and nothing is redrawn.
bool shownInDetailScreen(const Train* train) {
    const auto shows = g_worldScreenHooks.showsTrainInDetail;
    return shows && shows(uint32_t(train->id));
}

// A route command changed this train: the detail screen showing it redraws its stops and cars, on
// this machine only.
void routeChangedOnScreen(uint16_t trainId) {
    // The train is looked up by id, so a train that is gone is skipped.
    const Train* train = liveTrain(trainId);
    if (train && shownInDetailScreen(train)) trainRouteChanged(trainStops(train).empty());
}

// The index is unsigned, so one comparison is enough; an empty route refuses every index.
bool stopIndexOk(const Train* train, uint8_t index) {
    return index < trainStops(train).size();
}

// Walks the behind links from the first unit. The counter ends the walk after at most count + 1
// units, should the links form a ring. The link is read after the callback returns, so the
// callback must not free its unit.
template <typename Each> void forEachUnit(const Train* train, Each each) {
    for (uint32_t u = train->firstUnit, n = 0;
         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; u = getTrainCar(u)->behind, ++n)
        each(getTrainCar(u));
}

// ---- The handlers: each checks its record whole before it changes anything ----

bool buyTrainFromPeer(const BuyTrainCommand& c) {
    // The company travels as a signed byte; zero and negative values are refused here, before the
    // handler casts it to an unsigned id.
    return isEngineTypeRow(c.engineType) && c.company > 0;
}
void buyTrain(const BuyTrainCommand& c) {
    if (!buyTrainFromPeer(c) || !trainPurchaseAllowed() || !isLiveRecord(g_companyTable, uint32_t(c.company)))
        return;
    if (!getCompanyRecord(uint32_t(c.company))->active ||
        !isEngineTypeAvailable(c.engineType, uint32_t(c.company)))
        return;
    // Tested before createTrain, so a dead route source refuses the purchase instead of leaving a
    // train without the route asked for.
    if (c.routeSource != 0 && !liveTrain(c.routeSource)) return;
    const int32_t id = createTrain(c.engineType, uint32_t(c.company));
    if (id <= 0) return;
    // Also called with source 0, when it builds a default route.
    Train::copyRouteFrom(getTrain(uint32_t(id)), c.routeSource);
    // The local player's new train is selected and shown in the detail screen, on his machine only.
    if (isLocalPlayersCompany(c.company)) {
        g_selectedTrainId = id;
        showNewTrain(uint32_t(id), g_engineTypes[c.engineType].powerKind);
    }
}

void setNextStop(const SetNextStopCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train || !stopIndexOk(train, c.stop)) return;
    Train::setNextStop(train, c.stop, true);
    if (isLocalPlayersTrain(train) && shownInDetailScreen(train)) playNamedSound("nexts61m.raw", 100);
    routeChangedOnScreen(c.train);
}

bool stopOptionFromPeer(uint8_t value) {
    return value <= 3;
}
bool stopOptionHighFromPeer(const SetStopOptionHighCommand& c) {
    return stopOptionFromPeer(c.value);
}
bool stopOptionMidFromPeer(const SetStopOptionMidCommand& c) {
    return stopOptionFromPeer(c.value);
}
void setStopOptionHigh(const SetStopOptionHighCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train || routeLocked() || !stopIndexOk(train, c.stop) || !stopOptionFromPeer(c.value)) return;
    Train::setStopOptionHigh(train, c.stop, c.value);
    Train::refreshConsistView(train);
}
// Unlike the high option, this one does not ask routeLocked.
void setStopOptionMid(const SetStopOptionMidCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train || !stopIndexOk(train, c.stop) || !stopOptionFromPeer(c.value)) return;
    Train::setStopOptionMid(train, c.stop, c.value);
    Train::refreshConsistView(train);
}

bool stopCargoFromPeer(const SetStopCargoCommand& c) {
    return std::all_of(std::begin(c.cargo), std::end(c.cargo), cargoCodeOk);
}
void setStopCargo(const SetStopCargoCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train || routeLocked() || !stopCargoFromPeer(c) ||
        (c.stop != kEveryStop && !stopIndexOk(train, c.stop)))
        return;
    std::vector<TrainRouteStop>& stops = trainStops(train);
    // The next stop is copied before the loop writes over it, so the two states can be compared
    // afterwards. Without a next stop an empty one stands in.
    const TrainRouteStop* next = Train::routeStop(train, train->nextStop);
    const TrainRouteStop before = next ? *next : TrainRouteStop{};
    // Counts the slots in use: codes 0, 0, 5, 255, 255, 255 give 3 cars.
    const uint8_t cars = uint8_t(
        std::count_if(std::begin(c.cargo), std::end(c.cargo), [](uint8_t code) { return code != kNoCar; }));
    for (size_t i = 0; i < stops.size(); ++i) {
        if (c.stop != kEveryStop && i != c.stop) continue;
        stops[i].carCount = cars;
        std::memcpy(stops[i].cargo, c.cargo, sizeof c.cargo);
    }
    next = Train::routeStop(train, train->nextStop);
    // A halted train whose next stop really changed starts its arrival again with the new car
    // list. An identical list leaves the halt and its restart time alone.
    if (next && Train::isHalted(train) && std::memcmp(&before, next, sizeof before) != 0) {
        train->restartTime = 0;
        Train::arriveAtStation(train);
    }
    // The id is looked up again after the arrival work; if the train is no longer live, the
    // refresh is skipped.
    if ((train = liveTrain(c.train))) Train::refreshConsistView(train);
}

// Bit 0 of the flags word marks a waypoint, bits 1-15 are its cell's x.
bool insertStopFromPeer(const InsertStopCommand& c) {
    return c.position <= kMaxTrainStops;
}
void insertStop(const InsertStopCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train || !insertStopFromPeer(c)) return;
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    // A position equal to the number of stops appends. A full route refuses the insertion wherever
    // it would go.
    if (c.position > stops.size() || int32_t(stops.size()) >= kMaxTrainStops) return;
    // Flags 101 (binary 1100101) mean a waypoint with x = 50; flags 0 mean a station stop, and the
    // cell fields are ignored.
    const bool waypoint = c.flags & 1;
    const uint16_t x = uint16_t(c.flags >> 1), y = c.cellY;
    if (waypoint) {
        // A waypoint needs a cell on the map, while a station stop needs a live station not marked
        // deleted.
        if (!cellAt(x, y)) return;
    } else if (!isLiveRecord(g_stationTable, c.station) || getStation(c.station)->deleted) {
        return;
    }
    // The new stop comes without a car list of its own (null template), so propagateConsist runs
    // after a successful insertion; it works only in special-cargo scenarios.
    if (Train::insertStop(train, c.position, nullptr, waypoint ? 0 : c.station, waypoint, waypoint ? x : 0,
                          waypoint ? y : 0))
        Train::propagateConsist(train);
    routeChangedOnScreen(c.train);
}

void removeStop(const RemoveStopCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train || !stopIndexOk(train, c.stop)) return;
    Train::removeStop(train, c.stop);
    Train::refreshConsistView(train);
}

void deleteTrainCommand(const DeleteTrainCommand& c) {
    const Train* train = liveTrain(c.train);
    if (!train || !trainChangesAllowed()) return;
    deleteTrain(c.train);
}

bool replaceEngineFromPeer(const ReplaceEngineCommand& c) {
    return isEngineTypeRow(c.engineType);
}
void replaceEngine(const ReplaceEngineCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train || !trainChangesAllowed() || !replaceEngineFromPeer(c) ||
        !isEngineTypeAvailable(c.engineType, uint32_t(train->owner)))
        return;
    // The last argument makes a player's replacement a paid one.
    Train::replaceEngine(train, c.engineType, false);
}

// Four run settings, each with its text (runSettingText).
bool runSettingFromPeer(const SetRunSettingCommand& c) {
    return c.setting <= 3;
}
void setRunSetting(const SetRunSettingCommand& c) {
    Train* train = liveTrain(c.train);
    if (train && runSettingFromPeer(c)) Train::applyRunSetting(train, c.setting);
}

bool throttleFromPeer(const SetRunSettingGateCommand& c) {
    return c.value <= 100;
}
// The value is a percentage; above 100 the record is refused, not clamped.
void setThrottle(const SetRunSettingGateCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train || !runSettingAllowed() || !throttleFromPeer(c)) return;
    Train::setRunSettingGate(train, float(c.value));
    markRecord(RecordKind::TrainRunSetting, c.train);
}

// Releases a bought train for service: its engine may now be placed on the map.
void releaseTrain(const ReleaseTrainCommand& c) {
    Train* train = liveTrain(c.train);
    if (!train) return;
    // The move clock starts at the minute of release, not at the purchase.
    train->lastMoveTime = int32_t(g_gameState.minuteCounter);
    train->released = 1;
    // The route buffer is shared state: it is filled here, alike on every machine, not by the window
    // that sent the release.
    Train::copyRouteToBuffer(train);
}

// Builds the row of a command whose actor is a train. The offset tells where the train id lies in
// the packed payload, and payloads without a check of their own get anyFromPeer.
template <typename Payload, void (*Run)(const Payload&),
          bool (*Accept)(const Payload&) = anyFromPeer<Payload>>
constexpr CommandRow trainRow() {
    return commandRow<Payload, Run, Accept>(CommandActor::Train, offsetof(Payload, train));
}

// Buying is the one row with a company as its actor, since the train does not exist yet.
constexpr CommandRow kRows[] = {
    commandRow<BuyTrainCommand, buyTrain, buyTrainFromPeer>(CommandActor::Company,
                                                            offsetof(BuyTrainCommand, company)),
    trainRow<SetNextStopCommand, setNextStop>(),
    trainRow<SetStopOptionHighCommand, setStopOptionHigh, stopOptionHighFromPeer>(),
    trainRow<SetStopCargoCommand, setStopCargo, stopCargoFromPeer>(),
    trainRow<InsertStopCommand, insertStop, insertStopFromPeer>(),
    trainRow<RemoveStopCommand, removeStop>(),
    trainRow<DeleteTrainCommand, deleteTrainCommand>(),
    trainRow<ReplaceEngineCommand, replaceEngine, replaceEngineFromPeer>(),
    trainRow<SetRunSettingCommand, setRunSetting, runSettingFromPeer>(),
    trainRow<SetRunSettingGateCommand, setThrottle, throttleFromPeer>(),
    trainRow<ReleaseTrainCommand, releaseTrain>(),
    trainRow<SetStopOptionMidCommand, setStopOptionMid, stopOptionMidFromPeer>(),
};

// ---- Engine replacement ----

// Moves the units from `first` to the train's last one in front of the train's first unit.
void moveTailToFront(Train* train, uint32_t first) {
    // With units A B E T and first = E, the result is E T A B; the order inside both parts stays.
    TrainUnit* head = getTrainCar(first);
    // Nothing to move when the unit already leads the train or has no unit ahead of it.
    if (first == train->firstUnit || !head->ahead) return;
    const uint32_t oldFirst = train->firstUnit, oldLast = head->ahead, tail = train->lastUnit;
    // The chain is cut in front of the moved part and its tail joined to the old first unit. The
    // four ends were read beforehand, because these writes destroy the links they came from.
    getTrainCar(oldLast)->behind = 0;
    head->ahead = 0;
    getTrainCar(tail)->behind = uint16_t(oldFirst);
    getTrainCar(oldFirst)->ahead = uint16_t(tail);
    train->firstUnit = first;
    train->lastUnit = oldLast;
}

} // namespace

std::span<const CommandRow> trainCommandRows() {
    return kRows;
}

bool isLocalPlayersCompany(int32_t company) {
    // A player without a company of his own (nobody seated, or a world started without the set-up
    // screen's seats) acts for the company the screens show.
    const PlayerRecord* local = getLocalPlayerRecord();
    // The test above 0 keeps company 0 from matching when no company is shown.
    if (!local || local->company == 0) return company > 0 && company == g_currentCompanyId;
    return company > 0 && local->company == uint32_t(company);
}

bool isLocalPlayersTrain(const Train* train) {
    return isLocalPlayersCompany(train->owner);
}

// Books the money, takes the train off the map, removes the old engine and tender, builds the new
// ones at the rear and turns them to the front, then puts the engine back in its old slot. The
// order matters: position and halt reason must be read before removeFromMap and setState change
// them.
void Train::replaceEngine(Train* train, int32_t engineType, bool freeOfCharge) {
    if (!isEngineTypeRow(engineType)) return;
    const uint32_t id = uint32_t(train->id);
    const EngineType& engine = g_engineTypes[size_t(engineType)];
    // Age is counted from this year, so the incident chance and the age shown start anew with the
    // engine.
    train->serviceYear = g_gameState.date.year;
    if (CompanyRecord* company = isLiveRecord(g_companyTable, uint32_t(train->owner))
                                     ? getCompanyRecord(uint32_t(train->owner))
                                     : nullptr) {
        // The old purchase value leaves the trains item before the new one replaces it in the
        // record.
        companyBookToAccount(company, kTrainsItem, -double(train->purchaseValue), kTrainUpkeepLine);
        // The price times two effect factors, cut to whole units: 1001 with factors 0.75 and 1.25
        // gives 938.4375, booked as 938. A negative result becomes 0 before the unsigned cast.
        const double value =
            std::trunc(double(getEffectFactor(kEffectPowerKindCost + engine.powerKind, company->id, 0,
                                              train->territory)) *
                       double(getEffectFactor(kEffectTrainPurchase, company->id, 0, train->territory)) *
                       double(engine.price));
        train->purchaseValue = uint32_t(std::max(0, saturatingToInt32(value)));
        companyMoveCash(company, kTrainsItem, double(train->purchaseValue));
        // A free replacement keeps its purchase value on the record; the same sum is booked once
        // more, on the cash item.
        if (freeOfCharge) companyMoveCash(company, kCashItem, double(train->purchaseValue));
    }
    // The distance run with the old engine must not count towards the new one's incident roll.
    train->cellsThisMonth = 0;
    TrainUnit* lead = leadUnit(train);
    const bool placed = lead && lead->onMap && lead->slot >= 0;
    const int32_t keptX = placed ? lead->x : -1, keptY = placed ? lead->y : -1,
                  keptSlot = placed ? lead->slot : -1;
    // setState overwrites the halt reason, so the old one is saved and handed on as the pending
    // reason.
    const uint8_t reasonBefore = train->haltReason;
    Train::setState(train, 1, 1, kHaltBlocked);
    Train::removeFromMap(train);
    train->pendingHaltReason = reasonBefore;

    // The leading engine and tender go; the cars stay.
    for (int32_t n = 0; n < 2 && isLiveRecord(g_trainUnitTable, train->firstUnit); ++n) {
        const TrainUnit* unit = getTrainCar(train->firstUnit);
        // A unit with an invalid car type counts as a plain car, which ends the loop and keeps the
        // unit.
        const uint8_t kind = isCarTypeRow(unit->carType) ? g_carTypes[unit->carType].kind : kCarKindCar;
        if (kind != kCarKindEngine && kind != kCarKindTender) break;
        // Removal unlinks the unit, so firstUnit already names the next candidate on the second
        // pass.
        removeTrainUnit(train, train->firstUnit);
    }
    train->supply[0] = train->supply[1] = train->supply[2] = 100.0f;

    const uint32_t engineUnit = TrainCar::init(id, engine.engineCarRow, -1, 0);
    // The train pointer is fetched again by id after calls that create units, rather than kept
    // across them.
    train = getTrain(id);
    // If no engine unit could be made, the tender, the reordering and the placing are all skipped.
    if (engineUnit) {
        // The tender is made right after the engine, so both form one tail that moves to the front
        // together.
        if (engine.hasTender) TrainCar::init(id, engine.tenderCarRow, -1, 0);
        train = getTrain(id);
        moveTailToFront(train, engineUnit);
    }
    sumTrainWeights(train);
    const RoutePath& path = trainPath(train);
    // The old slot is reused only while the path is still allocated and long enough to contain it;
    // otherwise the engine stays unplaced here.
    if (placed && engineUnit && path.allocated && keptSlot < path.capacity) {
        TrainUnit* unit = getTrainCar(engineUnit);
        unit->slot = int16_t(keptSlot);
        TrainCar::advance(unit, keptX, keptY, keptSlot);
        train = getTrain(id);
    }
    // Route and electric flag are worked out again once the new engine leads the train.
    Train::validateRoute(train);
    Train::recomputeElectricFlag(train);
    markRecord(RecordKind::Train, id);
}

void Train::copyRouteFrom(Train* train, uint32_t source) {
    // A source of 0, the train itself or a dead train falls through to the default route below.
    if (const Train* from = source != 0 && source != uint32_t(train->id) ? liveTrain(source) : nullptr) {
        // Copied by value, so the insertions cannot disturb the list being read.
        const std::vector<TrainRouteStop> stops = trainStops(from);
        for (size_t i = 0; i < stops.size(); ++i)
            Train::insertStop(train, int32_t(i), &stops[i], 0, false, 0, 0);
        return;
    }
    const CompanyRecord* owner = isLiveRecord(g_companyTable, uint32_t(train->owner))
                                     ? getCompanyRecord(uint32_t(train->owner))
                                     : nullptr;
    // The owner's first two stations, 0 where there is none; the table's first two live ids serve
    // an owner without any.
    const int32_t own[2] = {owner ? companyNthStation(owner, 1) : 0, owner ? companyNthStation(owner, 2) : 0};
    uint32_t table[2] = {0, 0};
    if (g_stationTable) {
        table[0] = g_stationTable->firstId();
        table[1] = table[0] ? g_stationTable->nextId(table[0]) : 0;
    }
    TrainRouteStop stop{};
    stop.carCount = 2;
    std::memset(stop.cargo, kNoCar, sizeof stop.cargo);
    // The first era is the normal cargo set: its passengers, since a flexible car (38) takes only the
    // alternative set's kinds and would never load there.
    stop.cargo[0] = stop.cargo[1] = currentEra() == 0 ? 0 : 38;
    // An owner with exactly one station gets a single stop there, not a second one at somebody
    // else's station. With no station of his own, the table's first two are used, as far as they
    // exist.
    const int32_t stopsWanted = own[0] != 0 && own[1] == 0 ? 1 : 2;
    for (int32_t i = 0; i < stopsWanted; ++i) {
        stop.station = uint16_t(own[0] != 0 ? uint32_t(own[i]) : table[i]);
        if (stop.station == 0) break;
        Train::insertStop(train, i, &stop, 0, false, 0, 0);
    }
}

void Train::copyRouteToBuffer(const Train* train) {
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    // A route of fewer than two stops leaves the buffer's earlier content in place.
    if (stops.size() < 2) return;
    // Stops beyond the buffer's length are dropped, and the count stored is that of the stops
    // copied.
    const size_t n = std::min<size_t>(stops.size(), std::size(g_gameState.routeBuffer));
    std::memcpy(g_gameState.routeBuffer, stops.data(), n * sizeof(TrainRouteStop));
    g_gameState.routeBufferCount = uint8_t(n);
}

// Run by command 28's executor (and the other stop commands') on every machine, not by the window that
// sends it: the window's call would come before the command runs.
void Train::refreshConsistView(Train* train) {
    propagateConsist(train);
    routeChangedOnScreen(uint16_t(train->id));
}

// In special-cargo scenarios, makes cars stay the same from stop to stop except where the special
// cargo is handled. The list starts as the cars now in the train and is passed along the route
// from the next stop on.
void Train::propagateConsist(Train* train) {
    if (!g_scenario.specialCargo) return;
    std::vector<TrainRouteStop>& stops = trainStops(train);
    const int32_t count = int32_t(stops.size());
    // Also ends here for an empty route, before the modulo by count below.
    if (train->nextStop < 0 || train->nextStop >= count) return;
    uint8_t carried[6];
    std::memset(carried, kNoCar, sizeof carried);
    uint8_t carriedCount = 0;
    // Only plain cars are noted, without engines, tenders and the like, and at most six, the size
    // of a stop's list.
    forEachUnit(train, [&](const TrainUnit* unit) {
        if (!isCarTypeRow(unit->carType) || g_carTypes[unit->carType].kind != kCarKindCar ||
            carriedCount >= 6)
            return;
        carried[carriedCount++] = g_carTypes[unit->carType].cargo;
    });
    for (int32_t k = 0; k < count; ++k) {
        // Goes once round the route: with 4 stops and next stop 2 the order is 2, 3, 0, 1.
        TrainRouteStop& stop = stops[size_t((train->nextStop + k) % count)];
        const Station* station = !(stop.flags & kStopWaypoint) && isLiveRecord(g_stationTable, stop.station)
                                     ? getStation(stop.station)
                                     : nullptr;
        // A station that demands or supplies the special cargo keeps its own list, which becomes
        // the one carried on. Other stops, waypoints included, are overwritten with the carried
        // list.
        if (station && (station->demanded[kSpecialCargo] || station->supplied[kSpecialCargo])) {
            carriedCount = stop.carCount;
            std::memcpy(carried, stop.cargo, sizeof carried);
        } else {
            stop.carCount = carriedCount;
            std::memcpy(stop.cargo, carried, sizeof carried);
        }
    }
}

// Appends at most one reason in brackets, the first that holds: incidents come before halts, and
// halts before a missing route or low supplies. A train with nothing to report adds no text.
void Train::statusText(const Train* train, std::string& text) {
    const int32_t engine = trainEngineType(train);
    // The third supply is looked at for steam engines only.
    const bool steam = engine >= 0 && g_engineTypes[size_t(engine)].powerKind == 0;
    int32_t number = 0;
    if (train->crashed)
        number = 2229;
    else if (train->robbed)
        number = 2230;
    else if (train->brokenDown)
        number = 2231;
    else if (train->flags & kTrainOffTheWire)
        number = 2232;
    else if (train->runSetting == 0)
        number = 1169 + kHaltStopped;
    else if (train->state == 1 && train->haltReason <= 9)
        number = 1169 + train->haltReason;
    else if (train->noRoute)
        number = 2233;
    else if (steam && !(train->supply[2] > 1.0f))
        number = 2234;
    else if (!(train->supply[1] > 1.0f))
        number = 2235;
    else if (!(train->supply[0] > 1.0f))
        number = 2236;
    if (number) text += formatMessage(" (%1)", getText(number));
}

void Train::formatInfoLines(const Train* train, std::string& text) {
    const std::string separator = getText(1);
    // The name may fill its field without a final zero, so the length is bounded. Names of one
    // character or none give way to the train's number.
    const size_t nameLength = strnlen(train->name, sizeof train->name);
    const std::string number = std::to_string(Train::indexAmongCompanyTrains(train) + 1);
    text +=
        nameLength > 1 ? std::string(train->name, nameLength) : formatMessage(getText(200), number.c_str());
    Train::statusText(train, text);
    text += separator;

    const uint16_t station = Train::nextStopStation(train);
    if (station && isLiveRecord(g_stationTable, station)) {
        // A halted train shows the station where it arrived; a moving one its next stop and its
        // speed.
        if (Train::isHalted(train) && isLiveRecord(g_stationTable, train->stationAtArrival)) {
            text += formatMessage(getText(2688), getStation(train->stationAtArrival)->name);
        } else {
            // Speed is fixed point with 16 fraction bits: 3932160 shows as 60. Negative speed
            // shows as 0.
            const std::string speed = std::to_string(std::max(0, int32_t(train->speed)) / 65536);
            text += formatMessage(getText(235), getStation(station)->name,
                                  formatMessage(getText(203), speed.c_str()).c_str());
        }
    } else {
        text += getText(236);
    }
    std::string amount;
    if (!g_scenario.hideRevenueEstimates) {
        // Worked out afresh without refresh, which stores nothing: a window on one machine must not
        // change the shared train record.
        const int32_t estimate = trainRevenueEstimate(const_cast<Train*>(train), false);
        text += separator + formatMessage(getText(205), formatMoney(amount, 2, double(estimate), 40).c_str());
    }
    // The string is used again for the next amount, so the estimate is cleared out first.
    amount.clear();
    text +=
        separator + formatMessage(getText(2701),
                                  formatMoney(amount, 2, double(int32_t(train->runningResult)), 40).c_str());
    const int32_t age = g_gameState.date.year - train->serviceYear;
    if (!g_scenario.hideTrainAges) {
        const std::string years = std::to_string(age);
        text +=
            separator + (age < 1 ? std::string(getText(237)) : formatMessage(getText(238), years.c_str()));
    }
    const int32_t engine = trainEngineType(train);
    // The distance comes from the engine type and the throttle, not from the cells actually run
    // this month. Without an engine it is 0, and so is the chance.
    const int32_t cells =
        engine >= 0 ? engineValueScaled(engine, uint32_t(train->owner), train->throttle) : 0;
    std::string chance;
    // Uses rollForIncident's own formula with the first-year test on, so a train in its first
    // service year shows 0.
    formatNumber(chance, 5, double(incidentChance(train, cells, true)), 40, false);
    text += separator + formatMessage(getText(g_scenario.hideTrainAges ? 3411 : 2702), chance.c_str());
}

bool trainPurchaseAllowed() {
    // This rule grants a right, while the fields behind the next three functions forbid, so there
    // zero means allowed.
    return scenarioRule(kBuyTrainsRule);
}
bool trainChangesAllowed() {
    return g_scenario.trainChangeForbidden == 0;
}
bool runSettingAllowed() {
    return g_scenario.runSettingForbidden == 0;
}
bool routeLocked() {
    return g_scenario.routeLock != 0;
}

bool checkTrainAction(const Train* train, bool confirm) {
    if (!trainChangesAllowed()) {
        showMessageBox(getText(23), 0);
        return false;
    }
    // The index picks the text: a robbed train gives 2, so text 2239 when confirming and 2242 in
    // the plain form.
    const int32_t incident = train->crashed ? 0 : train->brokenDown ? 1 : train->robbed ? 2 : -1;
    if (incident >= 0) {
        showMessageBox(getText((confirm ? 2237 : 2240) + incident), 0);
        return false;
    }
    // Any answer but yes (1) refuses the action.
    return !confirm || askYesNo(getText(356), nullptr, 0, 0) == 1;
}
