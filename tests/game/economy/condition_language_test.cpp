/*
 * Checks the condition language that scenario events use, from its word table and splitter to the
 * final number or error text. Most cases take one path: run() passes a text and the company,
 * player and territory it is asked about to runCondition, which tokenises, evaluates and returns
 * either the result in decimal or the message, so both outcomes compare as plain strings. The
 * table, the splitter and the random draw are tested directly instead. Each test first builds its
 * figures through fixture helpers, globals or raw record bytes, then reads them back through the
 * words, so setup must come before run().
 */
#include "condition_run.h"
#include "economy/condition_language.h"
#include "economy/economy_records.h"
#include "economy_fixture.h"
#include "mapview/cell_pictures.h"
#include "railway/railway_records.h"
#include "world/map_grid.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Adds to the economy fixture a set of recognisable error texts and a short way to evaluate a
// condition as a string.
class ConditionTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Each error text names its number and its arguments.
        std::string lng;
        // A message such as "E123 Bogus 1 >" thus shows both which error was raised and what
        // filled %1 and %2. An empty argument leaves its space behind, which is why some expected
        // texts end in one or two blanks.
        for (int n : {122, 123, 124, 125, 126, 127, 128, 129, 2200, 2201, 2859})
            lng += std::to_string(n) + " \"E" + std::to_string(n) + " %1 %2\"\n";
        useTexts(lng);
    }
    // Zero for company, player or territory means none is given, which suits the words that read
    // only the game as a whole.
    static std::string run(const std::string& text, uint32_t company = 0, uint32_t player = 0,
                           uint32_t territory = 0) {
        return runCondition(text, company, player, territory);
    }
};

TEST_F(ConditionTest, WordTableHasEveryRowAndScopes) {
    // Rows are addressed by number here, so this asserts first: if the table had shifted, the row
    // checks below would be reading other words.
    ASSERT_STREQ(kConditionVariables[117].word, "CompanyHasAnyAccessTerritoryParameter");
    EXPECT_STREQ(kConditionVariables[kConstantToken].word, "constant");
    EXPECT_EQ(kConditionVariables[81].level, 6);
    EXPECT_EQ(kConditionVariables[74].role, kClassTest);
    EXPECT_TRUE(kConditionVariables[91].company && kConditionVariables[91].territory &&
                kConditionVariables[91].takesParameter);
    // The scope flags say which of company, player and territory a word needs, and takesParameter
    // whether it expects a number in parentheses. Row 54 needs a player and no company; row 9
    // needs no company and no parameter.
    EXPECT_TRUE(kConditionVariables[54].player && !kConditionVariables[54].company);
    EXPECT_FALSE(kConditionVariables[9].company || kConditionVariables[9].takesParameter);
}

TEST_F(ConditionTest, SplitterBreaksAtPunctuationAndComparisonRuns) {
    // A run of comparison signs stays together as one token, while arithmetic signs and
    // parentheses each stand alone. So ">=" is one piece, but "--2" in the next case gives two
    // minus signs and a 2.
    EXPECT_EQ(splitConditionText("a>=(b+1)"), (std::vector<std::string>{"a", ">=", "(", "b", "+", "1", ")"}));
    EXPECT_EQ(splitConditionText(" x!=3\t\r\n--2 "),
              (std::vector<std::string>{"x", "!=", "3", "-", "-", "2"}));
    EXPECT_TRUE(splitConditionText(" \t\n").empty());
}

