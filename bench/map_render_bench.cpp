// The map renderer on the kit's standard world (KITBENCH, 384 x 384), reached as a player reaches
// it: the program started headless in the kit's folder and the set-up screen's Start. Each is
// reported as the counter "ratio": its time over memcpy of the 1024 x 508 16-bit section's bytes.
#include "app/game_main.h"
#include "bench_timing.h"
#include "datakit/kit.h"
#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/display.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/main_window.h"
#include "engine/pack_archive.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/startup.h"
#include "engine/stream.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_camera.h"
#include "mapview/map_projection.h"
#include "mapview/map_renderer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screens/screen_switch.h"
#include "screens/setup_screen.h"
#include "screens/setup_window_ids.h"
#include "support/game_reset.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/world_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 508;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;

// The kit's game folder, written once for the process (writing it costs seconds) and removed at its end.
struct KitFolder {
    std::string path;
    bool written = false;
    KitFolder() {
        char name[] = "/tmp/kdx-mapbench-XXXXXX";
        path = ::mkdtemp(name);
        plat::init(plat::Backend::Headless);
        plat::setFileRoot(path);
        std::string error;
        written = kit::writeDataFolder(kit::generateAll(), path, &error);
    }
    ~KitFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The game started for one benchmark and shut down after it, back to a process as it starts: the
// screens left up would go on redrawing from under the world calls of the benchmarks after it.
struct StandardWorld {
    MapView* view = nullptr;
    Bitmap target{};
    std::vector<uint8_t> source = std::vector<uint8_t>(kBytes), copy = std::vector<uint8_t>(kBytes);

    StandardWorld() {
        static KitFolder folder;
        if (!folder.written) return;
        // The named in-memory files earlier benchmarks left would hold the stream slots the start needs.
        shutdownStreamTable();
        plat::init(plat::Backend::Headless);
        plat::setFileRoot(folder.path);
        copyCommandLine("");
        initGame();
        showStartScreen();
        g_refreshSuspended = 0;
        // Single player, new game: the state whose Start opens the kit's first map.
        setSetupState(3);
        UiEvent start{};
        start.type = EV_CONTROL_RELEASED;
        start.p1 = kSetupStart;
        gameSetupWindowHandler(&start);
        view = findMainMapView();
        target.init(Bitmap::kPlain, kWidth, kHeight, g_backBuffer.isEightBit());
    }
    ~StandardWorld() {
        target.freePixels();
        while (g_gameStartCount > 0)
            shutdownGame();
        resetGameState();
        resetEngineCoreState();
        resetPixelFormatState();
        resetMainWindowState();
        resetDisplayState();
        resetDrawingState();
        resetInputQueue();
        freeEngineSettings();
        resetPackArchives();
        resetLanguageState();
        resetSoundState();
        resetCdMusicState();
    }
    StandardWorld(const StandardWorld&) = delete;
    StandardWorld& operator=(const StandardWorld&) = delete;
    bool ready(benchmark::State& state) {
        if (view && !target.isEightBit()) return true;
        state.SkipWithError("the standard world did not open in 16-bit colour");
        return false;
    }
    // The view's own copy at the benchmark's size, centred as the world opens.
    MapView at(int32_t zoom, int32_t rotation) {
        MapView v = *view;
        v.width = kWidth, v.height = kHeight;
        v.setRotation(rotation);
        v.setZoom(zoom);
        return v;
    }
    void draw(MapView& v) { drawMapView(&v, &target, 0, 0, 0, 0, 9999, 9999); }
    void memcpyBaseline() {
        std::memcpy(copy.data(), source.data(), kBytes);
        benchmark::ClobberMemory();
    }
};

// A full redraw of the section with nothing changed since the last: zoom x rotation. The ground is
// the view's kept one; BM_MapColdRotate times a frame that draws it anew.
void BM_MapFrame(benchmark::State& state) {
    StandardWorld w;
    if (!w.ready(state)) return;
    MapView v = *w.view;
    v = w.at(int32_t(state.range(0)), int32_t(state.range(1)));
    w.draw(v); // caches of the rotation built
    w.draw(v); // the second alike frame keeps the ground
    timeAgainstBaseline(
        state,
        [&] {
            w.draw(v);
            benchmark::ClobberMemory();
        },
        [&] { w.memcpyBaseline(); });
}
BENCHMARK(BM_MapFrame)->ArgsProduct({{2, 3, 4, 5, 6, 7}, {0, 1, 2, 3}})->UseManualTime();

// A frame right after turning: the rotation's caches are built again first.
void BM_MapColdRotate(benchmark::State& state) {
    StandardWorld w;
    if (!w.ready(state)) return;
    MapView v = w.at(int32_t(state.range(0)), 2);
    timeAgainstBaseline(
        state,
        [&] {
            // As a turn leaves things: the rotation's caches gone, every cell of the view to classify.
            freeRotationCaches(2);
            addLayerDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1, 2);
            v.addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
            w.draw(v);
            benchmark::ClobberMemory();
        },
        [&] { w.memcpyBaseline(); });
}
BENCHMARK(BM_MapColdRotate)->DenseRange(2, 7)->UseManualTime();

// A 16-pixel scroll step: the picture moved, the uncovered band drawn in clip mode.
void BM_MapScroll(benchmark::State& state) {
    StandardWorld w;
    if (!w.ready(state)) return;
    MapView v = w.at(int32_t(state.range(0)), 1);
    w.draw(v);
    int32_t step = 16;
    timeAgainstBaseline(
        state,
        [&] {
            scrollMapPicture(&v, &w.target, 0, 0, step, 0);
            step = -step; // back and forth over the same ground
            benchmark::ClobberMemory();
        },
        [&] { w.memcpyBaseline(); });
}
BENCHMARK(BM_MapScroll)->DenseRange(2, 7)->UseManualTime();

// The earth walls alone, with the view over the map's front corner so both front walls fill it.
void BM_MapEdgeWalls(benchmark::State& state) {
    StandardWorld w;
    if (!w.ready(state)) return;
    MapView v = w.at(int32_t(state.range(0)), 0);
    int32_t X, Y;
    projectMapCorner(0, g_mapWidth, g_mapHeight, -255, &X, &Y);
    const int32_t s = 7 - v.zoom;
    v.originX = (X >> s) - kWidth / 2, v.originY = (Y >> s) - kHeight / 2;
    w.draw(v);
    int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
    if (!openMapFrame(&v, &w.target, 0, 0, &x0, &y0, &x1, &y1)) {
        state.SkipWithError("the frame did not open");
        return;
    }
    timeAgainstBaseline(
        state,
        [&] {
            drawMapEdgeWalls();
            benchmark::ClobberMemory();
        },
        [&] { w.memcpyBaseline(); });
    closeMapFrame();
}
BENCHMARK(BM_MapEdgeWalls)->DenseRange(2, 7)->UseManualTime();

} // namespace
