// The railway's calls into the economy (railway/railway_economy_hooks.h), filled at compile time: every
// program that links the game has them without a start-up step.
#include "railway/railway_economy_hooks.h"

#include "economy/economy_calls.h"

constinit RailwayEconomyHooks g_railwayEconomyHooks{
    .aiChooseCargoForStop = aiChooseCargoForStop,
    .aiReplanTrainRoute = aiReplanTrainRoute,
    .addNewsItem = addNewsItem,
};
