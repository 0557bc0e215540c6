#include "economy/condition_language.h"
#include "economy/economy_calls.h"
#include "economy/economy_climate.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "economy_fixture.h"
#include "engine/options.h"
#include "engine/random.h"
#include "game/coal_world.h"
#include "mapview/cell_pictures.h"
#include "mapview/mark_drain.h"
#include "mapview/track_pictures.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "sim/new_world.h"
#include "sim/world_file_load.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/net_session.h"
#include "world/records/railway.h"
#include "world/tables/fixed_tables.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace {

class EventTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        clearEventTexts();
        useTexts("2 \"|\"\n47 \"Nowhere\"\n48 \"Nobody\"\n122 \"E122 %1\"\n2859 \"E2859 %1\"\n"
                 "3317 \"yes\"\n3318 \"no\"\n");
        g_serviceCallLog = &log;
    }
    void TearDown() override {
        g_serviceCallLog = nullptr;
        g_scriptedChoices.clear();
        clearEventTexts();
        EconomyTest::TearDown();
    }
    // A new event in the table with its condition compiled; its id.
    uint32_t addEvent(const std::string& condition, uint32_t trigger = 2) {
        EventRecord e;
        EventTexts t;
        EventRecord::init(&e, &t);
        e.trigger = trigger;
        const uint32_t id = g_eventTable->add(&e);
        std::string message;
        EXPECT_TRUE(EventRecord::compile(getEvent(id), &eventTexts(id), condition.c_str(), message))
            << message;
        return id;
    }
    std::vector<std::string> log;
    size_t logged(const std::string& line) const { return size_t(std::count(log.begin(), log.end(), line)); }
    static int32_t evaluate(uint32_t id, std::string* message = nullptr) {
        int32_t result = -1;
        std::string m;
        if (!EventRecord::evaluate(getEvent(id), &eventTexts(id), result, m, false)) {
            if (message) *message = m;
            return -99;
        }
        return result;
    }
};

TEST_F(EventTest, CompileSetsScopesFromTheWordsAndLeavesTheStream) {
    foundCompany();
    joinPlayer(true);
    const struct {
        const char* text;
        bool company, player, territory;
    } cases[] = {
        {"GameYear >= 1900 AND CompanyCash > 1000000", true, false, false},
        {"PlayerCash > 5 OR Random1To10000 > 5000", false, true, false},
        {"TerritoryId = 1 AND CompanyTerritoryHasAnyAccess", true, false, true},
        {"GameYear", false, false, false},
    };
    for (const auto& c : cases) {
        setRandomSeed(77);
        const uint32_t id = addEvent(c.text);
        EXPECT_EQ(getRandomSeed(), 77) << c.text;
        const EventRecord* e = getEvent(id);
        EXPECT_EQ(e->usesCompanyWords != 0 && e->oncePerCompany != 0, c.company) << c.text;
        EXPECT_EQ(e->usesPlayerWords != 0 && e->oncePerPlayer != 0, c.player) << c.text;
        EXPECT_EQ(e->usesTerritoryWords != 0 && e->oncePerTerritory != 0, c.territory) << c.text;
        EXPECT_EQ(size_t(e->tokenCount), eventTexts(id).ids.size());
    }
    // A condition that does not tokenise leaves the record without arrays and says why.
    const uint32_t id = addEvent("GameYear");
    std::string message;
    EXPECT_FALSE(EventRecord::compile(getEvent(id), &eventTexts(id), "Nonsense > 1", message));
    EXPECT_EQ(message, "E122 Nonsense");
    EXPECT_EQ(uint32_t(getEvent(id)->tokenCount), 0u);
    EXPECT_TRUE(eventTexts(id).ids.empty());
}

// A class test over companies compiles in a world without companies: the loop has nobody to measure.
TEST_F(EventTest, ClassTestCompilesWithAnEmptyRoster) {
    const uint32_t id = addEvent("CompanyCash (IsHighestInClass)");
    EXPECT_EQ(evaluate(id), 0);
    // Measured for the world as a whole (no company loop) the test is out of its scope.
    getEvent(id)->oncePerCompany = 0;
    std::string message;
    EXPECT_EQ(evaluate(id, &message), -99);
    EXPECT_EQ(message, "E2859 CompanyCash");
}

TEST_F(EventTest, LoopsFilterMembersAndDatedEventsWaitForTheirDate) {
    const uint32_t human = joinPlayer(true), computer = joinPlayer(false);
    const uint32_t mine = foundCompany(10000, 50.0f, 3000000.0, human);
    foundCompany(10000, 50.0f, 500.0, computer);
    // The result is the last member's: the computer's company, poor.
    const uint32_t id = addEvent("CompanyCash > 1000000");
    EXPECT_EQ(evaluate(id), 0);
    getEvent(id)->includeComputerCompanies = 0;
    EXPECT_EQ(evaluate(id), 1);
    // With players looped too, each player meets only his own company.
    const uint32_t both = addEvent("PlayerId > 0 AND CompanyCash > 1000000");
    getEvent(both)->includePlayersFlag0 = 0;
    EXPECT_EQ(evaluate(both), 1);

    const uint32_t dated = addEvent("");
    EventRecord* e = getEvent(dated);
    e->dated = 1;
    e->oncePerCompany = e->oncePerPlayer = 1;
    e->datedCompany = mine;
    e->datedPlayer = human;
    e->datedYear = 1830;
    e->datedMonth = 3;
    e->includePlayersFlag0 = 0;
    EXPECT_EQ(evaluate(dated), 0); // January
    setMonth(3);
    EXPECT_EQ(evaluate(dated), 1);
}

