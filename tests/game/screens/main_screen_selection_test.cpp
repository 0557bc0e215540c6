// What the main screen's side list opens and shows, driven as a player drives it: rows double-clicked,
// the D key, the tab buttons.
#include "game/screens/main_screen_fixture.h"

#include "detail_windows/company_book.h"
#include "detail_windows/station_screens_ids.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "mapview/build_panels.h"
#include "mapview/main_window_ids.h"
#include "mapview/tool_overlay.h"
#include "railway/building_types.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/train_commands.h"
#include "screens/file_options.h"
#include "screens/info_panel.h"
#include "screens/screen_switch.h"
#include "screens/side_list.h"
#include "screens/status_area.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/text_control.h"
#include "ui/video_section.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/train_sides.h"
#include "world/world.h"

#include <functional>

namespace {

class MainScreenRows : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
    }
    static void pressKey(uint32_t key) {
        UiEvent e{};
        e.type = EV_KEY_DOWN;
        e.p2 = key;
        e.p3 = key;
        pushInputEvent(e);
        pass();
    }
    static int32_t rowDataOf(uint16_t list, int32_t row) {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
        return l && row < int32_t(l->rowDataWords.size()) ? l->rowDataWords[size_t(row)] : 0;
    }
    static int32_t rowOf(uint16_t list, int32_t data) {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
        return l ? l->findRow(data) : -1;
    }
    // A roster player who is not the local one.
    static int32_t otherPlayer() {
        for (int32_t n = 0; n < getPlayerCount(); ++n)
            if (int32_t(getRosterPlayer(n)->id) != g_localPlayerId) return int32_t(getRosterPlayer(n)->id);
        return 0;
    }
};

// Opening a player's row, by a double click or by the D key, shows that player, not the local one;
// a company's row likewise shows its company.
TEST_F(MainScreenRows, OpeningARowShowsThatRowsObject) {
    const int32_t other = otherPlayer();
    ASSERT_GT(other, 0) << "the kit map has a second player";
    struct Case {
        bool byKey;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.byKey ? "D key" : "double click");
        plat::advanceFakeTime(1000); // no click of the last case makes this one's a double click
        g_shownPlayerId = g_localPlayerId;
        clickControl(kPlayerTabButton);
        ASSERT_EQ(g_listPanelTab, kPlayerTab);
        const int32_t row = rowOf(kPlayerList, other);
        ASSERT_GE(row, 0);
        clickShownRow(kPlayerList, row, c.byKey ? 1 : 2);
        if (c.byKey) pressKey('D');
        ASSERT_EQ(g_screenMode, kPlayerDetailScreen);
        EXPECT_EQ(g_shownPlayerId, other);
        EXPECT_EQ(getShownPlayer(), getPlayer(uint32_t(other)));
        setScreenMode(kMainMapScreen, 1);
        pass();
    }
    // The company tab: the second company of the roster, as the row shows it.
    const Company* second = getRosterCompany(1);
    ASSERT_NE(second, nullptr);
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.byKey ? "D key" : "double click");
        plat::advanceFakeTime(1000);
        g_shownCompanyId = 0;
        clickControl(kCompanyTabButton);
        const int32_t row = rowOf(kCompanyList, int32_t(second->id));
        ASSERT_GE(row, 0);
        clickShownRow(kCompanyList, row, c.byKey ? 1 : 2);
        if (c.byKey) pressKey('D');
        ASSERT_EQ(g_screenMode, kCompanyDetailScreen);
        EXPECT_EQ(g_shownCompanyId, int32_t(second->id));
        setScreenMode(kMainMapScreen, 1);
        pass();
    }
}

