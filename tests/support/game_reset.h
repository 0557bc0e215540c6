// The game's state, from its screens down to its world, back to what a process starts with: for a
// test or benchmark that starts the game again after another has shut it down.
#pragma once
#include "app/game_main.h"
#include "app/main_loop.h"
#include "sim/commands.h"
#include "world/messages.h"
#include "world/world_create.h"
#include "screens/staged_screens.h"
#include "engine/options.h"
#include "engine/tile_raster.h"
#include "mapview/map_tools.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"

inline void resetGameState() {
    resetScreenServicesState();
    resetGameMainState();
    resetMainLoopState();
    resetWindowManagerState();
    resetScreenUpdateState();
    resetOptionsState();
    resetCommandState();
    resetMessagesState();
    resetWorldState();
    resetTileRasterState();
    resetMapToolMemory();
}
