/*
 * Carries out the core's own commands: changing the game speed, improving or renaming a station,
 * and reseeding the random stream. The handlers take typed payloads and change the game state
 * directly; the two for stations first test that the station is still live. A constant table pairs
 * the payload types with their handlers, and coreCommandRows hands it out.
 */
#include "sim/core_commands.h"

#include <cstring>
#include <string>

#include "economy/station_improvements.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "railway/railway_records.h"
#include "sim/command_table.h"
#include "world/core_commands.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/net_session.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

constexpr int8_t kSetSpeedStep = 127; // the step value that sets the speed instead of stepping it

void setGameSpeed(const SetGameSpeedCommand& c) {
    // At speed 9 a step of 3 gives 12, held to 10; a step of 127 takes c.speed instead, held to
    // 0..10 as well.
    int32_t wanted = c.step == kSetSpeedStep ? c.speed : int32_t(g_gameState.speed) + c.step;
    wanted = wanted < 0 ? 0 : wanted > 10 ? 10 : wanted;
    if (uint32_t(wanted) == g_gameState.speed) return;
    if (const SoundEntry* e = findSoundEntry("GAMES61m.raw")) playSound(e, 0, 85, -1, 0);
    // Keeps the last speed that was not 0: going from 3 to 0 and then to 5 leaves 3 here.
    if (g_gameState.speed != 0) g_gameState.paused = g_gameState.speed;
    g_gameState.speed = static_cast<uint32_t>(wanted);
    // Speeds 1..10 take their names from texts 992..1001; speed 0 shows text 99 alone.
    const std::string status = wanted > 0 ? formatMessage(getText(100), getText(991 + wanted)) : getText(99);
    showStatusText(status.c_str(), false, 2000);
    markRecord(RecordKind::GameSpeed, 0);
    saveOptionsFile();
    if (g_engineHooks.syncDebugMenuChecks) g_engineHooks.syncDebugMenuChecks();
}

void improveStation(const ImproveStationCommand& c) {
    if (stationImprovementsAllowed() && isLiveRecord(g_stationTable, uint32_t(uint16_t(c.station))))
        applyStationImprovements(uint32_t(c.station), c.improvements);
}

void renameStation(const RenameStationCommand& c) {
    if (!isLiveRecord(g_stationTable, uint32_t(uint16_t(c.station)))) return;
    // The text comes from a peer: at most 30 characters, terminated whatever the record holds.
    char* name = getStation(uint32_t(c.station))->name;
    std::memset(name, 0, sizeof(Station::name));
    // strncpy writes no terminator when the name fills its limit, so the last byte keeps the zero
    // from the memset.
    strncpy(name, c.name, sizeof(Station::name) - 1);
}

void reseedRandom(const ReseedRandomCommand& c) {
    g_desyncDetected = 0;
    setRandomSeed(int32_t(c.seed));
}

constexpr CommandRow speedRow() {
    CommandRow row = commandRow<SetGameSpeedCommand, setGameSpeed>();
    row.runsAtOnce = true;
    return row;
}

// The station rows also give the actor kind and the payload offset of its id; the other two name
// no actor.
constexpr CommandRow kRows[] = {
    speedRow(),
    commandRow<ImproveStationCommand, improveStation>(CommandActor::Station,
                                                      offsetof(ImproveStationCommand, station)),
    commandRow<RenameStationCommand, renameStation>(CommandActor::Station,
                                                    offsetof(RenameStationCommand, station)),
    commandRow<ReseedRandomCommand, reseedRandom>(),
};

} // namespace

bool stationImprovementsAllowed() {
    return g_scenario.improvementsForbidden == 0;
}

// The span views a static table, so it stays valid while the program runs.
std::span<const CommandRow> coreCommandRows() {
    return kRows;
}
