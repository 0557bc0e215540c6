#include "economy/economy_records.h"
#include "engine/input_queue.h"
#include "screens/event_routing.h"
#include "screens/info_panel.h"
#include "screens/info_popups.h"
#include "screens/main_screen.h"
#include "screens/message_box.h"
#include "screens/side_list.h"

#include "economy/players.h"
#include "editor/city_window_ids.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/resource_cache.h"
#include "game/screens/main_screen_fixture.h"
#include "mapview/editor_frame.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/mark_drain.h"
#include "mapview/tool_overlay.h"
#include "railway/railway_records.h"
#include "screens/chat.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "screens/status_area.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/core_commands.h"
#include "world/message_windows.h"
#include "world/view_marks.h"
#include "world/world_file.h"
#include <cstring>
#include <set>

namespace {

class MainScreen : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_GT(g_currentCompanyId, 0) << "Start shows the map's company";
    }
    static uint32_t send(uint32_t type, uint32_t p1, uint32_t p2 = 0, uint32_t p4 = 0) {
        UiEvent e{};
        e.type = type;
        e.p1 = p1;
        e.p2 = p2;
        e.p4 = p4;
        return dispatchScreenEvent(&e);
    }
    static ListBoxControl* list(uint16_t id) {
        return dynamic_cast<ListBoxControl*>(findControlInAnyWindow(id));
    }
    static std::vector<int32_t> rows(uint16_t id) {
        ListBoxControl* l = list(id);
        return l ? l->rowDataWords : std::vector<int32_t>{};
    }
    static bool groupShown(uint16_t controlId) {
        const Control* c = findControlInAnyWindow(controlId);
        return c && c->isShown();
    }
    // A live station and a placed train of the viewed company.
    static int32_t ownStation() {
        for (uint32_t id = 1; id < g_stationTable->capacity; ++id)
            if (isLiveRecord(g_stationTable, id) && getStation(id)->owner == uint32_t(g_currentCompanyId))
                return int32_t(id);
        return 0;
    }
    static int32_t ownTrain() {
        for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
            if (isLiveRecord(g_trainTable, id) && getTrain(id)->owner == g_currentCompanyId)
                return int32_t(id);
        return 0;
    }
};

// The screen the switch builds paints its side list's rows: the station tab's first row is more than
// the band under it.
TEST_F(MainScreen, TheBuiltScreenPaintsItsSideListRows) {
    ASSERT_FALSE(rows(kStationList).empty());
    const Control* l = findControlInAnyWindow(kStationList);
    ASSERT_NE(l, nullptr);
    invalidateWholeScreen();
    updateScreen();
    const uint32_t bpp = g_backBuffer.bytesPerPixel();
    std::set<uint32_t> colours;
    for (int32_t y = l->rec.y; y < l->rec.y + 50; ++y)
        for (int32_t x = l->rec.x; x < l->rec.x + 200; ++x) {
            uint32_t c = 0;
            std::memcpy(&c, g_backBuffer.pixels + size_t(y) * g_backBuffer.stride() + size_t(x) * bpp, bpp);
            colours.insert(c);
        }
    EXPECT_GT(colours.size(), 2u);
}

// Repainting the station rows decodes no picture set again: the rows' bar pictures are held for the
// window's life and go with it.
TEST_F(MainScreen, RepaintingTheStationRowsDecodesNothingAgain) {
    ASSERT_FALSE(rows(kStationList).empty());
    static int built;
    static void* (*realSets)(uint32_t);
    realSets = g_resourceLoaders[kResourceImageSet].construct;
    g_resourceLoaders[kResourceImageSet].construct = [](uint32_t hash) { return ++built, realSets(hash); };
    invalidateWholeScreen();
    updateScreen();
    built = 0;
    for (int i = 0; i < 3; ++i) {
        invalidateWholeScreen();
        updateScreen();
    }
    g_resourceLoaders[kResourceImageSet].construct = realSets;
    EXPECT_EQ(built, 0);
    ImageSet* bars = loadImageSet("cargobar.imb");
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(resourceUseCount(bars), 2);
    closeScreenWindows();
    EXPECT_EQ(resourceUseCount(bars), 1) << "released with the window";
    releaseResource(bars);
}

