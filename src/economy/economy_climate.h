// The economy's climate: the interest level and the drift that moves it, with every company's share
// price worked out again when the level changes.
#pragma once
#include <cstdint>

void setInterestLevel(int32_t level);
// Twice a year from the clock: the drift since the last review may move the interest level one step.
void updateEconomyClimate();
