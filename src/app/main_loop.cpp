/*
 * Paces and draws the running game. runGameFrame runs the queued commands, decides from the time
 * passed whether a step is due, and hands the elapsed milliseconds to runSimulationStep, which
 * paints, moves the game clock and presents the frame. pumpGameFrame forces a step or holds the
 * clock back, and keepUiAlive is called throughout so that messages, sound and network go on
 * during long work. These share the timestamps and flags in g_pacing, where stepBusy keeps one
 * step from starting inside another. The rest answers engine hooks: menu ticks, colour changes and
 * display keys.
 */
#include "app/main_loop.h"
#include "sim/game_start.h"

#include "detail_windows/company_book.h"
#include "detail_windows/station_detail.h"
#include "detail_windows/stock_windows.h"
#include "detail_windows/train_windows.h"
#include "editor/developer_commands.h"
#include "editor/undo_redo.h"
#include "engine/alloc_tracker.h"
#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/display.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "engine/ui_settings.h"
#include "mapview/ambient_sound.h"
#include "mapview/building_animation.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_renderer.h"
#include "mapview/mark_drain.h"
#include "mapview/terrain_colours.h"
#include "mapview/terrain_graphics.h"
#include "mapview/tool_clicks.h"
#include "net/session.h"
#include "platform/dev_menu.h"
#include "platform/input_script.h"
#include "railway/railway_records.h"
#include "screens/campaign_screen.h"
#include "screens/chat.h"
#include "screens/main_screen.h"
#include "screens/screen_ambience.h"
#include "screens/status_area.h"
#include "screens/video_window.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/screen_update.h"
#include "ui/video_section.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/records/railway.h"
#include "world/screen_mode.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Above 0, keepUiAlive returns at once. It is tested as a count, so holds can be nested.
int32_t g_keepAliveDisabled = 0;
double g_framesPerSecond = 0, g_gameRate = 0;

namespace {
// The test is strictly greater, so a step comes once 101 ms have passed.
constexpr uint32_t kStepThresholdMs = 100;
constexpr int32_t kMaxStepMs = 1000;
constexpr int32_t kMaxIdleStepMs = 100;
constexpr uint32_t kMinutesPerHalfDay = 600;
constexpr uint32_t kBellControlId = 505;
constexpr int32_t kMainScreen = kMainMapScreen, kStationScreen = kStationDetailScreen,
                  kTrainScreen = kTrainDetailScreen, kSetupScreen = kGameSetupScreen;
constexpr uint32_t kTrainRefreshMs = 3000;

// A frame ends with the screen update, after the view has drawn what the world marked since the last.
void presentFrame() {
    // Drained once, and the same batch is handed to each of the four refreshers, which pick out
    // what concerns them.
    const std::vector<RecordMark> records = drainRecordMarks();
    if (!records.empty()) {
        refreshMarkedTrains(records);
        refreshMarkedHoldings(records);
        refreshMarkedMainScreen(records);
        refreshMarkedCompanyBook(records);
    }
    drawWorldMarks();
    updateScreen();
}

// nesting counts the calls of keepUiAlive now running inside one another; the three times limit
// how often its parts repeat.
struct KeepAlive {
    int32_t nesting;
    uint32_t lastRun;
    uint32_t lastCursor;
    uint32_t lastHelp;
} g_keepAlive{};

// A ring of ten samples, one taken every ten frames: when it was taken, and the total elapsed game
// time at that moment.
struct FrameRate {
    uint32_t frames;
    uint32_t times[10];
    uint32_t totals[10];
} g_frameRate{};

// The developer switch "Keep running": with it, an open modal window neither stops the clock nor
// cuts the step short.
bool keepRunning() {
    return g_options && g_options->option80 != 0;
}
bool gameRunning() {
    return g_gameState.running != 0;
}

// A name without a sound entry plays nothing. The volume is cut to eight bits, so it has to stay
// within 0 to 255.
void playNamedSound(const char* name, int32_t volume) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, uint8_t(volume), -1, 0);
}

