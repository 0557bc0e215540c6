// The file options window ("fileopt.win"): saving and loading games and maps through the file chooser,
// restarting or giving up the scenario, the start screen, the tutorial's opening and quitting.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

// The world-file operations the window hands names to; the program fills them at start-up. A member
// left null does nothing and answers false.
struct GameFileHooks {
    bool (*saveGame)(const char* name, bool inMemory) = nullptr;
    bool (*loadGame)(const char* name, int32_t flag) = nullptr;
    bool (*saveMap)(const char* name) = nullptr;
    bool (*loadMapForEdit)(const char* name) = nullptr;
    bool (*startScenarioFromMap)(const char* name) = nullptr;
};
extern GameFileHooks g_gameFileHooks;

// The main screen's file button and Control+S / Control+L open it.
void openFileOptionsWindow();
void saveFromFileOptions();
void loadFromFileOptions();
uint32_t fileOptionsFilter(UiEvent* event);
// What the window's answer (the control released, 0 when closed otherwise) does.
void runFileOption(uint32_t result);

// The campaign's fields of the new-game options block.
constexpr size_t kOptionsCampaignResults = 4;  // u8 per scenario, 0 = not finished
constexpr int32_t kCampaignScenarios = 18;
constexpr size_t kOptionsCampaignRow = 22;     // i32 the current scenario's index
constexpr size_t kOptionsCampaignRunning = 26; // i32 in progress
constexpr size_t kOptionsCampaignEnd = 30;     // i32 end state
constexpr size_t kOptionsCampaignSet = 61;     // u8
