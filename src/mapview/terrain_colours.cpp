/*
 * Builds the colour tables terrain drawing reads, in native colours of the current display: one
 * byte per entry in 8-bit mode, two otherwise. Flat colours come from a pack file and the noise
 * colours are computed from them, so they load in that order. The shade tables, fixed colours and
 * ramps are computed without the packs. followTables passes raw pointers to the flat and shade
 * vectors on to other globals after they change. After a display change terrainColoursForDisplay
 * rebuilds everything, but leaves flat and noise colours alone until a first refresh has built
 * them.
 */
#include "mapview/terrain_colours.h"

#include "engine/color.h"
#include "engine/image_set.h"
#include "engine/pack_archive.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/tile_raster_state.h"
#include "ui/map_section_hooks.h"
#include "world/screen_mode.h"
#include "world/terrain_tables.h"
#include "world/world_preview.h"

#include <algorithm>
#include <cstring>

TerrainFixedColours g_terrainColours{};
uint32_t g_redToGreenRamp[64] = {};
uint32_t g_territoryColours[kTerritoryColours] = {};
uint32_t g_territoryBackground = 0;

namespace {

// Raw bytes in both modes; 16-bit entries are copied in and out with memcpy, which needs no
// alignment.
std::vector<uint8_t> g_flat;
std::vector<uint8_t> g_noise;
// Tables 0..3 apply shadeChannel to each channel; table 4 applies muteColour to the whole colour.
std::vector<uint8_t> g_shade[5];
int32_t g_flatReads = 0;

// What the flat colours were built for.
struct BuiltFor {
    bool built = false, palettized = false;
    // -1 stands for a value that has no bearing in the mode: the format in 8-bit, the palette in
    // 16-bit.
    int32_t palette = -1, format = -1, file = 0;
} g_builtFor;

bool wide() {
    return !g_isPalettized;
}

// Expects a loaded table and arguments in range, as it checks neither.
uint32_t flatEntry(int32_t image, int32_t light) {
    const size_t i = size_t(image) * kLightLevels + size_t(light);
    if (wide()) {
        uint16_t v;
        std::memcpy(&v, g_flat.data() + 2 * i, 2);
        return v;
    }
    return g_flat[i];
}

// Must run after a flat or shade vector is resized or cleared, because that can move or drop the
// storage these pointers refer to. Empty tables are published as null.
void followTables() {
    g_tileRasterState.colourRamps = g_flat.empty() ? nullptr : g_flat.data();
    g_tileRasterState.colourRampCount = g_flat.empty() ? 0 : kGroundImages;
    for (int k = 0; k < 4; ++k)
        g_shadeTables[k] = g_shade[k].empty() ? nullptr : g_shade[k].data();
    g_mapShadeTable = g_shade[4].empty() ? nullptr : g_shade[4].data();
}

// The flat colour file of the display in force: 8-bit mode has one for screen mode 3 and one for the rest.
int32_t flatFileDigit() {
    return g_isPalettized ? (g_screenMode == 3 ? 2 : 1) : 0;
}

} // namespace

const std::vector<uint8_t>& flatColourTable() {
    return g_flat;
}

// Type 2, light 5, variant 7 is entry (2 x 32 + 5) x 32 + 7 = 2215, which starts at byte 4430 in
// 16-bit mode. An unbuilt table gives 0; the arguments are not range-checked.
uint32_t terrainNoiseColour(int32_t type, int32_t light, int32_t variant) {
    if (g_noise.empty()) return 0;
    const size_t i = (size_t(type) * kLightLevels + size_t(light)) * 32 + size_t(variant);
    if (wide()) {
        uint16_t v;
        std::memcpy(&v, g_noise.data() + 2 * i, 2);
        return v;
    }
    return g_noise[i];
}

// The entry size is set even when the result is null. A rebuild may move the table, so fetch the
// pointer again afterwards.
const uint8_t* terrainNoiseTable(int32_t* entryBytes) {
    *entryBytes = wide() ? 2 : 1;
    return g_noise.empty() ? nullptr : g_noise.data();
}

