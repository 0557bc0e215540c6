// The condition language: word table, splitter, tokeniser, level-by-level reduction and the words' values.
#include "economy/condition_language.h"

#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/random.h"
#include "railway/railway_records.h"
#include "railway/station.h"
#include "world/map_grid.h"
#include "world/records/railway.h"
#include "world/sim_math.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <random>

// The position of a row is the id that a token carries, so a row may not be moved: the operator
// constants, the cases of wordValue and index steps such as word - 19 all count on it. The level
// column sets when reduce handles a token: 0 class tests, 1 words, 2 parentheses, 4 times and
// divide, 5 plus and minus, 6 comparisons, 7 AND and OR, while level 3 marks a finished constant.
// The three scope columns tell a class test what it may compare. An empty alias matches nothing,
// because sameWord refuses it.
const ConditionVariable kConditionVariables[kConditionWordCount] = {
    // word, role, level, takes parameter, company, player, territory, alias
    {"Random1To10000", 0, 1, 0, 0, 0, 0, ""},                                             // 0
    {"True", 0, 1, 0, 0, 0, 0, ""},                                                       // 1
    {"False", 0, 1, 0, 0, 0, 0, ""},                                                      // 2
    {"GameNumPlayers", 0, 1, 0, 0, 0, 0, ""},                                             // 3
    {"GameNumCompanies", 0, 1, 0, 0, 0, 0, ""},                                           // 4
    {"GameExistsCompanyId", 0, 1, 1, 0, 0, 0, ""},                                        // 5
    {"GameExistsPlayerId", 0, 1, 1, 0, 0, 0, ""},                                         // 6
    {"GameYearsElapsedSinceStart", 0, 1, 0, 0, 0, 0, ""},                                 // 7
    {"GameStartYear", 0, 1, 0, 0, 0, 0, ""},                                              // 8
    {"GameYear", 0, 1, 0, 0, 0, 0, ""},                                                   // 9
    {"GameMonth", 0, 1, 0, 0, 0, 0, ""},                                                  // 10
    {"GameYearMonth", 0, 1, 0, 0, 0, 0, ""},                                              // 11
    {"GameEconomicState", 0, 1, 0, 0, 0, 0, ""},                                          // 12
    {"GameLoadsHauledThisYear", 0, 1, 0, 0, 0, 0, ""},                                    // 13
    {"GameLoadsHauledLifetime", 0, 1, 0, 0, 0, 0, ""},                                    // 14
    {"GameTrackCells", 0, 1, 0, 0, 0, 0, ""},                                             // 15
    {"GameSingleTrackCells", 0, 1, 0, 0, 0, 0, ""},                                       // 16
    {"GameDoubleTrackCells", 0, 1, 0, 0, 0, 0, ""},                                       // 17
    {"GameElectricTrackCells", 0, 1, 0, 0, 0, 0, ""},                                     // 18
    {"GameVariable1", 0, 1, 0, 0, 0, 0, ""},                                              // 19
    {"GameVariable2", 0, 1, 0, 0, 0, 0, ""},                                              // 20
    {"GameVariable3", 0, 1, 0, 0, 0, 0, ""},                                              // 21
    {"GameVariable4", 0, 1, 0, 0, 0, 0, ""},                                              // 22
    {"CompanyCash", 0, 1, 0, 1, 0, 0, ""},                                                // 23
    {"CompanyDebt", 0, 1, 0, 1, 0, 0, ""},                                                // 24
    {"CompanyTotalAssets", 0, 1, 0, 1, 0, 0, ""},                                         // 25
    {"CompanyBookValue", 0, 1, 0, 1, 0, 0, ""},                                           // 26
    {"CompanyRevenueThisYear", 0, 1, 0, 1, 0, 0, ""},                                     // 27
    {"CompanyRevenueLifetime", 0, 1, 0, 1, 0, 0, ""},                                     // 28
    {"CompanyNetIncomeThisYear", 0, 1, 0, 1, 0, 0, ""},                                   // 29
    {"CompanyNetIncomeLifetime", 0, 1, 0, 1, 0, 0, ""},                                   // 30
    {"CompanyLoadsHauledThisYear", 0, 1, 0, 1, 0, 0, ""},                                 // 31
    {"CompanyLoadsHauledLifetime", 0, 1, 0, 1, 0, 0, ""},                                 // 32
    {"CompanyTrackCells", 0, 1, 0, 1, 0, 0, ""},                                          // 33
    {"CompanySingleTrackCells", 0, 1, 0, 1, 0, 0, ""},                                    // 34
    {"CompanyDoubleTrackCells", 0, 1, 0, 1, 0, 0, ""},                                    // 35
    {"CompanyElectricTrackCells", 0, 1, 0, 1, 0, 0, ""},                                  // 36
    {"CompanyGoodwill", 0, 1, 0, 1, 0, 0, ""},                                            // 37
    {"CompanyId", 0, 1, 0, 1, 0, 0, ""},                                                  // 38
    {"CompanyVariable1", 0, 1, 0, 1, 0, 0, ""},                                           // 39
    {"CompanyVariable2", 0, 1, 0, 1, 0, 0, ""},                                           // 40
    {"CompanyVariable3", 0, 1, 0, 1, 0, 0, ""},                                           // 41
    {"CompanyVariable4", 0, 1, 0, 1, 0, 0, ""},                                           // 42
    {"CompanyTerritoryConnectedToTerritory", 0, 1, 1, 1, 0, 1, ""},                       // 43
    {"CompanyTerritoryConnectedToCity", 0, 1, 1, 1, 0, 1, ""},                            // 44
    {"CompanyTerritoryGoodwill", 0, 1, 0, 1, 0, 1, ""},                                   // 45
    {"CompanyTerritoryHasTrainAccess", 0, 1, 0, 1, 0, 1, ""},                             // 46
    {"CompanyTerritoryHasTrackAccess", 0, 1, 0, 1, 0, 1, ""},                             // 47
    {"CompanyTerritoryHasStationAccess", 0, 1, 0, 1, 0, 1, ""},                           // 48
    {"CompanyTerritoryHasBuildingBuyAccess", 0, 1, 0, 1, 0, 1, ""},                       // 49
    {"CompanyTerritoryHasAnyAccess", 0, 1, 0, 1, 0, 1, ""},                               // 50
    {"CompanyTerritoryTrackCells", 0, 1, 0, 1, 0, 1, ""},                                 // 51
    {"CompanyTerritoryLoadsHauledThisYear", 0, 1, 0, 1, 0, 1, ""},                        // 52
    {"CompanyTerritoryLoadsHauledLifetime", 0, 1, 0, 1, 0, 1, ""},                        // 53
    {"PlayerCash", 0, 1, 0, 0, 1, 0, ""},                                                 // 54
    {"PlayerStockValue", 0, 1, 0, 0, 1, 0, ""},                                           // 55
    {"PlayerNetWorth", 0, 1, 0, 0, 1, 0, ""},                                             // 56
    {"PlayerControlsAnyCompany", 0, 1, 0, 0, 1, 0, ""},                                   // 57
    {"PlayerControlledCompanyId", 0, 1, 0, 0, 1, 0, ""},                                  // 58
    {"PlayerId", 0, 1, 0, 0, 1, 0, ""},                                                   // 59
    {"PlayerVariable1", 0, 1, 0, 0, 1, 0, ""},                                            // 60
    {"PlayerVariable2", 0, 1, 0, 0, 1, 0, ""},                                            // 61
    {"PlayerVariable3", 0, 1, 0, 0, 1, 0, ""},                                            // 62
    {"PlayerVariable4", 0, 1, 0, 0, 1, 0, ""},                                            // 63
    {"TerritoryTrackCells", 0, 1, 0, 0, 0, 1, ""},                                        // 64
    {"TerritoryLoadsHauledToThisYear", 0, 1, 0, 0, 0, 1, "TerritoryLoadsHauledThisYear"}, // 65
    {"TerritoryLoadsHauledToLifetime", 0, 1, 0, 0, 0, 1, "TerritoryLoadsHauledLifetime"}, // 66
    {"TerritoryConnectedToTerritory", 0, 1, 1, 0, 0, 1, ""},                              // 67
    {"TerritoryConnectedToCity", 0, 1, 1, 0, 0, 1, ""},                                   // 68
    {"TerritoryId", 0, 1, 0, 0, 0, 1, ""},                                                // 69
    {"TerritoryVariable1", 0, 1, 0, 0, 0, 1, ""},                                         // 70
    {"TerritoryVariable2", 0, 1, 0, 0, 0, 1, ""},                                         // 71
    {"TerritoryVariable3", 0, 1, 0, 0, 0, 1, ""},                                         // 72
    {"TerritoryVariable4", 0, 1, 0, 0, 0, 1, ""},                                         // 73
    {"IsHighestInClass", 5, 0, 0, 0, 0, 0, ""},                                           // 74
    {"IsLowestInClass", 5, 0, 0, 0, 0, 0, ""},                                            // 75
    {">=", 1, 6, 0, 0, 0, 0, ""},                                                         // 76
    {"<=", 1, 6, 0, 0, 0, 0, ""},                                                         // 77
    {">", 1, 6, 0, 0, 0, 0, ""},                                                          // 78
    {"<", 1, 6, 0, 0, 0, 0, ""},                                                          // 79
    {"=", 1, 6, 0, 0, 0, 0, ""},                                                          // 80
    {"!=", 1, 6, 0, 0, 0, 0, ""},                                                         // 81
    {"(", 2, 2, 0, 0, 0, 0, ""},                                                          // 82
    {")", 3, 2, 0, 0, 0, 0, ""},                                                          // 83
    {"AND", 4, 7, 0, 0, 0, 0, ""},                                                        // 84
    {"OR", 4, 7, 0, 0, 0, 0, ""},                                                         // 85
    {"+", 4, 5, 0, 0, 0, 0, ""},                                                          // 86
    {"-", 4, 5, 0, 0, 0, 0, ""},                                                          // 87
    {"*", 4, 4, 0, 0, 0, 0, ""},                                                          // 88
    {"/", 4, 4, 0, 0, 0, 0, ""},                                                          // 89
    {"constant", 0, 3, 0, 0, 0, 0, ""},                                                   // 90
    {"CompanyTerritoryLoadsHauledToLifetimeFromTerritory", 0, 1, 1, 1, 0, 1,
     "CompanyTerritoryLoadsHauledLifetimeFromTerritory"},                          // 91
    {"CompanyTerritoryLoadsHauledLifetimeBetweenTerritory", 0, 1, 1, 1, 0, 1, ""}, // 92
    {"CampaignChoice1To3", 0, 1, 0, 0, 0, 0, ""},                                  // 93
    {"CampaignDifficulty1To3", 0, 1, 0, 0, 0, 0, ""},                              // 94
    {"StationVisited", 0, 1, 1, 0, 0, 0, ""},                                      // 95
    {"NumberOfStationsVisited", 0, 1, 0, 0, 0, 0, ""},                             // 96
    {"CompanyIndustryProfitsThisYear", 0, 1, 0, 1, 0, 0, ""},                      // 97
    {"CompanyIndustryInvestments", 0, 1, 0, 1, 0, 0, ""},                          // 98
    {"GameIsMultiPlayer", 0, 1, 0, 0, 0, 0, ""},                                   // 99
    {"GameIsNotMultiPlayer", 0, 1, 0, 0, 0, 0, ""},                                // 100
    {"CompanyIndustryProfitsLastYear", 0, 1, 0, 1, 0, 0, ""},                      // 101
    {"CompanyIndustryProfitsLifetime", 0, 1, 0, 1, 0, 0, ""},                      // 102
    {"CompanyTerritoryLoadsHauledFromThisYear", 0, 1, 1, 1, 0, 1, ""},             // 103
    {"CompanyTerritoryLoadsHauledFromLifetime", 0, 1, 1, 1, 0, 1, ""},             // 104
    {"CompanyTerritoryLoadsHauledFromLifetimeToTerritory", 0, 1, 1, 1, 0, 1, ""},  // 105
    {"CompanyTerritoryTypeLoadsHauledToThisYear", 0, 1, 1, 1, 0, 1, ""},           // 106
    {"CompanyTerritoryTypeLoadsHauledToLifetime", 0, 1, 1, 1, 0, 1, ""},           // 107
    {"CompanyTerritoryTypeLoadsHauledFromThisYear", 0, 1, 1, 1, 0, 1, ""},         // 108
    {"CompanyTerritoryTypeLoadsHauledFromLifetime", 0, 1, 1, 1, 0, 1, ""},         // 109
    {"CompanyTypeLoadsHauledThisYear", 0, 1, 1, 1, 0, 0, ""},                      // 110
    {"CompanyTypeLoadsHauledLifetime", 0, 1, 1, 1, 0, 0, ""},                      // 111
    {"CompanyAverageSpeedThisYear", 0, 1, 0, 1, 0, 0, ""},                         // 112
    {"CompanyAverageSpeedLifetime", 0, 1, 0, 1, 0, 0, ""},                         // 113
    {"GameTrackCellsVisited", 0, 1, 0, 0, 0, 0, ""},                               // 114
    {"TerritoryCompletelyFlooded", 0, 1, 0, 0, 0, 1, ""},                          // 115
    {"CompanyTrackCellsRemaining", 0, 1, 0, 1, 0, 0, ""},                          // 116
    {"CompanyHasAnyAccessTerritoryParameter", 0, 1, 1, 0, 0, 0, ""},               // 117
};

