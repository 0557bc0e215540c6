// Drawing into a full 1024 x 768 16-bit frame, each reported as the counter "ratio": the
// drawing's time over the time of memcpy of the same output bytes, measured in the same run.
#include "bench_timing.h"
#include "engine/bitmap.h"
#include "engine/image_set.h"
#include "engine/palette.h"
#include "engine/pixel_format.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1024, kHeight = 768;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 2;

struct Frame {
    Bitmap target{}, source{};
    std::vector<uint8_t> copy = std::vector<uint8_t>(kFrameBytes);
    Frame() {
        setPixelFormatMasks(0xF800, 0x07E0, 0x001F);
        target.init(Bitmap::kPlain, kWidth, kHeight, false);
        source.init(Bitmap::kPlain, kWidth, kHeight, false);
        for (size_t i = 0; i < kFrameBytes; ++i)
            source.pixels[i] = uint8_t(i * 2654435761u >> 24);
    }
    ~Frame() {
        target.freePixels();
        source.freePixels();
    }
};

// Times the drawing and the baseline alternately on the same frame; the ratio of their totals
// is what the targets are stated in.
template <class Draw> void ratioToMemcpy(benchmark::State& state, Frame& f, Draw draw, size_t outputBytes) {
    timeAgainstBaseline(
        state,
        [&] {
            draw();
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(f.copy.data(), f.source.pixels, outputBytes);
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(outputBytes));
}

std::unique_ptr<PaletteSet> benchPalette() {
    uint8_t map[kPaletteSlots] = {};
    std::vector<uint16_t> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[size_t(i)] = uint16_t(i * 97 + 1);
    auto file = encodePaletteSet(map, colours);
    return parsePaletteSet(file.data(), file.size(), nullptr);
}

void BM_OpaqueFrameCopy(benchmark::State& state) {
    Frame f;
    ratioToMemcpy(
        state, f, [&] { copyRect(&f.source, &f.target, 0, 0, 0, 0, kWidth, kHeight); }, kFrameBytes);
}
BENCHMARK(BM_OpaqueFrameCopy)->UseManualTime();

// A full-frame plain piece drawn through its palette (the opaque image path).
void BM_OpaqueFramePiece(benchmark::State& state) {
    Frame f;
    std::vector<uint8_t> indices(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint8_t(i * 7 >> 3);
    ImageSource image;
    PieceSource piece;
    piece.kind = Bitmap::kPlain, piece.width = kWidth, piece.height = kHeight, piece.data = indices;
    image.frames.push_back({{}, {piece}});
    auto file = encodeImageSet({image});
    auto set = parseImageSet(file.data(), file.size(), nullptr);
    auto palette = benchPalette();
    set->images[0].paletteSet = palette.get();
    ratioToMemcpy(
        state, f, [&] { drawImage(&set->images[0], &f.target, 0, 0, false, 0, 0, 0, 0, 16, 0, 1, kNoTint); },
        kFrameBytes);
}
BENCHMARK(BM_OpaqueFramePiece)->UseManualTime();

// 64 x 64 run-coded sprites (a disc: a quarter of each clear) covering the whole frame.
void BM_RunCodedSpritesOverFrame(benchmark::State& state) {
    Frame f;
    constexpr uint32_t kSide = 64;
    std::vector<uint8_t> disc(kSide * kSide, 0);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            int dx = int(x) - 32, dy = int(y) - 32;
            if (dx * dx + dy * dy < 36 * 36) disc[y * kSide + x] = uint8_t(1 + (x ^ y) % 250);
        }
    ImageSource image;
    PieceSource piece;
    piece.width = piece.height = kSide;
    piece.data = encodeRuns(disc.data(), kSide, kSide, 0);
    image.frames.push_back({{}, {piece}});
    auto file = encodeImageSet({image});
    auto set = parseImageSet(file.data(), file.size(), nullptr);
    auto palette = benchPalette();
    set->images[0].paletteSet = palette.get();
    ratioToMemcpy(
        state, f,
        [&] {
            for (uint32_t y = 0; y < kHeight; y += kSide)
                for (uint32_t x = 0; x < kWidth; x += kSide)
                    drawImage(&set->images[0], &f.target, int32_t(x), int32_t(y), false, 0, 0, 0, 0, 16, 0, 1,
                              kNoTint);
        },
        kFrameBytes);
}
BENCHMARK(BM_RunCodedSpritesOverFrame)->UseManualTime();

void BM_FillFrame(benchmark::State& state) {
    Frame f;
    ratioToMemcpy(
        state, f, [&] { fillRect(&f.target, 0, 0, kWidth, kHeight, 0x1234, false, 0, 0, 0, 0); },
        kFrameBytes);
}
BENCHMARK(BM_FillFrame)->UseManualTime();

} // namespace