const void* shadeTable(int32_t k) {
    return k >= 0 && k < 5 && !g_shade[k].empty() ? g_shade[k].data() : nullptr;
}

int32_t flatColourReads() {
    return g_flatReads;
}

// The flat colours follow the 8-bit flag, the palette (8-bit) or pixel format (16-bit), and in
// 8-bit mode which of the two files the screen mode asks for.
void refreshTerrainColourTables() {
    BuiltFor now;
    now.built = true;
    now.palettized = g_isPalettized;
    // Recording -1 for the unused value keeps a palette change in 16-bit mode from forcing a
    // reload.
    now.palette = g_isPalettized ? g_loadedColorTables : -1;
    now.format = g_isPalettized ? -1 : g_pixelFormat;
    now.file = flatFileDigit();
    const BuiltFor& b = g_builtFor;
    if (b.built && b.palettized == now.palettized && b.palette == now.palette && b.format == now.format &&
        b.file == now.file)
        return;
    g_builtFor = now;
    // The noise is derived from the flat colours, so these must be loaded first.
    loadFlatColourTable();
    buildTerrainNoiseColours();
}

void loadFlatColourTable() {
    g_flat.clear();
    const size_t bytes = size_t(kGroundImages) * kLightLevels * (wide() ? 2 : 1);
    const std::string name =
        g_isPalettized ? "FLATC8" + std::to_string(flatFileDigit()) + ".DAT" : "FLATC16.DAT";
    openPackItem(name); // a missing item stops the program
    readPackU32();      // header
    g_flat.resize(bytes);
    readPackBytes(g_flat.data(), uint32_t(bytes)); // a short item stops the program
    ++g_flatReads;
    // Entries are stored as 5-5-5 colours. Format 1 takes them as read; for others the top bit is
    // dropped and the colour converted, since flatEntry's callers unpack it as native.
    if (wide() && g_pixelFormat != 1)
        for (size_t i = 0; i < bytes; i += 2) {
            uint16_t v;
            std::memcpy(&v, g_flat.data() + i, 2);
            v = uint16_t(convert555ToNative(v & 0x7FFF));
            std::memcpy(g_flat.data() + i, &v, 2);
        }
    followTables();
}

// Seeded with 123 for the duration, so the noise is the same on every run and the game stream is
// left where it was.
void buildTerrainNoiseColours() {
    // Sized and zeroed before the check below, so without flat colours the table exists and reads
    // as 0.
    g_noise.assign(size_t(kTerrainTypes) * kLightLevels * 32 * (wide() ? 2 : 1), 0);
    if (g_flat.empty()) return;
    // The first callback hands out a flat colour as separate channels, the second packs a result
    // into entry i. The index counts entries, not bytes, hence the doubling in 16-bit mode.
    buildTerrainNoise(
        [](int32_t image, int32_t light, int32_t rgb[3]) {
            uint32_t r, g, b;
            unpackColor(flatEntry(image, light), &r, &g, &b);
            rgb[0] = int32_t(r), rgb[1] = int32_t(g), rgb[2] = int32_t(b);
        },
        [](size_t i, const int32_t rgb[3]) {
            const uint32_t colour = packColor(uint32_t(rgb[0]), uint32_t(rgb[1]), uint32_t(rgb[2]));
            if (wide()) {
                const uint16_t c16 = uint16_t(colour);
                std::memcpy(g_noise.data() + 2 * i, &c16, 2);
            } else {
                g_noise[i] = uint8_t(colour);
            }
        });
}

// Tables 0 and 1 subtract 8 or 4 but never go below half: in table 0, 31 becomes 23 and 10 becomes
// 5. Tables 2 and 3 compress the range towards 24 and 18: 0 and 31 become 15 and 26 in table 2, 11
// and 22 in table 3.
int32_t shadeChannel(int32_t k, int32_t c) {
    switch (k) {
    case 0:
        return std::clamp(std::max(c - 8, c >> 1), 0, 31);
    case 1:
        return std::clamp(std::max(c - 4, c >> 1), 0, 31);
    case 2:
        return (120 + 3 * c) >> 3;
    default:
        return (90 + 3 * c) >> 3;
    }
}

