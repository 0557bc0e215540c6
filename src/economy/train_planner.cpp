/*
 * Runs the trains of computer companies: measures how much expected cargo they already carry,
 * plans two-stop routes where cargo is least served, buys trains, replans old routes and renews
 * old engines. A pass writes expected and assigned cargo into the station records and derives the
 * fill ratio from the totals; the stop search reads all of these, so measuring has to come before
 * planning. The company planned for is taken from g_plannerCompanyId, and g_routeObserver is saved
 * and restored around route searches. Choosing cargo for a train's next stop stands apart from the
 * pass and works from waiting cargo and prices.
 */
#include "economy/train_planner.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "economy/company_books.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/route_planner.h"
#include "engine/geometry.h"
#include "engine/hooks.h"
#include "engine/random.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "railway/train.h"
#include "world/game_rules.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_tables.h"

// A search that raises it leaves it raised, so the second stop of a route is sought at the ratio
// the first one needed.
float g_fillRatio = 0.0f;

// Ratio 0.5 with 2 assigned of 10 expected wants (0.5 - 0.2) x 10 = 3. A cargo served beyond the
// ratio gives a negative want, which callers skip. The negated test also turns away a value that
// is not a number.
float cargoWant(float fillRatio, float assigned, float expected) {
    if (!(expected > 0.0f)) return 0.0f;
    return (fillRatio - assigned / expected) * expected;
}

// The company's average service becomes the yardstick: cargos served below it still want cars. 8
// carried of 10 expected gives 0.8; 2 of 10 is lifted to 0.5.
float fillRatioFor(float carried, float ownExpected) {
    if (!(ownExpected > 0.0f)) return 0.0f;
    return std::max(carried / ownExpected, 0.5f);
}

int32_t aiCarLimitForYear(int32_t year) {
    return year < 1835 ? 2 : year < 1850 ? 3 : 4;
}

// Own 40, shared 10, 100 single and 50 double cells in 1850: the target is min(46, 50) = 46, x is
// min(9.6, 20) = 9.6, and 9.6 x 220 / 200 + 0.5 = 11.06 gives 11 trains.
int32_t aiTargetTrainCount(float ownExpected, float sharedExpected, int32_t singleTrackCells,
                           int32_t doubleTrackCells, int32_t year, int32_t stationCount) {
    const float target = std::min(1.15f * ownExpected, ownExpected + sharedExpected);
    const double track = (double(singleTrackCells) + 2.0 * double(doubleTrackCells)) / 10.0;
    const double x = std::min((double(target) + 2.0) * 0.2, track);
    // Stopping at 2100 keeps the divisor at 450 or less, so the count falls no further in later
    // years.
    const int32_t years = std::max(std::min(year, 2100) - 1650, 1);
    const double raw = x * 220.0 / years + 0.5;
    // Limited before the cast, because converting a double outside the range of int32_t is
    // undefined.
    int32_t n = raw > 1e9 ? 1000000000 : raw < 0.0 ? 0 : static_cast<int32_t>(raw);
    return std::max({n, 2, stationCount});
}

int32_t chooseEngineType(int32_t classRule) {
    const uint32_t company = g_plannerCompanyId;
    const int32_t year = g_gameState.date.year;
    for (int32_t pass = 0; pass < 3; ++pass) {
        int32_t best = 0;
        int32_t bestScore = 0;
        for (int32_t t = 0; t < kEngineTypes; ++t) {
            const EngineType& e = g_engineTypes[t];
            if (pass == 0 && e.powerKind == 2) continue;
            bool ok = isEngineTypeAvailable(t, company);
            // The last pass accepts a type by its car row's years even if the company cannot buy
            // it. The first year itself is excluded and the last included: 1850 and 1880 allow
            // 1851 to 1880.
            if (!ok && pass == 2) {
                const CarType& car = g_carTypes[e.engineCarRow];
                ok = year > car.firstYear && year <= car.lastYear;
            }
            if (!ok) continue;
            const double value = classRule ? double(e.topSpeed) : double(e.topSpeed) * double(e.power);
            // Drawn only for types that passed the tests above, so changing those tests or their
            // order also changes which random number each type gets. A top speed of 60 with a draw
            // of 110 scores 66.
            const double s = randomRange(80, 120) * 0.01 * value;
            const int32_t score = s >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(s);
            // A tie keeps the lower type, and a type scoring 0 is never chosen, which lets
            // bestScore tell below whether the pass found anything.
            if (score > bestScore) {
                best = t;
                bestScore = score;
            }
        }
        if (bestScore > 0) return best;
    }
    return 0;
}

