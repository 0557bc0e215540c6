#include "economy/year_end.h"

#include "core/services/economy.h"
#include "core/services/world_screens.h"
#include "core/world.h"
#include "core/world_tables.h"
#include "economy/players.h"
#include "engine/format.h"
#include "engine/language.h"
#include "ui/screen_update.h"

#include <algorithm>
#include <string>

namespace {

Player* livePlayer(uint32_t id) {
    return id != 0 && isLiveRecord(g_playerTable, id) ? getPlayer(id) : nullptr;
}

bool isLocalPlayer(uint32_t id) {
    return g_localPlayerId > 0 && id == uint32_t(g_localPlayerId);
}

} // namespace

void Company::setControllingPlayer(Company* company, uint32_t player) {
    if (company->controllingPlayer == player) return;
    if (Player* previous = livePlayer(company->controllingPlayer)) {
        previous->reputation = std::max(previous->reputation + Player::tenurePenalty(previous), -99);
        previous->company = 0;
        if (isLocalPlayer(previous->id)) setCurrentCompany(0);
    }
    company->controllingPlayer = player;
    Player* chairman = livePlayer(player);
    company->computerFactor =
        chairman && chairman->human ? 0.0f : float(0.2 + 0.8 * double(company->computerFactor));
    if (chairman) {
        chairman->company = company->id;
        if (isLocalPlayer(player)) setCurrentCompany(company->id);
        company->chairmanRating = chairman->reputation;
    } else {
        company->chairmanRating = 0;
    }
    company->chairmanSalary = 10000;
    company->chairmanSince = g_gameState.date.year;
}

void Company::dropControllingPlayer(Company* company, uint32_t player) {
    if (player != 0 && company->controllingPlayer == player) setControllingPlayer(company, 0);
}

void Company::takeOverByPlayer(Company* company, uint32_t player) {
    Player* chairman = livePlayer(player);
    if (!chairman) return;
    const std::string text = formatMessage(getText(kTakeOverText), chairman->name, company->name);
    addNewsItem(getText(kTakeOverHeadline), text.c_str(), int32_t(company->id));
    ++g_refreshSuspended;
    if (chairman->company != 0 && chairman->company != company->id &&
        isLiveRecord(g_companyTable, chairman->company)) {
        Company* other = getCompany(chairman->company);
        if (other->controllingPlayer == player) setControllingPlayer(other, 0);
    }
    setControllingPlayer(company, player);
    --g_refreshSuspended;
}
