/*
 * Takes a decided scenario from its result to the next screen. endScenario drives the sequence: it
 * first records and saves campaign progress, then shows the result dialog, settles whether play
 * goes on, enters a high score where one is due, and finally returns to the game or switches
 * screens. Result levels run through all of it, with 4 meaning a loss and 1 to 3 counted as
 * winning grades. The dialog and the score table both work with the shared counter
 * g_refreshSuspended, whose raises and drops must balance.
 */
#include "detail_windows/scenario_end.h"

#include "detail_windows/high_scores.h"
#include "detail_windows/year_end_ids.h"
#include "economy/event_effects.h"
#include "engine/language.h"
#include "mapview/ambient_sound.h"
#include "net/setup_protocol.h"
#include "screens/campaign_screen.h"
#include "screens/file_options.h"
#include "screens/message_box.h"
#include "screens/screen_switch.h"
#include "screens/video_window.h"
#include "ui/control_commands.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/records/blocks.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t kLost = 4;
constexpr int32_t kCampaignScreenMode = 12;
constexpr int kKeepPlayingText = 2207, kNetworkGoesOnText = 2862, kCampaignScoreText = 2711;
constexpr int32_t kWonVideo = 10, kLostVideo = 11;
constexpr int32_t kYes = 102;

// Keeps the game running a frame per event while the dialog is open, and turns the release of the
// done button into the event that ends the modal loop.
uint32_t dialogFilter(UiEvent* ev) {
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    if (ev->type == EV_CONTROL_RELEASED && ev->p1 == kWinLoseDone) {
        ev->type = EV_END_MODAL;
        ev->p1 = kWinLoseDone;
    }
    return 1;
}

// The table opened after a recorded score keeps the refresh suspended until the caller is done.
void showRecordedScore(int32_t kind, int32_t position) {
    updateAmbientSounds(0, 1);
    // Scores are recorded with positions from 1, as 0 means no entry, while the table is given a
    // position from 0.
    showHighScores(true, true, kind, position - 1);
    --g_refreshSuspended;
}

} // namespace

// A stored 0 means no result yet. Losses are handled before the maximum is taken because 4 is
// numerically the highest level: stored 2 with level 4 stays 2, stored 4 with level 1 becomes 1,
// and stored 1 with level 3 becomes 3.
uint8_t bestCampaignResult(uint8_t stored, int32_t level) {
    if (stored == 0 || stored == kLost) return uint8_t(level);
    if (level == kLost) return stored;
    return uint8_t(std::max<int32_t>(stored, level));
}

std::string campaignProgressSaveName(uint32_t set, int32_t position) {
    const int32_t number = position + 1;
    std::string name = getText(set == 0 ? 2690 : 3312);
    // The tens digit is only 0 or 1, so names are right up to number 19: position 8 gives "09" and
    // position 9 gives "10".
    name += number >= 10 ? '1' : '0';
    name += char('0' + number % 10);
    return name;
}

int32_t lastCampaignPosition(uint32_t set) {
    static constexpr int32_t kLast[] = {17, 17, 2, 5};
    // The mask keeps the index inside the four entries whatever set is passed.
    return kLast[set & 3];
}

void showWinLoseDialog(const char* text, int32_t resultLevel) {
    ++g_refreshSuspended;
    auto* w = new Window;
    if (!w->loadLayout(kWinLoseX, kWinLoseY, kWinLoseLayout)) {
        delete w;
        --g_refreshSuspended;
        return;
    }
    w->sendEvent(CMD_SET_IMAGE, kWinLosePicture, uint32_t(resultLevel), 0);
    w->sendEvent(CMD_OPEN_VIDEO, kWinLoseVideo, uint32_t(resultLevel == kLost ? kLostVideo : kWonVideo), 0);
    w->sendEvent(CMD_SET_TEXT, kWinLoseText, reinterpret_cast<uintptr_t>(text ? text : ""), 0);
    // The suspension covers only the filling of the window; it is lifted before the modal loop
    // starts, and on the failed load above as well.
    --g_refreshSuspended;
    runModalWindow(w, dialogFilter, 0, 0, false, 0);
    closeWindow(w);
    w->freeImages();
    delete w;
}

