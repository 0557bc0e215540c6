/*
 * Draws the loaded map as a square picture of 16-bit colours. A table of flat colours, read from
 * an open pack or handed in by the caller, is first spread into noisy variants by terrain type and
 * light. Each pixel on the map is then traced back to a cell, whose type and corner light, with a
 * variant picked from the pixel's place, select the colour. Without cells, corners or a full
 * colour table the picture stays blank. Building the noise borrows the game's random stream, so it
 * must not be interleaved with other draws.
 */
#include "world/world_preview.h"

#include "engine/pack_archive.h"
#include "engine/random.h"
#include "world/map_grid.h"
#include "world/terrain_heights.h"
#include "world/terrain_tables.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kNoiseStep = 5719271u;
constexpr int32_t kLights = 32, kVariants = 32;

uint16_t pack555(const int32_t rgb[3]) {
    return uint16_t((rgb[0] & 31) << 10 | (rgb[1] & 31) << 5 | (rgb[2] & 31));
}

// The kit's "FLATC16.DAT": a u32 header, then 5-5-5 colours by ground image and light. Empty when no
// open pack holds it.
std::vector<uint16_t> flatColours() {
    constexpr const char* kName = "FLATC16.DAT";
    if (!packItemExists(kName)) return {};
    // A save may come while a pack item is being read: its place is kept.
    pushPackPosition();
    const std::optional<std::vector<uint8_t>> item = readWholePackItem(kName);
    popPackPosition();
    constexpr size_t kEntries = size_t(kGroundImages) * kLights;
    // The size is checked before the copy, so a short item gives an empty table, and with it a
    // blank picture, instead of a read past its end.
    if (!item || item->size() < 4 + kEntries * 2) return {};
    std::vector<uint16_t> colours(kEntries);
    std::memcpy(colours.data(), item->data() + 4, kEntries * 2);
    return colours;
}

// The light of corner (cx, cy) as the view keeps it: the mean of the cells round it on the map.
int32_t cornerLight(int32_t cx, int32_t cy) {
    int32_t sum = 0, count = 0;
    for (int32_t y = cy - 1; y <= cy; ++y)
        for (int32_t x = cx - 1; x <= cx; ++x)
            if (cellAt(x, y)) {
                sum += cellLightFromHeights(x, y);
                ++count;
            }
    // At the map's rim fewer than four cells meet: corner (0, 0) has just cell (0, 0), so the sum
    // is divided by the cells found. The cap keeps the light inside a row of 32 colours.
    return count ? std::min(sum / count, kLights - 1) : 0;
}

} // namespace

void buildTerrainNoise(const std::function<void(int32_t image, int32_t light, int32_t rgb[3])>& flat,
                       const std::function<void(size_t entry, const int32_t rgb[3])>& put) {
    const int32_t saved = getRandomSeed();
    setRandomSeed(123);
    const TerrainTables& t = terrainTables();
    for (int32_t type = 0; type < kTerrainTypes; ++type) {
        const int32_t image = std::min<int32_t>(t.tileImage[t.types[type].firstPlain], kGroundImages - 1);
        for (int32_t l = 0; l < kLights; ++l) {
            int32_t base[3];
            flat(image, l, base);
            for (int32_t v = 0; v < kVariants; ++v) {
                int32_t rgb[3] = {base[0], base[1], base[2]};
                // Variant 0 draws nothing; each other one takes four draws, one for the reach and
                // three for the channels. Changing this or the nesting of the loops shifts the
                // draws of the entries that follow.
                if (v > 0) {
                    const int32_t k = randomRange(0, 100) < 50 ? 1 : 2;
                    for (int32_t& c : rgb)
                        c = std::clamp(c + randomRange(-k, k), 0, 31);
                }
                put((size_t(type) * kLights + size_t(l)) * kVariants + size_t(v), rgb);
            }
        }
    }
    setRandomSeed(saved);
}

uint32_t overviewNoise(int32_t row, int32_t firstColumn, int32_t column) {
    // Unsigned wrap-around throughout: the products are meant to overflow.
    const uint32_t r = uint32_t(row);
    const uint32_t m = uint32_t(std::max(713 - row, 1));
    // The firstColumn terms cancel modulo 2^32, so row and column alone decide the variant. In row
    // 0, columns 0, 1 and 2 give 29, 4 and 11: each column adds 7 modulo 32.
    uint32_t k = (r * kNoiseStep) % m + uint32_t(firstColumn) * kNoiseStep + 2173u;
    k += uint32_t(column - firstColumn) * kNoiseStep;
    return k & 31;
}

void drawWorldPreview(uint8_t* out, int32_t side, int32_t rowPixels) {
    drawWorldPreviewIn(flatColours(), out, side, rowPixels);
}

void drawWorldPreviewIn(const std::vector<uint16_t>& flat, uint8_t* out, int32_t side, int32_t rowPixels) {
    if (side <= 0 || rowPixels < side) return;
    // Cleared before the checks below, so that their early returns leave a blank picture. The
    // buffer must hold side x rowPixels x 2 bytes.
    std::memset(out, 0, size_t(side) * size_t(rowPixels) * 2);
    const int32_t w = g_mapWidth, h = g_mapHeight, m = std::max(w, h);
    if (!g_mapCells || !g_mapCorners || m <= 0) return;
    if (flat.size() < size_t(kGroundImages) * kLights) return;
    std::vector<uint16_t> noise(size_t(kTerrainTypes) * kLights * kVariants);
    buildTerrainNoise(
        [&](int32_t image, int32_t light, int32_t rgb[3]) {
            const uint16_t c = flat[size_t(image) * kLights + size_t(light)];
            rgb[0] = c >> 10 & 31, rgb[1] = c >> 5 & 31, rgb[2] = c & 31;
        },
        [&](size_t entry, const int32_t rgb[3]) { noise[entry] = pack555(rgb); });
    const TerrainTables& terrain = terrainTables();
    // A cell per pixel step as the overview steps (16.16), the shorter side centred.
    const int64_t step = (int64_t(m) << 16) / side;
    // A map 100 wide and 200 high at side 128 steps 1.5625 cells a pixel from x = -50, so columns
    // 32 to 95 show the map and the rest stay blank.
    const int64_t originX = int64_t((w - m) / 2) << 16, originY = int64_t((h - m) / 2) << 16;
    for (int32_t row = 0; row < side; ++row) {
        const int64_t fy = originY + row * step;
        if (fy < 0 || fy >= int64_t(h) << 16) continue;
        const int32_t cy = int32_t(fy >> 16);
        for (int32_t column = 0; column < side; ++column) {
            const int64_t fx = originX + column * step;
            if (fx < 0 || fx >= int64_t(w) << 16) continue;
            const int32_t cx = int32_t(fx >> 16);
            const int32_t tile = cellAt(cx, cy)->tile >> 6;
            const int32_t type = tile < terrain.tileCount ? terrain.tileType[tile] : kBaseGroundType;
            // Type 2, light 5 and variant 3 give entry (2 x 32 + 5) x 32 + 3 = 2211, the layout
            // buildTerrainNoise fills.
            const size_t entry = (size_t(type) * kLights + size_t(cornerLight(cx, cy))) * kVariants +
                                 overviewNoise(row, 0, column);
            const uint16_t colour = noise[entry];
            uint8_t* p = out + (size_t(row) * size_t(rowPixels) + size_t(column)) * 2;
            p[0] = uint8_t(colour & 0xFF);
            p[1] = uint8_t(colour >> 8);
        }
    }
}
