// A decided scenario's end on this machine: the campaign's best results and progress save, the result
// dialog, the keep-playing question, the high scores and where the game goes next.
#pragma once
#include <cstdint>
#include <string>

// Run by the screen dispatcher once per decided scenario: when this machine's own run of the events
// decided it (scenarioEndDue), never for a world loaded decided.
void endScenario();
// "winlose.win": the result's picture and video and the end text, until its button is released.
void showWinLoseDialog(const char* text, int32_t resultLevel);

// The best-result rule: a loss (4) never replaces a winning grade, and a win replaces a loss.
uint8_t bestCampaignResult(uint8_t stored, int32_t level);
// The progress save's name: the campaign set's base text and the two-digit position + 1 ("01".."18").
std::string campaignProgressSaveName(uint32_t set, int32_t position);
// The last position of each campaign set.
int32_t lastCampaignPosition(uint32_t set);
