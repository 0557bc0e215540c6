// The 8-bit colour tables: for each palette number 0..8 the game palette "defaul<n>.pal" (256 x RGB)
// and "rgbto8<n>.dat", the nearest palette index of every 5-5-5 colour (key r << 10 | g << 5 | b).
// The palettes are our own: the desktop's 20 reserved colours at both ends, between them a 6x6x6
// colour cube and a 20-step ramp tinted per palette number.
#include "datakit/color_tables.h"

#include "engine/color_tables.h"
#include "platform/display.h"

#include <string>

namespace kit {

constexpr int kRampSteps = 20; // 256 - 20 reserved - 216 in the cube

Bytes kitPalette(int number) {
    static const uint8_t tints[kPaletteNumbers][3] = {
        {255, 255, 255}, {255, 230, 190}, {190, 220, 255}, {200, 255, 200}, {255, 200, 200},
        {230, 200, 255}, {255, 255, 180}, {180, 255, 255}, {220, 220, 220},
    };
    // The display shows the desktop's own colours in entries 0-9 and 246-255 whatever the palette
    // holds there, so the palette holds them too: pictures keep their colours on the screen.
    Bytes pal;
    plat::PaletteEntry system[20];
    plat::systemPaletteEntries(0, 10, system);
    plat::systemPaletteEntries(246, 10, system + 10);
    auto addSystem = [&](int from) {
        for (int i = from; i < from + 10; ++i)
            pal.insert(pal.end(), {system[i].red, system[i].green, system[i].blue});
    };
    addSystem(0);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                pal.insert(pal.end(), {uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
    const uint8_t* tint = tints[number % kPaletteNumbers];
    for (int i = 0; i < kRampSteps; ++i)
        for (int c = 0; c < 3; ++c)
            pal.push_back(uint8_t(tint[c] * (i + 1) / (kRampSteps + 1)));
    addSystem(10);
    return pal;
}

Bytes nearestColorTable(const Bytes& palette) {
    Bytes table(kRgbTo8Bytes);
    for (uint32_t key = 0; key < kRgbTo8Bytes; ++key) {
        int rgb[3] = {int(key >> 10 & 31) * 255 / 31, int(key >> 5 & 31) * 255 / 31,
                      int(key & 31) * 255 / 31};
        int best = 0, bestDist = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                int diff = rgb[c] - palette[size_t(i * 3 + c)];
                d += diff * diff;
            }
            if (d < bestDist) bestDist = d, best = i;
        }
        table[key] = uint8_t(best);
    }
    return table;
}

namespace {
void writeColorTables(Output& out) {
    for (int n = 0; n < kPaletteNumbers; ++n) {
        Bytes pal = kitPalette(n);
        out.addPackItem(kMainPack, "rgbto8" + std::to_string(n) + ".dat", nearestColorTable(pal));
        out.addPackItem(kMainPack, "defaul" + std::to_string(n) + ".pal", std::move(pal));
    }
}
} // namespace

KIT_GENERATOR("color tables", writeColorTables);

} // namespace kit
