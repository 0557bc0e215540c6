// The main map screen's handler: idle work (tutorial, hints, tip), the map's mouse work, the keys,
// the toolbar and the side list's and status area's controls; and the install step of the screens'
// hooks.
#include "screens/main_screen.h"

#include "economy/economy_records.h"
#include "screens/hint_schedule.h"
#include "screens/status_area.h"

#include "detail_windows/found_company.h"
#include "detail_windows/train_buy.h"
#include "economy/economy_calls.h"
#include "economy/event_effects.h"
#include "economy/players.h"
#include "editor/developer_commands.h"
#include "editor/scenario_settings.h"
#include "editor/undo_redo.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "mapview/build_panels.h"
#include "mapview/editor_frame.h"
#include "mapview/follow_point.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/map_view.h"
#include "mapview/tool_clicks.h"
#include "mapview/tool_overlay.h"
#include "mapview/track_tool.h"
#include "mapview/view_screen_hooks.h"
#include "net/dispatch.h"
#include "railway/railway_records.h"
#include "railway/train_commands.h"
#include "screens/chat.h"
#include "screens/file_options.h"
#include "screens/info_panel.h"
#include "screens/message_box.h"
#include "screens/options_window.h"
#include "screens/screen_switch.h"
#include "screens/side_list.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/video_section.h"
#include "ui/window_manager.h"
#include "world/core_commands.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/tables/fixed_tables.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

// Takes the main map screen's events and turns them into tool calls, panel changes and posted
// commands. handleMainScreenCommand splits them by type: idle events to the tutorial, hints and
// tip, keys to keyDown, button releases to toolbarRelease, activated controls and rows to
// activation, and much of the remaining mouse work to the map tool handler. A result of 0 ends an
// event here, 1 leaves it to others. The handlers share g_mainScreen with the selection ids,
// g_sideList and g_infoPanel, whose changedAt time drives the time-outs in autoFollowStep.
// prepareMainWindow must run for a new window, since it sets the callbacks on that window's
// controls.
MainScreenState g_mainScreen;

namespace {

constexpr int kNoTrainText = 2342, kFindCityText = 2866, kNoCityText = 2867, kQuitText = 358, kYearText = 416,
              kNotAllowedText = 23, kTrainNeedsCompanyText = 342;
constexpr uint32_t kKeyEscape = 27, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyF5 = 116;
constexpr uint32_t kShift = MOD_LEFT_SHIFT | MOD_RIGHT_SHIFT;
constexpr size_t kSearchChars = 30;
constexpr int32_t kSelectionMode = 1, kTrainMode = 2, kStationMode = 3, kFollowMs = 5000,
                  kLongFollowMs = 12000, kPageFollowMs = 9000;

bool ctrl(const UiEvent* e) {
    return e->p4 & MOD_CTRL;
}
bool shift(const UiEvent* e) {
    return e->p4 & kShift;
}

// The selected id can be zero or outlast its train, so the sign is tested before the cast to
// unsigned and the table is asked whether the record is live. Callers must handle null.
Train* currentTrain() {
    return g_selectedTrainId > 0 && isLiveRecord(g_trainTable, uint32_t(g_selectedTrainId))
               ? getTrain(uint32_t(g_selectedTrainId))
               : nullptr;
}

// A name without a sound entry is silently skipped. The last argument is a start time in ticks,
// which playCashChime uses to space out its chimes.
void playSoundNamed(const char* name, uint8_t volume = 100, uint32_t at = 0) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, volume, -1, at);
}

// Both bookmark functions call this first, so the slots are emptied before their first use and
// later calls leave stored views alone.
void clearBookmarksOnce() {
    if (g_mainScreen.bookmarksCleared) return;
    std::fill(std::begin(g_mainScreen.viewBookmarks), std::end(g_mainScreen.viewBookmarks), ViewBookmark{});
    g_mainScreen.bookmarksCleared = true;
}

// The test keys on the current train act directly, so only a game of one seat has them. Without force:
// a train already out of service is left as it is.
void trainTestKey(void (*act)(Train*, bool)) {
    if (getSeatCount() > 1) return;
    if (Train* t = currentTrain())
        act(t, false);
    else
        showMessageBox(getText(kNoTrainText), 0);
}

void centreMainViewOnCell(int32_t x, int32_t y) {
    MapView* view = findMainMapView();
    if (!view) return;
    int32_t wx = 0, wy = 0;
    cellPointToWorldPixel(view, x, y, 32, 32, &wx, &wy);
    // World pixels are halved once for every zoom level below 7, so zoom must not exceed 7 or the
    // shift count turns negative. At zoom 5 a wx of 4000 becomes 1000, and with a view 800 wide
    // the scroll goes to 600, which puts the cell in the middle.
    const int32_t shiftBy = 7 - view->zoom;
    view->scrollTo((wx >> shiftBy) - view->width / 2, (wy >> shiftBy) - view->height / 2);
}

