// The right-click help of every control the help hook names, and of help topics by kind: a right press
// through the window manager on the control, and what the pop-up or help box then shows; each box
// measured as the player reads it, with the readability check of every window.
#include "game/detail_windows/readability.h"
#include "game/screens/main_screen_fixture.h"
#include "game/screens/map_pick.h"
#include "game/screens/setup_chooser.h"

#include "detail_windows/company_book.h"
#include "detail_windows/company_book_handler.h"
#include "detail_windows/stock_screen.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/language.h"
#include "mapview/main_window_ids.h"
#include "mapview/tool_clicks.h"
#include "railway/building.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "screens/car_type_popup.h"
#include "screens/info_panel.h"
#include "screens/info_popups.h"
#include "screens/screen_switch.h"
#include "screens/setup_window_ids.h"
#include "screens/side_list.h"
#include "ui/control.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/records/economy.h"
#include "world/rolling_stock.h"
#include "world/terrain_tables.h"
#include "world/world.h"

#include <cstdio>

#include <functional>

namespace {

// What the first box opened by a right press showed.
// The picture control the pop-ups draw their content in.
constexpr uint16_t kPopupContent = 107;

struct Seen {
    bool box = false;
    std::string text;
    InfoPopupState popups;
    int32_t carRow = -1;
    std::vector<std::string> lines; // the box's drawn lines, without spaces
    // The screen under the pop-up's content picture, row by row, and the box's paper just left of it.
    std::vector<uint32_t> content;
    int32_t contentW = 0, contentH = 0;
    uint32_t paper = 0;
};
Seen g_seen;

void recordFirstBox() {
    if (Window* box = openMessageBox(); box && !g_seen.box) {
        g_seen.box = true;
        const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
        g_seen.text = text ? text->text : "";
        g_seen.popups = infoPopupState();
        g_seen.carRow = carTypePopupState().row;
        static int opened = 0;
        readability::measureTheTopWindow("pop-up " + std::to_string(++opened));
        g_seen.lines = readability::shownLines();
        if (const Control* c = box->findControl(kPopupContent)) {
            const int32_t x = c->screenX(), y = c->screenY();
            g_seen.contentW = c->rec.width, g_seen.contentH = c->rec.height;
            g_seen.paper = backBufferPixel(x - 1, y);
            for (int32_t row = y; row < y + g_seen.contentH; ++row)
                for (int32_t col = x; col < x + g_seen.contentW; ++col)
                    g_seen.content.push_back(backBufferPixel(col, row));
        }
    }
    answerMessageBoxes();
}

class RightClickHelp : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        g_engineHooks.idle = recordFirstBox;
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        MainScreenTest::TearDown();
    }
    // A right press on the middle of the control (or a point inside it); the help box closes on the
    // release the idle hook gives it.
    static Seen rightPress(uint16_t id, int32_t dy = -1) {
        const Control* c = findControlInAnyWindow(id);
        EXPECT_NE(c, nullptr) << id;
        if (!c) return g_seen = {};
        return rightPressAt(c->screenX() + c->rec.width / 2,
                            c->screenY() + (dy < 0 ? c->rec.height / 2 : dy));
    }
    static Seen rightPressAt(int32_t x, int32_t y) {
        g_seen = {};
        plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(x, y), -1});
        plat::postMessage({plat::WM_RBUTTONDOWN, 2, plat::packPoint(x, y), -1});
        pass();
        return g_seen;
    }
    // A right press on the middle of the list's row that holds the data.
    static Seen pressListRow(uint16_t id, int32_t data) {
        const auto* list = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(id));
        EXPECT_NE(list, nullptr) << id;
        if (!list) return g_seen = {};
        const int32_t shown = list->findRow(data) - list->topRow;
        EXPECT_GE(shown, 0) << data;
        EXPECT_LT(shown, list->shownRows) << data;
        const ListBoxRecord& rows = list->cfg;
        return rightPressAt(list->screenX() + rows.rowsLeft + rows.rowWidth / 2,
                            list->screenY() + rows.rowsTop + shown * (rows.rowHeight + rows.rowGap) +
                                rows.rowHeight / 2);
    }
    static int32_t firstRow(uint16_t list) {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
        return l && l->rowCount() > 0 ? l->rowData(0) : 0;
    }
};

