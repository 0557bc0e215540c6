#include "screens/info_panel.h"
#include "screens/event_routing.h"
#include "screens/main_screen.h"
#include "screens/side_list.h"

#include "game/screens/main_screen_fixture.h"
#include "mapview/editor_frame.h"
#include "mapview/map_tools.h"
#include "mapview/tool_overlay.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/core_commands.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include <cstring>
#include <set>
#include "ui/layouts/main_window.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "world/message_windows.h"
#include "world/world_file.h"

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
            if (isLiveRecord(g_stationTable, id) && getStation(id)->owner == uint32_t(g_currentCompanyId)) return int32_t(id);
        return 0;
    }
    static int32_t ownTrain() {
        for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
            if (isLiveRecord(g_trainTable, id) && getTrain(id)->owner == g_currentCompanyId) return int32_t(id);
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
    g_simWatch.commandExecuted = [](const GameCommand* c) { g_speedCommands += c->type == SetGameSpeedCommand::kId; };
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

TEST_F(MainScreen, WithoutACompanyTheStationAndTrainTabsAreEmpty) {
    const int32_t company = g_currentCompanyId;
    ASSERT_GT(company, 0);
    EXPECT_FALSE(rows(kStationList).empty());
    EXPECT_FALSE(rows(kTrainList).empty());
    setCurrentCompany(0);
    EXPECT_TRUE(rows(kStationList).empty());
    EXPECT_TRUE(rows(kTrainList).empty());
    EXPECT_EQ(g_infoPanelShownMode, 0);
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
    } cases[] = {{false, false, 0, true}, {false, false, 1, true}, {false, true, 0, true},
                 {false, true, 1, false}, {true, false, 0, false}};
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

TEST_F(MainScreen, PanelSwapKeepsEachTabsSelectionAndScroll) {
    const int32_t train = ownTrain();
    ASSERT_GT(train, 0);
    send(EV_CONTROL_ACTIVATED, kTrainTabButton);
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
        EXPECT_EQ(g_infoPanelShownMode, 0) << mode;
        EXPECT_TRUE(groupShown(kDefaultPanelGroup));
        EXPECT_FALSE(groupShown(kInfoObjectGroup));
    }
    // A deleted or unknown train is refused.
    updateInfoPanel(2, 9999, false, false);
    EXPECT_EQ(g_infoPanelShownMode, 0);
    // A locked panel keeps what it shows whatever is selected.
    selectListPanelStation(station);
    EXPECT_EQ(g_infoPanelShownMode, 3);
    send(EV_CONTROL_ACTIVATED, kInfoLockButton);
    updateInfoPanel(2, train, true, false);
    EXPECT_EQ(g_infoPanelShownMode, 3);
    EXPECT_EQ(g_infoPanelShownObject, station);
    send(EV_CONTROL_ACTIVATED, kInfoLockButton);
    // A train shown follows for 5000 ms, then the panel returns to the default.
    g_gameState.speed = 3;
    updateInfoPanel(2, train, true, false);
    ASSERT_EQ(g_infoPanelShownMode, 2);
    EXPECT_EQ(g_followMode, 2);
    plat::advanceFakeTime(4000);
    autoFollowStep();
    EXPECT_EQ(g_infoPanelShownMode, 2);
    plat::advanceFakeTime(1500);
    autoFollowStep();
    EXPECT_EQ(g_infoPanelShownMode, 0);
    EXPECT_EQ(g_followMode, 0);
}

TEST_F(MainScreen, ToolChangeShowsItsHintKindAndTheNextToolClosesIt) {
    selectMapTool(ToolTrack, false, 1, -1, -1, -1);
    EXPECT_EQ(g_infoPanelShownMode, 1);
    EXPECT_TRUE(groupShown(kSelectionView));
    selectMapTool(ToolSelect, false, -1, -1, -1, -1);
    EXPECT_EQ(g_infoPanelShownMode, 0);
}

// After a world load the side list shows its tab again: the load's panel reset forces it.
TEST_F(MainScreen, PanelResetShowsTheCurrentTabAgain) {
    send(EV_CONTROL_ACTIVATED, kTrainTabButton);
    ASSERT_TRUE(groupShown(kTrainList));
    routeEventArgs(CMD_CLEAR_ENABLE_BITS, kTrainTabGroup, 1, 0);
    ASSERT_FALSE(groupShown(kTrainList));
    resetMainWindowPanels();
    EXPECT_TRUE(groupShown(kTrainList));
    EXPECT_FALSE(groupShown(kStationList));
}

TEST_F(MainScreen, RightClickOnRowsOpensThePopUpOfTheRowsObject) {
    std::vector<std::string> calls;
    g_serviceCallLog = &calls;
    const int32_t station = ownStation();
    ASSERT_GT(station, 0);
    const int32_t row = list(kStationList)->findRow(station);
    EXPECT_EQ(showHelpForControl(10, 10, kStationList, -1), 1);
    EXPECT_TRUE(calls.empty()) << "a negative row shows nothing";
    showHelpForControl(10, 10, kStationList, row);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "messageBoxWithSound " + std::to_string(station));
    g_serviceCallLog = nullptr;
}

TEST(MainScreenPortraits, MissingPortraitFallsBackDownToOne) {
    // The kit has portraits 0 to 40; with no pack at all the search still ends at 1.
    EXPECT_EQ(portraitFileFor(-3), "brplyr01.imb");
    EXPECT_EQ(portraitFileFor(0), "brplyr01.imb");
    EXPECT_EQ(portraitFileFor(7), "brplyr01.imb");
}

} // namespace
