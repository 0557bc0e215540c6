// Payloads of the railway's construction commands (bulldozing, laying track, placing buildings), packed
// from byte 0 as they travel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "world/command_record.h"

struct CommandRow;

// The rows of the construction commands, for the command table.
std::span<const CommandRow> railwayCommandRows();

#pragma pack(push, 1)
struct BulldozeCommand {
    static constexpr uint32_t kId = 10;
    static constexpr const char* kName = "Bulldoze";
    CommandHeader header{};
    int8_t company{};
    int16_t x{};
    int16_t y{};
    int16_t radius{};
};
static_assert(sizeof(BulldozeCommand) == 19);
struct LayTrackCommand {
    static constexpr uint32_t kId = 22;
    static constexpr const char* kName = "LayTrack";
    CommandHeader header{};
    int8_t company{};
    int16_t x0{};
    int16_t y0{};
    int16_t x1{}; // -1 (0xFFFF): one step from the start
    int16_t y1{};
    int16_t startDir{}; // 0..7, -1 any
    int16_t endDir{};
    uint8_t flags{}; // bit 0 preview (never in a command), 1 single, 2 electrify, 3-5 bridge type, 6 straight
};
static_assert(sizeof(LayTrackCommand) == 26);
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
static_assert(offsetof(LayTrackCommand, flags) == 25);

// The scenario's rules (game-state rule bytes) for the track, bulldoze and station tools. The toolbar
// refuses the tool with them; the commands ask them again when they run, so a peer's record that breaks
// one changes nothing anywhere.
constexpr int32_t kRuleLayTrack = 18, kRuleBulldoze = 19, kRuleBuildStations = 20;
bool trackLayingAllowed();     // command 22
bool bulldozingAllowed();      // command 10
bool stationBuildingAllowed(); // command 23 for a station
