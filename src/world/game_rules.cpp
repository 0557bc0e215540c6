/*
 * Combines the percentage effects of world, company, player and territory, decides which
 * structures and engines may be had at the current date, and sorts stations into groups joined by
 * routes. A rebuild of the groups works on the whole station table, then passes its result on to
 * owner counts, city bonuses, the companies' main groups and finally the events. The group counts
 * outlive the rebuild for later lookups by group number. Placement calls share a nesting count and
 * one saved set of track options, so they must come in pairs. Work of other layers is reached
 * through g_worldLayerHooks, and a hook that is not set is passed over.
 */
#include "world/game_rules.h"
#include "world/world_screens.h"

#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/random.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/production_table.h"
#include "world/tables/fixed_tables.h"
#include "world/track_options.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_layer_hooks.h"
#include "world/world_tables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// Indexed by group number. Entry 0 stands for stations without a group and is 0 after a rebuild;
// before the first rebuild the vector is empty, so check the size before indexing.
std::vector<uint16_t> g_stationGroupCounts;
// While this is set, rebuildStationGroups returns without changing anything.
bool g_stationGroupsGuard;
// How many cancelPendingPlacement calls still wait for their restorePlacementCursor.
int32_t g_placementNesting;

namespace {

const EffectPercentages* companyEffects(uint32_t id) {
    return isLiveRecord(g_companyTable, id) ? &getCompanyRecord(id)->effects : nullptr;
}

// The four percentage sets an effect combines: world, company, player (the given one, else the
// company's controlling player) and territory. Absent ones are null.
struct EffectSources {
    const EffectPercentages* sets[4] = {};
};

EffectSources effectSources(uint32_t companyId, uint32_t playerId, uint32_t territoryId) {
    EffectSources s;
    s.sets[0] = &g_gameState.effects;
    s.sets[1] = companyEffects(companyId);
    // Player 0 means none was given, and then the controlling player of a live company stands in.
    // A player who is given takes that place even if someone else controls the company.
    if (playerId == 0 && s.sets[1]) playerId = getCompanyRecord(companyId)->controllingPlayer;
    if (playerId != 0 && isLiveRecord(g_playerTable, playerId))
        s.sets[2] = &getPlayerRecord(playerId)->effects;
    if (territoryId != 0 && isLiveRecord(g_territoryTable, territoryId))
        s.sets[3] = &getTerritoryRecord(territoryId)->effects;
    return s;
}

bool validEffect(int32_t effect) {
    return effect >= 0 && effect < kEffectCount;
}

int32_t currentYear() {
    return g_gameState.date.year;
}
int32_t currentMonth() {
    return g_gameState.date.month;
}

} // namespace

namespace {
// Multiplies the sets together: two sets of +50 give 1.5 * 1.5 = 2.25, where getEffectPercentSum
// would give 100.
float factorOf(int32_t effect, const EffectSources& sources) {
    if (!validEffect(effect)) return 1.0f;
    float factor = 1.0f;
    for (const EffectPercentages* set : sources.sets) {
        if (!set) continue;
        int32_t p = set->p[effect];
        if (p == 0) continue; // a factor of exactly 1 changes nothing
        // Anything below -98 counts as -99, so one set can cut a value to a hundredth but never to
        // zero or below.
        if (p < -98) p = -99;
        factor *= 1.0f + static_cast<float>(p) / 100.0f;
    }
    // Several deep cuts multiply to less than that, for example 0.01 * 0.01, so the product has
    // the same floor of 0.01.
    return factor < 0.01f ? 0.01f : factor;
}
} // namespace

float getEffectFactor(int32_t effect, uint32_t companyId, uint32_t playerId, uint32_t territoryId) {
    if (!validEffect(effect)) return 1.0f;
    return factorOf(effect, effectSources(companyId, playerId, territoryId));
}

void getEffectFactors(const int32_t* effects, int32_t count, uint32_t companyId, uint32_t playerId,
                      uint32_t territoryId, float* factors) {
    // The records are looked up once for the whole batch. An effect number out of range gets a
    // factor of 1 and does not stop the others.
    const EffectSources sources = effectSources(companyId, playerId, territoryId);
    for (int32_t i = 0; i < count; ++i)
        factors[i] = factorOf(effects[i], sources);
}

