// The route and car editing of the train detail screen on the program's own path: KITBENCH started
// from the set-up screen, a train of its company shown in the detail screen, stops dragged in from the
// route map and car lists edited by events; every change checked in the commands that ran.
#include "detail_windows/stop_cars.h"
#include "detail_windows/train_detail.h"
#include "detail_windows/train_route.h"
#include "detail_windows/train_row.h"
#include "detail_windows/train_windows_ids.h"
#include "engine/font.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "game/screens/main_screen_fixture.h"
#include "mapview/overview_map.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "screens/event_routing.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "support/loopback_host.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_hash.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// Keeps a byte copy of each command the executor ran while the fixture's hook was set. The tests
// act on the train detail screen by events, pointer messages or direct drag calls, call
// runQueuedCommands or advance the clock to carry out what was posted, and then read the log
// through ran. SetUp, showDetail and setRoute empty it, so a test counts from the last of these; a
// posted command that has not run yet is not in it.
std::vector<std::vector<uint8_t>> g_ran;

// Gives each test a train of the current company and at least two live stations, which the tests
// index as stations[0] and stations[1] without further checks. The helpers here either post
// commands past the screen, as setRoute does, or act through the screen's events, as send and
// openCars do.
class TrainRoute : public MainScreenTest {
  protected:
    // The hooks in force before SetUp put in the recording message box; TearDown puts them back.
    MessageWindowHooks savedBoxes{};
    // Zero means not found yet, which also serves as the stop condition of the search in SetUp. A
    // test that buys a train stores the new id here, so that setRoute works on that one.
    uint32_t train = 0;
    std::vector<uint32_t> stations;

    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_GT(g_currentCompanyId, 0);
        g_ran.clear();
        // Copies c->size bytes, not sizeof(GameCommand), because the fields of the concrete
        // command lie behind the common header and ran reads them back later.
        g_simWatch.commandExecuted = [](const GameCommand* c) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(c);
            g_ran.emplace_back(bytes, bytes + c->size);
        };
        savedBoxes = g_messageWindowHooks;
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_boxTexts.push_back(text); };
        // Id 0 ends the walk over the table. A deleted station can still have its entry there, so
        // the flag has to be checked as well.
        for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
            if (!getStation(id)->deleted) stations.push_back(id);
        ASSERT_GE(stations.size(), 2u);
        for (uint32_t id = g_trainTable->firstId(); id && !train; id = g_trainTable->nextId(id))
            if (getTrain(id)->owner == g_currentCompanyId) train = id;
        ASSERT_GT(train, 0u) << "KITBENCH's company runs a train";
    }
    void TearDown() override {
        // Both hooks are taken off before the base class shuts down, so commands and boxes from
        // the shutdown do not reach this test's records.
        g_simWatch.commandExecuted = nullptr;
        g_messageWindowHooks = savedBoxes;
        MainScreenTest::TearDown();
    }

    void showDetail() {
        // The selection is set before the mode changes, since the detail screen shows the selected
        // train. The log is emptied last, so commands that ran while the screen opened are not
        // counted.
        g_selectedTrainId = int32_t(train);
        setScreenMode(kTrainDetailScreen, 1);
        ASSERT_EQ(g_screenMode, kTrainDetailScreen);
        g_ran.clear();
    }
    // The train's route made of these stations through the executor, as a player's commands would.
    void setRoute(const std::vector<uint32_t>& route) {
        const Train* t = getTrain(train);
        // The removals are all posted before the first one runs, so they go from the last stop to
        // the first. Three stops give 2, 1, 0, each still valid at its turn; counting up, stop 2
        // would be asked for when one stop is left.
        for (size_t i = trainStops(t).size(); i > 0; --i)
            postCommand(RemoveStopCommand{.train = uint16_t(train), .stop = uint8_t(i - 1)});
        // Each position equals the length the route has when its command runs, so every insert is
        // an append and the order of the argument is kept.
        for (size_t i = 0; i < route.size(); ++i)
            postCommand(InsertStopCommand{
                .train = uint16_t(train), .position = uint8_t(i), .station = uint16_t(route[i])});
        runQueuedCommands();
        ASSERT_EQ(trainStops(t).size(), route.size());
        g_ran.clear();
    }
    // Hands the event straight to the screen's dispatcher, without the input queue or a pointer
    // position; p1 carries the control's id.
    static uint32_t send(uint32_t type, uint32_t p1) {
        UiEvent e{};
        e.type = type;
        e.p1 = p1;
        return dispatchScreenEvent(&e);
    }
    // Null stands for a missing window as well as a missing control, so a test can compare with
    // nullptr to show that a row has no such control.
    static Control* control(uint32_t id) {
        Window* w = screenWindow(kTrainDetailScreen);
        return w ? w->findControl(id) : nullptr;
    }
    // Reads the control's own state bit. A control that does not exist counts as not shown, so a
    // false result does not prove that the control is there.
    static bool shown(uint32_t id) {
        const Control* c = control(id);
        return c && (c->state & kStateShown);
    }
    // Null unless the detail screen has its stop list; the callers follow the pointer directly, so
    // showDetail must come first.
    static ListBoxControl* list() { return dynamic_cast<ListBoxControl*>(control(kStopList)); }
    // Picks the entries of one command type out of the log, in the order they ran. The bytes are
    // copied into a real Command because a byte vector is no object of that type.
    template <typename Command> static std::vector<Command> ran() {
        std::vector<Command> out;
        for (const auto& bytes : g_ran)
            if (reinterpret_cast<const GameCommand*>(bytes.data())->type == Command::kId) {
                Command c;
                std::memcpy(&c, bytes.data(), sizeof c);
                out.push_back(c);
            }
        return out;
    }
    // A cell with track and one without, inside the map.
    static std::pair<int32_t, int32_t> cellWhere(bool track) {
        // Goes row by row from the top, so the hit with the smallest y wins, then the smallest x.
        // Without a hit the result is -1, -1.
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x)
                if (bool(cellAt(x, y)->content & kCellTrack) == track) return {x, y};
        return {-1, -1};
    }
    // The selected stop's car editing opened as a player does: select the row, then press it again.
    void openCars(int32_t row) {
        routeEventArgs(CMD_SELECT, kStopList, uint32_t(row), 0);
        // The zone of a row has the id 32700 plus the row, so row 1 is pressed as 32701.
        send(EV_CONTROL_ACTIVATED, uint32_t(32700 + row));
        ASSERT_TRUE(g_stopEdit.editMode);
    }
    static void pressCarKind(int32_t kind) {
        const auto& kinds = g_stopEdit.buttonKinds;
        const auto at = std::find(kinds.begin(), kinds.end(), kind);
        ASSERT_NE(at, kinds.end()) << "kind " << kind << " offered";
        // Button ids follow the place in buttonKinds, not the kind's number: if the kinds were 4,
        // 0, 7, kind 0 would be button 35702. The assertion above leaves the helper for a kind
        // that is not offered, before an id past the last button is made.
        send(EV_CONTROL_ACTIVATED, uint32_t(35701 + (at - kinds.begin())));
    }
};

