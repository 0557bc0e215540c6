// Least behaviour of the economy calls: what a world without such objects answers. Replaced, function
// by function, by src/economy.
#include "core/services/economy.h"

#include "core/services/message_windows.h"
#include "core/world.h"
#include "core/world_tables.h"

void runEventsForTrigger(int32_t) {}
void addNewsItem(const char* headline, const char*, int32_t) {
    logServiceCall("addNewsItem", headline);
}

void Company::detachFromGame(Company*) {}
// Until the territory blocks are set up, a company holds every right everywhere, as in a world
// whose territories withhold none.
void Company::initTerritoryAccess(Company* company) {
    company->trackRightsEverywhere = 1;
    company->trainRightsEverywhere = 1;
}

bool Player::aiInvest(Player*) {
    return false;
}

void runCompanyAi() {}
int32_t chooseEngineType(int32_t) {
    return -1;
}
void Company::closeYear(Company*) {}
// Of the closing of the books only the steps of the financing are built: matured bonds, then the split.
void Company::openYear(Company* company) {
    repayMaturedBonds(company);
    splitStock(company);
}
