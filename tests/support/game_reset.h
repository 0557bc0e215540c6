// The game's state, from its screens down to its world, back to what a process starts with: for a
// test or benchmark that starts the game again after another has shut it down. The program's own
// registry (app/state_registry.h) holds the modules' list.
#pragma once
#include "app/state_registry.h"

inline void resetGameState() {
    resetProgramState();
}
