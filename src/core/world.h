// The world's global blocks and flags.
#pragma once
#include <cstdint>

#include "core/records/blocks.h"

extern ScenarioBlock g_scenario;
extern GameStateBlock g_gameState;
extern GameOptionsBlock g_gameOptions;

extern bool g_mapEditorMode; // developer menu item 42006
extern bool g_sandboxMode;
extern bool g_worldStarted;
extern bool g_worldLoading; // set by the world-file loader while it reads

// Switches the world rules read that the options record has no field for yet; they move there when
// their screens lay them out.
struct WorldOptionSwitches {
    int32_t forcedEra;     // 0 = by the year
    bool allImprovements;  // every station improvement is offered
    bool economyNewsAlone; // off: economy changes come as news items when playing alone
    int32_t reportFrequency;
    bool computerInvestment;
    bool specialCargoRule; // the scenario's special-cargo rule, until its rule bytes are laid out
    bool demandRule;       // only buildings with their demand bit count their demand
    bool quotaRule;        // production by allowance instead of by time
    bool stockSplitsQuiet; // the scenario's rule 2 (caption 1269) off: splits are not announced
};
extern WorldOptionSwitches g_worldOptions;

// The working tuning derived from the scenario (`applyScenarioTuning`).
struct ScenarioTuning {
    float factors[3];
    int32_t timeoutMs;
    IndustryEntry rows[4];
    uint32_t tail[4];
};
extern ScenarioTuning g_scenarioTuning;

// The player name table: 41 rows of portrait and two name texts.
struct PlayerNameRow {
    int32_t portrait; // -1 = unused
    char name[31];
    char secondName[31];
};
extern PlayerNameRow g_playerNames[41];