void findCity() {
    char typed[kSearchChars + 1] = {};
    // Copies at most 30 characters into a zeroed buffer of 31, so the text offered from the last
    // search stays terminated.
    std::strncpy(typed, g_mainScreen.lastSearch.c_str(), kSearchChars);
    if (askYesNo(getText(kFindCityText), typed, int32_t(kSearchChars), 0) != 1) return;
    typed[kSearchChars] = 0;
    // Kept before the search runs, so the next prompt offers this text again even when no city
    // matched.
    g_mainScreen.lastSearch = typed;
    std::string wanted = typed;
    // Both sides are lowered to compare without regard to case. The cast to unsigned char is
    // needed because tolower is undefined for negative char values.
    for (char& c : wanted)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // An empty text is a prefix of every name and would jump to the first live city of kind 0, so
    // it ends the search without a message.
    if (wanted.empty() || !g_cityTable) return;
    // Two passes give kind 0 precedence over kind 2: a kind 0 city with id 90 is found before a
    // kind 2 city with id 3 when both names start with the typed text. Within a pass the lowest id
    // wins, and cities of other kinds are not found.
    for (uint8_t kind : {uint8_t(0), uint8_t(2)})
        for (uint32_t id = 1; id < g_cityTable->capacity; ++id) {
            if (!isLiveRecord(g_cityTable, id)) continue;
            const City* c = getCity(id);
            // The name may fill its whole field without a terminator, so its length is bounded by
            // the field's size.
            std::string name(c->name, strnlen(c->name, sizeof c->name));
            for (char& ch : name)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            if (c->kind == kind && name.rfind(wanted, 0) == 0) {
                centreMainViewOnCell(c->x, c->y);
                updateScreen();
                return;
            }
        }
    showMessageBox(getText(kNoCityText), 0);
}

// Runs a button's own click and release code as if it had been pressed by mouse. Nothing happens
// when the id is not found or is not a ButtonControl.
void clickAndRelease(uint16_t id) {
    if (auto* b = dynamic_cast<ButtonControl*>(findControlInAnyWindow(id))) {
        UiEvent e{};
        e.type = EV_CONTROL_ACTIVATED;
        b->click(&e);
        b->release(&e);
    }
}

bool buttonPressed(uint16_t id) {
    const Control* c = findControlInAnyWindow(id);
    return c && (c->state & 0x20);
}

// With the overview button up, the key presses it and shows the kind; with it down, the same
// kind's key turns the overview off and another kind's key switches over while the button stays
// down. So '8' opens kind 2, '9' then changes to kind 3, and a second '9' closes it.
void overviewKey(int32_t kind) {
    // Refreshes are held back while button and tool change, so that the single updateScreen at the
    // end shows the finished state. The counter must be lowered again on every path, so an early
    // return added here would leave it raised.
    ++g_refreshSuspended;
    if (buttonPressed(kOverviewButton) && kind == g_mainScreen.overviewKindShown) {
        clickAndRelease(kOverviewButton);
        selectMapTool(ToolSelect, false, -1, -1, -1, -1);
    } else if (buttonPressed(kOverviewButton)) {
        playSoundNamed("radio61m.raw");
        g_mainScreen.overviewKindShown = kind;
        selectMapTool(ToolOverview, false, kind, -1, -1, -1);
    } else {
        g_mainScreen.overviewKind = g_mainScreen.overviewKindShown = kind;
        clickAndRelease(kOverviewButton);
        selectMapTool(ToolOverview, false, kind, -1, -1, -1);
    }
    --g_refreshSuspended;
    updateScreen();
}

