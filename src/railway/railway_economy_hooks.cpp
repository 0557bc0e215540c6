// The railway's calls into the economy: empty until the economy fills them (installRailwayEconomyHooks).
#include "railway/railway_economy_hooks.h"

constinit RailwayEconomyHooks g_railwayEconomyHooks{};
