// The main screen's keys and toolbar as a player meets them, each box's text recorded: the test keys
// on a train, the city search, the overview keys, the tools a company or its cash must allow; and the
// campaign screen giving back what it took.
#include "game/screens/main_screen_fixture.h"

#include "economy/economy_records.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/shared_images.h"
#include "railway/railway_records.h"
#include "screens/main_screen.h"
#include "screens/screen_switch.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/map_section.h"
#include "ui/window_manager.h"
#include "world/messages.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_screens.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

class MainScreenPlay : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        g_engineHooks.idle = answerMessageBoxes;
        g_boxTexts.clear();
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        MainScreenTest::TearDown();
    }
    static void key(uint32_t code, bool control) {
        UiEvent e{};
        e.type = EV_KEY_DOWN;
        e.p2 = e.p3 = code;
        e.p4 = control ? MOD_CTRL : 0;
        pushInputEvent(e);
    }
    static void clickId(uint16_t id) {
        const Control* c = findControlInAnyWindow(id);
        ASSERT_NE(c, nullptr) << id;
        click(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    }
    static std::vector<std::string> texts(std::initializer_list<int> numbers) {
        std::vector<std::string> out;
        for (int n : numbers)
            out.push_back(getText(n));
        return out;
    }
    static const City* firstOrdinaryCity() {
        for (uint32_t id = 1; id < g_cityTable->capacity; ++id)
            if (isLiveRecord(g_cityTable, id) && getCity(id)->kind == 0) return getCity(id);
        return nullptr;
    }
};

