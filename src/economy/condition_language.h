// The scenario events' condition language: 118 words (quantities of the game, companies, players and
// territories, class tests, operators, parentheses and constants), split, tokenised and reduced level
// by level to one 32-bit integer. Non-zero means the condition holds.
#pragma once
#include "economy/economy_records.h"
#include "railway/railway_records.h"
#include "world/records/economy.h"
#include "world/records/railway.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum ConditionRole : uint32_t {
    kValueWord = 0,
    kComparison = 1,
    kOpenParenthesis = 2,
    kCloseParenthesis = 3,
    kOperator = 4,
    kClassTest = 5,
};

struct ConditionVariable {
    const char* word;
    uint32_t role;
    uint8_t level; // 0 class test, 1 value word, 2 parenthesis, 3 constant, 4 "*" "/", 5 "+" "-", 6
                   // comparison, 7 AND OR
    uint8_t takesParameter;
    uint8_t company;
    uint8_t player;
    uint8_t territory;
    const char* alias; // a second accepted spelling, or ""
};

constexpr uint32_t kConditionWordCount = 118;
extern const ConditionVariable kConditionVariables[kConditionWordCount];

enum ConditionToken : uint32_t {
    kRandomWord = 0,
    kIsHighestInClass = 74,
    kIsLowestInClass = 75,
    kOpenToken = 82,
    kCloseToken = 83,
    kConstantToken = 90,
};

// Error texts of the language.
enum ConditionErrorText : int {
    kUnknownFirstWordText = 122,
    kUnknownWordText = 123,
    kMisplacedClassTestText = 124,
    kCloseWithoutOpenText = 125,
    kOpenWithoutCloseText = 126,
    kMissingOperandText = 127,
    kEmptyParenthesesText = 128,
    kUnscopedClassTestText = 129,
    kMissingParameterText = 2200,
    kUnwantedParameterText = 2201,
    kClassTestOutOfScopeText = 2859,
};

// Conditions are shorter than this many bytes: the tokeniser refuses longer texts, so the token arrays
// stay bounded (one token per byte at most).
constexpr size_t kMaxConditionBytes = 5000;
// Deepest parenthesis nesting evaluation accepts.
constexpr int kMaxConditionDepth = 64;

// The words of a text (see the splitting rules in the .cpp).
std::vector<std::string> splitConditionText(std::string_view text);

// Ids (row numbers, kConstantToken for an integer) and values (the constant, 0 for words). False with
// the formatted error in message, and both arrays empty.
bool tokenizeCondition(std::string_view text, std::vector<uint32_t>& ids, std::vector<int32_t>& values,
                       std::string& message);

// Reduces the arrays (taken by value: the caller's stay as they are) for one company, player and
// territory (0: none). Any ids in 0..117 are safe. False with the formatted error in message.
bool evaluateConditionTokens(const EventRecord* event, std::vector<uint32_t> ids, std::vector<int32_t> values,
                             uint32_t company, uint32_t player, uint32_t territory, std::string& message,
                             int32_t& result);

// One word's value. classTest is kIsHighestInClass, kIsLowestInClass or -1.
bool conditionVariableValue(int32_t& value, std::string& message, uint32_t word,
                            std::optional<int32_t> parameter, uint32_t company, uint32_t player,
                            uint32_t territory, int32_t classTest, bool unsynchronised);

// The count the territory-to-territory and per-cargo words computed last ("(COMPANY_T2T_LOADS)").
int32_t lastTerritoryLoadsValue();
void clearTerritoryLoadsValue();

// The four event variables of each company, player and territory. A player keeps them in the four
// words his record zeroes at creation (bytes 1332..1347), a territory in its sixteen reserved bytes.
constexpr size_t kPlayerVariablesAt = 1332;
int32_t companyVariable(const Company* company, int32_t i);
void setCompanyVariable(Company* company, int32_t i, int32_t value);
int32_t playerVariable(const Player* player, int32_t i);
void setPlayerVariable(Player* player, int32_t i, int32_t value);
int32_t territoryVariable(const Territory* territory, int32_t i);
void setTerritoryVariable(Territory* territory, int32_t i, int32_t value);

// This machine's own generator, for what is never shared (unsynchronised conditions, news ids): never
// the game stream nor the C library's.
int32_t unsynchronisedRandom(int32_t lo, int32_t hi);