void addDrawRectToDirtyList() {
    // A negative right edge means there is no rectangle to add.
    if (g_drawRect.right >= 0)
        addScreenDirtyRect(g_drawRect.left, g_drawRect.top, g_drawRect.right, g_drawRect.bottom, false);
}

// Paints the windows twice, once with the old animation counters and once after they have moved.
// One animation tick is 100 ms of elapsed time.
void paintAnimationTicks(int32_t elapsed, uint32_t minutes) {
    // What does not fill a tick is carried over: with 30 left from before and 250 new, 280 gives
    // two ticks and leaves 80.
    g_pacing.remainder100 += uint32_t(elapsed);
    const uint32_t t = g_pacing.remainder100 / 100;
    g_pacing.remainder100 %= 100;
    const uint32_t m0 = g_gameState.minuteCounter;
    // Counts the 600-minute marks crossed and not the minutes passed: from 590, a step of 20
    // minutes reaches 610 and gives 1, while from 610 the same step gives 0.
    const uint32_t h = (m0 + minutes) / kMinutesPerHalfDay - m0 / kMinutesPerHalfDay;
    if (!(g_video.playing || t > 0 || (h > 0 && g_screenMode == kMainScreen))) return;
    // Kept in a local so that the raise of stillTime here and the lowering at the end match,
    // whatever the painting changes in between.
    const bool still = g_pacing.farDetail || (minutes == 0 && h == 0 && !keepRunning());
    if (still) g_pacing.stillTime += 1;
    // While this is set, keepUiAlive leaves the software cursor alone.
    g_pacing.painting = true;
    g_pacing.lookAheadAnimationTick = g_animationTick + 1;
    g_pacing.lookAheadHalfDay = g_pacing.halfDayTicks + 1;
    paintAllWindows();
    g_pacing.halfDayTicks += h;
    g_animationTick += t;
    paintAllWindows();
    g_pacing.painting = false;
    g_pacing.lookAheadAnimationTick = g_pacing.lookAheadHalfDay = 0;
    if (still) g_pacing.stillTime -= 1;
}

// The side list's tab in view is refreshed; the date shows with any of them.
void refreshShownListPanel() {
    static constexpr uint32_t kListOfTab[4] = {kStationList, kTrainList, kPlayerList, kCompanyList};
    // The tab number indexes the table below, so a value outside 0 to 3 must leave here.
    if (g_listPanelTab < 0 || g_listPanelTab > 3) return;
    routeEventArgs(CMD_REFRESH, kListOfTab[g_listPanelTab], 0, 0);
    drawDateDisplay();
}
} // namespace

bool modalWindowStopsClock() {
    return !keepRunning() && g_modalDepth > 0;
}

