// The saved-game and map file chooser: lists the world files that fit the situation with their names,
// map sizes and previews, and hands back the one the player confirms or the name he types. The save
// and load modes open "filerq.win"; the set-up screen's modes run inside its own window.
#pragma once
#include "engine/ui_event.h"
#include "world/records/blocks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum FileChooserMode : int32_t {
    kChooseSaveGame = 0,
    kChooseLoadGame = 1,
    kChooseSaveMap = 2,
    kChooseLoadMap = 3,
    kChooseSetupGame = 4,
    kChooseSetupMap = 5,
    kChooseSetupCampaignGame = 6,
    kChooseSetupNewGameMap = 7,
    kChooseSetupSavedGame = 8,
    kChooseSaveCampaignGame = 9,
    kChooseLoadCampaignGame = 10,
};

class Window;

#pragma pack(push, 1)
// One row of the list, packed in this order: the file name without its extension, then the header.
struct FileListEntry {
    char fileName[301];
    ScenarioBlock header;
};
#pragma pack(pop)
static_assert(sizeof(FileListEntry) == 35515);

struct FileChooserState {
    int32_t mode = 0;
    // The start year chosen on the set-up screen, stepped here in the set-up screen's map modes.
    int32_t setupStartYear = 0;
    // The list's file (folder and name) whose year the player stepped: only there does a reopened
    // chooser keep the year; any other map shows its own.
    std::string yearSteppedFor;
    std::vector<FileListEntry> entries;
    int32_t selected = -1;
    std::optional<std::string> typedName;
    bool typedIsChoice = false;
    Window* window = nullptr;
    bool listBuilt = false;
    int32_t filling = 0;
    // The chooser kept aside while a name is looked up, ten deep.
    struct Saved {
        int32_t mode;
        bool typedIsChoice;
        std::vector<FileListEntry> entries;
    };
    std::vector<Saved> stack;
};
extern FileChooserState g_fileChooser;

// Runs the chooser modally. 1 when the player confirmed: nameOut gets the entry's file name or the
// typed name, and in modes 3 to 8 gameNameOut (when given) the entry's game name. 0 when cancelled,
// the outputs untouched.
int32_t openFileChooser(int32_t mode, std::string* nameOut, std::string* gameNameOut);

// Whether a header may be listed in a mode: the seats within its player limits (except in modes 2, 3
// and 5), and its campaign-game flag as the mode wants it.
bool headerFitsChooserMode(const ScenarioBlock& header, int32_t mode);
// The list test of the current mode for a file name with its extension; a file whose header cannot be
// read is not listed.
bool isFileEligible(const char* fileName);
// The list of the current mode, from the current folder and the base game's, sorted by game name.
std::vector<FileListEntry> buildFileList();

// The file name of the first saved game (savedGames) or map listed under this game name; the chooser's
// state is kept aside meanwhile, ten deep.
bool findGameFileByName(const char* gameName, std::string* nameOut, bool savedGames);
// The map a new game starts from: text 98's map, else the first map that a new game may use.
void findDefaultMapName(std::string* nameOut);

// The chooser's handler and what it shows; the picture draws the selected entry's preview.
uint32_t handleFileChooserEvent(UiEvent* event);
void drawFilePreview(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t e);
// A header's 117 x 117 preview scaled into the rectangle; with campaignMap the campaign-map picture
// (rows of 170, values 0 to 3, 0 transparent) unscaled.
void drawScaledFilePreview(const ScenarioBlock* header, int32_t x, int32_t y, int32_t width, int32_t height,
                           bool campaignMap);

// What the open chooser holds, for the set-up screen and tests.
const std::vector<FileListEntry>& fileChooserEntries();
int32_t fileChooserSelection();
class Window;
Window* fileChooserWindow();

void resetFileChooserState();
