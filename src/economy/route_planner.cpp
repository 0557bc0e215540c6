#include "economy/route_planner.h"

#include <algorithm>
#include <cstdlib>

#include "core/world_tables.h"
#include "engine/geometry.h"

uint32_t g_plannerCompanyId = 0;

int32_t aiPairDistance(int32_t d) {
    if (d <= 12) return 0;
    if (d < 25) d = d / 4 + 15;
    return d >= 75 ? 0 : d;
}

int32_t cityPairScore(int32_t wi, int32_t wj, int32_t d) {
    const int32_t counted = aiPairDistance(d);
    if (counted == 0) return 0;
    const int64_t score = int64_t(wi) * wj / (int64_t(counted) * counted);
    return static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}

int32_t connectionWeight(int32_t w, int32_t m) {
    if (m > 120) return -1;
    if (m > 60) w /= 4;
    if (m > 90) w /= 4;
    return w;
}

int32_t connectionValue(int32_t w, int32_t m) {
    const double v = 30.0 / (std::max(m, 8) + 13) * w;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

StationSizeChoice aiStationSizeForCity(uint32_t cityId) {
    const City* city = getCity(cityId);
    if (!city) return {0, 0};
    int32_t count8 = 0, count4 = 0, count2 = 0;
    for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
        const Building* b = getBuilding(id);
        if (!b || b->kind == 0) continue;
        if (std::abs(b->anchorX - city->x) + std::abs(b->anchorY - city->y) >= 15) continue;
        const int32_t weight = b->kind == 18 ? 2 : 3;
        const int32_t d = distanceInt(b->anchorX, b->anchorY, city->x, city->y);
        if (d < 8) count8 += weight;
        if (d < 4) count4 += weight;
        if (d < 2) count2 += weight;
    }
    const int32_t fromCity = city->size == 0 ? 0 : city->size <= 3 ? 1 : 2;
    int32_t chosen = fromCity;
    if (chosen == 0 && count4 >= count2 + 4) chosen = 1;
    if (chosen == 1 && count8 >= count4 + 7) chosen = 2;
    return {fromCity, chosen};
}

int32_t distanceToCompanyStations(int32_t x, int32_t y) {
    const Company* company = getCompany(g_plannerCompanyId);
    int32_t best = 99999;
    if (!company) return best;
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        if (!s || s->deleted || s->owner != company->id || s->group != company->mainGroup) continue;
        best = std::min(best, distanceInt(x, y, int32_t(s->x), int32_t(s->y)));
    }
    return best;
}