// Returns 0 for Ctrl+F and for a bookmark stored or recalled; the other keys return 1 even after
// they have acted, so the event goes on to others.
uint32_t keyDown(UiEvent* e) {
    const uint32_t key = uint32_t(e->p2);
    MapView* view = findMainMapView();
    switch (key) {
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown: {
        const int32_t step = ctrl(e) ? 180 : 60;
        if (view)
            view->scrollBy(key == kKeyLeft    ? -step
                           : key == kKeyRight ? step
                                              : 0,
                           key == kKeyUp     ? -step
                           : key == kKeyDown ? step
                                             : 0);
        if (g_screenHooks.pumpGameFrame) g_screenHooks.pumpGameFrame(0);
        return 1;
    }
    case '0':
        overviewKey(4);
        return 1;
    case '6':
    case '7':
    case '8':
    case '9':
        overviewKey(int32_t(key - '6'));
        return 1;
    case '1':
    case '2':
    case '3':
        // The benchmark needs Ctrl, Shift and a log level other than 0 together; keys 1 to 3 give
        // it the numbers 0 to 2.
        if (ctrl(e) && shift(e) && g_logLevel != 0) runDisplayBenchmark(int32_t(key - '1'));
        return 1;
    case 'B':
        if (ctrl(e)) trainTestKey(Train::breakDown);
        return 1;
    case 'C':
        if (ctrl(e)) trainTestKey(Train::crash);
        return 1;
    case 'R':
        if (ctrl(e)) trainTestKey(Train::rob);
        return 1;
    case 'D': {
        // The selection's detail screen: station 2, train 3, player 5, company 4.
        const int32_t ids[4] = {g_selectedStationId, g_selectedTrainId, g_sideList.listPlayerId,
                                g_sideList.listCompanyId};
        // Both arrays are indexed by the list panel's tab, so their order must stay in step with
        // the tab numbers and with each other.
        const int32_t modes[4] = {2, 3, 5, 4};
        if (ids[g_listPanelTab] <= 0) return 1;
        // The player and company screens take their subject from the g_shown ids, so these are set
        // before the mode changes. Stations and trains need no such step, as their selection ids
        // are global already.
        if (g_listPanelTab == kPlayerTab) g_shownPlayerId = g_sideList.listPlayerId;
        if (g_listPanelTab == kCompanyTab) g_shownCompanyId = g_sideList.listCompanyId;
        setScreenMode(modes[g_listPanelTab]);
        return 1;
    }
    case 'E':
        // The editor frame is switched by Ctrl+E with a log level of at least 2 and no more than
        // one seat.
        if (ctrl(e) && g_logLevel >= 2 && getSeatCount() <= 1) setEditorFrame(!g_mapEditorMode);
        return 1;
    case 'F':
        if (!ctrl(e)) return 1;
        findCity();
        return 0;
    case 'G':
    case 'P':
        // G works with or without Ctrl, while P needs it.
        if (key == 'P' && !ctrl(e)) return 1;
        // Flips the setting between 0 and 1. The options are then saved, the debug menu's checks
        // brought into line if that hook is set, and the map sections redrawn to show the change.
        if (g_options) (key == 'G' ? g_options->firstMapDisplay : g_options->secondMapDisplay) ^= 1;
        saveOptionsFile();
        if (g_engineHooks.syncDebugMenuChecks) g_engineHooks.syncDebugMenuChecks();
        redrawAllMapSections();
        return 1;
    case 'L':
        if (ctrl(e)) loadFromFileOptions();
        return 1;
    case 'S':
        if (ctrl(e)) saveFromFileOptions();
        return 1;
    case 'Q':
        if (askYesNo(getText(kQuitText), nullptr, 0, 0) == 1 && g_engineHooks.shutdown)
            g_engineHooks.shutdown();
        return 1;
    case 'T':
        if (!ctrl(e)) return 1;
        if (Train* t = currentTrain())
            updateInfoPanel(kTrainMode, t->id, true, false);
        else
            showMessageBox(getText(kNoTrainText), 0);
        return 1;
    default:
        break;
    }
    // These are the key codes of F5 to F9, F11 and F12; F10, code 121, is left out.
    if ((key >= kKeyF5 && key <= kKeyF5 + 4) || key == 122 || key == 123) {
        // The slot counts from F1, code 112, and wraps at kViewBookmarks: before the wrap F5 gives
        // 4 and F12 gives 11. Ctrl is tested before Shift, so with both held the view is stored.
        const int32_t slot = int32_t(key - 112) % kViewBookmarks;
        if (ctrl(e)) {
            storeViewBookmark(slot);
            return 0;
        }
        if (shift(e)) {
            recallViewBookmark(slot);
            return 0;
        }
    }
    return 1;
}

// A press on the slider holds it until the release, so that the drag goes on past its ends.
bool speedSliderHeld() {
    const Control* slider = findControlInAnyWindow(kSpeedSlider);
    return slider && (slider->state & kStatePressed);
}

void setSpeedFromSlider(int32_t y) {
    const int32_t top = speedSliderTop();
    // One speed step is 2.6 pixels, and the scale runs downward from 10 at five pixels below the
    // top. At top + 20 the offset is 15, which takes off 5.77 and leaves 4.23, cut to speed 4. The
    // clamp keeps a drag past either end at 10 or 0.
    const int32_t speed = std::clamp(int32_t(10 - (y - top - 5) * 0.3846153846153846), 0, 10);
    // A drag brings many moves within one step, so a command is posted just when the speed differs
    // from the game's present one.
    if (uint32_t(speed) == g_gameState.speed) return;
    postCommand(SetGameSpeedCommand{.step = 127, .speed = int8_t(speed)});
}

