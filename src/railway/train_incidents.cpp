/*
 * Decides when trains break down, crash or are robbed, and applies the results. rollForIncident
 * turns the cells run since the last roll into a chance through incidentChance, then tries a
 * breakdown or crash first and a robbery only if neither happened. Each incident sets one of three
 * flags, an end time and a goodwill loss; the flags keep a second incident from starting unless it
 * is forced. State changes apply whoever owns the train, while messages and sounds are for the
 * owner's machine.
 */
#include "railway/train_incidents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/format.h"
#include "engine/geometry.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "railway/railway_calls.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "railway/train_performance.h"
#include "world/core_commands.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/rolling_stock.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

// Either this or the hidden switch cuts the chance to a ten-thousandth, in sessions of version
// 9012 or later with at most one seat.
uint32_t g_noWreck = 0;

namespace {

// Incidents per cell by the engine's reliability class 0 to 9.
constexpr float kReliabilityRates[10] = {1.0f / 400,  1.0f / 600,  1.0f / 875,  1.0f / 1100, 1.0f / 1400,
                                         1.0f / 1800, 1.0f / 2500, 1.0f / 4000, 1.0f / 6000, 1.0f / 12000};
constexpr uint8_t kTrainHasCaboose = 0x02;
constexpr int32_t kTimedMessageKind = 7;
constexpr uint32_t kCrashNoticeKind = 6;
constexpr int32_t kMaxGameSpeedAfterCrash = 4;
constexpr int8_t kSetSpeedStep = 127;

int32_t currentYear() {
    return g_gameState.date.year;
}

bool inProgress(const Train* train) {
    return train->brokenDown || train->robbed || train->crashed;
}

// A train whose owner is not a live company counts as not human.
bool humanOwned(const Train* train) {
    const uint32_t owner = uint32_t(train->owner);
    return isLiveRecord(g_companyTable, owner) && companyIsHumanControlled(getCompanyRecord(owner));
}

// A unit whose car carries passengers or mail (cargo codes 0 and 1) and has a load: what robbers take.
bool carriesValuables(const TrainUnit* unit) {
    return unit->load != 0 && isCarTypeRow(unit->carType) && g_carTypes[unit->carType].cargo <= 1;
}

// The counter bounds the walk if the links form a ring. The callback may change a unit but must
// not free it, as its link is read afterwards.
template <typename Each> void forEachUnit(const Train* train, Each each) {
    for (uint32_t u = train->firstUnit, n = 0;
         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; u = getTrainCar(u)->behind, ++n)
        each(getTrainCar(u));
}

// Bit 1 must be set and bit 0 clear; rollForIncident sets bit 0 when a reward is claimed, which
// takes the row out of later draws.
bool isRewardAvailable(const RewardRow& row) {
    return (row.flags & 2) && !(row.flags & 1) && currentYear() >= row.firstYear;
}

std::string rewardName(int32_t row) {
    // Rows count from 1 and 0 means none, so callers must test for 0 first.
    const RewardRow& reward = g_gameState.rewards[row - 1];
    return std::string(reward.name, strnlen(reward.name, sizeof reward.name));
}

std::string trainNumber(const Train* train) {
    return std::to_string(Train::indexAmongCompanyTrains(train) + 1);
}

void playNamedSound(const char* name) {
    if (const SoundEntry* entry = findSoundEntry(name)) playSound(entry, 0, 100, -1, 0);
}

// The status line's message for the local player's train, and its sound.
void tellLocalPlayer(const Train* train, const std::string& text, const char* sound) {
    if (!isLocalPlayersTrain(train)) return;
    postTimedMessage(text.c_str(), kTimedMessageKind, uint32_t(train->id), 0, 0);
    playNamedSound(sound);
}

// The owner's goodwill, company-wide (not below 0) and in the territory of the engine's cell (not
// below -10000).
void loseGoodwill(const Train* train, double numerator) {
    const uint32_t owner = uint32_t(train->owner);
    if (!isLiveRecord(g_companyTable, owner)) return;
    CompanyRecord* company = getCompanyRecord(owner);
    // The loss shrinks as the company grows: with one train the divisor is 1 + 4 = 5, so a
    // breakdown costs 400 and a crash 1600.
    const double d = numerator / (simPow(double(company->trainCount), 0.66) + 4.0);
    const int32_t loss = saturatingToInt32(d);
    company->baseGoodwill = std::max(0, company->baseGoodwill - loss);
    markRecord(RecordKind::CompanyFigures, owner);
    const TrainUnit* lead = leadUnit(train);
    const MapCell* cell = lead && lead->onMap ? cellAt(lead->x, lead->y) : nullptr;
    // With the engine off the map, territory 1 takes the loss.
    const uint32_t territory = cell ? cell->territory : 1;
    if (territory < std::size(company->territories)) {
        CompanyTerritoryBlock& block = company->territories[territory];
        block.goodwillBase = int16_t(std::max(-10000, int32_t(block.goodwillBase) - loss));
    }
}

// What a breakdown and a crash share: the flags, the days out, priority, the engine's timer, goodwill.
void startStoppage(Train* train, bool crash, int32_t lo, int32_t hi, double goodwill) {
    const uint32_t now = g_gameState.minuteCounter;
    // The three flags exclude each other, so a forced crash replaces a robbery or breakdown under
    // way.
    train->robbed = 0;
    train->brokenDown = crash ? 0 : 1;
    train->crashed = crash ? 1 : 0;
    // Days become minutes: 60 days are 86400 minutes from now.
    train->incidentEnd = now + uint32_t(randomRange(lo, hi)) * 1440u;
    train->priority = 20;
    if (TrainUnit* lead = leadUnit(train)) lead->lastPuff = now - 500;
    loseGoodwill(train, goodwill);
}

} // namespace

