// Small rules many parts ask: availability by year and region, eras, effect factors, the prime rate,
// station groups, setting the date and placement save.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/game_date.h"
#include "world/records/effects.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"

float getEffectFactor(int32_t effect, uint32_t companyId, uint32_t playerId, uint32_t territoryId);
// Several effects' factors of the same company, player and territory, each as getEffectFactor gives it,
// from one look-up of the sets: a train's speed asks for six on every step.
void getEffectFactors(const int32_t* effects, int32_t count, uint32_t companyId, uint32_t playerId,
                      uint32_t territoryId, float* factors);
int32_t getEffectPercentSum(int32_t effect, uint32_t companyId, uint32_t playerId, uint32_t territoryId);
double getPrimeRate(uint32_t companyId);
int32_t getEraForYear();
int32_t remapCargoForDisplay(int32_t cargo);
int32_t groupCargoKind(int32_t cargo);
bool isStructureTypeAvailable(int32_t row);
bool isEngineTypeAvailable(int32_t engineType, uint32_t companyId);
bool anyEngineAvailable();
int32_t findRegionIndex(int32_t value, int32_t row);
int32_t findRegionSlot(int32_t value, int32_t row);
bool findSharedStationGroup(uint32_t value1, int32_t flag1, uint32_t value2, int32_t flag2,
                            uint32_t companyId);
void rebuildStationGroups();
// After a change of track: the groups are numbered again, or, in a session of version 9007 or later
// with 20 or more stations, only flagged for the clock's next pass.
void renumberOrFlagStationGroups();
// What a new world's economy starts with (world files hold these fields as their distance from them).
constexpr int32_t kStartingInterestLevel = 2;
constexpr float kStartingBaseRate = 0.08f;
constexpr float kStartingGrowthFactor = 1.0f;
// The scenario header's six player tallies and per-player status table, from the roster players.
void recountPlayerTallies();
void cancelPendingPlacement();
void restorePlacementCursor();
// One of the scenario's rule bytes: on when the scenario allows what it names.
bool scenarioRule(int rule);

// Stations per group number (index 0 unused), rebuilt with the groups.
extern std::vector<uint16_t> g_stationGroupCounts;
extern bool g_stationGroupsGuard;
// Depth of cancelPendingPlacement calls not yet restored.
extern int32_t g_placementNesting;

// The minute count of a date: minute 0 is year 0, month 1, day 1, 00:00.
uint32_t minutesOfDate(const GameDate& date);

void resetGameRulesState();