void endScenario() {
    scenarioEndTaken();
    const int32_t level = scenarioResult();
    const bool campaign = g_scenario.previewKind != 0;
    const uint32_t set = campaignSet();
    const int32_t position = g_gameOptions.v22;
    // Guards the write into bestResults, which has no entry for a position outside the campaign
    // rows.
    const bool positionKnown = position >= 0 && position < kCampaignRows;
    if (campaign) {
        if (positionKnown) {
            uint8_t& best = g_gameOptions.bestResults[position];
            best = bestCampaignResult(best, level);
        }
        g_gameOptions.campaignResult = level;
        g_gameOptions.campaignRunning = 0;
        // A negative position is saved as position 0, giving "01". The flag campaignRunning is 0
        // just while the hook runs and is set back to 1 afterwards, even without a hook.
        if (g_gameFileHooks.saveGame)
            g_gameFileHooks.saveGame(campaignProgressSaveName(set, std::max(position, 0)).c_str(), false);
        g_gameOptions.campaignRunning = 1;
    }
    showWinLoseDialog(scenarioEndMessage().c_str(), level);
    // Cleared only now, since the dialog takes its text from this message.
    clearScenarioEndMessage();

    // Winning the last scenario of a set ends play without a question; losing it still asks.
    const bool lastOfSet = campaign && position == lastCampaignPosition(set);
    bool goOn;
    if (lastOfSet && level != kLost)
        goOn = false;
    else if (getSeatCount() >= 2) {
        showMessageBox(getText(kNetworkGoesOnText), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
        goOn = true;
    } else
        goOn = showMessageBox(getText(kKeepPlayingText), kBoxYesNo, -1, -1, nullptr, 0, -1, nullptr, nullptr,
                              0, 0) == kYes;

    bool scoreShown = false;
    if (level != kLost && !campaign && getSeatCount() <= 1) {
        // The scenario's title as its map was saved: saving the game renames the world, not it.
        const auto field = [](const auto& text) { return std::string(text, strnlen(text, sizeof text)); };
        // The length is bounded by the array, as a full field may have no terminator.
        std::string title = field(g_scenario.worldNameCopy);
        if (title.empty()) title = field(g_scenario.mapName);
        if (title.empty()) title = field(g_scenario.name);
        if (const int32_t p = recordHighScore(0, nullptr, title.c_str(), computeDifficultyRating(), 0, 0, 0,
                                              uint32_t(level - 1))) {
            showRecordedScore(0, p);
            scoreShown = true;
        }
    }
    if (goOn) {
        // Answers the opposite call in showRecordedScore, and is needed only when play resumes
        // after the table.
        if (scoreShown) updateAmbientSounds(1, 0);
        return;
    }
    if (!campaign) return showStartScreen();
    if (!lastOfSet || level == kLost) return setScreenMode(kCampaignScreenMode, 0);
    playVideo((set & 1) ? 82 : 31, nullptr);
    // Indexed by grade, so element 0 stays unused. Results 1, 3, 3, 4 and 0 give one win of grade
    // 1 and two of grade 3; the loss and the unplayed row are skipped.
    uint32_t won[4] = {};
    for (int32_t i = 0; i < kCampaignRows; ++i) {
        const uint8_t r = g_gameOptions.bestResults[i];
        if (r >= 1 && r <= 3) ++won[r];
    }
    if (const int32_t p = recordHighScore(1, nullptr, getText(kCampaignScoreText), g_gameOptions.first,
                                          won[1], won[2], won[3], 0))
        showRecordedScore(1, p);
    showStartScreen();
}
