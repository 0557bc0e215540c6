/*
 * Moves the game from one full-window screen to another. setScreenMode() hides the old screen,
 * stops its sounds, changes mode and palette, then builds, fills and shows the new one and sets
 * its buttons and music, all with refreshing suspended so no half-built screen is drawn. The main
 * map's window is hidden and reused, while the other screens are destroyed on leaving and rebuilt
 * on entry. Building a screen acquires shared images that leaving it must release, so both sides
 * work from the same table. The windows and campaign fonts are held in g_screenSwitch, indexed by
 * mode.
 */
#include "screens/screen_switch.h"
#include "world/world_layer_hooks.h"

#include "engine/cd_music.h"
#include "engine/color_tables.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "mapview/ambient_sound.h"
#include "mapview/editor_frame.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/terrain_colours.h"
#include "mapview/terrain_graphics.h"
#include "mapview/view_screen_hooks.h"
#include "mapview/world_file_view.h"
#include "net/session.h"
#include "screens/info_panel.h"
#include "screens/main_screen.h"
#include "screens/screen_ambience.h"
#include "screens/screen_frames_ids.h"
#include "screens/side_list.h"
#include "screens/status_area.h"
#include "sim/commands.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/control_texts.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

// Optional callbacks per mode, each tested before use: fill runs once the window has been built
// and before it is shown, cleanUp before it is destroyed, and leave is called here for the train
// detail screen alone.
ScreenRoutines g_screenRoutines[kLastScreenMode + 1];
ScreenSwitchState g_screenSwitch;

namespace {

// What each mode takes from the cache, in the order it acquires them. Mode 12's first image follows
// the campaign set and is chosen when the screen is built and left.
const std::initializer_list<int32_t>& modeImages(int32_t mode) {
    // Rows are indexed by mode, row 0 being no screen. buildScreenWindow() acquires a row and
    // hideScreen() or closeScreenWindows() releases it, so a change here alters both sides
    // together.
    static const std::initializer_list<int32_t> none{};
    static const std::initializer_list<int32_t> images[kLastScreenMode + 1] = {
        {},
        {0, 1, 24, 2, 10, 32, 12, 14, 4, 5, 25, 48},
        {6, 5},
        {16, 26, 3, 6, 7, 9, 5},
        {17, 5, 6, 43, 13, 22},
        {44},
        {6, 5},
        {9},
        {11},
        {13},
        {43, 14, 13},
        {34},
        {46, 47, 14}, // after the campaign background
    };
    return mode >= 0 && mode <= kLastScreenMode ? images[mode] : none;
}

// Also indexed by mode. The last entry, 7, holds for the first campaign look only; setScreenMode()
// puts 8 in its place for the second.
constexpr int32_t kModePalettes[kLastScreenMode + 1] = {0, 1, 3, 2, 6, 6, 5, 5, 5, 5, 4, 0, 7};
constexpr int32_t kCampaignImage = 45, kSecondCampaignImage = 49;
constexpr int32_t kCampaignFonts[2] = {5, 8};
constexpr const char* kClockSound = "clock82m.raw";
constexpr const char* kCampaignSounds[2] = {"CMBKG61m.raw", "cmbk261m.raw"};
constexpr int32_t kCampaignVolume = 75;
constexpr uint32_t kChatTextControl = 4900;

bool secondCampaignLook() {
    // Sets 1 and 3 have the second look, 0 and 2 the first.
    return (campaignSet() & 1) != 0;
}

void playLoop(const char* name, int32_t volume) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 1, uint8_t(volume), -1, 0);
}
void stopLoop(const char* name) {
    // A null name is accepted because the train screen may have no loop to stop.
    if (const SoundEntry* e = name ? findSoundEntry(name) : nullptr) stopSound(e);
}

// The sandbox or the second restriction, outside the map editor, takes the buttons that change the
// world's layout away.
bool restrictedPlay() {
    return playRestricted() && !g_mapEditorMode;
}
void setGroupEnabled(uint32_t group, bool enabled) {
    routeEventArgs(enabled ? CMD_SET_ENABLE_BITS : CMD_CLEAR_ENABLE_BITS, group, 1, 0);
}