// One row per control of the help hook's table, each on the screen that shows it.
TEST_F(RightClickHelp, EachNamedControlShowsItsObjectsPopUp) {
    const Company* shown = getCurrentCompany();
    ASSERT_NE(shown, nullptr);
    struct Row {
        int32_t screen;
        int32_t tab; // side list tab to show first, -1 none
        uint16_t control;
        int32_t dy;                              // press this far into the control, -1 the middle
        std::function<int32_t(const Seen&)> got; // what the pop-up shows
        std::function<int32_t()> wanted;
    };
    const Row rows[] = {
        {kMainMapScreen, kStationTab, kStationList, 20, [](const Seen& s) { return s.popups.station; },
         [] { return firstRow(kStationList); }},
        {kMainMapScreen, kTrainTab, kTrainList, 20, [](const Seen& s) { return s.popups.train; },
         [] { return firstRow(kTrainList); }},
        {kMainMapScreen, kCompanyTab, kCompanyList, 20, [](const Seen& s) { return s.popups.company; },
         [] { return firstRow(kCompanyList); }},
        {kMainMapScreen, kPlayerTab, kPlayerList, 20, [](const Seen& s) { return s.popups.player; },
         [] { return firstRow(kPlayerList); }},
        {kPlayerDetailScreen, -1, 1005, -1, [](const Seen& s) { return s.popups.player; },
         [] { return g_shownPlayerId; }},
        {kCompanyDetailScreen, -1, 1619, -1, [](const Seen& s) { return s.popups.player; },
         [] { return int32_t(getShownCompany()->controllingPlayer); }},
        {kCompanyDetailScreen, -1, 1620, -1, [](const Seen& s) { return s.popups.manager; },
         [] { return getShownCompany()->manager; }},
        {kStockScreen, -1, 1908, -1, [](const Seen& s) { return s.popups.player; },
         [] { return g_stock.chosenPlayer; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control);
        g_shownCompanyId = int32_t(shown->id);
        setScreenMode(r.screen, 1);
        if (r.tab >= 0) showListPanelTab(r.tab, false);
        pass();
        ASSERT_EQ(g_screenMode, r.screen);
        const int32_t wanted = r.wanted();
        const Seen seen = rightPress(r.control, r.dy);
        if (wanted < 0 || (r.control != 1620 && wanted == 0)) {
            EXPECT_FALSE(seen.box) << "nothing to show";
            continue;
        }
        EXPECT_TRUE(seen.box);
        EXPECT_EQ(r.got(seen), wanted);
        EXPECT_EQ(openMessageBox(), nullptr) << "the release closed it";
    }
    // The map describes the cell under the pointer.
    setScreenMode(kMainMapScreen, 1);
    pass();
    const Seen map = rightPress(kMainMapSection);
    EXPECT_NE(map.text.find("x: "), std::string::npos) << map.text;
    // Bare ground names its terrain, as the paint tool names it, not its number.
    int32_t x = -1, y = -1;
    const size_t at = map.text.find("x: ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(map.text.c_str() + at, "x: %d}\n{[n1]y: %d", &x, &y), 2) << map.text;
    const MapCell* cell = cellAtChecked(x, y);
    ASSERT_NE(cell, nullptr);
    const std::string terrain =
        std::string(getText(2325)) + ": " + terrainTables().types[cellTerrainType(cell)].name;
    EXPECT_EQ(map.text.rfind(terrain + "\n", 0), 0u) << map.text;
}

// A company whose chairman has resigned says, where its pop-up names the chairman under the year, that
// it has none.
TEST_F(RightClickHelp, ACompanyWithoutAChairmanSaysSoInItsPopUp) {
    Company* own = getCurrentCompany();
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(resignationAllowed());
    postCommand(ResignChairmanCommand{.player = int8_t(g_localPlayerId), .company = int8_t(own->id)});
    pass();
    ASSERT_EQ(+own->controllingPlayer, 0u);
    setScreenMode(kMainMapScreen, 1);
    showListPanelTab(kCompanyTab, false);
    pass();
    const Seen seen = pressListRow(kCompanyList, int32_t(own->id));
    ASSERT_EQ(seen.popups.company, int32_t(own->id));
    const auto year = std::find(seen.lines.begin(), seen.lines.end(), std::to_string(g_gameState.date.year));
    ASSERT_NE(year, seen.lines.end()) << testing::PrintToString(seen.lines);
    ASSERT_NE(year + 1, seen.lines.end());
    EXPECT_EQ(year[1], "Nochairman") << testing::PrintToString(seen.lines);
}

// A train's pop-up shows its consist in the band between its title and its lines: a right press on the
// row of one of the company's trains, the kit's own pictures drawn, puts a picture of its engine and of
// each car there, each apart from the next (a tender has no picture of its own).
TEST_F(RightClickHelp, ATrainsPopUpShowsAPictureOfEachUnit) {
    const auto kinds = [](const Train* t) {
        std::vector<int32_t> k;
        for (uint32_t u = t->firstUnit; u && k.size() < 16; u = u == t->lastUnit ? 0 : getTrainCar(u)->behind)
            k.push_back(g_carTypes[size_t(getTrainCar(u)->carType)].kind);
        return k;
    };
    setScreenMode(kMainMapScreen, 1);
    showListPanelTab(kTrainTab, false);
    pass();
    const struct {
        std::vector<int32_t> units;
        size_t pictures;
    } trains[] = {
        {{kCarKindEngine, kCarKindTender, kCarKindCar}, 2},
        {{kCarKindEngine, kCarKindTender, kCarKindCar, kCarKindCar}, 3},
    };
    for (const auto& train : trains) {
        SCOPED_TRACE(train.pictures);
        int32_t id = 0;
        for (uint32_t t = g_trainTable->firstId(); t && !id; t = g_trainTable->nextId(t))
            if (getTrain(t)->owner == g_currentCompanyId && kinds(getTrain(t)) == train.units)
                id = int32_t(t);
        ASSERT_GT(id, 0) << "no such train of the company";
        const Seen seen = pressListRow(kTrainList, id);
        ASSERT_EQ(seen.popups.train, id);
        ASSERT_GT(seen.contentH, 52);
        // The columns of the band with anything but paper on them, in runs: one run a picture.
        size_t pictures = 0;
        bool inPicture = false;
        for (int32_t col = 0; col < seen.contentW; ++col) {
            bool ink = false;
            for (int32_t row = 30; row < 52 && !ink; ++row)
                ink = seen.content[size_t(row * seen.contentW + col)] != seen.paper;
            pictures += ink && !inPicture;
            inPicture = ink;
        }
        EXPECT_EQ(pictures, train.pictures);
    }
}

// A right press on the map where the player sees a building or a train opens that object's pop-up,
// measured as the player reads it (the idle hook measures every box a press opens): the view is first
// scrolled to bring the object to the map's middle, where the press is made.
TEST_F(RightClickHelp, ABuildingOrATrainOnTheMapShowsItsPopUp) {
    setScreenMode(kMainMapScreen, 1);
    pass();
    const Control* map = findControlInAnyWindow(kMainMapSection);
    ASSERT_NE(map, nullptr);
    const auto buildingInSight = []() -> int32_t {
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id))
            if (const Building* b = getBuilding(id);
                !b->deleted && census::pickedAtMiddle({kPickBuilding, id}, b->box[0], b->box[1]))
                return int32_t(id);
        return 0;
    };
    // A train whose engine the map shows clear of the station's buildings.
    const auto trainInSight = []() -> int32_t {
        for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
            if (const TrainUnit* engine = getTrainCar(getTrain(id)->firstUnit);
                engine->onMap && census::pickedAtMiddle({kPickTrain, id}, engine->x, engine->y))
                return int32_t(id);
        return 0;
    };
    struct Row {
        const char* object;
        std::function<int32_t()> inSight;
        std::function<bool(const Seen&, int32_t)> shows;
    };
    const Row rows[] = {
        // A train's engine shows its car type.
        {"train", trainInSight,
         [](const Seen& s, int32_t id) {
             return s.carRow == getTrainCar(getTrain(uint32_t(id))->firstUnit)->carType;
         }},
        // A station's building shows its station's pop-up.
        {"building", buildingInSight,
         [](const Seen& s, int32_t id) { return s.popups.building == id || s.popups.station > 0; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.object);
        pass(30); // the first passes set a train's cars behind its engine on the track
        const int32_t id = r.inSight();
        ASSERT_GT(id, 0) << "none the map shows";
        const Seen seen =
            rightPressAt(map->screenX() + map->rec.width / 2, map->screenY() + map->rec.height / 2);
        EXPECT_TRUE(seen.box);
        EXPECT_TRUE(r.shows(seen, id)) << seen.text;
        EXPECT_EQ(seen.text.find("x: "), std::string::npos)
            << "the object's, not the ground's: " << seen.text;
    }
}

// A control's help topic "kind value" opens the pop-up of its kind: 1 a station, 2 a train, 3 a
// company, 4 a player, 5 a unit's car type, 6 a car type, 7 the car type in use this year for a cargo,
// 8 a territory; an unknown kind leaves the topic to the default help.
TEST_F(RightClickHelp, HelpTopicsOpenThePopUpOfTheirKind) {
    const int32_t station = firstRow(kStationList);
    showListPanelTab(kTrainTab, false);
    const int32_t trainId = firstRow(kTrainList);
    ASSERT_GT(station, 0);
    ASSERT_GT(trainId, 0);
    const Train* train = getTrain(uint32_t(trainId));
    const int32_t unitType = getTrainCar(train->firstUnit)->carType;
    const int32_t passengers = 0;
    Control* target = findControlInAnyWindow(kDateDisplay);
    ASSERT_NE(target, nullptr);
    struct Row {
        int kind;
        int32_t value;
        std::function<int32_t(const Seen&)> got;
        int32_t wanted;
    };
    const Row rows[] = {
        {1, station, [](const Seen& s) { return s.popups.station; }, station},
        {2, trainId, [](const Seen& s) { return s.popups.train; }, trainId},
        {3, g_currentCompanyId, [](const Seen& s) { return s.popups.company; }, g_currentCompanyId},
        {4, g_localPlayerId, [](const Seen& s) { return s.popups.player; }, g_localPlayerId},
        {5, int32_t(train->firstUnit), [](const Seen& s) { return s.carRow; }, unitType},
        {6, unitType, [](const Seen& s) { return s.carRow; }, unitType},
        {7, passengers, [](const Seen& s) { return s.carRow; }, findEngineModel(passengers)},
        {8, 1, [](const Seen& s) { return s.text.find(territoryById(1)->name) != std::string::npos; }, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        target->helpTopic = std::to_string(r.kind) + " " + std::to_string(r.value);
        const Seen seen = rightPress(kDateDisplay);
        ASSERT_TRUE(seen.box);
        EXPECT_EQ(r.got(seen), r.wanted);
    }
    // Kind 7 takes the first car of the cargo whose years hold the current year.
    const CarType& inUse = g_carTypes[size_t(findEngineModel(passengers))];
    const int32_t cargo = inUse.cargo, first = inUse.firstYear, last = inUse.lastYear,
                  year = g_gameState.date.year;
    EXPECT_EQ(cargo, passengers);
    EXPECT_LE(first, year);
    EXPECT_GE(last, year);
    EXPECT_EQ(findEngineModel(1000), 0) << "no car carries it: row 0";
    target->helpTopic = "9 1";
    const Seen other = rightPress(kDateDisplay);
    EXPECT_EQ(other.text, "9 1") << "the default help shows the topic";
}

// KITTERR, whose territories sell their rights one by one, chosen on the set-up screen and started; the
// book of the player's company turned to its territory tab. A right press over a territory on the book's
// map opens that territory's pop-up.
class BookTerritoryHelp : public RightClickHelp {
  protected:
    void SetUp() override { MainScreenTest::SetUp(); }
    void startKitterr() {
        startAtSetUpScreen();
        static bool chosen = false;
        chosen = false;
        g_engineHooks.idle = [] {
            plat::advanceFakeTime(10);
            if (!chosen && g_modalDepth > 0 && clickSetupChooserRow("KITTERR")) chosen = true;
            answerMessageBoxes();
        };
        click(770, 710); // single player
        click(620, 488); // a new game
        clickControl(kSetupChooseMap);
        ASSERT_TRUE(chosen);
        click(930, 630); // start
        ASSERT_EQ(g_screenMode, kMainMapScreenMode);
        ASSERT_NE(localPlayerCompanyId(), 0u);
    }
    // The book of the company turned to its territory tab, and a right press over territory 1 on its map.
    static Seen pressOverTerritoryOne(uint32_t company) {
        g_shownCompanyId = int32_t(company);
        setScreenMode(kCompanyDetailScreen, 1);
        pass();
        clickControl(kBookFirstTab + 3);
        const Control* map = findControlInAnyWindow(kBookTerritoryMap);
        EXPECT_NE(map, nullptr);
        if (!map) return {};
        // A point of the map where the book shows territory 1.
        int32_t x = -1, y = -1;
        for (int32_t py = map->screenY(); py < map->screenY() + map->rec.height && x < 0; py += 2)
            for (int32_t px = map->screenX(); px < map->screenX() + map->rec.width && x < 0; px += 2)
                if (territoryUnderBookMap(px, py) == 1) x = px, y = py;
        EXPECT_GE(x, 0) << "territory 1 is not on the map";
        g_engineHooks.idle = recordFirstBox;
        return rightPressAt(x, y);
    }
    // A line the box drew, as its lines are kept (without spaces).
    static bool shown(const Seen& seen, const std::string& line) {
        std::string packed;
        for (char c : line)
            if (c != ' ') packed += c;
        return std::find(seen.lines.begin(), seen.lines.end(), packed) != seen.lines.end();
    }
};

// Its name, and each right under its own name, none held yet.
TEST_F(BookTerritoryHelp, ATerritoryOnTheBooksMapShowsItsRights) {
    startKitterr();
    ASSERT_FALSE(HasFatalFailure());
    const Seen seen = pressOverTerritoryOne(localPlayerCompanyId());
    ASSERT_TRUE(seen.box);
    const std::string lines = testing::PrintToString(seen.lines);
    EXPECT_TRUE(shown(seen, territoryById(1)->name)) << lines;
    for (int32_t right = 0; right < 4; ++right)
        EXPECT_TRUE(shown(seen, std::string(getText(2452 + right)) + ":" + getText(453))) << right << lines;
    EXPECT_EQ(openMessageBox(), nullptr) << "the release closed it";
}

// A player who has left the chair has no company: the pop-up over the book of the company he chaired
// gives the territory's name and rights, and neither a goodwill level nor prices, which are a
// company's.
TEST_F(BookTerritoryHelp, APlayerWithoutACompanyReadsNoGoodwillAndNoPrices) {
    startKitterr();
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t chaired = localPlayerCompanyId();
    ASSERT_TRUE(resignationAllowed());
    postCommand(ResignChairmanCommand{.player = int8_t(g_localPlayerId), .company = int8_t(chaired)});
    pass();
    ASSERT_EQ(localPlayerCompanyId(), 0u);
    const Seen seen = pressOverTerritoryOne(chaired);
    ASSERT_TRUE(seen.box);
    const std::string lines = testing::PrintToString(seen.lines);
    EXPECT_TRUE(shown(seen, territoryById(1)->name)) << lines;
    for (int32_t right = 0; right < 4; ++right)
        EXPECT_TRUE(shown(seen, std::string(getText(2452 + right)) + ":" + getText(453))) << right << lines;
    for (const std::string& line : seen.lines) {
        EXPECT_EQ(line.find(getText(2352)), std::string::npos) << "a goodwill line: " << lines;
        EXPECT_EQ(line.find(getText(2489)), std::string::npos) << lines;
        EXPECT_EQ(line.find("$0"), std::string::npos) << lines;
    }
}

// The screen's pixels under a control.
std::vector<uint8_t> pixelsUnder(const Control* c) {
    std::vector<uint8_t> p;
    const size_t bpp = g_backBuffer.bytesPerPixel();
    for (int32_t y = c->screenY(); y < c->screenY() + c->rec.height; ++y) {
        const uint8_t* row = g_backBuffer.pixels + size_t(y) * g_backBuffer.stride();
        p.insert(p.end(), row + size_t(c->screenX()) * bpp, row + size_t(c->screenX() + c->rec.width) * bpp);
    }
    return p;
}

// What the screen showed under some controls while an open box stood over the screen, and the box's place.
struct AroundTheBox {
    std::vector<const Control*> controls;
    std::vector<std::vector<uint8_t>> seen;
    ScreenRect box{};
    int32_t redraws = 0; // of the controls' place while the box was open
    bool pending = false;
    int32_t polls = 0; // a box never drawn again is let go unlooked after many
};
AroundTheBox g_around;

bool waitsToBeDrawn(const ScreenRect& r) {
    for (const ScreenRect& d : dirtyRects())
        if (d.left <= r.right && r.left <= d.right && d.top <= r.bottom && r.top <= d.bottom) return true;
    return false;
}

// Looks once the place of the controls has been drawn again while the box stays open (the game runs
// behind it: the first draw shows the box, a later one comes with the game's own), then lets the button go.
void lookAroundTheBox() {
    plat::advanceFakeTime(10);
    keepUiAlive();
    AroundTheBox& a = g_around;
    const Window* open = openMessageBox();
    if (!open || !a.seen.empty() || isScreenUpdating()) return;
    bool pending = false;
    for (const Control* c : a.controls)
        pending |= waitsToBeDrawn(
            {c->screenX(), c->screenY(), c->screenX() + c->rec.width - 1, c->screenY() + c->rec.height - 1});
    const bool giveUp = ++a.polls == 5000;
    if ((pending || a.pending) && !giveUp) {
        a.redraws += a.pending && !pending;
        a.pending = pending;
        return;
    }
    if (a.redraws < 2 && !giveUp) return;
    a.box = {open->x, open->y, open->x + open->w - 1, open->y + open->h - 1};
    if (!giveUp)
        for (const Control* c : a.controls)
            a.seen.push_back(pixelsUnder(c));
    plat::postMessage({plat::WM_RBUTTONUP, 0, plat::packPoint(open->x - 10, open->y - 10), -1});
}

// A train row's pop-up, a help box shorter than its layout, leaves what stands below it drawn: the side
// list's tabs and the first row's run-setting button look as they did before it opened.
TEST_F(RightClickHelp, APopUpLeavesTheListBelowItDrawn) {
    clickControl(kTrainTabButton);
    ASSERT_EQ(g_listPanelTab, kTrainTab);
    const auto* list = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kTrainList));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->rowCount(), 0);
    g_around = {};
    for (uint32_t id : {uint32_t(kStationTabButton), uint32_t(kTrainTabButton), uint32_t(kCompanyTabButton),
                        uint32_t(kPlayerTabButton), uint32_t(kRunSettingButtonBase + list->topRow)})
        if (const Control* c = findControlInAnyWindow(id); c && c->isShown()) g_around.controls.push_back(c);
    ASSERT_EQ(g_around.controls.size(), 5u) << "four tabs and the row's button";
    // The pointer on the row first, so that no button is drawn hovered in the look before.
    const intptr_t row = plat::packPoint(list->screenX() + list->rec.width / 2, list->screenY() + 20);
    plat::postMessage({plat::WM_MOUSEMOVE, 0, row, -1});
    pass();
    std::vector<std::vector<uint8_t>> before;
    for (const Control* c : g_around.controls)
        before.push_back(pixelsUnder(c));
    g_engineHooks.idle = lookAroundTheBox;
    plat::postMessage({plat::WM_RBUTTONDOWN, 2, row, -1});
    pass();
    EXPECT_EQ(openMessageBox(), nullptr) << "the release closed it";
    ASSERT_EQ(g_around.seen.size(), before.size()) << "the pop-up was drawn";
    const ScreenRect& box = g_around.box;
    for (size_t i = 0; i < before.size(); ++i) {
        const Control* c = g_around.controls[i];
        SCOPED_TRACE(c->rec.id);
        ASSERT_GT(c->screenY(), box.bottom) << "below the box";
        EXPECT_TRUE(g_around.seen[i] == before[i]) << "drawn as before the pop-up";
    }
}

} // namespace
