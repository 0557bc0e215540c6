// The information pop-ups on KITBENCH as a player opens them: the building pop-up's rules, trading
// and editor controls, the text-only pop-ups, the car-type pop-up and its rule test.
#include "screens/info_popups.h"

#include "detail_windows/station_cargo_box.h"
#include "economy/company_ai.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/markup.h"
#include "engine/resource_cache.h"
#include "engine/timing.h"
#include "game/minimum_version.h"
#include "game/screens/main_screen_fixture.h"
#include "platform/clock.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "screens/car_type_popup.h"
#include "screens/message_box.h"
#include "screens/popup_text.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/check_box.h"
#include "ui/control_commands.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/net_session.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// Steps run one per pass of the open box's loop, each on the innermost box.
std::deque<std::function<void(Window*)>> g_steps;
// Fake milliseconds a pass of the box's loop takes. The clock moves where the loop hands its event to
// the default handler, once a pass: the idle work runs on every repaint too, so a clock moved there
// would move by however many repaints a pass makes.
uint32_t g_passMs = 10;
bool g_atLoopEnd = false;
UiEventHandler g_defaultHandler = nullptr;
uint32_t loopPass(UiEvent* ev) {
    plat::advanceFakeTime(g_passMs);
    g_atLoopEnd = true;
    return g_defaultHandler ? g_defaultHandler(ev) : 1;
}
void popupPass() {
    keepUiAlive();
    UiEvent waiting{};
    peekInputEvent(waiting);
    const bool loopEnd = g_atLoopEnd;
    g_atLoopEnd = false;
    if (!loopEnd || !openMessageBox() || g_steps.empty() || waiting.type != EV_NULL) return;
    auto step = std::move(g_steps.front());
    g_steps.pop_front();
    step(openMessageBox());
}
void push(uint32_t type, uint32_t p1 = 0) {
    UiEvent ev{};
    ev.type = type;
    ev.p1 = p1;
    pushInputEvent(ev);
}
// A pinned pop-up is a help box: the right button's release closes it; the others take Enter, its
// button pressed with the key and let go with it.
void closeHelp() {
    push(EV_RIGHT_UP);
}
void closeOk() {
    UiEvent ev{};
    ev.p2 = ev.p3 = 13;
    for (uint32_t type : {EV_KEY_DOWN, EV_KEY_UP}) {
        ev.type = type;
        pushInputEvent(ev);
    }
}

class InfoPopups : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        g_engineHooks.idle = popupPass;
        g_defaultHandler = g_screenHooks.defaultEventHandler;
        g_screenHooks.defaultEventHandler = loopPass;
        // The world stands still behind the boxes: the pop-ups, not the trains, are under test.
        g_gameState.speed = 0;
    }
    void TearDown() override {
        g_steps.clear();
        g_passMs = 10;
        g_netPlayerCount = 0;
        g_engineHooks.idle = keepUiAlive;
        g_screenHooks.defaultEventHandler = g_defaultHandler;
        g_atLoopEnd = false;
        MainScreenTest::TearDown();
    }
    // The player in the chair of the company the screens show.
    Company* seatPlayer() {
        Company* c = getCurrentCompany();
        if (c && getLocalPlayer()) Company::setControllingPlayer(c, uint32_t(g_localPlayerId));
        return c;
    }
    // The first live building that is an ownable industry, or a station building.
    static Building* firstBuilding(bool station) {
        for (int32_t n = 0; Building* b = getNthBuilding(n); ++n) {
            if (b->deleted) continue;
            if (station ? b->kind == 0 : (b->kind != 0 && kBuildingKinds[b->kind].flag)) return b;
        }
        return nullptr;
    }
    // Every rule of the kind in force all the time: `consuming` without a first cargo, the rest with one.
    static void setRules(int32_t kind, int32_t consuming, int32_t producing) {
        ProductionEntry& e = g_productionTable[currentEra()][kind];
        for (int32_t s = 0; s < 4; ++s) {
            ProductionSlot& r = e.slots[s];
            r = ProductionSlot{};
            r.firstYear = 0, r.lastYear = 9999;
            r.outputCargo = kNoCargoSlot;
            r.input[0].cargo = r.input[1].cargo = kNoCargoSlot;
            if (s >= consuming + producing) continue;
            r.input[0].cargo = 0;
            if (s >= consuming) r.outputCargo = 1;
        }
        g_gameState.cargoAvailable[0] = g_gameState.cargoAvailable[1] = 1;
    }
    static void allowTrade(bool on) { g_gameState.rules[kBuyIndustryRule] = on ? 1 : 0; }
};

