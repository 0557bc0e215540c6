// A company's year end (the review and the closing of the books), its change of chairman and take-over,
// mergers, dissolution, the release of its property, industry trades and names made from two cities.
#pragma once
#include "core/records/economy.h"

#include <cstdint>
#include <string>

constexpr int32_t kTakeOverText = 27;      // %1 player, %2 company
constexpr int32_t kTakeOverHeadline = 522;
