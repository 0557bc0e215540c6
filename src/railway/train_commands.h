// The train commands (buying, stops, consists, engines, run settings, release) with their checks, the
// engine replacement, route copies, the status text and the checks the train windows make before a
// player acts on a train. Payloads come from peers: every handler checks its whole record against the
// world at the minute it runs, so every machine refuses a malformed command alike and changes nothing.
#pragma once
#include <cstdint>
#include <span>

#include "world/records/railway.h"

struct CommandRow;

std::span<const CommandRow> trainCommandRows();

// Whether the owner is the local player's company (windows, sounds and messages are for it alone).
bool isLocalPlayersTrain(const Train* train);
bool isLocalPlayersCompany(int32_t company);

// The train windows' check before a player action. The plain form allows the action unless it is
// refused; the confirmation form also asks text 356 and goes ahead on yes.
bool checkTrainAction(const Train* train, bool confirm);
