// Scenario events: compile, evaluate over the loops, apply messages and effects, and the runs at each
// trigger.
//
// Lockstep: every machine runs the same events at the same moments, so what an event writes into the
// world depends only on synchronised facts. Whatever depends on who sits at this machine (messages, the
// scenario's outcome with more than one seat, fire-once marks of events limited to the local company
// or player) stays on this machine, outside the world hash.
#include "economy/event_effects.h"
#include "economy/economy_climate.h"
#include "economy/economy_records.h"

#include "economy/condition_language.h"
#include "economy/economy_calls.h"
#include "economy/year_end.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/random.h"
#include "railway/railway_records.h"
#include "railway/station.h"
#include "railway/territory.h"
#include "railway/train.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/tables/fixed_tables.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <vector>

bool g_suppressEventEffects = false;

namespace {

constexpr int32_t kCompanyFoundedTrigger = 5;
constexpr int kNoCompanyText = 48, kNoTerritoryText = 47, kTextEventSeparator = 2;
constexpr int kConditionTrueText = 3317, kConditionFalseText = 3318;
constexpr int kNeedsCompanyText = 2204, kNeedsPlayerText = 2205, kNeedsTerritoryText = 2206;
constexpr size_t kMaxMessageChars = 1000;

// This machine's side of the events.
struct LocalEventState {
    int32_t result = 0; // with more than one seat
    std::string endMessage;
    std::set<uint32_t> fired; // fire-once marks of local-only events with more than one seat
    std::string* textTarget = nullptr;
    int32_t runDepth = 0;
    std::vector<EventRecord> temporaryEvents; // queued while the table is walked
    // This machine saw the scenario decided in its own run of the events, and its end has not run: a
    // world loaded decided never ends again.
    bool endDue = false;
};
LocalEventState g_local;

bool oneSeat() {
    return getSeatCount() <= 1;
}
bool localOnly(const EventRecord* e) {
    return e->onlyLocalCompany || e->onlyLocalPlayer;
}

uint32_t localPlayerId() {
    return g_localPlayerId > 0 ? uint32_t(g_localPlayerId) : 0;
}
uint32_t localCompanyId() {
    const Player* p = getLocalPlayer();
    return p ? uint32_t(p->company) : 0;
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
            if (!(Company::isHumanControlled(c) ? e->includeHumanCompanies : e->includeComputerCompanies))
                continue;
            if (e->onlyLocalCompany && c->id != localCompanyId()) continue;
            companies.push_back(uint32_t(c->id));
        }
    }
    if (e->oncePerTerritory) {
        territories.clear();
        for (uint32_t id = g_territoryTable ? g_territoryTable->firstId() : 0; id;
             id = g_territoryTable->nextId(id)) {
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

Company* liveCompany(uint32_t id) {
    return isLiveRecord(g_companyTable, id) && getCompany(id)->active ? getCompany(id) : nullptr;
}
Player* livePlayer(uint32_t id) {
    return isLiveRecord(g_playerTable, id) && getPlayer(id)->active ? getPlayer(id) : nullptr;
}
Territory* liveTerritory(uint32_t id) {
    return id && id < uint32_t(kMaxTerritories) && isLiveRecord(g_territoryTable, id) ? getTerritory(id)
                                                                                      : nullptr;
}

// The fire-once mark: on the shared record, except for local-only events with more than one seat,
// whose evaluations differ between machines.
bool hasFired(uint32_t id, const EventRecord* e) {
    if (localOnly(e) && !oneSeat()) return g_local.fired.count(id) != 0;
    return e->hasFired != 0;
}
void markFired(uint32_t id, EventRecord* e) {
    if (e->trigger == 6 || e->trigger == 7) return; // they apply regardless of it, on one machine or all
    if (localOnly(e) && !oneSeat())
        g_local.fired.insert(id);
    else
        e->hasFired = 1;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        if (text.size() > 4 * kMaxMessageChars) break; // a placeholder inside its own value cannot run on
    }
}

std::string fillPlaceholders(std::string text, const LoopMember& m, int32_t result) {
    if (text.size() > kMaxMessageChars) text.resize(kMaxMessageChars);
    const Player* p = livePlayer(m.player);
    const Company* c = liveCompany(m.company);
    const Territory* t = liveTerritory(m.territory);
    const std::string company =
        c ? std::string(c->name, strnlen(c->name, sizeof c->name)) : getText(kNoCompanyText);
    std::string money;
    formatMoney(money, 1, result, 40);
    replaceAll(text, "(PLAYER)", p ? std::string(p->name, strnlen(p->name, sizeof p->name)) : "");
    replaceAll(text, "(COMPANY_LOADS)", std::to_string(c ? c->loads : 0));
    replaceAll(text, "(COMPANY_T2T_LOADS)", std::to_string(lastTerritoryLoadsValue()));
    replaceAll(text, "(COMPANY)", company);
    replaceAll(text, "(GESELLSCHAFT)", company);
    replaceAll(text, "(TERRITORY)",
               t ? std::string(t->name, strnlen(t->name, sizeof t->name)) : getText(kNoTerritoryText));
    replaceAll(text, "(NUMBER_OF_STATIONS_VISITED)", std::to_string(countLiveStationsWithFlag()));
    replaceAll(text, "(TRIGGER_MONEY)", money);
    replaceAll(text, "(TRIGGER_TF)", getText(result ? kConditionTrueText : kConditionFalseText));
    replaceAll(text, "(TRIGGER)", std::to_string(result));
    if (text.size() > kMaxMessageChars) text.resize(kMaxMessageChars);
    return text;
}

// Every machine sets the scenario-ended byte alike at the decision; the end itself is this machine's.
void markScenarioEnded() {
    if (g_gameState.scenarioEnded) return;
    g_gameState.scenarioEnded = 1;
    g_local.endDue = true;
}

void setResult(int32_t value) {
    if (oneSeat())
        g_gameState.scenarioResult = value;
    else
        g_local.result = value;
    markScenarioEnded();
}

// The event's player as the end message sees it: its loop player, else its company's chairman, else
// the only player of a one-player game.
uint32_t concernedPlayer(const LoopMember& m) {
    if (m.player) return m.player;
    if (const Company* c = liveCompany(m.company)) return c->controllingPlayer;
    if (getPlayerCount() == 1) return uint32_t(getRosterPlayer(0)->id);
    return 0;
}

void addGeneral(EffectPercentages& set, int i, int32_t p) {
    set.p[i] = int16_t(uint16_t(set.p[i]) + uint16_t(p));
}

struct Application {
    bool generalApplied = false;
    bool rebuildSupply = false;
    bool refreshCompany = false;
};

void applyEffect(int i, int32_t p, const LoopMember& m, int32_t result, Application& a) {
    Company* c = liveCompany(m.company);
    Player* pl = livePlayer(m.player);
    Territory* t = liveTerritory(m.territory);
    const int32_t value = p == -100 ? result : p; // variables and allowances: -100 is the result
    if (i >= 1 && i <= 4) {
        if (scenarioDecided()) return;
        // A loop without a player is decided for whom its message speaks to: a company's chairman, or
        // the one player of a game alone.
        if ((i == 4 && !m.player) || concernedPlayer(m) == localPlayerId()) {
            setResult(i);
        } else if (i <= 3) {
            setResult(4);
        } else if (pl && (oneSeat() || !pl->human)) {
            // Another player drops out; with more seats only a computer player, since who is "another"
            // differs between machines.
            Player::remove(pl);
            if (!oneSeat()) markScenarioEnded();
        } else if (!oneSeat()) {
            markScenarioEnded();
        }
        return;
    }
    switch (i) {
    case 0:
        return;
    case 5:
        if (c) Company::bookIncome(c, kOtherRevenueLine, sliderToMoney(p));
        return;
    case 6:
        if (pl) Player::addCash(pl, sliderToMoney(p));
        return;
    case 7: {
        const int32_t level = std::clamp(g_gameState.interestLevel + p, 0, 4);
        setInterestLevel(level);
        return;
    }
    case 50:
    case 51:
    case 52:
    case 53:
    case 54: {
        if (!c || !t) return;
        static constexpr int32_t kFlags[5] = {0, 2, 1, 8, 4};
        for (int32_t flag : {1, 2, 4, 8})
            if (i == 50 || flag == kFlags[i - 50])
                Territory::setAccessFlag(m.territory, flag, p > 0, m.company, false);
        return;
    }
    case 189:
        if (c) Company::detachFromGame(c);
        return;
    case 190:
        if (pl && !pl->human) Player::remove(pl);
        return;
    case 191:
        // Which seat is local is this machine's affair: only a game of one seat may move it.
        if (pl && oneSeat()) {
            g_localPlayerId = int32_t(m.player);
            selectCompanyView(m.player);
        }
        return;
    case 192:
        if (pl && p >= 0 && p < kChairmanProfileRows) {
            const ChairmanProfile& row = kChairmanProfiles[p];
            pl->profile = int8_t(p);
            std::snprintf(pl->name, sizeof pl->name, "%s", getText(row.nameText));
            std::snprintf(pl->biography, sizeof pl->biography, "%s", getText(row.biographyText));
        }
        return;
    case 233:
        if (t && value > 0) Territory::floodFromLowestCell(m.territory, value);
        return;
    case 235:
        if (p > 0 && isLiveRecord(g_trainTable, uint32_t(p))) deleteTrain(uint32_t(p));
        return;
    case 236:
    case 237:
    case 238:
    case 239:
    case 240: {
        if (!t) return;
        static constexpr int kSwitch[5] = {-1, 1, 0, 2, 3};
        for (int s = 0; s < 4; ++s)
            if (i == 236 || s == kSwitch[i - 236]) t->settingFlags[s] = p > 0 ? 1 : 0;
        return;
    }
    case 297:
        if (c) c->trackAllowance += p == -100 ? result : sliderToMoney(p) / 1000;
        return;
    case 298:
        if (c) c->trackAllowance = p == -100 ? result : sliderToMoney(p) / 1000;
        return;
    }
    if ((i >= 55 && i <= 59) || (i >= 299 && i <= 303)) {
        // The loop's company, or every company; only inside the loop's territory, never the whole map.
        if (!t) return;
        const int32_t who = c ? int32_t(m.company) : 0;
        const int32_t step = i >= 299 ? i - 299 + 55 : i;
        const int32_t demolish = i >= 299;
        if (step == 55 || step == 56) releaseCompanyTrack(who, m.territory, demolish);
        if (step == 55 || step == 57) deleteCompanyTrains(who, m.territory);
        if (step == 55 || step == 58) releaseCompanyStations(who, int32_t(m.territory), demolish);
        if (step == 55 || step == 59) releaseCompanyIndustries(who, int32_t(m.territory));
        return;
    }
    if (i >= 241 && i <= 272) {
        const int32_t k = (i - 241) % 4;
        const bool add = ((i - 241) / 4) % 2 == 1;
        auto put = [&](int32_t old) { return add ? int32_t(uint32_t(old) + uint32_t(value)) : value; };
        if (i <= 248)
            g_gameState.worldVariables[k] = put(g_gameState.worldVariables[k]);
        else if (i <= 256) {
            if (c) setCompanyVariable(c, k, put(companyVariable(c, k)));
        } else if (i <= 264) {
            if (pl) setPlayerVariable(pl, k, put(playerVariable(pl, k)));
        } else if (t) {
            setTerritoryVariable(t, k, put(territoryVariable(t, k)));
        }
        return;
    }
    // The general rule: add to the percentages of the loop's player, else company, else territory,
    // else the world.
    if (pl)
        addGeneral(pl->effects, i, p);
    else if (c)
        addGeneral(c->effects, i, p);
    else if (t)
        addGeneral(t->effects, i, p);
    else
        addGeneral(g_gameState.effects, i, p);
    a.generalApplied = true;
    if ((i >= 127 && i <= 188) || (i >= 305 && i <= 308)) a.rebuildSupply = true;
    if (i >= 193 && i <= 232) a.refreshCompany = true;
}

// Effects whose own rule has no opposite (removals, retirements, profiles, trains, the local seat) are
// not reversed even though the table does not mark them special.
bool reversible(int i) {
    return !kEffectTypes[size_t(i)].special && !(i >= 189 && i <= 192) && i != 235;
}

void queueTemporaryEvent(const EventRecord* e, const int8_t* set, const LoopMember& m) {
    EventRecord undo;
    EventTexts unused;
    EventRecord::init(&undo, &unused);
    undo.dated = 1;
    undo.datedCompany = m.company;
    undo.datedPlayer = m.player;
    const int64_t index =
        int64_t(e->temporaryMonths) + int64_t(g_gameState.date.year) * 12 - 1 + g_gameState.date.month;
    undo.datedYear = uint32_t(index / 12);
    undo.datedMonth = uint32_t(index % 12 + 1);
    undo.oncePerCompany = m.company != 0;
    undo.oncePerPlayer = m.player != 0;
    for (int i = 0; i < kEffectCount; ++i)
        undo.effects1[i] = reversible(i) ? int8_t(-set[i]) : 0;
    g_local.temporaryEvents.push_back(undo);
}

void appendTemporaryEvents() {
    std::vector<EventRecord> queued;
    queued.swap(g_local.temporaryEvents);
    for (const EventRecord& e : queued)
        if (g_eventTable) {
            if (const uint32_t id = g_eventTable->add(&e)) eventTexts(id) = EventTexts{};
        }
}

// Steps 5 to 8 for one member whose condition gave result. firedBefore: the event had fired before this
// evaluation began, so a fire-once event reaches every member whose condition holds when it first fires.
void applyEvent(uint32_t id, EventRecord* e, const EventTexts* texts, const LoopMember& m, int32_t result,
                bool firedBefore, bool& delivered) {
    const bool applies = result != 0 || (e->trigger == 7 && e->textEventApplies);
    if (!applies) return;
    if (e->firesOnce && firedBefore && e->trigger != 6 && e->trigger != 7) return;

    const int8_t* set = e->effects1;
    const std::string message = fillPlaceholders(texts->messages[0], m, result);
    if (message.size() > 1 && (!delivered || !e->messageOncePerEvaluation)) {
        const bool forUs = (m.player && m.player == localPlayerId()) ||
                           (m.company && m.company == localCompanyId()) || (!m.player && !m.company) ||
                           e->trigger == 7;
        if (forUs) {
            delivered = true;
            bool decides = false, forEveryone = false;
            for (int i = 1; i <= 4; ++i)
                if (e->effects1[i]) decides = true, forEveryone |= i <= 3;
            if (e->trigger == 7) {
                if (g_local.textTarget)
                    *g_local.textTarget += std::string(getText(kTextEventSeparator)) + message;
            } else if (decides && (concernedPlayer(m) == localPlayerId() || forEveryone)) {
                if (!scenarioDecided()) g_local.endMessage = message;
            } else if (showEventMessage(e, message, fillPlaceholders(texts->messages[1], m, result),
                                        fillPlaceholders(texts->messages[2], m, result))) {
                set = e->effects2;
            }
        }
    }
    markFired(id, e);

    if (g_suppressEventEffects || localOnly(e) || e->trigger == 6 || e->trigger == 7) return;
    Application a;
    for (int i = 0; i < kEffectCount; ++i)
        if (set[i]) applyEffect(i, set[i], m, result, a);
    // The loop's company: its allowance, variables or percentages may have moved.
    if (liveCompany(m.company)) markRecord(RecordKind::CompanyFigures, m.company);
    if (a.rebuildSupply && g_stationTable)
        for (uint32_t s = g_stationTable->firstId(); s; s = g_stationTable->nextId(s))
            Station::recomputeCargoSupplyDemand(getStation(s));
    // As a change of the economy refreshes every company: the value per share afresh, the price committed.
    if (Company* c = a.refreshCompany ? liveCompany(m.company) : nullptr) {
        c->valueCacheTime = 0;
        Company::sharePrice(c, 0, 1);
    }
    if (!e->permanentEffects && a.generalApplied) queueTemporaryEvent(e, set, m);
}

uint32_t eventId(const EventRecord* e) {
    for (uint32_t id = g_eventTable ? g_eventTable->firstId() : 0; id; id = g_eventTable->nextId(id))
        if (getEvent(id) == e) return id;
    return 0;
}

bool evaluateMembers(uint32_t id, EventRecord* event, const EventTexts* texts, int32_t& result,
                     std::string& message, bool apply) {
    result = 0;
    if (!g_worldOptions.gameTypeOverride) {
        const bool network = g_gameState.networkGame != 0;
        if ((event->gameType == 1 && network) || (event->gameType == 2 && !network)) return true;
    }
    clearTerritoryLoadsValue();
    bool delivered = false;
    const bool firedBefore = apply && hasFired(id, event);
    for (const LoopMember& m : loopMembers(event)) {
        if (event->dated) {
            result = datedEventHolds(event, m);
        } else if (!evaluateConditionTokens(event, texts->ids, texts->values, m.company, m.player,
                                            m.territory, message, result)) {
            return false;
        }
        if (apply) applyEvent(id, event, texts, m, result, firedBefore, delivered);
    }
    return true;
}

void runEvents(int32_t kind) {
    if (g_mapEditorMode || g_sandboxMode || !g_eventTable) return;
    const bool decidedBefore = scenarioDecided();
    const int32_t resultBefore = scenarioResult();
    ++g_local.runDepth;
    for (uint32_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id)) {
        EventRecord* e = getEvent(id);
        if (int32_t(e->trigger) != kind) continue;
        int32_t result = 0;
        std::string message;
        evaluateMembers(id, e, &eventTexts(id), result, message, true);
        // With more seats the outcome differs between machines; the run stops on the shared fact.
        if (oneSeat() ? scenarioResult() != resultBefore : scenarioDecided() != decidedBefore) break;
    }
    --g_local.runDepth;
    if (g_local.runDepth == 0) appendTemporaryEvents();
}

} // namespace