// The toolbar's map-tool rows still reach the map tools once the main screen's handler routes them.
TEST_F(MainScreen, ToolbarRowReachesTheMapTools) {
    ASSERT_GT(g_currentCompanyId, 0);
    if (auto* b = dynamic_cast<ButtonControl*>(findControlInAnyWindow(kTrackButton))) b->state |= 0x20;
    send(EV_CONTROL_RELEASED, kTrackButton);
    EXPECT_EQ(g_mapTool.currentTool, ToolTrack);
    // Escape with nothing previewed takes the select tool.
    send(EV_KEY_UP, 0, 27);
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect);
}

TEST_F(MainScreen, ControlF5StoresTheViewAndShiftF5BringsItBackF10DoesNothing) {
    MapView* view = findMainMapView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(send(EV_KEY_DOWN, 0, 116, MOD_CTRL), 0u);
    const int32_t x = view->originX, y = view->originY, rotation = view->rotation, zoom = view->zoom;
    view->rotateBy(1);
    view->zoomBy(-1);
    view->scrollBy(300, -200);
    EXPECT_EQ(send(EV_KEY_DOWN, 0, 121, MOD_CTRL), 1u) << "F10 is no bookmark key";
    EXPECT_EQ(send(EV_KEY_DOWN, 0, 117, MOD_LEFT_SHIFT), 0u);
    EXPECT_NE(view->originX, x) << "an empty slot recalls nothing";
    EXPECT_EQ(send(EV_KEY_DOWN, 0, 116, MOD_LEFT_SHIFT), 0u);
    EXPECT_EQ(view->rotation, rotation);
    EXPECT_EQ(view->zoom, zoom);
    EXPECT_EQ(view->originX, x);
    EXPECT_EQ(view->originY, y);
}

int32_t g_speedCommands = 0;

TEST_F(MainScreen, SpeedSliderEndsAreZeroAndTenAndAnUnchangedSpeedSendsNothing) {
    Control* slider = findControlInAnyWindow(kSpeedSlider);
    ASSERT_NE(slider, nullptr);
    g_simWatch.commandExecuted = [](const GameCommand* c) {
        g_speedCommands += c->type == SetGameSpeedCommand::kId;
    };
    const auto move = [&](int32_t y) {
        UiEvent e{};
        e.type = EV_MOUSE_MOVE;
        e.y = y;
        e.target = slider;
        const uint32_t r = dispatchScreenEvent(&e);
        runQueuedCommands();
        return r;
    };
    struct Case {
        int32_t y, speed;
    } cases[] = {{370 + 5 + 60, 0}, {370 + 5 + 27, 0}, {300, 10}, {370 + 5, 10}, {370 + 5 + 13, 5}};
    for (const Case& c : cases) {
        g_gameState.speed = c.speed == 5 ? 4 : 10 - c.speed; // any other speed
        g_speedCommands = 0;
        EXPECT_EQ(move(c.y), 0u);
        EXPECT_EQ(g_speedCommands, 1) << c.y;
        EXPECT_EQ(+g_gameState.speed, c.speed) << c.y;
    }
    g_gameState.speed = 10;
    g_speedCommands = 0;
    move(300);
    EXPECT_EQ(g_speedCommands, 0);
    g_simWatch.commandExecuted = nullptr;
}

// A press on the slider sets the speed at its point; the drag goes on past the track's ends until
// the release, and a move after it leaves the speed alone.
TEST_F(MainScreen, SpeedSliderDragGoesOnPastItsEndsUntilTheRelease) {
    const Control* slider = findControlInAnyWindow(kSpeedSlider);
    ASSERT_NE(slider, nullptr);
    const int32_t x = slider->screenX() + slider->rec.width / 2, top = slider->screenY();
    const auto mouse = [](uint32_t message, uint32_t buttons, int32_t px, int32_t py) {
        plat::postMessage({message, buttons, plat::packPoint(px, py), -1});
        pass();
        runQueuedCommands();
        return int32_t(g_gameState.speed);
    };
    mouse(plat::WM_MOUSEMOVE, 0, x, 300);
    // Over the knob's place at speed 10: the press is the track's.
    EXPECT_EQ(mouse(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, x, top + 5 + 11), 5);
    EXPECT_EQ(mouse(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, x, top + 200), 0) << "below the track";
    EXPECT_EQ(mouse(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, x + 60, top - 100), 10) << "above it, over the map";
    mouse(plat::WM_LBUTTONUP, 0, x + 60, top - 100);
    EXPECT_EQ(mouse(plat::WM_MOUSEMOVE, 0, x + 60, top + 200), 10) << "released";
}