TEST_F(ConditionTest, GrammarTable) {
    // The date is fixed because the rows with GameYear, GameMonth and GameYearMonth depend on it:
    // 1850 * 100 + 3 gives 185003.
    setDate(1850, 3, 28, 0, 0);
    // Edge results worth keeping: dividing by zero returns the dividend (7 / 0 is 7), an empty
    // text is 0, overflow wraps to the lowest 32-bit value, and the lowest value divided by -1
    // stays as it is. Hex takes either case of x, with or without the leading zero, so 0x10 + X1f
    // is 16 + 31 = 47. A minus sign may open an operand after a comparison, as in 5 > -2, but not
    // after a multiplication, where 3 * -2 gives E127.
    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {"2 + 3 * 4", "14"},
        {"(2 + 3) * 4", "20"},
        {"- 5 + 2", "-3"},
        {"7 / 0", "7"},
        {"1", "1"},
        {"", "0"},
        {"GAMEYEAR = 1850", "1"},
        {"gameyear>=(1849+1) and GameMonth = 3", "1"},
        {"GameYearMonth", "185003"},
        {"1 != 2", "1"},
        {"0x10 + X1f", "47"},
        {"10 - 2 - 3", "5"},
        {"5 > -2", "1"},
        {"0 OR 3 AND 0", "0"}, // AND and OR reduce left to right at one level
        {"2147483647 + 1", "-2147483648"},
        {"(-2147483648) / (-1)", "-2147483648"},
        {"TerritoryLoadsHauledThisYear", "0"}, // alias of row 65
        {"3 * -2", "E127 * "},
        {"1 2", "E127 2 "},
        {"GameYear (1+2)", "E127 3 "},
        {"GameExistsCompanyId(-1)", "E2200 GameExistsCompanyId "},
        {"GameExistsCompanyId (1+1)", "E2200 GameExistsCompanyId "},
        {"GameYear(3)", "E2201 3 GameYear"},
        {"Bogus > 1", "E122 Bogus "},
        {"1 > Bogus", "E123 Bogus 1 >"},
        {"IsHighestInClass", "E124 IsHighestInClass "},
        {"1 + 2 )", "E125  "},
        {"( 1 + 2", "E126  "},
        {"( )", "E128  "},
        {"GameYear ( IsLowestInClass )", "E129 GameYear "},
        {"CompanyCash ( IsHighestInClass )", "E2859 CompanyCash "},
    };
    // In the error rows, the number depends on where parsing stops. An unknown word at the start
    // is E122, but after other tokens it is E123 and the tokens before it are quoted. A parameter
    // must be a plain number, so (-1) and (1+1) both give E2200. GameYear takes none: GameYear(3)
    // is E2201, while GameYear (1+2) reduces the group to 3 first and then reports that 3 as
    // misplaced.
    for (const Case& c : cases)
        EXPECT_EQ(run(c.text), c.expected) << c.text;
}

TEST_F(ConditionTest, DeepNestingAndLongTextsAreRefused) {
    // The limit is inclusive: exactly kMaxConditionDepth open parentheses still evaluate, and one
    // more is refused with the same error as an unclosed one.
    EXPECT_EQ(run(std::string(kMaxConditionDepth, '(') + "1" + std::string(kMaxConditionDepth, ')')), "1");
    EXPECT_EQ(run(std::string(kMaxConditionDepth + 1, '(') + "1" + std::string(kMaxConditionDepth + 1, ')')),
              "E126  ");
    std::string longText = "1";
    // Each pass adds four bytes, so the loop ends with a text at or just past the byte limit,
    // though every part of it is valid arithmetic.
    while (longText.size() < kMaxConditionBytes)
        longText += " + 1";
    EXPECT_EQ(run(longText).substr(0, 4), "E123");
    // Ids past the table are never looked up.
    std::string message;
    // Starting from -1 shows that the 9 below was written by the evaluator, which returns the
    // value paired with the id.
    int32_t result = -1;
    EXPECT_TRUE(evaluateConditionTokens(nullptr, {5000}, {9}, 0, 0, 0, message, result));
    EXPECT_EQ(result, 9);
}

TEST_F(ConditionTest, CompanyWordsAndClassTests) {
    // The two companies differ only in cash, so the highest and lowest tests each have one clear
    // answer.
    const uint32_t poor = foundCompany(10000, 50.0f, 500000.0);
    const uint32_t rich = foundCompany(10000, 50.0f, 2000000.0);
    const uint32_t player = joinPlayer(true, 12345.0);
    EXPECT_EQ(run("CompanyCash", rich), "2000000");
    EXPECT_EQ(run("CompanyId = " + std::to_string(poor), poor), "1");
    EXPECT_EQ(run("GameNumCompanies"), "2");
    EXPECT_EQ(run("GameExistsCompanyId(" + std::to_string(rich) + ")"), "1");
    EXPECT_EQ(run("GameExistsCompanyId(999)"), "0");
    EXPECT_EQ(run("CompanyCash ( IsHighestInClass )", rich), "1");
    EXPECT_EQ(run("CompanyCash ( IsHighestInClass )", poor), "0");
    EXPECT_EQ(run("CompanyCash ( IsLowestInClass ) AND GameYear > 1800", poor), "1");
    EXPECT_EQ(run("PlayerCash", 0, player), "12345");
    // The shares are given only after the plain cash check. Stock value is then 100 * 50 = 5000,
    // and net worth adds the cash: 12345 + 5000 = 17345.
    hold(player, rich, 100);
    EXPECT_EQ(run("PlayerStockValue", 0, player), "5000"); // 100 shares at the stored 50
    EXPECT_EQ(run("PlayerNetWorth", 0, player), "17345");
    EXPECT_EQ(run("PlayerCash ( IsHighestInClass )", 0, player), "1");
}