namespace {

constexpr uint32_t kAnd = 84, kOr = 85, kPlus = 86, kMinus = 87, kTimes = 88, kDivide = 89;

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// strchr also finds the closing zero of its set, so a zero byte has to be ruled out first or it
// would pass as punctuation.
bool isPunctuation(char c) {
    return c && std::strchr("()+-*/", c);
}
// "!" joins the comparison characters so that "!=" can be written.
bool isComparisonChar(char c) {
    return c && std::strchr("><=!", c);
}

// Only the letters A to Z are folded, independent of the locale. An empty b never matches, which
// keeps the rows without an alias out of the search.
bool sameWord(std::string_view a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n || n == 0) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Decimal, or hexadecimal after "0x" or "X"; a minus sign anywhere negates. Values past 32 bits wrap.
bool parseConditionInteger(std::string_view w, int32_t& out) {
    bool negative = false;
    std::string digits;
    // Minus signs are dropped from the digits wherever they stand. splitConditionText cuts a minus
    // off as a word of its own, so for condition texts the sign is applied later, in reduce.
    for (char c : w) {
        if (c == '-')
            negative = true;
        else
            digits += c;
    }
    unsigned base = 10;
    size_t start = 0;
    // A prefix needs at least one digit behind it: 0x1F and X1F both give 31, while 0x alone stays
    // decimal and fails at the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        base = 16, start = 2;
    else if (digits.size() > 1 && (digits[0] == 'X' || digits[0] == 'x'))
        base = 16, start = 1;
    if (start >= digits.size()) return false;
    uint32_t v = 0;
    for (size_t i = start; i < digits.size(); ++i) {
        const char c = digits[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else
            return false;
        // Unsigned arithmetic makes the overflow defined: 4294967297 comes out as 1.
        v = v * base + d;
    }
    // Subtracting from 0 in unsigned form lets -2147483648 through, whose positive counterpart
    // does not fit an int32_t.
    out = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
}

std::string errorText(int number, const char* a1 = nullptr, const char* a2 = nullptr) {
    return formatMessage(getText(number), a1, a2);
}

// Negates without the undefined overflow of a signed minus: -2147483648 stays -2147483648, and 5
// becomes -5.
int32_t wrapNegate(int32_t v) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(v));
}

