#include "economy/condition_language.h"
#include "economy_fixture.h"

#include <gtest/gtest.h>

namespace {

class ConditionTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Each error text names its number and its arguments.
        std::string lng;
        for (int n : {122, 123, 124, 125, 126, 127, 128, 129, 2200, 2201, 2859})
            lng += std::to_string(n) + " \"E" + std::to_string(n) + " %1 %2\"\n";
        useTexts(lng);
    }
    // Tokenises and evaluates; the result, or the message when either step fails.
    static std::string run(const std::string& text, uint32_t company = 0, uint32_t player = 0) {
        std::vector<uint32_t> ids;
        std::vector<int32_t> values;
        std::string message;
        if (!tokenizeCondition(text, ids, values, message)) return message;
        int32_t result = 0;
        if (!evaluateConditionTokens(nullptr, ids, values, company, player, 0, message, result)) return message;
        return std::to_string(result);
    }
};

TEST_F(ConditionTest, WordTableHasEveryRowAndScopes) {
    ASSERT_STREQ(kConditionVariables[117].word, "CompanyHasAnyAccessTerritoryParameter");
    EXPECT_STREQ(kConditionVariables[kConstantToken].word, "constant");
    EXPECT_EQ(kConditionVariables[81].level, 6);
    EXPECT_EQ(kConditionVariables[74].role, kClassTest);
    EXPECT_TRUE(kConditionVariables[91].company && kConditionVariables[91].territory &&
                kConditionVariables[91].takesParameter);
    EXPECT_TRUE(kConditionVariables[54].player && !kConditionVariables[54].company);
    EXPECT_FALSE(kConditionVariables[9].company || kConditionVariables[9].takesParameter);
}

TEST_F(ConditionTest, SplitterBreaksAtPunctuationAndComparisonRuns) {
    EXPECT_EQ(splitConditionText("a>=(b+1)"),
              (std::vector<std::string>{"a", ">=", "(", "b", "+", "1", ")"}));
    EXPECT_EQ(splitConditionText(" x!=3\t\r\n--2 "), (std::vector<std::string>{"x", "!=", "3", "-", "-", "2"}));
    EXPECT_TRUE(splitConditionText(" \t\n").empty());
}

TEST_F(ConditionTest, GrammarTable) {
    setDate(1850, 3, 28, 0, 0);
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
    for (const Case& c : cases)
        EXPECT_EQ(run(c.text), c.expected) << c.text;
}

TEST_F(ConditionTest, DeepNestingAndLongTextsAreRefused) {
    EXPECT_EQ(run(std::string(kMaxConditionDepth, '(') + "1" + std::string(kMaxConditionDepth, ')')), "1");
    EXPECT_EQ(run(std::string(kMaxConditionDepth + 1, '(') + "1" + std::string(kMaxConditionDepth + 1, ')')),
              "E126  ");
    std::string longText = "1";
    while (longText.size() < kMaxConditionBytes) longText += " + 1";
    EXPECT_EQ(run(longText).substr(0, 4), "E123");
    // Ids past the table are never looked up.
    std::string message;
    int32_t result = -1;
    EXPECT_TRUE(evaluateConditionTokens(nullptr, {5000}, {9}, 0, 0, 0, message, result));
    EXPECT_EQ(result, 9);
}

TEST_F(ConditionTest, CompanyWordsAndClassTests) {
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
    EXPECT_EQ(run("PlayerCash ( IsHighestInClass )", 0, player), "1");
}

TEST_F(ConditionTest, RandomWordDrawsFromTheStreamUnlessUnsynchronised) {
    std::vector<uint32_t> ids{kRandomWord};
    std::vector<int32_t> values{0};
    std::string message;
    int32_t a = 0, b = 0;
    setRandomSeed(1);
    ASSERT_TRUE(evaluateConditionTokens(nullptr, ids, values, 0, 0, 0, message, a));
    EXPECT_NE(getRandomSeed(), 1);
    setRandomSeed(1);
    ASSERT_TRUE(evaluateConditionTokens(nullptr, ids, values, 0, 0, 0, message, b));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a >= 1 && a <= 10000);
    EventRecord local{};
    local.onlyLocalCompany = 1;
    setRandomSeed(1);
    ASSERT_TRUE(evaluateConditionTokens(&local, ids, values, 0, 0, 0, message, a));
    EXPECT_EQ(getRandomSeed(), 1);
    EXPECT_TRUE(a >= 1 && a <= 10000);
}

} // namespace