// Taking a tool shows its hint film in the info panel's selection view; the film's end gives the
// default panel back.
TEST_F(MainScreenRows, TheSelectionViewPlaysItsFilmAndGivesThePanelBack) {
    ASSERT_TRUE(g_options->centreOnSelection);
    clickControl(kTrackButton);
    ASSERT_EQ(g_infoPanel.shownMode, 1);
    auto* view = dynamic_cast<SmackSectionControl*>(findControlInAnyWindow(kSelectionView));
    ASSERT_NE(view, nullptr) << "a video section";
    EXPECT_GT(view->videoNumber, 0);
    EXPECT_NE(view->video, nullptr) << "its film plays";
    // The film steps on the loop's passes between game frames.
    for (int32_t i = 0; i < 600 && g_infoPanel.shownMode == 1; ++i) {
        plat::advanceFakeTime(100);
        pass(2);
    }
    EXPECT_EQ(g_infoPanel.shownMode, 0) << "the film's end gives the default panel back";
}

// The second restriction of a world, like the sandbox, leaves no money to show, gives the side list
// its restricted headers and locks the main screen's layout buttons.
TEST_F(MainScreenRows, TheSecondRestrictionActsAsTheSandboxDoes) {
    g_gameState.secondRestriction = 1;
    const auto* money = dynamic_cast<const TextControl*>(findControlInAnyWindow(kMoneyDisplay));
    ASSERT_NE(money, nullptr);
    clickControl(kMoneyDisplay);
    EXPECT_EQ(money->text, "") << "no money shown";
    clickControl(kTrainTabButton);
    const auto* header = dynamic_cast<const PictureControl*>(findControlInAnyWindow(kListHeader));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->image, listTabControls(kTrainTab).restrictedHeader);
    // The screen entered again locks group 354.
    setScreenMode(kTrainListScreen, 1);
    setScreenMode(kMainMapScreen, 1);
    EXPECT_FALSE(money->enable & 1) << "the locked group";
}

// With the world's detailed-time flag the date shows the day and, under it, the time of day, and
// has no help text; without it, month and year.
TEST_F(MainScreenRows, TheDateShowsTheTimeOfDayWhenDetailed) {
    const auto* date = dynamic_cast<const TextControl*>(findControlInAnyWindow(kDateDisplay));
    ASSERT_NE(date, nullptr);
    std::string plain, day;
    formatDate(plain, g_gameState.date, 1);
    EXPECT_EQ(date->text, plain);
    EXPECT_NE(date->helpText, "");
    g_gameState.detailedTime = 1;
    // The date is drawn again as the clock moves it on.
    for (int32_t i = 0; i < 2000 && date->text == plain; ++i) {
        plat::advanceFakeTime(1000);
        pass(1);
    }
    ASSERT_NE(date->text, plain) << "the date was drawn again";
    // The day's line, then the time of day at the moment the day turned (the clock has run on since).
    formatTimeOfDay(day, int32_t(g_gameState.startDate.year), 1, g_gameState.date, 3, 0);
    EXPECT_EQ(date->text.rfind(day + "\n[n1]", 0), 0u) << date->text;
    EXPECT_NE(date->text.find(':', day.size()), std::string::npos) << "a time of day: " << date->text;
    EXPECT_EQ(date->helpText, "");
}

// The frame that turns the month draws the new month's date before the boxes its pass brings open over
// the screen: a message for February never stands over "Jan".
TEST_F(MainScreenRows, TheFrameThatTurnsTheMonthShowsItsDate) {
    const auto* date = dynamic_cast<const TextControl*>(findControlInAnyWindow(kDateDisplay));
    ASSERT_NE(date, nullptr);
    // To the month's last hours (a month has 28 days), then frame by frame.
    const GameDate& now = g_gameState.date;
    advanceGameClock(uint32_t((28 - now.day) * 1440 + 1440 - (now.hour * 60 + now.minute) - 180));
    const uint32_t month = now.month;
    for (int32_t i = 0; i < 5000 && now.month == month; ++i) {
        plat::advanceFakeTime(20);
        pass(1);
    }
    ASSERT_NE(+now.month, +month) << "the month never turned";
    std::string shown;
    formatDate(shown, g_gameState.date, 1);
    EXPECT_EQ(date->text, shown);
}