// Positive row data is a record's id, while other values are special rows or no row. With open set
// the record's own screen is shown; without it a station or train goes to the info panel and a
// company or player is just remembered. Station and train selections take over any value, so 0
// clears them, but the company and player ids change for positive data alone.
void openRow(uint16_t list, int32_t data, bool open) {
    switch (list) {
    case kStationList:
        g_selectedStationId = data;
        if (open && data > 0)
            setScreenMode(2);
        else if (data > 0)
            updateInfoPanel(kStationMode, data, true, false);
        return;
    case kTrainList:
        g_selectedTrainId = data;
        if (open && data > 0)
            setScreenMode(3);
        else if (data > 0)
            updateInfoPanel(kTrainMode, data, true, false);
        return;
    case kCompanyList:
        if (data > 0) g_sideList.listCompanyId = data;
        // The book shows the company whose row opened it.
        if (open && data > 0) g_shownCompanyId = data;
        if (open && data > 0) setScreenMode(4);
        if (open && data == kFoundCompanyRow) openFoundCompanyWindow(nullptr);
        return;
    default:
        if (data > 0) g_sideList.listPlayerId = data;
        // The player's screen shows the player whose row opened it.
        if (open && data > 0) g_shownPlayerId = data;
        if (open && data > 0) setScreenMode(5);
        if (data == kNewPlayerRow && g_mapEditorMode) {
            // The default name ("Player" and the id) with profile 0's portrait: -1 left a byte of
            // 255, outside the portrait set, and the chairman showed no face.
            createPlayer(kChairmanProfiles[0].portrait, nullptr, nullptr, 0);
            refillPlayerListPanel();
        }
        // Steps to the player after the local one in roster order and wraps at the end: with three
        // players and the local one at position 2, (2 + 1) % 3 gives 0. The count test also keeps
        // the remainder from dividing by zero.
        if (data == kNextPlayerRow && g_mapEditorMode && getPlayerCount() > 0) {
            int32_t n = 0;
            while (n < getPlayerCount() && getRosterPlayer(n)->id != uint32_t(g_localPlayerId))
                ++n;
            selectCompanyView(getRosterPlayer((n + 1) % getPlayerCount())->id);
        }
        return;
    }
}

// Gives 0 when the list is absent or has no selected row, which openRow takes as no record.
int32_t selectedRowData(uint16_t id) {
    auto* l = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(id));
    return l && l->selectedRow >= 0 ? l->rowData(l->selectedRow) : 0;
}

void turnMainView(int32_t quarterTurns) {
    if (MapView* view = findMainMapView()) view->rotateBy(quarterTurns);
    updateScreen();
}

// A toolbar action the scenario does not allow says so and leaves the event to the others.
uint32_t refuseByScenario() {
    showMessageBox(getText(kNotAllowedText), 0);
    return 1;
}

// The train tab's row buttons step the row's train to its next run setting.
void stepRowRunSetting(uint32_t id) {
    auto* list = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(kTrainList));
    // The button's id is the base plus the row number. Rows past the list's end are refused before
    // their data is read.
    const int32_t row = int32_t(id - kRunSettingButtonBase);
    if (!list || row >= list->rowCount()) return;
    const int32_t train = list->rowData(row);
    // The row may still name a train that has gone, so the record is checked first. The next of
    // the four settings is worked out here, 3 going back to 0, and posted as a command instead of
    // being written to the train.
    if (train > 0 && isLiveRecord(g_trainTable, uint32_t(train)))
        postCommand(SetRunSettingCommand{
            .train = uint16_t(train), .setting = uint8_t((getTrain(uint32_t(train))->runSetting + 1) % 4)});
}

// Moves on while entries follow the shown one. With three messages and entry 1 shown, entry 2
// opens; the next call finds 2 + 1 equal to 3 and puts the panel into mode 0. The entry is opened
// before the panel's mode and object are read for the update.
void showNextMessage() {
    if (g_messageList.shown + 1 < g_messageList.count) {
        openMessageListEntry(g_messageList.shown + 1);
        updateInfoPanel(g_infoPanelMode, int32_t(g_infoPanelObject), true, true);
    } else {
        updateInfoPanel(0, 0, true, false);
    }
}

