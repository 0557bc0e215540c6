// kdx-gallery: the data kit's gallery layout in a window, every control kind working as in the game.
// What the controls send is printed and shown on the help line. Run it in a folder written by
// kdx-datakit; an optional number of seconds ends it by itself. Print Screen, F3 and F4 work as in
// the game.
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/input_queue.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "platform/platform.h"
#include "programs/tool_display_keys.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/layout_catalog.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kAnimationStepMs = 250;
Window* g_gallery = nullptr;

void tell(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    g_gallery->sendEvent(CMD_SET_TEXT, kGalleryHelpLine, reinterpret_cast<uintptr_t>(line.c_str()), 0);
}

// What reaches the screen dispatcher is what the controls told their owner.
uint32_t report(UiEvent* ev) {
    if (ev->type == EV_CONTROL_ACTIVATED || ev->type == EV_CONTROL_RELEASED || ev->type == EV_LIST_ROW_AGAIN)
        tell("EVENT " + std::to_string(ev->type) + " CONTROL " + std::to_string(ev->p1) + " P2 " +
             std::to_string(int32_t(ev->p2)) + " P3 " + std::to_string(int32_t(ev->p3)));
    return 1;
}

void zoneStep(int32_t kind, int32_t direction, int32_t count) {
    tell("ZONE STEP " + std::to_string(kind) + " " + std::to_string(direction) + " " + std::to_string(count));
}

// A press on the animated picture plays it once more.
void replay(uint32_t id, int32_t, int32_t) {
    if (auto* p = dynamic_cast<PictureControl*>(g_gallery->findControl(id))) p->restartAnimation();
}

} // namespace

int main(int argc, char** argv) {
    plat::init(plat::Backend::Sdl);
    g_logLevel = 0;
    initEngineSettings();
    g_engineSettings->displayMode = 0;
    g_startupFinished = true;
    initUi(); // starts the engine; the shut-down hook stops both

    g_gallery = new Window;
    if (!openGallery(*g_gallery)) shutDown("No gallery layout");
    g_gallery->sendEvent(CMD_SET_STEP_CALLBACK, kGalleryZone, reinterpret_cast<uintptr_t>(&zoneStep), 0);
    g_gallery->sendEvent(CMD_SET_PRESS_CALLBACK, kGalleryAnimation, reinterpret_cast<uintptr_t>(&replay), 0);
    g_screenHooks.screenDispatcher = report;
    installToolDisplayKeys();
    if (g_cursorManager) {
        if (g_softwareCursorCount) g_cursorManager->show(false); // the drawn cursor starts hidden once
        g_cursorManager->setCursor(0);
    }
    std::printf("gallery open; close the window to end\n");
    std::fflush(stdout);
    const uint32_t endAt = argc > 1 ? getTickMs() + uint32_t(std::atoi(argv[1])) * 1000u : 0;
    uint32_t nextStep = getTickMs();
    for (;;) {
        pumpWindowMessages();
        const uint32_t now = getTickMs();
        if (endAt && now >= endAt) shutDown(nullptr);
        if (now >= nextStep) {
            ++g_animationTick;
            nextStep = now + kAnimationStepMs;
            g_gallery->sendEvent(CMD_REFRESH, kGalleryAnimation, 0, 0);
        }
        UiEvent ev;
        waitForEvent(&ev);
        dispatchInputEvent(&ev);
        flushPendingScreenUpdate();
        if (ev.type == EV_NULL) {
            updateScreen();
            waitMs(5);
        }
    }
}