// The words over the world's, players', territories' and the companies' per-territory figures.
TEST_F(ConditionTest, WorldTerritoryAndTallyWords) {
    const uint32_t player = joinPlayer(true);
    const uint32_t company = foundCompany(10000, 50.0f, 1000000.0, player);
    const uint32_t other = foundCompany();
    const uint32_t home = addTerritory(), away = addTerritory();
    Company* c = getCompany(company);
    // The world's and the territory's own totals, the territory's across the halves of its u32.
    g_gameState.worldLoadsThisYear = 7;
    g_gameState.worldLoads = 70000;
    // The two calls add up to 65545. The lifetime word must show that in full, while the this-year
    // word shows 9, which is 65545 - 65536, the remainder in 16 bits.
    Territory::addLoads(getTerritory(home), 65530);
    Territory::addLoads(getTerritory(home), 15);
    // The average speed is the second figure divided by the first: 4500 / 100 = 45.
    c->carDistance = 100;
    c->carDistanceSpeed = 4500;
    c->trackAllowance = 250;
    // Two access bits are set: the track and station words then read 1 and the train word 0. The
    // other territory keeps no bits, so its any-access word reads 0.
    c->territories[home].access = 2 | 8;
    c->territories[home].trackCells = 17;
    // Writes a 16-bit tally at a byte offset inside the company's record for a territory. memcpy
    // is used because the offsets passed in are odd, where a direct 16-bit store would be
    // misaligned.
    auto put = [&](uint32_t t, size_t at, uint16_t v) {
        std::memcpy(reinterpret_cast<uint8_t*>(&getCompany(company)->territories[t]) + at, &v, 2);
    };
    put(home, 5, 3);              // loads in this year
    put(home, 7, 9);              // loads in
    // The tallies by other territory are arrays of 16-bit entries, hence the 2 * away. The between
    // word adds both directions, 4 + 6 = 10, and the company-wide cargo word adds both
    // territories, 11 + 2 = 13.
    put(home, 9 + 2 * away, 4);   // loads from the other territory
    put(home, 253 + 2 * away, 6); // loads to it
    put(home, 73 + 2 * 5, 11);    // loads in of cargo 5
    put(away, 73 + 2 * 5, 2);
    // Slots count from 0 but the words count from 1, so slot 2 is read by GameVariable3, player
    // slot 1 by PlayerVariable2, and so on.
    g_gameState.worldVariables[2] = -40;
    setPlayerVariable(getPlayer(player), 1, 77);
    setTerritoryVariable(getTerritory(home), 3, 5);
    setCompanyVariable(getCompany(company), 0, 100);
    // Two stations of the company in one group, one in each territory; a foreign one stands alone.
    const uint32_t a = addStation(company, 1, 1), b = addStation(company, 5, 5), f = addStation(other, 9, 9);
    getStation(a)->territory = home;
    getStation(b)->territory = away;
    getStation(f)->territory = away;
    // Sharing a group is what connects the two territories for this company. The other company has
    // a station only in the far territory, so the same question answers 0 for it.
    getStation(a)->group = getStation(b)->group = 1;
    getStation(f)->group = 2;
    const std::string awayId = std::to_string(away);
    struct Case {
        std::string text;
        uint32_t company, player, territory;
        std::string expected;
    } cases[] = {
        {"GameLoadsHauledThisYear", 0, 0, 0, "7"},
        {"GameLoadsHauledLifetime", 0, 0, 0, "70000"},
        {"GameVariable3", 0, 0, 0, "-40"},
        {"PlayerVariable2", 0, player, 0, "77"},
        {"TerritoryVariable4", 0, 0, home, "5"},
        {"CompanyVariable1 = 100", company, 0, 0, "1"},
        {"CompanyTerritoryHasTrackAccess", company, 0, home, "1"},
        {"CompanyTerritoryHasTrainAccess", company, 0, home, "0"},
        {"CompanyTerritoryHasStationAccess", company, 0, home, "1"},
        {"CompanyTerritoryHasAnyAccess", company, 0, away, "0"},
        {"CompanyTerritoryTrackCells", company, 0, home, "17"},
        {"CompanyTerritoryLoadsHauledThisYear", company, 0, home, "3"},
        {"CompanyTerritoryLoadsHauledLifetime", company, 0, home, "9"},
        {"TerritoryLoadsHauledToLifetime", 0, 0, home, "65545"},
        {"TerritoryLoadsHauledToThisYear", 0, 0, home, "9"},
        {"CompanyTerritoryLoadsHauledToLifetimeFromTerritory(" + awayId + ")", company, 0, home, "4"},
        {"CompanyTerritoryLoadsHauledLifetimeBetweenTerritory(" + awayId + ")", company, 0, home, "10"},
        {"CompanyTerritoryLoadsHauledFromLifetimeToTerritory(" + awayId + ")", company, 0, home, "6"},
        {"CompanyTerritoryLoadsHauledToLifetimeFromTerritory(99)", company, 0, home, "0"},
        {"CompanyTerritoryTypeLoadsHauledToLifetime(5)", company, 0, home, "11"},
        {"CompanyTypeLoadsHauledLifetime(5)", company, 0, 0, "13"},
        {"CompanyTypeLoadsHauledLifetime(44)", company, 0, 0, "0"},
        {"CompanyAverageSpeedLifetime", company, 0, 0, "45"},
        {"CompanyTrackCellsRemaining", company, 0, 0, "250"},
        {"CompanyGoodwill", company, 0, 0, std::to_string(Company::territoryGoodwill(c, 0) / 100)},
        {"CompanyTerritoryGoodwill", company, 0, home,
         std::to_string(Company::territoryGoodwill(c, home) / 100)},
        {"CompanyHasAnyAccessTerritoryParameter(" + std::to_string(home) + ")", company, 0, 0, "1"},
        {"CompanyTerritoryConnectedToTerritory(" + awayId + ")", company, 0, home, "1"},
        {"CompanyTerritoryConnectedToTerritory(" + awayId + ")", other, 0, home, "0"},
        {"TerritoryConnectedToTerritory(" + awayId + ")", 0, 0, home, "1"},
        {"TerritoryConnectedToTerritory(" + std::to_string(home) + ")", 0, 0, away, "1"},
        {"TerritoryConnectedToTerritory(31)", 0, 0, home, "0"},
    };
    // Parameters outside the known territories or cargoes, such as 99 or 44, must give 0 and not
    // an error.
    for (const Case& k : cases)
        EXPECT_EQ(run(k.text, k.company, k.player, k.territory), k.expected) << k.text;
    // The last territory tally computed is kept for the messages.
    run("CompanyTerritoryLoadsHauledFromLifetimeToTerritory(" + awayId + ")", company, 0, home);
    // The word is run again just above so that this value does not depend on which row of the
    // table came last.
    EXPECT_EQ(lastTerritoryLoadsValue(), 6);
}

