// Least behaviour of the economy calls: what a world without such objects answers. Replaced, function
// by function, by src/economy.
#include "core/services/economy.h"

#include "core/services/message_windows.h"
#include "core/world.h"
#include "core/world_tables.h"

void runEventsForTrigger(int32_t) {}
uint32_t createPlayer(int32_t, const char*, const char*, int32_t) {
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
// Of the closing of the books only the steps of the financing are built: matured bonds, then the split.
void Company::openYear(Company* company) {
    repayMaturedBonds(company);
    splitStock(company);
}
// The company's half of a change of chairman; the chairman's own record (his company, reputation and
// tenure) waits for the player record's layout.
void Company::setControllingPlayer(Company* company, uint32_t player) {
    if (company->controllingPlayer == player) return;
    company->controllingPlayer = player;
    const bool human = isLiveRecord(g_playerTable, player) && getPlayer(player)->human;
    company->computerFactor = human ? 0.0f : float(0.2 + 0.8 * double(company->computerFactor));
    company->chairmanRating = 0;
    company->chairmanSalary = 10000;
    company->chairmanSince = g_gameState.date.year;
}
void Player::payMonthlyInterest(Player*) {}
void Player::yearEndHook(Player*) {}
void Player::closeYear(Player*) {}
void Player::resetForNewDate(Player*) {}
