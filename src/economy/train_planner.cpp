#include "economy/train_planner.h"

#include <algorithm>

#include "core/game_rules.h"
#include "core/services/economy.h"
#include "core/tables/fixed_tables.h"
#include "core/world.h"
#include "core/world_tables.h"
#include "economy/route_planner.h"
#include "engine/random.h"
#include "railway/rolling_stock.h"

float g_fillRatio = 0.0f;

float cargoWant(float fillRatio, float assigned, float expected) {
    if (!(expected > 0.0f)) return 0.0f;
    return (fillRatio - assigned / expected) * expected;
}

float fillRatioFor(float carried, float ownExpected) {
    if (!(ownExpected > 0.0f)) return 0.0f;
    return std::max(carried / ownExpected, 0.5f);
}

int32_t aiCarLimitForYear(int32_t year) {
    return year < 1835 ? 2 : year < 1850 ? 3 : 4;
}

int32_t aiTargetTrainCount(float ownExpected, float sharedExpected, int32_t singleTrackCells,
                           int32_t doubleTrackCells, int32_t year, int32_t stationCount) {
    const float target = std::min(1.15f * ownExpected, ownExpected + sharedExpected);
    const double track = (double(singleTrackCells) + 2.0 * double(doubleTrackCells)) / 10.0;
    const double x = std::min((double(target) + 2.0) * 0.2, track);
    const int32_t years = std::max(std::min(year, 2100) - 1650, 1);
    const double raw = x * 220.0 / years + 0.5;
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
            if (!ok && pass == 2) {
                const CarType& car = g_carTypes[e.engineCarRow];
                ok = year > car.firstYear && year <= car.lastYear;
            }
            if (!ok) continue;
            const double value = classRule ? double(e.topSpeed) : double(e.topSpeed) * double(e.power);
            const double s = randomRange(80, 120) * 0.01 * value;
            const int32_t score = s >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(s);
            if (score > bestScore) {
                best = t;
                bestScore = score;
            }
        }
        if (bestScore > 0) return best;
    }
    return 0;
}