void aiRankCargo(RankedCargos* ranked, int32_t cargo, double value) {
    const int32_t listed = std::min(ranked->count, 3);
    for (int32_t p = 0; p < listed; ++p) {
        // An equal value goes behind the one already listed, so cargos of the same worth keep the
        // order in which they were added.
        if (ranked->value[p] >= value) continue;
        // Shifts from the end so that nothing is overwritten before it is copied. Starting no
        // higher than 3 keeps a full list within its four places; 6 added to 9, 7, 5 gives 9, 7,
        // 6, 5.
        for (int32_t k = std::min(ranked->count, 3); k > p; --k) {
            ranked->cargo[k] = ranked->cargo[k - 1];
            ranked->value[k] = ranked->value[k - 1];
        }
        ranked->cargo[p] = cargo;
        ranked->value[p] = value;
        ranked->count = std::min(ranked->count + 1, 4);
        return;
    }
    if (ranked->count < 4) {
        ranked->cargo[ranked->count] = cargo;
        ranked->value[ranked->count] = value;
        ++ranked->count;
    }
}

int32_t aiAssignCars(const RankedCargos& ranked, int32_t limit, uint8_t codes[6]) {
    const int32_t n = std::clamp(ranked.count, 0, 4);
    limit = std::clamp(limit, 0, 6);
    int32_t cars[4] = {n > 0 ? limit : 0, 0, 0, 0};
    const double* v = ranked.value;
    for (int32_t j = 1; j < n; ++j)
        for (int32_t twice = 0; twice < 2; ++twice)
            for (int32_t i = 0; i < j; ++i) {
                // Only a cargo with more cars gives one up, so cars[i] is at least 1 here and the
                // divisions hold.
                if (cars[i] <= cars[j]) continue;
                const double now = std::max(v[i] / cars[i], v[j] / (cars[j] + 2));
                const double moved = std::max(v[i] / (cars[i] + 1), v[j] / (cars[j] + 1));
                if (now < moved) --cars[i], ++cars[j];
            }
    // A second cargo holding the whole limit is cut to 2 and the first gets the rest: a limit of 3
    // becomes 1 and 2.
    if (n > 1 && cars[1] == limit) {
        cars[1] = std::min(2, limit);
        // At a limit of 4, a stop served by the first two cargos alone runs three cars; the fourth
        // is kept only when a third or fourth cargo has taken one.
        cars[0] = limit - cars[1];
    } else if (n > 0 && limit == 4 && cars[0] + cars[1] == 4) {
        --cars[0];
    }
    // Codes are written grouped by rank. Entries past the returned count are left untouched, so
    // the caller has to fill them beforehand.
    int32_t count = 0;
    for (int32_t k = 0; k < n; ++k)
        for (int32_t c = 0; c < cars[k] && count < 6; ++c)
            codes[count++] = uint8_t(ranked.cargo[k]);
    return count;
}

