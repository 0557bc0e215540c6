// Scenario events at work: compiling a condition, evaluating an event over the players, companies and
// territories its words speak of, and applying its messages and effects; the runs at each trigger.
#pragma once
#include "economy/economy_records.h"
#include "world/event_records.h"
#include "world/records/economy.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// EventRecord::compile and EventRecord::evaluate are defined in event_effects.cpp.

// One row per effect number (the fields lie at their natural offsets; the suffix byte and one of
// padding follow the 16 bytes) (event_effects_table.cpp says what is authored).
struct EffectType {
    uint16_t position; // display position in the editor's lists
    uint8_t shown;     // offered by the editor
    uint8_t needsCompany, needsPlayer, needsTerritory;
    uint8_t switches[4];
    uint8_t formatFlag;
    uint8_t special; // a rule of its own; never reversed by a temporary event
    int8_t lowest, highest;
    uint16_t text; // the effect's line
    // The editor's rows add " (each)" to the name: the effect acts on each company, player or
    // territory the event is tested for. A field of its own, since `special` is a rule flag.
    uint8_t nameSuffix;
};
static_assert(sizeof(EffectType) == 18 && offsetof(EffectType, text) == 14);
extern const std::array<EffectType, kEffectCount> kEffectTypes;

// The money amount of a signed slider step: v x 1000 below 11, then steps of 10000, 100000 and
// 1000000 (the sign kept for negative steps).
int32_t sliderToMoney(int32_t step);

// Every event of that trigger kind, in table order, evaluated and applied; the run stops once the
// scenario is decided. Nothing in the map editor or sandbox.
void runEventsForTrigger(int32_t kind);
// A company has just been founded by a chairman's command or a computer player's turn: the kind-5
// events run. Setting up a scenario creates companies without it.
void runCompanyFoundedEvents();
// The kind-7 events write into text: it starts empty and each applying event appends its message.
void runTextEvents(std::string& text);
// The editor's check that each effect the event sets has the scope its rule needs (texts 2204-2206).
void checkEventEffectScopes(const EventRecord* event);
// Delivers one message by the event's mode; with mode 2 and one seat, true when the second button
// was chosen.
bool showEventMessage(const EventRecord* event, const std::string& message, const std::string& first,
                      const std::string& second);

// The scenario's outcome as this machine sees it: 0 while undecided, else 1 to 4 (effects 1-4). With
// one seat it is the world's; with more, each machine keeps its own, and the world keeps only the
// synchronised fact that it is decided.
int32_t scenarioResult();
bool scenarioDecided();
// True once this machine has a result that its own run of the events decided and the scenario's end
// has not run since; a loaded world starts with none due, so a decided game ends once.
bool scenarioEndDue();
void scenarioEndTaken();
// The message shown when the scenario ends on this machine.
const std::string& scenarioEndMessage();
// The end message is shown once: the scenario end forgets it after its dialog.
void clearScenarioEndMessage();
// Decides the scenario at that level (1 to 4) with this end message, as an event's effect would.
void decideScenarioResult(int32_t level, const std::string& message);
// Forgets this machine's outcome and fire-once marks (a world replacing the one in memory).
void resetLocalEventState();

// Set while the main screen re-runs kind-6 events: they then apply no effects.
extern bool g_suppressEventEffects;

// Drops every event's heap parts and starts the local event state afresh: a world replacing the one in
// memory.
void clearEventTexts();
// The corrections of particular scenario maps' events, run once after a world loads: each applies when
// the game has one seat or the session's minimum version reaches its gate, and the world matches its
// key (map size, roster, year, events present and some of their bytes).
void applyScenarioCorrections();