TEST_F(EventTest, GameTypeDecidesBeforeAnything) {
    const uint32_t id = addEvent("1");
    getEvent(id)->gameType = 2; // multiplayer only
    EXPECT_EQ(evaluate(id), 0);
    g_worldOptions.gameTypeOverride = true;
    EXPECT_EQ(evaluate(id), 1);
    g_worldOptions.gameTypeOverride = false;
    getEvent(id)->gameType = 1;
    EXPECT_EQ(evaluate(id), 1);
    g_gameState.networkGame = 1;
    EXPECT_EQ(evaluate(id), 0);
}

// The correction of the one-seat scenario map of 1960 rewrites its second event's condition.
TEST_F(EventTest, ScenarioCorrectionAppliesToTheWorldOfItsKey) {
    createNewWorld(360, 350);
    setDate(1960, 5, 1, 0, 0);
    joinPlayer(true);
    for (int n = 1; n <= 18; ++n)
        addEvent("GameYear > 1");
    EventRecord* second = getEvent(2);
    second->oncePerCompany = 1;
    second->includeHumanCompanies = 1;
    reinterpret_cast<uint8_t*>(getEvent(18))[195] = 20;
    applyScenarioCorrections();
    EXPECT_EQ(eventTexts(2).condition.substr(0, 34), "GameYear<=1980 and GameVariable1>=");
    EXPECT_EQ(size_t(getEvent(2)->tokenCount), eventTexts(2).ids.size());
    EXPECT_EQ(eventTexts(3).condition, "GameYear > 1");
    // One byte off the key and nothing changes.
    eventTexts(2).condition = "GameYear > 1";
    reinterpret_cast<uint8_t*>(getEvent(18))[195] = 21;
    applyScenarioCorrections();
    EXPECT_EQ(eventTexts(2).condition, "GameYear > 1");
}

TEST(EffectTypes, SliderToMoneyAndTheTableShape) {
    const struct {
        int32_t step, money;
    } cases[] = {{10, 10000}, {11, 20000}, {60, 600000},     {105, 6000000},
                 {-3, -3000}, {0, 0},      {-127, -28000000}};
    for (const auto& c : cases)
        EXPECT_EQ(sliderToMoney(c.step), c.money) << c.step;
    int formatted = 0;
    for (const EffectType& t : kEffectTypes)
        formatted += t.formatFlag;
    EXPECT_EQ(formatted, 220);
    EXPECT_EQ(kEffectTypes[3].text, 2114);
    EXPECT_EQ(kEffectTypes[5].lowest, -127);
    EXPECT_TRUE(kEffectTypes[241].special && !kEffectTypes[10].special && kEffectTypes[320].special);
    EXPECT_TRUE(kEffectTypes[6].needsPlayer && kEffectTypes[5].needsCompany &&
                kEffectTypes[238].needsTerritory);
}

// Events on the monthly trigger: who they reach, how often, and what they leave in the world.
TEST_F(EventTest, TriggersApplyOnceToWhomTheyConcern) {
    const uint32_t player = joinPlayer(true);
    g_localPlayerId = int32_t(player);
    const uint32_t rich = foundCompany(10000, 50.0f, 3000000.0, player);
    const uint32_t poor = foundCompany(10000, 50.0f, 1000.0);
    const uint32_t perCompany = addEvent("CompanyCash > 1000000");
    getEvent(perCompany)->effects1[10] = 7;
    const uint32_t onlyMultiplayer = addEvent("1");
    getEvent(onlyMultiplayer)->gameType = 2;
    getEvent(onlyMultiplayer)->effects1[9] = 4;
    const uint32_t news = addEvent("GameYear > 1800");
    getEvent(news)->messageMode = 1;
    eventTexts(news).messages[0] = "(COMPANY) in (TERRITORY): (TRIGGER) (TRIGGER_TF)";

    runEventsForTrigger(2);
    EXPECT_EQ(getCompany(rich)->effects.p[10], 7);
    EXPECT_EQ(getCompany(poor)->effects.p[10], 0);
    EXPECT_EQ(g_gameState.effects.p[9], 0); // multiplayer only: never alone
    EXPECT_EQ(logged("addNewsItem Nobody in Nowhere: 1 yes"), 1u);
    setMonth(2);
    runEventsForTrigger(2); // fire-once events that held already stay quiet
    runEventsForTrigger(3); // and other kinds run nothing here
    EXPECT_EQ(getCompany(rich)->effects.p[10], 7);
    EXPECT_EQ(logged("addNewsItem Nobody in Nowhere: 1 yes"), 1u);
    EXPECT_EQ(uint32_t(getEvent(news)->hasFired), 1u);
}