TEST_F(InfoPopups, BuildingRulesSetTheHeightAndTradeItsButtons) {
    Building* b = firstBuilding(false);
    ASSERT_NE(b, nullptr);
    Company* own = seatPlayer();
    ASSERT_NE(own, nullptr);
    const struct {
        int32_t consuming, producing;
        bool trade;
        int32_t height;
    } cases[] = {
        {3, 1, false, 63 * 4 + 210}, {3, 1, true, 63 * 4 + 210 + 75},
        {0, 2, false, 63 * 2 + 167}, {2, 0, true, 63 * 2 + 167 + 75},
        {0, 0, false, 167},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.consuming) + "/" + std::to_string(c.producing));
        setRules(b->kind, c.consuming, c.producing);
        allowTrade(c.trade);
        const BuildingPopupLayout l = buildingPopupLayout(b, false, true);
        EXPECT_EQ(l.consuming, c.consuming);
        EXPECT_EQ(l.producing, c.producing);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.trade, c.trade);
    }
    // Unowned: buy; ours: sell; pinned or refused by the caller: neither.
    allowTrade(true);
    b->owner = 0;
    EXPECT_TRUE(buildingPopupLayout(b, false, true).buy);
    EXPECT_FALSE(buildingPopupLayout(b, true, true).buy);
    EXPECT_FALSE(buildingPopupLayout(b, false, false).trade);
    b->owner = uint16_t(own->id);
    EXPECT_TRUE(buildingPopupLayout(b, false, true).sell);
    EXPECT_FALSE(buildingPopupLayout(b, false, true).buy);
    b->owner = 0;
    // A rule whose years have passed is not counted.
    setRules(b->kind, 0, 1);
    g_productionTable[currentEra()][b->kind].slots[0].lastYear = int16_t(g_gameState.date.year - 1);
    EXPECT_EQ(buildingPopupLayout(b, false, true).producing, 0);
}

// With two seats nobody is held up: the box closes itself on the first pass after 8000 ms.
TEST_F(InfoPopups, BuildingBoxClosesItselfAfter8000MsWithTwoSeats) {
    Building* b = firstBuilding(false);
    ASSERT_NE(b, nullptr);
    g_netPlayerCount = 2;
    const uint32_t start = getTickMs();
    showBuildingInfo(-1, -1, b->id, false, "", true);
    EXPECT_EQ(getTickMs() - start, 8000u + g_passMs);
    EXPECT_EQ(openMessageBox(), nullptr);
}

// Alone, the box waits for its answer: a pass long past the time-out leaves it open, and Enter, as a
// player closes it, ends it.
TEST_F(InfoPopups, BuildingBoxAloneStaysTillAnswered) {
    Building* b = firstBuilding(false);
    ASSERT_NE(b, nullptr);
    g_netPlayerCount = 0;
    bool openAfterTimeout = false;
    g_steps.push_back([](Window*) { plat::advanceFakeTime(20000); });
    g_steps.push_back([&](Window* box) {
        openAfterTimeout = box == openMessageBox();
        closeOk();
    });
    const uint32_t start = getTickMs();
    showBuildingInfo(-1, -1, b->id, false, "", true);
    EXPECT_TRUE(openAfterTimeout);
    EXPECT_TRUE(g_steps.empty());
    EXPECT_GT(getTickMs() - start, 20000u);
    EXPECT_EQ(openMessageBox(), nullptr);
}

