// Territory rights and goodwill: each company's 32 territory blocks (rights, goodwill base and haulage
// counters), the goodwill and price of a right, and its purchase (command 42).
#pragma once
#include "world/records/economy.h"

#include <cstdint>

constexpr int16_t kNeutralGoodwill = 5000;
constexpr uint8_t kAllRights = 15; // trains, track, buildings, stations
constexpr int32_t kCargoCounters = 44;

constexpr int32_t kRightsTooDearText = 2287; // %1 price, %2 cash
constexpr int32_t kAccessIntroText = 2714;   // %1 the other company
constexpr int32_t kAccessLastText = 2715;    // " and %1"
constexpr int32_t kAccessMoreText = 2716;    // ", %1 and others"
constexpr int32_t kAccessCloseText = 2717;   // %1 text 2718 or 2719
constexpr int32_t kAccessOneText = 2718;
constexpr int32_t kAccessManyText = 2719;

// Recomputes every company's two everywhere flags; the number of companies.
int32_t updateAccessEverywhereForAll();
// The price multiplier of a right at a goodwill: 0.25 at 10000, 1 at 5000, 4.75 at 0.
double territoryRightsMultiplier(int32_t goodwill);
// A right's price for the company in the territory, a multiple of 1000 (0 for no such right).
uint32_t territoryRightsPrice(uint32_t companyId, uint32_t territory, uint32_t right);
// The rights the company could still buy there, bit r for right r: those the territory offers and the
// company lacks when it sells them singly, else right 0 (the bundle) while the company holds none.
uint32_t purchasableTerritoryRights(uint32_t companyId, uint32_t territory);
// The rights 0 and 1 the company could still buy there: 0 to 2.
uint32_t countPurchasableTerritoryRights(uint32_t companyId, uint32_t territory);
