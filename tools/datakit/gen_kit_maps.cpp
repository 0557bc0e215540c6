// The kit's maps, the terrain made through the game's own operations and written as the editor saves
// a map: "KITBENCH.MP2" (384 x 384, the milestone and benchmark world) and "KITSMALL.MP2" (64 x 64,
// for golden pictures). Rolling hills with lakes, every terrain type in patches by height and
// moisture, rivers running down to the lakes, vegetation seeded as the editor seeds it, a few cities.
#include "datakit/kit.h"
#include "datakit/kit_maps.h"
#include "datakit/worlds.h"

#include "engine/random.h"
#include "engine/stream.h"
#include "mapview/cell_pictures.h"
#include "mapview/map_projection.h"
#include "railway/city.h"
#include "sim/new_world.h"
#include "ui/map_view_record.h"
#include "world/cell_contents.h"
#include "world/map_grid.h"
#include "world/terrain_tables.h"
#include "world/terrain_tiles.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {

uint32_t mix(uint32_t a) {
    a ^= a >> 16;
    a *= 0x7feb352du;
    a ^= a >> 15;
    a *= 0x846ca68bu;
    a ^= a >> 16;
    return a;
}

// Smooth value noise in 0..1023: corners of a grid of `cell` cells hashed, blended with a smoothstep.
int32_t valueNoise(int32_t x, int32_t y, int32_t cell, uint32_t seed) {
    const int32_t gx = x / cell, gy = y / cell;
    const int32_t fx = (x % cell) * 1024 / cell, fy = (y % cell) * 1024 / cell;
    auto at = [&](int32_t i, int32_t j) {
        return int32_t(mix(uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u ^ seed) & 1023);
    };
    auto smooth = [](int32_t t) { return t * t * (3072 - 2 * t) / (1024 * 1024); };
    const int32_t sx = smooth(fx), sy = smooth(fy);
    const int32_t top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * sx / 1024;
    const int32_t bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * sx / 1024;
    return top + (bottom - top) * sy / 1024;
}

// A noise layer's seed: the layer's own number, mixed with the map's seed when it has one, so every
// seeded map has hills of its own and the unseeded ones stay as they were.
uint32_t layerSeed(uint32_t mapSeed, uint32_t layer) {
    return mapSeed ? mix(mapSeed * 2654435761u + layer) : layer;
}

int32_t heightAt(int32_t x, int32_t y, int32_t side, uint32_t seed) {
    // Features scale with the map, so the small map is a smaller cousin of the large one.
    const int32_t big = std::max(8, side / 4), mid = std::max(4, side / 12), small = std::max(2, side / 40);
    const int32_t n = valueNoise(x, y, big, layerSeed(seed, 11)) * 5 +
                      valueNoise(x, y, mid, layerSeed(seed, 23)) * 2 +
                      valueNoise(x, y, small, layerSeed(seed, 37));
    return n * 330 / (8 * 1023) - 60; // -60..270
}

// The land types in order of height, per band of moisture.
int32_t landType(int32_t height, int32_t moisture) {
    static constexpr int32_t kDry[5] = {12, 8, 0, 9, 17};   // desert, dry plain, bare ground, rock, mountain
    static constexpr int32_t kMid[5] = {13, 1, 6, 5, 10};   // farmland, grassland, temperate, pine, snow
    static constexpr int32_t kWet[5] = {15, 2, 4, 3, 11};   // swamp, meadow, woodland, scrub, ice
    static constexpr int32_t kLush[5] = {16, 14, 7, 5, 10}; // rainforest, orchard, jungle, pine, snow
    const int32_t band = std::clamp(height / 60, 0, 4);
    const int32_t* row = moisture < 256 ? kDry : moisture < 512 ? kMid : moisture < 768 ? kWet : kLush;
    return row[band];
}

// A river from a high cell downhill, cell by cell, until it meets water or the edge or climbs.
void runRiver(int32_t x, int32_t y) {
    for (int32_t steps = 0; steps < 400; ++steps) {
        const MapCell* cell = cellAt(x, y);
        if (!cell || cellTerrainType(cell) == kWaterType) return;
        setCellRiver(x, y, 1, 0);
        auto low = [](int32_t cx, int32_t cy) {
            int32_t h = 0;
            for (int32_t k = 0; k < 4; ++k)
                h += cornerAt(cx + (k & 1), cy + (k >> 1))->height;
            return h;
        };
        static constexpr int32_t kSide[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        int32_t best = -1, bestHeight = low(x, y) + 4;
        for (int32_t s = 0; s < 4; ++s) {
            const int32_t nx = x + kSide[s][0], ny = y + kSide[s][1];
            if (!cellAt(nx, ny) || (cellAt(nx, ny)->tile & kTileRiver)) continue;
            const int32_t h = low(nx, ny);
            if (h < bestHeight) best = s, bestHeight = h;
        }
        if (best < 0) return;
        x += kSide[best][0], y += kSide[best][1];
    }
}

} // namespace

