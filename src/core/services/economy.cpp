// Least behaviour of the economy calls: what a world without such objects answers. Replaced, function
// by function, by src/economy.
#include "core/services/economy.h"

#include "core/services/message_windows.h"
#include "core/world_tables.h"

void runEventsForTrigger(int32_t) {}
uint32_t createPlayer(int32_t, const char*, const char*, int32_t) {
    return 0;
}
uint32_t createCompany(uint32_t, int32_t, const char*, int32_t) {
    return 0;
}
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

void Player::remove(Player* player) {
    player->active = 0;
}
bool Player::aiInvest(Player*) {
    return false;
}

void runCompanyAi() {}
int32_t chooseEngineType(int32_t) {
    return -1;
}
void Company::closeYear(Company*) {}
void Company::resetForNewDate(Company*) {}
void Company::openYear(Company*) {}
// Managers are not modelled yet: there is no candidate to pick, only the call to show.
void Company::pickManagerCandidate(Company* company, int32_t) {
    logServiceCall("Company::pickManagerCandidate", company->name);
}
void Player::payMonthlyInterest(Player*) {}
void Player::yearEndHook(Player*) {}
void Player::closeYear(Player*) {}
void Player::resetForNewDate(Player*) {}