// The loop's company by either of its placeholders, the result as money (in thousands: 2500000 shows
// as $2,500K), the company's lifetime loads and the territory words' last count (none computed: 0).
TEST_F(EventTest, MessagePlaceholdersFillFromTheLoopsCompanyAndResult) {
    const uint32_t player = joinPlayer(true);
    g_localPlayerId = int32_t(player); // the message reaches the local chairman's company
    const uint32_t rich = foundCompany(10000, 50.0f, 3000000.0, player);
    Company* c = getCompany(rich);
    std::snprintf(c->name, sizeof c->name, "%s", "Rich Lines");
    c->balance[0] = 2500000.0;
    c->loads = 12;
    const uint32_t id = addEvent("CompanyCash");
    getEvent(id)->messageMode = 1;
    eventTexts(id).messages[0] =
        "(GESELLSCHAFT): (TRIGGER_MONEY), (COMPANY_LOADS) loads, (COMPANY_T2T_LOADS) between";
    runEventsForTrigger(2);
    EXPECT_EQ(logged("addNewsItem Rich Lines: $2,500K, 12 loads, 0 between"), 1u);
}

// Kind 5 belongs to a founding by a chairman or a computer player; creating a company (as a scenario's
// set-up does) runs nothing.
TEST_F(EventTest, FoundingEventsRunOnlyWhenAskedFor) {
    const uint32_t id = addEvent("1", 5);
    getEvent(id)->messageMode = 1;
    getEvent(id)->effects1[11] = 4;
    eventTexts(id).messages[0] = "Founded";
    createCompany(0, -1, "Set-up", 500000);
    EXPECT_EQ(logged("addNewsItem Founded"), 0u);
    EXPECT_EQ(g_gameState.effects.p[11], 0);
    runCompanyFoundedEvents();
    runCompanyFoundedEvents(); // fires once
    EXPECT_EQ(logged("addNewsItem Founded"), 1u);
    EXPECT_EQ(g_gameState.effects.p[11], 4);
}

// Effect 233 floods each territory of its loop from the territory's lowest cell, by its level.
TEST_F(EventTest, FloodEffectFloodsTheLoopsTerritories) {
    const uint32_t low = createTerritory(), high = createTerritory();
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            cellAt(x, y)->territory = uint8_t(x < g_mapWidth / 2 ? low : high);
    for (int32_t y = 0; y <= g_mapHeight; ++y)
        for (int32_t x = 0; x <= g_mapWidth; ++x)
            cornerAt(x, y)->height = 40;
    cornerAt(4, 4)->height = 10;
    const auto water = [](uint32_t t) {
        int32_t n = 0;
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x)
                n += cellAt(x, y)->territory == t && cellTerrainType(cellAt(x, y)) == kWaterTerrainKind;
        return n;
    };
    const uint32_t id = addEvent("1");
    getEvent(id)->oncePerTerritory = 1;
    getEvent(id)->territoryFilter = int16_t(low);
    getEvent(id)->effects1[233] = 5;
    runEventsForTrigger(2);
    EXPECT_EQ(water(low), 4) << "the four cells round the low corner, no higher ground";
    EXPECT_EQ(water(high), 0) << "outside the loop";
}

// Kind 6 runs at every load and start: its message every time, its effects never.
TEST_F(EventTest, KindSixRepeatsItsMessageAndAppliesNothing) {
    const uint32_t id = addEvent("1", 6);
    getEvent(id)->messageMode = 1;
    getEvent(id)->effects1[12] = 5;
    eventTexts(id).messages[0] = "Welcome";
    runEventsForTrigger(6);
    runEventsForTrigger(6);
    EXPECT_EQ(logged("addNewsItem Welcome"), 2u);
    EXPECT_EQ(g_gameState.effects.p[12], 0);
    EXPECT_EQ(uint32_t(getEvent(id)->hasFired), 0u);
}

TEST_F(EventTest, AResultStopsTheRunAndEndsWithItsMessage) {
    const uint32_t player = joinPlayer(true);
    g_localPlayerId = int32_t(player);
    const uint32_t win = addEvent("PlayerCash > 10");
    getEvent(win)->effects1[1] = 1;
    eventTexts(win).messages[0] = "(PLAYER) wins";
    std::snprintf(getPlayer(player)->name, sizeof getPlayer(player)->name, "Ada");
    const uint32_t later = addEvent("1");
    getEvent(later)->effects1[20] = 3;
    runEventsForTrigger(2);
    EXPECT_EQ(scenarioResult(), 1);
    EXPECT_EQ(scenarioEndMessage(), "Ada wins");
    EXPECT_EQ(g_gameState.effects.p[20], 0); // the run stopped before the second event
    runEventsForTrigger(2);
    EXPECT_EQ(g_gameState.effects.p[20], 3); // a later run goes on; the result stays as it was
    EXPECT_EQ(scenarioResult(), 1);
}

TEST_F(EventTest, TemporaryEffectsReverseAfterTheirMonths) {
    const uint32_t id = addEvent("GameYear = 1830");
    getEvent(id)->permanentEffects = 0;
    getEvent(id)->temporaryMonths = 2;
    getEvent(id)->effects1[15] = 10;
    getEvent(id)->effects1[241] = 9; // a variable is not reversed
    runEventsForTrigger(2);
    EXPECT_EQ(g_gameState.effects.p[15], 10);
    ASSERT_EQ(recordCount(g_eventTable), 2); // the reversing event joins after the run
    setMonth(2);
    runEventsForTrigger(2);
    EXPECT_EQ(g_gameState.effects.p[15], 10);
    setMonth(3);
    runEventsForTrigger(2);
    EXPECT_EQ(g_gameState.effects.p[15], 0);
    EXPECT_EQ(int32_t(g_gameState.worldVariables[0]), 9);
}