void shapeKitTerrain(int32_t side, uint32_t seed) {
    for (int32_t y = 0; y <= side; ++y)
        for (int32_t x = 0; x <= side; ++x)
            cornerAt(x, y)->height = int16_t(std::max(heightAt(x, y, side, seed), 0));
    // Lakes: cells whose ground lies below the water line are water, flat at 0.
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            int32_t lowest = INT32_MAX;
            for (int32_t k = 0; k < 4; ++k)
                lowest = std::min(lowest, heightAt(x + (k & 1), y + (k >> 1), side, seed));
            const int32_t moisture = valueNoise(x, y, std::max(6, side / 6), layerSeed(seed, 51));
            const int32_t type = lowest < 0 ? kWaterType : landType(cornerAt(x, y)->height, moisture);
            paintTerrainRect(x, y, 1, 1, type, 0, 1, 0, 1);
        }
    paintTerrainRect(0, 0, side, side, 0, 1, 0, 1, 0);
    // Rivers from the highest cells of a coarse grid.
    const int32_t grid = std::max(16, side / 6);
    for (int32_t gy = 0; gy + grid <= side; gy += grid)
        for (int32_t gx = 0; gx + grid <= side; gx += grid) {
            if (mix(uint32_t(gx * 31 + gy) ^ seed) % 3 != 0) continue;
            int32_t bx = gx, by = gy;
            for (int32_t y = gy; y < gy + grid; ++y)
                for (int32_t x = gx; x < gx + grid; ++x)
                    if (cornerAt(x, y)->height > cornerAt(bx, by)->height) bx = x, by = y;
            runKitRiver(bx, by);
        }
    seedVegetationRect(0, 0, side - 1, side - 1);
    rebuildCellsInRect(0, 0, side - 1, side - 1);
    updateCellDecorationFlags(0, 0, side - 1, side - 1);
}

void runKitRiver(int32_t x, int32_t y) {
    runRiver(x, y);
    int32_t rx0, ry0, rx1, ry1;
    if (cellAt(x, y)->tile & kTileRiver) orientRiverNetwork(x, y, &rx0, &ry0, &rx1, &ry1);
}

int32_t paintKitLand(int32_t x, int32_t y, int32_t side) {
    const int32_t moisture = valueNoise(x, y, std::max(6, side / 6), 51);
    return landType(cornerAt(x, y)->height, moisture);
}

int32_t kitNoise(int32_t x, int32_t y, int32_t cell, uint32_t seed) {
    return valueNoise(x, y, cell, seed);
}

std::vector<std::pair<int32_t, int32_t>> kitCitySpots(int32_t side, uint32_t seed) {
    // Dry, low ground spread over the map; a seeded map moves each spot by up to a quarter step.
    std::vector<std::pair<int32_t, int32_t>> spots;
    const int32_t step = std::max(20, side / 5);
    for (int32_t gy = step / 2; gy < side; gy += step)
        for (int32_t gx = step / 2; gx < side; gx += step) {
            const uint32_t jitter = seed ? mix(seed ^ uint32_t(gx * 8191 + gy)) : 0;
            const int32_t reach = step / 4;
            const int32_t x = seed ? gx + int32_t(jitter % uint32_t(2 * reach + 1)) - reach : gx;
            const int32_t y = seed ? gy + int32_t((jitter >> 8) % uint32_t(2 * reach + 1)) - reach : gy;
            const MapCell* cell = cellAt(x, y);
            if (cell && cellTerrainType(cell) != kWaterType && cornerAt(x, y)->height < 150)
                spots.push_back({x, y});
        }
    return spots;
}

void setKitView(int32_t side) {
    // The map opens in the default view with its middle in the middle of the 1024 x 508 section.
    const int32_t middleHeight = cornerAt(side / 2, side / 2)->height;
    g_worldView.zoom = kDefaultZoom;
    g_worldView.rotation = kDefaultRotation;
    g_worldView.field4 = 1024;
    g_worldView.field5 = 508;
    int32_t X, Y;
    projectMapCorner(kDefaultRotation, side / 2, side / 2, middleHeight, &X, &Y);
    g_worldView.centreX = uint32_t((X >> (7 - kDefaultZoom)) - 512);
    g_worldView.centreY = uint32_t((Y >> (7 - kDefaultZoom)) - 254);
}

bool buildKitMap(int32_t side, const char* name, std::vector<uint8_t>* file, std::string* error) {
    createCommandQueueTables();
    setRandomSeed(side * 7919);
    createNewWorld(uint32_t(side), uint32_t(side));
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", name);
    shapeKitTerrain(side);
    for (auto [x, y] : kitCitySpots(side))
        createNamedKitCity(x, y);
    setKitView(side);
    const bool saved = takeMapFile(name, file);
    if (!saved && error) *error = std::string(name) + ": not saved";
    return saved;
}

namespace {
void generateMaps(Output& out) {
    std::vector<uint8_t> file;
    std::string error;
    const bool built =
        buildKeepingGameState([&] { return buildKitMap(kKitSmallSide, "KITSMALL", &file, &error); });
    addWorldFile(out, "maps\\KITSMALL.MP2", built, file, error);
}
} // namespace

KIT_GENERATOR("maps", generateMaps);

} // namespace kit