uint32_t toolbarRelease(UiEvent* e) {
    MapView* view = findMainMapView();
    // The row buttons' ids depend on the row, so they are caught as a range before the switch on
    // fixed ids.
    if (e->p1 >= 7000 && e->p1 <= 8998) {
        stepRowRunSetting(uint32_t(e->p1));
        return 0;
    }
    switch (uint32_t(e->p1)) {
    case kMessageNextButton:
        showNextMessage();
        return 0;
    case kInfoLockButton:
        g_infoPanel.locked = !g_infoPanel.locked;
        playSoundNamed(g_infoPanel.locked ? "LOCKC61m.raw" : "LOCKO61m.raw");
        routeEventArgs(CMD_SET_NORMAL_IMAGE, kInfoLockButton, g_infoPanel.locked ? 1 : 2, 0);
        // Restarts the time-out that autoFollowStep measures from this moment.
        g_infoPanel.changedAt = getTickMs();
        return 0;
    case kUndoButton:
        // One button serves both directions: it redoes when nothing can be undone but something
        // can be redone, and undoes in the other cases.
        if (!g_undoRedo.undoAvailable && g_undoRedo.redoAvailable)
            editorRedo();
        else
            editorUndo();
        return 0;
    case kScenarioButton:
        openScenarioSettings();
        updateScreen();
        return 0;
    case kTrainButton: {
        if (!trainPurchaseAllowed()) return refuseByScenario();
        if (g_currentCompanyId <= 0) {
            showMessageBox(getText(kTrainNeedsCompanyText), 0);
            return 0;
        }
        if (runTrainPurchase(nullptr) && g_options && g_options->centreOnSelection)
            showSelectionView(boughtTrainSelectionKind());
        return 0;
    }
    case kStockButton:
        if (!stockTradingAllowed()) return refuseByScenario();
        setScreenMode(10);
        return 0;
    case kOptionsButton:
        openOptionsWindow();
        updateScreen();
        return 0;
    case kFileButton:
        openFileOptionsWindow();
        return 0;
    case kTurnPlusButton:
        turnMainView(1);
        return 0;
    case kTurnMinusButton:
        turnMainView(-1);
        return 0;
    case kZoomMinusButton:
    case kZoomPlusButton:
        if (view) view->zoomBy(e->p1 == kZoomMinusButton ? -1 : 1);
        updateScreen();
        return 0;
    case kListScreenButton: {
        // Indexed by the list tab like the detail screens under key D, with the same order of
        // station, train, player and company.
        const int32_t modes[4] = {6, 7, 9, 8};
        setScreenMode(modes[g_listPanelTab]);
        return 0;
    }
    case kSidePanelButton:
        setMainPanelMode(g_sideList.mainPanelMode == 0 ? 1 : 0);
        return 0;
    // A plain button's click reaches the screen as its release (see docs/decisions.md).
    case kStationTabButton:
        showListPanelTab(kStationTab, false);
        return 0;
    case kTrainTabButton:
        showListPanelTab(kTrainTab, false);
        return 0;
    case kCompanyTabButton:
        showListPanelTab(kCompanyTab, false);
        return 0;
    case kPlayerTabButton:
        showListPanelTab(kPlayerTab, false);
        return 0;
    case 3603:
    case 3604:
        return handleMapToolScreenEvent(e);
    case kStationButton: {
        // The station tool taken is what hint 6 asks for.
        const uint32_t r = handleMapToolScreenEvent(e);
        // Tested after the handler has run, because the click itself is what may select the
        // station tool.
        if (g_mapTool.currentTool == ToolStation) markHintShown(6);
        return r;
    }
    default:
        return handleMapToolScreenEvent(e);
    }
}

uint32_t activation(UiEvent* e) {
    const uint32_t id = uint32_t(e->p1);
    // Bit 2 of p4 asks openRow to open the row's screen instead of just selecting the row.
    const bool open = e->p4 & 2;
    switch (id) {
    case kMainMapSection:
        // Ctrl and a click bring the clicked point to the middle by scrolling by its distance from
        // the centre. With a view 800 wide starting at screen x 100, a click at 700 scrolls 700 -
        // 100 - 400 = 200 to the right.
        if (ctrl(e)) {
            if (MapView* view = findMainMapView(); view && e->target) {
                int32_t mx = 0, my = 0;
                getMousePosition(&mx, &my);
                view->scrollBy(mx - e->target->screenX() - view->width / 2,
                               my - e->target->screenY() - view->height / 2);
            }
            return 0;
        }
        return handleMapToolScreenEvent(e);
    case kInfoMap:
        // Brings the main view to the station or train in the info panel; in other modes the panel
        // has no object to go to.
        if (g_infoPanel.shownMode == kStationMode || g_infoPanel.shownMode == kTrainMode)
            centreViewOnObject(findMainMapView(), g_infoPanel.shownMode, uint32_t(g_infoPanel.shownObject));
        return 0;
    case kSelectionView:
    case kInfoPage:
        showNextMessage();
        return 0;
    case kDateDisplay:
        if (g_mapEditorMode) askGameYear();
        return 0;
    case kMoneyDisplay:
        g_statusArea.moneyDisplayMode ^= 1;
        drawMoneyDisplay();
        return 0;
    case kMainOverviewMap:
        g_nextAmbientUpdateTime = 0;
        return 0;
    case kTurnThreeButton:
    case kTurnTwoButton:
    case kTurnOneButton:
        playSoundNamed("tab__61m.raw");
        // Relies on the three ids running downward from kTurnOneButton: that button gives 1
        // quarter turn, the id below it 2 and the next 3.
        turnMainView(int32_t(kTurnOneButton - id) + 1);
        return 0;
    case kStationList:
    case kTrainList:
    case kCompanyList:
    case kPlayerList:
        openRow(uint16_t(id), selectedRowData(uint16_t(id)), open);
        return 0;
    case kSpeedSlider:
        setSpeedFromSlider(e->y);
        return 0;
    case 3578:
        selectMapTool(ToolOverview, false, 4, -1, -1, -1);
        return 0;
    default:
        break;
    }
    if (id >= 3701 && id <= 3799) {
        const uint32_t r = handleMapToolScreenEvent(e);
        updateScreen();
        return r;
    }
    return handleMapToolScreenEvent(e);
}

