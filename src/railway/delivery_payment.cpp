// What a load earns where it is unloaded, and what becomes of it. Every product is cut to an integer
// through the saturating conversion; the distance factor stays in floating point.
#include "railway/delivery_payment.h"
#include "railway/railway_calls.h"
#include "railway/railway_economy_hooks.h"

#include <algorithm>
#include <cmath>

#include "engine/hooks.h"
#include "engine/random.h"
#include "railway/cargo_load.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "world/game_rules.h"
#include "world/net_session.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/sim_math.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

int32_t cut(double value) {
    return saturatingToInt32(value);
}

Station* liveStation(uint32_t id) {
    return isLiveRecord(g_stationTable, id) ? getStation(id) : nullptr;
}

// The train whose unit carries the load; null when the load is not aboard.
const Train* carrierOf(const CargoLoad* load) {
    if (!isLiveRecord(g_trainUnitTable, load->trainUnit)) return nullptr;
    const uint32_t train = getTrainCar(load->trainUnit)->train;
    return isLiveRecord(g_trainTable, train) ? getTrain(train) : nullptr;
}

// The company of the train whose unit carries the load; null when the load is not aboard.
CompanyRecord* payerOf(const CargoLoad* load) {
    const Train* train = carrierOf(load);
    if (!train) return nullptr;
    const int32_t owner = train->owner;
    return owner > 0 && isLiveRecord(g_companyTable, uint32_t(owner)) ? getCompanyRecord(uint32_t(owner))
                                                                      : nullptr;
}

int32_t houseUnits(int32_t kind) {
    return kind == 18 ? 1 : kind == 39 ? 2 : 0;
}

// The distance factor's divisor in 1771, the last year it is positive.
constexpr double kEarliestDistanceDivisor = 0.5;

} // namespace

double deliveryDistanceFactor(double weight, int32_t dist, int32_t year) {
    const int32_t y = std::min(year, 2000);
    // The divisor falls by a half a year going back and is 0.5 in 1771; earlier it would reach 0 (an
    // endless factor) or turn negative (negative pay), so those years keep 1771's.
    const double divisor = std::max(kEarliestDistanceDivisor, (y - 1800) * 0.5 + 15.0);
    return (1.0 - weight) + weight * (dist * 1.4) / divisor;
}

double revenueSettingFactor(bool human, double computerFactor) {
    const int32_t low = std::clamp<int32_t>(g_gameSetup.percentages[0], 0, 10);
    const int32_t high = std::clamp<int32_t>(g_gameSetup.percentages[1], 0, 10);
    static constexpr double kS[11] = {1.55, 1.60, 1.65, 1.70, 1.75, 1.80, 2.0, 2.2, 2.4, 2.6, 2.8};
    const double r = 0.75 + 0.05 * low;
    return human ? r : r * (1.0 - computerFactor) + kS[high] * computerFactor;
}

int32_t softCapPayment(int32_t payment) {
    for (const int32_t cap : {80000, 120000, 180000, 250000}) {
        if (payment <= cap) break;
        payment -= (payment - cap) >> 2;
    }
    return payment;
}

