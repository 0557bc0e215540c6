/*
 * Picks the table of drivers that services work through and resets the services one by one, so
 * init can run again to switch backend.
 */
#include "platform/platform.h"

#include "platform/clock.h"
#include "platform/dev_menu.h"
#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/files.h"
#include "platform/input_script.h"
#include "platform/message_box.h"
#include "platform/music.h"
#include "platform/process.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace plat {

namespace {
Backend g_backend = Backend::Headless;
const BackendDrivers* g_drivers = nullptr;
} // namespace

void init(Backend b) {
    g_backend = b;
    // Must come before the resets: resetProcess, for one, calls into drivers() and would otherwise
    // reset the previous backend.
    g_drivers = b == Backend::Sdl ? &sdl::backendDrivers() : &headless::backendDrivers();
    resetClock();
    resetMessageBoxes();
    resetSettingsStore();
    resetProcess();
    resetFiles();
    resetSound();
    resetMusic();
    resetDisplayDevice();
    resetWindow();
    resetDevMenu();
    resetInputScript();
    if (b == Backend::Sdl) loadInputScriptFromEnvironment();
}

Backend backend() {
    return g_backend;
}

const BackendDrivers& drivers() {
    // Before the first init the headless drivers answer, matching the initial g_backend.
    return g_drivers ? *g_drivers : headless::backendDrivers();
}

} // namespace plat
