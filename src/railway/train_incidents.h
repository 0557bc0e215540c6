// Train incidents: breakdowns, crashes and robberies, rolled from the synchronised stream after each
// move of a running train. Each takes the train out of service for days and costs its owner goodwill;
// messages and sounds are for the local player's trains only and change no shared state.
#pragma once
#include <cstdint>

#include "railway/railway_records.h"
#include "world/records/railway.h"

// The chance of an incident over `cells` cells (single precision, as every machine computes it);
// with the first-year test a train in its service year has none.
float incidentChance(const Train* train, int32_t cells, bool firstYearTest);
// After a move: nothing under 10 cells since the last roll, while an incident lasts or while the
// world pauses incidents.
void rollForIncident(Train* train);
// Index + 1 of the first available reward row in the draw (claimed or not), 0 when none is available.
// Draws from the synchronised stream only when a row is available.
int32_t drawRewardRow();
// "/nowreck" on the command line: train accidents almost never happen in a game of at most one seat.
extern uint32_t g_noWreck;
