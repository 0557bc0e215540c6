/*
 * Decides what a key or another event does according to the current screen. handleGlobalKeys turns
 * key presses into speed commands, windows and reports; dispatchScreenEvent first sees to the
 * scenario's end, the video window, the game frame and menu commands, then passes the event to the
 * handler that screenEventHandler picks for g_screenMode. An installed routine is preferred to the
 * built-in table, whose detail and list screens know only their back button. A result of 0 means
 * consumed.
 */
#include "screens/event_routing.h"

#include "detail_windows/scenario_end.h"
#include "economy/economy_calls.h"
#include "economy/event_effects.h"
#include "economy/news.h"
#include "editor/developer_commands.h"
#include "engine/language.h"
#include "screens/chat.h"
#include "screens/main_screen.h"
#include "screens/screen_frames_ids.h"
#include "screens/screen_switch.h"
#include "screens/video_window.h"
#include "sim/commands.h"
#include "ui/screen_hooks.h"
#include "world/core_commands.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/world.h"

namespace {

constexpr int kNothingPendingText = 2246, kNoNewsText = 343;

// The detail and list screens' frames while their routines are not installed in g_screenRoutines: the
// back button returns to the main map.
uint32_t handleScreenFrameEvent(UiEvent* event) {
    // Both members must match: a back button counts only on the screen it belongs to.
    struct Back {
        int32_t mode;
        uint32_t button;
    };
    static constexpr Back kBacks[] = {
        {kStationDetailScreen, kStationDetailBack},
        {kTrainDetailScreen, kTrainDetailBack},
        {kCompanyDetailScreen, kCompanyDetailBack},
        {kPlayerDetailScreen, kPlayerDetailBack},
        {kStationListScreen, kStationListBack},
        {kTrainListScreen, kTrainListBack},
        {kCompanyListScreen, kCompanyListBack},
        {kPlayerListScreen, kPlayerListBack},
        {kStockScreen, kStockBack},
    };
    if (event->type != EV_CONTROL_RELEASED) return 1;
    for (const Back& b : kBacks) {
        if (b.mode != g_screenMode || b.button != event->p1) continue;
        setScreenMode(kMainMapScreen, 1);
        return 0;
    }
    return 1;
}

// The screens' handlers while no routines are installed: the main map's own, the frames' back button; the
// set-up and campaign screens answer nothing then.
constexpr ScreenEventHandler kScreenHandlers[kLastScreenMode + 1] = {
    nullptr,
    handleMainScreenCommand, // 1 main map
    handleScreenFrameEvent,  // 2 station detail
    handleScreenFrameEvent,  // 3 train detail
    handleScreenFrameEvent,  // 4 company book
    handleScreenFrameEvent,  // 5 player detail
    handleScreenFrameEvent,  // 6 station list
    handleScreenFrameEvent,  // 7 train list
    handleScreenFrameEvent,  // 8 company list
    handleScreenFrameEvent,  // 9 player list
    handleScreenFrameEvent,  // 10 stock
    nullptr,                 // 11 game set-up
    nullptr,                 // 12 campaign
};

bool onSetupOrCampaign() {
    return g_screenMode == kGameSetupScreen || g_screenMode == kCampaignScreen;
}

// The change is posted as a command and not applied here. It is narrowed to eight bits, so it must
// lie within -128 to 127.
void submitSpeedChange(int32_t change) {
    postCommand(SetGameSpeedCommand{.step = int8_t(change)});
}

// Pause stops a running game and starts a stopped one at the speed it had.
int32_t pauseChange() {
    // At speed 3 this gives -3, which brings the speed to 0. When stopped it gives the value in
    // paused, so a 3 there starts the game at 3 again.
    return g_gameState.speed != 0 ? -int32_t(g_gameState.speed) : int32_t(g_gameState.paused);
}

void showPendingOrNothing() {
    if (firstDeferredMessage())
        processPendingEvent();
    else
        showMessageBox(getText(kNothingPendingText), 0);
}

void openNewestNews() {
    if (const uint32_t news = findNewestNewsItem())
        openNewspaper(news);
    else
        showMessageBox(getText(kNoNewsText), 0);
}

} // namespace

ScreenEventHandler screenEventHandler(int32_t mode) {
    // The mode indexes both tables below, so anything outside them is turned away first.
    if (mode < kMainMapScreen || mode > kLastScreenMode) return nullptr;
    return g_screenRoutines[mode].handler ? g_screenRoutines[mode].handler : kScreenHandlers[mode];
}

uint32_t handleGlobalKeys(UiEvent* event) {
    if (event->type != EV_KEY_DOWN) return 1;
    const bool gameScreen = !onSetupOrCampaign();
    switch (event->p2) {
    case kKeyTab:
        // The chat's answer is turned round: its 1 (dealt with) becomes 0 (consumed), and its 0 on
        // the set-up and campaign screens leaves the key to others.
        return showChatWindow() != 0 ? 0 : 1;
    case kKeyD:
        // D without Control is left unconsumed. Unlike the speed, report and news keys, this one
        // also works on the set-up and campaign screens.
        if (!(event->p4 & kControlKeyBit)) return 1;
        showPendingOrNothing();
        return 0;
    case kKeyPause:
        if (!gameScreen) return 1;
        submitSpeedChange(pauseChange());
        return 0;
    case kKeyPadPlus:
    case kKeyPlus:
        if (!gameScreen) return 1;
        submitSpeedChange(1);
        return 0;
    case kKeyPadMinus:
    case kKeyMinus:
        if (!gameScreen) return 1;
        submitSpeedChange(-1);
        return 0;
    case kKeyA:
        if (!gameScreen) return 1;
        showYearEndReport();
        return 0;
    case kKeyN:
        if (!gameScreen) return 1;
        openNewestNews();
        return 0;
    default:
        return 1;
    }
}

uint32_t dispatchScreenEvent(UiEvent* event) {
    // Checked before anything else, so once the end is due the current event is used up by it and
    // never reaches the screen.
    if (!onSetupOrCampaign() && g_screenMode != kNoScreen && scenarioEndDue()) {
        endScenario();
        return 0;
    }
    closeVideoWindowIfFinished();
    if (event->type == EV_NULL && g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    if (event->type == EV_MENU_COMMAND) {
        handleDeveloperMenuCommand(event->p2);
        return 0;
    }
    // Looked up after the game frame, so that a change of screen made during the frame sends the
    // event to the new screen's handler. Null events come this way too, after their frame.
    const ScreenEventHandler handler = screenEventHandler(g_screenMode);
    return handler ? handler(event) : 1;
}