// The undo of a temporary effect is a new month-end event (trigger kind 2), whatever the kind of the
// event that applied the effect.
TEST_F(EventTest, ATemporaryEffectIsUndoneAtTheEndOfAMonth) {
    const uint32_t id = addEvent("1", 3);
    getEvent(id)->permanentEffects = 0;
    getEvent(id)->temporaryMonths = 1;
    getEvent(id)->effects1[15] = 10;
    runEventsForTrigger(3);
    ASSERT_EQ(recordCount(g_eventTable), 2);
    const EventRecord* undo = getEvent(g_eventTable->nextId(id));
    EXPECT_EQ(+undo->trigger, 2u);
    EXPECT_EQ(+undo->firesOnce, 1u);
    setMonth(2);
    runEventsForTrigger(3); // the month's start: the source has fired, the undo is not of this kind
    EXPECT_EQ(g_gameState.effects.p[15], 10);
    runEventsForTrigger(2);
    EXPECT_EQ(g_gameState.effects.p[15], 0);
}

// A manager's effect (193 to 232) refreshes the company at once: its share price is committed anew.
TEST_F(EventTest, ManagerEffectsRefreshTheCompany) {
    const uint32_t company = foundCompany();
    getCompany(company)->price = 1.0f;
    const uint32_t id = addEvent("CompanyId > 0");
    getEvent(id)->effects1[200] = 5;
    runEventsForTrigger(2);
    EXPECT_EQ(getCompany(company)->effects.p[200], 5);
    EXPECT_FLOAT_EQ(+getCompany(company)->price, float(Company::quoteSharePrice(getCompany(company), 0)));
    EXPECT_NE(+getCompany(company)->price, 1.0f);
}

// Mode 2 asks with messages 2 and 3 on its buttons; the second button applies the second set.
TEST_F(EventTest, TheChoicesSecondButtonSelectsTheSecondSet) {
    const uint32_t id = addEvent("1");
    EventRecord* e = getEvent(id);
    e->messageMode = 2;
    e->firesOnce = 0;
    e->effects1[8] = 1;
    e->effects2[8] = -1;
    e->effects2[244] = -100; // the condition's result
    eventTexts(id).messages = {"Build the bridge?", "Yes", "No", ""};
    runEventsForTrigger(2);
    EXPECT_EQ(g_gameState.effects.p[8], 1);
    g_scriptedChoices = {103};
    runEventsForTrigger(2);
    EXPECT_EQ(g_gameState.effects.p[8], 0);
    EXPECT_EQ(int32_t(g_gameState.worldVariables[3]), 1);
    EXPECT_EQ(logged("showChoiceBox Build the bridge?"), 2u);
}

TEST_F(EventTest, TextEventsWriteIntoTheAskingWindowsText) {
    const uint32_t a = addEvent("GameYear > 2000", 7);
    getEvent(a)->textEventApplies = 1;
    eventTexts(a).messages[0] = "Year (TRIGGER_TF)";
    const uint32_t b = addEvent("GameYear = 1830", 7);
    eventTexts(b).messages[0] = "Now (TRIGGER)";
    std::string text = "stale";
    runTextEvents(text);
    EXPECT_EQ(text, "|Year no|Now 1");
}

// "(NUMBER_OF_STATIONS_VISITED)" counts the live stations a train has served.
TEST_F(EventTest, TheVisitedStationsPlaceholderTakesTheCount) {
    const uint32_t company = foundCompany();
    for (const int32_t served : {1, 1, 0})
        getStation(addStation(company, 1, 1))->served = uint8_t(served);
    const uint32_t removed = addStation(company, 2, 2);
    getStation(removed)->served = 1;
    getStation(removed)->deleted = 1;
    const uint32_t id = addEvent("1", 7);
    eventTexts(id).messages[0] = "Visited (NUMBER_OF_STATIONS_VISITED)";
    std::string text;
    runTextEvents(text);
    EXPECT_EQ(text, "|Visited 2");
}

// Two machines of one game run the same events with different local players: what the events leave in
// the world hashes the same; only each machine's messages and outcome differ.
TEST_F(EventTest, LocalSeatsDoNotSplitTheWorld) {
    g_netPlayerCount = 2;
    const uint32_t first = joinPlayer(true), second = joinPlayer(true);
    foundCompany(10000, 50.0f, 5000.0, first);
    foundCompany(10000, 50.0f, 5000.0, second);
    const uint32_t local = addEvent("PlayerCash > 0");
    getEvent(local)->onlyLocalPlayer = 1;
    getEvent(local)->effects1[10] = 5;
    eventTexts(local).messages[0] = "Just you";
    const uint32_t text = addEvent("Random1To10000 > 0", 7);
    eventTexts(text).messages[0] = "Text";
    const uint32_t result = addEvent("PlayerId = " + std::to_string(first));
    getEvent(result)->effects1[1] = 1;
    getEvent(result)->effects1[11] = 2;
    const uint32_t later = addEvent("1");
    getEvent(later)->effects1[12] = 1;
    const std::vector<uint8_t> start(reinterpret_cast<uint8_t*>(&g_gameState),
                                     reinterpret_cast<uint8_t*>(&g_gameState) + sizeof g_gameState);
    auto run = [&](uint32_t seat) {
        resetLocalEventState();
        g_localPlayerId = int32_t(seat);
        for (uint32_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id))
            getEvent(id)->hasFired = 0;
        std::memcpy(&g_gameState, start.data(), start.size());
        for (uint32_t p : {first, second})
            std::memset(&getPlayer(p)->effects, 0, sizeof(EffectPercentages));
        setRandomSeed(5);
        runEventsForTrigger(2);
        std::string words;
        runTextEvents(words);
        return computeWorldHash();
    };
    const uint64_t one = run(first);
    EXPECT_EQ(scenarioResult(), 1);
    EXPECT_TRUE(scenarioEndDue()) << "each machine ends its own result once";
    const uint64_t two = run(second);
    EXPECT_EQ(scenarioResult(), 4);
    EXPECT_TRUE(scenarioEndDue());
    EXPECT_EQ(one, two) << "the scenario-ended byte is set on both machines alike";
    EXPECT_EQ(g_gameState.scenarioEnded, 1);
    EXPECT_TRUE(scenarioDecided());
    EXPECT_EQ(g_gameState.effects.p[12], 0); // the decided run stopped on both machines alike
}