// Comparisons, AND and OR give 1 or 0, so their results can be added or compared like other
// numbers. Plus, minus and times go through uint32_t and wrap: 2147483647 + 1 gives -2147483648.
// Signed overflow would be undefined here, and the operands come from free text and game counters.
int32_t applyOperator(uint32_t op, int32_t a, int32_t b) {
    const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    switch (op) {
    case 76:
        return a >= b;
    case 77:
        return a <= b;
    case 78:
        return a > b;
    case 79:
        return a < b;
    case 80:
        return a == b;
    case 81:
        return a != b;
    case kAnd:
        return a != 0 && b != 0;
    case kOr:
        return a != 0 || b != 0;
    case kPlus:
        return static_cast<int32_t>(ua + ub);
    case kMinus:
        return static_cast<int32_t>(ua - ub);
    case kTimes:
        return static_cast<int32_t>(ua * ub);
    case kDivide:
        if (b == 0) return a; // a divisor of 0 counts as 1
        // -2147483648 / -1 does not fit an int32_t and would be undefined, so this divisor becomes
        // a wrapping negation.
        if (b == -1) return wrapNegate(a);
        return a / b;
    }
    return 0;
}

// What stays the same through one evaluation, handed down into nested parentheses. message refers
// to the caller's string, so a failure at any depth writes the text he gets.
struct Reduction {
    const EventRecord* event;
    uint32_t company, player, territory;
    bool unsynchronised;
    std::string& message;
};

// Collapses count entries starting at first into one constant. ids and values run in parallel, so
// both lose the same range; with first 2 and count 3, entries 3 and 4 go and entry 2 takes the
// value. A count of 1 erases nothing.
void replaceWithConstant(std::vector<uint32_t>& ids, std::vector<int32_t>& values, size_t first, size_t count,
                         int32_t value) {
    ids.erase(ids.begin() + first + 1, ids.begin() + first + count);
    values.erase(values.begin() + first + 1, values.begin() + first + count);
    ids[first] = kConstantToken;
    values[first] = value;
}

