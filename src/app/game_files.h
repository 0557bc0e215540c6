// The games and maps a player opens and saves: a world file read or written (world/world_file.h) and
// what the program does around it (the folders and older extensions, the screens' panels, the busy
// cursor, the music, a scenario's start).
#pragma once
#include <cstdint>

#include "sim/game_start.h" // startLoadedGame

bool saveGame(const char* name, bool inMemory);
// "games\name.GM2", or ".GAM" when that is missing and the flag is 0.
bool loadGame(const char* name, int32_t flag);
bool loadMapForEdit(const char* name);
bool saveMap(const char* name);
// Starts a new game from "maps\name.MP2" (or ".MAP"), keeping the chosen options and set-up.
bool startScenarioFromMap(const char* name);
// A new empty map for the editor, its terrain taken from the loaded picture when asked.
void startRandomMap(uint32_t width, uint32_t height, bool fromPicture);
// "Paused" in the status line when the speed is 0, and the speed controls laid out.
void showSpeedAfterLoad();
// The set-up protocol's loaders (`g_setupHooks`): a start by command 6 reads its world through
// loadGame or startScenarioFromMap, with the screens' steps (kdx-sim installs its own, without them).
void installSetupLoaders();