// Loads the mode's layout at the screen's corner and puts it on the stack at layer 0; a layout the
// data lacks leaves the handle null and nothing is shown.
Window* buildScreenWindow(int32_t mode, const char* layout) {
    // The images are taken even when the layout turns out to be missing; hideScreen() releases
    // them without asking whether a window exists, so the counts still match.
    for (int32_t index : modeImages(mode))
        acquireSharedImage(index);
    Window* w = nullptr;
    if (layout && *layout && packItemExists(layout)) {
        w = new Window;
        if (!w->loadLayout(0, 0, layout)) {
            // A window whose layout fails to load never reaches the stack, so it can be deleted
            // directly.
            delete w;
            w = nullptr;
        }
    }
    g_screenSwitch.windows[mode] = w;
    if (w) addWindowToStack(w, 0, true, 0);
    return w;
}

// Moves a control by dx and widens it by dw. With dx -10 and dw 20, a control at x 200 and width
// 60 goes to 190 and 80, keeping its centre at 230. A null window or unknown id is ignored.
void widenControl(Window* w, uint32_t id, int32_t dx, int32_t dw) {
    if (Control* c = w ? w->findControl(id) : nullptr) {
        c->rec.x = int16_t(c->rec.x + dx);
        c->rec.width = int16_t(c->rec.width + dw);
    }
}

// Modes 2 to 10: a remembered selection that is 0, or names a record gone since, becomes the first
// record of its table (0 when the table is empty); negative ids are special rows and stay.
void validateSelection(int32_t& id, const RecordTable* table) {
    if (id < 0) return;
    // Zero fails this test as well as a dead id, so both fall through to the first record. The id
    // is a reference, so the correction lands in the caller's global selection.
    if (id > 0 && isLiveRecord(table, uint32_t(id))) return;
    id = table ? int32_t(table->idAtPosition(0)) : 0;
}
void validateModeSelection(int32_t mode) {
    switch (mode) {
    case kStationDetailScreen:
    case kStationListScreen:
        validateSelection(g_selectedStationId, g_stationTable);
        break;
    case kTrainDetailScreen:
    case kTrainListScreen:
        validateSelection(g_selectedTrainId, g_trainTable);
        break;
    case kCompanyDetailScreen:
    case kCompanyListScreen:
        validateSelection(g_shownCompanyId, g_companyTable);
        break;
    case kPlayerDetailScreen:
    case kPlayerListScreen:
        validateSelection(g_shownPlayerId, g_playerTable);
        break;
    default:
        break;
    }
}

Window* createScreenWindow(int32_t mode) {
    switch (mode) {
    case kMainMapScreen:
        return createMainScreenWindow();
    case kStationDetailScreen:
        return createStationDetailWindow();
    case kTrainDetailScreen:
        return createTrainDetailWindow();
    case kCompanyDetailScreen:
        return createCompanyDetailWindow();
    case kPlayerDetailScreen:
        return buildScreenWindow(mode, kPlayerDetailLayout);
    case kStationListScreen:
        return createStationListWindow();
    case kTrainListScreen:
        return createTrainListWindow();
    case kCompanyListScreen:
        return createCompanyListWindow();
    case kPlayerListScreen:
        return createPlayerListWindow();
    case kStockScreen:
        return createStockWindow();
    case kGameSetupScreen:
        return createGameSetupWindow();
    case kCampaignScreen:
        return createCampaignWindow();
    default:
        return nullptr;
    }
}

void fillAndShow(int32_t mode) {
    // A surviving window is reused, since building again would acquire the images a second time.
    if (!g_screenSwitch.windows[mode]) createScreenWindow(mode);
    // Filling comes before setShown(), so the window appears with its contents in place. It runs
    // even when no window could be built, so a fill routine has to cope with that.
    if (g_screenRoutines[mode].fill) g_screenRoutines[mode].fill();
    if (g_screenSwitch.windows[mode]) g_screenSwitch.windows[mode]->setShown(true);
}