// Works a token list down to one value in place, one pass per level from 0 to 7, left to right
// within a pass. With the year 1900, GameYear - 2 * 3 > 1890 turns into 1900 - 2 * 3 > 1890, then
// 1900 - 6 > 1890, then 1894 > 1890 and at last 1. On failure it returns false with r.message set
// and result untouched.
bool reduce(Reduction& r, std::vector<uint32_t>& ids, std::vector<int32_t>& values, int depth,
            int32_t& result) {
    // The order of the first levels matters. A class test needs the id of the word before it,
    // which level 1 replaces with a value, and level 1 must take a parameter's parentheses before
    // level 2 reads them as a group. Both passes cover nested parentheses too, so each plain word,
    // random ones included, is valued once.
    for (uint8_t level = 0; level <= 7; ++level) {
        size_t i = 0;
        while (i < ids.size()) {
            const uint32_t t = ids[i];
            const ConditionVariable& v = kConditionVariables[t];
            if (v.level != level || level == 3) {
                ++i;
                continue;
            }
            const size_t n = ids.size();
            const bool constantRight = i + 1 < n && ids[i + 1] == kConstantToken;
            const bool constantLeft = i > 0 && ids[i - 1] == kConstantToken;
            if (level == 0) {
                // The shape is a word, an open parenthesis, the class test and a close
                // parenthesis, as in CompanyCash(IsHighestInClass). The i < 2 test comes first
                // because the later ones read two places back.
                if (i < 2 || i + 1 >= n || ids[i - 1] != kOpenToken || ids[i + 1] != kCloseToken ||
                    kConditionVariables[ids[i - 2]].level != 1) {
                    r.message = errorText(kMisplacedClassTestText, v.word);
                    return false;
                }
                int32_t value;
                if (!conditionVariableValue(value, r.message, ids[i - 2], std::nullopt, r.company, r.player,
                                            r.territory, int32_t(t), r.unsynchronised))
                    return false;
                replaceWithConstant(ids, values, i - 2, 4, value);
                // The four entries became one at i - 2, so the next unread token is at i - 1.
                i -= 1;
            } else if (level == 1) {
                std::optional<int32_t> parameter;
                size_t count = 1;
                // A parameter has to be a plain number in the text. Arithmetic comes at later
                // levels and a word to the right is not yet valued, so GameExistsCompanyId(1 + 1)
                // and GameExistsCompanyId(CompanyId) both end as a missing parameter. For a word
                // that takes none, as in CompanyCash(5), the number is passed on and refused by
                // conditionVariableValue.
                if (i + 3 < n && ids[i + 1] == kOpenToken && ids[i + 2] == kConstantToken &&
                    ids[i + 3] == kCloseToken) {
                    parameter = values[i + 2];
                    count = 4;
                } else if (v.takesParameter) {
                    r.message = errorText(kMissingParameterText, v.word);
                    return false;
                }
                int32_t value;
                if (!conditionVariableValue(value, r.message, t, parameter, r.company, r.player, r.territory,
                                            -1, r.unsynchronised))
                    return false;
                replaceWithConstant(ids, values, i, count, value);
                ++i;
            } else if (level == 2) {
                // A matched close is consumed together with its open, so one met on its own has no
                // partner.
                if (t == kCloseToken) {
                    r.message = errorText(kCloseWithoutOpenText);
                    return false;
                }
                // Looks for the partner of this open parenthesis; in ((1) + 2) the first close
                // drops nesting from 2 to 1 and the last one ends the search. j reaches n when
                // there is none.
                size_t j = i + 1;
                for (int nesting = 1; j < n; ++j) {
                    if (ids[j] == kOpenToken)
                        ++nesting;
                    else if (ids[j] == kCloseToken && --nesting == 0)
                        break;
                }
                // Nesting past the depth bound is refused as an unclosed parenthesis: the evaluator
                // never recurses without limit on a text from a file or a peer.
                if (j >= n || depth + 1 > kMaxConditionDepth) {
                    r.message = errorText(kOpenWithoutCloseText);
                    return false;
                }
                if (j == i + 1) {
                    r.message = errorText(kEmptyParenthesesText);
                    return false;
                }
                // The inner part is reduced on copies, then written back as one constant spanning
                // both parentheses. Its words are values already, so the recursion only has to do
                // nested groups and operators.
                std::vector<uint32_t> innerIds(ids.begin() + i + 1, ids.begin() + j);
                std::vector<int32_t> innerValues(values.begin() + i + 1, values.begin() + j);
                int32_t value;
                if (!reduce(r, innerIds, innerValues, depth + 1, value)) return false;
                replaceWithConstant(ids, values, i, j - i + 1, value);
                ++i;
            } else if ((t == kPlus || t == kMinus) && !constantLeft) {
                // With no value on its left, plus or minus is a sign: in GameMonth = -5 the minus
                // becomes part of the 5 before the comparison runs. Times and divide are handled a
                // level earlier and need a value directly beside them, so 2 * -3 is refused while
                // 2 * (-3) works.
                if (!constantRight) {
                    r.message = errorText(kMissingOperandText, v.word);
                    return false;
                }
                if (t == kMinus) values[i + 1] = wrapNegate(values[i + 1]);
                ids.erase(ids.begin() + i);
                values.erase(values.begin() + i);
                // After the erase the signed number stands at i, so this steps past it to the next
                // operator.
                ++i;
            } else {
                if (!constantRight || !constantLeft) {
                    r.message = errorText(kMissingOperandText, v.word);
                    return false;
                }
                // The result lands at i - 1 and the next token moves to i, so i stays put and
                // equal levels run left to right: 10 - 4 - 3 is 6 - 3, giving 3. AND and OR share
                // one level, so 1 OR 0 AND 0 is (1 OR 0) AND 0, giving 0.
                const int32_t value = applyOperator(t, values[i - 1], values[i + 1]);
                replaceWithConstant(ids, values, i - 1, 3, value);
            }
        }
    }
    if (ids.empty()) {
        result = 0; // an empty condition never holds
        return true;
    }
    if (ids.size() > 1) { // two values side by side with no operator between them
        const std::string second = std::to_string(values[1]);
        r.message = errorText(kMissingOperandText, second.c_str());
        return false;
    }
    result = values[0];
    return true;
}

} // namespace

