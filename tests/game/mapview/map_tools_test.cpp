// Choosing map tools, their panels and the editor switch; the tools' presses and moves with scripted
// cells; the fills and the scatter mix; command 23 checked on every machine and run by two peers.
#include "../clock_fixture.h"
#include "app/main_loop.h"
#include "economy/economy_records.h"
#include "engine/hooks.h"
#include "engine/options.h"
#include "engine/random.h"
#include "mapview/build_panels.h"
#include "mapview/cell_pictures.h"
#include "mapview/editor_frame.h"
#include "mapview/help_line.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_tools.h"
#include "mapview/tool_clicks.h"
#include "mapview/tool_overlay.h"
#include "mapview/track_tool.h"
#include "mapview/view_screen_hooks.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/city.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/terrain_fill.h"
#include "railway/train.h"
#include "screens/screen_switch.h"
#include "sim/calendar.h"
#include "sim/command_table.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "support/loopback_host.h"
#include "ui/screen_hooks.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/records/economy.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_heights.h"
#include "world/world_hash.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The version that minimumVersion reports as the session's lowest; a test lowers it to stand for
// an older session, and TearDown puts 9012 back.
int32_t g_minimumVersion = 9012;
int32_t minimumVersion() {
    return g_minimumVersion;
}

// Commands a client sends to the host, by type.
std::vector<std::vector<uint8_t>> g_sent;
// Matches the sendToPlayer hook and drops the two ids. The bytes are copied, so a test can decode
// the records after the sending call has returned.
void captureSend(uint32_t, uint32_t, const void* data, uint32_t size) {
    const auto* b = static_cast<const uint8_t*>(data);
    g_sent.emplace_back(b, b + size);
}

int32_t terrainAt(int32_t x, int32_t y) {
    return cellTerrainType(cellAt(x, y));
}

} // namespace

// Fixture for the tool tests: a 32 by 32 world in 1900 with one rich company, which is also the
// player's own. The tools keep their state in globals, so what a test selects, hooks or previews
// has to be undone in TearDown or it would reach the next test.
class MapToolsTest : public ClockTest {
  protected:
    uint32_t company = 0;

    // The order matters: the base fixture first, then the world, then the company that is added to
    // that world, and last the ids and hooks that refer to them.
    void SetUp() override {
        ClockTest::SetUp();
        createNewWorld(32, 32);
        prepareCargoTypes();
        // Tests lean on this year: the cargo filter is checked against 1900, and a bridge type 3
        // that is kept now falls back once a test moves the date to 1830.
        setGameDate(GameDate{1900, 1, 1, 0, 0}, 0);
        // The options remembered for a tool group live apart from g_mapTool, so both are reset;
        // otherwise a select with -1 would bring back an earlier test's choice.
        resetMapToolMemory();
        g_mapTool = MapToolState{};
        company = addCompany();
        // The roster is separate from the company table. The overview's fallback picks from the
        // roster, so a company must be entered in both.
        addRosterCompany(company);
        openTerritories(company);
        // Enough cash that price checks pass; tests about poverty overwrite this same balance.
        getCompany(company)->balance[0] = 1e7;
        g_currentCompanyId = int32_t(company);
        g_netHooks.sessionMinimumVersion = minimumVersion;
        // The program's frame and screen switch, as the tools reach them through the game's hooks.
        g_screenHooks.pumpGameFrame = pumpGameFrame;
        installScreenSwitchHooks();
    }
    // The hooks point at functions and state set up for one test, so they are cleared before the
    // base fixture takes the world down. Ghost buildings are kept outside the building table and
    // need their own clearing.
    void TearDown() override {
        g_netHooks.sessionMinimumVersion = nullptr;
        g_netHooks.isHost = nullptr;
        g_netHooks.sendToAll = nullptr;
        g_netHooks.sendToPlayer = nullptr;
        g_screenHooks.pumpGameFrame = nullptr;
        g_viewScreenHooks = {};
        g_minimumVersion = 9012;
        g_sent.clear();
        clearGhostBuildings();
        g_mapTool = MapToolState{};
        resetMapToolMemory();
        ClockTest::TearDown();
    }
    // An option of -1 means "not given", and the tool then takes what its group remembers. The
    // call is not forced, so choosing the current tool with nothing new returns early; tests that
    // need a real reselect call selectMapTool with true.
    static void select(int32_t tool, int32_t a = -1, int32_t b = -1, int32_t c = -1, int32_t d = -1) {
        selectMapTool(tool, false, a, b, c, d);
    }
    // Every right in every territory, as a company has on a map whose territories are open to all: a
    // station's track needs the track right where it stands.
    static void openTerritories(uint32_t id) {
        // Sets the low four access bits in each of the company's territory blocks. A company
        // created later starts without this, so buildPeer calls it again for its own.
        for (auto& block : getCompany(id)->territories)
            block.access = 0x0F;
    }
    // Sets the flag alone, without the frame change or the return to tool 0 that go with the real
    // switch, so the tool in hand stays as it is.
    static void editor() { g_mapEditorMode = true; }
    // Sets one cell to a known terrain directly, without the tools under test. Tests also use it
    // to put a cell back, so that a second application would show.
    static void paint(int32_t x, int32_t y, int32_t type) { paintTerrainRect(x, y, 1, 1, type, 0, 1, 0, 0); }
};

// Selecting: the early return, the pseudo ids, the corrections of steps 1 and 9, editing tools.
TEST_F(MapToolsTest, ReselectingWithNothingNewDoesNothingUnlessForced) {
    select(ToolBulldoze, 1);
    // The 5 is a marker: a real selection resets hoverX to -1, so finding 5 afterwards proves that
    // the calls returned early.
    g_mapTool.hoverX = 5;
    select(ToolBulldoze);
    // Naming the option already in use counts as nothing new, just like leaving it out.
    select(ToolBulldoze, 1);
    EXPECT_EQ(g_mapTool.hoverX, 5) << "nothing new: returned at once";
    selectMapTool(ToolBulldoze, true, -1, -1, -1, -1);
    EXPECT_EQ(g_mapTool.hoverX, -1);
    select(ToolBulldoze, 3);
    EXPECT_EQ(g_mapTool.optionA, 3);
    // Leaving for another tool clears the current options, so the 3 seen after coming back without
    // options can come from the group's memory alone.
    select(ToolSelect);
    select(ToolBulldoze);
    EXPECT_EQ(g_mapTool.optionA, 3) << "the group remembers its options";
}