void muteColour(uint32_t& r, uint32_t& g, uint32_t& b) {
    // The sum is taken before any channel is replaced, and extremes are pulled in by a quarter of
    // their distance beyond 30 or 60. White sums to 93, which becomes 85, and each channel ends as
    // 0.115 x 85 + 0.63 x 31 = 29. Pure red (31, 0, 0) becomes (23, 3, 3).
    int32_t s = int32_t(r + g + b);
    if (s < 30) s += (30 - s) >> 2;
    if (s > 60) s -= (s - 60) >> 2;
    auto mute = [s](uint32_t c) { return uint32_t(std::min(int32_t(0.115 * s + 0.63 * c), 31)); };
    r = mute(r), g = mute(g), b = mute(b);
}

// Buffer size depends on the mode, so a switch between 8-bit and 16-bit has to come through here
// rather than straight to buildShadeTables, which reuses buffers that already exist.
void rebuildShadeBuffers() {
    for (std::vector<uint8_t>& table : g_shade)
        table.assign(wide() ? 65536 * 2 : 256, 0);
    buildShadeTables();
}

void buildShadeTables() {
    // The rebuild allocates the buffers and calls back here, where they are no longer empty, so
    // the recursion ends after one round.
    if (g_shade[0].empty()) {
        rebuildShadeBuffers();
        return;
    }
    auto mapped = [](int32_t k, uint32_t& r, uint32_t& g, uint32_t& b) {
        if (k == 4) {
            muteColour(r, g, b);
        } else {
            r = uint32_t(shadeChannel(k, int32_t(r)));
            g = uint32_t(shadeChannel(k, int32_t(g)));
            b = uint32_t(shadeChannel(k, int32_t(b)));
        }
    };
    for (int32_t k = 0; k < 5; ++k) {
        std::vector<uint8_t>& table = g_shade[k];
        if (wide()) {
            auto put = [&table](uint32_t at, uint32_t value) {
                const uint16_t v = uint16_t(value);
                std::memcpy(table.data() + 2 * (at & 0xFFFF), &v, 2);
            };
            for (uint32_t r = 0; r < 32; ++r)
                for (uint32_t g = 0; g < 32; ++g)
                    for (uint32_t b = 0; b < 32; ++b) {
                        // Worked on as copies, because mapped changes its arguments in place and
                        // r, g, b still drive the loops and the index.
                        uint32_t mr = r, mg = g, mb = b;
                        mapped(k, mr, mg, mb);
                        put(packColor(r, g, b), packColorMarked(mr, mg, mb));
                        // A pixel carrying the mark is never shaded twice.
                        put(packColorMarked(r, g, b), packColorMarked(r, g, b));
                    }
        } else {
            // The reserved system colours (0..9, 246..254) stay; 255 stays as allocated.
            for (uint32_t i = 0; i < 255; ++i) {
                if (i < 10 || i > 245) {
                    table[i] = uint8_t(i);
                    continue;
                }
                uint32_t r, g, b;
                unpackColor(i, &r, &g, &b);
                mapped(k, r, g, b);
                table[i] = uint8_t(packColor(r, g, b));
            }
        }
    }
    followTables();
}

