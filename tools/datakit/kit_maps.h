// The kit's maps and worlds (terrain, water, rivers, vegetation, cities, industries, companies with
// track and trains), made by the game's own operations; the benchmarks build the same worlds in memory.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {
constexpr int32_t kKitBenchSide = 384, kKitSmallSide = 64;
// The map whose texts the kit exports for translation, with a prepared translation beside it.
constexpr const char* kKitTextMap = "KITTEXT";
// The map file's bytes as the editor saves them; false with the reason when it could not be built.
// The world is torn down afterwards.
bool buildKitMap(int32_t side, const char* name, std::vector<uint8_t>* file, std::string* error);

// The pieces of a kit map, on the world being built: rolling hills with lakes, rivers and vegetation
// (terrain types by height and moisture); a river run downhill from the cell and oriented; the land
// type the hills give a cell; the hills' smooth noise (0..1023); the spots where cities go; the saved
// view centred on the map. A map seed other than 0 gives hills, rivers and town spots of its own.
void shapeKitTerrain(int32_t side, uint32_t seed = 0);
void runKitRiver(int32_t x, int32_t y);
int32_t paintKitLand(int32_t x, int32_t y, int32_t side);
int32_t kitNoise(int32_t x, int32_t y, int32_t cell, uint32_t seed);
std::vector<std::pair<int32_t, int32_t>> kitCitySpots(int32_t side, uint32_t seed = 0);
void setKitView(int32_t side);

// What a kit world promises and holds: the kit test checks a loaded world against the first, the
// generator fails the kit when the second falls short of it.
struct KitWorldCounts {
    int32_t cities = 0, buildings = 0, companies = 0, stations = 0, trains = 0, longestTrain = 0;
    int32_t singleTrack = 0, doubleTrack = 0, electrified = 0, bridges = 0;
};
struct KitWorldEntry {
    const char* file; // under the game folder
    int32_t side;
    KitWorldCounts least; // the promise
};
// Every kit world with what it promises: the scenario maps, then the campaign's (sets 0 and 1; sets 2
// and 3 play maps of the same names).
const std::vector<KitWorldEntry>& kitWorlds();
// What every campaign map holds at least: towns to join, with their houses.
constexpr int32_t kKitCampaignSide = 64;
constexpr KitWorldCounts kKitCampaignPromise{.cities = 2, .buildings = 6};
// A kit world's file bytes by its name ("KITBENCH"), built as the kit builds it (held to another
// promise when one is given); false with the reason when it could not be built or fell short.
bool buildKitWorld(const char* name, std::vector<uint8_t>* file, std::string* error,
                   const KitWorldCounts* promise = nullptr);
// The counts of the world in memory.
KitWorldCounts countKitWorld();
// The company's station for a site: its footprint placed so its entrance lies on the cell (ex, ey);
// the building's id, 0 when it could not be placed.
uint32_t buildStationAt(uint32_t company, int32_t size, int32_t orientation, int32_t ex, int32_t ey);
} // namespace kit