namespace {
// What the station's cargos are still worth to the company's trains at distance d.
double stationValue(const Station* s, int32_t d) {
    double value = 0;
    for (int32_t k = 0; k < 44; ++k) {
        const float expected = s->plannerExpected[k];
        if (!(expected > 0.0f)) continue;
        const double w = cargoWant(g_fillRatio, s->plannerAssigned[k], expected);
        if (!(w > 0.0)) continue;
        // Cargos 0 and 1 gain worth with distance and the rest lose it. Both factors are 1 at 20
        // cells; at 60 they are 1.5 and 0.5. Distance 0, as when there is no previous station,
        // leaves the want unweighted.
        const double add = d == 0 ? w : k < 2 ? w * (d + 60) * 0.0125 : w / ((d + 20) * 0.025);
        // Each cargo is cut to a whole number, so a want that comes to less than 1 adds nothing to
        // the station.
        value += std::trunc(add);
    }
    return value;
}

// The route between two stations as the planner accepts it: found, at most 3/8 of it on other
// companies' track and at most twice the distance long.
bool acceptableRoute(uint32_t company, const Station* from, const Station* to, int32_t d) {
    // The observer is global: it gives the search its company and receives the path figures. These
    // have to be read before the caller's observer is put back.
    const RouteObserver saved = g_routeObserver;
    g_routeObserver = RouteObserver{};
    g_routeObserver.company = company;
    const bool found = findRoute(int32_t(from->x), int32_t(from->y), int32_t(to->x), int32_t(to->y));
    const int32_t length = g_routeObserver.pathCells, foreign = g_routeObserver.foreignCells;
    g_routeObserver = saved;
    // The two divisions round separately: a route of 30 cells allows 7 + 3 = 10 foreign cells.
    return found && foreign <= length / 4 + length / 8 && length <= 2 * d;
}
} // namespace

int32_t aiPlanStop(TrainRouteStop* out, const TrainRouteStop* previous, uint32_t mode) {
    const uint32_t company = g_plannerCompanyId;
    if (!out || !getCompany(company)) return 0;
    const Station* p = nullptr;
    // A previous stop that is a waypoint or whose station is gone leaves p null. Distance, reach
    // and route are then not tested, though the stop still counts as a second one and need not be
    // at an owned station.
    if (previous && !(previous->flags & kStopWaypoint)) {
        p = getStation(previous->station);
        if (p && p->deleted) p = nullptr;
    }
    // A previous stop with two or more cars limits the search to stations within 40 cells.
    const bool shortReach = p && previous->carCount != 0 && previous->carCount != 1;
    // In a session whose minimum version is below 9005, deleted stations still take part in the
    // scan.
    const bool skipDeleted = getSessionMinimumVersion() >= 9005;
    uint32_t chosen = 0;
    int32_t chosenD = 0;
    // Each empty scan raises the fill ratio by 1.0 until it reaches 5.0; the round cap only guards
    // against a ratio that is not a number.
    for (int32_t round = 0; round < 8; ++round) {
        double best = 0;
        for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
            const Station* s = getStation(id);
            if (p && id == p->id) continue;
            if (!Station::isOwnedBy(s, company)) continue;
            if (!previous && s->owner != company) continue;
            if (skipDeleted && s->deleted) continue;
            int32_t d = 0;
            if (p) {
                d = distanceInt(int32_t(p->x), int32_t(p->y), int32_t(s->x), int32_t(s->y));
                if (shortReach && d > 40) continue;
            }
            double value = stationValue(s, d);
            // A train id's low bits pick whether shared stations count, as the planner always has.
            if (s->owner != company) value = (mode & 3) == 1 ? value * 0.4 : 0.0;
            // Drawn before the comparison, so a station worth 0 also uses up a draw. Its score of
            // 0 can never beat the starting best of 0.
            const double score = randomRange(75, 125) * value * 0.01;
            if (!(score > best)) continue;
            // The route search comes last so that it runs only for a station that would take the
            // lead. A refused one leaves best unchanged and does not shut out lower scores after
            // it.
            if (p && !acceptableRoute(company, p, s, d)) continue;
            best = score;
            chosen = id;
            chosenD = d;
        }
        if (chosen) break;
        // Starting from 0.5 the scans run at 0.5, 1.5 and so on to 5.5, then the search gives up
        // with out untouched.
        if (!(g_fillRatio < 5.0f)) return 0;
        g_fillRatio += 1.0f;
    }
    if (!chosen) return 0;

    const Station* s = getStation(chosen);
    RankedCargos ranked;
    for (int32_t k = 0; k < 44; ++k) {
        const float expected = s->plannerExpected[k];
        if (!(expected > 0.0f)) continue;
        const double w = cargoWant(g_fillRatio, s->plannerAssigned[k], expected);
        if (!(w > 0.0)) continue;
        const int32_t d = chosenD;
        // Ranks the cargos at the chosen distance. Cargos 0 and 1 rise faster here than in the
        // station's value: at 60 cells the factor is 2, not 1.5.
        aiRankCargo(&ranked, k, d == 0 ? w : k < 2 ? w * (d + 20) * 0.025 : w / ((d + 20) * 0.025));
    }
    TrainRouteStop stop{};
    stop.station = uint16_t(chosen);
    // Slots beyond the assigned cars keep 255, which is outside the cargo codes used here.
    std::fill(std::begin(stop.cargo), std::end(stop.cargo), uint8_t(255));
    stop.carCount = uint8_t(aiAssignCars(ranked, aiCarLimitForYear(g_gameState.date.year), stop.cargo));
    *out = stop;
    return 1;
}