// Ends what the old screen left running. It is called after hideScreen(), when the old window is
// already hidden or gone, and before the new screen is shown.
void leaveOldMode(int32_t oldMode, int32_t newMode) {
    switch (oldMode) {
    // The map's loops end with it; an ambient update would wait for the refresh held over the switch.
    case kMainMapScreen:
        stopAmbientSounds();
        break;
    case kStationDetailScreen:
        g_screenMode = newMode; // the menu's marks follow the screen being entered
        if (g_engineHooks.syncDebugMenuChecks) g_engineHooks.syncDebugMenuChecks();
        break;
    case kTrainDetailScreen:
        stopLoop(g_screenSwitch.trainScreenLoopSound);
        // Forgetting the name keeps a later exit from stopping a loop that this visit did not
        // start.
        g_screenSwitch.trainScreenLoopSound = nullptr;
        break;
    case kCompanyDetailScreen:
    case kPlayerDetailScreen:
    case kStockScreen:
        stopLoop(kClockSound);
        break;
    case kCampaignScreen:
        // The name is worked out afresh, so the low bit of the campaign set must be the same as on
        // entry, or the loop that is playing would not be the one stopped.
        stopLoop(kCampaignSounds[secondCampaignLook() ? 1 : 0]);
        break;
    default:
        break;
    }
}

// Applies what depends on the new screen being there: button states, pictures, music and loops. It
// has to follow showScreen(), because the routed commands address controls by id and those exist
// only once the layout is loaded.
void enterNewMode(int32_t mode) {
    // Ties a screen's action button to the picture that goes with it, with one image for
    // restricted play and one for normal play.
    struct DetailButton {
        int32_t mode;
        uint32_t button, partner;
        int32_t restrictedImage, image;
    };
    static constexpr DetailButton kDetailButtons[] = {
        {kStationDetailScreen, kStationDetailAction, kStationDetailActionPicture, 16, 11},
        {kTrainDetailScreen, kTrainDetailAction, kTrainDetailActionPicture, 17, 12},
        {kStationListScreen, kStationListAction, kStationListActionPicture, 16, 11},
        {kTrainListScreen, kTrainListAction, kTrainListActionPicture, 17, 12},
    };
    switch (mode) {
    case kMainMapScreen:
        // The markers beside the toolbar are controls of the main window, not a held image set: there
        // is nothing of the map tools' to drop here.
        setGroupEnabled(kMainLockGroup, !restrictedPlay());
        setMusicMood(1);
        updateAmbientSounds(1, 0);
        layoutSpeedControls();
        break;
    case kStationDetailScreen:
    case kTrainDetailScreen:
    case kStationListScreen:
    case kTrainListScreen:
        for (const DetailButton& b : kDetailButtons) {
            // One row matches each of the four modes. In restricted play the station screen's
            // button is disabled and its picture becomes image 16 instead of 11.
            if (b.mode != mode) continue;
            setGroupEnabled(b.button, !restrictedPlay());
            routeEventArgs(CMD_SET_IMAGE, b.partner, uint32_t(restrictedPlay() ? b.restrictedImage : b.image),
                           0);
        }
        setMusicMood(1);
        // The developer menu's station aids come alive with the station shown.
        if (mode == kStationDetailScreen && g_engineHooks.syncDebugMenuChecks)
            g_engineHooks.syncDebugMenuChecks();
        break;
    case kCompanyDetailScreen:
    case kPlayerDetailScreen:
        playLoop(kClockSound, 70);
        setMusicMood(1);
        break;
    case kCompanyListScreen:
    case kPlayerListScreen:
        setMusicMood(1);
        break;
    case kStockScreen:
        playLoop(kClockSound, 50);
        setMusicMood(1);
        break;
    case kGameSetupScreen:
        showTimedStatusText("", false, 0);
        setMusicMood(0);
        break;
    case kCampaignScreen:
        playLoop(kCampaignSounds[secondCampaignLook() ? 1 : 0], kCampaignVolume);
        showTimedStatusText("", false, 0);
        // The campaign loop started above plays on its own, without the music.
        stopMusic();
        break;
    default:
        break;
    }
    const uint32_t chatStyle = mode == kStationDetailScreen                                  ? 5
                               : mode == kCompanyDetailScreen || mode == kPlayerDetailScreen ? 4
                                                                                             : 0;
    routeEventArgs(CMD_SET_STYLE, kChatTextControl, chatStyle, 0);
}