// With noClock set, the step still animates and paints but the game clock does not move. The
// screen update is held back during the work and let go just before presentFrame.
void runSimulationStep(int32_t elapsed, uint32_t noClock) {
    // The work below pumps messages and handles events, and a frame asked for by one of them must
    // not start a second step inside this one.
    if (g_pacing.stepBusy) return;
    g_pacing.stepBusy = true;
    ++g_refreshSuspended;
    const uint32_t started = getTickMs();
    const uint32_t m = stepGameMinutes(elapsed, modalWindowStopsClock());

    if (g_screenMode == kMainScreen && g_options) {
        // The further out the view, the greater the depth. The two flags are not opposites: zoom 2
        // gives depth 5, and with levels of 4 and 6 it is both beyond the first and within the
        // second, so both are true.
        const int32_t depth = 7 - mainViewZoom();
        g_pacing.farDetail = depth > int32_t(g_options->detailLevels[0]);
        g_pacing.nearDetail = depth <= int32_t(g_options->detailLevels[1]);
    } else {
        g_pacing.farDetail = g_pacing.nearDetail = false;
    }
    resetClipRect();
    g_boundsOnlyMode = true;
    g_clipToDrawRect = false;
    if (g_ambientRestartPending || g_lastViewMoveTime) {
        updateAmbientSounds(0, 0);
        // A time of 0 means no move is waiting. The full redraw comes once the view has been still
        // for two seconds, and the time is then cleared so that it happens once per move.
        if (g_lastViewMoveTime && started - g_lastViewMoveTime >= 2000) {
            // The view was drawn the quick way while it moved: now in full.
            if (g_options && g_options->detailLevels[10] != 0)
                routeEventArgs(CMD_REFRESH, kMainMapSection, 0, 0);
            g_lastViewMoveTime = 0;
        }
    }
    paintAnimationTicks(elapsed, m);
    g_boundsOnlyMode = false;
    keepUiAlive();
    addDrawRectToDirtyList();

    const bool mainScreenFree = g_screenMode == kMainScreen && g_modalDepth == 0;
    // Everything in this block, the game clock included, is left out in a lone game while a modal
    // window is open or another screen is shown. With a second seat it goes on, so that no machine
    // falls behind because of its own windows.
    if (keepRunning() || getSeatCount() > 1 || mainScreenFree) {
        if (g_screenMode == kMainScreen && !g_pacing.farDetail) {
            animateBuildings();
            g_pacing.spriteRedraw = true;
            redrawAllMapSections();
        } else if (g_pacing.farDetail && g_pacing.nearDetail) {
            g_pacing.spriteRedraw = true;
            redrawAllMapSections();
        }
        if (g_screenMode == kTrainScreen && started - g_pacing.lastTrainRefresh >= kTrainRefreshMs) {
            g_pacing.lastTrainRefresh = started;
            for (uint32_t id : {703u, 780u, 717u})
                routeEventArgs(CMD_REFRESH, id, 0, 0);
        }
        if (m > 0 && noClock == 0) {
            // The flag is dropped while the clock moves, so redraws made from inside
            // advanceGameClock run without it, and is put back for the redraw that follows.
            const bool sprites = g_pacing.spriteRedraw;
            g_pacing.spriteRedraw = false;
            advanceGameClock(m);
            g_pacing.spriteRedraw = sprites;
        }
        if (!(g_pacing.farDetail && !g_pacing.nearDetail) && g_screenMode == kMainScreen)
            redrawAllMapSections();
        g_pacing.spriteRedraw = false;
        keepUiAlive();
        autoFollowStep();
        // Once a second in normal play; with logging on, at practically each step.
        const uint32_t period = g_logLevel != 0 ? 1 : 1000;
        if (g_screenMode == kMainScreen && started - g_pacing.lastInfoRefresh >= period) {
            g_pacing.lastInfoRefresh = started;
            refreshShownListPanel();
            drawMoneyDisplay();
        }
    }
    countFrameRate();
    keepUiAlive();
    // Taken before presentFrame and the pending events, so the total leaves their time out.
    g_pacing.stepTimeTotal += getTickMs() - started;
    // Tested first because code run during the step may have set the count to 0 outright, and it
    // must not go negative.
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    presentFrame();
    keepUiAlive();
    // stepBusy is still set here, so an event that calls pumpGameFrame gets a plain screen update
    // instead of a nested step.
    processPendingEvents();
    g_pacing.stepBusy = false;
}

// Rings two bells in turn while a modal window holding the bell control is open. They sit at ticks
// 15 and 35 of a cycle of 40, so with ticks of 100 ms one sounds about every two seconds.
void ringClockBells() {
    if (g_modalDepth <= 0 || !findControlInAnyWindow(kBellControlId)) return;
    const uint32_t a = g_animationTick;
    uint32_t& b = g_pacing.bellCounter;
    // Signed: right after a ring the counter stands one beyond the tick, which is no long gap.
    if (int32_t(a - b) > 100) b = a;
    // After a delay, just the last ten ticks and the current one are looked through: with the tick
    // at 50 and the counter at 30, the scan starts at 40 and the bell of tick 35 is skipped.
    if (int32_t(a - b) > 9) b = a - 10;
    // Walks through each tick since the last call, because a slow frame can move the counter past
    // 15 or 35 without stopping on it.
    for (uint32_t v = b; int32_t(a - v) >= 0; ++v) {
        if (v % 40 == 35) playNamedSound("bellb61m.raw", 70);
        if (v % 40 == 15) playNamedSound("bella61m.raw", 70);
    }
    b = a + 1;
}

