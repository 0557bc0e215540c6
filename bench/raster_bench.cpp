// The terrain demo's generated 384 x 384 height field, drawn with the kit's ground textures into a
// 1024 x 508 16-bit section at each zoom through the map section's draw hook, reported as the
// counter "ratio": its time over memcpy of the section's bytes.
#include "bench_timing.h"
#include "datakit/kit.h"
#include "engine/bitmap.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "terrain_demo/terrain_scene.h"
#include "ui/map_section.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kMap = 384, kWidth = 1024, kHeight = 508;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;

struct Terrain {
    std::string folder;
    MapSectionControl* section = nullptr;
    Bitmap target{};
    std::vector<uint8_t> source = std::vector<uint8_t>(kBytes), copy = std::vector<uint8_t>(kBytes);

    // The demo's set-up, headless, in a folder holding the kit items it loads.
    Terrain() {
        char name[] = "/tmp/kdx-bench-XXXXXX";
        folder = ::mkdtemp(name);
        plat::init(plat::Backend::Headless);
        plat::setFileRoot(folder);
        kit::Output out;
        for (const kit::NamedGenerator& g : kit::generators())
            for (const char* wanted :
                 {"palette sets", "fonts", "control images", "color tables", "ground textures"})
                if (!std::strcmp(g.name, wanted)) g.generator(out);
        std::string error;
        if (kit::writeDataFolder(out, folder, &error)) section = terrain::openDemo(kMap);
        target.init(Bitmap::kPlain, kWidth, kHeight, g_backBuffer.isEightBit());
    }
    ~Terrain() {
        target.freePixels();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The hook blanks the section before its cells, as the map view draws its background.
    void draw(MapView& view) { g_mapViewHooks.draw(&view, &target, 0, 0, 0, 0, 9999, 9999); }
};

void BM_TerrainSection(benchmark::State& state) {
    static Terrain t;
    if (!t.section || t.target.isEightBit()) {
        state.SkipWithError("the terrain demo did not open in 16-bit colour");
        return;
    }
    // The section's own view, cut to the benchmark's size, at the zoom asked for.
    MapView view = t.section->view;
    view.width = kWidth;
    view.height = kHeight;
    terrain::setViewZoom(&view, int32_t(state.range(0)));
    timeAgainstBaseline(
        state,
        [&] {
            t.draw(view);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(t.copy.data(), t.source.data(), kBytes);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_TerrainSection)->DenseRange(terrain::kMinZoom, terrain::kMaxZoom)->UseManualTime();

} // namespace
