// Scenario events' records: the fixed part (world/records/economy.h) and the heap parts kept beside it,
// with their world-file form.
#pragma once
#include "world/records/economy.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The heap parts of one event: its condition, compiled tokens and four message texts.
struct EventTexts {
    std::string condition;
    std::vector<uint32_t> ids;
    std::vector<int32_t> values;
    std::array<std::string, 4> messages;
};

// Fixed-part sizes of world files from version 9025 on and below it.
constexpr size_t kEventFixedBytes = 866;
constexpr size_t kEventFixedBytesOld = 712;
constexpr uint32_t kEventLayoutVersion = 9025;
// Longest texts a record carries, their terminating zero included.
constexpr uint32_t kMaxEventConditionBytes = 5000;
constexpr uint32_t kMaxEventMessageBytes = 5000;

// Token ids run below the condition language's word count (economy/condition_language.h checks it).
constexpr uint32_t kConditionWordLimit = 118;

// The heap parts of the world's events, by event id (made empty on first use).
EventTexts& eventTexts(uint32_t id);
// Drops every event's heap parts: a world replacing the one in memory (the economy's clearEventTexts
// also starts its local event state afresh).
void dropAllEventTexts();
// Drops one event's heap parts, so a later event given the same id starts empty.
void dropEventTexts(uint32_t id);