void runGameFrame() {
    plat::markScriptFrameStart();
    keepUiAlive();
    playScreenAmbience();
    // Commands run in each frame, before it is known whether a step is due, so they take effect in
    // a paused game too.
    runQueuedCommands();
    if (g_developer.editorBusy) return;
    expireChatLines(true);
    if (g_screenMode == kSetupScreen) sendKeepAlive();

    const uint32_t threshold = g_video.playing ? 0 : kStepThresholdMs;
    uint32_t now = getTickMs();
    // Times compare signed: the frame pump may set the last-due time ahead of now to hold steps off.
    const auto passed = [&](uint32_t since) { return int32_t(now - since) > int32_t(threshold); };
    const bool stepDue = gameRunning() && passed(g_pacing.lastStep);
    // Without a step due, the frame just shows what has changed. The set-up and campaign screens
    // go on regardless, since they have to animate without a running game.
    if (!stepDue && g_screenMode != kSetupScreen && g_screenMode != kCampaignScreen && !g_pacing.forceStep) {
        presentFrame();
        return;
    }
    // No step may run on a world that is still being read.
    if (g_worldLoading) {
        presentFrame();
        return;
    }
    // Zero means no step has been timed yet; both start one millisecond back, so the first step
    // has an elapsed time of 1 and not the whole time since the machine started.
    if (g_pacing.lastDue == 0 || g_pacing.lastStep == 0) g_pacing.lastDue = g_pacing.lastStep = now - 1;
    // Asked apart from stepDue because pumpGameFrame may have moved lastDue ahead: the step then
    // paints as usual while the clock waits.
    const bool due = (gameRunning() && passed(g_pacing.lastDue)) || g_pacing.forceStep;
    if (due) g_pacing.lastDue = now;
    // Two frames can fall in the same millisecond; this keeps the elapsed time at 1 or more.
    if (int32_t(g_pacing.lastStep - now) >= 0) g_pacing.lastStep = now - 1;
    if (g_pacing.firstStep == 0) g_pacing.firstStep = now;
    g_pacing.forceStep = false;

    int32_t elapsed = int32_t(now - g_pacing.lastStep);
    // Time lost in a stall is dropped and not caught up: 2500 ms count as 1000, and in a game that
    // is not running as 100.
    if (elapsed > kMaxStepMs) elapsed = kMaxStepMs;
    if (!gameRunning() && elapsed > kMaxIdleStepMs) elapsed = kMaxIdleStepMs;
    g_gameState.lastElapsed = elapsed;
    g_gameState.totalElapsed += uint32_t(elapsed);
    g_pacing.lastStep = now;
    runSimulationStep(elapsed, due ? 0 : 1);
    updateTrainRunningSounds(0, 0);
    ringClockBells();
    keepUiAlive();
}

// Gives the game a frame from inside other work. A changed map gets a forced step; otherwise just
// the video and the screen move on. The clock is held back in a lone game alone, as other seats
// would not wait.
void pumpGameFrame(int32_t delay) {
    const bool single = getSeatCount() <= 1;
    if (!gameRunning() || g_pacing.stepBusy) {
        updateScreen();
        return;
    }
    const uint32_t now = getTickMs();
    if (isMainMapSectionDirty()) {
        ++g_refreshSuspended;
        if (single && int32_t(g_pacing.lastDue - g_pacing.previousLastDue) < 2000) {
            // Moves lastDue back by at most 300 ms, and not past its previous value: from 5000, a
            // previous value of 4900 gives 4900, and one of 4000 gives 4700.
            const uint32_t floor = g_pacing.lastDue - 300;
            g_pacing.lastDue =
                int32_t(g_pacing.previousLastDue - floor) > 0 ? g_pacing.previousLastDue : floor;
        }
        // Carries runGameFrame past its time test and makes the step count as due. If that frame
        // leaves early for a loading world, the flag stays set for the next one.
        g_pacing.forceStep = true;
        runGameFrame();
        if (g_refreshSuspended > 0) --g_refreshSuspended;
        updateScreen();
        g_pacing.previousLastDue = g_pacing.lastDue;
        g_pacing.lastDue = now;
    } else {
        // The cast gives null both when no such control is open and when the control is of another
        // type.
        if (auto* video = dynamic_cast<SmackSectionControl*>(findControlInAnyWindow(kVideoSectionId)))
            video->advanceIfDue(1);
        updateScreen();
        g_pacing.previousLastDue = g_pacing.lastDue;
        // With the usual 100 ms threshold, the clock stays still until more than 400 ms from now.
        if (single) g_pacing.lastDue = now + 300;
    }
    // A delay given by the caller replaces whatever was set above: 1000 holds the clock for a
    // little over 1100 ms.
    if (delay != 0 && single) g_pacing.lastDue = now + uint32_t(delay);
}

