// The game's entry above the engine: start-up, the main loop and the shut-down that releases everything.
#pragma once
#include <cstdint>
#include <string>

#include "sim/command_line.h" // the command line and its switches
#include "world/world_file_services.h"

extern int32_t g_gameStartCount;
// The base game's data folder: world/world_file_services.h.
// The set-up layout name, g_setupLayoutName, is kept by the toolkit's control-text table.

[[noreturn]] void startGame(const char* commandLine);
// The start before the main loop: the program started, its set-up screen shown, the opening video.
void openStartScreen(const char* commandLine);
// The screen the program opens on, the set-up screen, with the films' subtitles read for the run.
void showFirstScreen();
void initGame();
void playOpeningVideo();
void shutdownGame();
void destroyWorld();

// One pass of the main loop: messages, one input event routed, the pending screen update.
void runMainLoopPass();

// Sets the language number from texts 28 and 67 of the loaded tables.
void detectLanguage();
// The 800x600 switch against the options record and the engine settings: a forced mode lasts one run.
void apply800x600Switch(bool given);
// Checks ".\DATA\kdx.PK2" (fatal text 2930 without it) and searches for the second data folder.
void locateGameData();

void resetGameMainState();