// A train heading for a point of the map names it by text 3325 and the stop's number in its row.
TEST_F(MainScreenRows, ATrainRowNamesAMapPointStopByItsNumber) {
    uint32_t trainId = 0;
    for (uint32_t id = 1; id < g_trainTable->capacity && !trainId; ++id)
        if (isLiveRecord(g_trainTable, id) && getTrain(id)->owner == g_currentCompanyId) trainId = id;
    ASSERT_GT(trainId, 0u);
    const Train* train = getTrain(trainId);
    const int32_t at = int32_t(trainStops(train).size());
    // A point of the map with track: the first stop's station.
    const Station* s = getStation(trainStops(train)[0].station);
    postCommand(InsertStopCommand{.train = uint16_t(trainId),
                                  .position = uint8_t(at),
                                  .flags = uint16_t(1 | (int32_t(s->x) << 1)),
                                  .cellY = uint16_t(s->y)});
    pass();
    runQueuedCommands();
    ASSERT_EQ(int32_t(trainStops(train).size()), at + 1) << "the map point was added";
    postCommand(SetNextStopCommand{.train = uint16_t(trainId), .stop = uint8_t(at)});
    pass();
    runQueuedCommands();
    ASSERT_EQ(int32_t(train->nextStop), at);
    const std::string line = trainRowStatusLine(train, 0);
    EXPECT_EQ(line.rfind("1) " + formatMessage("%1 %2", getText(3325), std::to_string(at + 1).c_str()), 0),
              0u)
        << line;
}

// Opening a build panel takes the narrow side list back: the wide one would lie over the panel and
// the turn and zoom buttons.
TEST_F(MainScreenRows, OpeningABuildPanelNarrowsTheSideList) {
    clickControl(kSidePanelButton);
    ASSERT_EQ(g_sideList.mainPanelMode, 1);
    clickControl(kTrackButton);
    ASSERT_NE(buildPanelWindow(), nullptr) << "the track tool's panel";
    EXPECT_EQ(g_sideList.mainPanelMode, 0);
    const Control* narrow = findControlInAnyWindow(kStationList);
    ASSERT_NE(narrow, nullptr);
    EXPECT_GE(narrow->screenX(), 500) << "the narrow list beside the panel";
}

// Back on the map from a station's or a company's screen, the side list points at the object that screen
// showed last, not the row it was opened from: the station in the info panel, the company made current.
TEST_F(MainScreenRows, ReturningToTheMapPointsTheSideListAtTheLeftScreensObject) {
    clickControl(kStationTabButton);
    clickShownRow(kStationList, 0, 2);
    ASSERT_EQ(g_screenMode, kStationDetailScreen);
    const int32_t opened = g_selectedStationId;
    clickControl(kStationNext);
    const int32_t next = g_selectedStationId;
    ASSERT_NE(next, opened) << "the company has a second station";
    clickControl(kStationMainButton);
    ASSERT_EQ(g_screenMode, kMainMapScreen);
    EXPECT_EQ(g_listPanelTab, kStationTab);
    EXPECT_EQ(g_infoPanel.shownMode, 3);
    EXPECT_EQ(g_infoPanel.shownObject, next);
    const auto* stations = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kStationList));
    ASSERT_NE(stations, nullptr);
    EXPECT_EQ(stations->selectedRow, rowOf(kStationList, next));

    plat::advanceFakeTime(1000);
    clickControl(kCompanyTabButton);
    const Company* first = getRosterCompany(0);
    ASSERT_NE(first, nullptr);
    clickShownRow(kCompanyList, rowOf(kCompanyList, int32_t(first->id)), 2);
    ASSERT_EQ(g_screenMode, kCompanyDetailScreen);
    clickControl(kBookNextCompany);
    const int32_t shown = g_shownCompanyId;
    ASSERT_NE(shown, int32_t(first->id)) << "the book stepped to another company";
    clickControl(kBookMainMapButton);
    ASSERT_EQ(g_screenMode, kMainMapScreen);
    EXPECT_EQ(g_listPanelTab, kCompanyTab);
    EXPECT_EQ(g_sideList.listCompanyId, shown);
}