namespace {
// The train's route becomes A then B: run setting 3 between stations more than 80 cells apart, else
// 2; the train waits at B until half its cargo cars are loaded.
void setTwoStopRoute(Train* train, const TrainRouteStop& a, TrainRouteStop b) {
    // Removing from the end spares the remaining stops a change of index.
    while (train->stopCount > 0)
        Train::removeStop(train, int32_t(train->stopCount) - 1);
    const Station* sa = getStation(a.station);
    const Station* sb = getStation(b.station);
    // Exactly 80 cells still gives 2, as does a station that cannot be found.
    train->runSetting =
        sa && sb && distanceInt(int32_t(sa->x), int32_t(sa->y), int32_t(sb->x), int32_t(sb->y)) > 80 ? 3 : 2;
    // Keeps the low six flag bits and replaces the top two. The stop was passed by value, so the
    // caller's copy is unchanged.
    b.flags = uint8_t((b.flags & 0x3f) | (1 << 6));
    Train::insertStop(train, 0, &a, a.station, false, 0, 0);
    Train::insertStop(train, 1, &b, b.station, false, 0, 0);
}
} // namespace

int32_t aiBuyTrain() {
    const uint32_t company = g_plannerCompanyId;
    TrainRouteStop a{}, b{};
    // Both stops are planned before a train is created, so a failed search costs the company
    // nothing.
    if (!aiPlanStop(&a, nullptr, 0)) return 0;
    if (!aiPlanStop(&b, &a, 0)) return 0;
    const int32_t engine = chooseEngineType(1);
    const int32_t id = createTrain(engine, company);
    Train* train = id > 0 ? liveTrain(uint32_t(id)) : nullptr;
    if (!train) return 0;
    train->released = 1;
    setTwoStopRoute(train, a, b);
    return 1;
}

int32_t aiReplanTrainRoute(uint32_t trainId) {
    Train* train = liveTrain(trainId);
    if (!train || !train->onMap) return 0;
    // Without a current company the train's owner plans for the call. Outside a planning pass (a
    // station's removal) the fill ratio the stop search steps up goes back to 0 afterwards: nothing
    // of the call may linger where a saved and resumed game would not have it.
    const uint32_t current = g_plannerCompanyId;
    // A destructor does the restoring so that every return below puts the company back. It is set
    // up before the company is changed, and a ratio of 0 is what marks the call as outside a pass.
    struct Restore {
        uint32_t company;
        bool outsidePass;
        ~Restore() {
            g_plannerCompanyId = company;
            if (outsidePass) g_fillRatio = 0.0f;
        }
    } restore{current, g_fillRatio == 0.0f};
    if (!current) g_plannerCompanyId = train->owner;
    TrainRouteStop a{}, b{};
    // The old route is replaced only after both stops are planned and the train is known to reach
    // the first; any failure before that leaves it as it was. The train id serves as the search
    // mode.
    if (!aiPlanStop(&a, nullptr, trainId) || !aiPlanStop(&b, &a, trainId)) return 0;
    const TrainUnit* lead = leadUnit(train);
    int32_t ax = 0, ay = 0;
    if (!lead || !stopCell(a, &ax, &ay)) return 0;
    const RouteObserver observer = g_routeObserver;
    // A fresh observer with no company set: this search asks only whether the train can get from
    // where it stands to the first stop, not how long or how foreign the way is.
    g_routeObserver = RouteObserver{};
    const bool joined = findRoute(int32_t(lead->x), int32_t(lead->y), ax, ay);
    g_routeObserver = observer;
    if (!joined) return 0;
    setTwoStopRoute(train, a, b);
    return 1;
}

