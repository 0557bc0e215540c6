// The commands the game core runs itself (sim/core_commands.cpp): the game speed, station improvements
// and names, and the reseed that ends a desync. Payloads are packed from byte 0 as they travel.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/command_record.h"

#pragma pack(push, 1)
struct SetGameSpeedCommand {
    static constexpr uint32_t kId = 11;
    static constexpr const char* kName = "SetGameSpeed";
    CommandHeader header{};
    int8_t step{};
    int8_t speed{};
};
static_assert(sizeof(SetGameSpeedCommand) == 14);
struct ImproveStationCommand {
    static constexpr uint32_t kId = 24;
    static constexpr const char* kName = "ImproveStation";
    CommandHeader header{};
    int16_t station{};
    uint32_t improvements{};
};
static_assert(sizeof(ImproveStationCommand) == 18);
struct RenameStationCommand {
    static constexpr uint32_t kId = 40;
    static constexpr const char* kName = "RenameStation";
    CommandHeader header{};
    int16_t station{};
    char name[31]{};
};
static_assert(sizeof(RenameStationCommand) == 45);
struct ReseedRandomCommand {
    static constexpr uint32_t kId = 43;
    static constexpr const char* kName = "ReseedRandom";
    CommandHeader header{};
    uint32_t seed{};
};
static_assert(sizeof(ReseedRandomCommand) == 16);
#pragma pack(pop)