TEST_F(MapToolsTest, PseudoIdsSelectTheGroupsLastTool) {
    editor();
    // Nothing has been chosen in this group yet, so the pseudo id gives its starting tool and
    // starting option.
    select(kPseudoHeight);
    EXPECT_EQ(g_mapTool.currentTool, ToolHeightDrag);
    EXPECT_EQ(g_mapTool.optionA, 2);
    // The level brush shares a group with the height drag. Going through the paint tool afterwards
    // shows that another group's choice does not disturb what this one remembers.
    select(ToolLevelBrush, 4);
    select(ToolPaintTerrain);
    select(kPseudoHeight);
    EXPECT_EQ(g_mapTool.currentTool, ToolLevelBrush);
    EXPECT_EQ(g_mapTool.optionA, 4);
    select(kPseudoPaint);
    EXPECT_EQ(g_mapTool.currentTool, ToolPaintTerrain);
    EXPECT_EQ(g_mapTool.optionB, 6);
}

// The computer players price and lay track with the simulation's options: the local player's choices
// in the track tool must not reach them, or machines whose players chose differently part.
TEST_F(MapToolsTest, TheTrackToolsChoicesStayOutOfTheSimulationsOptions) {
    g_sandboxMode = true; // electric traction offered, so the tool keeps "electrify"
    // The options in order are single 0, electrify 1 and bridge type 3, with the fourth left out.
    // The sandbox flag is needed just while the selection is corrected, so it is dropped right
    // after.
    selectMapTool(ToolTrack, true, 0, 1, 3, -1);
    g_sandboxMode = false;
    // These asserts come first: if the tool had not taken the choices, finding the simulation's
    // options unchanged would prove nothing. The unary plus hands gtest a plain value instead of a
    // reference to the record's field.
    ASSERT_EQ(+g_trackToolOptions.single, 0);
    ASSERT_EQ(+g_trackToolOptions.electrify, 1);
    ASSERT_EQ(+g_trackToolOptions.bridgeType, 3);
    EXPECT_EQ(+g_trackOptions.single, +kStandingTrackOptions.single);
    EXPECT_EQ(+g_trackOptions.electrify, +kStandingTrackOptions.electrify);
    EXPECT_EQ(+g_trackOptions.bridgeType, +kStandingTrackOptions.bridgeType);
}

TEST_F(MapToolsTest, TheTrackToolsDrawingModeNeedsTheNewerSession) {
    for (int32_t version : {9004, 9005}) {
        g_minimumVersion = version;
        // Asks for drawing mode 3 as the fourth option. It is corrected to 0 while the first and
        // third options still get through, so one refused option does not discard the rest.
        selectMapTool(ToolTrack, true, 1, 0, 1, 3);
        // The kit's pack has no newer track panel here, so 9005 alone does not keep it either.
        EXPECT_EQ(g_mapTool.optionD, 0) << version;
        EXPECT_EQ(+g_trackToolOptions.single, 1);
        EXPECT_EQ(+g_trackToolOptions.bridgeType, 1);
        // The drag keeps its own copy of the drawing mode, which must be corrected along with the
        // tool's.
        EXPECT_EQ(g_trackDrag.optionD, 0);
    }
    selectMapTool(ToolTrack, true, -1, -1, 3, -1);
    EXPECT_EQ(g_mapTool.optionC, 3);
    setGameDate(GameDate{1830, 1, 1, 0, 0}, 0);
    // No option is given, so the remembered bridge type 3 is used and checked again against the
    // new date. Forcing is needed because tool and options are otherwise unchanged.
    selectMapTool(ToolTrack, true, -1, -1, -1, -1);
    EXPECT_EQ(g_mapTool.optionC, 1) << "a bridge type past the era falls back to 1";
}

TEST_F(MapToolsTest, OverviewModeFourShowsACompanyInPlay) {
    const uint32_t other = addCompany();
    addRosterCompany(other);
    // In overview mode 4 the second option is a company id, not an index in the roster.
    select(ToolOverview, 4, int32_t(other));
    EXPECT_EQ(g_mapTool.optionB, int32_t(other));
    EXPECT_EQ(g_overviewDisplay.company, int32_t(other));
    // The company stays on the roster but is out of play, so the correction has to look at its
    // active flag. The next call is forced, as its arguments are the same as before.
    getCompany(other)->active = 0;
    selectMapTool(ToolOverview, true, 4, int32_t(other), -1, -1);
    EXPECT_EQ(g_mapTool.optionB, int32_t(company)) << "the first of the roster";
    select(ToolSelect);
    EXPECT_EQ(g_overviewDisplay.company, 0);
    // With the roster empty there is no company to fall back to, so an unknown id such as 99 ends
    // as 0.
    removeRosterCompany(company);
    removeRosterCompany(other);
    select(ToolOverview, 4, 99);
    EXPECT_EQ(g_mapTool.optionB, 0);
}

// The overview's grade-label mode is the options record's word 30, which the renderer reads; leaving
// the mode clears it.
TEST_F(MapToolsTest, OverviewGradeLabelsAreOptionsWord30) {
    g_cpuPassTimer = [] { return 1u; };
    applyMachineDefaults();
    // Start from 0, so that the 1 found next must have been written by overview mode 2.
    g_options->oneStartFlag = 0;
    select(ToolOverview, 2);
    EXPECT_EQ(g_options->oneStartFlag, 1u);
    select(ToolOverview, 0);
    EXPECT_EQ(g_options->oneStartFlag, 0u) << "another overview mode";
    select(ToolOverview, 2);
    select(ToolSelect);
    EXPECT_EQ(g_options->oneStartFlag, 0u) << "another tool";
    // The options record is not among the things this fixture's own TearDown restores, so the test
    // resets it itself.
    resetOptionsState();
}

TEST_F(MapToolsTest, EditingToolsNeedTheEditorAndASingleSeat) {
    // A refused tool does not leave the old one in hand: the selection ends at ToolSelect.
    select(ToolPaintTerrain);
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect);
    editor();
    select(ToolPaintTerrain);
    EXPECT_EQ(g_mapTool.currentTool, ToolPaintTerrain);
    // Go back to tool 0 before the second player joins. Otherwise choosing the paint tool again
    // would be "nothing new" and return early, with the paint tool still in hand.
    select(ToolSelect);
    g_netPlayerCount = 2;
    select(ToolPaintTerrain);
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect) << "peers could not follow a direct map change";
    select(ToolPlaceBuilding);
    EXPECT_EQ(g_mapTool.currentTool, ToolPlaceBuilding) << "buildings go through command 23";
    // With two players the switch is refused: it returns false and the editor mode stays as it
    // was.
    EXPECT_FALSE(toggleMapEditorFromMenu());
    EXPECT_TRUE(g_mapEditorMode);
}