void keepUiAlive() {
    if (g_keepAliveDisabled > 0) return;
    const uint32_t now = getTickMs();
    // Pumping messages can lead back here. An outer call runs in full; an inner one does so just
    // when 100 ms have passed since the last run.
    if (g_keepAlive.nesting > 0 && now - g_keepAlive.lastRun < 100) return;
    g_keepAlive.lastRun = now;
    ++g_keepAlive.nesting;
    // The caller may be in the middle of reading a pack, and the work below may read packs as
    // well, so the position is stored here and put back at the end.
    pushPackPosition();
    pumpWindowMessages();
    if (!g_pacing.painting && !isScreenUpdating() && now - g_keepAlive.lastCursor >= 15 && g_cursorManager) {
        g_keepAlive.lastCursor = now;
        if (g_engineSettings && g_engineSettings->memoryUsageMonitor) {
            std::string bytes, items;
            formatNumber(bytes, 1, trackedBytes(), 20, false);
            formatNumber(items, 1, trackedBlockCount(), 20, false);
            showCornerText(formatMessage("[n1]Total memory allocated : % 10s bytes   mem items %8s",
                                         bytes.c_str(), items.c_str())
                               .c_str(),
                           false);
        }
        // The cursor must really be drawn, so bounds-only mode is switched off around it and then
        // restored to what the caller had.
        const bool boundsOnly = g_boundsOnlyMode;
        g_boundsOnlyMode = false;
        g_cursorManager->drawSoftwareCursor(false);
        g_boundsOnlyMode = boundsOnly;
    }
    if (now - g_keepAlive.lastHelp >= 1000) {
        g_keepAlive.lastHelp = now;
        showHelpMessage(nullptr, 0, false, false, 0);
    }
    pollNetSession();
    updateSounds();
    updateMusicTransition();
    popPackPosition();
    --g_keepAlive.nesting;
}

// Called once per simulation step, so it counts steps and not the passes of runGameFrame that
// merely present.
void countFrameRate() {
    FrameRate& r = g_frameRate;
    const uint32_t now = getTickMs();
    if (r.frames % 10 == 0) {
        const uint32_t k = (r.frames / 10) % 10;
        if (g_options && g_options->frameRateMonitor) {
            if (r.frames >= 30) {
                // Three samples back, which is 30 frames: at frame 120 k is 2 and j is 9, the
                // sample taken at frame 90.
                const uint32_t j = (k + 7) % 10;
                const double span = (now - r.times[j]) * 0.001;
                g_framesPerSecond = span > 0 ? 30 / span : 0;
                // Elapsed milliseconds counted per real second: near 1000 when the steps keep up,
                // lower when the caps in runGameFrame drop time.
                g_gameRate = span > 0 ? (g_gameState.totalElapsed - r.totals[j]) / span : 0;
            } else {
                const double span = (now - r.times[0]) * 0.001;
                g_framesPerSecond = span > 0 ? r.frames / span : 0;
                g_gameRate = 0;
            }
            std::string fps, rate;
            formatNumber(fps, 2, g_framesPerSecond, 20, false);
            formatNumber(rate, 2, g_gameRate, 20, false);
            showCornerText(formatMessage(getText(66), fps.c_str(), rate.c_str()).c_str(), false);
        }
        // Stored with the monitor off as well, so there are figures to compare with as soon as it
        // is switched on.
        r.totals[k] = g_gameState.totalElapsed;
        r.times[k] = now;
    }
    ++r.frames;
}