// The buy and stock buttons ask the scenario first: an action it does not allow shows text 23 and
// opens nothing; buying then needs a company, trading either share rule.
TEST_F(MainScreen, TrainAndStockButtonsAskTheScenarioFirst) {
    static std::vector<std::string> boxes;
    const auto savedBox = g_messageWindowHooks.showMessageBox;
    g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { boxes.push_back(text); };
    uint8_t savedRules[sizeof g_gameState.rules];
    std::memcpy(savedRules, g_gameState.rules, sizeof savedRules);
    setCurrentCompany(0);
    struct Case {
        uint32_t button;
        std::vector<int> rulesOff;
        int text; // 0: no box
        int32_t mode;
    } cases[] = {{kTrainButton, {11}, 23, 1},
                 {kTrainButton, {0, 1}, 342, 1},
                 {kStockButton, {0, 1}, 23, 1},
                 {kStockButton, {0, 11}, 0, 10},
                 {kStockButton, {1}, 0, 10}};
    for (const Case& c : cases) {
        std::memset(g_gameState.rules, 1, sizeof g_gameState.rules);
        for (int r : c.rulesOff)
            g_gameState.rules[r] = 0;
        if (g_screenMode != kMainMapScreenMode) setScreenMode(kMainMapScreenMode, 1);
        boxes.clear();
        send(EV_CONTROL_RELEASED, c.button);
        EXPECT_EQ(boxes, c.text ? std::vector<std::string>{getText(c.text)} : std::vector<std::string>{})
            << c.button << " " << c.rulesOff.size();
        EXPECT_EQ(g_screenMode, c.mode) << c.button << " " << c.rulesOff.size();
    }
    std::memcpy(g_gameState.rules, savedRules, sizeof savedRules);
    g_messageWindowHooks.showMessageBox = savedBox;
}

TEST_F(MainScreen, WithoutACompanyTheStationAndTrainTabsAreEmpty) {
    const int32_t company = g_currentCompanyId;
    ASSERT_GT(company, 0);
    EXPECT_FALSE(rows(kStationList).empty());
    EXPECT_FALSE(rows(kTrainList).empty());
    setCurrentCompany(0);
    EXPECT_TRUE(rows(kStationList).empty());
    EXPECT_TRUE(rows(kTrainList).empty());
    EXPECT_EQ(g_infoPanel.shownMode, 0);
    setCurrentCompany(uint32_t(company));
    EXPECT_FALSE(rows(kTrainList).empty());
}

TEST_F(MainScreen, FoundingRowFollowsTheFoundingSwitches) {
    Player* me = getLocalPlayer();
    ASSERT_NE(me, nullptr);
    struct Case {
        bool foundingOff, repeatOff;
        uint32_t founded;
        bool row;
    } cases[] = {{false, false, 0, true},
                 {false, false, 1, true},
                 {false, true, 0, true},
                 {false, true, 1, false},
                 {true, false, 0, false}};
    for (const Case& c : cases) {
        g_worldOptions.foundingOff = c.foundingOff;
        g_worldOptions.repeatFoundingOff = c.repeatOff;
        me->companiesFounded = c.founded;
        refreshCompanyListPanel();
        const std::vector<int32_t> r = rows(kCompanyList);
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back() == kFoundCompanyRow, c.row) << c.foundingOff << c.repeatOff << c.founded;
        EXPECT_EQ(int32_t(r.size()) - (c.row ? 1 : 0), getCompanyCount());
    }
}

// What the simulation changes reaches the main screen by its marks, at the frame: the speed knob stays
// where it was until the frame's drain.
TEST_F(MainScreen, SpeedChangesReachTheScreenAtTheFrame) {
    const int32_t knob = findControlInAnyWindow(kSpeedKnob)->rec.y;
    postCommand(SetGameSpeedCommand{.step = 127, .speed = int8_t(g_gameState.speed == 3 ? 7 : 3)});
    EXPECT_EQ(findControlInAnyWindow(kSpeedKnob)->rec.y, knob) << "moved before the frame";
    pass(1);
    EXPECT_NE(findControlInAnyWindow(kSpeedKnob)->rec.y, knob) << "not moved after the frame";
}

