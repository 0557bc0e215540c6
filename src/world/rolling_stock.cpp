/*
 * Keeps the working copies of the fixed car and engine tables and answers lookups on them. Linking
 * has to come before a model search, since the search compares years that linking copies into
 * engine and tender rows.
 */
#include "world/rolling_stock.h"

#include "world/world.h"

std::array<CarType, kCarTypeRows> g_carTypes = kCarTypes;
std::array<EngineType, kEngineTypes> g_engineTypes = kEngineTypeRows;

void linkEngineAndCarTypes() {
    // Starting from the fixed rows drops links left by an earlier call; hasTender is set below but
    // never cleared there.
    g_carTypes = kCarTypes;
    g_engineTypes = kEngineTypeRows;
    for (int32_t row = 0; row < kCarTypeRows; ++row) {
        CarType& car = g_carTypes[row];
        if (car.kind != kCarKindEngine && car.kind != kCarKindTender) continue;
        if (!isEngineTypeRow(car.engineType)) continue;
        EngineType& engine = g_engineTypes[car.engineType];
        if (car.kind == kCarKindEngine) {
            engine.engineCarRow = static_cast<uint8_t>(row);
        } else {
            engine.tenderCarRow = static_cast<uint8_t>(row);
            engine.hasTender = 1;
        }
        car.firstYear = engine.firstYear;
        car.lastYear = engine.lastYear;
    }
    // This needs a second pass because a tender row may come after its engine row.
    for (EngineType& engine : g_engineTypes) {
        engine.weight = g_carTypes[engine.engineCarRow].loadedWeight;
        if (engine.hasTender) engine.weight += g_carTypes[engine.tenderCarRow].loadedWeight;
    }
}

int32_t findEngineModel(int32_t cargo) {
    const int32_t year = g_gameState.date.year;
    for (int32_t row = 0; row < kCarTypeRows; ++row) {
        const CarType& car = g_carTypes[row];
        if (car.cargo == cargo && car.firstYear <= year && year <= car.lastYear) return row;
    }
    return 0;
}

int32_t engineNameText(int32_t engineType) {
    // The numbers run in blocks: type 2 gives 719, 3 gives 3050, 4 gives 721, 58 gives 775 and 59
    // gives 2636.
    if (engineType < 3) return 717 + engineType;
    if (engineType == 3) return 3050;
    if (engineType < 59) return 721 + (engineType - 4);
    if (engineType < 62) return 2636 + (engineType - 59);
    return 3046 + (engineType - 62);
}