int32_t getEffectPercentSum(int32_t effect, uint32_t companyId, uint32_t playerId, uint32_t territoryId) {
    if (!validEffect(effect)) return 0;
    int32_t sum = 0;
    for (const EffectPercentages* set : effectSources(companyId, playerId, territoryId).sets) {
        if (!set) continue;
        int32_t p = set->p[effect];
        // The floor applies to each set before adding, so four sets can bring the sum down to -396
        // but no further.
        sum += p < -98 ? -99 : p;
    }
    return sum;
}

double getPrimeRate(uint32_t companyId) {
    // The extra 0.001 keeps a rate stored slightly under a whole percent from losing that percent
    // in the truncation. A base of 0.07 with a sum of 1 gives 0.081, cut to 8 and returned as
    // 0.08.
    double r = getEffectPercentSum(32, companyId, 0, 0) * 0.01 + g_gameState.baseRate + 0.001;
    return std::trunc(r * 100.0) * 0.01;
}

// A forced era comes before everything else, and sandbox mode gives 3 in any year. Otherwise 1839
// gives 1, 1840 to 1879 give 2, and 1880 gives 3.
int32_t getEraForYear() {
    if (const int32_t era = forcedEraOption()) return era;
    int32_t year = currentYear();
    if (year >= 1880 || g_sandboxMode) return 3;
    return year < 1840 ? 1 : 2;
}

int32_t remapCargoForDisplay(int32_t cargo) {
    if (cargo < 0 || cargo >= kCargoTypeRows) return cargo;
    return kCargoTypes[cargo].remapFlag ? 42 : cargo;
}

int32_t groupCargoKind(int32_t cargo) {
    // The range test comes first and keeps the table index within 36 to 42. Of the flagged
    // cargoes, 37 and 38 stand alone, 39 and 40 share 39, and 36, 41 and 42 share 36.
    if (cargo < 36 || cargo > 42 || !kCargoTypes[cargo].remapFlag) return cargo;
    switch (cargo) {
    case 37:
        return 37;
    case 38:
        return 38;
    case 39:
    case 40:
        return 39;
    default:
        return 36;
    }
}

bool scenarioRule(int rule) {
    return rule >= 0 && rule < int(sizeof g_gameState.rules) && g_gameState.rules[rule] != 0;
}

bool isStructureTypeAvailable(int32_t row) {
    if (row < 0 || row >= kStationImprovementRows) return false;
    // With a cargo set other than 0 only the listed rows can pass, and they must still meet the
    // tests below.
    if (g_scenario.cargoSet != 0) {
        static constexpr int32_t kEverywhere[] = {0, 1, 2, 3, 4, 10, 11, 21};
        bool listed = false;
        for (int32_t r : kEverywhere)
            listed = listed || r == row;
        if (!listed) return false;
    }
    const StationImprovementType& type = kStationImprovements[row];
    if (type.enabled == 0) return false;
    // This option lifts the date limits only; the cargo set and the enabled flag have already had
    // their say.
    if (allImprovementsOn()) return true;
    int32_t year = currentYear();
    // In its first year a type opens in month 9. With firstYear 1850 it is refused in month 8 of
    // 1850 and allowed from month 9, then stays through the whole of lastYear.
    bool started = year > type.firstYear || (year == type.firstYear && currentMonth() >= 9);
    return started && year <= type.lastYear;
}

bool isEngineTypeAvailable(int32_t engineType, uint32_t companyId) {
    if (engineType < 0 || engineType >= kEngineTypes) return false;
    // The effect numbers lie in two runs: engines 0 to 61 use 127 to 188, and engine 62 continues
    // at 305.
    int32_t effect = engineType < 62 ? 127 + engineType : 243 + engineType;
    int32_t s = getEffectPercentSum(effect, companyId, 0, 0);
    // A sum other than 0 settles the matter alone: above 0 allows the engine even when it is
    // disabled or out of its years, below 0 forbids it. Sets that cancel out to 0 leave the choice
    // to the ordinary rules.
    if (s != 0) return s > 0;
    const EngineType& engine = g_engineTypes[engineType];
    if (!engine.available || !g_gameState.engineEnabled[engineType]) return false;
    const CarType& car = g_carTypes[engine.engineCarRow];
    int32_t year = currentYear();
    // The same rule as for structures, except that an engine opens in month 6 of its first year.
    bool started = year > car.firstYear || (year == car.firstYear && currentMonth() >= 6);
    return started && year <= car.lastYear;
}