// The company tab as Start leaves it: every company of the world, then the founding row.
TEST_F(MainScreen, CompanyTabListsTheWorldsCompaniesFromTheStart) {
    std::vector<int32_t> live;
    for (uint32_t id = 1; id < g_companyTable->capacity; ++id)
        if (isLiveRecord(g_companyTable, id)) live.push_back(int32_t(id));
    ASSERT_FALSE(live.empty());
    std::vector<int32_t> shown = rows(kCompanyList);
    if (!shown.empty() && shown.back() == kFoundCompanyRow) shown.pop_back();
    EXPECT_EQ(shown, live);
}

TEST_F(MainScreen, PanelSwapKeepsEachTabsSelectionAndScroll) {
    const int32_t train = ownTrain();
    ASSERT_GT(train, 0);
    send(EV_CONTROL_RELEASED, kTrainTabButton);
    selectListPanelTrain(uint32_t(train));
    ListBoxControl* narrow = list(kTrainList);
    ASSERT_NE(narrow, nullptr);
    narrow->scrollTo(1, false);
    const int32_t top = narrow->topRow, selected = narrow->selectedRow;
    const int32_t narrowWidth = narrow->rec.width;
    send(EV_CONTROL_RELEASED, kSidePanelButton);
    ListBoxControl* wide = list(kTrainList);
    ASSERT_NE(wide, nullptr);
    EXPECT_NE(wide, narrow) << "the wide list now carries the narrow id";
    EXPECT_GT(wide->rec.width, narrowWidth);
    EXPECT_TRUE(wide->isShown());
    EXPECT_FALSE(narrow->isShown());
    EXPECT_EQ(wide->topRow, top);
    EXPECT_EQ(wide->selectedRow, selected);
    EXPECT_EQ(g_selectedTrainId, train);
    send(EV_CONTROL_RELEASED, kSidePanelButton);
    EXPECT_EQ(list(kTrainList), narrow);
    EXPECT_EQ(narrow->selectedRow, selected);
}

TEST_F(MainScreen, InfoPanelModesLockAndFollow) {
    const int32_t station = ownStation(), train = ownTrain();
    ASSERT_GT(station, 0);
    ASSERT_GT(train, 0);
    // Modes 4 and 5 show the default panel.
    for (int32_t mode : {4, 5}) {
        updateInfoPanel(3, station, false, false);
        updateInfoPanel(mode, 0, false, false);
        EXPECT_EQ(g_infoPanel.shownMode, 0) << mode;
        EXPECT_TRUE(groupShown(kDefaultPanelGroup));
        EXPECT_FALSE(groupShown(kInfoObjectGroup));
    }
    // A deleted or unknown train is refused.
    updateInfoPanel(2, 9999, false, false);
    EXPECT_EQ(g_infoPanel.shownMode, 0);
    // A locked panel keeps what it shows whatever is selected.
    selectListPanelStation(station);
    EXPECT_EQ(g_infoPanel.shownMode, 3);
    send(EV_CONTROL_RELEASED, kInfoLockButton);
    updateInfoPanel(2, train, true, false);
    EXPECT_EQ(g_infoPanel.shownMode, 3);
    EXPECT_EQ(g_infoPanel.shownObject, station);
    send(EV_CONTROL_RELEASED, kInfoLockButton);
    // A train shown follows for 5000 ms, then the panel returns to the default.
    g_gameState.speed = 3;
    updateInfoPanel(2, train, true, false);
    ASSERT_EQ(g_infoPanel.shownMode, 2);
    EXPECT_EQ(g_followMode, 2);
    plat::advanceFakeTime(4000);
    autoFollowStep();
    EXPECT_EQ(g_infoPanel.shownMode, 2);
    plat::advanceFakeTime(1500);
    autoFollowStep();
    EXPECT_EQ(g_infoPanel.shownMode, 0);
    EXPECT_EQ(g_followMode, 0);
}

TEST_F(MainScreen, ToolChangeShowsItsHintKindAndTheNextToolClosesIt) {
    selectMapTool(ToolTrack, false, 1, -1, -1, -1);
    EXPECT_EQ(g_infoPanel.shownMode, 1);
    EXPECT_TRUE(groupShown(kSelectionView));
    selectMapTool(ToolSelect, false, -1, -1, -1, -1);
    EXPECT_EQ(g_infoPanel.shownMode, 0);
}