namespace {
// A developer word of the options record by its offset.
int64_t optionWordAt(size_t offset) {
    // Copied byte by byte, so the offset needs no alignment. It depends on the layout of
    // OptionsRecord: a field put in front of it would make this read another word.
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(g_options) + offset, sizeof v);
    return v;
}

// Ticks the one item of a radio group that stands for the value; a value outside the group's items
// (the options come from a file) ticks none.
void tickRadioItem(uint32_t base, uint32_t first, uint32_t last, int64_t value) {
    // Added in 64 bits so that a wild value cannot wrap round into the group. A negative value can
    // be valid: base 42361 with -1 is item 42360.
    const int64_t id = int64_t(base) + value;
    if (id >= int64_t(first) && id <= int64_t(last)) checkMenuItem(uint32_t(id), 1);
}
} // namespace

void syncDebugMenuChecks() {
    const OptionsRecord* o = g_options;
    const EngineSettings* e = g_engineSettings;
    const UiSettings* u = g_uiSettings;
    if (!o || !e || !u) return;
    const struct {
        uint32_t id;
        uint32_t on;
    } items[] = {
        {42000, o->detailLevels[10]},
        {42001, o->playOpeningVideo ? 0u : 1u},
        {42002, o->devSwitch42002},
        {42003, o->drawPolygonLines},
        {42004, o->highlightObjectSquares},
        {42005, u->outlinePresented},
        {42010, u->videoStatistics},
        {42007, o->showInGameVideos},
        {42011, o->showMultiplayerStats},
        {42012, o->dimForeignTrack},
        {42014, o->allowAnyEngine},
        {42015, o->editorUndo},
        {42016, e->memoryUsageMonitor},
        {42017, o->option112},
        {42018, o->disableBuildingFizzle},
        {42019, o->allowAnyBuilding},
        {42020, o->alwaysAllowElectricTrack},
        {42021, o->frameRateMonitor},
        {42022, o->option80},
        {42023, e->showTextRectangles},
        {42024, u->drawWindowFrames},
        {42026, e->networkDebugMode},
        {42027, e->networkIgnoreHeartbeats},
        {42028, o->allowOutOfOrderCampaign},
    };
    for (const auto& item : items)
        checkMenuItem(item.id, item.on ? 1 : 0);
    for (uint32_t bit = 0; bit < 9; ++bit)
        checkMenuItem(42050 + bit, (u->controlOutlineMask >> bit) & 1);

    // tickRadioItem sets ticks but does not remove them, so the whole range is cleared before the
    // current values are marked.
    for (uint32_t id = 42100; id <= 42499; ++id)
        checkMenuItem(id, 0);
    // The network simulation groups follow the options record's own fields.
    tickRadioItem(42361, 42360, 42369, optionWordAt(44));
    tickRadioItem(42370, 42370, 42379, o->bridgeAvailability);
    tickRadioItem(42380, 42380, 42389, int32_t(o->simulatedLag));
    tickRadioItem(42390, 42390, 42399, int32_t(o->simulatedPacketLoss));
    tickRadioItem(42400, 42400, 42409, int32_t(o->simulatedThroughput));
    tickRadioItem(42210, 42210, 42229, g_developer.testVariable1);
    tickRadioItem(42250, 42250, 42269, g_developer.testVariable2);

    // What changes the world outside a command is greyed with two or more seats.
    enableMenuItem(42006, getNetPlayerCount() < 2 ? 1 : 0);
    const bool aids = stationAidsAvailable();
    for (uint32_t id = 44300; id <= 44405; ++id) {
        enableMenuItem(id, aids ? 1 : 0);
        checkMenuItem(id, 0);
    }
    // The aids edit the station screen's own copy, so the ticks follow what it shows; a station
    // selected but not shown ticks from its record.
    const Station* station = g_screenMode == kStationScreen ? getSelectedStation() : nullptr;
    // The loop above has already cleared the station items, so without a station they stay
    // unticked.
    if (!station) return;
    const uint32_t id = uint32_t(g_selectedStationId);
    const bool shown = shownStationId() == id;
    const uint32_t mask = shown ? shownStationMask() : station->improvements;
    for (uint32_t bit = 0; bit < 30; ++bit)
        checkMenuItem(44310 + bit, (mask >> bit) & 1);
    // Background and style count from 0, so background 0 ticks 44380, the item labelled "Landscape
    // 1".
    checkMenuItem(44380 + uint32_t(shown ? shownStationBackground() : stationBackgroundOf(id)), 1);
    checkMenuItem(44400 + uint32_t(shown ? shownStationArtStyle() : stationArtStyleOf(id)), 1);
}

