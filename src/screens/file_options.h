// The file options window ("fileopt.win"): saving and loading games and maps through the file chooser,
// restarting or giving up the scenario, the start screen, the tutorial's opening and quitting.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <string>

struct GameOptionsBlock;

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
// Reads a saved game's header (name + ".GM2", else ".GAM") and its options block: false when it cannot
// be read; atCampaignStep says whether it is a campaign game waiting at a campaign step.
bool readSavedGameHeader(const std::string& name, GameOptionsBlock* options, bool* atCampaignStep);
uint32_t fileOptionsFilter(UiEvent* event);
// What the window's answer (the control released, 0 when closed otherwise) does.
void runFileOption(uint32_t result);