void buildFixedPixelColours() {
    TerrainFixedColours& c = g_terrainColours;
    c.lightGreen = packColor(16, 31, 16);
    c.lightBlue = packColor(16, 16, 31);
    c.green = packColor(8, 31, 8);
    c.darkSlate = packColor(4, 10, 12);
    c.darkGrey = packColor(9, 9, 10);
    c.darkRed = packColor(18, 1, 1);
    c.paleOlive = packColor(19, 23, 15);
    c.black = c.black2 = packColor(0, 0, 0);
    for (int32_t i = 0; i < 11; ++i) {
        // Green falls from 21 at i = 0 to 12 at the end: i = 1 gives v = 81 and green 12 + 8 = 20.
        const int32_t v = std::max(90 - 9 * i, 0);
        c.orange[i] = packColor(28, uint32_t(12 + v / 10), 5);
    }
    static constexpr uint32_t kGrey[9] = {31, 27, 23, 19, 15, 11, 7, 3, 0};
    for (int32_t i = 0; i < 9; ++i)
        c.grey[i] = packColor(kGrey[i], kGrey[i], kGrey[i]);
    static constexpr uint8_t kChart[32][3] = {
        {0, 20, 0},   {20, 0, 0},  {0, 0, 20},   {0, 26, 26}, {28, 28, 6},  {12, 31, 12}, {20, 20, 20},
        {31, 12, 12}, {31, 8, 31}, {12, 12, 31}, {0, 31, 0},  {31, 0, 0},   {0, 0, 31},   {14, 14, 14},
        {12, 8, 6},   {16, 16, 0}, {24, 0, 18},  {0, 16, 16}, {24, 16, 12}, {28, 6, 28},  {2, 12, 2},
        {12, 2, 2},   {2, 2, 12},  {20, 20, 3},  {10, 10, 0}, {16, 0, 10},  {8, 8, 8},    {8, 28, 8},
        {28, 8, 8},   {8, 8, 28},  {12, 0, 24},  {31, 0, 24},
    };
    for (int32_t i = 0; i < 32; ++i)
        c.chart[i] = packColor(kChart[i][0], kChart[i][1], kChart[i][2]);
}

// Entry 0 is red, entry 31 yellow (both channels 31) and entry 63 green. The first half raises
// green under full red, the second lowers red under full green.
void buildGreenToRedRamp() {
    for (int32_t i = 0; i < 64; ++i) {
        const uint32_t red = i <= 31 ? 31 : uint32_t(31 * (63 - i) / 64);
        const uint32_t green = i <= 31 ? uint32_t((31 + 31 * i) / 32) : 31;
        g_redToGreenRamp[i] = packColor(red, green, 0);
    }
}

// Neighbouring positions differ in hue; the rights view reads positions 0 (both rights, green),
// 1 (none, red), 4 (trains only, yellow) and 15 (track only, blue).
void buildTerritoryColours() {
    static constexpr uint8_t kColours[kTerritoryColours][3] = {
        {4, 24, 4},  {28, 4, 4},   {4, 8, 28},   {24, 12, 0},  {28, 26, 2},  {20, 2, 24},  {0, 22, 22},
        {26, 6, 18}, {14, 22, 0},  {8, 4, 16},   {30, 16, 8},  {2, 14, 8},   {20, 20, 26}, {18, 8, 4},
        {0, 16, 28}, {6, 12, 30},  {24, 24, 12}, {14, 0, 8},   {10, 26, 18}, {30, 10, 26}, {16, 16, 4},
        {4, 4, 4},   {28, 20, 16}, {12, 18, 24}, {22, 4, 10},  {6, 28, 28},  {26, 16, 0},  {16, 10, 28},
        {10, 10, 2}, {30, 28, 20}, {2, 20, 14},  {18, 26, 10},
    };
    for (int32_t i = 0; i < kTerritoryColours; ++i)
        g_territoryColours[i] = packColor(kColours[i][0], kColours[i][1], kColours[i][2]);
    g_territoryBackground = packColor(27, 26, 22);
}

void terrainColoursForDisplay() {
    rebuildShadeBuffers();
    buildFixedPixelColours();
    buildGreenToRedRamp();
    buildTerritoryColours();
    // Skipped until a first refresh has loaded the flat colours, so a display change before that
    // reads no pack.
    if (g_builtFor.built) refreshTerrainColourTables();
}

void releaseTerrainColourTables() {
    g_flat.clear();
    g_noise.clear();
    for (std::vector<uint8_t>& t : g_shade)
        t.clear();
    // Forgetting what was built makes the next refresh load again even if the display is
    // unchanged.
    g_builtFor = BuiltFor{};
    g_flatReads = 0;
    // With the vectors now empty, this replaces the published pointers with null.
    followTables();
}