// After a world load the side list shows its tab again: the load's panel reset forces it.
TEST_F(MainScreen, PanelResetShowsTheCurrentTabAgain) {
    send(EV_CONTROL_RELEASED, kTrainTabButton);
    ASSERT_TRUE(groupShown(kTrainList));
    routeEventArgs(CMD_CLEAR_ENABLE_BITS, kTrainTabGroup, 1, 0);
    ASSERT_FALSE(groupShown(kTrainList));
    resetMainWindowPanels();
    EXPECT_TRUE(groupShown(kTrainList));
    EXPECT_FALSE(groupShown(kStationList));
}

// The pop-up a right-click opens is the help kind: it stays while the button is held and closes when
// the player lets go of it.
int32_t g_popUpStation = 0;
int g_popUpsOpened = 0;
const Window* g_popUpSeen = nullptr;
void releaseRightButtonWhileBoxOpen() {
    Window* box = openMessageBox();
    if (box != g_popUpSeen && box) ++g_popUpsOpened;
    g_popUpSeen = box;
    if (!box || inputEventCount() != 0) return;
    g_popUpStation = infoPopupState().station;
    UiEvent up{};
    up.type = EV_RIGHT_UP;
    pushInputEvent(up);
}

TEST_F(MainScreen, RightClickOnRowsOpensThePopUpOfTheRowsObject) {
    const int32_t station = ownStation();
    ASSERT_GT(station, 0);
    const int32_t row = list(kStationList)->findRow(station);
    g_popUpStation = 0;
    g_popUpsOpened = 0;
    g_popUpSeen = nullptr;
    g_engineHooks.idle = releaseRightButtonWhileBoxOpen;
    EXPECT_EQ(showHelpForControl(10, 10, kStationList, -1), 1);
    EXPECT_EQ(g_popUpsOpened, 0) << "a negative row shows nothing";
    EXPECT_EQ(showHelpForControl(10, 10, kStationList, row), 1);
    g_engineHooks.idle = keepUiAlive;
    EXPECT_EQ(g_popUpStation, station) << "the row's station's cargo box was open";
    EXPECT_EQ(g_popUpsOpened, 1);
    EXPECT_EQ(openMessageBox(), nullptr) << "the button's release closed it";
}

// The pixels of a screen rectangle as the back buffer holds them after a whole repaint.
std::vector<uint32_t> paintedPixels(int32_t left, int32_t top, int32_t width, int32_t height) {
    invalidateWholeScreen();
    updateScreen();
    const uint32_t bpp = g_backBuffer.bytesPerPixel();
    std::vector<uint32_t> out;
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x) {
            uint32_t c = 0;
            std::memcpy(&c, g_backBuffer.pixels + size_t(y) * g_backBuffer.stride() + size_t(x) * bpp, bpp);
            out.push_back(c);
        }
    return out;
}

// A click on a station row turns the info panel to the station's page: its small map shows the map
// around the station, at zoom 7 and the main view's rotation, where the default panel is plain.
TEST_F(MainScreen, StationRowShowsTheStationPageWithItsSmallMap) {
    // The game opens on the companies' tab: the player clicks the stations' tab first.
    const Control* stationTab = findControlInAnyWindow(kStationTabButton);
    ASSERT_NE(stationTab, nullptr);
    click(stationTab->screenX() + stationTab->rec.width / 2,
          stationTab->screenY() + stationTab->rec.height / 2);
    ASSERT_EQ(g_listPanelTab, kStationTab);
    const Control* rowsList = findControlInAnyWindow(kStationList);
    const Control* place = findControlInAnyWindow(kInfoMap);
    ASSERT_NE(rowsList, nullptr);
    ASSERT_NE(place, nullptr);
    ASSERT_FALSE(rows(kStationList).empty());
    const int32_t x = place->screenX(), y = place->screenY(), w = place->rec.width, h = place->rec.height;
    ASSERT_EQ(g_infoPanel.shownMode, 0);
    // Paused first, as a player may: a key the list does not take leaves its rows unmarked.
    UiEvent pause{};
    pause.type = EV_KEY_DOWN;
    pause.p2 = 19;
    pushInputEvent(pause);
    pass();
    runQueuedCommands();
    ASSERT_EQ(+g_gameState.speed, 0);
    EXPECT_EQ(list(kStationList)->selectedRow, -1);
    const std::vector<uint32_t> plain = paintedPixels(x, y, w, h);
    click(rowsList->screenX() + 100, rowsList->screenY() + 20);
    ASSERT_EQ(g_infoPanel.shownMode, 3);
    EXPECT_EQ(g_infoPanel.shownObject, rows(kStationList).front());
    const std::vector<uint32_t> page = paintedPixels(x, y, w, h);
    size_t changed = 0;
    for (size_t i = 0; i < page.size(); ++i)
        changed += page[i] != plain[i];
    EXPECT_GT(changed, page.size() / 2) << "the station page's small map draws the map";
    auto* small = dynamic_cast<MapSectionControl*>(findControlInAnyWindow(kInfoMap));
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->isShown());
    EXPECT_EQ(small->view.zoom, 7);
    EXPECT_EQ(small->view.rotation, findMainMapView()->rotation);
    // The station stands in the middle of the small map, on the ground as drawn.
    const Station* s = getStation(uint32_t(g_infoPanel.shownObject));
    int32_t cx = -1, cy = -1;
    ASSERT_TRUE(screenToCell(mapViewOf(small), w / 2, h / 2, &cx, &cy, true));
    EXPECT_LE(std::abs(cx - int32_t(s->x)), 1);
    EXPECT_LE(std::abs(cy - int32_t(s->y)), 1);
    // Back to the default panel the small map lets its view go.
    updateInfoPanel(5, 0, true, false);
    EXPECT_FALSE(small->view.attached);
}