// A result over companies (the loop has no player) is decided for the company's chairman: his own
// company meeting a win wins for him, another player's makes the result 4. A result over the world
// goes to the one player of a game alone.
TEST_F(EventTest, AResultOverCompaniesIsTheirChairmans) {
    enum Whose { Own, Rivals, World };
    const struct Case {
        Whose whose;
        bool rival; // a computer player with a company of his own shares the game
        int effect;
        int32_t result;
    } cases[] = {
        {Own, true, 1, 1}, {Own, true, 2, 2},    {Rivals, true, 1, 4}, {Rivals, true, 3, 4},
        {Own, true, 4, 4}, {World, false, 3, 3}, {World, true, 1, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(int(k.whose)) + (k.rival ? " with a rival, effect " : " alone, effect ") +
                     std::to_string(k.effect));
        createNewWorld(48, 48);
        clearEventTexts();
        resetLocalEventState();
        const uint32_t human = joinPlayer(true);
        g_localPlayerId = int32_t(human);
        const uint32_t own = foundCompany(10000, 50.0f, 1.0e6, human);
        uint32_t rivals = 0;
        if (k.rival) rivals = foundCompany(10000, 50.0f, 1.0e6, joinPlayer(false));
        const uint32_t id =
            addEvent(k.whose == World ? std::string("GameYear > 1800")
                                      : "CompanyId = " + std::to_string(k.whose == Own ? own : rivals));
        getEvent(id)->effects1[k.effect] = 1;
        runEventsForTrigger(2);
        EXPECT_EQ(scenarioResult(), k.result);
        EXPECT_TRUE(scenarioDecided());
    }
    g_localPlayerId = 0;
}

