// The year-end report the yearly pass fills into the game state (YearEndReport, world/records/blocks.h):
// the local player's company, the year's text events and the company and chairman rankings.
#pragma once
#include "world/records/blocks.h"

// The value a ten-year series holds for a year before the company was founded.
constexpr double kBeforeFounding = 12343.0;

void buildYearEndReport(YearEndReport& report);
