/*
 * Copies the fixed cargo rows into a writable table, then scales prices there.
 */
#include "railway/cargo_types.h"

#include <cstring>

CargoType g_cargoTypes[kCargoTypeRows];

void prepareCargoTypes() {
    std::memcpy(g_cargoTypes, kCargoTypes, sizeof g_cargoTypes);
    for (CargoType& c : g_cargoTypes)
        c.basePrice = static_cast<uint32_t>(c.basePrice * 1.4);
}
