// Payloads of the railway's construction commands, packed from byte 0 as they travel.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/commands.h"

#pragma pack(push, 1)
struct PlaceBuildingCommand {
    static constexpr uint32_t kId = 23;
    static constexpr const char* kName = "PlaceBuilding";
    CommandHeader header{};
    int8_t company{};
    int16_t x{};
    int16_t y{};
    uint8_t buildingType{};
    uint8_t artStyle{}; // 0 to 5; 0xFF any (the nearest city's)
};
static_assert(sizeof(PlaceBuildingCommand) == 19);
#pragma pack(pop)
