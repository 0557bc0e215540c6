// The campaign screen (screen mode 12): the campaign's 18 scenarios in three panels of six on a wide
// background strip that the view scrolls across, a narrator speaking through short videos, and the
// start of a chosen scenario as a new game on its map.
#pragma once
#include <cstdint>

struct UiEvent;

// One row of the fixed campaign table: the chairman whose portrait stands on it, the title, the map's
// base name and the three choices.
struct CampaignScenarioRow {
    uint32_t chairmanProfile;
    uint32_t titleText;
    const char* mapName;
    uint32_t choiceTexts[3];
};
constexpr int32_t kCampaignSets = 4, kCampaignRows = 18;
// Sets outside 0 to 3 read as set 0, rows outside 0 to 17 as row 0.
const CampaignScenarioRow& campaignScenarioRow(int32_t set, int32_t row);
// ".MAP" for set 0, ".MP2" for the others.
const char* campaignMapExtension(int32_t set);
// 0 for sets 0 and 2, 1 for sets 1 and 3.
int32_t campaignLayoutVariant(int32_t set);
// Rows the set uses (18, 3 in set 2, 6 in set 3) and rows per panel (6, 3 in set 2).
int32_t campaignRowCount(int32_t set);

// The screen switch's routines for mode 12.
void fillCampaignScreen();
uint32_t runCampaignScreen(UiEvent* event);
void closeCampaignScreen();
// Starts the pending scenario; also what the introduction video calls when it ends.
void startCampaignScenario();
// Shows row r in panel p (nothing when it already shows it, or the set has no such panel or row).
void showCampaignScenario(int32_t panel, int32_t row);
// Moves the view by a step of 128 pixels left (negative) or right.
void scrollCampaignView(int32_t direction);

// What the tests and the screen's ambience read.
int32_t campaignScroll();
int32_t campaignShownRow(int32_t panel);
int32_t campaignPanelChoice(int32_t panel);
// The row's best result as the screen takes it: a byte above 4 from a file counts as none (0).
int32_t campaignBestResult(int32_t row);
// True when the panel's header could be read.
bool campaignPanelHasHeader(int32_t panel);

void installCampaignScreen();
void resetCampaignScreenState();