int32_t sliderToMoney(int32_t v) {
    const int64_t a = v < 0 ? -int64_t(v) : v;
    const int64_t s = v < 1 ? -1 : 1;
    int64_t money;
    if (a < 11)
        money = a * 1000;
    else if (a < 60)
        money = (a - 9) * 10000;
    else if (a < 105)
        money = (a - 54) * 100000;
    else
        money = (a - 99) * 1000000;
    return int32_t(std::clamp<int64_t>(s * money, INT32_MIN, INT32_MAX));
}

int32_t scenarioResult() {
    return oneSeat() ? g_gameState.scenarioResult : g_local.result;
}
bool scenarioDecided() {
    return g_gameState.scenarioEnded != 0 || g_gameState.scenarioResult != 0;
}
bool scenarioEndDue() {
    return g_local.endDue && scenarioResult() != 0;
}
void scenarioEndTaken() {
    g_local.endDue = false;
}
const std::string& scenarioEndMessage() {
    return g_local.endMessage;
}
void clearScenarioEndMessage() {
    g_local.endMessage.clear();
}
void decideScenarioResult(int32_t level, const std::string& message) {
    if (!scenarioDecided()) g_local.endMessage = message;
    setResult(level);
}
void resetLocalEventState() {
    g_local = LocalEventState{};
}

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
    const bool ok = evaluateMembers(0, event, texts, result, message, false);
    setRandomSeed(seed);
    return ok;
}

