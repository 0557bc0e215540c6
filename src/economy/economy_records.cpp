// The economy records' removal: a company leaves the game and a player retires as his record goes.
// The simulation's removal cascade and teardown (src/sim) call these directly.
#include "economy/economy_calls.h"

#include "economy/economy_records.h"
#include "world/world_tables.h"

void deleteCompany(uint32_t id) {
    if (!isLiveRecord(g_companyTable, id)) return;
    Company::detachFromGame(getCompany(id));
    g_companyTable->remove(id);
}

void deletePlayer(uint32_t id) {
    if (!isLiveRecord(g_playerTable, id)) return;
    Player::remove(getPlayer(id));
    g_playerTable->remove(id);
}