// Taking the station tool is what hint 6 waits for: it counts as shown.
TEST_F(MainScreenRows, TakingTheStationToolMarksItsHint) {
    g_options->hintsOn = 1;
    g_options->tutorialProgress[6] = 0;
    clickControl(kStationButton);
    ASSERT_EQ(g_mapTool.currentTool, ToolStation);
    EXPECT_EQ(+g_options->tutorialProgress[6], 1);
}

// The tutorial starts only in a game started new from a map: the start marks the game so, a loaded saved
// game is not.
TEST_F(MainScreenRows, ANewGameFromAMapIsMarkedSoAndALoadedOneIsNot) {
    EXPECT_EQ(+g_gameState.startedFromMap, 1);
    ASSERT_TRUE(g_gameFileHooks.saveGame("FROMMAP", false));
    ASSERT_TRUE(g_gameFileHooks.loadGame("FROMMAP", 0));
    EXPECT_EQ(+g_gameState.startedFromMap, 0);
}

// What a company builds and loses reaches the side list at the frame, on the tab the player has open:
// a station built or a train bought gets its row, a station demolished, a train sold or lost in a crash
// loses it; a rival's station adds none. The company's other rows stay as they were, and the info panel
// that showed the lost train lets it go.
TEST_F(MainScreenRows, TheStationAndTrainTabsFollowWhatTheCompanyBuildsAndLoses) {
    const int32_t own = g_currentCompanyId;
    int32_t rival = 0;
    for (uint32_t id = g_companyTable->firstId(); id && !rival; id = g_companyTable->nextId(id))
        if (int32_t(id) != own && getCompany(id)->active) rival = int32_t(id);
    ASSERT_GT(rival, 0) << "the kit map has a rival company";
    const auto idsOf = [](RecordTable* table) {
        std::vector<int32_t> ids;
        for (uint32_t id = table->firstId(); id; id = table->nextId(id))
            ids.push_back(int32_t(id));
        return ids;
    };
    // The record a command added to the table (ids are reused), or 0.
    const auto added = [&](RecordTable* table, const std::vector<int32_t>& before) {
        for (int32_t id : idsOf(table))
            if (std::find(before.begin(), before.end(), id) == before.end()) return id;
        return 0;
    };
    // The first place of the map where a small station fits for the company, placed by its command.
    const auto placeStation = [&](int32_t company) {
        const int32_t row = stationTypeRow(0, 0);
        for (int32_t y = 4; y < g_mapHeight - 4; ++y)
            for (int32_t x = 4; x < g_mapWidth - 4; ++x)
                if (canPlaceBuildingByCommand(x, y, row, uint32_t(company))) {
                    const std::vector<int32_t> before = idsOf(g_stationTable);
                    postCommand(PlaceBuildingCommand{.company = int8_t(company),
                                                     .x = int16_t(x),
                                                     .y = int16_t(y),
                                                     .buildingType = uint8_t(row),
                                                     .artStyle = 0xFF});
                    pass(1);
                    return added(g_stationTable, before);
                }
        return 0;
    };
    const auto gone = [](RecordTable* table, int32_t id) {
        return !isLiveRecord(table, uint32_t(id)) ||
               (table == g_stationTable && getStation(uint32_t(id))->deleted);
    };
    int32_t station = 0, train = 0;
    struct Case {
        const char* what;
        uint16_t tab, list;
        std::function<int32_t()> act; // the station or train it concerns, 0 when the world refused
        bool listed;
    };
    const Case cases[] = {
        {"own station built", kStationTabButton, kStationList, [&] { return station = placeStation(own); },
         true},
        {"own station demolished", kStationTabButton, kStationList,
         [&] {
             const Building* b = getBuilding(getStation(uint32_t(station))->building);
             postCommand(BulldozeCommand{
                 .company = int8_t(own), .x = int16_t(b->box[0]), .y = int16_t(b->box[1]), .radius = 0});
             pass(1);
             return gone(g_stationTable, station) ? station : 0;
         },
         false},
        {"rival's station built", kStationTabButton, kStationList, [&] { return placeStation(rival); },
         false},
        {"own train bought", kTrainTabButton, kTrainList,
         [&] {
             int32_t engine = 0;
             while (engine < kEngineTypes && !isEngineTypeAvailable(engine, uint32_t(own)))
                 ++engine;
             const std::vector<int32_t> before = idsOf(g_trainTable);
             postCommand(BuyTrainCommand{.company = int8_t(own), .engineType = uint8_t(engine)});
             pass(1);
             return train = added(g_trainTable, before);
         },
         true},
        {"own train sold", kTrainTabButton, kTrainList,
         [&] {
             postCommand(DeleteTrainCommand{.train = uint16_t(train)});
             pass(1);
             return gone(g_trainTable, train) ? train : 0;
         },
         false},
        {"own train lost in a crash", kTrainTabButton, kTrainList,
         [&] {
             const int32_t lost = rowDataOf(kTrainList, 0);
             Train* t = getTrain(uint32_t(lost));
             Train::crash(t, true);
             // The player looks at the wreck: chosen in the list, the info panel shows it.
             clickShownRow(kTrainList, 0, 1);
             EXPECT_EQ(g_infoPanel.shownMode, 2);
             t->incidentEnd = g_gameState.minuteCounter; // the wreck cleared at once
             advanceGameClock(60);
             pass(1);
             EXPECT_NE(g_infoPanel.shownMode, 2) << "the info panel let it go";
             return gone(g_trainTable, lost) ? lost : 0;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player comes back from the screen the last case opened and picks the tab.
        if (g_screenMode != kMainMapScreenMode) setScreenMode(kMainMapScreenMode, 1);
        clickControl(c.tab);
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(c.list));
        ASSERT_NE(l, nullptr);
        std::vector<int32_t> others = l->rowDataWords;
        const int32_t id = c.act();
        ASSERT_GT(id, 0) << "done in the world";
        std::erase(others, id);
        std::vector<int32_t> shown = l->rowDataWords;
        EXPECT_EQ(std::find(shown.begin(), shown.end(), id) != shown.end(), c.listed);
        std::erase(shown, id);
        EXPECT_EQ(shown, others);
    }
}

// A train row's run-setting button, pressed round the four settings, shows each setting it gave by its
// own name and picture once the command has run: its words, a line break, then how to change it.
TEST_F(MainScreenRows, ATrainRowsButtonShowsTheRunSettingItGave) {
    struct Case {
        int32_t setting;
        const char* words;
    };
    // A new train's setting, then each press's.
    static constexpr Case kCases[] = {
        {2, "Normal priority"}, {3, "High priority"},   {0, "Stopped"},
        {1, "Low priority"},    {2, "Normal priority"},
    };
    clickControl(kTrainTabButton);
    const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kTrainList));
    ASSERT_TRUE(l && !l->rowDataWords.empty());
    const Train* train = getTrain(uint32_t(l->rowDataWords.front()));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.words);
        if (i > 0) {
            clickControl(kRunSettingButtonBase);
            pass(1);
        }
        ASSERT_EQ(+train->runSetting, c.setting) << (i ? "the press stepped the setting" : "a new train");
        const auto* button =
            dynamic_cast<const ButtonControl*>(findControlInAnyWindow(kRunSettingButtonBase));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->normalImage, c.setting + 2);
        EXPECT_EQ(button->helpText, std::string(c.words) + "\n" + getText(185));
    }
    // The pointer brought onto the button: the help line shows its help, both lines inside the line's box.
    const Control* button = findControlInAnyWindow(kRunSettingButtonBase);
    ASSERT_NE(button, nullptr);
    for (const auto& [x, y] :
         {std::pair{300, 300}, std::pair{button->screenX() + 8, button->screenY() + 8}}) {
        const auto [px, py] = pointedAt(x, y);
        plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(px, py), -1});
        pass(1);
    }
    const auto* line = dynamic_cast<const TextControl*>(findControlInAnyWindow(kMainHelpLine));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Normal priority\n" + std::string(getText(185)));
    EXPECT_LE(Font::textHeight(static_cast<Font*>(line->font), line->text.c_str(), line->rec.width, nullptr),
              line->rec.height);
}

} // namespace
