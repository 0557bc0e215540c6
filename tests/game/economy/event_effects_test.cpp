#include "core/map_grid.h"
#include "core/world_create.h"
#include "economy/condition_language.h"
#include "economy/event_effects.h"
#include "economy_fixture.h"
#include "engine/random.h"

#include <gtest/gtest.h>

namespace {

class EventTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        clearEventTexts();
        useTexts("122 \"E122 %1\"\n2859 \"E2859 %1\"\n");
    }
    void TearDown() override {
        clearEventTexts();
        EconomyTest::TearDown();
    }
    // A new event in the table with its condition compiled; its id.
    uint32_t addEvent(const char* condition, uint32_t trigger = 2) {
        EventRecord e;
        EventTexts t;
        EventRecord::init(&e, &t);
        e.trigger = trigger;
        const uint32_t id = g_eventTable->add(&e);
        std::string message;
        EXPECT_TRUE(EventRecord::compile(getEvent(id), &eventTexts(id), condition, message)) << message;
        return id;
    }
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

} // namespace
