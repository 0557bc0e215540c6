// A track preview's drag step over a long path on a 384 x 384 world of rolling ground, against the
// BUILD search of the same path alone ("us/step", and "ratio" = step / search: what pricing,
// earthworks and giving the terrain back add); and the overview mini-map drawn into a 384 x 384 radar
// against memcpy of its pixels ("ratio").
#include "bench_timing.h"
#include "datakit/kit.h"
#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/log.h"
#include "engine/pack_archive.h"
#include "mapview/overview_map.h"
#include "mapview/terrain_colours.h"
#include "mapview/track_tool.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "railway/route_search.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "world/map_grid.h"
#include "world/terrain_heights.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Times two jobs on the same generated world: previewing a track whose far end keeps moving, and
// painting the overview image with one line of track on it. buildWorld fills the global world
// state and returns a company id, which both benchmarks pass on when they ask for track. Each
// builds its world before timing and resets the world state afterwards. The painting also needs
// colour tables, which are loaded before its world is built.
constexpr int32_t kSide = 384;

// The resets come first so that nothing from an earlier world or search carries over. The fixed
// seed gives the same heights on every call.
uint32_t buildWorld() {
    g_logLevel = 0;
    resetWorldState();
    resetRouteSearchState();
    resetTrackLayingState();
    createNewWorld(kSide, kSide);
    uint32_t seed = 4242;
    // Corners outnumber cells by one along each side, hence the inclusive bounds.
    for (int32_t cy = 0; cy <= kSide; ++cy)
        for (int32_t cx = 0; cx <= kSide; ++cx) {
            seed = seed * 1103515245u + 12345u;
            // Terraces of 0 to 48 in steps of 6, plus 0 to 4 of noise: corner (10, 6) gives (2 +
            // 2) * 6 = 24, so its height is 24 to 28.
            cornerAt(cx, cy)->height = int16_t(((cx / 5 + cy / 3) % 9) * 6 + int32_t((seed >> 16) % 5));
        }
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            cellAt(x, y)->tile = uint16_t(((x / 16 + y / 16) % 8) << 6);
    Company c{};
    c.active = 1;
    c.trackRightsEverywhere = 1;
    const uint32_t id = g_companyTable->add(&c);
    // The id is known only once add has returned, so it is written into the table's record, not
    // the local one.
    getCompany(id)->id = id;
    return id;
}

void BM_TrackPreviewDragStep(benchmark::State& state) {
    const uint32_t company = buildWorld();
    // About 120 cells across rolling ground, the far end moving by one cell each step as a drag does.
    const int32_t x0 = 100, y0 = 150;
    int32_t step = 0, found = 0;
    RoutePath ring;
    const double seconds = timeAgainstBaseline(
        state,
        [&] {
            // The end row cycles through 170 to 177, then jumps back to 170 on the ninth step.
            const int32_t x1 = 220, y1 = 170 + (step++ & 7);
            found += requestBuildTrack(company, x0, y0, x1, y1, -1, -1, true, false, false, 1, false);
        },
        [&] {
            freeRouteResult(&ring);
            // The step counter has already moved on, so step - 1 gives the end the preview just
            // used. This relies on the preview running before its baseline in each pair.
            const int32_t x1 = 220, y1 = 170 + ((step - 1) & 7);
            double total = 0;
            benchmark::DoNotOptimize(findRouteFull(x0, y0, x1, y1, &ring, 9999, true, false, nullptr,
                                                   kAnyDirection, kAnyDirection, company, &total, nullptr,
                                                   false, nullptr, false, false, nullptr));
        });
    // SkipWithError does not leave the function, so the clean-up below still runs.
    if (found == 0) state.SkipWithError("no path for the preview");
    state.counters["us/step"] = seconds * 1e6 / double(state.iterations());
    // Read before clearTrackPreview; it describes the last step's path only.
    state.counters["path cells"] = double(trackPreview().cells.size());
    freeRouteResult(&ring);
    clearTrackPreview(false);
    resetTerrainHeightsState();
    resetRouteSearchState();
    resetWorldState();
}
BENCHMARK(BM_TrackPreviewDragStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The terrain colour tables from the kit's terrain sets, so every pixel looks its shade up.
bool loadColourTables() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char name[] = "/tmp/kdx-bench-XXXXXX";
    const std::string folder = ::mkdtemp(name);
    plat::init(plat::Backend::Headless);
    plat::setFileRoot(folder);
    kit::Output out;
    for (const kit::NamedGenerator& g : kit::generators())
        if (!std::strcmp(g.name, "terrain sets") || !std::strcmp(g.name, "palette sets")) g.generator(out);
    std::string error;
    if (!kit::writeDataFolder(out, folder, &error)) return false;
    openPackArchives();
    refreshTerrainColourTables();
    return !flatColourTable().empty();
}

void BM_OverviewMapVsMemcpy(benchmark::State& state) {
    // A static, because the library may call this function several times with different iteration
    // counts. A failed load is remembered too.
    static const bool tables = loadColourTables();
    if (!tables) {
        state.SkipWithError("no terrain colour tables");
        return;
    }
    const uint32_t company = buildWorld();
    // 0x44 sets direction bits 2 and 6, east and west, making a straight line of 340 cells from x
    // = 20 to 359.
    for (int32_t x = 20; x < 360; ++x)
        MapCell::addTrackPiece(cellAt(x, 200), 0x44, 0, false, company, false);
    constexpr int32_t kRadar = 384;
    Bitmap target{};
    target.init(Bitmap::kPlain, kRadar, kRadar, false);
    OverviewScale s{};
    s.width = s.height = kRadar;
    s.sx = s.sy = s.stepX = s.stepY = 65536;
    const OverviewBox box{0, 0, kRadar - 1, kRadar - 1};
    // Two bytes per pixel, matching the 16-bit target: 384 * 384 * 2 = 294,912 bytes.
    const size_t bytes = size_t(kRadar) * kRadar * 2;
    std::vector<uint8_t> from(bytes, 3), to(bytes);
    timeAgainstBaseline(
        state,
        [&] {
            buildOverviewMapImage(&target, box, s);
            drawOverviewTrack(&target, box, s, false);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            // Makes the compiler treat the copied bytes as used, so it cannot drop the copy.
            benchmark::ClobberMemory();
        });
    target.freePixels();
    resetWorldState();
}
BENCHMARK(BM_OverviewMapVsMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