// The effects with rules of their own, each on a fresh world: a human chairman (this machine's) of the
// one company, a computer player, a territory under every cell, a train and the company's station and
// track. A percentage of -100 stands for the condition's result (41 here) where the rule says so.
TEST_F(EventTest, EffectsWithRulesOfTheirOwn) {
    struct World {
        uint32_t human, computer, company, territory, train, building, station, industry;
        double cash; // the company's, once its station and track are built
        Company* c() const { return getCompany(company); }
        Territory* t() const { return getTerritory(territory); }
        std::array<uint8_t, 4> switches() const {
            const Territory* x = t();
            return {x->settingFlags[0], x->settingFlags[1], x->settingFlags[2], x->settingFlags[3]};
        }
    };
    using Step = std::function<void(World&)>;
    const Step none = [](World&) {};
    const char* const perCompany = "CompanyId * 0 + 41";
    const char* const perPlayer = "PlayerId * 0 + 41";
    const char* const perTerritory = "TerritoryId * 0 + 41";
    const char* const companyInTerritory = "CompanyId > 0 AND TerritoryId > 0";
    const struct Case {
        int effect;
        int8_t p;
        const char* condition;
        Step setup, check;
    } cases[] = {
        {5, 3, perCompany, none, [](World& w) { EXPECT_EQ(+w.c()->ledger[4], 3000.0); }},
        {5, 20, perCompany, none, [](World& w) { EXPECT_EQ(+w.c()->balance[kCashItem], w.cash + 110000.0); }},
        {6, -2, perPlayer, none,
         [](World& w) {
             EXPECT_EQ(+getPlayer(w.human)->cash, 98000.0);
             EXPECT_EQ(+getPlayer(w.computer)->cash, 98000.0);
         }},
        {7, 3, "1", [](World&) { setInterestLevel(2); },
         [](World&) { EXPECT_EQ(+g_gameState.interestLevel, 4); }},
        {7, -1, "1", [](World&) { setInterestLevel(2); },
         [](World&) { EXPECT_EQ(+g_gameState.interestLevel, 1); }},
        {50, 1, companyInTerritory, none,
         [](World& w) { EXPECT_EQ(+w.c()->territories[w.territory].access, 15); }},
        {50, -1, companyInTerritory, [](World& w) { w.c()->territories[w.territory].access = 15; },
         [](World& w) { EXPECT_EQ(+w.c()->territories[w.territory].access, 0); }},
        {51, 1, companyInTerritory, none,
         [](World& w) { EXPECT_EQ(+w.c()->territories[w.territory].access, 2); }},
        {52, 1, companyInTerritory, none,
         [](World& w) { EXPECT_EQ(+w.c()->territories[w.territory].access, 1); }},
        {53, 1, companyInTerritory, none,
         [](World& w) { EXPECT_EQ(+w.c()->territories[w.territory].access, 8); }},
        {54, 1, companyInTerritory, none,
         [](World& w) { EXPECT_EQ(+w.c()->territories[w.territory].access, 4); }},
        {189, 1, perCompany, none,
         [](World& w) {
             EXPECT_EQ(getCompanyCount(), 0);
             EXPECT_EQ(Company::activeSlot(w.c()), -1);
             EXPECT_EQ(+getStation(w.station)->owner, w.company) << "its property stays its own";
         }},
        {190, 1, perPlayer, none,
         [](World& w) {
             EXPECT_EQ(+getPlayer(w.computer)->active, 0u);
             EXPECT_EQ(+getPlayer(w.human)->active, 1u) << "a human is not retired";
         }},
        {191, 1, "PlayerId = 2", none, [](World& w) { EXPECT_EQ(g_localPlayerId, int32_t(w.computer)); }},
        {192, 12, "PlayerId = 2", none,
         [](World& w) {
             EXPECT_EQ(+getPlayer(w.computer)->profile, 12);
             EXPECT_STREQ(getPlayer(w.computer)->name, getText(kChairmanProfiles[12].nameText));
             EXPECT_EQ(+getPlayer(w.human)->profile, 0);
         }},
        {235, 1, "1", none, [](World& w) { EXPECT_FALSE(isLiveRecord(g_trainTable, w.train)); }},
        {235, 9, "1", none, [](World& w) { EXPECT_TRUE(isLiveRecord(g_trainTable, w.train)); }},
        {236, 1, perTerritory, none,
         [](World& w) {
             EXPECT_EQ(w.switches(), (std::array<uint8_t, 4>{1, 1, 1, 1}));
         }},
        {237, -1, perTerritory, [](World& w) { std::memset(w.t()->settingFlags, 1, 4); },
         [](World& w) {
             EXPECT_EQ(w.switches(), (std::array<uint8_t, 4>{1, 0, 1, 1}));
         }},
        {238, 1, perTerritory, none,
         [](World& w) {
             EXPECT_EQ(w.switches(), (std::array<uint8_t, 4>{1, 0, 0, 0}));
         }},
        {239, 1, perTerritory, none,
         [](World& w) {
             EXPECT_EQ(w.switches(), (std::array<uint8_t, 4>{0, 0, 1, 0}));
         }},
        {240, 1, perTerritory, none,
         [](World& w) {
             EXPECT_EQ(w.switches(), (std::array<uint8_t, 4>{0, 0, 0, 1}));
         }},
        {249, 7, perCompany, none, [](World& w) { EXPECT_EQ(companyVariable(w.c(), 0), 7); }},
        {252, -100, perCompany, none, [](World& w) { EXPECT_EQ(companyVariable(w.c(), 3), 41); }},
        {256, 5, perCompany, [](World& w) { setCompanyVariable(w.c(), 3, 10); },
         [](World& w) { EXPECT_EQ(companyVariable(w.c(), 3), 15); }},
        {257, -100, perPlayer, none,
         [](World& w) {
             EXPECT_EQ(playerVariable(getPlayer(w.human), 0), 41);
             EXPECT_EQ(playerVariable(getPlayer(w.computer), 0), 41);
         }},
        {264, 2, perPlayer, [](World& w) { setPlayerVariable(getPlayer(w.human), 3, -5); },
         [](World& w) { EXPECT_EQ(playerVariable(getPlayer(w.human), 3), -3); }},
        {265, 9, perTerritory, none, [](World& w) { EXPECT_EQ(territoryVariable(w.t(), 0), 9); }},
        {272, -100, perTerritory, [](World& w) { setTerritoryVariable(w.t(), 3, 1); },
         [](World& w) { EXPECT_EQ(territoryVariable(w.t(), 3), 42); }},
        {249, 7, "1", none,
         [](World& w) { EXPECT_EQ(companyVariable(w.c(), 0), 0) << "no company in the loop"; }},
        {297, 3, perCompany, [](World& w) { w.c()->trackAllowance = 10; },
         [](World& w) { EXPECT_EQ(+w.c()->trackAllowance, 13); }},
        {297, -100, perCompany, [](World& w) { w.c()->trackAllowance = 10; },
         [](World& w) { EXPECT_EQ(+w.c()->trackAllowance, 51); }},
        {298, 20, perCompany, [](World& w) { w.c()->trackAllowance = 10; },
         [](World& w) { EXPECT_EQ(+w.c()->trackAllowance, 110); }},
        {300, 1, companyInTerritory, none, [](World&) { EXPECT_EQ(+cellAt(20, 20)->trackPiece, 0); }},
        {302, 1, companyInTerritory, none,
         [](World& w) {
             EXPECT_TRUE(getBuilding(w.building)->deleted);
             EXPECT_FALSE(isLiveRecord(g_stationTable, w.station));
         }},
        // The clearing effects take only what lies inside the loop's territory: a train off the map
        // stays; an industry the company bought goes back to nobody while its station stays its own.
        {301, 1, companyInTerritory, none,
         [](World& w) { EXPECT_TRUE(isLiveRecord(g_trainTable, w.train)); }},
        {303, 1, companyInTerritory,
         [](World& w) {
             int32_t row = -1;
             for (int32_t r = 0; r < kBuildingTypeRows && row < 0; ++r)
                 if (kBuildingTypes[r].kind != 0) row = r;
             w.industry = createBuilding(30, 30, row, 0, -1, 0, -1);
             ASSERT_NE(w.industry, 0u);
             Company::executeIndustryTrade(w.c(), w.industry, 1);
             ASSERT_EQ(+getBuilding(w.industry)->owner, w.company);
         },
         [](World& w) {
             EXPECT_EQ(+getBuilding(w.industry)->owner, 0);
             EXPECT_FALSE(getBuilding(w.industry)->deleted);
             EXPECT_EQ(+getStation(w.station)->owner, w.company);
             EXPECT_NE(+cellAt(20, 20)->trackPiece, 0);
         }},
        {299, 1, companyInTerritory, none,
         [](World& w) {
             EXPECT_EQ(+cellAt(20, 20)->trackPiece, 0);
             EXPECT_FALSE(isLiveRecord(g_stationTable, w.station));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("effect " + std::to_string(k.effect) + " at " + std::to_string(k.p));
        createNewWorld(48, 48);
        prepareCargoTypes();
        clearEventTexts();
        resetLocalEventState();
        World w{};
        w.human = joinPlayer(true);
        w.computer = joinPlayer(false);
        ASSERT_EQ(w.computer, 2u);
        g_localPlayerId = int32_t(w.human);
        w.company = foundCompany(10000, 50.0f, 1.0e6, w.human);
        w.territory = addTerritory();
        ASSERT_EQ(w.territory, 1u) << "the territory every cell starts in";
        w.train = addTrain(1);
        ASSERT_EQ(w.train, 1u);
        getTrain(w.train)->owner = int32_t(w.company);
        w.building = createBuilding(2, 2, stationTypeRow(0, 0), 0, int32_t(w.company), 0, -1);
        ASSERT_NE(w.building, 0u);
        w.station = getBuilding(w.building)->station;
        MapCell::addTrackPiece(cellAt(20, 20), 0x11, 0, false, w.company, true);
        w.cash = w.c()->balance[kCashItem];
        k.setup(w);
        const uint32_t id = addEvent(k.condition);
        getEvent(id)->effects1[k.effect] = k.p;
        runEventsForTrigger(2);
        k.check(w);
    }
    g_localPlayerId = 0;
}

// A territory's variables have bytes of their own: setting one (effects 265 to 268) changes that
// variable alone, never the rights' prices and switches or anything else of the record.
TEST_F(EventTest, ATerritoryVariableChangesNothingElseOfItsRecord) {
    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE("effect " + std::to_string(265 + k));
        createNewWorld(48, 48);
        clearEventTexts();
        resetLocalEventState();
        const uint32_t id = addTerritory();
        Territory* t = getTerritory(id);
        std::snprintf(t->name, sizeof t->name, "Fenmoor");
        t->inUse = t->topLevel = 1;
        t->access[1] = 1;
        t->parent = uint8_t(id);
        for (int32_t j = 0; j < 4; ++j) {
            setTerritoryVariable(t, j, 100 + j);
            t->settings[j] = uint16_t(50 * (j + 1));
            t->settingFlags[j] = uint8_t(j % 2);
            t->counters[j] = uint16_t(7 + j);
        }
        t->sellsRightsSingly = 1;
        t->cellCount = 2304;
        t->trackPieces = 12;
        t->effects.p[40] = 25;
        Territory before;
        std::memcpy(&before, t, sizeof before);
        getEvent(addEvent("TerritoryId * 0 + 41"))->effects1[265 + k] = 9;
        runEventsForTrigger(2);
        t = getTerritory(id);
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_EQ(territoryVariable(t, j), j == k ? 9 : 100 + j) << "variable " << j + 1;
        // Everything but the four variables is as it was.
        std::memset(before.variables, 0, sizeof before.variables);
        std::memset(t->variables, 0, sizeof t->variables);
        EXPECT_EQ(std::memcmp(&before, t, sizeof before), 0);
        for (int32_t r = 0; r < 2; ++r) {
            EXPECT_EQ(+t->settings[r], 50 * (r + 1)) << "the base price of right " << r;
            EXPECT_EQ(+t->settingFlags[r], r % 2) << "right " << r << " for sale";
        }
        EXPECT_EQ(+t->sellsRightsSingly, 1);
    }
}

// The editor's check names each effect of the sets that needs a loop the event does not run; the
// second set counts only for a choice (message mode 2).
TEST_F(EventTest, TheScopeCheckNamesEffectsOutsideTheEventsLoops) {
    useTexts("2204 \"company: %1\"\n2205 \"player: %1\"\n2206 \"territory: %1\"\n");
    const auto checked = [&](const EventRecord& e) {
        log.clear();
        checkEventEffectScopes(&e);
        std::vector<std::string> lines = log;
        return lines;
    };
    EventRecord e;
    EventTexts texts;
    EventRecord::init(&e, &texts);
    e.effects1[5] = 3;   // needs a company
    e.effects1[6] = -2;  // needs a player
    e.effects1[238] = 1; // needs a territory
    e.effects2[5] = 1;
    const std::string five = std::string(getText(kEffectTypes[5].text)) + " 3";
    const std::string six = std::string(getText(kEffectTypes[6].text)) + " -2";
    const std::string territory = std::string(getText(kEffectTypes[238].text)) + " 1";
    EXPECT_EQ(checked(e),
              (std::vector<std::string>{"showMessageBox company: " + five, "showMessageBox player: " + six,
                                        "showMessageBox territory: " + territory}));
    e.oncePerCompany = e.oncePerPlayer = e.oncePerTerritory = 1;
    EXPECT_TRUE(checked(e).empty());
    e.oncePerCompany = 0;
    e.messageMode = 2;
    const std::string second = std::string(getText(kEffectTypes[5].text)) + " 1";
    EXPECT_EQ(checked(e), (std::vector<std::string>{"showMessageBox company: " + five,
                                                    "showMessageBox company: " + second}));
}

// The clearing effects in the kit's coal world (track, two stations, a train, the mine): each takes away
// its own kind of property of the loop's company in the loop's territory, and 55 all of them.
TEST_F(EventTest, ClearingEffectsTakeTheirPropertyInTheCoalWorld) {
    ASSERT_TRUE(writeCoalWorldStream("coal"));
    struct Owned {
        int32_t track, trains, stations, industries;
        bool operator==(const Owned&) const = default;
    };
    const auto owned = [](uint32_t company) {
        Owned o{};
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x)
                if (const MapCell* cell = cellAt(x, y);
                    cell->trackPiece && getTrackPiece(cell->trackPiece)->owner == company)
                    ++o.track;
        for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
            o.trains += uint32_t(getTrain(id)->owner) == company;
        for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
            o.stations += uint32_t(getStation(id)->owner) == company;
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id))
            o.industries += getBuilding(id)->kind != 0 && uint32_t(getBuilding(id)->owner) == company;
        return o;
    };
    const struct {
        int effect;
        bool track, trains, stations, industries; // what is left
    } cases[] = {
        {55, false, false, false, false},
        {56, false, true, true, true},
        {57, true, false, true, true},
        {58, true, true, false, true},
        {59, true, true, true, false},
        // For good: the same takings, with track and stations demolished; demolished track takes the
        // trains that hold it.
        {299, false, false, false, false},
        {300, false, false, true, true},
        {301, true, false, true, true},
        {302, true, true, false, true},
        {303, true, true, true, false},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(loadWorldFile("coal", true)) << g_worldFileError;
        if (recordCount(g_territoryTable) == 0)
            createTerritory();  // the world's one territory, under every cell
        advanceGameClock(1440); // the released train enters the map
        const uint32_t company = uint32_t(getTrain(g_trainTable->firstId())->owner);
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id))
            if (getBuilding(id)->kind == 9)
                getBuilding(id)->owner = uint16_t(company); // the company bought the mine
        const Owned before = owned(company);
        ASSERT_GT(before.track, 0);
        ASSERT_EQ(before.trains, 1);
        ASSERT_EQ(before.stations, 2);
        ASSERT_EQ(before.industries, 1);
        const uint32_t id = addEvent("CompanyId > 0 AND TerritoryId > 0");
        getEvent(id)->effects1[k.effect] = 1;
        runEventsForTrigger(2);
        const Owned expected{k.track ? before.track : 0, k.trains ? 1 : 0, k.stations ? 2 : 0,
                             k.industries ? 1 : 0};
        EXPECT_EQ(owned(company), expected) << "effect " << k.effect;
    }
}