bool EventRecord::evaluate(EventRecord* event, EventTexts* texts, int32_t& result, std::string& message,
                           bool apply) {
    const bool ok = evaluateMembers(apply ? eventId(event) : 0, event, texts, result, message, apply);
    if (g_local.runDepth == 0) appendTemporaryEvents();
    return ok;
}

void runEventsForTrigger(int32_t kind) {
    runEvents(kind);
}

void runCompanyFoundedEvents() {
    runEvents(kCompanyFoundedTrigger);
}

void runTextEvents(std::string& text) {
    text.clear();
    std::string* saved = g_local.textTarget;
    g_local.textTarget = &text;
    runEvents(7);
    g_local.textTarget = saved;
}

bool showEventMessage(const EventRecord* event, const std::string& message, const std::string& first,
                      const std::string& second) {
    switch (event->messageMode) {
    case 1: {
        // A second message, when written, is the headline; else the message is.
        if (first.size() > 1)
            addNewsItem(first.c_str(), message.c_str(), -1);
        else
            addNewsItem(message.c_str(), "", -1);
        return false;
    }
    case 2:
        if (getSeatCount() < 2) return showChoiceBox(message.c_str(), first.c_str(), second.c_str()) == 103;
        [[fallthrough]];
    default:
        queueDeferredMessage(message.c_str(), 4, 0, 0, 0, 0);
        return false;
    }
}

void checkEventEffectScopes(const EventRecord* event) {
    bool secondSet = event->messageMode == 2;
    for (const int8_t* set : {event->effects1, event->effects2}) {
        for (int i = 0; i < kEffectCount; ++i) {
            if (!set[i]) continue;
            const EffectType& t = kEffectTypes[size_t(i)];
            const std::string line = std::string(getText(t.text)) + " " + std::to_string(set[i]);
            if (t.needsCompany && !event->oncePerCompany)
                showMessageBox(formatMessage(getText(kNeedsCompanyText), line.c_str()).c_str(), 0);
            if (t.needsPlayer && !event->oncePerPlayer)
                showMessageBox(formatMessage(getText(kNeedsPlayerText), line.c_str()).c_str(), 0);
            if (t.needsTerritory && !event->oncePerTerritory)
                showMessageBox(formatMessage(getText(kNeedsTerritoryText), line.c_str()).c_str(), 0);
        }
        if (!secondSet) break;
        secondSet = false;
    }
}