// The side list of the main screen shows what the screen just left showed.
void pointListPanelAt(int32_t oldMode) {
    switch (oldMode) {
    case kStationDetailScreen:
    case kStationListScreen:
        setListPanelTab(0, false);
        selectListPanelStation(g_selectedStationId);
        break;
    case kTrainDetailScreen:
    case kTrainListScreen:
        setListPanelTab(1, false);
        selectListPanelTrain(uint32_t(g_selectedTrainId));
        break;
    case kCompanyDetailScreen:
    case kCompanyListScreen:
        setListPanelTab(3, false);
        selectListPanelCompany(g_shownCompanyId);
        break;
    case kPlayerDetailScreen:
    case kPlayerListScreen:
        setListPanelTab(2, false);
        selectListPanelPlayer(g_shownPlayerId);
        break;
    default:
        break;
    }
}

void destroyScreenWindow(int32_t mode) {
    if (Window* w = g_screenSwitch.windows[mode]) {
        // The window is closed first, while it is still a valid object, and its images are freed
        // before it is deleted. Clearing the slot makes the next fillAndShow() build a new window.
        closeWindow(w);
        w->freeImages();
        delete w;
        g_screenSwitch.windows[mode] = nullptr;
    }
}

} // namespace

uint32_t campaignSet() {
    // Keeps the low two bits, so the result lies between 0 and 3.
    return g_gameOptions.campaignSet & 3;
}

Window* screenWindow(int32_t mode) {
    return mode >= 0 && mode <= kLastScreenMode ? g_screenSwitch.windows[mode] : nullptr;
}

Window* createMainScreenWindow() {
    Window* w = buildScreenWindow(kMainMapScreen, kMainWindowLayout);
    // Everything below addresses controls of the new window, so it is skipped when the layout
    // could not be loaded.
    if (!w) return nullptr;
    routeEventArgs(CMD_SET_PAINT_CALLBACK, kMainMapFrame, reinterpret_cast<uintptr_t>(&drawMapFrame), 0);
    // These two controls start out hidden.
    for (uint32_t id : {337u, 338u})
        routeEventArgs(CMD_CLEAR_STATE, id, kStateShown, 0);
    // The world read before this section existed kept its view for it.
    restoreView(g_worldView, true);
    refreshStatusDisplays();
    drawMoneyDisplay();
    drawDateDisplay();
    drawCompassButtons();
    layoutSpeedControls();
    setEditorFrame(g_mapEditorMode);
    // The side list's row painters and the info panel's pages belong to each new window.
    prepareMainWindow();
    invalidateWholeScreen();
    return w;
}
Window* createStationDetailWindow() {
    return buildScreenWindow(kStationDetailScreen, kStationDetailLayout);
}
Window* createTrainDetailWindow() {
    Window* w = buildScreenWindow(kTrainDetailScreen, kTrainDetailLayout);
    // In this language style both controls grow by 10 at each side, keeping their centres. A null
    // window is passed through harmlessly to widenControl().
    if (g_languageStyle == 1)
        for (uint32_t id : {714u, 716u})
            widenControl(w, id, -10, 20);
    return w;
}
Window* createCompanyDetailWindow() {
    return buildScreenWindow(kCompanyDetailScreen, kCompanyDetailLayout);
}
Window* createStationListWindow() {
    return buildScreenWindow(kStationListScreen, kStationListLayout);
}
Window* createTrainListWindow() {
    return buildScreenWindow(kTrainListScreen, kTrainListLayout);
}
Window* createCompanyListWindow() {
    return buildScreenWindow(kCompanyListScreen, kCompanyListLayout);
}
Window* createPlayerListWindow() {
    return buildScreenWindow(kPlayerListScreen, kPlayerListLayout);
}
Window* createStockWindow() {
    return buildScreenWindow(kStockScreen, kStockLayout);
}
Window* createGameSetupWindow() {
    Window* w = buildScreenWindow(kGameSetupScreen, g_setupLayoutName.c_str());
    // The second figure is added width: 3272 only moves left by 3, while 3274 moves right by 4 and
    // also grows by 10.
    if (g_languageStyle == 4) {
        widenControl(w, 3292, -2, 8);
        widenControl(w, 3272, -3, 0);
        widenControl(w, 3273, -3, 7);
        widenControl(w, 3274, 4, 10);
    }
    invalidateWholeScreen();
    return w;
}
Window* createCampaignWindow() {
    // Taken separately because it depends on the campaign set and so cannot stand in the fixed
    // table. hideScreen() releases it by the same test, so the set's low bit must not change in
    // between.
    acquireSharedImage(secondCampaignLook() ? kSecondCampaignImage : kCampaignImage);
    Window* w = buildScreenWindow(kCampaignScreen, kCampaignLayout);
    for (int i = 0; i < 2; ++i)
        g_screenSwitch.campaignFonts[i] = loadFont(kCampaignFonts[i]);
    return w;
}