// ---- The drag from the route map ----

TEST_F(TrainRoute, SlotFollowsTheHoverAndIsClampedToTheRows) {
    // The expected slot is page + lower, limited to rows - top. With 6 rows and top row 3,
    // hovering page row 3 in its lower half gives 4, cut to 3. A page of -1 starts from the old
    // slot instead, so 999 with 2 rows becomes 2.
    struct Case {
        int32_t page, lower, old, rows, top, slot;
    } cases[] = {
        {0, 0, -1, 3, 0, 0},    // upper half of the first row
        {0, 1, -1, 3, 0, 1},    // lower half: after it
        {3, 0, 999, 2, 0, 2},   // below the last row: appended
        {-1, -1, 999, 2, 0, 2}, // no row hovered: the old slot, clamped
        {-1, -1, 1, 5, 0, 1},   // no row hovered: the old slot kept
        {2, 1, -1, 6, 3, 3},    // scrolled: counted from the top row
        {3, 1, -1, 6, 3, 3},    // never beyond the rows below the top row
    };
    for (const Case& c : cases)
        EXPECT_EQ(insertionSlot(c.page, c.lower, c.old, c.rows, c.top), c.slot)
            << c.page << " " << c.lower << " " << c.old << " " << c.rows << " " << c.top;
}

// The item decides which rule applies: a station id must lie in the table and not be deleted,
// while kOverviewTrackItem needs a cell inside the map that has track.
TEST_F(TrainRoute, OnlyALiveStationOrATrackCellIsValid) {
    const auto [tx, ty] = cellWhere(true);
    const auto [nx, ny] = cellWhere(false);
    ASSERT_GE(tx, 0);
    ASSERT_GE(nx, 0);
    EXPECT_TRUE(dropItemValid(int32_t(stations[0]), 0, 0));
    EXPECT_TRUE(dropItemValid(kOverviewTrackItem, tx, ty));
    EXPECT_FALSE(dropItemValid(kOverviewTrackItem, nx, ny)) << "no flag 0x20";
    // The next three are the first values outside the map: -1 on the left, and the width and the
    // height themselves, as the last valid cell is one less.
    EXPECT_FALSE(dropItemValid(kOverviewTrackItem, -1, ty));
    EXPECT_FALSE(dropItemValid(kOverviewTrackItem, g_mapWidth, ty));
    EXPECT_FALSE(dropItemValid(kOverviewTrackItem, tx, g_mapHeight));
    EXPECT_FALSE(dropItemValid(0, 0, 0));
    EXPECT_FALSE(dropItemValid(60000, 0, 0)) << "beyond the station table";
    // Only the flag changes, the id stays within the table, so this refusal must come from the
    // flag and not from the bound that 60000 ran into.
    getStation(stations[1])->deleted = 1;
    EXPECT_FALSE(dropItemValid(int32_t(stations[1]), 0, 0));
    getStation(stations[1])->deleted = 0;
}