// The tutorial's start, once per installation, in the game made for it. Its flag is options byte 531, the
// byte "Reset the tutorial" clears, so that the reset lets it start again.
bool startTutorialOnce() {
    if (!g_options || g_options->tutorialStarted) return false;
    const GameDate d = g_gameState.date;
    // These values together identify the tutorial's game. A game that fails the test leaves the
    // flag unset, so the tutorial can still start later.
    if (d.year != 1870 || d.month > 2 || g_mapWidth != 300 || g_mapHeight != 300 || getPlayerCount() != 2 ||
        getSeatCount() != 1 || !g_gameState.startedFromMap)
        return false;
    g_gameState.tutorial = 1;
    // The flag is set and saved before the events of trigger 6 run. Idle events keep calling this
    // function, and the flag makes its first test turn them away.
    g_options->tutorialStarted = 1;
    saveOptionsFile();
    runEventsForTrigger(6);
    return true;
}

} // namespace

void storeViewBookmark(int32_t slot) {
    clearBookmarksOnce();
    const MapView* view = findMainMapView();
    if (!view) return;
    // The remainder of a negative slot is negative in C++, so the count is added and the remainder
    // taken again: slot -1 becomes the last one.
    ViewBookmark& b = g_mainScreen.viewBookmarks[((slot % kViewBookmarks) + kViewBookmarks) % kViewBookmarks];
    b = {1, view->originX, view->originY, view->rotation, view->zoom};
}

// Returns false and leaves the view as it was when there is no main view or the slot was never
// stored.
bool recallViewBookmark(int32_t slot) {
    clearBookmarksOnce();
    MapView* view = findMainMapView();
    const ViewBookmark& b =
        g_mainScreen.viewBookmarks[((slot % kViewBookmarks) + kViewBookmarks) % kViewBookmarks];
    if (!view || !b.used) return false;
    // The mask turns the difference into 0 to 3 quarter turns: from rotation 1 back to 0 is -1,
    // which becomes 3. Rotation and zoom come before the scroll, because the stored origin was
    // measured under them.
    view->rotateBy((b.rotation - view->rotation) & 3);
    view->setZoom(b.zoom);
    view->scrollTo(b.x, b.y);
    updateScreen();
    return true;
}

int32_t clearMapHighlights() {
    clearCatchmentHighlights();
    g_highlightedCity = 0;
    // The track preview belongs to the track tool, so it is cleared while that tool is still the
    // current one.
    if (g_mapTool.currentTool == ToolTrack) clearTrackPreviewOfTool();
    eraseMapToolHover();
    return 1;
}

void askGameYear() {
    char typed[8];
    std::snprintf(typed, sizeof typed, "%u", unsigned(g_gameState.date.year));
    if (askYesNo(getText(kYearText), typed, 4, 0) != 1) return;
    const long year = std::strtol(typed, nullptr, 10);
    // Text that is not a number reads as 0 and is refused here with the years before 1800. The
    // game's date then stays unchanged.
    if (year < 1800 || year > 9999) return;
    GameDate d = g_gameState.date;
    d.year = uint16_t(year);
    // The year alone changes. The time of day is passed on as minutes since midnight, so 13:05
    // goes in as 785.
    setGameDate(d, d.hour * 60 + d.minute);
    updateScreen();
}

void showSelectionView(int32_t kind) {
    if (!g_options || !g_options->centreOnSelection) return;
    updateInfoPanel(kSelectionMode, 0, true, false);
    // The panel may not have taken the requested mode, so the film is opened and its kind
    // remembered only once the selection mode is really shown.
    if (g_infoPanel.shownMode != kSelectionMode) return;
    g_mainScreen.selectionViewKind = kind;
    routeEventArgs(CMD_OPEN_VIDEO, kSelectionView, uintptr_t(kind), 0);
}