// Cuts the text at white space, on both sides of a punctuation character and wherever comparison
// characters meet others. GameYear>=-5 becomes GameYear, >=, - and 5, and (( becomes two words. No
// cut falls between letters and digits, so 1900AND stays one word, which the tokeniser then
// refuses.
std::vector<std::string> splitConditionText(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        std::string word(1, text[i]);
        size_t j = i + 1;
        for (; j < text.size(); ++j) {
            const char c = text[j], previous = text[j - 1];
            if (isSeparator(c) || isPunctuation(c) || isPunctuation(previous) ||
                isComparisonChar(c) != isComparisonChar(previous))
                break;
            word += c;
        }
        words.push_back(std::move(word));
        i = j;
    }
    return words;
}

// Turns the text into two parallel lists: the table row of each word and, for a number, its value,
// with 0 for the rest. Only spelling and length are checked here; order, operands and parentheses
// are judged by reduce. On failure both lists are empty and message names the word.
bool tokenizeCondition(std::string_view text, std::vector<uint32_t>& ids, std::vector<int32_t>& values,
                       std::string& message) {
    ids.clear();
    values.clear();
    const std::vector<std::string> words =
        splitConditionText(text.substr(0, std::min(text.size(), kMaxConditionBytes)));
    std::string readSoFar;
    for (size_t w = 0; w < words.size(); ++w) {
        const std::string& word = words[w];
        // kConditionWordCount stands for not found. The search ends at the first row that fits by
        // word or by alias, in capital or small letters, and numbers are tried only after it.
        uint32_t id = kConditionWordCount;
        for (uint32_t row = 0; row < kConditionWordCount && id == kConditionWordCount; ++row)
            if (sameWord(word, kConditionVariables[row].word) ||
                sameWord(word, kConditionVariables[row].alias))
                id = row;
        int32_t value = 0;
        if (id == kConditionWordCount) {
            if (parseConditionInteger(word, value)) id = kConstantToken;
        }
        // A text at or past the size bound is refused at the first word beyond it.
        if (id == kConditionWordCount || (text.size() >= kMaxConditionBytes && w + 1 == words.size())) {
            // The first word has nothing before it to quote; later ones are reported with the
            // words read so far, joined by single blanks, so the place can be found.
            message = w == 0 ? errorText(kUnknownFirstWordText, word.c_str())
                             : errorText(kUnknownWordText, word.c_str(), readSoFar.c_str());
            ids.clear();
            values.clear();
            return false;
        }
        if (!readSoFar.empty()) readSoFar += ' ';
        readSoFar += word;
        ids.push_back(id);
        values.push_back(value);
    }
    return true;
}

// Evaluates tokens for one company, player and territory. The lists come by value because reduce
// eats them up, and the caller can keep his tokens for the next run. result is 0 unless the
// reduction succeeds.
bool evaluateConditionTokens(const EventRecord* event, std::vector<uint32_t> ids, std::vector<int32_t> values,
                             uint32_t company, uint32_t player, uint32_t territory, std::string& message,
                             int32_t& result) {
    result = 0;
    // reduce indexes both lists with one position, so unequal lengths are cut to the shorter.
    if (ids.size() != values.size())
        ids.resize(std::min(ids.size(), values.size())), values.resize(ids.size());
    for (uint32_t& id : ids)
        if (id >= kConditionWordCount)
            id = kConstantToken; // readers refuse these; never index past the table
    bool unsynchronised = false;
    if (event) {
        // Triggers 6 and 7 and the two local-only flags select the separate generator for
        // Random1To10000. A draw from the shared stream on some machines but not others would put
        // them out of step. Without an event the shared stream is used.
        const uint32_t trigger = event->trigger;
        unsynchronised = trigger == 6 || trigger == 7 || event->onlyLocalCompany || event->onlyLocalPlayer;
    }
    Reduction r{event, company, player, territory, unsynchronised, message};
    return reduce(r, ids, values, 0, result);
}

namespace {

int32_t money(double v) {
    return saturatingToInt32(v);
}

// Needs the active flag as well, unlike the helper of the same name in company_proposals.cpp.
bool liveCompany(uint32_t id) {
    return isLiveRecord(g_companyTable, id) && getCompany(id)->active;
}
bool livePlayer(uint32_t id) {
    return isLiveRecord(g_playerTable, id) && getPlayer(id)->active;
}
// The bound matters beyond the table, since the id goes on to index the company's territory
// blocks.
bool liveTerritory(uint32_t id) {
    return id < uint32_t(kMaxTerritories) && isLiveRecord(g_territoryTable, id);
}

// The count the territory-to-territory and per-cargo words computed last, for "(COMPANY_T2T_LOADS)".
int32_t g_lastTerritoryLoads = 0;

// A u16 counter of a company's block for one territory, by its offset in the block.
int32_t blockCounter(const Company* c, uint32_t territory, size_t offset) {
    // Both limits guard the raw read, and a miss counts as 0. The copy is needed because the
    // offsets are odd, such as 5 and 7, where a direct u16 read could be misaligned.
    if (territory >= uint32_t(kMaxTerritories) || offset + 2 > sizeof(CompanyTerritoryBlock)) return 0;
    uint16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&c->territories[territory]) + offset, 2);
    return v;
}

// Offsets in the company's block of one territory.
constexpr size_t kLoadsInThisYear = 5, kLoadsIn = 7, kLoadsFrom = 9, kLoadsInByCargo = 73,
                 kLoadsInByCargoThisYear = 161, kLoadsOutThisYear = 249, kLoadsOut = 251, kLoadsTo = 253,
                 kLoadsOutByCargo = 317, kLoadsOutByCargoThisYear = 405;
// Length of each per-cargo table, in u16 counters: 73 + 2 * 44 = 161 and 161 + 88 = 249, where the
// next fields begin, and likewise 317 + 88 = 405. A larger cargo number would read into the
// neighbouring fields, so wordValue tests it first.
constexpr int32_t kBlockCargoTypes = 44;

