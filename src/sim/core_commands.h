// The rows of the commands the game core runs itself, whose payloads world/core_commands.h keeps so
// that every layer may post them, and the rule the station window shares with command 24.
#pragma once
#include <span>

struct CommandRow;

std::span<const CommandRow> coreCommandRows();

// The scenario's permission to improve stations: the station window refuses with it, and command 24
// asks it again when it runs, so a peer's record that breaks it changes nothing anywhere.
bool stationImprovementsAllowed();