void showScreen(int32_t mode) {
    // The hold is a counter, so this one nests inside the one taken by setScreenMode(); refreshing
    // stays suspended until the outer one is released too.
    ++g_refreshSuspended;
    if (mode == kMainMapScreen) {
        // Usually the window is still there from an earlier visit, because hideScreen() only hides
        // it.
        if (!g_screenSwitch.windows[mode]) createMainScreenWindow();
        // Without its layout there is no main screen to show or tool to select.
        if (g_screenSwitch.windows[mode]) {
            g_screenSwitch.windows[mode]->setShown(true);
            selectMapTool(0, true, -1, -1, -1, -1);
        }
    } else if (mode >= kStationDetailScreen && mode <= kStockScreen) {
        validateModeSelection(mode);
        fillAndShow(mode);
    } else if (mode == kGameSetupScreen || mode == kCampaignScreen) {
        fillAndShow(mode);
    }
    // The test keeps the counter from dropping below zero if something set it back to zero during
    // the build.
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    // A world loaded without the toolkit (kdx-sim, a headless load) has nothing to redraw and no
    // message loop to pump.
    if (g_uiStarted) updateScreen();
}

// Undoes showScreen(). The main map keeps its window and images for the next visit; other screens
// give up their window, images and, for the campaign, fonts.
void hideScreen(int32_t mode) {
    if (mode == kMainMapScreen) {
        if (g_screenSwitch.windows[mode]) {
            selectMapTool(0, false, -1, -1, -1, -1);
            g_screenSwitch.windows[mode]->setShown(false);
            invalidateWholeScreen();
        }
        return;
    }
    // No screen, or a number out of range, has nothing to hide and must not index the tables.
    if (mode < kStationDetailScreen || mode > kLastScreenMode) return;
    // Runs first so that the screen's own cleanup still finds the window and the shared images.
    if (g_screenRoutines[mode].cleanUp) g_screenRoutines[mode].cleanUp();
    destroyScreenWindow(mode);
    // Pairs with the extra image taken in createCampaignWindow().
    if (mode == kCampaignScreen)
        releaseSharedImage(secondCampaignLook() ? kSecondCampaignImage : kCampaignImage);
    for (int32_t index : modeImages(mode))
        releaseSharedImage(index);
    if (mode == kCampaignScreen)
        for (Font*& f : g_screenSwitch.campaignFonts) {
            // Nulled after release so that a second call cannot release the same font again.
            if (f) releaseResource(f);
            f = nullptr;
        }
}