// With the options dimming other companies' track (as they do unless turned off), the track an event
// takes from the company in a territory is drawn dimmed at the next frame, as no longer its own.
TEST_F(EventTest, SeizedTrackIsDrawnAsNoLongerTheCompanysOwn) {
    ASSERT_TRUE(writeCoalWorldStream("coal"));
    ASSERT_TRUE(loadWorldFile("coal", true)) << g_worldFileError;
    if (recordCount(g_territoryTable) == 0) createTerritory(); // the world's one territory, under every cell
    OptionsRecord options{};
    options.dimForeignTrack = 1;
    OptionsRecord* const saved = g_options;
    g_options = &options;
    int32_t x = -1, y = -1;
    for (int32_t cy = 0; cy < g_mapHeight && x < 0; ++cy)
        for (int32_t cx = 0; cx < g_mapWidth && x < 0; ++cx)
            if (const MapCell* cell = cellAt(cx, cy);
                cell->trackPiece && getTrackPiece(cell->trackPiece)->owner)
                x = cx, y = cy;
    ASSERT_GE(x, 0) << "the company's track";
    g_currentCompanyId = int32_t(getTrackPiece(cellAt(x, y)->trackPiece)->owner);
    installMarkDrain(); // as the map view does when it starts
    refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    const auto tint = [&] {
        CellDrawNode nodes[8];
        const int32_t n = cellDrawNodes(x, y, nodes, 8);
        for (int32_t i = 0; i < n; ++i)
            if (nodeLayer(nodes[i]) == kTrackLayer) return int32_t(nodes[i].lightDelta);
        return -99;
    };
    ASSERT_EQ(tint(), 0) << "the company's own track";
    const uint32_t id = addEvent("CompanyId > 0 AND TerritoryId > 0");
    getEvent(id)->effects1[56] = 1; // the company's track in the territory is seized
    runEventsForTrigger(2);
    drawWorldMarks();
    EXPECT_EQ(+getTrackPiece(cellAt(x, y)->trackPiece)->owner, 0u);
    EXPECT_EQ(tint(), -8);
    g_currentCompanyId = 0;
    g_options = saved;
}

} // namespace