// Engine kinds 0 and 1 give views 7 and 8, and any other gives 9. The mainSelectionKind hook takes
// 7 off again to get 0 to 2.
int32_t boughtTrainSelectionKind() {
    return g_trainBuy.lastBoughtEngineKind == 0 ? 7 : g_trainBuy.lastBoughtEngineKind == 1 ? 8 : 9;
}

void endSelectionView() {
    updateInfoPanel(5, 0, true, false);
}

// Closes the view just when it still shows the given kind, so a late request for an earlier
// selection does not close a newer one.
void closeSelectionView(int32_t id) {
    if (g_infoPanel.shownMode == kSelectionMode && g_mainScreen.selectionViewKind == id)
        updateInfoPanel(5, 0, true, false);
}

void playCashChime(int32_t count) {
    static const char* const kChimes[3] = {"chin161m.raw", "chin261m.raw", "chin361m.raw"};
    // Picked once before the loop, so all the repeats in one call use the same chime.
    const char* name = kChimes[randomRangeUnseeded(0, 2)];
    const uint8_t volume = g_options && g_options->quietCash ? 75 : 100;
    const uint32_t now = getTickMs();
    // Spaces the chimes 150 ms apart, queued from the latest to the earliest: a count of 3 gives
    // delays of 300, 150 and 0. A count of zero or less plays nothing.
    for (int32_t i = 0; i < count; ++i)
        playSoundNamed(name, volume, now + uint32_t(count - 1 - i) * 150);
}

void autoFollowStep() {
    if (g_screenMode != kMainMapScreenMode) return;
    // The selection view's film steps with the frame.
    if (g_infoPanel.shownMode == kSelectionMode) {
        // The time-outs below do not apply to the film, which leaves through its completion
        // callback, endSelectionView, or through closeSelectionView.
        if (auto* film = dynamic_cast<SmackSectionControl*>(findControlInAnyWindow(kSelectionView)))
            film->advanceIfDue(1);
        return;
    }
    // The unsigned difference stays right when the millisecond counter wraps round to zero.
    const uint32_t since = getTickMs() - g_infoPanel.changedAt;
    const bool paused = g_gameState.speed == 0;
    if (g_followMode == kTrainMode || g_followMode == kStationMode) {
        uint32_t wait = kFollowMs;
        if (g_followMode == kTrainMode && isLiveRecord(g_trainTable, g_followedObject)) {
            const Train* t = getTrain(g_followedObject);
            // A train in trouble is followed for 12 seconds instead of 5.
            if (t->brokenDown || t->crashed || t->robbed) wait = kLongFollowMs;
        }
        // A paused game keeps following its object, but the elapsed time goes on counting. After a
        // pause longer than the wait, the panel can therefore change at the first step once the
        // game runs again.
        if (!paused && since > wait) {
            updateInfoPanel(5, 0, true, false);
            return;
        }
        if (auto* section = dynamic_cast<MapSectionControl*>(findControlInAnyWindow(kInfoMap)))
            centreViewOnObject(mapViewOf(section), g_followMode, g_followedObject);
    } else if ((g_infoPanel.shownMode == 6 || g_infoPanel.shownMode == 7) && since > kPageFollowMs) {
        // Panel modes 6 and 7 give way after 9 seconds, paused or not.
        updateInfoPanel(5, 0, true, false);
    }
}

uint32_t handleMainScreenCommand(UiEvent* event) {
    if (event->type > EV_LIST_ROW_AGAIN) return 1;
    switch (event->type) {
    case EV_NULL:
        // The order sets the priority: a started tutorial skips the hints, and either of them
        // holds back the tip for this idle event.
        if (startTutorialOnce() || runHintSchedule()) return 1;
        showTipOnIdle();
        return 1;
    case EV_LEFT_UP:
        return handleMapToolScreenEvent(event);
    case EV_MOUSE_MOVE:
        // Testing for a held slider as well as the pointer's target keeps the speed following a
        // drag that has left the control.
        if ((event->target && event->target->rec.id == kSpeedSlider) || speedSliderHeld()) {
            setSpeedFromSlider(event->y);
            return 0;
        }
        return handleMapToolScreenEvent(event);
    case EV_KEY_UP:
        // Escape works in two stages with the track tool: during a drag it drops the drag and its
        // preview but keeps the tool, and without a drag it goes back to the select tool.
        if (uint32_t(event->p2) == kKeyEscape && g_mapTool.currentTool == ToolTrack) {
            if (!g_trackDrag.active)
                selectMapTool(ToolSelect, false, -1, -1, -1, -1);
            else {
                clearMapHighlights();
                g_trackDrag.active = false;
            }
            return 0;
        }
        return 1;
    case EV_KEY_DOWN:
        return keyDown(event);
    case EV_CONTROL_RELEASED:
        return toolbarRelease(event);
    case EV_CONTROL_ACTIVATED:
    case EV_LIST_ROW_AGAIN:
        return activation(event);
    default:
        return 1;
    }
}