// The gesture: pressed on a station of the route map, carried over the stop list below its last row,
// released there.
TEST_F(TrainRoute, StationDraggedBelowTheLastRowIsAppended) {
    setRoute({stations[0], stations[1]});
    showDetail();
    auto* radar = dynamic_cast<RadarSectionControl*>(control(kTrainRadar));
    ASSERT_NE(radar, nullptr);
    const Station* s = getStation(stations[1]);
    const OverviewScale scale = OverviewScale::of(radar);
    const int32_t sx = scale.pixelX(int32_t(s->x)), sy = scale.pixelY(int32_t(s->y));
    // Makes sure that the pixel belongs to this station and not to another item drawn over it;
    // otherwise the drag would carry a different id and the checks below would mislead.
    ASSERT_EQ(overviewHitTest(radar, sx, sy).item, int32_t(stations[1]));
    UiEvent down{};
    down.type = EV_LEFT_DOWN;
    down.x = sx;
    down.y = sy;
    // The press goes directly to the radar control. The hover and the drop that follow are called
    // by hand too, so no pointer takes part in this test.
    EXPECT_EQ(radar->handleEvent(&down), 0u);
    EXPECT_EQ(g_trainRoute.drag.count, 1);
    EXPECT_EQ(g_trainRoute.drag.value, int32_t(stations[1]));
    // The flag is up for as long as the drag lasts and must be down again after the drop.
    EXPECT_TRUE(g_keyBlockFlag);
    EXPECT_TRUE(shown(kTrainCargoBox)) << "the dragged station's cargo box";
    EXPECT_FALSE(shown(kDetailTrainRow));
    // Over the empty third row of the list.
    hoverStopList(2, 0);
    // The route has rows 0 and 1, so page row 2 in its upper half gives 2, which is also the
    // limit: the slot after both stops.
    EXPECT_EQ(g_trainRoute.drag.slot, 2);
    // Each slot has a pair of markers at 2 * slot and 2 * slot + 1, so slot 2 uses 4 and 5, and
    // the marker of slot 0 must be dark.
    EXPECT_TRUE(shown(kInsertMarkers + 4) && shown(kInsertMarkers + 5));
    EXPECT_FALSE(shown(kInsertMarkers));
    dropOnStopList(true);
    // The drop only queues the insert. The log, the route and the list's row count can be checked
    // after the queue has run.
    runQueuedCommands();
    const auto inserts = ran<InsertStopCommand>();
    ASSERT_EQ(inserts.size(), 1u);
    // The unary plus turns small integer fields into int, so a failed check prints a number
    // instead of a character.
    EXPECT_EQ(+inserts[0].position, 2);
    EXPECT_EQ(+inserts[0].station, stations[1]);
    // Zero marks a station stop; a map point sends x * 2 + 1 here, which is at least 1.
    EXPECT_EQ(+inserts[0].flags, 0);
    EXPECT_EQ(trainStops(getTrain(train)).size(), 3u);
    EXPECT_EQ(list()->rowCount(), 3) << "the list follows the command";
    EXPECT_EQ(g_trainRoute.drag.count, 0);
    EXPECT_FALSE(g_keyBlockFlag);
    EXPECT_FALSE(shown(kInsertMarkers + 4));
    EXPECT_TRUE(shown(kDetailTrainRow));
}

// The same gesture as the pointer makes it, through the program's input queue, twice in a row: the
// second drag must start as the first did.
TEST_F(TrainRoute, TwoStationsDraggedWithThePointerAreBothAppended) {
    // An empty route makes the expected slots plain: the first drop must land in slot 0 and the
    // second in slot 1.
    setRoute({});
    showDetail();
    auto* radar = dynamic_cast<RadarSectionControl*>(control(kTrainRadar));
    ASSERT_NE(radar, nullptr);
    const OverviewScale scale = OverviewScale::of(radar);
    const ListBoxControl* stopRows = list();
    // Ten pixels above the list's lower edge, a place that stays below the last row with no stop
    // or one stop in the list.
    const int32_t dropX = stopRows->screenX() + 150, dropY = stopRows->screenY() + stopRows->rec.height - 10;
    // Sets the cursor before posting, so code that asks for the pointer's position and code that
    // reads the message agree. One pass then handles the message before the next is posted.
    const auto post = [](uint32_t message, uintptr_t buttons, int32_t x, int32_t y) {
        plat::setHeadlessCursorPos(x, y); // where a real pointer would be
        plat::postMessage({message, buttons, plat::packPoint(x, y), -1});
        pass();
    };
    for (size_t n = 0; n < 2; ++n) {
        const Station* s = getStation(stations[n]);
        const int32_t sx = scale.pixelX(int32_t(s->x)), sy = scale.pixelY(int32_t(s->y));
        ASSERT_EQ(overviewHitTest(radar, sx, sy).item, int32_t(stations[n]));
        post(plat::WM_MOUSEMOVE, 0, sx, sy);
        // The 1 is the held left button. The move to the list carries it as well, and the release
        // is sent with 0.
        post(plat::WM_LBUTTONDOWN, 1, sx, sy);
        EXPECT_EQ(g_trainRoute.drag.count, 1) << "drag " << n << " started";
        // One move straight to where the first drag went: the list's hover is told on entering.
        post(plat::WM_MOUSEMOVE, 1, dropX, dropY);
        // With n stops already in the route the clamp gives n.
        EXPECT_EQ(g_trainRoute.drag.slot, int32_t(n)) << "below the last row";
        post(plat::WM_LBUTTONUP, 0, dropX, dropY);
        runQueuedCommands();
        // A further frame after the command, so the second drag starts from a screen that has
        // already followed the first insert.
        pass();
        EXPECT_EQ(g_trainRoute.drag.count, 0);
        EXPECT_FALSE(g_keyBlockFlag);
        EXPECT_FALSE(cursorCarriesImage()) << "the carried stop is let go";
    }
    const auto& stops = trainStops(getTrain(train));
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].station, stations[0]);
    EXPECT_EQ(stops[1].station, stations[1]);
}