void reinitForPixelFormat() {
    // The terrain's colour tables are the display's native colours: rebuilt first, so the windows
    // repaint with them.
    if (g_terrainImagesLoaded) terrainColoursForDisplay();
    UiEvent ev{};
    ev.type = CMD_REBUILD_COLOURS;
    routeEvent(&ev);
    if (g_cursorManager) g_cursorManager->rebuildForColourFormat();
}

void rebuildAfterColourTablesChange() {
    ++g_refreshSuspended;
    rebuildMapColours();
    redrawWholeScreen();
    --g_refreshSuspended;
}

void repaintAfterDetailPreset(bool statusWordChanged) {
    redrawControlsOfType(kMapSectionControl, 0, 0, 9999, 9999);
    if (statusWordChanged) refreshStatusDisplays();
    updateScreen();
}

void redrawAfterModeChange() {
    updateScreen(true, true);
}

namespace {
constexpr uint32_t kStatusTextMs = 3000;

// The kind is 1 for palettized display and 0 for the other; mode 0 is the window, 1 and 2 are full
// screen. Nothing checks the range here, so callers must pass valid indexes.
bool modeOffered(uint32_t kind, uint32_t mode) {
    return g_displayModeTable[kind][mode].available != 0;
}

// F3: to the other colour kind, when the current display mode exists in it.
void switchColourKind() {
    // The mode stays the same and just the colour kind changes; if the pair is not offered, a
    // message says so and the display is left alone.
    const uint32_t mode = currentDisplayMode();
    const uint32_t other = g_isPalettized ? 0 : 1;
    if (!modeOffered(other, mode)) {
        showMessageBox(getText(other == 0 ? 2247 : 2249), 0);
        return;
    }
    setColourKind(int32_t(other));
    showTimedStatusText(getText(other == 0 ? 2248 : 2250), false, kStatusTextMs);
}

// F4: between playing in a window and full screen.
void switchWindowOrFullScreen() {
    if (currentDisplayMode() != 0) {
        // Going to the window, a windowed mode in either colour kind is enough; going to full
        // screen below, the mode must exist in the current kind.
        if (!modeOffered(0, 0) && !modeOffered(1, 0))
            showMessageBox(getText(2252), 0);
        else
            setDisplayModeNumber(0);
        return;
    }
    const uint32_t full = g_options && g_options->use800x600 ? 2 : 1;
    if (modeOffered(g_isPalettized ? 1 : 0, full))
        setDisplayModeNumber(int32_t(full));
    else
        showMessageBox(getText(2251), 0);
}
} // namespace

// Returns 0 when the key was used here and 1 to let it go on to others.
uint32_t handleCommandKey(UiEvent* event) {
    constexpr uint32_t kPrintScreen = 44, kF3 = 114, kF4 = 115, kF12 = 123;
    // Acting on release means that a key held down, with its repeated presses, switches the
    // display once.
    if (event->type != EV_KEY_UP) return 1;
    switch (event->p2) {
    case kPrintScreen:
        saveScreenShot(1);
        return 0;
    case kF3:
        switchColourKind();
        return 0;
    case kF4:
        switchWindowOrFullScreen();
        return 0;
    case kF12:
        // Without logging, F12 is not taken here and is passed on.
        if (g_logLevel == 0) return 1;
        saveScreenShot(0);
        return 0;
    default:
        return 1;
    }
}

void resetMainLoopState() {
    // Clears stepBusy with the rest of the pacing, so this must not be called from inside a step.
    g_pacing = FramePacing{};
    g_keepAliveDisabled = 0;
    g_framesPerSecond = g_gameRate = 0;
    g_keepAlive = KeepAlive{};
    g_frameRate = FrameRate{};
    resetScreenAmbienceState();
}
