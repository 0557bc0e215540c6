// The developer menu's commands (screen shots, the tutorial reset, the scenario texts, the colour-depth
// test, the station screen's editing aids) and its switches, plus the two developer aids the main
// screen starts from keys: the multi-screen shot and the display benchmark.
//
// Switches of this machine (options, toolkit and engine words, test variables, drawing aids) stay
// available in a networked game; what would change the shared world outside a command (the map
// editor's switch, the station aids) is greyed and refused with two or more seats.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

struct DeveloperCommandsState {
    // Read by whatever code is under test; not kept in the options file.
    uint32_t testVariable1 = 0, testVariable2 = 0;
    // Above 0 while the display benchmark runs: the game frame stops after the queued commands and the
    // pending messages wait.
    uint32_t editorBusy = 0;
    // The multi-screen shot's pixels, allocated before anything is drawn; tests refuse it to see
    // nothing written.
    void* (*multiShotAlloc)(size_t bytes) = std::malloc;
};
extern DeveloperCommandsState g_developer;

// A menu command from the screen framework.
void handleDeveloperMenuCommand(uint32_t id);
// The switches 42000-42998: ids outside the table change and save nothing; the screen is redrawn
// whole after any.
void handleDebugToggleCommand(uint32_t id);

// The main map section drawn wide x high times, stepped one section at a time from where the view
// stands, into one 24-bit PCX file; the view is put back afterwards.
void saveMultiScreenShot(int32_t wide, int32_t high);

// 20 passes of presenting (kind 0), redrawing (1) or scrolling (2), timed; the time per pass goes to
// the corner text line.
void runDisplayBenchmark(int32_t kind);

// The station aids act: on the station screen, with fewer than two seats.
bool stationAidsAvailable();

void resetDeveloperCommandsState();