// Repainting an open building box builds no picture set or font again: what the drawer uses is held
// for the box's life, the shared sets too when the screen behind took them before they could load.
TEST_F(InfoPopups, RepaintingTheBuildingBoxDecodesNothingAgain) {
    Building* b = firstBuilding(false);
    ASSERT_NE(b, nullptr);
    setRules(b->kind, 1, 2);
    static int built;
    static void* (*realSets)(uint32_t);
    static void* (*realFonts)(uint32_t);
    realSets = g_resourceLoaders[kResourceImageSet].construct;
    realFonts = g_resourceLoaders[kResourceFont].construct;
    g_resourceLoaders[kResourceImageSet].construct = [](uint32_t hash) { return ++built, realSets(hash); };
    g_resourceLoaders[kResourceFont].construct = [](uint32_t hash) { return ++built, realFonts(hash); };
    int32_t repaints = 0;
    g_steps.push_back([](Window* box) {
        built = 0;
        box->invalidate();
        updateScreen();
    });
    for (int i = 0; i < 3; ++i) {
        g_steps.push_back([&](Window* box) {
            ++repaints;
            box->invalidate();
            updateScreen();
        });
    }
    int32_t afterRepaints = -1;
    g_steps.push_back([&](Window*) {
        afterRepaints = built;
        closeHelp();
    });
    // Beside a point at the left, clear of the side list.
    showBuildingInfo(20, 20, b->id, true, "", true);
    g_resourceLoaders[kResourceImageSet].construct = realSets;
    g_resourceLoaders[kResourceFont].construct = realFonts;
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(afterRepaints, 0);
}

// The buy button sends one industry trade for the player's company, however often it is pressed: the
// first accepted press closes the box. The trade makes the company the owner.
TEST_F(InfoPopups, BuyingFromTheBuildingBoxSendsOneTrade) {
    Building* b = firstBuilding(false);
    ASSERT_NE(b, nullptr);
    Company* own = seatPlayer();
    ASSERT_NE(own, nullptr);
    b->owner = 0;
    allowTrade(true);
    own->territories[uint8_t(b->territory)].access |= 4; // the right to buy buildings there
    Company::moveCash(own, kCashItem, 1e8);
    static int trades;
    trades = 0;
    g_simWatch.commandExecuted = [](const GameCommand* c) { trades += c->type == IndustryTradeCommand::kId; };
    bool buyShown = false;
    g_steps.push_back([&](Window* w) {
        buyShown = w->findControl(129) != nullptr;
        push(EV_CONTROL_RELEASED, 129);
        push(EV_CONTROL_RELEASED, 129);
    });
    // A refused trade leaves the box (and the refusal's box) open: answered, so that the test ends.
    g_steps.push_back([](Window*) { closeOk(); });
    g_steps.push_back([](Window*) { closeOk(); });
    showBuildingInfo(-1, -1, b->id, false, "", true);
    clearInputEvents();
    runQueuedCommands();
    g_simWatch.commandExecuted = nullptr;
    EXPECT_TRUE(buyShown);
    EXPECT_EQ(trades, 1);
    EXPECT_EQ(uint32_t(b->owner), uint32_t(own->id));
    EXPECT_EQ(openMessageBox(), nullptr);
    g_steps.clear();
}