// Recodes cars at the next stop whose cargo has run out there. With one load of a cargo waiting
// and three cars set to it, the first keeps its code and the other two look for something else.
void aiChooseCargoForStop(Train* train) {
    std::vector<TrainRouteStop>& stops = trainStops(train);
    const int32_t n = int32_t(stops.size());
    if (train->nextStop < 0 || train->nextStop >= n) return;
    TrainRouteStop& stop = stops[size_t(train->nextStop)];
    // The last stop is followed by the first, so the route is treated as a loop.
    const TrainRouteStop& following = stops[size_t((train->nextStop + 1) % n)];
    if ((stop.flags & kStopWaypoint) || (following.flags & kStopWaypoint) || stop.carCount == 0) return;
    if (!isLiveRecord(g_stationTable, stop.station)) return;
    const Station* here = getStation(stop.station);
    const Station* there =
        isLiveRecord(g_stationTable, following.station) ? getStation(following.station) : nullptr;
    // What the cars before have already claimed of each cargo waiting here.
    int32_t claimed[kCargoTypeRows] = {};
    const int32_t cars = std::min<int32_t>(stop.carCount, int32_t(std::size(stop.cargo)));
    for (int32_t k = 0; k < cars; ++k) {
        uint8_t& code = stop.cargo[k];
        if (code >= kCargoTypeRows || here->waiting[code] <= claimed[code]) {
            int32_t best = -1, bestPrice = 0;
            for (int32_t c = 0; c < kCargoTypeRows; ++c) {
                if (here->waiting[c] <= claimed[c]) continue;
                // Cargo the following station does not demand ranks at -1, so it is taken only
                // when nothing better priced is left.
                const int32_t price = there && there->demanded[c] ? int32_t(there->priceLevel[c]) : -1;
                if (best < 0 || price > bestPrice) best = c, bestPrice = price; // ties keep the lower cargo
            }
            // With nothing unclaimed the car keeps its old code, and that code still counts as
            // claimed below.
            if (best >= 0) code = uint8_t(best);
        }
        if (code < kCargoTypeRows) ++claimed[code];
    }
}

namespace {
constexpr int kComputerTrainsRule = 12;
// Stands in for a wait factor of 0 before the division that turns it into a car's share, so such a
// train's cars count as half each.
constexpr float kDefaultWaitFactor = 2.0f;
// Purchases and replans each start the pass again; every one adds a train or stamps a train's route
// year, and this bounds them whatever the figures say.
constexpr int32_t kMaxPlanningRounds = 256;

struct PlanningFigures {
    float own = 0, shared = 0; // expected cargo at the stations the company owns, and only shares
    float carried = 0;         // car capacity its trains send
    int32_t trains = 0;        // trains of the company
};

// Steps 1 and 2 of a pass: each of the company's stations gets its expected cargo and the share of
// it the company's trains already carry.
PlanningFigures measureCompanyService(uint32_t company) {
    // Stations have to be measured before trains, because this loop zeroes the assigned figures
    // that the train loop then adds to.
    PlanningFigures f;
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
        Station* s = getStation(id);
        if (s->deleted || !Station::isOwnedBy(s, company)) continue;
        float sum = 0;
        for (int32_t k = 0; k < 44; ++k) {
            s->plannerAssigned[k] = 0.0f;
            // Half of one and a half times the waiting cargo plus the supply rate: 10 waiting with
            // a rate of 5 gives (15 + 5) x 0.5 = 10.
            s->plannerExpected[k] = (float(s->waiting[k]) * 1.5f + s->supplyRate[k]) * 0.5f;
            sum += s->plannerExpected[k];
        }
        // A station merely shared counts at 0.7 of its cargo split by the share count: 30 among 3
        // adds 7. The test for a positive count guards the division.
        if (s->owner == company)
            f.own += sum;
        else if (s->shareCount > 0)
            f.shared += sum * 0.7f / float(s->shareCount);
    }
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        Train* train = getTrain(id);
        if (train->deleted || uint32_t(train->owner) != company) continue;
        // Counted before the stop test, so a train without a usable route still counts toward the
        // number aimed for, though it carries nothing.
        ++f.trains;
        const std::vector<TrainRouteStop>& stops = trainStops(train);
        if (stops.size() < 2) continue;
        // Measuring also resets the running train: supplies go to 100 and the throttle to 85 in
        // each round.
        train->supply[0] = train->supply[1] = train->supply[2] = 100.0f;
        train->throttle = 85.0f;
        if (train->waitFactor == 0.0f) train->waitFactor = kDefaultWaitFactor;
        const float share = 1.0f / train->waitFactor;
        for (const TrainRouteStop& stop : stops) {
            if (stop.flags & kStopWaypoint) continue;
            if (!isLiveRecord(g_stationTable, stop.station)) continue;
            Station* s = getStation(stop.station);
            const int32_t cars = std::min<int32_t>(stop.carCount, int32_t(std::size(stop.cargo)));
            for (int32_t c = 0; c < cars; ++c)
                if (stop.cargo[c] < 44) s->plannerAssigned[stop.cargo[c]] += share;
            // Three cars at a wait factor of 2 add 1.5.
            f.carried += float(stop.carCount) * share;
        }
    }
    return f;
}

