// A game's start and the clock's step as every program runs them, with screens or without.
#pragma once
#include <cstdint>

// A loaded game starts: a network game's players take their seats and the clock starts. What loadGame
// runs after the screens' steps, and kdx-sim after its load.
void startLoadedGame();
// Game minutes the step takes from elapsedMs: 0 where the clock stands (the set-up and campaign
// screens, a command running, a modal window that holds a lone seat's clock), the speed's worth
// otherwise, adjusted in a game of several seats to catch up with the release minute but never pass it.
uint32_t stepGameMinutes(int32_t elapsedMs, bool modalHold = false);