// What trains have visited: stations they served (live ones counted) and track cells they passed; and
// territories the water has taken whole.
TEST_F(ConditionTest, VisitedAndFloodedWords) {
    const uint32_t company = foundCompany();
    const uint32_t served = addStation(company, 1, 1), passed = addStation(company, 2, 2);
    const uint32_t removed = addStation(company, 3, 3);
    // Only one of the three stations may count: the second has a passage mark but was never
    // served, and the third was served but is deleted.
    getStation(served)->served = 1;
    getStation(passed)->passageMark = 1; // marked under the special-cargo rule, never stopped at
    getStation(removed)->served = 1;
    getStation(removed)->deleted = 1;
    for (const int32_t x : {6, 7, 8})
        MapCell::addTrackPiece(cellAt(x, 6), 0x11, 0, false, company, true);
    // Two of the three track cells are marked, so the count of visited cells must be 2 and not 3.
    getTrackPiece(cellAt(6, 6)->trackPiece)->flags |= kTrackMarked;
    getTrackPiece(cellAt(8, 6)->trackPiece)->flags |= kTrackMarked;
    const uint32_t land = addTerritory(), sea = addTerritory(), empty = addTerritory();
    // Every cell is reassigned, columns 0 to 3 to one territory and the rest to another. The third
    // is left without cells and must read as not flooded, although it has no dry cell either.
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            cellAt(x, y)->territory = uint8_t(x < 4 ? sea : land);
    paintTerrainRect(0, 0, 4, g_mapHeight, kWaterTerrainKind, 0, 1, 0, 1);
    paintTerrainRect(10, 10, 1, 1, kWaterTerrainKind, 0, 1, 0, 1); // one wet cell is no flood
    const struct {
        std::string text;
        uint32_t territory;
        std::string expected;
    } cases[] = {
        {"StationVisited(" + std::to_string(served) + ")", 0, "1"},
        {"StationVisited(" + std::to_string(passed) + ")", 0, "0"},
        {"StationVisited(999)", 0, "0"},
        {"NumberOfStationsVisited", 0, "1"},
        {"GameTrackCellsVisited", 0, "2"},
        {"TerritoryCompletelyFlooded", sea, "1"},
        {"TerritoryCompletelyFlooded", land, "0"},
        {"TerritoryCompletelyFlooded", empty, "0"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(run(k.text, 0, 0, k.territory), k.expected) << k.text << " " << k.territory;
}

TEST_F(ConditionTest, RandomWordDrawsFromTheStreamUnlessUnsynchronised) {
    // The token is built by hand, so the evaluator is tested without the tokeniser. Ids and values
    // run in parallel, so the word needs a value slot too.
    std::vector<uint32_t> ids{kRandomWord};
    std::vector<int32_t> values{0};
    std::string message;
    int32_t a = 0, b = 0;
    setRandomSeed(1);
    ASSERT_TRUE(evaluateConditionTokens(nullptr, ids, values, 0, 0, 0, message, a));
    EXPECT_NE(getRandomSeed(), 1);
    // Restoring the seed must reproduce the same draw, which keeps machines that share the stream
    // in step.
    setRandomSeed(1);
    ASSERT_TRUE(evaluateConditionTokens(nullptr, ids, values, 0, 0, 0, message, b));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a >= 1 && a <= 10000);
    EventRecord local{};
    // An event limited to the local company may run on one machine and not another, so its draw
    // must leave the shared seed at 1 while staying within 1 to 10000.
    local.onlyLocalCompany = 1;
    setRandomSeed(1);
    ASSERT_TRUE(evaluateConditionTokens(&local, ids, values, 0, 0, 0, message, a));
    EXPECT_EQ(getRandomSeed(), 1);
    EXPECT_TRUE(a >= 1 && a <= 10000);
}

} // namespace

namespace {

// The campaign's words read its choice and difficulty from 1 inside a campaign game, 0 outside one.
TEST_F(ConditionTest, CampaignWordsReadTheOptionsInsideACampaignGame) {
    g_gameOptions.campaignChoice = 2;
    g_gameOptions.campaignDifficulty = 1;
    // previewKind alone switches these words on: the options above are already set, yet both read
    // 0. Once it is 1, the stored values are returned plus one, so 2 becomes 3 and 1 becomes 2.
    g_scenario.previewKind = 0;
    EXPECT_EQ(run("CampaignChoice1To3"), "0");
    EXPECT_EQ(run("CampaignDifficulty1To3"), "0");
    g_scenario.previewKind = 1;
    EXPECT_EQ(run("CampaignChoice1To3"), "3");
    EXPECT_EQ(run("CampaignDifficulty1To3"), "2");
    EXPECT_EQ(run("CampaignDifficulty1To3 = 2 AND CampaignChoice1To3 = 3"), "1");
}

} // namespace
