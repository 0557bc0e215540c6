// The railway's calls into the economy (railway/railway_economy_hooks.h). The simulation's world hooks
// call the fill as the program's static objects are made, so every program that links the game has them
// without a start-up step.
#include "railway/railway_economy_hooks.h"

#include "economy/economy_calls.h"
#include "economy/economy_records.h"

// Fills g_railwayEconomyHooks by plain assignment, so running it again leaves the same table. The
// railway side knows a company as a CompanyRecord, while the functions behind the table want a
// Company. The lambdas bridge the two with static_cast, which checks nothing at run time: a record
// passed through a hook must really be a Company.
void installRailwayEconomyHooks() {
    RailwayEconomyHooks& h = g_railwayEconomyHooks;
    h.moveCash = [](CompanyRecord* c, BalanceItem item, double amount) {
        Company::moveCash(static_cast<Company*>(c), item, amount);
    };
    h.bookIncome = [](CompanyRecord* c, LedgerLine line, double amount) {
        Company::bookIncome(static_cast<Company*>(c), line, amount);
    };
    h.bookToAccount = [](CompanyRecord* c, BalanceItem item, double amount, LedgerLine line) {
        Company::bookToAccount(static_cast<Company*>(c), item, amount, line);
    };
    // The read-only hooks cast to a const Company, so they cannot change the books they read.
    h.balanceItem = [](const CompanyRecord* c, int32_t item) {
        return Company::balanceItem(static_cast<const Company*>(c), item);
    };
    h.isHumanControlled = [](const CompanyRecord* c) {
        return Company::isHumanControlled(static_cast<const Company*>(c));
    };
    h.nthStation = [](const CompanyRecord* c, int32_t n) {
        return Company::nthStation(static_cast<const Company*>(c), n);
    };
    h.recordLoadsHauled = [](CompanyRecord* c, int32_t loads, int32_t carDistance, int32_t speed,
                             uint32_t origin, uint32_t destination, std::span<const uint8_t> cargo) {
        Company::recordLoadsHauled(static_cast<Company*>(c), loads, carDistance, speed, origin, destination,
                                   cargo);
    };
    h.updateAccessEverywhere = [](CompanyRecord* c) {
        Company::updateAccessEverywhere(static_cast<Company*>(c));
    };
    // These three need no cast, so the functions go into the table directly and their signatures
    // must keep matching the hook types.
    h.aiChooseCargoForStop = aiChooseCargoForStop;
    h.aiReplanTrainRoute = aiReplanTrainRoute;
    h.addNewsItem = addNewsItem;
}
