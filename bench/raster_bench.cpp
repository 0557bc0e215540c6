// Terrain of a generated 384 x 384 height field rasterised into a 1024 x 508 16-bit section at
// each zoom, reported as the counter "ratio": its time over memcpy of the section's bytes.
#include "bench_timing.h"
#include "engine/bitmap.h"
#include "engine/image_set.h"
#include "engine/palette.h"
#include "engine/pixel_format.h"
#include "engine/tile_raster.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kMap = 384, kWidth = 1024, kHeight = 508;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;

struct Terrain {
    Bitmap target{};
    std::vector<uint8_t> source = std::vector<uint8_t>(kBytes), copy = std::vector<uint8_t>(kBytes);
    std::vector<int16_t> vertices; // (kMap + 1)^2 x, y pairs at zoom shift 0
    std::vector<uint16_t> ramps = std::vector<uint16_t>(32);
    uint16_t tileImage[1] = {0};
    uint8_t terrainType[1] = {1};
    PaletteSet palettes;
    ImageSet terrain;

    Terrain() {
        setPixelFormatMasks(0xF800, 0x07E0, 0x001F);
        g_isPalettized = false;
        target.init(Bitmap::kPlain, kWidth, kHeight, false);
        for (int i = 0; i < 32; ++i)
            ramps[size_t(i)] = uint16_t(i * 0x0841);
        palettes.count = 32;
        for (size_t i = 0; i < kPaletteSlots; ++i)
            palettes.indexMap[i] = uint8_t(i < 32 ? i : 0);
        palettes.colors16.resize(32 * 256);
        for (size_t i = 0; i < palettes.colors16.size(); ++i)
            palettes.colors16[i] = uint16_t(i * 97 + 1);
        ImageRecord image;
        image.paletteSet = &palettes;
        for (uint32_t level = 0; level < kLevels; ++level) {
            uint32_t side = 64 >> level;
            ImageFrame frame;
            Bitmap piece{};
            piece.init(Bitmap::kPlain, side, side, true);
            piece.level = level;
            for (uint32_t i = 0; i < side * side; ++i)
                piece.pixels[i] = uint8_t(i * 13);
            frame.pieces.push_back(piece);
            image.frameIndex[level * 2] = level;
            image.frames.push_back(std::move(frame));
        }
        image.frameCount = kLevels;
        terrain.images.push_back(std::move(image));
        for (int j = 0; j <= kMap; ++j)
            for (int i = 0; i <= kMap; ++i) {
                int h = int(40 * std::sin(i * 0.11) * std::cos(j * 0.07));
                vertices.push_back(int16_t((i - j) * 32));
                vertices.push_back(int16_t((i + j) * 16 - h * 8));
            }
    }
    ~Terrain() { target.freePixels(); }

    // Every cell whose top corner falls near the section, as the map view would send them.
    void draw(int zoomShift, bool textured) {
        TileRasterState& s = g_tileRasterState;
        s = TileRasterState{};
        s.target = &target;
        s.targetPixels = target.pixels;
        s.targetWidth = kWidth;
        s.targetHeight = kHeight;
        s.clipRight = kWidth - 1;
        s.clipBottom = kHeight - 1;
        s.zoomShift = zoomShift;
        s.originX = kWidth / 2;
        s.originY = -(kMap * 16 >> zoomShift) + kHeight / 2;
        s.cornerIndex[0] = 0, s.cornerIndex[1] = 1, s.cornerIndex[2] = kMap + 2, s.cornerIndex[3] = kMap + 1;
        s.textured = textured;
        s.plainFill = s.useRamp = !textured;
        s.terrainImages = &terrain;
        s.tileImage = tileImage;
        s.terrainTypeOf = terrainType;
        s.terrainTileCount = 1;
        s.colourRamps = ramps.data();
        s.colourRampCount = 1;
        s.gradients[0] = s.gradients[1] = 0x400;
        s.gradients[2] = s.gradients[3] = 0x200;
        std::memset(target.pixels, 0, kBytes);
        for (int j = 0; j < kMap; ++j)
            for (int i = 0; i < kMap; ++i) {
                const int16_t* v = &vertices[size_t(j * (kMap + 1) + i) * 2];
                int x = (v[0] >> zoomShift) + s.originX, y = (v[1] >> zoomShift) + s.originY;
                int margin = 128 >> zoomShift;
                if (x < -margin || x > kWidth + margin || y < -2 * margin || y > kHeight + 2 * margin)
                    continue;
                s.vertices = v;
                s.cellIndex = uint32_t(j * kMap + i);
                for (int k = 0; k < 4; ++k)
                    s.mapCornerLight[k] = uint8_t((i + j + k * 3) & 31);
                s.cellNeedsClip = true;
                drawTileQuad(0);
            }
    }
};

void BM_TerrainSection(benchmark::State& state) {
    static Terrain t;
    int zoomShift = int(state.range(0));
    bool textured = state.range(1) != 0;
    timeAgainstBaseline(
        state,
        [&] {
            t.draw(zoomShift, textured);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(t.copy.data(), t.source.data(), kBytes);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_TerrainSection)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->UseManualTime();

} // namespace