TEST_F(InfoPopups, EditorAllowanceControlsActOnlyForALoneEditor) {
    Building* b = firstBuilding(false);
    ASSERT_NE(b, nullptr);
    g_mapEditorMode = true;
    g_scenario.noExpiry = 1;
    const struct {
        int32_t seats;
        const char* typed;
        uint8_t want;
    } cases[] = {{2, "9", 0x05}, {0, "9", 0x89}, {0, "300", 0xff}, {0, "-4", 0x80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        b->allowance = 0x05;
        g_netPlayerCount = c.seats;
        g_steps.push_back([&](Window* w) {
            auto* check = dynamic_cast<CheckBoxControl*>(w->findControl(135));
            auto* field = dynamic_cast<TextControl*>(w->findControl(136));
            ASSERT_NE(check, nullptr);
            ASSERT_NE(field, nullptr);
            check->ticked = 1;
            push(EV_CONTROL_ACTIVATED, 135);
            field->text = c.typed;
            push(EV_CONTROL_ACTIVATED, 136);
        });
        g_steps.push_back([](Window*) { closeHelp(); });
        showBuildingInfo(-1, -1, b->id, true, "", true);
        EXPECT_EQ(b->allowance, c.want);
    }
    g_mapEditorMode = false;
    g_scenario.noExpiry = 0;
}

TEST_F(InfoPopups, AStationBuildingShowsItsStationsCargoBox) {
    Building* b = firstBuilding(true);
    ASSERT_NE(b, nullptr);
    int32_t shown = -1;
    bool content = false;
    g_steps.push_back([&](Window* w) {
        shown = infoPopupState().station;
        content = w->findControl(107) != nullptr;
        closeHelp();
    });
    showBuildingInfo(10, 10, b->id, true, "", true);
    EXPECT_EQ(shown, int32_t(b->station));
    EXPECT_TRUE(content);
    EXPECT_EQ(infoPopupState().station, -1);
    // Gone ids show nothing and open no box.
    showBuildingInfo(-1, -1, 60000, false, "", true);
    messageBoxWithSound(-1, -1, 0, false, "");
    showTrainInfo(-1, -1, 60000, false, "");
    showManagerInfo(-1, -1, -3, false, "");
    EXPECT_EQ(showTerritoryInfo(-1, -1, 999, false), 0);
    EXPECT_TRUE(g_steps.empty());
}

// The station's box is handed its content widened past the frame's inner edge: it keeps to the content,
// so nothing is cut at the edge, and the busiest station's groups and bars fit the pop-up's height.
TEST_F(InfoPopups, TheStationBoxKeepsWithinItsContent) {
    Building* busiest = nullptr;
    int32_t most = -1;
    for (int32_t n = 0; Building* b = getNthBuilding(n); ++n) {
        if (b->deleted || b->kind != 0 || !isLiveRecord(g_stationTable, b->station)) continue;
        const Station* s = getStation(b->station);
        const int32_t kinds =
            Station::countSuppliedCargoTypes(s, false) + Station::countDemandedCargoTypes(s, false);
        if (kinds > most) most = kinds, busiest = b;
    }
    ASSERT_NE(busiest, nullptr);
    ASSERT_GT(most, 6) << "a station whose groups take more than one row each";
    int32_t cutLeft = -1, cutRight = -1, drawn = 0, contentH = 0, boxH = 0, contentX = 0, contentW = 0;
    // The glyphs drawn, in order: the demanded group's heading stands apart from the supplied
    // group's last labels above it, so they do not read as the next group's.
    static std::vector<GlyphProbe> glyphs;
    glyphs.clear();
    g_steps.push_back([&](Window* box) {
        box->invalidate();
        g_glyphProbe = [](const GlyphProbe& p) {
            if (p.drawn) glyphs.push_back(p);
        };
        updateScreen();
        g_glyphProbe = nullptr;
        Control* content = box->findControl(107);
        if (!content) return closeHelp();
        const int32_t x = content->screenX(), y = content->screenY();
        const int32_t w = content->width(), h = content->height();
        // The content's edge columns as plain as the box just outside them: a letter or picture cut at
        // the edge shows there.
        cutLeft = cutRight = 0;
        for (int32_t row = y; row < y + h; ++row) {
            cutLeft += backBufferPixel(x, row) != backBufferPixel(x - 1, row);
            cutRight += backBufferPixel(x + w - 1, row) != backBufferPixel(x + w, row);
        }
        const uint32_t paper = backBufferPixel(x - 1, y);
        for (int32_t row = y; row < y + h; ++row)
            for (int32_t col = x; col < x + w; ++col)
                drawn += backBufferPixel(col, row) != paper;
        contentH = h, contentX = x, contentW = w;
        g_cargoBox.popup = true;
        boxH = cargoBoxRowHeight(int32_t(busiest->station), w + 20);
        g_cargoBox.popup = false;
        closeHelp();
    });
    showBuildingInfo(20, 20, busiest->id, true, "", true);
    EXPECT_EQ(cutLeft, 0);
    EXPECT_EQ(cutRight, 0);
    EXPECT_GT(drawn, 0);
    EXPECT_GT(boxH, 0);
    EXPECT_LE(boxH, contentH);
    const std::string heading = getText(192);
    std::string drawnText;
    for (const GlyphProbe& g : glyphs)
        drawnText += char(g.ch);
    const size_t at = drawnText.find(heading);
    ASSERT_NE(at, std::string::npos) << drawnText;
    int32_t above = 0;
    for (size_t i = 0; i < at; ++i)
        if (glyphs[i].bitmap == glyphs[at].bitmap && glyphs[i].y < glyphs[at].y && glyphs[i].x >= contentX &&
            glyphs[i].x < contentX + contentW && glyphs[i].ch != ' ')
            above = std::max(above, glyphs[i].y + glyphs[i].h);
    EXPECT_GE(glyphs[at].y - above, 6) << "the demanded group's heading stands right under the supplies";
}

TEST_F(InfoPopups, TerritoryGoodwillLevelAndPackagedRights) {
    const struct {
        int32_t goodwill, text;
    } levels[] = {{-500, 2489}, {0, 2489}, {999, 2489}, {3500, 2492}, {9999, 2498}, {12000, 2498}};
    for (const auto& l : levels)
        EXPECT_EQ(goodwillLevelText(l.goodwill), l.text) << l.goodwill;

    Company* own = seatPlayer();
    ASSERT_NE(own, nullptr);
    Territory* t = getNthTerritory(0);
    ASSERT_NE(t, nullptr);
    t->sellsRightsSingly = 0;
    t->settingFlags[0] = 1;
    own->territories[t->id].access = 0;
    std::string s = territoryInfoText(t->id);
    EXPECT_NE(s.find(getText(2353)), std::string::npos);
    EXPECT_NE(s.find(formatMessage(getText(2349), "")), std::string::npos);
    EXPECT_EQ(s.find(getText(2452)), std::string::npos);
    // Rights of its own: four named lines, and the held train right is not offered.
    t->sellsRightsSingly = 1;
    own->territories[t->id].access = 1;
    s = territoryInfoText(t->id);
    for (int32_t r = 0; r < 4; ++r)
        EXPECT_NE(s.find(getText(2452 + r)), std::string::npos) << r;
    EXPECT_EQ(s.find(formatMessage(getText(2459), "")), std::string::npos);
    // The territory figures are its two score values, named as the rights dialog names them.
    const int32_t scores[2] = {7, 3};
    std::memcpy(reinterpret_cast<uint8_t*>(g_scenario.territoryScores) + (t->id - 1) * sizeof scores, scores,
                sizeof scores);
    g_scenario.specialCargo = 1;
    s = territoryInfoText(t->id);
    EXPECT_NE(s.find(formatMessage("{[HJL]%1:}{[HJR]%2}", getText(3346), "7")), std::string::npos) << s;
    EXPECT_NE(s.find(formatMessage("{[HJL]%1:}{[HJR]%2}", getText(3347), "3")), std::string::npos) << s;
}

// Every figure the pop-ups print is a plain whole number; a number style that prints nothing left
// each value of a label blank.
TEST_F(InfoPopups, FiguresArePlainWholeNumbers) {
    const struct {
        double value;
        const char* text;
    } numbers[] = {{0, "0"}, {7, "7"}, {1850, "1850"}, {2.5, "3"}, {-12, "-12"}, {123456, "123456"}};
    for (const auto& n : numbers)
        EXPECT_EQ(popup_text::whole(n.value), n.text) << n.value;

    City* c = getNthCity(0);
    ASSERT_NE(c, nullptr);
    c->kind = 0;
    c->attraction = 4321;
    int32_t engine = -1, car = -1;
    for (int32_t r = 0; r < kCarTypeRows && (engine < 0 || car < 0); ++r) {
        const CarType& t = g_carTypes[size_t(r)];
        if (engine < 0 && t.kind == kCarKindEngine && isEngineTypeRow(t.engineType)) engine = r;
        if (car < 0 && t.kind == kCarKindCar && isCargoTypeRow(t.cargo) && t.cargo != kCargoDining &&
            t.cargo != kCargoCaboose)
            car = r;
    }
    ASSERT_GE(engine, 0);
    ASSERT_GE(car, 0);
    const EngineType& e = g_engineTypes[size_t(g_carTypes[size_t(engine)].engineType)];
    const struct {
        const char* what;
        std::string text, figure;
    } texts[] = {
        {"city", cityInfoText(c), "{[HJR]4321}"},
        {"engine", carTypeInfoText(engine), "{[HJR]" + std::to_string(e.topSpeed) + "}"},
        {"car", carTypeInfoText(car), "{[HJR]" + std::to_string(g_carTypes[size_t(car)].loadedWeight) + " "},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        EXPECT_NE(t.text.find(t.figure), std::string::npos) << t.text;
        EXPECT_EQ(t.text.find("{[HJR]}"), std::string::npos) << t.text;
        EXPECT_EQ(t.text.find("{[HJR] "), std::string::npos) << t.text;
    }
}

TEST_F(InfoPopups, CityTextReadsTheRecordWithoutWritingIt) {
    City* c = getNthCity(0);
    ASSERT_NE(c, nullptr);
    c->kind = 0;
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(c), reinterpret_cast<uint8_t*>(c) + sizeof *c);
    // Figures a count would refresh, set wrong on purpose.
    c->houseCount = 0;
    before.assign(reinterpret_cast<uint8_t*>(c), reinterpret_cast<uint8_t*>(c) + sizeof *c);
    const std::string s = cityInfoText(c);
    EXPECT_EQ(s.rfind(getText(147), 0), 0u);
    EXPECT_NE(s.find(std::string(c->name, strnlen(c->name, sizeof c->name))), std::string::npos);
    EXPECT_TRUE(std::memcmp(before.data(), c, sizeof *c) == 0);
    c->kind = 2;
    EXPECT_EQ(cityInfoText(c).rfind(getText(149), 0), 0u);
    c->kind = 0;
}