// The callbacks travel as integers because routed events carry their arguments that way, so their
// signatures must match what the receiving controls call.
void prepareMainWindow() {
    routeEventArgs(CMD_SET_PAINT_CALLBACK, kInfoPage, reinterpret_cast<uintptr_t>(&drawCompanySummaryPage),
                   0);
    routeEventArgs(CMD_SET_COMPLETION_CALLBACK, kSelectionView,
                   reinterpret_cast<uintptr_t>(&endSelectionView), 0);
    for (uint16_t group : {kDefaultPanelGroup, kSelectionGroup, kInfoObjectGroup, kInfoPageGroup})
        routeEventArgs(CMD_CLEAR_ENABLE_BITS, group, 3, 0);
    prepareSideList();
    // The mode is read before the next line overwrites it, and a negative one, meaning that no
    // real mode was shown, becomes 0.
    const int32_t mode = g_infoPanel.shownMode < 0 ? 0 : g_infoPanel.shownMode;
    g_infoPanel.shownMode = -2; // drawn anew for the new window
    updateInfoPanel(mode, g_infoPanel.shownObject, false, true);
    refreshChatText();
}

void refreshMarkedMainScreen(const std::vector<RecordMark>& marks) {
    bool companies = false, speed = false;
    // The marks are gathered first, so several marks of one kind cause a single refresh of the
    // company list or the speed controls.
    for (const RecordMark& mark : marks) {
        companies = companies || mark.kind == RecordKind::Companies;
        speed = speed || mark.kind == RecordKind::GameSpeed;
    }
    // Shown by the frame's own screen update, with the rest of what the world changed.
    ++g_refreshSuspended;
    if (companies) refreshCompanyListPanel();
    if (speed) layoutSpeedControls();
    refreshMarkedSideList(marks);
    for (const RecordMark& mark : marks) {
        // A mark on a train that is no longer live means it has gone, and the info panel must let
        // go of its id.
        if (mark.kind == RecordKind::Train && !isLiveRecord(g_trainTable, mark.id))
            clearInfoPanelOf(kTrainMode, int32_t(mark.id));
        // A station can be marked deleted while its record is still live, so both are tested. The
        // live test comes first because the record is read only if it passes.
        if (mark.kind == RecordKind::Station &&
            !(isLiveRecord(g_stationTable, mark.id) && !getStation(mark.id)->deleted))
            clearInfoPanelOf(kStationMode, int32_t(mark.id));
    }
    --g_refreshSuspended;
}

void installMainScreenHooks() {
    installSideListHooks();
    installInfoPanelHooks();
    g_messageWindowHooks.centreViewOnSelection = showSelectionView;
    g_messageWindowHooks.closeInfoPanelFor = closeSelectionView;
    // Turns the view kinds 7 to 9 into the 0 to 2 this hook returns.
    g_messageWindowHooks.mainSelectionKind = [] { return boughtTrainSelectionKind() - 7; };
    g_messageWindowHooks.playCashSound = playCashChime;
    g_netDispatchHooks.chatLine = [](NetMachine&, uint32_t sender, const char* text) {
        addChatLine(sender, text);
    };
}

// Clears more hooks than installMainScreenHooks assigns directly, among them those for the list
// panel. A hook added to the installation needs its line here too, or it would go on pointing into
// this screen after removal.
void uninstallMainScreenHooks() {
    g_worldScreenHooks.setListPanelTab = nullptr;
    g_worldScreenHooks.selectListPanelRow = nullptr;
    g_worldScreenHooks.selectListPanelTrain = nullptr;
    g_worldScreenHooks.refreshPlayerListPanel = nullptr;
    g_worldScreenHooks.selectCompanyView = nullptr;
    g_worldScreenHooks.setCurrentCompany = nullptr;
    g_viewScreenHooks.setMainPanelMode = nullptr;
    g_messageWindowHooks.centreViewOnSelection = nullptr;
    g_messageWindowHooks.closeInfoPanelFor = nullptr;
    g_messageWindowHooks.showMessagePage = nullptr;
    g_messageWindowHooks.mainSelectionKind = nullptr;
    g_messageWindowHooks.playCashSound = nullptr;
    g_screenHooks.controlHelp = nullptr;
    g_screenHooks.defaultHelp = nullptr;
    resetNetDispatchHooks();
}

// The side list and info panel keep their state outside g_mainScreen, so they are reset
// separately. The view bookmarks and the last city search are lost with the main state.
void resetMainScreenState() {
    g_mainScreen = MainScreenState{};
    resetSideListState();
    resetInfoPanelState();
}