// Two drags that must end in silence, then one that must insert. The refused ones differ in what
// is wrong: first the cell, with the drop over the list, then the place of the drop, with a good
// cell.
TEST_F(TrainRoute, PointWithoutTrackInsertsNothingAndSaysNothing) {
    setRoute({stations[0], stations[1]});
    showDetail();
    const auto [nx, ny] = cellWhere(false);
    beginRouteDrag(kOverviewTrackItem, nx, ny);
    hoverStopList(0, 0);
    dropOnStopList(true);
    // A track cell dropped away from the list inserts nothing either.
    const auto [tx, ty] = cellWhere(true);
    beginRouteDrag(kOverviewTrackItem, tx, ty);
    hoverStopList(0, 0);
    dropOnStopList(false);
    // The queue runs once after both refused drops, so the one empty log covers the two of them.
    runQueuedCommands();
    EXPECT_TRUE(ran<InsertStopCommand>().empty());
    EXPECT_TRUE(g_boxTexts.empty());
    EXPECT_FALSE(g_keyBlockFlag);
    // A track cell over the list: a map point, x sent as x * 2 + 1.
    beginRouteDrag(kOverviewTrackItem, tx, ty);
    hoverStopList(0, 1);
    dropOnStopList(true);
    runQueuedCommands();
    const auto inserts = ran<InsertStopCommand>();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(+inserts[0].position, 1);
    // The low bit tells a map point from a station stop, even in column 0, where the value is 1.
    // Column 5 is sent as 11, and halving gives 5 back.
    EXPECT_EQ(+inserts[0].flags, tx * 2 + 1);
    EXPECT_EQ(+inserts[0].cellY, ty);
}

// The keys go through the input queue and a pass, not through send, because what is tested is
// whether they get as far as the list.
TEST_F(TrainRoute, KeysMidDragReachNoControlAndEscapeEndsIt) {
    setRoute({stations[0], stations[1]});
    showDetail();
    // Starts with row 0 selected, so a down key that slipped through would show as row 1.
    routeEventArgs(CMD_SELECT, kStopList, 0, 0);
    const auto key = [](uint32_t code) {
        UiEvent e{};
        e.type = EV_KEY_DOWN;
        e.p2 = e.p3 = code;
        pushInputEvent(e);
        pass();
    };
    beginRouteDrag(int32_t(stations[0]), 0, 0);
    hoverStopList(0, 0);
    key(40); // down: the list would move its selection
    EXPECT_EQ(list()->selectedRow, 0);
    EXPECT_EQ(g_trainRoute.drag.count, 1);
    // Escape ends the drag without a drop; the empty log further down confirms that no insert was
    // queued.
    key(27);
    EXPECT_EQ(g_trainRoute.drag.count, 0);
    EXPECT_FALSE(g_keyBlockFlag);
    EXPECT_FALSE(shown(kInsertMarkers));
    runQueuedCommands();
    EXPECT_TRUE(ran<InsertStopCommand>().empty()) << "ended by the screen: no drop";
    // The same key once more shows that the list does react to it, so the unchanged selection
    // before was due to the drag.
    key(40);
    EXPECT_EQ(list()->selectedRow, 1) << "keys reach the list again";
}

TEST_F(TrainRoute, LeavingTheScreenOrChangingTrainEndsTheDrag) {
    setRoute({stations[0], stations[1]});
    showDetail();
    beginRouteDrag(int32_t(stations[0]), 0, 0);
    hoverStopList(0, 0);
    // The same train is set again, and even that ends the drag.
    setTrainDetailTrain(int32_t(train), 1);
    EXPECT_EQ(g_trainRoute.drag.count, 0);
    EXPECT_FALSE(g_keyBlockFlag);
    beginRouteDrag(int32_t(stations[0]), 0, 0);
    setScreenMode(kMainMapScreen, 1);
    EXPECT_EQ(g_trainRoute.drag.count, 0);
    EXPECT_FALSE(g_keyBlockFlag);
    // Neither of the two ended drags may have left an insert in the queue, so it is run before the
    // log is checked.
    runQueuedCommands();
    EXPECT_TRUE(ran<InsertStopCommand>().empty());
}

