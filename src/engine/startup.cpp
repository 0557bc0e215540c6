#include "engine/startup.h"

#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/display.h"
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
bool g_shuttingDown = false;
int g_assertBoxes = 0;
bool g_assertBoxOpen = false;
constexpr int kMaxAssertBoxes = 5;
constexpr size_t kMaxFatalText = 767;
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
bool isShuttingDown() {
    return g_shuttingDown;
}

void shutDown(const char* text) {
    if (g_shuttingDown) return;
    g_shuttingDown = true;
    plat::showSystemCursor(plat::SystemCursor::Arrow);
    // Leave a way back to windowed play for the next start.
    if (!g_displayModeTable[0][0].available && !g_displayModeTable[1][0].available) {
        g_frameChangeGuard = 1;
        g_displayModeTable[g_desktopDepth >= 16 ? 0 : 1][0].available = 1;
    }
    if (text) {
        std::string t(text);
        if (t.size() > kMaxFatalText) t.resize(kMaxFatalText);
        logMessage(t);
        plat::messageBox(t, getText(2937), plat::MB_ICONSTOP | plat::MB_OK);
    } else {
        logMessage("ShutDown (No Message)");
    }
    if (g_engineHooks.shutdown) g_engineHooks.shutdown();
    plat::exitProcess(0);
}

void fatalFileError(const char* name) {
    shutDown(formatMessage(getText(2938), name).c_str());
}

void reportAssertion(bool condition, const char* fileName, int line) {
    if (condition || g_assertBoxes >= kMaxAssertBoxes || g_shuttingDown || g_assertBoxOpen) return;
    ++g_assertBoxes;
    g_assertBoxOpen = true;
    plat::showSystemCursor(plat::SystemCursor::Arrow);
    std::string lineText = std::to_string(line);
    std::string text = formatMessage(getText(2939), fileName, lineText.c_str());
    logMessage(text);
    int answer = plat::messageBox(text, getText(2940), plat::MB_ICONSTOP | plat::MB_YESNO);
    if (answer == plat::IDNO) shutDown(nullptr);
    g_assertBoxOpen = false;
}

void resetEngineCoreState() {
    g_startupCount = 0;
    g_shuttingDown = false;
    g_assertBoxes = 0;
    g_assertBoxOpen = false;
    g_engineHooks.shutdown = nullptr;
    g_engineHooks.idle = nullptr;
    g_engineHooks.pixelFormatChanged = nullptr;
    g_netHooks.sessionMinimumVersion = nullptr;
    g_netHooks.sessionOpen = nullptr;
}
