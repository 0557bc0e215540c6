// Least behaviour of the economy calls: what a world without such objects answers. Replaced, function
// by function, by src/economy.
#include "core/services/economy.h"

#include "core/services/message_windows.h"
#include "core/world.h"
#include "core/world_tables.h"



bool Player::aiInvest(Player*) {
    return false;
}

void runCompanyAi() {}