// A right press on the map shows the cell's text in the help box beside the pointer, which the
// release closes; no box waits for a button.
TEST_F(MainScreen, RightPressOnTheMapShowsTheCellInTheHelpBox) {
    static std::vector<std::string> texts;
    static bool withButton;
    static int32_t boxX, boxY;
    texts.clear();
    withButton = false;
    g_engineHooks.idle = [] {
        if (Window* box = openMessageBox(); box && texts.empty()) {
            const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
            texts.push_back(text ? text->text : "");
            withButton = box->findControl(kBoxSingleButton) != nullptr;
            boxX = box->x, boxY = box->y;
        }
        // Every box is answered, the help box by the release, so that a fault ends the test.
        answerMessageBoxes();
    };
    plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(200, 150), -1});
    plat::postMessage({plat::WM_RBUTTONDOWN, 2, plat::packPoint(200, 150), -1});
    pass();
    g_engineHooks.idle = keepUiAlive;
    ASSERT_EQ(texts.size(), 1u) << "a box showed";
    EXPECT_NE(texts[0].find("x: "), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("y: "), std::string::npos) << texts[0];
    EXPECT_FALSE(withButton) << "the help box has no button";
    EXPECT_LE(std::abs(boxX - 200) + std::abs(boxY - 150), 600) << "placed beside the pointer";
    EXPECT_EQ(openMessageBox(), nullptr) << "the release closed it";
}

// The money display shows the viewed company's cash; a click switches it to the own player's cash,
// which the lone player's phrase of text 2728 raises.
TEST_F(MainScreen, MoneyDisplayShowsTheCompanyThenAClickThePlayersCash) {
    auto* money = dynamic_cast<TextControl*>(findControlInAnyWindow(kMoneyDisplay));
    ASSERT_NE(money, nullptr);
    std::string cash;
    formatMoney(cash, 2, Company::balanceItem(getCurrentCompany(), 0), 40);
    EXPECT_EQ(money->text, cash);
    click(money->screenX() + money->rec.width / 2, money->screenY() + money->rec.height / 2);
    Player* me = getLocalPlayer();
    ASSERT_NE(me, nullptr);
    formatMoney(cash, 2, me->cash, 40);
    EXPECT_EQ(money->text, "[C4]" + cash);
    type(getText(2728));
    showChatWindow();
    plat::advanceFakeTime(1000);
    pass(1);
    formatMoney(cash, 2, me->cash, 40);
    EXPECT_EQ(money->text, "[C4]" + cash);
    click(money->screenX() + money->rec.width / 2, money->screenY() + money->rec.height / 2);
    EXPECT_EQ(money->text.rfind("[C4]", 0), std::string::npos) << "a second click shows the company again";
}

