// The side list's station and train tabs follow property that changes hands: a company the player's
// company takes over, a station a scenario event takes away.
#include "game/screens/main_screen_fixture.h"

#include "economy/company_proposals.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "mapview/main_window_ids.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/list_box.h"
#include "world/event_records.h"
#include "world/world.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SideListOwners : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
    }
    static void showTab(uint16_t button) {
        const Control* c = findControlInAnyWindow(button);
        ASSERT_NE(c, nullptr) << button;
        click(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    }
    static std::vector<int32_t> rows(uint16_t list) {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
        std::vector<int32_t> data = l ? l->rowDataWords : std::vector<int32_t>{};
        std::sort(data.begin(), data.end());
        return data;
    }
    // The live stations and trains a company owns, by id.
    static std::vector<int32_t> stationsOf(uint32_t company) {
        std::vector<int32_t> ids;
        for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
            if (!getStation(id)->deleted && getStation(id)->owner == company) ids.push_back(int32_t(id));
        return ids;
    }
    static std::vector<int32_t> trainsOf(uint32_t company) {
        std::vector<int32_t> ids;
        for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
            if (uint32_t(getTrain(id)->owner) == company) ids.push_back(int32_t(id));
        return ids;
    }
    // A scenario event of the month's end whose loop is the company in one territory.
    static void addMonthEndEvent(uint32_t company, uint32_t territory, int effect) {
        EventRecord e;
        EventTexts texts;
        EventRecord::init(&e, &texts);
        e.trigger = 2;
        e.effects1[effect] = 1;
        const uint32_t id = g_eventTable->add(&e);
        const std::string condition =
            "CompanyId = " + std::to_string(company) + " AND TerritoryId = " + std::to_string(territory);
        std::string message;
        ASSERT_TRUE(EventRecord::compile(getEvent(id), &eventTexts(id), condition.c_str(), message))
            << message;
    }
};

// The player's company takes a rival over by its offer: at the frame after the vote the station and
// train tabs list what the rival owned beside the company's own. Then a scenario event takes the
// company's stations in one territory without demolishing them: they leave the station tab, standing
// on the map with no owner.
TEST_F(SideListOwners, TheTabsListWhatAMergerBringsAndLoseWhatAnEventTakes) {
    const uint32_t own = uint32_t(g_currentCompanyId);
    uint32_t rival = 0;
    for (uint32_t id = g_companyTable->firstId(); id && !rival; id = g_companyTable->nextId(id))
        if (id != own && getCompany(id)->active) rival = id;
    ASSERT_GT(rival, 0u) << "the kit map has a rival company";
    const std::vector<int32_t> theirStations = stationsOf(rival), theirTrains = trainsOf(rival);
    ASSERT_FALSE(theirStations.empty());
    ASSERT_FALSE(theirTrains.empty());

    showTab(kStationTabButton);
    showTab(kTrainTabButton);
    ASSERT_EQ(rows(kTrainList), trainsOf(own));
    // An offer far above any fair price: the rival's holders all vote for it.
    postCommand(
        ProposeToCompanyCommand{.company = uint8_t(own), .otherCompany = uint8_t(rival), .amount = 60000});
    pass(1);
    ASSERT_FALSE(getCompany(rival)->active) << "the rival was taken over";
    std::vector<int32_t> shown = rows(kTrainList);
    EXPECT_EQ(shown, trainsOf(own));
    for (int32_t id : theirTrains)
        EXPECT_TRUE(std::binary_search(shown.begin(), shown.end(), id)) << "train " << id;
    EXPECT_EQ(rows(kStationList), stationsOf(own)) << "filled behind its tab";
    showTab(kStationTabButton);
    shown = rows(kStationList);
    for (int32_t id : theirStations)
        EXPECT_TRUE(std::binary_search(shown.begin(), shown.end(), id)) << "station " << id;

    const int32_t taken = theirStations.front();
    const uint32_t territory = getStation(uint32_t(taken))->territory;
    addMonthEndEvent(own, territory, 58);
    const GameDate d = g_gameState.date;
    advanceGameClock(uint32_t((28 - d.day) * 1440 + (23 - d.hour) * 60 + (60 - d.minute)));
    pass(1);
    ASSERT_TRUE(isLiveRecord(g_stationTable, uint32_t(taken)));
    EXPECT_FALSE(getStation(uint32_t(taken))->deleted) << "still on the map";
    EXPECT_EQ(getStation(uint32_t(taken))->owner, 0u);
    shown = rows(kStationList);
    EXPECT_EQ(shown, stationsOf(own));
    EXPECT_FALSE(std::binary_search(shown.begin(), shown.end(), taken));
}

} // namespace
