// The world's calls into the layers above it (world/world_layer_hooks.h). The simulation's members are
// filled here at compile time: kdx-sim, the kit and the tests run the world without the program's
// start-up. The screens and the view fill theirs when they start (installGameHooks, installMapViewHooks).
// The railway's calls into the economy are filled here too, as the static objects are made: this file
// is in every program that runs a world.
#include "world/world_layer_hooks.h"

#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "railway/building.h"
#include "railway/map_effects.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/world_records.h"
#include "world/world_tables.h"

constinit WorldLayerHooks g_worldLayerHooks{
    .submitCommand = runOrSendCommandRecord,
    .findRoute = findRoute,
    .setTrainState =
        [](TrainRecord* train, int32_t state, int32_t detail, int32_t reason) {
            Train::setState(static_cast<Train*>(train), state, detail, reason);
        },
    .nearestCity = nearestCity,
    .checkSavedRailwayRecords = checkSavedRailwayRecords,
    .bookIncome = [](CompanyRecord* company, LedgerLine line,
                     double amount) { Company::bookIncome(static_cast<Company*>(company), line, amount); },
    .runEventsForTrigger = runEventsForTrigger,
    .addNewsItem = addNewsItem,
    .answerShareholderVote = answerShareholderVote,
    .findOldestNewsItem = findOldestNewsItem,
    .openNewspaper = openNewspaper,
    .pickManagerCandidate =
        [](CompanyRecord* company, int32_t start) {
            return Company::pickManagerCandidate(static_cast<Company*>(company), start);
        },
    .stationGroupsDue = [] { g_stationGroupsDirty = true; },
    .showMainMap = runGameWithoutScreens,
};

namespace {
[[maybe_unused]] const bool railwayEconomyHooksFilled = (installRailwayEconomyHooks(), true);
} // namespace