// The test keys need a current train (text 2342); the city search asks with text 2866 and says 2867
// when no city's name begins with the typed text.
TEST_F(MainScreenPlay, TestKeysAndTheCitySearch) {
    const City* city = firstOrdinaryCity();
    ASSERT_NE(city, nullptr);
    const std::string prefix(city->name, 3);
    struct Row {
        const char* name;
        uint32_t code;
        std::string typed; // for the search
        std::vector<std::string> boxes;
    };
    const Row rows[] = {
        {"Ctrl+B", 'B', "", texts({2342})},
        {"Ctrl+C", 'C', "", texts({2342})},
        {"Ctrl+R", 'R', "", texts({2342})},
        {"Ctrl+T", 'T', "", texts({2342})},
        {"Ctrl+F, a city's first letters", 'F', prefix, texts({2866})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g_selectedTrainId = 0;
        g_boxTexts.clear();
        key(r.code, true);
        if (!r.typed.empty()) type(r.typed);
        pass();
        EXPECT_EQ(g_boxTexts, r.boxes);
    }
    // The search found the city: it stands in the middle of the main view.
    MapView* view = findMainMapView();
    ASSERT_NE(view, nullptr);
    int32_t cx = -1, cy = -1;
    ASSERT_TRUE(screenToCell(view, view->width / 2, view->height / 2, &cx, &cy, false));
    EXPECT_LE(std::abs(cx - city->x) + std::abs(cy - city->y), 3);
    // The box starts with the last search: a name no city begins with follows it.
    g_boxTexts.clear();
    key('F', true);
    type("qqxq");
    pass();
    EXPECT_EQ(g_boxTexts, texts({2866, 2867}));
}

// A test key starts its incident only on a train in service: on a broken-down train a second key, of
// any incident, leaves the train, its owner's goodwill and the messages as they were.
TEST_F(MainScreenPlay, TestKeysLeaveATrainOutOfServiceAsItIs) {
    clickControl(kTrainTabButton);
    clickShownRow(kTrainList, 0, 1); // the company's first train becomes the current one
    ASSERT_GT(g_selectedTrainId, 0);
    const Train* train = getTrain(uint32_t(g_selectedTrainId));
    const CompanyRecord* owner = getCompanyRecord(uint32_t(train->owner));
    key('B', true);
    pass();
    ASSERT_EQ(+train->brokenDown, 1);
    struct Seen {
        uint8_t brokenDown, crashed, robbed;
        uint32_t incidentEnd;
        int32_t goodwill, messages;
        decltype(CompanyRecord::territories) territories;
        bool operator==(const Seen& o) const {
            return brokenDown == o.brokenDown && crashed == o.crashed && robbed == o.robbed &&
                   incidentEnd == o.incidentEnd && goodwill == o.goodwill && messages == o.messages &&
                   std::memcmp(territories, o.territories, sizeof territories) == 0;
        }
    };
    const auto seen = [&] {
        Seen s{train->brokenDown,
               train->crashed,
               train->robbed,
               train->incidentEnd,
               owner->baseGoodwill,
               g_messageList.count,
               {}};
        std::memcpy(s.territories, owner->territories, sizeof s.territories);
        return s;
    };
    const Seen broken = seen();
    for (const uint32_t code : {'B', 'C', 'R'}) {
        key(code, true);
        pass();
        EXPECT_TRUE(seen() == broken) << "Ctrl+" << char(code);
    }
}

// The overview keys: a kind's key presses the overview button with that kind, another kind's key
// switches the kind, the same key again releases it to the select tool; 0 is kind 4, 6 to 9 kinds 0 to 3.
TEST_F(MainScreenPlay, OverviewKeysPressSwitchAndReleaseTheOverview) {
    const auto pressed = [] {
        const Control* c = findControlInAnyWindow(kOverviewButton);
        return c && (c->state & 0x20);
    };
    struct Row {
        uint32_t code;
        int32_t tool, kind;
        bool pressed;
    };
    const Row rows[] = {{'6', ToolOverview, 0, true},
                        {'9', ToolOverview, 3, true},
                        {'0', ToolOverview, 4, true},
                        {'0', ToolSelect, 4, false},
                        {'7', ToolOverview, 1, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(char(r.code));
        key(r.code, false);
        pass();
        EXPECT_EQ(g_mapTool.currentTool, r.tool);
        EXPECT_EQ(g_mainScreen.overviewKindShown, r.kind);
        EXPECT_EQ(pressed(), r.pressed);
    }
}

// A tool that needs a company, or a company with money, says so (texts 337 to 341), keeps the select
// tool and releases its button.
TEST_F(MainScreenPlay, ToolsRefusedWithoutACompanyOrItsCash) {
    Company* own = getCurrentCompany();
    ASSERT_NE(own, nullptr);
    const uint32_t ownId = own->id;
    const double cash = Company::balanceItem(own, 0);
    struct Row {
        const char* name;
        bool company, money;
        uint16_t button;
        int text;
    };
    const Row rows[] = {
        {"track, no company", false, true, kTrackButton, 337},
        {"bulldoze, no company", false, true, kBulldozeButton, 339},
        {"station, no company", false, true, kStationButton, 340},
        {"track, no money", true, false, kTrackButton, 338},
        {"station, no money", true, false, kStationButton, 341},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setCurrentCompany(r.company ? ownId : 0);
        Company::moveCash(own, kCashItem, (r.money ? cash : -1.0) - Company::balanceItem(own, 0));
        g_boxTexts.clear();
        clickId(r.button);
        pass();
        EXPECT_EQ(g_boxTexts, texts({r.text}));
        EXPECT_EQ(g_mapTool.currentTool, ToolSelect);
        EXPECT_FALSE(findControlInAnyWindow(r.button)->state & 0x20) << "released";
    }
    Company::moveCash(own, kCashItem, cash - Company::balanceItem(own, 0));
}

// Leaving the campaign screen gives back exactly the images and fonts it took, for each campaign set.
TEST_F(MainScreenPlay, LeavingTheCampaignGivesBackItsImagesAndFonts) {
    Font* fonts[2] = {loadFont(5), loadFont(8)};
    const int fontUses[2] = {resourceUseCount(fonts[0]), resourceUseCount(fonts[1])};
    const int32_t images[] = {45, 49, 46, 47, 14};
    int32_t uses[5];
    for (int i = 0; i < 5; ++i)
        uses[i] = sharedImageUses(images[i]);
    for (uint8_t set = 0; set < 4; ++set) {
        SCOPED_TRACE(int(set));
        g_gameOptions.campaignSet = set;
        setScreenMode(kCampaignScreen, 1);
        pass(1);
        EXPECT_EQ(sharedImageUses(set & 1 ? 49 : 45), uses[set & 1 ? 1 : 0] + 1);
        EXPECT_GT(resourceUseCount(fonts[0]), fontUses[0]);
        setScreenMode(kMainMapScreen, 1);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(sharedImageUses(images[i]), uses[i]) << images[i];
        EXPECT_EQ(resourceUseCount(fonts[0]), fontUses[0]);
        EXPECT_EQ(resourceUseCount(fonts[1]), fontUses[1]);
    }
    releaseResource(fonts[0]);
    releaseResource(fonts[1]);
}

} // namespace