// The order here matters: the old screen is hidden while g_screenMode still names it, the old
// mode's sounds end, and only then do the mode and palette change and the new screen appear. A
// nonzero updateNow redraws at the end, once the hold is lifted.
void setScreenMode(int32_t newMode, int32_t updateNow) {
    const int32_t oldMode = g_screenMode;
    // Asking for the current screen changes nothing: no rebuild, no new palette and no restart of
    // the ambience timers.
    if (newMode == oldMode) return;
    if (newMode == kLeaveScreens) {
        // World teardown: the screen goes, no screen is current and nothing is entered.
        ++g_refreshSuspended;
        if (oldMode == kTrainDetailScreen && g_screenRoutines[oldMode].leave)
            g_screenRoutines[oldMode].leave();
        hideScreen(oldMode);
        leaveOldMode(oldMode, kNoScreen);
        g_screenMode = kNoScreen;
        if (g_refreshSuspended > 0) --g_refreshSuspended;
        return;
    }
    // Checked before anything is touched, so a bad number leaves the current screen standing.
    if (newMode < kMainMapScreen || newMode > kLastScreenMode) return;
    ++g_refreshSuspended;
    g_nextAmbientUpdateTime = 0;
    // The train screen's leave routine needs to run before hideScreen() destroys its window.
    if (oldMode == kTrainDetailScreen && g_screenRoutines[oldMode].leave) g_screenRoutines[oldMode].leave();
    hideScreen(oldMode);
    if (newMode == kGameSetupScreen) {
        // The set-up screen's queue carries set-up commands: no session, no running game.
        closeNetSession();
        g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = false;
        clearReceivedSerialTable();
    } else if (getSeatCount() < 2) {
        g_commands.gameRunning = true;
    }
    if (newMode == kMainMapScreen) {
        pointListPanelAt(oldMode);
    } else {
        // Following an object belongs to the map view, so it ends when any other screen is
        // entered.
        g_followMode = 0;
        g_followedObject = 0;
    }
    leaveOldMode(oldMode, newMode);
    // Set before showScreen(), so fill routines that read g_screenMode see the screen being
    // entered.
    g_screenMode = newMode;
    // The campaign with set 1 or 3 gets palette 8, with set 0 or 2 the table's 7; the set-up
    // screen, mode 11, gets 0.
    setPaletteNumber(newMode == kCampaignScreen && secondCampaignLook() ? 8 : kModePalettes[newMode]);
    // Rereads only what changed: 8-bit modes 1 and 3 have their own tables, and a switch may follow a
    // change of the colour kind.
    if (g_terrainImagesLoaded) refreshTerrainColourTables();
    showScreen(newMode);
    // Still inside the hold, so button states and pictures are settled before the screen may be
    // redrawn.
    enterNewMode(newMode);
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    if (updateNow) updateScreen();
    resetAmbientSoundTimers();
    g_screenSwitch.switchTime = getTickMs();
}

void installScreenSwitchHooks() {
    g_viewScreenHooks.setScreenMode = setScreenMode;
}

void installNewWorldScreen() {
    g_worldLayerHooks.showMainMap = [] { setScreenMode(kMainMapScreenMode); };
}

void closeScreenWindows() {
    for (int32_t mode = kMainMapScreen; mode <= kLastScreenMode; ++mode) {
        if (!g_screenSwitch.windows[mode]) continue;
        // hideScreen() would only hide the map, so its window is destroyed here and the images
        // taken by buildScreenWindow() are released by hand, along with the pictures of the side
        // list and info panel.
        if (mode == kMainMapScreen) {
            destroyScreenWindow(mode);
            for (int32_t index : modeImages(mode))
                releaseSharedImage(index);
            releaseSideListPictures();
            releaseInfoPanelImages();
        } else {
            hideScreen(mode);
        }
    }
}

// Returns the module to its starting state. Windows are closed first because hideScreen() calls
// the cleanUp routines, which are wiped further down.
void resetScreenSwitchState() {
    closeScreenWindows();
    g_screenMode = kNoScreen;
    // A hidden screen keeps its window, and the campaign screen its fonts: they go with their screens.
    const ScreenSwitchState kept = g_screenSwitch;
    // The switch time and the train loop's name go back to their defaults; the window and font
    // slots are copied back afterwards.
    g_screenSwitch = ScreenSwitchState{};
    std::copy(std::begin(kept.windows), std::end(kept.windows), g_screenSwitch.windows);
    std::copy(std::begin(kept.campaignFonts), std::end(kept.campaignFonts), g_screenSwitch.campaignFonts);
    for (ScreenRoutines& r : g_screenRoutines)
        r = ScreenRoutines{};
    // Comes last, after the screens have released their own holds on the shared images.
    resetSharedImages();
}