TEST_F(MapToolsTest, TheEditorSwitchLeavesToolZero) {
    editor();
    select(ToolFloodFill);
    ASSERT_EQ(g_mapTool.currentTool, ToolFloodFill);
    // The result says whether the switch was carried out, not the new mode: here it is true while
    // the editor goes off.
    EXPECT_TRUE(toggleMapEditorFromMenu());
    EXPECT_FALSE(g_mapEditorMode);
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect);
    select(ToolBulldoze);
    // Switching the frame also drops the tool in hand, even the bulldozer, which works both in and
    // out of the editor.
    setEditorFrame(true);
    EXPECT_TRUE(isMapEditingAllowed());
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect);
    EXPECT_STREQ(editorFrameImage(true, false), "mwfrme.imb");
    EXPECT_STREQ(editorFrameImage(false, true), "mwfrms.imb");
    EXPECT_STREQ(editorFrameImage(false, false), "mwfrmm.imb");
}

// The panels: every choice reselects the tool through selectMapTool.
TEST_F(MapToolsTest, PanelChoicesReselectTheTool) {
    select(ToolStation, 5, 0, 8);
    ASSERT_EQ(buildPanelKind(), 1);
    EXPECT_FALSE(handleBuildPanelControl(EV_CONTROL_ACTIVATED, 1815));
    // Station rows come in groups of eight orientations. Row 5 is orientation 5 of the first group
    // and the large station's group begins at 16, so changing the size keeps the orientation: 16 +
    // 5 = 21.
    EXPECT_EQ(g_mapTool.optionA, 21) << "large station, orientation 5";
    handleBuildPanelControl(EV_CONTROL_ACTIVATED, 2042);
    EXPECT_EQ(g_mapTool.optionC, 3);

    select(ToolBulldoze, 2);
    EXPECT_EQ(buildPanelKind(), 8);
    // A marker again: control 2010 stands for size 2, which is already chosen, so 7 must survive;
    // 2011 stands for size 3 and resets the hover to -1.
    g_mapTool.hoverX = 7;
    handleBuildPanelControl(EV_CONTROL_ACTIVATED, 2010);
    EXPECT_EQ(g_mapTool.hoverX, 7) << "the size already chosen reselects nothing";
    handleBuildPanelControl(EV_CONTROL_ACTIVATED, 2011);
    EXPECT_EQ(g_mapTool.optionA, 3);
    EXPECT_EQ(g_mapTool.hoverX, -1);
    // Releasing this control puts the tool away, and with tool 0 there is no panel, hence kind 0
    // below.
    EXPECT_FALSE(handleBuildPanelControl(EV_CONTROL_RELEASED, 2015));
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect);
    EXPECT_EQ(buildPanelKind(), 0);

    editor();
    select(ToolPaintTerrain);
    // The swatch index is the id less 2436, here 9. From 9 on three types are skipped, so the
    // terrain is 9 + 3 = 12.
    handleBuildPanelControl(EV_CONTROL_ACTIVATED, 2445);
    EXPECT_EQ(g_mapTool.optionB, 12) << "paint swatches from 9 on skip three types";
    // Swatches 16 and 17 would give types 19 and 20, which the paint tool does not take, so the
    // earlier 12 stays.
    for (uint32_t id : {2452u, 2453u}) {
        handleBuildPanelControl(EV_CONTROL_ACTIVATED, id);
        EXPECT_EQ(g_mapTool.optionB, 12) << "no terrain type " << id - 2436 + 3;
    }
    select(ToolPaintMix);
    // In the mix tool the index is the option itself: 2453 - 2436 = 17, with no types skipped.
    handleBuildPanelControl(EV_CONTROL_ACTIVATED, 2453);
    EXPECT_EQ(g_mapTool.optionB, 17) << "the mixes take every swatch";
}

TEST_F(MapToolsTest, TheSandboxBuildingListHasNoCityOrFlattenRows) {
    const std::vector<int32_t> game = buildingListRows();
    // The slice below reads six rows, so a shorter list must stop the test here.
    ASSERT_GE(game.size(), 6u);
    EXPECT_EQ(std::vector<int32_t>(game.begin(), game.begin() + 6),
              (std::vector<int32_t>{-1, -2, -3, -4, -5, -6}));
    // Six special rows with negative numbers, then the building types from row 24 on; the station
    // rows below 24 belong to the station tool.
    EXPECT_EQ(game.size(), size_t(6 + kBuildingTypeRows - 24));
    g_sandboxMode = true;
    const std::vector<int32_t> sandbox = buildingListRows();
    EXPECT_EQ(std::vector<int32_t>(sandbox.begin(), sandbox.begin() + 2), (std::vector<int32_t>{-4, -5}));
    // The rows -1 to -3 are gone from the front, and the list is four rows shorter in all.
    EXPECT_EQ(sandbox.size(), game.size() - 4);
    // A list row of 0 or more is a building type less the 24 station rows: row 3 chooses type 24 +
    // 3 = 27, and buildingListRowForTool turns it back into 3.
    onBuildingRowChosen(3);
    EXPECT_EQ(g_mapTool.currentTool, ToolPlaceBuilding);
    EXPECT_EQ(g_mapTool.optionA, 27);
    EXPECT_EQ(buildingListRowForTool(), 3);
    // Negative rows lead to other tools; this one picks the platform mark with option 2.
    onBuildingRowChosen(-6);
    EXPECT_EQ(g_mapTool.currentTool, ToolPlatformMark);
    EXPECT_EQ(g_mapTool.optionA, 2);
}