int32_t drawRewardRow() {
    int32_t count = 0;
    for (const RewardRow& row : g_gameState.rewards)
        count += isRewardAvailable(row) ? 1 : 0;
    // No available row: nothing to draw from, and no modulo by zero.
    if (count == 0) return 0;
    // Draws the n-th available row in a second pass. With rows 2, 5 and 9 available and n = 1, row
    // 5 is returned; n falls only at available rows, because the test before it fails for the
    // others.
    int32_t n = randomRange(0, count - 1);
    for (int32_t i = 0; i < int32_t(std::size(g_gameState.rewards)); ++i)
        if (isRewardAvailable(g_gameState.rewards[i]) && n-- == 0) return i + 1;
    return 0;
}

// Starts from distance times the engine's rate and multiplies in throttle, grade, overload,
// caboose, age and supplies. The result is not capped at 1.
float incidentChance(const Train* train, int32_t cells, bool firstYearTest) {
    const int32_t age = currentYear() - train->serviceYear;
    if (firstYearTest && age < 1) return 0.0f;
    const int32_t e = trainEngineType(train);
    if (e < 0) return 0.0f;
    const EngineType& engine = g_engineTypes[size_t(e)];
    const uint32_t owner = uint32_t(train->owner);
    // Classes above 9 use the last rate; 110 cells in class 3 start from 110 / 1100 = 0.1.
    float p = float(cells) * kReliabilityRates[std::min<uint32_t>(uint32_t{engine.reliability}, 9)];
    const float v = train->throttle;
    if (v > 85.0f) {
        // Machines in one session must use the same curve, so the session's version decides. Both
        // curves reach a factor of 4 at throttle 100.
        if (getSessionMinimumVersion() >= 9005)
            p = p * ((v - 85.0f) * 3.0f * 0.0666667f + 1.0f);
        else
            p = (v - 85.0f) * 4.0f * p * 0.0666667f;
    } else {
        p = p * v * 0.0117647061f;
    }
    // The floor of 0.01 prevents a division by zero.
    p = p / std::max(getEffectFactor(39, owner, 0, train->territory), 0.01f);
    const float grade = train->onMap ? float(trainGrade(train)) : 0.0f;
    // Uphill the load factor rises steeply: a grade of 0.05 gives 2 to the power 2.3, about 4.9.
    // Downhill it falls no lower than 0.7.
    const float load = grade > 0.0f ? float(simPow(double(grade * 20.0f + 1.0f), 2.3))
                                    : std::max(grade, -0.03f) * 10.0f + 1.0f;
    const float excess = std::max(0.0f, std::trunc(load * float(train->totalWeight)) -
                                            float(engine.loadCapacity + engine.weight));
    // Without excess weight the factor is 0.75; an excess of 50 makes it 1.
    p = (excess + 150.0f) * p * 0.005f;
    if (train->flags & kTrainHasCaboose) p *= 0.75f;
    // Each year adds a thirtieth: age 15 gives 1.5.
    p = p * float(age + 30) * 0.0333333f;
    if (age <= 0)
        p *= 0.3f;
    else if (age == 1)
        p *= 0.6f;
    const float c = train->supply[1];
    // A supply of 100 leaves the chance alone, 50 makes it 1.5 times as large, and below 1 it
    // triples.
    p = c < 1.0f ? p * 3.0f : p * (200.0f - c) * 0.01f;
    p *= 0.7f;
    if (getSessionMinimumVersion() >= 9012) {
        if (currentYear() >= 1970)
            p *= 0.7f;
        else if (currentYear() >= 1920)
            p *= 0.85f;
        if (getSeatCount() <= 1 && (g_noWreck || g_hiddenSwitches.noWreck)) p *= 0.0001f;
    }
    return p;
}