// --- Car types ---

TEST_F(InfoPopups, RuleAvailabilityAsOneTable) {
    const int32_t year = g_gameState.date.year;
    const struct {
        const char* what;
        int32_t first, last;
        uint8_t cargo1, cargo2, cargo3;
        float factor2, factor3;
        bool absent1, absent2, absent3;
        int32_t version;
        bool allTypes;
        bool want;
    } cases[] = {
        {"no cargo", 0, 9999, 127, 127, 127, 0, 0, false, false, false, 9012, false, false},
        {"out of years", year + 1, 9999, 3, 127, 127, 0, 0, false, false, false, 9012, false, false},
        {"first absent", 0, 9999, 3, 127, 127, 0, 0, true, false, false, 9012, false, false},
        {"second absent, bonus, 9011", 0, 9999, 3, 4, 127, 0.5f, 0, false, true, false, 9011, false, true},
        {"second absent, bonus, 9010", 0, 9999, 3, 4, 127, 0.5f, 0, false, true, false, 9010, false, false},
        {"second absent, no bonus", 0, 9999, 3, 4, 127, 0.0f, 0, false, true, false, 9012, false, false},
        {"second absent, all types", 0, 9999, 3, 4, 127, 0.0f, 0, false, true, false, 9010, true, true},
        {"third absent, bonus, 9010", 0, 9999, 3, 4, 5, 0, 0.5f, false, false, true, 9010, false, false},
        {"third absent, all types", 0, 9999, 3, 4, 5, 0, 0.0f, false, false, true, 9010, true, true},
        {"all present", 0, year, 127, 4, 5, 0, 0, false, false, false, 9010, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SessionMinimumVersion version(c.version);
        ProductionSlot r{};
        r.firstYear = int16_t(c.first), r.lastYear = int16_t(c.last);
        r.outputCargo = c.cargo1;
        r.input[0].cargo = c.cargo2, r.input[0].bonus = c.factor2;
        r.input[1].cargo = c.cargo3, r.input[1].bonus = c.factor3;
        g_gameState.cargoAvailable[3] = !c.absent1;
        g_gameState.cargoAvailable[4] = !c.absent2;
        g_gameState.cargoAvailable[5] = !c.absent3;
        // The pop-up's test and the railway's own read the one scenario byte.
        g_scenario.noExpiry = c.allTypes;
        EXPECT_EQ(isUnitTypeAvailable(r), c.want);
        EXPECT_EQ(isProductionSlotActive(r, year), c.want);
    }
    g_scenario.noExpiry = 0;
}

TEST_F(InfoPopups, ATenderShowsItsEngineAndOnlyATenderEngineLoadsTwoSets) {
    int32_t tender = -1, tankEngine = -1;
    for (int32_t r = 0; r < kCarTypeRows; ++r) {
        const CarType& c = g_carTypes[size_t(r)];
        if (tender < 0 && c.kind == kCarKindTender) tender = r;
        if (tankEngine < 0 && c.kind == kCarKindEngine && !g_engineTypes[size_t(c.engineType)].hasTender)
            tankEngine = r;
    }
    ASSERT_GE(tender, 0);
    ASSERT_GE(tankEngine, 0);
    const int32_t engine = carTypeShownRow(tender);
    ASSERT_GE(engine, 0);
    EXPECT_EQ(g_carTypes[size_t(engine)].kind, kCarKindEngine);
    EXPECT_EQ(g_carTypes[size_t(engine)].engineType, g_carTypes[size_t(tender)].engineType);
    EXPECT_EQ(carTypeShownRow(kCarTypeRows), -1);
    EXPECT_EQ(carTypeShownRow(-1), -1);

    const struct { int32_t row, shown, sets; } cases[] = {{tender, engine, 2}, {tankEngine, tankEngine, 1}};
    for (const auto& c : cases) {
        CarTypePopupState seen;
        g_steps.push_back([&](Window*) {
            seen = carTypePopupState();
            closeHelp();
        });
        showCarTypeInfo(-1, -1, c.row, true, "");
        EXPECT_EQ(seen.row, c.shown);
        EXPECT_EQ(seen.loadedSets, c.sets);
        EXPECT_TRUE(seen.popupForm);
        EXPECT_EQ(carTypePopupState().row, -1);
    }
    // A row outside the table opens nothing.
    showCarTypeInfo(-1, -1, 500, true, "");
    EXPECT_TRUE(g_steps.empty());
}

TEST_F(InfoPopups, CarClassByTheYearsEra) {
    const struct {
        int32_t year, carClass;
    } cases[] = {{1829, 10}, {1830, 20}, {1849, 20}, {1850, 30}, {1909, 40}, {1910, 50}};
    const uint16_t saved = g_gameState.date.year;
    for (const auto& c : cases) {
        g_gameState.date.year = uint16_t(c.year);
        selectCarClassForEra();
        EXPECT_EQ(carClassForInfo(), c.carClass) << c.year;
        const int32_t cargo = carTypePopupState().classCargo;
        if (cargo < 0) continue;
        const CarType& car = g_carTypes[size_t(findEngineModel(cargo))];
        EXPECT_EQ(carTypePopupState().classPreferred ? car.preferredCarClass : car.carClass, c.carClass)
            << c.year;
    }
    g_gameState.date.year = saved;
}

TEST_F(InfoPopups, RevenueLineTakesTheCompanysTwoEffects) {
    seatPlayer();
    const struct { int32_t cargo, ownEffect; } cases[] = {{0, 62}, {18, 80}, {31, 93}, {32, 273}, {43, 284}};
    for (const auto& c : cases) {
        std::memset(&g_gameState.effects, 0, sizeof g_gameState.effects);
        const double plain = double(g_cargoTypes[c.cargo].basePrice) * 5.0 / 7.0;
        EXPECT_DOUBLE_EQ(carTypeRevenueRate(c.cargo), plain) << c.cargo;
        g_gameState.effects.p[61] = 100;
        g_gameState.effects.p[c.ownEffect] = 50;
        EXPECT_NEAR(carTypeRevenueRate(c.cargo), plain * 2.0 * 1.5, 1e-6 * plain) << c.cargo;
    }
    std::memset(&g_gameState.effects, 0, sizeof g_gameState.effects);
}

} // namespace