// ---- The rows and their commands ----

TEST_F(TrainRoute, MapPointRowHasNoOptionControlsOrCarPictures) {
    // The map point goes in between these two, which leaves stations in rows 0 and 2 and the point
    // in row 1.
    setRoute({stations[0], stations[1]});
    const auto [tx, ty] = cellWhere(true);
    postCommand(InsertStopCommand{
        .train = uint16_t(train), .position = 1, .flags = uint16_t(tx * 2 + 1), .cellY = uint16_t(ty)});
    // Stop 255 addresses the whole route. The list is one car of kind 0, and 255 marks the five
    // unused entries.
    postCommand(
        SetStopCargoCommand{.train = uint16_t(train), .stop = 255, .cargo = {0, 255, 255, 255, 255, 255}});
    runQueuedCommands();
    // Kind 0 must have a picture, or the missing car picture in the map point's row would prove
    // nothing.
    ASSERT_GE(carKindImage(0), 0);
    showDetail();
    ASSERT_EQ(list()->rowCount(), 3);
    // A control's id is its base plus the row, so base + 0 belongs to the first station and base +
    // 1 to the map point.
    for (uint32_t base : {32600u, 32800u, 32900u, 31400u}) {
        EXPECT_NE(control(base + 0), nullptr) << base << ": a station row has it";
        EXPECT_EQ(control(base + 1), nullptr) << base << ": the map point's row has none";
    }
    // Removing (31000), making it the next stop (31100) and pressing the row (32700) remain
    // possible for a map point.
    for (uint32_t base : {31000u, 31100u, 32700u})
        EXPECT_NE(control(base + 1), nullptr) << base;
    EXPECT_EQ(stopLabel(trainStops(getTrain(train))[1], 1), std::string(getText(3325)) + " 2");
    // Its car editing is refused with text 3349.
    routeEventArgs(CMD_SELECT, kStopList, 1, 0);
    // Done by hand and not with openCars, which asserts that edit mode opens.
    send(EV_CONTROL_ACTIVATED, 32701);
    EXPECT_FALSE(g_stopEdit.editMode);
    ASSERT_FALSE(g_boxTexts.empty());
    EXPECT_EQ(g_boxTexts.back(), getText(3349));
}

TEST_F(TrainRoute, OptionsCycleHighThroughThreeAndMiddleThroughFour) {
    setRoute({stations[0], stations[1]});
    showDetail();
    // Returns a copy of the stop as it is at the moment of the call, so it must be called again
    // after each command.
    const auto stop = [this] { return trainStops(getTrain(train))[0]; };
    std::vector<int32_t> high, mid;
    // Four presses on an option with three values, so the last one shows the step after the wrap:
    // 1, 2, 0, 1. The loop for the other option makes five presses for four values.
    for (int i = 0; i < 4; ++i) {
        send(EV_CONTROL_RELEASED, 32600);
        runQueuedCommands();
        // The high option lies in bits 6 and 7, the middle one in bits 4 and 5. The shift binds
        // tighter than the mask, so flags of 64 give 1.
        high.push_back(stop().flags >> 6 & 3);
    }
    // Each option's word fits the 34 x 19 zone it stands for, in the stop row's font.
    Font* rowFont = loadFont(2);
    ASSERT_NE(rowFont, nullptr);
    for (int i = 0; i < 5; ++i) {
        send(EV_CONTROL_ACTIVATED, 32800);
        runQueuedCommands();
        mid.push_back(stop().flags >> 4 & 3);
        // The pointer leads into the control's own string, so it is fetched anew after each
        // command, which may rebuild the row.
        const char* word = control(32800)->helpText.c_str();
        EXPECT_EQ(std::string(word), getText(3305 + mid.back()));
        EXPECT_LE(Font::textWidth(rowFont, word), 34) << word;
        EXPECT_LE(Font::textHeight(rowFont, word, 34, nullptr), 19) << word;
    }
    releaseResource(rowFont);
    EXPECT_EQ(high, (std::vector<int32_t>{1, 2, 0, 1}));
    EXPECT_EQ(mid, (std::vector<int32_t>{1, 2, 3, 0, 1}));
    // The picture shows the option after the redraw.
    EXPECT_EQ(dynamic_cast<PictureControl*>(control(32900))->image, 25 + 1);
}