void rollForIncident(Train* train) {
    // Below 10 cells the counter is kept, so short runs add up for a later roll.
    if (g_gameState.incidentPause || train->cellsThisMonth < 10 || inProgress(train)) return;
    float p = incidentChance(train, train->cellsThisMonth, true);
    // Kept for the robbery roll, since the counter is reset before it is reached.
    float m = float(train->cellsThisMonth);
    const bool human = humanOwned(train);
    if (!human) p *= 0.5f, m *= 0.5f;
    train->cellsThisMonth = 0;
    const bool special = g_scenario.specialCargo;
    // In special-cargo scenarios, trains not run by a human have no breakdowns or crashes, but can
    // still be robbed.
    if (special && !human) p = 0.0f;
    if (p > float(randomRange(0, 1000000)) * 0.000001f) {
        int32_t threshold = 20;
        if (getSessionMinimumVersion() >= 9012) {
            if (currentYear() >= 1970)
                threshold = 14;
            else if (currentYear() >= 1920)
                threshold = 17;
        }
        // Roughly one incident in five is a crash, fewer from 1920 and 1970 on; special-cargo
        // scenarios turn crashes into breakdowns.
        if (randomRange(0, 100) < threshold && !special)
            Train::crash(train, false);
        else
            Train::breakDown(train, false);
        return;
    }
    // 100 cells at bandit level 100 give 0.05.
    float r = m * 0.0005f * float(g_gameState.banditLevel) * 0.01f;
    if (r <= 0.00001f) return;
    const TrainUnit* lead = leadUnit(train);
    if (lead && lead->onMap)
        if (const uint32_t cityId = nearestCity(lead->x, lead->y)) {
            const City* city = getCity(cityId);
            // The distance counts from 3 cells plus twice the city's size: 21 cells from a city of
            // size 4 leave 10, which doubles the chance.
            const int32_t d = distanceInt(lead->x, lead->y, city->x, city->y) - 3 - 2 * city->size;
            if (d <= 0) return; // no robbery near a city
            r = (float(d) * 0.1f + 1.0f) * r;
        }
    // An effect factor of 1 gives e = 2, which leaves the robbery chance alone and makes capture
    // 0.2. Higher factors mean fewer robberies and more captures.
    const float e = std::max(getEffectFactor(33, uint32_t(train->owner), 0, train->territory), 0.01f) + 1.0f;
    r = r / (e * 0.5f);
    float capture = e * 0.1f;
    if (train->flags & kTrainHasCaboose) capture *= 1.3f, r *= 0.4f;
    if (!(r > float(randomRange(0, 1000000)) * 0.000001f)) return;
    bool valuables = false;
    forEachUnit(train, [&](const TrainUnit* unit) { valuables = valuables || carriesValuables(unit); });
    // The roll came up, but without loaded passenger or mail cars there is nothing to rob.
    if (!valuables) return;
    if (capture * 100.0f <= float(randomRange(0, 100))) {
        Train::rob(train, false);
        return;
    }
    // The robbers are caught: a reward is claimed when one is on offer.
    const int32_t row = drawRewardRow();
    std::string message;
    if (row) {
        message = formatMessage(getText(2226), rewardName(row).c_str());
        g_gameState.rewards[row - 1].flags |= 1;
    } else {
        message = getText(2227);
    }
    if (g_railwayEconomyHooks.addNewsItem)
        g_railwayEconomyHooks.addNewsItem(getText(2228), message.c_str(), 0);
    // A capture cuts the bandit level to a third, rounded down: 100 becomes 33.
    g_gameState.banditLevel = int16_t(g_gameState.banditLevel / 3);
}

