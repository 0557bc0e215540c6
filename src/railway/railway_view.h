// What the railway asks of whatever shows and sounds the map, on this machine only: nothing here
// changes the shared world. The map view fills it when it starts (installRailwayViewHooks); a null
// member answers as a program that shows nothing and plays nothing.
#pragma once
#include <cstdint>

#include "world/view_marks.h" // markCells, markMapSections: the world's marks, which the railway makes too

struct Building;

struct RailwayViewHooks {
    // How loud a sound at the cell is heard (0..100); null: not at all.
    int32_t (*soundVolumeAt)(int32_t x, int32_t y) = nullptr;
    // Plays a row of the sound table at the cell, as loud as it is heard there.
    void (*playSoundAtCell)(int32_t row, int32_t x, int32_t y) = nullptr;
    // The building goes: its loop, if one plays, stops.
    void (*buildingRemoved)(Building* building) = nullptr;
    // The tool's overlay (ownership, catchment, the tool's cells) is worked out again.
    void (*toolOverlayStale)() = nullptr;
    // Which diagonal of a turned map a preview's pieces keep to: the main view's rotation & 1; 0 without one.
    int32_t (*viewDiagonalParity)() = nullptr;
    // A long change is under way: a status line, and the busy cursor until it ends.
    void (*beginLongChange)(const char* status) = nullptr;
    void (*endLongChange)() = nullptr;
};
extern RailwayViewHooks g_railwayViewHooks;

// The calls through the hooks, each the least behaviour while its member is null.
int32_t soundVolumeAtCell(int32_t x, int32_t y);
void playSoundAtCellIfHeard(int32_t row, int32_t x, int32_t y);
void buildingSoundStops(Building* building);
void toolOverlayStale();
int32_t viewDiagonalParity();
void beginLongChange(const char* status);
void endLongChange();