TEST_F(TrainRoute, NextStopAndRemoveKeepTheTopRow) {
    std::vector<uint32_t> route;
    // Seven stops are needed so the list can be scrolled. With fewer stations they repeat: three
    // give 0, 1, 2, 0, 1, 2, 0.
    for (int i = 0; i < 7; ++i)
        route.push_back(stations[size_t(i) % stations.size()]);
    setRoute(route);
    showDetail();
    list()->scrollTo(2, false);
    ASSERT_EQ(list()->topRow, 2);
    // The ids count from the start of the route and not from the top row, so with top row 2 this
    // is still stop 4.
    send(EV_CONTROL_ACTIVATED, 31100 + 4);
    runQueuedCommands();
    EXPECT_EQ(+getTrain(train)->nextStop, 4);
    EXPECT_EQ(list()->topRow, 2);
    send(EV_CONTROL_RELEASED, 31000 + 3);
    runQueuedCommands();
    EXPECT_EQ(trainStops(getTrain(train)).size(), 6u);
    EXPECT_EQ(list()->rowCount(), 6);
    EXPECT_EQ(list()->topRow, 2);
    EXPECT_NE(control(31300), nullptr) << "the next stop's status";
}

// ---- The car lists ----

TEST_F(TrainRoute, EntryRulesOfAList) {
    TrainRouteStop stop{};
    // 255 is the empty entry. Zero would not do, as 0 is a cargo kind of its own.
    std::memset(stop.cargo, 255, sizeof stop.cargo);
    EXPECT_EQ(addCarEntry(stop, kCargoCaboose), AddCarResult::Added);
    EXPECT_EQ(addCarEntry(stop, 3), AddCarResult::Added);
    EXPECT_EQ(addCarEntry(stop, kCargoDining), AddCarResult::Added);
    EXPECT_EQ(addCarEntry(stop, kCargoCaboose), AddCarResult::SecondCaboose);
    EXPECT_EQ(addCarEntry(stop, kCargoDining), AddCarResult::SecondDiner);
    // The caboose came first, kind 3 was put before it, and the dining car between the two.
    const uint8_t expected[] = {3, kCargoDining, kCargoCaboose};
    ASSERT_EQ(+stop.carCount, 3);
    EXPECT_EQ(std::memcmp(stop.cargo, expected, 3), 0) << "new kinds go before the caboose";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(addCarEntry(stop, 5), AddCarResult::Added);
    // Three cars and three more make six, the most a stop holds. The copy lets the whole record be
    // compared, so a refused entry may not change the count either.
    const TrainRouteStop full = stop;
    EXPECT_EQ(addCarEntry(stop, 5), AddCarResult::Full);
    EXPECT_EQ(std::memcmp(&stop, &full, sizeof stop), 0);
    EXPECT_EQ(stop.cargo[5], kCargoCaboose);
    // The later entries move up by one: the dining car comes from 1 to 0 and the caboose from 5 to
    // 4.
    removeCarEntry(stop, 0);
    EXPECT_EQ(+stop.carCount, 5);
    EXPECT_EQ(stop.cargo[0], kCargoDining);
    EXPECT_EQ(stop.cargo[4], kCargoCaboose);
    removeCarEntry(stop, 9); // out of range: nothing
    EXPECT_EQ(+stop.carCount, 5);
}

TEST_F(TrainRoute, SeventhCarIsRefusedWithTheHelpLine) {
    setRoute({stations[0], stations[1]});
    showDetail();
    openCars(0);
    // Starts from an empty list, so exactly six presses fill it. The kind must be one that may
    // repeat; a second caboose or dining car would be refused earlier.
    send(EV_CONTROL_RELEASED, kClearCars);
    const int32_t kind = g_stopEdit.buttonKinds.front();
    for (int i = 0; i < 6; ++i)
        pressCarKind(kind);
    EXPECT_EQ(+g_stopEdit.buffer.carCount, 6);
    EXPECT_NE(control(886), nullptr) << "six entry pictures";
    // The seventh press has to leave the whole buffer alone and explain itself in the help line,
    // not in a message box.
    const TrainRouteStop before = g_stopEdit.buffer;
    pressCarKind(kind);
    EXPECT_EQ(std::memcmp(&before, &g_stopEdit.buffer, sizeof before), 0);
    ASSERT_NE(heldHelpMessage(), nullptr);
    EXPECT_EQ(*heldHelpMessage(), getText(2913));
    // Removing entry 0 by its zone, then confirming: one command 28 with five cars.
    send(EV_CONTROL_ACTIVATED, 891);
    send(EV_CONTROL_RELEASED, kConfirmCars);
    EXPECT_FALSE(g_stopEdit.editMode);
    // Edit mode has ended by now, but the route changes only when the queued command runs.
    runQueuedCommands();
    const auto sent = ran<SetStopCargoCommand>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(+sent[0].stop, 0);
    EXPECT_EQ(+sent[0].cargo[4], kind);
    EXPECT_EQ(+sent[0].cargo[5], 255);
    EXPECT_EQ(+trainStops(getTrain(train))[0].carCount, 5);
}