void Train::breakDown(Train* train, bool force) {
    if (!force && inProgress(train)) return;
    startStoppage(train, false, 60, 120, 2000.0);
    tellLocalPlayer(train, formatMessage(getText(2222), trainNumber(train).c_str()), "ENBRE61m.raw");
}

void Train::crash(Train* train, bool force) {
    // Force skips the test and replaces an incident already under way.
    if (!force && inProgress(train)) return;
    startStoppage(train, true, 30, 45, 8000.0);
    if (!isLocalPlayersTrain(train)) return;
    tellLocalPlayer(train, formatMessage(getText(2223), trainNumber(train).c_str()), "ENCRA61m.raw");
    // A game speed command, so every machine slows alike.
    if (g_gameState.speed > uint32_t(kMaxGameSpeedAfterCrash)) {
        postCommand(SetGameSpeedCommand{.step = kSetSpeedStep, .speed = int8_t(kMaxGameSpeedAfterCrash)});
    }
    if (g_gameState.crashNotice && (g_languageStyle == 0 || g_languageStyle == 1))
        queueDeferredMessage(nullptr, kCrashNoticeKind, uint32_t(train->owner), uint32_t(train->id), 0, 0);
}

void Train::rob(Train* train, bool force) {
    if (!force && inProgress(train)) return;
    train->brokenDown = train->robbed = train->crashed = 0;
    // Notes whether a load was really taken; an unforced robbery that finds none ends without a
    // stoppage or goodwill loss.
    bool taken = false;
    forEachUnit(train, [&](TrainUnit* unit) {
        if (!carriesValuables(unit)) return;
        deleteCargoLoad(unit->load);
        // Cleared at once, so the unit does not go on naming a deleted load.
        unit->load = 0;
        taken = true;
    });
    if (!force && !taken) return;
    // The loads are gone, so the weights are summed again.
    sumTrainWeights(train);
    train->speed = 0;
    train->robbed = 1;
    train->incidentEnd = g_gameState.minuteCounter + uint32_t(randomRange(30, 60)) * 1440u;
    train->priority = 20;
    loseGoodwill(train, 2000.0);
    // Drawn before the local player test, so the random draws do not depend on whose machine this
    // is. The reward is named in the message but not marked as claimed.
    const int32_t row = drawRewardRow();
    if (!isLocalPlayersTrain(train)) return;
    const std::string number = trainNumber(train);
    std::string text;
    if (row) {
        text = formatMessage(getText(2224), number.c_str(), rewardName(row).c_str());
    } else {
        text = formatMessage(getText(2225), number.c_str());
    }
    tellLocalPlayer(train, text, "ENROB61m.raw");
}