// The first of the company's trains whose route was last changed seven or more years ago; 0 for none.
uint32_t trainDueForReplan(uint32_t company, int32_t year) {
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        const Train* train = getTrain(id);
        if (!train->deleted && uint32_t(train->owner) == company &&
            year - int32_t(train->routeChangeYear) >= 7)
            return id;
    }
    return 0;
}
} // namespace

void planComputerTrains() {
    const uint32_t company = g_plannerCompanyId;
    if (!getCompany(company)) return;
    const int32_t year = g_gameState.date.year;
    for (int32_t round = 0; round < kMaxPlanningRounds; ++round) {
        const PlanningFigures f = measureCompanyService(company);
        // With nothing expected at its own stations the company skips the yearly engine review
        // too, and the review year stays open for a later pass.
        if (!(f.own > 0.0f)) {
            g_fillRatio = 0.0f;
            return;
        }
        g_fillRatio = fillRatioFor(f.carried, f.own);
        Company* c = getCompany(company);
        const int32_t n = aiTargetTrainCount(f.own, f.shared, c->singleTrackCells, c->doubleTrackCells, year,
                                             int32_t(c->stationCount));
        // A purchase starts a new round so that the new train's cars enter the figures before the
        // next decision. A failed one falls through to the route review.
        if (scenarioRule(kComputerTrainsRule) && f.trains < n && aiBuyTrain()) continue;
        c = getCompany(company);
        if (c->routeReviewYear != year) {
            if (const uint32_t due = trainDueForReplan(company, year)) {
                // Stamped before the replan so that a train whose replan fails is not found again;
                // otherwise the rounds would be spent on it.
                getTrain(due)->routeChangeYear = uint16_t(year);
                aiReplanTrainRoute(due);
                continue;
            }
            // Reached once no train is due. Until then each round handles one, so several due
            // trains are replanned in the same pass.
            c->routeReviewYear = uint16_t(year);
        }
        break;
    }
    Company* c = getCompany(company);
    if (c->engineReviewYear != year) {
        // Stamped before the loop, so engines left over when the cash runs low wait until the next
        // year.
        c->engineReviewYear = uint16_t(year);
        for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
            Train* train = getTrain(id);
            if (train->deleted || uint32_t(train->owner) != company) continue;
            // An engine from 1850 is kept in 1875 and comes up for renewal in 1876.
            if (year - int32_t(train->serviceYear) <= 25) continue;
            // Tested again before each replacement, since the ones before may have lowered the
            // cash.
            if (getCompany(company)->balance[kCashItem] < -100000.0) break;
            // A result of 0 leaves the old engine in place.
            if (const int32_t engine = chooseEngineType(1)) Train::replaceEngine(train, engine, false);
        }
    }
    // Must return to 0 here, because aiReplanTrainRoute reads any other value as a pass still
    // under way and would not clear the ratio after itself.
    g_fillRatio = 0.0f;
}