TEST_F(MapToolsTest, OrientationChoiceTurnsWithTheView) {
    // The row gives the size group of eight; the orientation is (choice + 5 + 2 * rotation) mod 8.
    // For row 23, choice 3 and rotation 2 that is 12 mod 8 = 4 in the group from 16, so 20. For
    // row 0, choice 7 and rotation 3 it is 18 mod 8 = 2.
    const struct {
        int32_t row, choice, rotation, expected;
    } cases[] = {{8, 3, 0, 8}, {8, 3, 1, 10}, {16, 0, 0, 21}, {0, 7, 3, 2}, {23, 3, 2, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(orientedRowForChoice(c.row, c.choice, c.rotation), c.expected) << c.row << " " << c.choice;
}

// Presses and moves.
TEST_F(MapToolsTest, ADragWithinOneCellAppliesNothingAgain) {
    editor();
    select(ToolPaintTerrain, 0, 12);
    paint(5, 5, 3), paint(6, 5, 3);
    // This move has the pointer on the cell before the press, as it would be in play; only the
    // press paints.
    mapToolMove(true, 5, 5, 0);
    mapToolPress(5, 5, 0);
    EXPECT_EQ(terrainAt(5, 5), 12);
    // Put back to 3, so that a second application to the same cell would show as 12.
    paint(5, 5, 3);
    mapToolMove(true, 5, 5, kDragButtonBit);
    EXPECT_EQ(terrainAt(5, 5), 3) << "same cell: nothing again";
    mapToolMove(true, 6, 5, 0);
    EXPECT_EQ(terrainAt(6, 5), 3) << "not held: only a preview";
    // The unheld move made (6, 5) the last cell, so (5, 5) counts as a new cell again and the held
    // drag paints it.
    mapToolMove(true, 5, 5, kDragButtonBit);
    EXPECT_EQ(terrainAt(5, 5), 12);
    // False means the pointer is off the map; the coordinates are then ignored and the hover goes
    // to -1, not to cell (0, 0).
    mapToolMove(false, 0, 0, kDragButtonBit);
    EXPECT_EQ(g_mapTool.hoverX, -1);
}

TEST_F(MapToolsTest, ABulldozeDragSubmitsOneCommandPerNewCell) {
    g_netPlayerCount = 2; // a client: commands go to the host
    g_netHooks.sendToPlayer = captureSend;
    select(ToolBulldoze, 0);
    // Seven held moves over three cells. A command is due when the cell differs from the last one,
    // so the repeats add nothing and three are expected.
    const int32_t path[][2] = {{3, 3}, {3, 3}, {4, 3}, {4, 3}, {4, 3}, {5, 4}, {5, 4}};
    for (const auto& p : path)
        mapToolMove(true, p[0], p[1], kDragButtonBit);
    ASSERT_EQ(g_sent.size(), 3u);
    const int32_t cells[][2] = {{3, 3}, {4, 3}, {5, 4}};
    for (size_t i = 0; i < 3; ++i) {
        BulldozeCommand c{};
        // Check the size before copying; a shorter record would make the memcpy read past its end.
        ASSERT_EQ(g_sent[i].size(), sizeof c);
        std::memcpy(&c, g_sent[i].data(), sizeof c);
        // The fields are copied into locals first, because gtest takes its arguments by reference
        // and these belong to a raw command record.
        const uint32_t type = c.header.type;
        const int32_t who = c.company, x = c.x, y = c.y, radius = c.radius;
        EXPECT_EQ(type, uint32_t(BulldozeCommand::kId));
        EXPECT_EQ(who, int32_t(company));
        EXPECT_EQ(x, cells[i][0]);
        EXPECT_EQ(y, cells[i][1]);
        EXPECT_EQ(radius, 0);
    }
    mapToolMove(true, 8, 8, 0);
    EXPECT_EQ(g_sent.size(), 3u) << "a move without the button only asks the price";
}

TEST_F(MapToolsTest, TheStationToolPlacesThroughCommandTwentyThreeAndItsGhostsStayLocal) {
    select(ToolStation, stationTypeRow(1, 0), 0, 0);
    const uint64_t before = computeWorldHash();
    // Fifty hovers in rows of twelve: x runs from 8 to 19 and y goes up by 3 after each row, so
    // the last, i = 49, is at (9, 20).
    for (int32_t i = 0; i < 50; ++i)
        mapToolMove(true, 8 + i % 12, 8 + i / 12 * 3, 0);
    // A ghost must really be there, otherwise the unchanged hash below would prove nothing.
    EXPECT_NE(g_mapTool.previewBuilding, 0);
    EXPECT_EQ(computeWorldHash(), before) << "ghosts and hover change nothing shared";
    // Ghosts are kept apart from the building table, which feeds the shared world.
    EXPECT_EQ(recordCount(g_buildingTable), 0);
    mapToolPress(12, 12, 0);
    // The press takes the ghost away as the real building goes in.
    EXPECT_EQ(g_mapTool.previewBuilding, 0);
    ASSERT_EQ(recordCount(g_buildingTable), 1);
    EXPECT_EQ(+getNthBuilding(0)->kind, 0);
    EXPECT_LT(double(getCompany(company)->balance[0]), 1e7);
    mapToolPress(12, 12, 0);
    EXPECT_EQ(recordCount(g_buildingTable), 1) << "the place is taken";
}

TEST_F(MapToolsTest, ASecondPressWithin2500MsOpensTheStation) {
    Station s{};
    s.owner = company;
    const uint32_t id = add(g_stationTable, s);
    const struct {
        uint32_t gap;
        int32_t second;
    } cases[] = {{2499, 2}, {2500, 1}};
    // Clearing the memory makes the next press a first one. The limit is exclusive: a gap of 2499
    // ms gives 2, the station opens, while 2500 ms gives 1, it is just selected again.
    for (const auto& c : cases) {
        g_selectMemory = SelectMemory{};
        EXPECT_EQ(selectStationPress(id, 10000), 1);
        EXPECT_EQ(selectStationPress(id, 10000 + c.gap), c.second) << c.gap;
    }
    // The same record now belongs to someone else, so even a first press gives 0.
    getStation(id)->owner = company + 1;
    g_selectMemory = SelectMemory{};
    EXPECT_EQ(selectStationPress(id, 20000), 0) << "another company's station is not selected";
}

// The select tool: what the pointer is over is named on the help line and highlighted; a press selects
// it, opens its pop-up, or (a second press soon after) its screen.
TEST_F(MapToolsTest, TheSelectToolNamesAndSelectsWhatItIsOver) {
    // Built with the tool, not added as a bare record, because the test needs a building together
    // with the station it belongs to.
    select(ToolStation, stationTypeRow(1, 0), 0, 0);
    mapToolPress(12, 12, 0);
    ASSERT_EQ(recordCount(g_buildingTable), 1);
    const Building* station = getNthBuilding(0);
    // The arguments begin with x, y and building row: row 25 at (3, 24), with -1 for no owner.
    const uint32_t house = createBuilding(3, 24, 25, 0, -1, 0, 0);
    ASSERT_NE(house, 0u);
    const uint32_t city = createCityAt(26, 5);
    ASSERT_NE(city, 0u);
    std::snprintf(getCity(city)->name, sizeof getCity(city)->name, "Ashford");
    getCity(city)->kind = 1;
    std::snprintf(getCompany(company)->name, sizeof getCompany(company)->name, "Grand Line");
    std::snprintf(getStation(station->station)->name, sizeof getStation(station->station)->name,
                  "Ashford Halt");
    // Adds a bare record to the train table; naming, owner checks and selection need no track or
    // stations.
    auto train = [&](uint32_t owner, const char* name) {
        Train t{};
        t.owner = int32_t(owner);
        std::snprintf(t.name, sizeof t.name, "%s", name);
        return add(g_trainTable, t);
    };
    const uint32_t ours = train(company, "Flyer"), theirs = train(company + 1, "Rival");
    // Replaces the game's texts with just those the help line needs here. The number of the last
    // one is worked out from the kind of row 25, so it follows the building table.
    useTexts("148 \"Town\"\n244 \"No owner\"\n245 \"Owner: %1\"\n2265 \"Station: %1\"\n533 \"Not yours.\"\n" +
             std::to_string(buildingKindNameText(kBuildingTypes[25].kind)) + " \"Cottage\"\n");
    select(ToolSelect);
    clearHelpLine(9);
    std::vector<std::string> calls;
    // The log points at a local vector, so the pointer is set back to null at the end, before the
    // vector goes out of scope.
    g_serviceCallLog = &calls;

    EXPECT_EQ(mapObjectOnCell(12, 12), (MapObjectAtPoint{kPickBuilding, station->id}));
    EXPECT_EQ(mapObjectOnCell(26, 5), (MapObjectAtPoint{kPickCity, city}));
    const struct {
        MapObjectAtPoint at;
        const char* says;
        int32_t station, city;
    } hovers[] = {
        {{kPickBuilding, station->id},
         "Owner: Grand Line   Station: Ashford Halt",
         int32_t(station->station),
         0},
        {{kPickCity, city}, "Town Ashford", 0, int32_t(city)},
        {{kPickTrain, ours}, "Flyer", 0, 0},
        {{}, "", 0, 0},
    };
    // The order of the rows matters: each hover must also clear the highlight left by the one
    // before. The city's row expects no station, and the train's row expects neither.
    for (const auto& h : hovers) {
        selectToolHover(h.at);
        EXPECT_EQ(std::string(helpLineText()), h.says);
        EXPECT_EQ(g_highlightedStation, h.station) << h.says;
        EXPECT_EQ(g_highlightedCity, h.city) << h.says;
    }
    selectToolHover({kPickBuilding, house});
    EXPECT_EQ(std::string(helpLineText()), "Cottage") << "a house by its kind";

    selectToolPress({kPickBuilding, house}, 1000);
    ASSERT_EQ(calls.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests that the logged call begins
    // with that name, whatever follows.
    EXPECT_EQ(calls[0].rfind("showBuildingInfo", 0), 0u);
    selectToolPress({kPickBuilding, station->id}, 1000);
    EXPECT_EQ(g_selectedStationId, int32_t(station->station));
    // The screen is kept to show that a first press does not change it, and to go back to after
    // the train's screen has opened.
    const int32_t screen = g_screenMode;
    selectToolPress({kPickTrain, theirs}, 2000);
    EXPECT_STREQ(helpLineText(), getText(533));
    EXPECT_EQ(g_selectedTrainId, 0) << "another company's train is not selected";
    clearHelpLine(9);
    // The refused press on the other train does not count towards a double press: this one only
    // selects, and the next, 1000 ms later, opens the screen.
    selectToolPress({kPickTrain, ours}, 3000);
    EXPECT_EQ(g_selectedTrainId, int32_t(ours));
    EXPECT_EQ(g_screenMode, screen);
    selectToolPress({kPickTrain, ours}, 4000);
    EXPECT_EQ(g_screenMode, 3) << "a second press within 2500 ms opens the train";
    setScreenMode(screen);

    // The city tool founds a city of the chosen kind; a second press there is refused.
    editor();
    select(ToolCity, 2);
    // Emptied so that the log holds the city tool's calls alone: none when the city is founded,
    // one message box when the place is taken.
    calls.clear();
    mapToolPress(8, 28, 0);
    ASSERT_NE(cityAtCell(8, 28), nullptr);
    EXPECT_EQ(+cityAtCell(8, 28)->kind, 2);
    EXPECT_TRUE(calls.empty());
    mapToolPress(8, 28, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("showMessageBox", 0), 0u);
    g_serviceCallLog = nullptr;
}

// The overview's cargo filter: the cargos offered stand for themselves and have come; a toggle flips
// its cargo and a highlight stays on one; none of it reaches the shared world.
TEST_F(MapToolsTest, TheCargoFilterIsThisMachinesAndFollowsItsCargos) {
    resetOverviewCargoFilter();
    // With each cargo marked available, the list is narrowed by other things: its first year and
    // whether it is shown as another cargo.
    std::fill(std::begin(g_gameState.cargoAvailable), std::end(g_gameState.cargoAvailable), uint8_t(1));
    const std::vector<int32_t> offered = offeredCargoFilter();
    ASSERT_GE(offered.size(), 2u);
    for (int32_t c : offered) {
        EXPECT_EQ(remapCargoForDisplay(c), c);
        EXPECT_LE(int32_t(kCargoTypes[c].firstYear), 1900);
    }
    // Bit 0 of the flags says the cargo is shown and bit 1 (value 2) that it is highlighted.
    for (int32_t c = 0; c < kCargoTypeRows; ++c)
        if (std::find(offered.begin(), offered.end(), c) == offered.end()) {
            EXPECT_EQ(overviewCargoFlags(c) & 1, 0) << "a cargo not offered is not shown: " << c;
        }
    fillCargoFilter();
    const uint64_t before = computeWorldHash();
    // The argument is a row of the offered list, not a cargo id, so row 0 flips offered[0] and
    // leaves offered[1] as it was.
    toggleCargoFilter(0);
    EXPECT_EQ(overviewCargoFlags(offered[0]) & 1, 0);
    EXPECT_EQ(overviewCargoFlags(offered[1]) & 1, 1);
    // Cargos 40 and 41 have no switch of their own in this view: they follow the flags of 39 and
    // 36.
    EXPECT_EQ(overviewCargoFlags(40) & 1, overviewCargoFlags(39) & 1);
    EXPECT_EQ(overviewCargoFlags(41) & 1, overviewCargoFlags(36) & 1);
    toggleCargoFilter(0);
    EXPECT_EQ(overviewCargoFlags(offered[0]) & 1, 1);
    toggleCargoFilter(int32_t(offered.size())); // past the rows: nothing
    // Highlighting takes a control id, the base plus the row, unlike the toggle. The second call
    // moves the highlight from row 1 to row 0.
    highlightCargo(kCargoToggleBase + 1, true);
    highlightCargo(kCargoToggleBase + 0, true);
    EXPECT_EQ(overviewCargoFlags(offered[0]) & 2, 2);
    EXPECT_EQ(overviewCargoFlags(offered[1]) & 2, 0) << "one highlighted cargo at a time";
    highlightCargo(kCargoToggleBase + 0, false);
    EXPECT_EQ(overviewCargoFlags(offered[0]) & 2, 0);
    EXPECT_EQ(computeWorldHash(), before) << "the filter is this machine's view";
    // The filter lies outside the world state, so it is reset here and does not carry over to
    // other tests.
    resetOverviewCargoFilter();
}

// Fills and the mix.
TEST_F(MapToolsTest, FloodFillTakesTheConnectedRegionOnly) {
    // Terrain 3 throughout with a column of 5 at x = 10, which cuts the map into two parts that do
    // not touch.
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            paint(x, y, x == 10 ? 5 : 3);
    // One byte per cell in row order, at y * 32 + x; the fill marks a cell with 7 and leaves the
    // others at 0.
    std::vector<uint8_t> preview(32 * 32, 0);
    const uint64_t before = computeWorldHash();
    floodFillTerrain(2, 2, 12, 2, true, kStartCellLevel, preview.data());
    EXPECT_EQ(computeWorldHash(), before) << "the preview changes nothing";
    EXPECT_EQ(preview[2 * 32 + 2], 7);
    EXPECT_EQ(preview[2 * 32 + 10], 0);
    EXPECT_EQ(preview[2 * 32 + 20], 0);
    floodFillTerrain(2, 2, 12, 2, false, kStartCellLevel);
    EXPECT_EQ(terrainAt(9, 31), 12);
    EXPECT_EQ(terrainAt(10, 4), 5);
    EXPECT_EQ(terrainAt(11, 4), 3) << "beyond the wall";
    // One cell of the old terrain, now surrounded by 12 and on the other side of the wall from the
    // next start cell. A connected fill from (20, 20) could not reach it.
    paint(3, 3, 3);
    fillMatchingCells(20, 20, 7, 2, false);
    EXPECT_EQ(terrainAt(20, 20), 7);
    EXPECT_EQ(terrainAt(3, 3), 7) << "matching ignores connection";
    EXPECT_EQ(terrainAt(2, 2), 12);
    EXPECT_EQ(terrainAt(10, 20), 5);
}

// Hovering a fill tints the cells a press would fill, and changes nothing: a wall of another terrain
// at x = 10 stops the connected fill, not the matching one.
TEST_F(MapToolsTest, AFillToolsHoverTintsWhatItWouldFill) {
    editor();
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            paint(x, y, x == 10 ? 5 : 3);
    const struct {
        int32_t tool;
        int32_t tinted; // cells
        // The connected fill takes the ten columns left of the wall, 10 * 32 = 320 cells; the
        // matching one takes all but the wall, 31 * 32 = 992. The second case needs the terrain
        // untouched by the first, which the hash confirms.
        bool beyondTheWall;
    } cases[] = {{ToolFloodFill, 10 * 32, false}, {ToolFillMatching, 31 * 32, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        select(c.tool, 2, 12); // mode 2: the start cell's terrain type
        const uint64_t before = computeWorldHash();
        mapToolMove(true, 2, 2, 0);
        EXPECT_EQ(computeWorldHash(), before) << "the preview changes nothing";
        int32_t tinted = 0;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                tinted += toolOverlayAt(x, y) == 7;
        EXPECT_EQ(tinted, c.tinted);
        EXPECT_EQ(toolOverlayAt(9, 31), 7);
        EXPECT_EQ(toolOverlayAt(10, 4), 0) << "the wall";
        EXPECT_EQ(toolOverlayAt(11, 4), c.beyondTheWall ? 7 : 0);
        EXPECT_EQ(terrainAt(2, 2), 3);
        mapToolMove(false, 0, 0, 0);
        EXPECT_EQ(toolOverlay(), nullptr) << "the pointer off the map takes the preview away";
    }
}

// The station tool's ghost shows its catchment and marks the buildings in it while another station
// stays selected, whose catchment stays tinted.
TEST_F(MapToolsTest, TheStationGhostShowsItsCatchmentBesideTheSelectedStation) {
    const uint32_t placed = createBuilding(6, 6, stationTypeRow(0, 0), 0, int32_t(company), 0, -1);
    ASSERT_NE(placed, 0u);
    const int32_t sx = int32_t(getStation(getBuilding(placed)->station)->x),
                  sy = int32_t(getStation(getBuilding(placed)->station)->y);
    g_selectedStationId = int32_t(getBuilding(placed)->station);
    // Looks for the first row that is not a station (kind 0) and is one cell wide, so the house
    // fits at a single cell beside the entrance.
    int32_t houseRow = -1;
    for (int32_t r = 0; r < kBuildingTypeRows && houseRow < 0; ++r)
        if (kBuildingTypes[r].kind != 0 && kBuildingTypes[r].width == 1) houseRow = r;
    ASSERT_GE(houseRow, 0);
    select(ToolStation, stationTypeRow(0, 0), 0, 0);
    // This first hover serves to learn where the ghost's entrance falls, since the house is placed
    // relative to it.
    mapToolMove(true, 24, 24, 0);
    const Building* ghost = ghostBuilding(g_mapTool.previewBuilding);
    ASSERT_NE(ghost, nullptr);
    const int32_t gx = ghost->entranceX, gy = ghost->entranceY;
    const uint32_t house = createBuilding(gx + 1, gy + 2, houseRow, 0, -1, 0, -1);
    ASSERT_NE(house, 0u);
    // A move within the same cell does nothing, so the pointer goes one cell away and back to have
    // the ghost made anew and the new house counted.
    mapToolMove(true, 25, 24, 0);
    mapToolMove(true, 24, 24, 0); // the ghost back where it was, with the house beside it
    ghost = ghostBuilding(g_mapTool.previewBuilding);
    ASSERT_NE(ghost, nullptr);
    // The entrance must be where it was, or the house would no longer be at the chosen offset.
    ASSERT_EQ(ghost->entranceX, gx);
    EXPECT_EQ(toolOverlayAt(gx, gy + 2), 7) << "the ghost's catchment";
    EXPECT_EQ(toolOverlayAt(sx, sy + 2), 7) << "the selected station's";
    EXPECT_EQ(catchmentHighlight(house), 34);
}

TEST_F(MapToolsTest, TheScatterMixKeepsToItsTypesAndTheStream) {
    // The weights are percentages over terrain types 0 to 20, so each mix must add up to exactly
    // 100.
    for (int32_t mix = 0; mix < kTerrainMixes; ++mix) {
        int32_t sum = 0;
        for (int32_t t = 0; t <= 20; ++t)
            sum += terrainMixWeight(mix, t);
        EXPECT_EQ(sum, 100) << mix;
    }
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            paint(x, y, x < 16 ? 1 : 10);
    auto run = [&] {
        // The random stream is reset inside the run, so both runs draw the same numbers and may be
        // compared cell by cell.
        resetRandomState();
        // The rectangle covers x and y from 8 to 23 and so takes in terrain 1 up to x = 15 and
        // terrain 10 beyond it.
        scatterTerrainMix(8, 8, 16, 16, 16);
        std::vector<int32_t> types;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                types.push_back(terrainAt(x, y));
        return types;
    };
    const std::vector<int32_t> first = run();
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const int32_t t = first[size_t(y) * 32 + x];
            // Tested first because it also covers x from 16 to 23, which lies inside the rectangle
            // and still must not change.
            if (x >= 16) {
                EXPECT_EQ(t, 10) << "snow is not a mix type";
            } else if (x < 8 || y < 8 || y >= 24) {
                EXPECT_EQ(t, 1) << "outside the rectangle";
            } else {
                EXPECT_TRUE(t == 6 || t == 7) << t;
            }
        }
    // Only the left half needs painting back, as the snow on the right was just shown to be
    // unchanged.
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 16; ++x)
            paint(x, y, 1);
    EXPECT_EQ(run(), first) << "the same stream, the same map";
}

// Command 23: the record checks of a peer and the world checks on every machine.
TEST_F(MapToolsTest, CommandTwentyThreeIsCheckedAtExecution) {
    const CommandRow* row = findCommandRow(PlaceBuildingCommand::kId);
    ASSERT_NE(row, nullptr);
    // A company that exists but is out of play, for the refusal below that a check on the id alone
    // would miss.
    const uint32_t idle = addCompany();
    getCompany(idle)->active = 0;
    auto command = [&](int32_t who, int32_t x, int32_t y, int32_t type, uint8_t style) {
        PlaceBuildingCommand c{};
        initGameCommand(&c, PlaceBuildingCommand::kId, sizeof c);
        c.company = int8_t(who);
        c.x = int16_t(x), c.y = int16_t(y);
        c.buildingType = uint8_t(type);
        c.artStyle = style;
        return c;
    };
    const int32_t station = stationTypeRow(0, 0), house = 25;
    // The peer column is the answer of the record check, which sees the command's own fields.
    // Where it is true the record looks fine, and the refusal must come at execution from the
    // world: the company, the map's edge or the editor mode.
    const struct {
        PlaceBuildingCommand c;
        bool peer;
        const char* why;
    } refused[] = {
        {command(int32_t(company), 10, 10, station, 6), false, "art style 6"},
        {command(int32_t(company), 10, 10, kBuildingTypeRows, 0), false, "no such row"},
        {command(-1, 10, 10, station, 0), false, "negative company"},
        {command(0, 10, 10, station, 0), true, "no company outside the editor"},
        {command(int32_t(idle), 10, 10, station, 0), true, "company not in play"},
        {command(int32_t(company + 5), 10, 10, station, 0), true, "no such company"},
        {command(int32_t(company), 400, 10, station, 0), true, "off the map"},
        {command(int32_t(company), 10, 10, house, 0xFF), true, "a house outside the editor"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(row->acceptFromPeer(&r.c), r.peer) << r.why;
        // Executed even when the peer check said no: a command from this machine does not depend
        // on that check, so execution must refuse it too.
        executeGameCommand(&r.c);
        EXPECT_EQ(recordCount(g_buildingTable), 0) << r.why;
    }
    // The same station command would be valid but for the cash, so the refusal can come from the
    // price alone.
    getCompany(company)->balance[0] = 10;
    const PlaceBuildingCommand poor = command(int32_t(company), 10, 10, station, 0xFF);
    executeGameCommand(&poor);
    EXPECT_EQ(recordCount(g_buildingTable), 0) << "the price is checked again";
    editor();
    // Company 0 and a house were both refused above; in editor mode the same values are accepted.
    const PlaceBuildingCommand edit = command(0, 10, 10, house, 0xFF);
    executeGameCommand(&edit);
    EXPECT_EQ(recordCount(g_buildingTable), 1) << "the editor places without a company";
}

TEST_F(MapToolsTest, CommandTwentyThreeOnTwoPeersGivesOneWorld) {
    // Both peers run in this one process, so the world, the random stream, the queues and the
    // command state are all rebuilt. The steps must be the same for both, or the worlds would
    // differ before the first command.
    auto buildPeer = [&] {
        resetWorldState();
        resetRandomState();
        createNewWorld(32, 32);
        prepareCargoTypes();
        clearCommandQueues();
        resetCommandState();
        g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
        g_netPlayerCount = 2;
        company = addCompany();
        addRosterCompany(company);
        openTerritories(company);
        getCompany(company)->balance[0] = 1e7;
        g_currentCompanyId = int32_t(company);
    };
    buildPeer();
    loopback::startHost();
    select(ToolStation, stationTypeRow(0, 0), 0, 0);
    // The second press repeats a taken place, so the stream also covers a press that should add no
    // building.
    const int32_t presses[][2] = {{6, 6}, {6, 6}, {16, 20}, {25, 9}};
    for (const auto& p : presses) {
        mapToolMove(true, p[0], p[1], 0);
        mapToolPress(p[0], p[1], 0);
        // Runs the clock between presses, so that a placed building is in the world before the
        // next hover and press look at it.
        advanceGameClock(100000);
    }
    // The hash is taken before stopHost and before the second buildPeer throws the host's world
    // away.
    const uint64_t hostHash = computeWorldHash();
    EXPECT_GE(recordCount(g_buildingTable), 2);
    const auto batches = loopback::stopHost();
    ASSERT_FALSE(batches.empty());
    buildPeer();
    // The second peer gets the recorded batches alone, with no tool or press, so an equal hash
    // means the commands carry everything the world needs.
    loopback::replay(batches, 100000);
    EXPECT_EQ(computeWorldHash(), hostHash);
}

// Drowning: the trains holding the region's track go first, so the track can then be taken.
TEST_F(MapToolsTest, ADrowningFillDeletesTrainsBeforeTrack) {
    // Heights belong to the corners of cells, so 32 rows of cells have 33 rows of vertices and y
    // runs up to 32.
    for (int32_t y = 0; y <= 32; ++y)
        for (int32_t x = 16; x <= 17; ++x)
            setVertexHeight(x, y, 0, 200, 0); // a ridge between two basins
    // Lays a straight row: 0x40 joins a piece to the cell at x - 1 and 0x04 to the one at x + 1.
    // From 4 to 10, cell 4 gets 0x04, cell 10 gets 0x40 and those between get 0x44.
    auto layRow = [&](int32_t x0, int32_t x1, int32_t y) {
        for (int32_t x = x0; x <= x1; ++x)
            MapCell::addTrackPiece(cellAt(x, y), uint8_t((x > x0 ? 0x40 : 0) | (x < x1 ? 0x04 : 0)), 0, false,
                                   company, true);
    };
    // Creates a train and gives it a reservation on the piece at the cell. The new record is
    // linked in front of the piece's list: its next must be read from the piece before the piece
    // is pointed at it.
    auto holdTrack = [&](int32_t x, int32_t y) {
        const int32_t train = createTrain(8, company);
        EXPECT_GT(train, 0);
        TrackReservation r{};
        r.direction = 2;
        r.train = uint16_t(train);
        TrackPiece* piece = getTrackPiece(cellAt(x, y)->trackPiece);
        r.next = piece->reservations;
        piece->reservations = uint16_t(g_trackReservationTable->add(&r));
        return uint32_t(train);
    };
    layRow(4, 10, 5);
    layRow(20, 26, 5);
    addStation(company, 4, 8), addStation(company, 26, 8); // trains need two stations

    // One train holds track on each side of the ridge: x = 7 is in the basin to be flooded and x =
    // 22 in the other.
    const uint32_t drowned = holdTrack(7, 5), dry = holdTrack(22, 5);
    floodFillTerrain(7, 5, kWaterTerrainKind, 3, false, kStartCellLevel);
    EXPECT_FALSE(isLiveRecord(g_trainTable, drowned));
    EXPECT_TRUE(isLiveRecord(g_trainTable, dry)) << "beyond the ridge";
    for (int32_t x = 4; x <= 10; ++x) {
        // Bare cells under water show that the track went as well, which could not happen while a
        // train still held it.
        EXPECT_EQ(cellAt(x, 5)->content & kCellTrack, 0) << x;
        EXPECT_EQ(terrainAt(x, 5), kWaterTerrainKind) << x;
    }
    EXPECT_NE(cellAt(22, 5)->content & kCellTrack, 0);
    EXPECT_NE(terrainAt(22, 5), kWaterTerrainKind);
}

// The territory panel: a row per territory and the "new" row; a 32nd territory is refused.
TEST_F(MapToolsTest, TheTerritoryListStopsAtThirtyOne) {
    // Adds records straight to the table, past the panel and its limit. The id is known only after
    // add, so it is written into the record afterwards.
    auto addTerritories = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            uint8_t bytes[sizeof(Territory)] = {};
            const uint32_t id = g_territoryTable->add(bytes);
            getTerritory(id)->id = id;
            getTerritory(id)->inUse = 1;
        }
    };
    // This count includes the "new" row, so there are before - 1 territories and the next one gets
    // the index before - 1.
    const size_t before = territoryListRows().size();
    editor();
    select(ToolTerritory);
    ASSERT_TRUE(addTerritoryFromPanel()) << "the new row makes a territory below 31";
    EXPECT_EQ(territoryListRows().size(), before + 1);
    EXPECT_EQ(g_mapTool.optionB, int32_t(before) - 1) << "and selects it, the list's last territory";
    g_mapEditorMode = false;
    addTerritories(1);
    std::vector<int32_t> rows = territoryListRows();
    ASSERT_EQ(rows.size(), before + 2);
    EXPECT_EQ(rows.back(), -1) << "the new row comes last";
    // The list size less the "new" row is the number of territories, so this fills up to exactly
    // 31, and the list then has 31 + 1 = 32 rows.
    addTerritories(31 - int32_t(rows.size() - 1));
    EXPECT_EQ(territoryListRows().size(), 32u);
    // The table is counted as well, because a territory wrongly added might not show in the list.
    const int32_t tables = recordCount(g_territoryTable);
    EXPECT_FALSE(addTerritoryFromPanel());
    EXPECT_EQ(recordCount(g_territoryTable), tables);
    EXPECT_EQ(territoryListRows().size(), 32u);
    editor();
    select(ToolTerritory, -1, 40);
    EXPECT_EQ(g_mapTool.optionB, 0) << "a territory past the list falls back to the first";
    onTerritoryRowChosen(5);
    EXPECT_EQ(g_mapTool.optionB, 5);
    // With 31 territories at rows 0 to 30, row 31 is the "new" row.
    onTerritoryRowChosen(31);
    EXPECT_EQ(g_mapTool.optionB, 5) << "the new row selects nothing";
}

// The main screen's toolbar rows: a tool that needs a company or cash is refused and the tool stays.
TEST_F(MapToolsTest, ToolbarButtonsSelectToolsTheCompanyMayUse) {
    // Sends a button release to the screen's handler. The result is 0 when the handler takes the
    // event and 1 when it leaves it to others.
    auto release = [](uint32_t id) {
        UiEvent ev{};
        ev.type = EV_CONTROL_RELEASED;
        ev.p1 = id;
        return handleMapToolScreenEvent(&ev);
    };
    EXPECT_EQ(release(kBulldozeButton), 0u);
    EXPECT_EQ(g_mapTool.currentTool, ToolBulldoze);
    EXPECT_EQ(release(kTrackButton), 0u);
    EXPECT_EQ(g_mapTool.currentTool, ToolTrack);
    EXPECT_EQ(g_mapTool.optionA, 1);
    getCompany(company)->balance[0] = 0;
    release(kStationButton);
    EXPECT_EQ(g_mapTool.currentTool, ToolTrack) << "no cash: no station tool";
    // Current company 0 means the player has none.
    g_currentCompanyId = 0;
    release(kBulldozeButton);
    EXPECT_EQ(g_mapTool.currentTool, ToolTrack) << "no company: no bulldozer";
    editor();
    release(kBulldozeButton);
    EXPECT_EQ(g_mapTool.currentTool, ToolBulldoze) << "the editor bulldozes without one";
    release(kPaintButton);
    EXPECT_EQ(g_mapTool.currentTool, ToolPaintTerrain);
    release(kOverviewButton);
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect) << "a released toggle";
    EXPECT_EQ(release(3000), 1u) << "other controls are not taken";
    // The scenario's rules can take the track, bulldoze and station tools away.
    g_mapEditorMode = false;
    g_currentCompanyId = int32_t(company);
    getCompany(company)->balance[0] = 1e7;
    // Each button is paired with the rule that allows it; rule 0 takes the tool away and 1 gives
    // it back.
    for (const auto& [button, rule] : {std::pair{kTrackButton, kRuleLayTrack},
                                       {kBulldozeButton, kRuleBulldoze},
                                       {kStationButton, kRuleBuildStations}}) {
        // From tool 0 a refused button leaves ToolSelect and an accepted one changes it, so the
        // two outcomes can be told apart.
        select(ToolSelect);
        g_gameState.rules[rule] = 0;
        EXPECT_EQ(release(button), 1u) << button;
        EXPECT_EQ(g_mapTool.currentTool, ToolSelect) << button;
        g_gameState.rules[rule] = 1;
        EXPECT_EQ(release(button), 0u) << button;
        EXPECT_NE(g_mapTool.currentTool, ToolSelect) << button;
    }
}
