#include "screens/hint_schedule.h"

#include "economy/economy_records.h"
#include "engine/options.h"
#include "engine/timing.h"
#include "mapview/tool_overlay.h"
#include "screens/message_box.h"
#include "ui/window_manager.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

// The hint clocks, in tick ms; 0 = not started.
struct HintScheduleState {
    uint32_t hintClock = 0, after30s = 0, after10s = 0, after300s = 0;
};
HintScheduleState g_hintSchedule;

constexpr uint32_t k30s = 30000, k10s = 10000, k300s = 300000, kLateTutorialMs = 600000, kQuietMs = 10000;
constexpr double kLowCash = 200000;

bool shown(int32_t hint) {
    return g_options->tutorialProgress[hint] != 0;
}
// A timer started now when it was not running; true once ms have passed since it started.
bool elapsed(uint32_t& timer, uint32_t now, uint32_t ms) {
    if (!timer) timer = now ? now : 1;
    return now - timer >= ms;
}
// The game's mode value (0 to 7) has no place in any record yet: it reads 0, so hint 17 waits.
int32_t gameModeValue() {
    return 0;
}

} // namespace

bool runHintSchedule() {
    if (!g_options || !g_options->hintsOn || g_modalDepth > 0) return false;
    if (g_mapEditorMode) {
        showHintOnce(18);
        return true;
    }
    if (g_sandboxMode) {
        showHintOnce(16);
        return true;
    }
    const uint32_t now = getTickMs();
    if (shown(15) && gameModeValue() != 0) showHintOnce(17);
    if (!g_hintSchedule.hintClock) g_hintSchedule.hintClock = now ? now : 1;
    showHintOnce(1);
    if (elapsed(g_hintSchedule.after30s, now, k30s)) showHintOnce(2);
    const Company* company = getCurrentCompany();
    if (shown(2) && shown(3) && company) {
        if (!shown(4)) {
            showHintOnce(4);
        } else {
            const int32_t tool = g_mapTool.currentTool;
            if (tool == ToolTrack && company->trackCells > 5) showHintOnce(5);
            if (tool == ToolSelect && !shown(6) && elapsed(g_hintSchedule.after10s, now, k10s))
                showHintOnce(6);
        }
    }
    // The company's station count stands for its second counter.
    if (shown(7) && company && company->stationCount >= 2) {
        showHintOnce(8);
        if (!g_hintSchedule.after300s) g_hintSchedule.after300s = now ? now : 1;
    }
    if (g_hintSchedule.after300s && now - g_hintSchedule.after300s >= k300s) showHintOnce(10);
    if (!g_options->lateTutorial && now - g_hintSchedule.hintClock >= kLateTutorialMs) {
        g_options->lateTutorial = 1;
        saveOptionsFile();
    }
    if (company && now - lastHintShownAt() > kQuietMs && Company::balanceItem(company, 0) < kLowCash)
        showHintOnce(14);
    return false;
}

void showTipOnIdle() {
    if (!tipOrHintShownThisRun()) showTipOfTheDay();
}

void resetHintScheduleState() {
    g_hintSchedule = HintScheduleState{};
}