bool anyEngineAvailable() {
    if ((g_options && g_options->allowAnyEngine) || g_sandboxMode) return true;
    // Without a current company the id becomes 0, so the signed value is never turned into a huge
    // unsigned id.
    uint32_t company = g_currentCompanyId > 0 ? static_cast<uint32_t>(g_currentCompanyId) : 0;
    for (int32_t t = 0; t < kEngineTypes; ++t)
        if (g_engineTypes[t].powerKind == 2 && isEngineTypeAvailable(t, company)) return true;
    return false;
}

int32_t findRegionIndex(int32_t value, int32_t row) {
    // The arguments change places here: the row goes first in this call.
    return acceptedCargoIndex(row, value);
}

int32_t findRegionSlot(int32_t value, int32_t row) {
    const ProductionEntry& e = productionEntry(row);
    // Empty slots are passed over before the comparison, so asking for kNoCargoSlot itself returns
    // -1.
    for (int32_t i = 0; i < 4; ++i)
        if (e.slots[i].outputCargo != kNoCargoSlot && e.slots[i].outputCargo == value) return i;
    return -1;
}

double PlayerRecord::shareOfCompany(const PlayerRecord* player, const CompanyRecord* company) {
    if (company->sharesOutstanding == 0) return 0.0;
    // Holdings are indexed by roster slot and not by company id, so the slot is found by matching
    // the record's address. A company missing from the roster gives 0.
    for (int32_t slot = 0; slot < getCompanyCount(); ++slot)
        if (getRosterCompanyRecord(slot) == company)
            return static_cast<double>(player->holdings[slot]) / company->sharesOutstanding;
    return 0.0;
}

// Each flag chooses whether its value is compared with a station's city or its territory. One pass
// marks the groups found on either side, and a group marked on both is a match, so a single
// station fitting both is enough. A companyId of 0 takes the stations of every owner.
bool findSharedStationGroup(uint32_t value1, int32_t flag1, uint32_t value2, int32_t flag2,
                            uint32_t companyId) {
    if (!g_stationTable) return false;
    bool inA[256] = {}, inB[256] = {};
    for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id)) {
        const StationRecord* s = getStationRecord(id);
        if (companyId != 0 && s->owner != companyId) continue;
        if (s->group >= 256) continue;
        if ((flag1 ? s->city : s->territory) == value1) inA[s->group] = true;
        if ((flag2 ? s->city : s->territory) == value2) inB[s->group] = true;
    }
    for (int g = 0; g < 256; ++g)
        if (inA[g] && inB[g]) return true;
    return false;
}

void renumberOrFlagStationGroups() {
    // Trying pairs of stations for a route grows costly with their number, so from 20 stations on
    // the work is handed to the hook, provided the session's minimum version is 9007 or later.
    // Otherwise the groups are rebuilt before this returns.
    if (getSessionMinimumVersion() >= 9007 && g_stationTable && g_stationTable->count >= 20) {
        if (g_worldLayerHooks.stationGroupsDue) g_worldLayerHooks.stationGroupsDue();
    } else {
        rebuildStationGroups();
    }
}