// One station group holds a station in territory t (of the company when one is given) and a station
// in territory `other`, or of city `city`.
bool connected(uint32_t company, uint32_t t, uint32_t other, uint32_t city) {
    // Gathers the groups of the stations in t, then looks for a station at the other end that
    // shares one. Group 0 is skipped on both sides, so stations with it never connect. One station
    // can serve as both ends, for instance when it lies in t and belongs to the city. With company
    // 0 the owner is not tested.
    if (!g_stationTable) return false;
    std::vector<uint16_t> groups;
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        if (s->deleted || s->group == 0 || s->territory != t) continue;
        if (company && !Station::isOwnedBy(s, company)) continue;
        groups.push_back(uint16_t(s->group)); // by value: the record is packed
    }
    for (uint32_t id = g_stationTable->firstId(); id && !groups.empty(); id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        if (s->deleted || s->group == 0) continue;
        // A city id other than 0 decides alone; other is then not looked at.
        if (city ? s->city != city : s->territory != other) continue;
        if (company && !Station::isOwnedBy(s, company)) continue;
        const uint16_t group = s->group;
        for (uint16_t g : groups)
            if (g == group) return true;
    }
    return false;
}

// Track cells a train has passed: their pieces carry the passage bit (bit 7 of the flag byte).
int32_t visitedTrackCells() {
    int32_t n = 0;
    for (uint32_t id = 1; g_trackPieceTable && id < g_trackPieceTable->capacity; ++id)
        n += isLiveRecord(g_trackPieceTable, id) && (getTrackPiece(id)->flags & kTrackMarked) ? 1 : 0;
    return n;
}

// Every cell of the territory is water; a territory without cells is not flooded.
bool completelyFlooded(uint32_t territory) {
    bool any = false;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            const MapCell* cell = cellAt(x, y);
            if (cell->territory != territory) continue;
            if (cellTerrainType(cell) != kWaterTerrainKind) return false;
            any = true;
        }
    return any;
}

// Mean trip speed weighted by car-distance, the figure the company's statistics show.
int32_t averageSpeed(int32_t distanceSpeed, int32_t distance) {
    // A distance of 0 or 1 divides by 1, which keeps a company that has hauled nothing from
    // dividing by zero. 90000 over 1500 gives 60.
    return int32_t(int64_t(distanceSpeed) / (distance < 2 ? 1 : int64_t(distance)));
}

