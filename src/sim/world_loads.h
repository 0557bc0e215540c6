// A saved game or a map read into a playing world, as every program does it: the program with its
// screens passes the steps they take at their points, a program without screens passes none.
#pragma once
#include <cstdint>
#include <string>

struct WorldLoadScreens {
    // The main window's panels after a world is read (list tab, frame and tools).
    void (*panelsAfterRead)() = nullptr;
    // Around a scenario's start from a map: busy, the screen held and the game's frame set up; then
    // the screen let go and updated.
    void (*beginScenarioStart)() = nullptr;
    void (*endScenarioStart)() = nullptr;
    // The window's messages served while a long start goes on.
    void (*keepAlive)() = nullptr;
};

// "folder\name" + ext, the form the file service reads.
std::string folderFileName(const char* folder, const char* name, const char* ext);

// A saved game read from its file and started: the one way in for the game and kdx-sim alike.
bool loadGameFile(const char* path, const WorldLoadScreens* screens);
// "games\name.GM2", or ".GAM" when that is missing and the flag is 0; the game starts.
bool loadGameWorld(const char* name, int32_t flag, const WorldLoadScreens* screens);
// The playing world written to its file, the players' tallies counted first: the one way out for the
// game and kdx-sim alike.
bool saveGameFile(const char* path);
// "maps\name.MP2" (or ".MAP") read keeping the set-up record the player chose.
bool readMapKeepingSetup(const char* name, const WorldLoadScreens* screens);
// A new game from a map, keeping the chosen options and set-up.
bool startScenarioWorld(const char* name, const WorldLoadScreens* screens);