TEST_F(TrainRoute, AllStopsSends255AndARouteWithoutStopsSendsNothing) {
    setRoute({stations[0], stations[1]});
    showDetail();
    openCars(1);
    // Row 1 is being edited, yet with this radio button set the confirmation must send 255 in
    // place of 1.
    send(EV_CONTROL_ACTIVATED, kStopRadioFirst);
    EXPECT_TRUE(g_stopEdit.allStops);
    send(EV_CONTROL_RELEASED, kConfirmCars);
    runQueuedCommands();
    auto sent = ran<SetStopCargoCommand>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(+sent[0].stop, 255);
    EXPECT_EQ(std::memcmp(trainStops(getTrain(train))[0].cargo, trainStops(getTrain(train))[1].cargo, 6), 0);
    // The last stop gone: edit mode ends, and nothing more is sent.
    openCars(0);
    // Takes the stops away while the editing is open, and empties the log as well, so whatever is
    // found at the end was sent after this.
    setRoute({});
    EXPECT_FALSE(g_stopEdit.editMode);
    // Confirming, flushing and leaving the screen are the three ways a buffered list could still
    // go out; none may send one for a route that has no stops.
    send(EV_CONTROL_RELEASED, kConfirmCars);
    flushTrainDetailEdits();
    setScreenMode(kMainMapScreen, 1);
    runQueuedCommands();
    EXPECT_TRUE(ran<SetStopCargoCommand>().empty());
}

TEST_F(TrainRoute, KindsOfAFutureYearAreNotOfferedAndTheOrderIsByName) {
    const int32_t year = int32_t(g_gameState.date.year);
    int32_t kind = -1;
    for (int32_t k = 0; k < kCargoTypeRows && kind < 0; ++k)
        if (carKindOffered(k)) kind = k;
    ASSERT_GE(kind, 0);
    const uint32_t saved = g_cargoTypes[kind].firstYear;
    // A kind is offered from its first year on, so next year is the nearest value that must hide
    // it. The table is shared, and the saved year goes back before the second order is built.
    g_cargoTypes[kind].firstYear = uint32_t(year + 1);
    EXPECT_FALSE(carKindOffered(kind));
    const CarButtonOrder order = carButtonOrder(stations[0]);
    EXPECT_EQ(std::find(order.kinds.begin(), order.kinds.end(), kind), order.kinds.end());
    g_cargoTypes[kind].firstYear = saved;
    // Each group runs by name regardless of case; the specials stay in the second group.
    const CarButtonOrder all = carButtonOrder(stations[0]);
    const auto sortedByName = [](auto from, auto to) {
        return std::is_sorted(from, to, [](int32_t a, int32_t b) {
            // Must be less than and not less or equal, because is_sorted needs a strict order;
            // names that differ in case alone count as equal.
            return strcasecmp(getText(cargoNameText(a)), getText(cargoNameText(b))) < 0;
        });
    };
    // firstGroup is the length of the first group and so the index where the second begins. The
    // first group holds kinds the station supplies and never the caboose.
    EXPECT_TRUE(sortedByName(all.kinds.begin(), all.kinds.begin() + all.firstGroup));
    EXPECT_TRUE(sortedByName(all.kinds.begin() + all.firstGroup, all.kinds.end()));
    for (int32_t n = 0; n < all.firstGroup; ++n) {
        EXPECT_NE(all.kinds[size_t(n)], kCargoCaboose);
        EXPECT_NE(getStation(stations[0])->supplied[all.kinds[size_t(n)]], 0);
    }
}

TEST_F(TrainRoute, ButtonGridTopAndPitchByRows) {
    struct Case {
        int32_t first, second, rows, top, pitch;
    } cases[] = {
        {1, 1, 2, 191, 45},   {5, 15, 4, 191, 45},  {6, 15, 5, 191, 45},  {6, 20, 6, 176, 42},
        {11, 20, 7, 166, 38}, {16, 20, 8, 161, 34}, {16, 25, 9, 157, 33}, {30, 16, 10, 157, 33},
    };
    for (const Case& c : cases) {
        // Five buttons go in a row and each group starts a row of its own, so both counts are
        // rounded up by themselves: 6 and 15 make 2 + 3 = 5 rows, 16 and 25 make 4 + 5 = 9.
        const int32_t rows = carButtonRows(c.first, c.second);
        EXPECT_EQ(rows, c.rows) << c.first << "+" << c.second;
        // Up to five rows share one layout; from six on the grid starts higher and stands closer,
        // and ten rows look like nine.
        const CarGrid g = carGridFor(rows);
        EXPECT_EQ(g.top, c.top) << rows;
        EXPECT_EQ(g.pitch, c.pitch) << rows;
    }
}