// The value of a word for one company, player and territory; a word about a company, player or
// territory that is not there answers 0.
int32_t wordValue(uint32_t word, int32_t parameter, uint32_t company, uint32_t player, uint32_t territory,
                  bool unsynchronised) {
    // Falls through four stages: words answered at once, then player, territory and company words.
    // A stage whose record is missing is skipped, and since no later stage knows its words, the
    // answer ends as 0. Parameters arrive checked for presence but not for range, so the range is
    // tested where they are used.
    const GameDate date = g_gameState.date;
    const Company* c = liveCompany(company) ? getCompany(company) : nullptr;
    const Player* p = livePlayer(player) ? getPlayer(player) : nullptr;
    const Territory* t = liveTerritory(territory) ? getTerritory(territory) : nullptr;
    switch (word) {
    case 0:
        return unsynchronised ? unsynchronisedRandom(1, 10000) : randomRange(1, 10000);
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return g_gameState.playerCount;
    case 4:
        return g_gameState.companyCount;
    case 5:
        // The sign is tested before the cast, as a negative number would turn into a huge id.
        return parameter > 0 && liveCompany(uint32_t(parameter));
    case 6:
        return parameter > 0 && livePlayer(uint32_t(parameter));
    case 7: {
        const int32_t years = int32_t(date.year) - int32_t(g_gameState.startDate.year);
        // From 28 December on the current year counts as complete: a game begun in 1850 shows 0 on
        // 27 December 1850 and 1 the day after.
        return years + (date.month == 12 && date.day >= 28 ? 1 : 0);
    }
    case 8:
        return g_gameState.startDate.year;
    case 9:
        return date.year;
    case 10:
        return date.month;
    case 11:
        // March 1885 gives 188503, so year and month compare correctly as one number.
        return int32_t(date.year) * 100 + date.month;
    case 12:
        return g_gameState.interestLevel;
    case 13:
        return int32_t(g_gameState.worldLoadsThisYear);
    case 14:
        return int32_t(g_gameState.worldLoads);
    case 15:
        return g_gameState.worldTrackCells;
    case 16:
        return g_gameState.worldSingleTrack;
    case 17:
        return g_gameState.worldDoubleTrack;
    case 18:
        return g_gameState.worldElectricTrack;
    case 19:
    case 20:
    case 21:
    case 22:
        // Relies on the four rows standing together: word 21 reads index 2.
        return g_gameState.worldVariables[word - 19];
    // Inside a campaign game the campaign's choice and difficulty, counted from 1.
    case 93:
        return g_scenario.previewKind ? int32_t(g_gameOptions.campaignChoice) + 1 : 0;
    case 94:
        return g_scenario.previewKind ? int32_t(g_gameOptions.campaignDifficulty) + 1 : 0;
    case 59:
        return p ? int32_t(player) : 0;
    case 69:
        return t ? int32_t(territory) : 0;
    case 95:
        return isLiveRecord(g_stationTable, uint32_t(parameter)) && getStation(uint32_t(parameter))->served;
    case 96:
        return countLiveStationsWithFlag();
    case 99:
        return g_gameState.networkGame != 0;
    case 100:
        return g_gameState.networkGame == 0;
    case 114:
        return visitedTrackCells();
    }
    if (p) {
        switch (word) {
        case 54:
            return money(p->cash);
        // At the stored share prices: a word never moves a price, even in an evaluation one machine runs.
        case 55:
            return money(Player::portfolioValue(p, 1));
        case 56:
            return money(p->cash + Player::portfolioValue(p, 1));
        case 57:
            // A player may still name a company that is no longer live; this word and the next
            // then treat him as controlling none.
            return liveCompany(p->company);
        case 58:
            return liveCompany(p->company) ? int32_t(p->company) : 0;
        case 60:
        case 61:
        case 62:
        case 63:
            return playerVariable(p, int32_t(word - 60));
        }
    }
    if (t) {
        switch (word) {
        case 64:
            return int32_t(t->trackPieces);
        case 65:
            return t->counters[kTerritoryLoadsThisYear];
        case 66:
            return int32_t(Territory::loadsTotal(t));
        case 67:
            return liveTerritory(uint32_t(parameter)) && connected(0, territory, uint32_t(parameter), 0);
        case 68:
            return parameter > 0 && isLiveRecord(g_cityTable, uint32_t(parameter)) &&
                   connected(0, territory, 0, uint32_t(parameter));
        case 70:
        case 71:
        case 72:
        case 73:
            return territoryVariable(t, int32_t(word - 70));
        case 115:
            return completelyFlooded(territory);
        }
    }
    // What is left needs a company. This return leaves the stored tally as it was, unlike the
    // range tests further down, which reset it.
    if (!c) return 0;
    const double cash = Company::balanceItem(c, kCashItem);
    switch (word) {
    case 23:
        return money(cash);
    case 24:
        // Bonds count as debt when their item is negative, and so does a negative cash balance:
        // bonds of -500000 and cash of -20000 give 520000.
        return money(-(Company::balanceItem(c, kBondsItem) + (cash < 0 ? cash : 0.0)));
    case 25:
        // An overdraft was already counted as debt, so it is taken out of the assets: a total of
        // 780000 with cash of -20000 shows 800000.
        return money(Company::balanceItem(c, kTotalAssetsCode) - (cash < 0 ? cash : 0.0));
    case 26:
        return money(Company::balanceItem(c, kBookValueCode));
    case 27:
        return money(Company::currentYearLine(c, kRevenueCode));
    case 28:
        return money(Company::lifetimeLine(c, kRevenueCode));
    case 29:
        return money(Company::currentYearLine(c, kNetIncomeCode));
    case 30:
        return money(Company::lifetimeLine(c, kNetIncomeCode));
    case 31:
        return c->loadsThisYear;
    case 32:
        return c->loads;
    case 33:
        return c->trackCells;
    case 34:
        return c->singleTrackCells;
    case 35:
        return c->doubleTrackCells;
    case 36:
        return c->electricTrackCells;
    case 38:
        return int32_t(company);
    case 39:
    case 40:
    case 41:
    case 42:
        return companyVariable(c, int32_t(word - 39));
    case 43:
        return t && liveTerritory(uint32_t(parameter)) &&
               connected(company, territory, uint32_t(parameter), 0);
    case 44:
        return t && parameter > 0 && isLiveRecord(g_cityTable, uint32_t(parameter)) &&
               connected(company, territory, 0, uint32_t(parameter));
    case 37:
        // The result is cut toward zero, so -250 shows as -2. This word has no territory scope and
        // passes 0 for it.
        return Company::territoryGoodwill(c, 0) / 100;
    case 45:
        return t ? Company::territoryGoodwill(c, territory) / 100 : 0;
    case 46:
        return t && (c->territories[territory].access & 1) != 0;
    // The access byte holds bit 1 for trains, 2 for track, 4 for buying buildings and 8 for
    // stations, so the masks below do not rise in the order of the words; 15 tests all four at
    // once.
    case 47:
        return t && (c->territories[territory].access & 2) != 0;
    case 48:
        return t && (c->territories[territory].access & 8) != 0;
    case 49:
        return t && (c->territories[territory].access & 4) != 0;
    case 50:
        return t && (c->territories[territory].access & 15) != 0;
    case 51:
        return t ? c->territories[territory].trackCells : 0;
    case 52:
        return t ? blockCounter(c, territory, kLoadsInThisYear) : 0;
    case 53:
        return t ? blockCounter(c, territory, kLoadsIn) : 0;
    case 112:
        return averageSpeed(c->carDistanceSpeedThisYear, c->carDistanceThisYear);
    case 113:
        return averageSpeed(c->carDistanceSpeed, c->carDistance);
    case 116:
        return c->trackAllowance;
    case 117:
        // The territory comes from the parameter instead of the scope, and it indexes the blocks
        // directly, so both ends of the range are tested; 0 is refused too.
        return parameter > 0 && parameter < kMaxTerritories && (c->territories[parameter].access & 15) != 0;
    case 97:
        return money(Company::currentYearLine(c, 3));
    case 98:
        return money(Company::balanceItem(c, kIndustriesItem));
    case 101:
        return money(Company::ledgerLineForYear(c, uint32_t(date.year) - 1, 3));
    case 102:
        return money(Company::lifetimeLine(c, 3));
    }
    // The territory-to-territory and per-cargo tallies; the last one is kept for the placeholder.
    const bool pairWord = word == 91 || word == 92 || word == 105;
    const bool cargoWord = word >= 106 && word <= 111;
    if (!pairWord && !cargoWord && word != 103 && word != 104) return 0;
    // Both range tests also reset the stored tally, so a text with the placeholder does not show a
    // number from an earlier word.
    if (pairWord && (parameter < 0 || parameter >= kMaxTerritories)) return g_lastTerritoryLoads = 0;
    if (cargoWord && (parameter < 0 || parameter >= kBlockCargoTypes)) return g_lastTerritoryLoads = 0;
    if (word == 110 || word == 111) {
        uint32_t sum = 0;
        // These two words have no territory scope, so the cargo's counter is summed over the
        // blocks from 1 up. Each counter takes two bytes: cargo 3 of the lifetime table lies at 73
        // + 6 = 79.
        for (uint32_t u = 1; u < uint32_t(kMaxTerritories); ++u)
            sum += uint32_t(blockCounter(
                c, u, (word == 110 ? kLoadsInByCargoThisYear : kLoadsInByCargo) + 2 * size_t(parameter)));
        return g_lastTerritoryLoads = int32_t(sum);
    }
    if (!t) return g_lastTerritoryLoads = 0;
    const size_t at = size_t(parameter) * 2;
    int32_t v = 0;
    switch (word) {
    case 91:
        v = blockCounter(c, territory, kLoadsFrom + at);
        break;
    case 92:
        // Both directions are added: 12 loads from the other territory and 30 to it give 42.
        v = blockCounter(c, territory, kLoadsFrom + at) + blockCounter(c, territory, kLoadsTo + at);
        break;
    case 103:
        v = blockCounter(c, territory, kLoadsOutThisYear);
        break;
    case 104:
        v = blockCounter(c, territory, kLoadsOut);
        break;
    case 105:
        v = blockCounter(c, territory, kLoadsTo + at);
        break;
    case 106:
        v = blockCounter(c, territory, kLoadsInByCargoThisYear + at);
        break;
    case 107:
        v = blockCounter(c, territory, kLoadsInByCargo + at);
        break;
    case 108:
        v = blockCounter(c, territory, kLoadsOutByCargoThisYear + at);
        break;
    case 109:
        v = blockCounter(c, territory, kLoadsOutByCargo + at);
        break;
    }
    // The assignment matters as much as the return: lastTerritoryLoadsValue hands out the same
    // number until another tally word or clearTerritoryLoadsValue changes it.
    return g_lastTerritoryLoads = v;
}

} // namespace

