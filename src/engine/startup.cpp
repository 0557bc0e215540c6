/*
 * Starts the engine's services on the first call and releases them on the matching last one, with
 * one counter shared by all callers. Calls must come in pairs: a nested start only raises the
 * count and a nested stop only lowers it. Settings exist before the other services start, and the
 * main window is destroyed last.
 */
#include "engine/startup.h"

#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "engine/pack_archive.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/stream.h"
#include "platform/message_box.h"
#include "platform/process.h"

#include <string>

namespace {
int g_startupCount = 0;
} // namespace

void engineStartup() {
    if (g_startupCount == 0) {
        if (!g_engineSettings) initEngineSettings();
        installImageResourceLoaders();
        installFontResourceLoader();
        openPackArchives();
        if (g_logLevel >= 2) startLogFile();
        probeDesktop();
        createMainWindow();
        g_engineHooks.shutdown = engineShutdown;
        openCdAudio();
        initSound();
    }
    ++g_startupCount;
}

void engineShutdown() {
    if (g_startupCount <= 0) return;
    // The count is 0 before the release begins, so a call back into this function while services
    // close returns at the check above.
    if (--g_startupCount != 0) return;
    releaseDisplay();
    closeCdAudio();
    shutdownSound();
    closePackArchives();
    freeEngineSettings();
    shutdownStreamTable();
    destroyMainWindow();
}

int engineStartupCount() {
    return g_startupCount;
}
void resetEngineCoreState() {
    g_startupCount = 0;
    resetFatalStopState();
    g_engineHooks.shutdown = nullptr;
    g_engineHooks.idle = nullptr;
    g_engineHooks.pixelFormatChanged = nullptr;
    g_netHooks.sessionMinimumVersion = nullptr;
    g_netHooks.sessionOpen = nullptr;
}