namespace {
// The city a station stands in, when it is a live one.
CityRecord* stationCity(const StationRecord* s) {
    return s->city != 0 && isLiveRecord(g_cityTable, s->city) ? getCityRecord(s->city) : nullptr;
}

// A city's standing offer goes to the owner of the first station in it whose group reaches a station in
// another city. Paid once: the cleared offer marks it taken.
void payCityConnectionBonuses(bool skipRemoved) {
    if (!g_cityTable) return;
    for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id)) {
        const StationRecord* s = getStationRecord(id);
        if (skipRemoved && s->deleted) continue;
        // A group of one cannot reach another city, so this test spares the inner pass over all
        // stations.
        if (s->group == 0 || s->group >= g_stationGroupCounts.size() || g_stationGroupCounts[s->group] < 2)
            continue;
        CityRecord* city = stationCity(s);
        if (!city || city->offer == 0) continue;
        bool reachesAnother = false;
        for (uint32_t t = g_stationTable->firstId(); t != 0 && !reachesAnother;
             t = g_stationTable->nextId(t)) {
            const StationRecord* other = getStationRecord(t);
            if (t == id || other->group != s->group || (skipRemoved && other->deleted)) continue;
            const CityRecord* otherCity = stationCity(other);
            // Another station in the same city does not count, nor does one outside any live city;
            // the scan ends at the first that qualifies.
            reachesAnother = otherCity && otherCity != city;
        }
        if (!reachesAnother) continue;
        const int32_t bonus = city->offer;
        // Cleared before the owner is looked up, so later stations of this city find no offer,
        // whether or not this owner is a live company.
        city->offer = 0;
        if (!isLiveRecord(g_companyTable, s->owner)) continue;
        if (g_worldLayerHooks.bookIncome)
            g_worldLayerHooks.bookIncome(getCompanyRecord(s->owner), kOtherRevenueLine, double(bonus));
        markRecord(RecordKind::CompanyFigures, s->owner);
        // The income is booked for any live owner, but the message is queued only where that owner
        // is the current company.
        if (int32_t(s->owner) != g_currentCompanyId) continue;
        // The name may fill its whole field without a terminating zero, so its length is bounded
        // by the field.
        const std::string name(city->name, strnlen(city->name, sizeof city->name));
        std::string money;
        formatMoney(money, 2, bonus, 40);
        queueDeferredMessage(formatMessage(getText(253), name.c_str(), money.c_str()).c_str(), 0, ~0u, ~0u,
                             ~0u, ~0u);
    }
}
} // namespace

// Group numbers run as far as the u16 field allows; the count table grows with them, so a map with
// many separate networks never indexes past it.
void rebuildStationGroups() {
    if (g_stationGroupsGuard || g_worldLoading || g_worldTearingDown || !g_stationTable) return;
    // Both rules follow the minimum version of the session instead of being fixed, so the grouping
    // depends on who takes part.
    const bool skipRemoved = getSessionMinimumVersion() >= 9008;
    const bool skipGrouped = getSessionMinimumVersion() >= 9005;
    // The entry for group 0 is put in first, so the entry pushed for group 1 lands at index 1 and
    // the index keeps matching the number.
    g_stationGroupCounts.assign(1, 0);
    for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id))
        getStationRecord(id)->group = 0;
    uint32_t next = 1;
    for (uint32_t s = g_stationTable->firstId(); s != 0; s = g_stationTable->nextId(s)) {
        StationRecord* station = getStationRecord(s);
        if (station->group != 0 || (skipRemoved && station->deleted)) continue;
        // Stations not reached by then keep group 0, since the next number would not fit the
        // 16-bit field.
        if (next > 0xFFFF) break;
        station->group = static_cast<uint16_t>(next);
        g_stationGroupCounts.push_back(1);
        // Only stations after s need trying, since earlier ones have their group already or were
        // passed over. Each is tested for a route from s itself, not from the other members.
        for (uint32_t t = g_stationTable->nextId(s); t != 0; t = g_stationTable->nextId(t)) {
            StationRecord* other = getStationRecord(t);
            if (skipGrouped && other->group != 0) continue;
            if (skipRemoved && other->deleted) continue;
            station = getStationRecord(s);
            const auto route = g_worldLayerHooks.findRoute;
            if (route && route(static_cast<int32_t>(station->x), static_cast<int32_t>(station->y),
                               static_cast<int32_t>(other->x), static_cast<int32_t>(other->y))) {
                other->group = static_cast<uint16_t>(next);
                ++g_stationGroupCounts[next];
            }
        }
        ++next;
    }
    for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id)) {
        StationRecord* station = getStationRecord(id);
        if (skipRemoved && station->deleted) continue;
        uint32_t owners = 0;
        for (int32_t n = 0; n < getCompanyCount(); ++n) {
            const CompanyRecord* company = getRosterCompanyRecord(n);
            if (company && StationRecord::isOwnedBy(station, company->id)) ++owners;
        }
        // At least 1, even for a station that no company on the roster owns.
        station->shareCount = owners < 1 ? 1 : owners;
    }
    // Must follow the grouping, since it reads both the group numbers and their counts.
    payCityConnectionBonuses(skipRemoved);
    if (g_companyTable) {
        for (uint32_t id = g_companyTable->firstId(); id != 0; id = g_companyTable->nextId(id)) {
            CompanyRecord* company = getCompanyRecord(id);
            const StationRecord* home = isLiveRecord(g_stationTable, company->homeStation)
                                            ? getStationRecord(company->homeStation)
                                            : nullptr;
            // A company without a live home station gets group 0 and size 0, so no figures of an
            // earlier rebuild remain.
            company->mainGroup = home ? home->group : 0;
            company->mainGroupSize =
                home && home->group < g_stationGroupCounts.size() ? g_stationGroupCounts[home->group] : 0;
        }
    }
    // Runs last, so that events see finished groups, paid bonuses and up-to-date main groups.
    if (g_worldLayerHooks.runEventsForTrigger) g_worldLayerHooks.runEventsForTrigger(4);
}