// Values one word, either plainly or as a class test over the members of its scope. It returns
// false only for misuse, with message set; a word number past the table gives 0 and true. reduce
// calls it with the class test's own id in classTest, or -1 for none.
bool conditionVariableValue(int32_t& value, std::string& message, uint32_t word,
                            std::optional<int32_t> parameter, uint32_t company, uint32_t player,
                            uint32_t territory, int32_t classTest, bool unsynchronised) {
    value = 0;
    if (word >= kConditionWordCount) return true;
    const ConditionVariable& v = kConditionVariables[word];
    if (classTest == kIsHighestInClass || classTest == kIsLowestInClass) {
        if (!v.company && !v.player && !v.territory) {
            message = errorText(kUnscopedClassTestText, v.word);
            return false;
        }
        std::vector<uint32_t> members;
        uint32_t self;
        // The first scope that the word has and the caller supplies decides what is compared.
        // CompanyTerritoryTrackCells has two: with a company given, companies are ranked inside
        // the one fixed territory.
        if (company && v.company) {
            self = company;
            for (int32_t i = 0; i < g_gameState.companyCount && i < kRosterSize; ++i)
                members.push_back(g_gameState.companies[i]);
        } else if (player && v.player) {
            self = player;
            for (int32_t i = 0; i < g_gameState.playerCount && i < kRosterSize; ++i)
                members.push_back(g_gameState.players[i]);
        } else if (territory && v.territory) {
            self = territory;
            for (int32_t i = 0; i < recordCount(g_territoryTable); ++i)
                if (const Territory* t = getNthTerritory(i)) members.push_back(t->id);
        } else {
            message = errorText(kClassTestOutOfScopeText, v.word);
            return false;
        }
        auto measure = [&](uint32_t member) {
            // Repeats the order of the tests above, so the exchanged id is of the same kind as the
            // members; the other two stay fixed.
            const bool isCompany = company && v.company, isPlayer = !isCompany && player && v.player;
            return wordValue(word, 0, isCompany ? member : company, isPlayer ? member : player,
                             !isCompany && !isPlayer ? member : territory, unsynchronised);
        };
        // Ties count for every member that shares the extreme: two richest companies both hold.
        const int32_t own = measure(self);
        // One member beyond own ends the test with value still 0. With 300, 500 and 500, the
        // highest test fails for the 300 and holds for both 500s. self may be among the members,
        // since it does not beat itself.
        for (uint32_t member : members) {
            const int32_t m = measure(member);
            if (classTest == kIsHighestInClass ? m > own : m < own) return true;
        }
        value = 1;
        return true;
    }
    // Presence has to match the table both ways, so in the last call the 0 put in for a missing
    // parameter goes only to words that take none.
    if (parameter && !v.takesParameter) {
        const std::string given = std::to_string(*parameter);
        message = errorText(kUnwantedParameterText, given.c_str(), v.word);
        return false;
    }
    if (!parameter && v.takesParameter) {
        message = errorText(kMissingParameterText, v.word);
        return false;
    }
    value = wordValue(word, parameter.value_or(0), company, player, territory, unsynchronised);
    return true;
}

int32_t unsynchronisedRandom(int32_t lo, int32_t hi) {
    // Fixed seed and static state: each run of the program starts the same sequence, and every
    // draw moves it on, whoever makes it. The shared stream is not touched.
    static std::minstd_rand generator(20261213u);
    if (hi <= lo) return lo;
    // For 1 and 10000 the remainder is 0 to 9999, so both ends can come up. An empty range has
    // returned lo above without a draw.
    return lo + static_cast<int32_t>(generator() % (static_cast<uint32_t>(hi - lo) + 1));
}

int32_t lastTerritoryLoadsValue() {
    return g_lastTerritoryLoads;
}
void clearTerritoryLoadsValue() {
    g_lastTerritoryLoads = 0;
}

namespace {
// Copies bytes, since the variables are addressed by offset inside a record and need not lie on a
// four-byte boundary.
int32_t readI32(const void* record, size_t at) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + at, 4);
    return v;
}
void writeI32(void* record, size_t at, int32_t v) {
    std::memcpy(static_cast<uint8_t*>(record) + at, &v, 4);
}
} // namespace

// The player's four variables live in the bytes from cleared1332 on; if the record's layout
// shifts, the build stops here instead of the accessors reading other fields.
static_assert(offsetof(Player, cleared1332) == kPlayerVariablesAt);
// The index is masked to 0..3, so 4 wraps to the first variable rather than reading past the four.
// Index 2 reads 8 bytes after the start.
int32_t playerVariable(const Player* p, int32_t i) {
    return readI32(p, kPlayerVariablesAt + 4 * size_t(i & 3));
}
void setPlayerVariable(Player* p, int32_t i, int32_t v) {
    writeI32(p, kPlayerVariablesAt + 4 * size_t(i & 3), v);
}
int32_t territoryVariable(const Territory* t, int32_t i) {
    return readI32(t, offsetof(Territory, variables) + 4 * size_t(i & 3));
}
void setTerritoryVariable(Territory* t, int32_t i, int32_t v) {
    writeI32(t, offsetof(Territory, variables) + 4 * size_t(i & 3), v);
}
// wordValue passes word - 39 here, so CompanyVariable1, row 39, is index 0.
int32_t companyVariable(const Company* c, int32_t i) {
    return readI32(c, offsetof(Company, variables) + 4 * size_t(i & 3));
}
void setCompanyVariable(Company* c, int32_t i, int32_t v) {
    writeI32(c, offsetof(Company, variables) + 4 * size_t(i & 3), v);
}
