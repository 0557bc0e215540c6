/*
 * Ends the program on a fatal error and puts failed checks to the user. shutDown raises
 * g_shuttingDown before anything else, so an error raised by its own message box or by the
 * shutdown hook cannot start a second stop. The hook runs after the box is answered and before the
 * process exits. fatalFileError and a No in reportAssertion both lead into shutDown.
 */
#include "engine/fatal.h"

#include "engine/display.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "platform/message_box.h"
#include "platform/process.h"

#include <string>

namespace {
bool g_shuttingDown = false;
int g_assertBoxes = 0;
bool g_assertBoxOpen = false;
constexpr int kMaxAssertBoxes = 5;
constexpr size_t kMaxFatalText = 767;
} // namespace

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
        // The cut comes before logging, so the log and the box carry the same text.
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
    // g_assertBoxOpen matters because a message box keeps dispatching window messages, and a check
    // that fails in that code would otherwise stack another box on top. Checks skipped here do not
    // count towards the limit.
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

void resetFatalStopState() {
    g_shuttingDown = false;
    g_assertBoxes = 0;
    g_assertBoxOpen = false;
}
