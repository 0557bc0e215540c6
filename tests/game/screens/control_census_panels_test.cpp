// The main screen's panels in the control census: the toolbar's screen and tool buttons, the side list's
// list-screen button and rows, the info panel's pages, the status area's compass, and the build panels
// the tools open below the map, each pressed and released with the pointer at its centre.
#include "game/screens/control_census.h"

#include "detail_windows/train_windows_ids.h"
#include "mapview/build_panels.h"
#include "mapview/map_camera.h"
#include "mapview/tool_overlay.h"
#include "railway/railway_records.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "ui/text_control.h"
#include "world/cell_contents.h"

using namespace census;

namespace {

// A click on a list's row, where the list shows it.
bool clickRow(uint32_t list, int32_t row) {
    const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
    if (!l || !l->isShown() || row < l->topRow || row >= l->rowCount() ||
        row >= l->topRow + l->cfg.visibleRows)
        return false;
    const auto [x, y] = listRowCentre(*l, row);
    postClick(x, y);
    return true;
}
int32_t rowOf(uint32_t list, int32_t data) {
    const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
    if (l)
        for (int32_t r = 0; r < l->rowCount(); ++r)
            if (l->rowData(r) == data) return r;
    return -1;
}

// "You already control a company."
constexpr int32_t kControlsCompanyText = 2863;

bool toolIs(int32_t tool, int32_t panel) {
    return g_mapTool.currentTool == tool && buildPanelKind() == panel;
}

// The shown flags of the cargos the overview's filter offers.
std::vector<uint8_t> offeredShown() {
    std::vector<uint8_t> flags;
    for (int32_t cargo : offeredCargoFilter())
        flags.push_back(overviewCargoFlags(cargo) & 1);
    return flags;
}

class PanelCensus : public ControlCensus {
  protected:
    // The side list's tab chosen by its button on the main screen.
    std::function<void()> onTab(uint32_t tabButton) {
        return [this, tabButton] {
            screen(kMainMapScreen);
            ASSERT_TRUE(press(tabButton));
        };
    }
    // The tool's button pressed on the main screen, unless its panel is up already.
    std::function<void()> withTool(uint32_t button, int32_t tool) {
        return [this, button, tool] {
            screen(kMainMapScreen);
            if (g_mapTool.currentTool != tool) {
                ASSERT_TRUE(press(button));
            }
            ASSERT_EQ(g_mapTool.currentTool, tool);
        };
    }
    static std::function<bool()> option(int32_t MapToolState::*field, int32_t value) {
        return [field, value] { return g_mapTool.*field == value; };
    }
    // A row of a side list: one click shows it, two open it. The row is found by its data.
    struct RowCase {
        const char* where;
        uint32_t tabButton, list;
        std::function<int32_t()> data;
        bool twice;
        std::function<bool()> effect;
        std::vector<uint32_t> inWindow{}; // clicked in the window the row opens
    };
    int runRows(const std::vector<RowCase>& rows) {
        int pressed = 0;
        for (const RowCase& c : rows) {
            SCOPED_TRACE(c.where);
            screen(kMainMapScreen);
            if (!press(c.tabButton)) ADD_FAILURE() << "no pointer reaches the tab";
            const int32_t data = c.data();
            const int32_t row = rowOf(c.list, data);
            g_boxTexts.clear();
            g_topMissed = 0;
            g_topClicks = c.inWindow;
            // A pause first: the row's click of the case before would make this click the row's second.
            plat::advanceFakeTime(1000);
            scrollToRow(c.list, row);
            if (row < 0 || !clickRow(c.list, row)) {
                ADD_FAILURE() << "no row " << data << " to click";
                continue;
            }
            if (c.twice) clickRow(c.list, row);
            pass(8);
            for (int i = 0; i < 20 && g_modalDepth > 0; ++i)
                pass(1);
            g_topClicks.clear();
            ++pressed;
            EXPECT_TRUE(c.effect()) << "the click did nothing";
        }
        return pressed;
    }
};

TEST_F(PanelCensus, EveryHandledControlAnswersAClick) {
    int32_t cargoShown = 0;
    auto firstCargo = [] { return offeredCargoFilter().at(0); };
    const std::vector<Case> cases = {
        // The list-screen button beside the side list's tabs: the list of the tab shown.
        {"side list", kListScreenButton, onTab(kStationTabButton), goesTo(kStationListScreen)},
        {"side list", kListScreenButton, onTab(kTrainTabButton), goesTo(kTrainListScreen)},
        {"side list", kListScreenButton, onTab(kCompanyTabButton), goesTo(kCompanyListScreen)},
        {"side list", kListScreenButton, onTab(kPlayerTabButton), goesTo(kPlayerListScreen)},
        // The compass's quarter-turn buttons turn the view by three, two and one quarters.
        {"status area", kTurnThreeButton,
         [&] {
             screen(kMainMapScreen);
             before = findMainMapView()->rotation;
         },
         [&] { return findMainMapView()->rotation == (before + 3) % 4; }},
        {"status area", kTurnTwoButton, [&] { before = findMainMapView()->rotation; },
         [&] { return findMainMapView()->rotation == (before + 2) % 4; }},
        {"status area", kTurnOneButton, [&] { before = findMainMapView()->rotation; },
         [&] { return findMainMapView()->rotation == (before + 1) % 4; }},
        // The overview map's click brings the ambient sounds up to date at once.
        {"status area", kMainOverviewMap, [] { g_nextAmbientUpdateTime = 0x7fffffff; },
         [] { return g_nextAmbientUpdateTime == 0; }},
        // The toolbar's screens: the stock screen and the train purchase (left by its Cancel).
        {"toolbar", kStockButton, on(kMainMapScreen), goesToOrSays(kStockScreen)},
        {"toolbar", kTrainButton, inTop(kMainMapScreen, {kBuyCancel}),
         [] { return g_topClicks.empty() && g_topMissed == 0 && g_screenMode == kMainMapScreen; }},
        // A tool's film in the selection view: a click on it goes on to the next message.
        {"info panel", kSelectionView,
         [open = withTool(kTrackButton, ToolTrack)] {
             open();
             ASSERT_EQ(g_infoPanel.shownMode, 1);
         },
         [] { return g_infoPanel.shownMode != 1; }},
        // The station tool and its panel: the size, the orientation and the art style.
        {"toolbar", kStationButton, on(kMainMapScreen), [] { return toolIs(ToolStation, 1); }},
        {"station panel", 1814, nullptr, [] { return g_mapTool.optionA / 8 == 1; }},
        {"station panel", 1813, nullptr, [] { return g_mapTool.optionA / 8 == 0; }},
        {"station panel", 1815, nullptr, [] { return g_mapTool.optionA / 8 == 2; }},
        {"station panel", 2041, nullptr, option(&MapToolState::optionC, 2)},
        {"station panel", 2047, nullptr, option(&MapToolState::optionC, 8)},
        {"station panel", 2010, nullptr, option(&MapToolState::optionB, 2)},
        {"station panel", 2008, nullptr, option(&MapToolState::optionB, 0)},
        {"station panel", 2015, nullptr, [] { return toolIs(ToolSelect, 0); }},
        // The track tool's panel: double and single track.
        {"toolbar", kTrackButton, nullptr, [] { return toolIs(ToolTrack, 7); }},
        {"track panel", 2203, nullptr, option(&MapToolState::optionA, 0)},
        {"track panel", 2201, nullptr, option(&MapToolState::optionA, 1)},
        // The bulldozer's sizes.
        {"toolbar", kBulldozeButton, nullptr, [] { return toolIs(ToolBulldoze, 8); }},
        {"bulldoze panel", 2011, nullptr, option(&MapToolState::optionA, 3)},
        {"bulldoze panel", 2008, nullptr, option(&MapToolState::optionA, 0)},
        // The overview: its modes, the cargo filter's pictures, toggles, all and none, and the close button.
        {"toolbar", kOverviewButton, nullptr, [] { return toolIs(ToolOverview, 11); }},
        {"overview panel", 3615, nullptr, option(&MapToolState::optionA, 4)},
        {"overview panel", 3612, nullptr, option(&MapToolState::optionA, 1)},
        {"overview panel", 3611, nullptr, option(&MapToolState::optionA, 0)},
        {"overview panel", kCargoPictureBase, [&] { cargoShown = overviewCargoFlags(firstCargo()) & 1; },
         [&] { return (overviewCargoFlags(firstCargo()) & 1) != cargoShown; }},
        {"overview panel", kCargoToggleBase, [&] { cargoShown = overviewCargoFlags(firstCargo()) & 1; },
         [&] { return (overviewCargoFlags(firstCargo()) & 1) != cargoShown; }},
        {"overview panel", kCargoFilterNone, nullptr,
         [] {
             const std::vector<uint8_t> f = offeredShown();
             return !f.empty() && std::count(f.begin(), f.end(), 0) == int(f.size());
         }},
        {"overview panel", kCargoFilterAll, nullptr,
         [] {
             const std::vector<uint8_t> f = offeredShown();
             return !f.empty() && std::count(f.begin(), f.end(), 1) == int(f.size());
         }},
        {"overview panel", 2015, nullptr, [] { return toolIs(ToolSelect, 0); }},
        // Reached by no click.
        {"main screen", 3578, nullptr, nullptr,
         "no window lays out a control 3578; the overview panel's company mode button (3615) selects the "
         "same tool and mode"},
    };
    int pressed = run(cases);
    // The side list's rows: a click shows the row in the info panel, a second one opens its screen; the
    // company tab's last row founds a company (its window left by Cancel).
    const std::vector<RowCase> rows = {
        {"station row", kStationTabButton, kStationList, [&] { return station; }, false,
         [&] { return g_infoPanel.shownMode == 3 && g_infoPanel.shownObject == station; }},
        {"station row twice", kStationTabButton, kStationList, [&] { return station; }, true,
         [&] { return g_screenMode == kStationDetailScreen && g_selectedStationId == station; }},
        {"train row", kTrainTabButton, kTrainList, [&] { return train; }, false,
         [&] { return g_infoPanel.shownMode == 2 && g_infoPanel.shownObject == train; }},
        {"train row twice", kTrainTabButton, kTrainList, [&] { return train; }, true,
         [&] { return g_screenMode == kTrainDetailScreen && g_selectedTrainId == train; }},
        {"company row", kCompanyTabButton, kCompanyList, [] { return g_currentCompanyId; }, false,
         [] { return g_sideList.listCompanyId == g_currentCompanyId; }},
        {"company row twice", kCompanyTabButton, kCompanyList, [] { return g_currentCompanyId; }, true,
         [] { return g_screenMode == kCompanyDetailScreen && g_shownCompanyId == g_currentCompanyId; }},
        // The chairman controls a company already: the founding row says so, and OK closes the box.
        {"company row: found a company",
         kCompanyTabButton,
         kCompanyList,
         [] { return kFoundCompanyRow; },
         true,
         [] {
             return said(kControlsCompanyText) && g_topMissed == 0 && g_topClicks.empty() &&
                    g_modalDepth == 0;
         },
         {kBoxSingleButton}},
        {"player row", kPlayerTabButton, kPlayerList, [] { return g_localPlayerId; }, false,
         [] { return g_sideList.listPlayerId == g_localPlayerId; }},
        {"player row twice", kPlayerTabButton, kPlayerList, [] { return g_localPlayerId; }, true,
         [] { return g_screenMode == kPlayerDetailScreen && g_shownPlayerId == g_localPlayerId; }},
    };
    pressed += runRows(rows);
    // After the rows: the map's select click marks the station's row, where a row's first click only
    // marks what is unmarked; the game run for a message goes on past where the rows begin.
    const std::vector<Case> late = {
        // The map with the select tool: two clicks on the station's building open its screen.
        {"main screen", kMainMapSection,
         [&] {
             screen(kMainMapScreen);
             ASSERT_EQ(g_mapTool.currentTool, ToolSelect);
             const Building* b = getBuilding(getStation(uint32_t(station))->building);
             ASSERT_TRUE(pickedAtMiddle({kPickBuilding, b->id}, b->box[0], b->box[1]));
             pass();
         },
         [&] { return g_screenMode == kStationDetailScreen && g_selectedStationId == station; }, nullptr,
         secondClick(kMainMapSection)},
        // A message's page: the game run until the info panel shows a message, the windows it brings (its
        // newspaper among them) left as a player leaves them, then paused; a click on the page goes on to
        // the next message, or closes the panel after the last.
        {"info panel", kInfoPage,
         [&] {
             screen(kMainMapScreen);
             g_engineHooks.idle = boxes_census::drive;
             runClock([] { return g_infoPanel.shownMode == 6 || g_infoPanel.shownMode == 7; });
             pressKey(plat::VK_PAUSE);
             pass(3);
             g_engineHooks.idle = leaveOpenedWindows;
             ASSERT_TRUE(g_infoPanel.shownMode == 6 || g_infoPanel.shownMode == 7);
             before = g_messageList.shown;
         },
         [&] { return g_messageList.shown == before + 1 || g_infoPanel.shownMode == 0; }},
    };
    pressed += run(late);
    std::printf("control census (main screen panels): %d controls pressed\n", pressed);
    EXPECT_EQ(pressed,
              int(std::count_if(cases.begin(), cases.end(), [](const Case& c) { return !c.exempt; })) +
                  int(rows.size()) + int(late.size()));
}

// A box too long for one page: its next and previous page buttons, clicked where they are drawn, show
// the second page and the first again; its OK button closes it.
std::vector<std::string> g_pagesSeen;
void recordPages() {
    if (Window* box = openMessageBox())
        if (const auto* t = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
            t && (g_pagesSeen.empty() || g_pagesSeen.back() != t->text))
            g_pagesSeen.push_back(t->text);
    leaveOpenedWindows();
}

TEST_F(PanelCensus, ALongBoxTurnsItsPages) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += (i ? "\n" : "") + std::string("Line ") + std::to_string(10 + i);
    screen(kMainMapScreen);
    g_engineHooks.idle = recordPages;
    g_pagesSeen.clear();
    g_topMissed = 0;
    g_topClicks = {kBoxNextPage, kBoxPreviousPage, kBoxSingleButton};
    const int32_t answer =
        showMessageBox(text.c_str(), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
    EXPECT_EQ(g_topMissed, 0u);
    EXPECT_TRUE(g_topClicks.empty());
    EXPECT_EQ(answer, int32_t(kBoxSingleButton));
    ASSERT_EQ(g_pagesSeen.size(), 3u);
    EXPECT_EQ(g_pagesSeen[1].substr(0, 7), "Line 30");
    EXPECT_EQ(g_pagesSeen[2], g_pagesSeen[0]);
    std::printf("control census (a long box): 3 controls pressed\n");
}

// The map editor's own tools, their panels, and the player tab's rows that add a player and view the next.
class EditorPanelCensus : public PanelCensus {
  protected:
    void SetUp() override {
        ControlCensusBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(openDriven());
        ASSERT_TRUE(toggleMapEditorFromMenu());
        ASSERT_TRUE(g_mapEditorMode);
        g_engineHooks.idle = leaveOpenedWindows;
        pass();
    }
};

TEST_F(EditorPanelCensus, EveryHandledControlAnswersAClick) {
    auto tool = [](int32_t t) { return [t] { return g_mapTool.currentTool == t; }; };
    const std::vector<Case> cases = {
        // The heights: drag, smooth and level, and the brush's size.
        {"toolbar", kHeightsButton, nullptr, [] { return buildPanelKind() == 5; }},
        {"heights panel", 2305, nullptr, tool(ToolSmoothBrush)},
        {"heights panel", 2306, nullptr, tool(ToolLevelBrush)},
        {"heights panel", 2304, nullptr, tool(ToolHeightDrag)},
        {"heights panel", 2012, nullptr, option(&MapToolState::optionA, 4)},
        // Paint and mix, a swatch.
        {"toolbar", kPaintButton, nullptr, [] { return buildPanelKind() == 6; }},
        {"paint panel", 2457, nullptr, tool(ToolPaintMix)},
        {"paint panel", 2456, nullptr, tool(ToolPaintTerrain)},
        {"paint panel", 2437, nullptr, option(&MapToolState::optionB, 1)},
        {"paint panel", 2436, nullptr, option(&MapToolState::optionB, 0)},
        // Fill: matching or flood, and what it fills.
        {"toolbar", kFillButton, nullptr, [] { return buildPanelKind() == 9; }},
        {"fill panel", 2503, nullptr, tool(ToolFloodFill)},
        {"fill panel", 2502, nullptr, tool(ToolFillMatching)},
        {"fill panel", 2509, nullptr, option(&MapToolState::optionA, 1)},
        {"fill panel", 2507, nullptr, option(&MapToolState::optionA, 2)},
        {"fill panel", 2508, nullptr, option(&MapToolState::optionA, 0)},
        // Trees: cut and plant, the kind, the size.
        {"toolbar", kTreesButton, nullptr, [] { return buildPanelKind() == 3; }},
        {"trees panel", 2117, nullptr, tool(ToolCutTrees)},
        {"trees panel", 2116, nullptr, tool(ToolPlantTrees)},
        {"trees panel", 2109, nullptr, [] { return g_treeKind == 2; }},
        {"trees panel", 2115, nullptr, [] { return g_treeKind == 9; }},
        {"trees panel", 2011, nullptr, option(&MapToolState::optionA, 3)},
        // The territory tool's panel (its list is pressed by the map editor's census).
        {"toolbar", kTerritoryButton, nullptr, [] { return toolIs(ToolTerritory, 4); }},
        {"territory panel", 2009, nullptr, option(&MapToolState::optionA, 1)},
        // The building tool: the river first, then the list's first row.
        {"toolbar", kBuildingButton, nullptr, [] { return toolIs(ToolRiver, 2); }},
        {"building panel", 2601, nullptr, [] { return g_mapTool.currentTool != ToolRiver; }},
        {"building panel", 2015, nullptr, [] { return toolIs(ToolSelect, 0); }},
    };
    int pressed = run(cases);
    int32_t players = 0, shown = 0;
    const std::vector<RowCase> rows = {
        {"player row: a new player", kPlayerTabButton, kPlayerList,
         [&] {
             players = getPlayerCount();
             return kNewPlayerRow;
         },
         true, [&] { return getPlayerCount() == players + 1; }},
        {"player row: the next player", kPlayerTabButton, kPlayerList,
         [&] {
             shown = g_shownPlayerId;
             return kNextPlayerRow;
         },
         true, [&] { return g_shownPlayerId != shown; }},
    };
    pressed += runRows(rows);
    std::printf("control census (map editor panels): %d controls pressed\n", pressed);
    EXPECT_EQ(pressed, int(cases.size()) + int(rows.size()));
}

} // namespace
