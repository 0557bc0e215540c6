// kdx-terrain-demo [step-ms [passes]]: run in a game folder written by the data kit. Shows a generated
// height field in a map section filling the window. Page Up and Page Down step the zoom, the arrow
// keys scroll, Escape or closing the window ends; Print Screen, F3 and F4 work as in the game. With
// step-ms the zoom also steps on a timer, from the nearest to the farthest; after `passes` full
// rounds (0 = never) the program ends.
#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/log.h"
#include "engine/timing.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "programs/tool_display_keys.h"
#include "terrain_demo/terrain_scene.h"
#include "ui/map_section.h"
#include "ui/window_manager.h"

#include <cstdio>
#include <cstdlib>

namespace {

MapSectionControl* g_section = nullptr;
uint32_t g_stepMs = 0, g_passesLeft = 0, g_nextStep = 0;
bool g_endless = true;

void showZoom(int32_t zoom) {
    terrain::showZoom(g_section, zoom);
    std::printf("zoom %d\n", g_section->view.zoom);
    std::fflush(stdout);
}

// Ends the modal loop when the timer has shown every zoom often enough.
bool stepOnTimer() {
    if (!g_stepMs || int32_t(getTickMs() - g_nextStep) < 0) return false;
    g_nextStep = getTickMs() + g_stepMs;
    int32_t zoom = g_section->view.zoom - 1;
    if (zoom < terrain::kMinZoom) {
        if (!g_endless && --g_passesLeft == 0) return true;
        zoom = terrain::kMaxZoom;
    }
    showZoom(zoom);
    return false;
}

uint32_t onEvent(UiEvent* ev) {
    if (ev->type == EV_KEY_DOWN) {
        switch (ev->p2) {
        case plat::VK_ESCAPE:
            ev->type = EV_END_MODAL;
            return 0;
        case plat::VK_PRIOR:
            showZoom(g_section->view.zoom + 1);
            return 0;
        case plat::VK_NEXT:
            showZoom(g_section->view.zoom - 1);
            return 0;
        case plat::VK_UP:
        case plat::VK_RIGHT:
        case plat::VK_DOWN:
        case plat::VK_LEFT:
            // Up 0, right 2, down 4, left 6: the section's scroll directions.
            g_section->scrollStep(1,
                                  int32_t(ev->p2 == plat::VK_UP      ? 0
                                          : ev->p2 == plat::VK_RIGHT ? 2
                                          : ev->p2 == plat::VK_DOWN  ? 4
                                                                     : 6),
                                  1);
            return 0;
        default:
            return 1;
        }
    }
    if (ev->type == EV_NULL) {
        if (stepOnTimer()) {
            ev->type = EV_END_MODAL;
            return 0;
        }
        plat::idleBriefly();
    }
    return 1;
}

void endDemo() {
    terrain::closeDemo();
}

} // namespace

int main(int argc, char** argv) {
    plat::init(plat::Backend::Sdl);
    g_logLevel = 0;
    g_stepMs = argc > 1 ? uint32_t(std::atoi(argv[1])) : 0;
    g_passesLeft = argc > 2 ? uint32_t(std::atoi(argv[2])) : 0;
    g_endless = g_passesLeft == 0;
    g_section = terrain::openDemo(terrain::kDemoMapSize);
    if (!g_section) {
        std::fprintf(stderr, "kdx-terrain-demo: no demogrnd.imb here; run it in a folder the data kit wrote\n");
        return 1;
    }
    g_engineHooks.shutdown = endDemo; // closing the window
    g_startupFinished = true; // up: F4 may open a full-screen mode now
    installToolDisplayKeys();
    showZoom(terrain::kMaxZoom);
    g_nextStep = getTickMs() + g_stepMs;
    runModalWindow(nullptr, onEvent, 0, 0, false, 0);
    shutDown(nullptr);
}