int32_t Station::payDelivery(Station* dest, uint32_t loadId, int32_t* outPayment, int32_t* outPaid,
                             uint32_t* outAcceptor, bool estimateOnly) {
    int32_t payment = 0, paid = 0;
    uint32_t acceptor = 0;
    CargoLoad* load = liveCargoLoad(loadId);
    auto answer = [&](int32_t bonus) {
        if (outPayment) *outPayment = payment;
        if (outPaid) *outPaid = paid;
        if (outAcceptor) *outAcceptor = acceptor;
        return bonus;
    };
    if (!dest || !load || !isCargoTypeRow(load->cargo)) return answer(0);

    const int32_t c = load->cargo;
    const CargoType& type = g_cargoTypes[c];
    Station* origin = liveStation(load->originStation);
    CompanyRecord* payer = payerOf(load);
    const bool human = payer && companyIsHumanControlled(payer);
    const double k = payer ? double(payer->computerFactor) : 0.0;
    const uint32_t payerId = payer ? payer->id : 0;
    const int32_t year = g_gameState.date.year;
    const uint32_t now = g_gameState.minuteCounter;
    Building* source = isLiveRecord(g_buildingTable, load->building) ? getBuilding(load->building) : nullptr;

    // 1, 2: distance between the anchors and the distance factor.
    int32_t dist = 0;
    if (origin) {
        const double dx = double(origin->x) - double(dest->x), dy = double(origin->y) - double(dest->y);
        dist = cut(std::sqrt(dx * dx + dy * dy));
    }
    const double f = deliveryDistanceFactor(type.distanceWeight, dist, year);
    const bool backToOrigin = origin == dest;

    // 3 to 5: who takes it and the base payment.
    bool accepted = false;
    if (!(human && backToOrigin)) {
        const double level = demandPriceOn() ? 0.5 + 0.1 * dest->priceLevel[c] : 1.0;
        if (dest->demanded[c]) {
            const int32_t links = std::max(int32_t(dest->linkCount), 0);
            const int32_t start = links > 0 ? hashedRandomRange(loadId, 0, links - 1) : 0;
            int32_t houses = 0;
            double best = 9999.0;
            for (int32_t i = 0; i < links; ++i) {
                const uint32_t bid = Station::nthLinkedBuilding(dest, (start + i) % links, nullptr);
                if (!isLiveRecord(g_buildingTable, bid)) continue;
                const Building* b = getBuilding(bid);
                houses += houseUnits(b->kind);
                if (bid == load->building) continue;
                const int32_t index = acceptedCargoIndex(b->kind, c);
                if (index < 0 || index >= 8) continue;
                if (b->inputStock[index] < best) {
                    best = b->inputStock[index];
                    acceptor = bid;
                }
            }
            if (acceptor != 0) {
                if (!estimateOnly) Building::acceptCargo(getBuilding(acceptor), c);
                payment = cut(type.basePrice * level);
                accepted = true;
            } else if ((houses >= 8 && year <= type.lastYearLargeTown) ||
                       (houses >= 4 && year <= type.lastYearSmallTown)) {
                payment = cut(type.basePrice * level);
                accepted = true;
            }
        }
        if (!accepted) {
            static constexpr double kComputer[3] = {0.8, 0.55, 0.4}, kHuman[3] = {0.8, 0.5, 0.2};
            const int32_t difficulty = std::clamp<int32_t>(g_gameState.difficulty[6], 0, 2);
            payment = cut(type.basePrice * (human ? kHuman[difficulty] : kComputer[difficulty]));
            if (g_gameState.difficulty[6] >= 2 && dist < 16) payment = (dist * payment) >> 4;
        }
    }

    // 7: the special cargo is noted where it arrives.
    if (g_scenario.specialCargo && !estimateOnly && c == 17) dest->specialReceived = 1;

    // 8: short trips, and the source building's shipped count.
    if (payment != 0) {
        if (dist < 20) payment = int32_t((int64_t(dist) + 1) * payment / 21);
        if (source && !estimateOnly && accepted)
            if (const int32_t slot = industryCargoSlot(source, c); slot >= 0) ++source->shipped[slot];
    }

    // 9 to 11: age against the expected days, never below 30 %.
    int64_t waited = (int64_t(load->pickedUp) - int64_t(load->created)) / 1440;
    if (type.improvementBit != 0 && origin && type.improvementBit < 32 &&
        (origin->improvements >> type.improvementBit) & 1)
        waited >>= 1;
    int64_t age = std::max<int64_t>(0, (int64_t(now) - int64_t(load->pickedUp)) / 1440 + waited);
    if (payer && !human) age = age - int64_t(cut(double(age) * k * 0.25));
    int32_t yPrime = std::min(year, 2000);
    if (yPrime < 1850)
        yPrime = 3 * yPrime - 3700;
    else if (yPrime > 1920)
        yPrime = 1920 + ((yPrime - 1920) >> 1);
    int32_t expected = cut(f * type.lifetimeDays);
    expected = std::max(1, cut(expected * (1.0 + 0.005 * (1960 - yPrime))));
    double r = std::max(0.0, double(expected - age) / expected) * 0.7 + 0.3;
    payment = cut(r * f * payment);
    paid = r > 0.0 ? 1 : 0;

    // 12 to 16: the second distance factor, effects, the train's amenities, the settings.
    payment = cut(payment * f);
    payment = cut(payment * getEffectFactor(kEffectDeliveryPayment, payerId, 0, dest->territory));
    payment = cut(payment * getEffectFactor(c < 32 ? kEffectCargoPayment + c : kEffectCargoPaymentHigh + c,
                                            payerId, 0, dest->territory));
    if (c == 0)
        if (const Train* train = carrierOf(load)) {
            if (train->flags & 0x01) payment = cut(payment * 1.2); // dining car
            if (train->flags & kTrainSpecialName) payment = cut(payment * 1.15);
        }
    payment = cut(payment * revenueSettingFactor(human, k));
    static constexpr double kCost[5] = {0.8, 0.9, 1.0, 1.1, 1.2};
    payment = cut(payment * kCost[costLevel()]);
    if (payer) payment = cut(payment * double(payer->revenueFactor));

    // 17, 18
    payment = softCapPayment(payment);
    if (estimateOnly) return answer(0);

    // 19: counters, held at their largest value rather than wrapping.
    if (origin) {
        origin->loadsSent = plusOne(origin->loadsSent);
        if (isLiveRecord(g_cityTable, origin->city)) {
            City* from = getCity(origin->city);
            from->departures = plusOne(from->departures);
        }
    }
    dest->loadsReceived = plusOne(dest->loadsReceived);
    if (isLiveRecord(g_cityTable, dest->city)) {
        City* to = getCity(dest->city);
        to->arrivals = plusOne(to->arrivals);
    }
    g_gameState.worldDeliveries = plusOne(g_gameState.worldDeliveries);

    // 20: back home while young, else gone.
    if (backToOrigin)
        CargoLoad::ageOrFree(loadId); // returns it to a standing source while young, else frees it
    else
        deleteCargoLoad(loadId);

    // 21, 22: the station owner's bonus from its improvements (passengers only).
    int32_t bonus = 0;
    if (c == 0) {
        const uint32_t bits = dest->improvements;
        const bool current = getSessionMinimumVersion() >= 9009;
        auto add = [&](double share) { bonus = cut(bonus + payment * share); };
        if (bits & (1u << 6))
            add(current ? 0.15 : 0.3);
        else if (bits & (1u << 5))
            add(current ? 0.10 : 0.2);
        if (bits & (1u << 15))
            add(current ? 0.25 : 0.4);
        else if (bits & (1u << 16))
            add(current ? 0.15 : 0.2);
        if (bits & (1u << 7)) add(current ? 0.05 : 0.1);
    }
    const bool owned = dest->owner != 0 && isLiveRecord(g_companyTable, dest->owner);
    // The owner's effect factor is added to the bonus, not multiplied in.
    bonus = cut(std::trunc(
        getEffectFactor(kEffectStationOwnerBonus, owned ? dest->owner : 0, 0, dest->territory) + bonus));

    // 23, 24
    dest->revenueReceived += uint32_t(payment + bonus);
    dest->received[c] += 1.0f;
    if (origin) origin->revenueSent += uint32_t(payment);
    if (bonus != 0 && owned) companyBookIncome(getCompanyRecord(dest->owner), kStationRevenueLine, bonus);
    return answer(bonus);
}
