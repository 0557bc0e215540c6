// What a game holds after a while, booked as the game books it: the windows' fixtures read losses and
// amounts of nothing, not only the round figures of a new game.
#pragma once
#include <cstdint>

// Every train of the company with a month's upkeep (a loss in its rows) and a car upkeep too small for
// the book's thousands (an amount of nothing), booked through the trains' own statistics.
void bookTrainLosses(int32_t company);