uint32_t minutesOfDate(const GameDate& d) {
    return ((((uint32_t(d.year) * 12 + d.month) * 28 + d.day - 29) * 24 + d.hour) * 60) + d.minute;
}

void recountPlayerTallies() {
    std::memset(g_scenario.playerTallies, 0, sizeof g_scenario.playerTallies);
    std::memset(g_scenario.playerStatus, 0, sizeof g_scenario.playerStatus);
    const int32_t players = getPlayerCount();
    for (int32_t n = 0; n < players; ++n) {
        const PlayerRecord* player = getRosterPlayerRecord(n);
        if (!player) continue;
        // Status bytes numbered 1 to 5 as the header table keeps them.
        const uint8_t* status = reinterpret_cast<const uint8_t*>(player) + kPlayerStatusBytes - 1;
        const bool s2 = status[2] != 0, s3 = status[3] != 0, s4 = status[4] != 0;
        uint32_t* t = g_scenario.playerTallies;
        // The tallies overlap. A player with s2, s3 and s4 all clear adds to entries 0, 1, 2 and
        // 4; one with only s3 set adds to 0, 1, 4 and 5.
        t[0] += !s2;
        t[1] += 1;
        t[2] += !s2 && !s3;
        t[3] += s4;
        t[4] += !s2 && !s4;
        t[5] += s3;
        // The status table has room for 32 players; the tallies above still count those beyond it.
        if (n < 32) std::memcpy(g_scenario.playerStatus[n], status + 1, 5);
    }
}

namespace {
// Holds the options from before the outermost cancelPendingPlacement; inner calls must not
// overwrite them.
TrackOptions g_savedTrackOptions;
} // namespace

void cancelPendingPlacement() {
    holdView();
    // The previews of buildings and track belong to the map tools and are saved with them.
    if (g_placementNesting++ == 0) g_savedTrackOptions = g_trackOptions;
    // Every level starts from default options, but only the outermost has saved the earlier ones.
    // After two cancels the first restore merely lowers the count, and the second brings the
    // options back.
    g_trackOptions = TrackOptions{};
}

void restorePlacementCursor() {
    // A restore without a matching cancel stops here, before it could release a view hold that it
    // does not own.
    if (g_placementNesting <= 0) return;
    if (--g_placementNesting == 0) g_trackOptions = g_savedTrackOptions;
    releaseView();
}

void resetGameRulesState() {
    linkEngineAndCarTypes();
    g_stationGroupCounts.clear();
    g_stationGroupsGuard = false;
    // Forgets any open placement, so a restore that arrives later does nothing and cannot bring
    // back the saved options over the standing ones set below.
    g_placementNesting = 0;
    g_trackOptions = kStandingTrackOptions;
}