// A chairman holding shares bought on margin: his row shows cash, portfolio value and margin collateral,
// each under a label of its own, the amounts short of zero in the warning colour.
TEST_F(MainScreen, ThePlayerRowShowsThreeAmountsEachUnderItsOwnLabel) {
    Player* me = getLocalPlayer();
    ASSERT_NE(me, nullptr);
    const int32_t slot = Company::activeSlot(getCurrentCompany());
    Player::buyShares(me, slot, 20000, 1, 1);
    const double amounts[] = {me->cash, Player::portfolioValue(me, 1), Player::marginCollateral(me)};
    ASSERT_GT(amounts[1], 0.0);
    const std::vector<std::string> lines = playerRowMoneyLines(me);
    ASSERT_EQ(lines.size(), 3u);
    const int labels[] = {31, 41, 2245};
    std::set<std::string> seen;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        const std::string label = getText(labels[i]);
        EXPECT_EQ(lines[i], label + " " + (amounts[i] < 0 ? "[C6]" : "[C0]") + money(amounts[i]));
        seen.insert(label);
    }
    EXPECT_EQ(seen.size(), 3u) << "three labels";
}

// The run-setting buttons of the train rows show only with the train tab and its shown list.
TEST_F(MainScreen, TrainRowButtonsShowOnlyWithTheTrainTab) {
    ASSERT_EQ(g_listPanelTab, kCompanyTab) << "a world just begun";
    ASSERT_FALSE(rows(kTrainList).empty());
    const auto button = [] { return findControlInAnyWindow(kRunSettingButtonBase); };
    // The tabs as a player clicks them.
    const auto tab = [](uint16_t id) {
        const Control* b = findControlInAnyWindow(id);
        ASSERT_NE(b, nullptr);
        click(b->screenX() + b->rec.width / 2, b->screenY() + b->rec.height / 2);
    };
    ASSERT_NE(button(), nullptr) << "the first train row has its button";
    EXPECT_FALSE(button()->isShown()) << "hidden under the companies' tab";
    EXPECT_FALSE(button()->isActive());
    tab(kTrainTabButton);
    ASSERT_NE(button(), nullptr);
    EXPECT_TRUE(button()->isShown());
    EXPECT_EQ(g_listPanelTab, kTrainTab);
    tab(kStationTabButton);
    EXPECT_EQ(g_listPanelTab, kStationTab);
    EXPECT_FALSE(button()->isShown());
    // The wide list carries its own buttons; those of the list it replaced go with it.
    tab(kTrainTabButton);
    send(EV_CONTROL_RELEASED, kSidePanelButton);
    const ListBoxControl* shown = list(kTrainList);
    for (const Window* w = g_bottomWindow; w; w = w->above)
        for (const Control* c = w->firstControl; c; c = c->next) {
            if (c->rec.id >= kRunSettingButtonBase && c->rec.id < kRunSettingButtonBase + 8) {
                EXPECT_EQ(c->isShown(), c->parent == shown) << c->rec.id;
            }
        }
    send(EV_CONTROL_RELEASED, kSidePanelButton);
}

// A window over the map stays over it when the whole map is drawn again (a world read, territories
// changed): the back buffer, which the screen shot copies, keeps showing the window there. Drawn straight
// onto the back buffer, the map covered the window until something painted it again.
TEST_F(MainScreen, AWindowOverTheMapStaysOverItWhenTheMapIsDrawnAgain) {
    auto* w = new Window;
    ASSERT_TRUE(w->loadLayout(130, 98, kCitySettingsLayout));
    addWindowToStack(w, 1, true, 0);
    updateScreen(true, false);
    ASSERT_TRUE(findMainMapSection() && findMainMapSection()->isOverlappedByWindowAbove());
    const auto windowPixels = [] {
        std::vector<uint8_t> p;
        const uint32_t bpp = g_backBuffer.bytesPerPixel();
        for (uint32_t y = 110; y < 500; ++y) {
            const uint8_t* row = g_backBuffer.pixels + y * g_backBuffer.stride();
            p.insert(p.end(), row + 140 * bpp, row + 840 * bpp);
        }
        return p;
    };
    const auto shown = windowPixels();
    markWholeMap();
    drawWorldMarks();
    updateScreen(true, false);
    EXPECT_EQ(windowPixels(), shown);
    closeWindow(w);
    w->freeImages();
    delete w;
}

TEST(MainScreenPortraits, MissingPortraitFallsBackDownToOne) {
    // The kit has portraits 0 to 40; with no pack at all the search still ends at 1.
    EXPECT_EQ(portraitFileFor(-3), "brplyr01.imb");
    EXPECT_EQ(portraitFileFor(0), "brplyr01.imb");
    EXPECT_EQ(portraitFileFor(7), "brplyr01.imb");
}

} // namespace