TEST_F(TrainRoute, NewTrainIsReleasedOnceWhenLeftWithTheRouteBuffered) {
    const int32_t engine = [] {
        for (int32_t e = 0; e < kEngineTypes; ++e)
            if (isEngineTypeAvailable(e, uint32_t(g_currentCompanyId))) return e;
        return -1;
    }();
    ASSERT_GE(engine, 0);
    // The purchase is posted without the buy window. Running it is what opens the detail screen
    // and sets the new-train flag for the local company.
    postCommand(BuyTrainCommand{.company = int8_t(g_currentCompanyId), .engineType = uint8_t(engine)});
    runQueuedCommands();
    ASSERT_EQ(g_screenMode, kTrainDetailScreen);
    ASSERT_TRUE(g_trainDetail.newTrain);
    // From here on the fixture's helpers work on the bought train.
    train = uint32_t(g_selectedTrainId);
    setRoute({stations[1], stations[0]});
    // Emptied first, so the two stops found in the buffer at the end must come from leaving the
    // screen.
    g_gameState.routeBufferCount = 0;
    // The screen is left twice with the same train. The first time releases it, and the second
    // must not release it again.
    setScreenMode(kMainMapScreen, 1);
    g_selectedTrainId = int32_t(train);
    setScreenMode(kTrainDetailScreen, 1);
    setScreenMode(kMainMapScreen, 1);
    runQueuedCommands();
    const auto releases = ran<ReleaseTrainCommand>();
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(+releases[0].train, train);
    EXPECT_EQ(+getTrain(train)->released, 1);
    ASSERT_EQ(+g_gameState.routeBufferCount, 2);
    EXPECT_EQ(
        std::memcmp(g_gameState.routeBuffer, trainStops(getTrain(train)).data(), 2 * sizeof(TrainRouteStop)),
        0);
}

// A route edited through the window on a host of two seats: every edit goes out in the host's batches;
// a second machine started the same way runs those batches and ends with the same world.
TEST_F(TrainRoute, ARouteEditedOnOneMachineEndsAlikeOnAnother) {
    // Puts the command state into a started game of two players with empty queues. Both machines
    // go through this, or their hashes could differ before an edit is made.
    const auto seatTwo = [] {
        g_netPlayerCount = 2;
        clearCommandQueues();
        resetCommandState();
        g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
    };
    seatTwo();
    const uint64_t startHash = computeWorldHash();
    const uint32_t step = msToGameMinutes(2000) + 2; // past each batch's release
    showDetail();
    const size_t stopsBefore = trainStops(getTrain(train)).size();
    ASSERT_GE(stopsBefore, 1u);
    loopback::startHost();
    // Runs one edit and moves the clock on, so that its commands close one batch. Four edits
    // therefore give the four batches expected below.
    const auto edit = [&](auto&& how) {
        how();
        advanceGameClock(step);
    };
    edit([&] {
        beginRouteDrag(int32_t(stations[1]), 0, 0);
        // Row 0 in its upper half is slot 0, so the dragged station becomes the first stop, and
        // the two edits after it work on that stop.
        hoverStopList(0, 0);
        dropOnStopList(true);
    });
    edit([&] { send(EV_CONTROL_RELEASED, 32600); }); // the first stop's high option
    edit([&] {
        openCars(0);
        pressCarKind(kCargoCaboose);
        send(EV_CONTROL_RELEASED, kConfirmCars);
    });
    edit([&] { send(EV_CONTROL_ACTIVATED, uint32_t(31100 + 1)); }); // the second stop next
    const uint64_t hostHash = computeWorldHash();
    const uint32_t hostMinute = g_gameState.minuteCounter;
    const auto batches = loopback::stopHost();
    ASSERT_EQ(batches.size(), 4u);
    const TrainRouteStop first = trainStops(getTrain(train))[0];
    ASSERT_EQ(trainStops(getTrain(train)).size(), stopsBefore + 1);
    EXPECT_EQ(first.station, stations[1]);
    EXPECT_EQ(first.flags >> 6 & 3, 1);
    EXPECT_EQ(+first.cargo[first.carCount - 1], kCargoCaboose);
    EXPECT_EQ(+getTrain(train)->nextStop, 1);

    // The second machine: the program started again, the same way.
    const auto watch = g_simWatch.commandExecuted;
    // The hooks are kept across the restart and put back after it, as is the host's set-up.
    const MessageWindowHooks boxes = g_messageWindowHooks;
    const GameSetupRecord hostSetup = g_gameSetup;
    // The program counts its starts, so it is shut down until the count is zero before it is begun
    // anew.
    while (g_gameStartCount > 0)
        shutdownGame();
    resetGame();
    // Each set-up screen picks a game seed and chairmen of its own; a joining machine takes the host's
    // set-up record whole, seed and seats' chairmen, and every day of a game of several seats reseeds
    // from it.
    startAtSetUpScreen();
    g_gameSetup = hostSetup;
    startKitMapFromSetUpScreen();
    ASSERT_EQ(+g_gameSetup.seed, +hostSetup.seed) << "the start keeps the set-up's seed";
    g_simWatch.commandExecuted = watch;
    g_messageWindowHooks = boxes;
    seatTwo();
    // If the starts differed, different hashes at the end would say nothing about the commands.
    ASSERT_EQ(computeWorldHash(), startHash) << "both machines start alike";
    // Uses the host's step, so the clock advances alike on both sides; the minute is compared
    // before the hash to tell a difference in time from one in the world.
    loopback::replay(batches, step);
    EXPECT_EQ(+g_gameState.minuteCounter, hostMinute);
    EXPECT_EQ(computeWorldHash(), hostHash);
}

} // namespace
