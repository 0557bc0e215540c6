// Scenario events: compile, evaluate over the loops, and apply messages and effects.
#include "economy/event_effects.h"

#include "core/world.h"
#include "core/world_tables.h"
#include "economy/condition_language.h"
#include "engine/random.h"

namespace {

bool localOnly(const EventRecord* e) { return e->onlyLocalCompany || e->onlyLocalPlayer; }

uint32_t localPlayerId() { return g_localPlayerId > 0 ? uint32_t(g_localPlayerId) : 0; }
uint32_t localCompanyId() {
    const Player* p = getLocalPlayer();
    return p ? p->company : 0;
}

// One pass of the loops: the members it measures (0: none).
struct LoopMember {
    uint32_t player, company, territory;
};

std::vector<LoopMember> loopMembers(const EventRecord* e) {
    std::vector<uint32_t> players{0}, companies{0}, territories{0};
    if (e->oncePerPlayer) {
        players.clear();
        for (int32_t i = 0; i < getPlayerCount(); ++i) {
            const Player* p = getRosterPlayer(i);
            if (!p) continue;
            if (!(p->human ? e->includePlayersFlag1 : e->includePlayersFlag0)) continue;
            if (e->onlyLocalPlayer && p->id != localPlayerId()) continue;
            players.push_back(uint32_t(p->id));
        }
    }
    if (e->oncePerCompany) {
        companies.clear();
        for (int32_t i = 0; i < getCompanyCount(); ++i) {
            const Company* c = getRosterCompany(i);
            if (!c) continue;
            if (!(Company::isHumanControlled(c) ? e->includeHumanCompanies : e->includeComputerCompanies)) continue;
            if (e->onlyLocalCompany && c->id != localCompanyId()) continue;
            companies.push_back(uint32_t(c->id));
        }
    }
    if (e->oncePerTerritory) {
        territories.clear();
        for (uint32_t id = g_territoryTable ? g_territoryTable->firstId() : 0; id; id = g_territoryTable->nextId(id)) {
            if (id >= uint32_t(kMaxTerritories)) continue;
            if (e->territoryFilter > 0 && uint32_t(e->territoryFilter) != id) continue;
            territories.push_back(id);
        }
    }
    std::vector<LoopMember> members;
    for (uint32_t p : players)
        for (uint32_t c : companies) {
            // With players looped too, the company must be the current player's.
            if (e->oncePerPlayer && e->oncePerCompany && getCompany(c)->controllingPlayer != p) continue;
            for (uint32_t t : territories)
                members.push_back({p, c, t});
        }
    return members;
}

bool datedEventHolds(const EventRecord* e, const LoopMember& m) {
    if (m.company != e->datedCompany || m.player != e->datedPlayer) return false;
    const GameDate d = g_gameState.date;
    return d.year > e->datedYear || (d.year == e->datedYear && d.month >= e->datedMonth);
}

} // namespace

bool EventRecord::compile(EventRecord* event, EventTexts* texts, const char* newText, std::string& message) {
    if (newText) texts->condition = newText;
    event->tokenCount = 0;
    if (!tokenizeCondition(texts->condition, texts->ids, texts->values, message)) return false;
    event->tokenCount = uint32_t(texts->ids.size());
    event->usesCompanyWords = event->oncePerCompany = 0;
    event->usesPlayerWords = event->oncePerPlayer = 0;
    event->usesTerritoryWords = event->oncePerTerritory = 0;
    for (uint32_t id : texts->ids) {
        const ConditionVariable& v = kConditionVariables[id];
        if (v.company) event->usesCompanyWords = event->oncePerCompany = 1;
        if (v.player) event->usesPlayerWords = event->oncePerPlayer = 1;
        if (v.territory) event->usesTerritoryWords = event->oncePerTerritory = 1;
    }
    const int32_t seed = getRandomSeed();
    int32_t result = 0;
    const bool ok = evaluate(event, texts, result, message, false);
    setRandomSeed(seed);
    return ok;
}

bool EventRecord::evaluate(EventRecord* event, EventTexts* texts, int32_t& result, std::string& message, bool) {
    result = 0;
    if (!g_worldOptions.gameTypeOverride) {
        const bool network = g_gameState.networkGame != 0;
        if ((event->gameType == 1 && network) || (event->gameType == 2 && !network)) return true;
    }
    clearTerritoryLoadsValue();
    for (const LoopMember& m : loopMembers(event)) {
        if (event->dated) {
            result = datedEventHolds(event, m);
        } else if (!evaluateConditionTokens(event, texts->ids, texts->values, m.company, m.player, m.territory,
                                            message, result)) {
            return false;
        }
    }
    return true;
}
