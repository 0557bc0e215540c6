// A condition as a scenario's event evaluates it: tokenised, then reduced for one company, player and
// territory.
#pragma once
#include "economy/condition_language.h"

#include <cstdint>
#include <string>
#include <vector>

// The result, or the message when either step fails.
inline std::string runCondition(const std::string& text, uint32_t company = 0, uint32_t player = 0,
                                uint32_t territory = 0) {
    std::vector<uint32_t> ids;
    std::vector<int32_t> values;
    std::string message;
    if (!tokenizeCondition(text, ids, values, message)) return message;
    int32_t result = 0;
    if (!evaluateConditionTokens(nullptr, ids, values, company, player, territory, message, result))
        return message;
    return std::to_string(result);
}
