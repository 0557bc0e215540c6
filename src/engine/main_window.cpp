/*
 * Creates the main window from the saved settings and routes its messages: input goes to the event
 * queue, moves into the options file, and size changes to processResize. Two shared counters
 * decide which messages count, because the program's own style and size changes may cause move and
 * size messages too. createMainWindow opens the guard once setup is done; from then on
 * pumpWindowMessages feeds mainWindowProc for as long as the input queue has room.
 */
#include "engine/main_window.h"
#include "engine/hooks.h"

#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "platform/dev_menu.h"
#include "platform/process.h"
#include "platform/window.h"

#include <algorithm>

using namespace plat;

uint32_t g_windowStyle = 0;
// While above 0, WM_MOVE and WM_SIZE are ignored. It starts at 1 to cover window creation, and it
// is a count so that guarded sections can nest.
int g_frameChangeGuard = 1;
// WM_SIZE is acted on only while this is not 0, that is, during a size change the program itself
// asked for.
int g_resizeInProgress = 0;
// Indexed by display mode. Entry 0 is the windowed size and is overwritten from the settings when
// the window is created.
DisplaySize g_displaySizeTable[4] = {{1024, 768}, {1024, 768}, {800, 600}, {640, 480}};

namespace {
bool g_resizing = false; // re-entry guard of resizeMainWindow
bool g_windowShown = false;
uint32_t g_autoPlayMessage = 0;

constexpr uint32_t kMinClient = 64, kMaxClient = 4096;

bool minimisedOrMaximised() {
    return windowStyle() & (WS_MINIMIZE | WS_MAXIMIZE);
}
} // namespace

void clampWindowSettings() {
    EngineSettings* s = g_engineSettings;
    if (!s) return;
    if (s->displayMode > 3) s->displayMode = 1;
    if (s->colourKind > 1) s->colourKind = 0;
    s->clientWidth = std::clamp(s->clientWidth, kMinClient, kMaxClient);
    s->clientHeight = std::clamp(s->clientHeight, kMinClient, kMaxClient);
    // Keep the window's corner on the desktop so it can always be reached.
    int maxX = std::max(0, (g_desktopWidth > 0 ? g_desktopWidth : 1024) - 64);
    int maxY = std::max(0, (g_desktopHeight > 0 ? g_desktopHeight : 768) - 64);
    // The setting is stored unsigned. Read as signed, a saved -20 becomes 0 instead of jumping to
    // the far edge; on a desktop 1024 wide the largest x is 960.
    s->windowX = uint32_t(std::clamp(int32_t(s->windowX), 0, maxX));
    s->windowY = uint32_t(std::clamp(int32_t(s->windowY), 0, maxY));
}

uint32_t createMainWindow() {
    if (!g_engineSettings) initEngineSettings();
    // Must come before the settings are used below: they size the window and, through the display
    // mode, may select an entry of the four-element size table.
    clampWindowSettings();
    EngineSettings& s = *g_engineSettings;
    g_isPalettized = s.colourKind == 1;
    g_displaySizeTable[0] = {s.clientWidth, s.clientHeight};
    g_windowStyle = s.framedWindow ? WS_FRAMED : WS_CLIPSIBLINGS;
    if (!plat::createWindow(getText(13), int(s.windowX), int(s.windowY), int(s.clientWidth),
                            int(s.clientHeight), g_windowStyle, mainWindowProc)) {
        // When the language table has no text 2933, getText falls back to the built-in one, so the
        // failure can still be explained.
        shutDown(getText(2933));
        return 0;
    }
    setWindowStyle(g_windowStyle);
    if (!s.framedWindow) setWindowedMode(0);
    chooseDisplayMode(true);
    // Opened only after the style and mode changes above, so that moves they cause are not saved
    // as the player's window position.
    g_frameChangeGuard = 0;
    g_resizeInProgress = 2;
    const DisplaySize& size = g_displaySizeTable[currentDisplayMode()];
    processResize(size.width, size.height);
    g_resizeInProgress = 0;
    showSystemCursor(SystemCursor::Arrow);
    if (g_engineHooks.syncDebugMenuChecks) g_engineHooks.syncDebugMenuChecks();
    g_autoPlayMessage = WM_QUERYCANCELAUTOPLAY;
    return g_autoPlayMessage;
}

intptr_t mainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The first test matters before createMainWindow has finished: the variable is still 0 then,
    // and a message numbered 0 would match.
    if (g_autoPlayMessage && message == g_autoPlayMessage) return 1; // refuses the CD's auto-play
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUIT:
        shutDown(nullptr);
        return 0;
    case WM_MOVE: {
        // A minimised or maximised window reports a position that is not its normal one, so it
        // must not reach the settings. The next check likewise limits saving to display mode 0.
        if (!windowExists() || minimisedOrMaximised() || g_frameChangeGuard > 0) return 0;
        if (currentDisplayMode() != 0 || !g_engineSettings) return 0;
        Rect r = windowRect();
        int ox, oy;
        clientOrigin(ox, oy);
        g_engineSettings->windowX = uint32_t(r.left);
        g_engineSettings->windowY = uint32_t(r.top);
        g_engineSettings->clientOriginX = uint32_t(ox);
        g_engineSettings->clientOriginY = uint32_t(oy);
        saveOptionsFile();
        return 0;
    }
    case WM_SIZE:
        if (g_frameChangeGuard > 0 || g_resizeInProgress == 0) return 0;
        // The client size is packed with the width in the low 16 bits and the height in the high
        // 16.
        processResize(uint32_t(lParam) & 0xFFFF, (uint32_t(lParam) >> 16) & 0xFFFF);
        return 0;
    case WM_PAINT:
        if (!(windowStyle() & WS_MINIMIZE)) paintWindow();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ACTIVATEAPP:
        // Keys and buttons released while another program is active send no message here, so held
        // bits would otherwise stay set.
        g_inputModifiers = 0;
        if (g_engineHooks.setCursorIfCurrent) g_engineHooks.setCursorIfCurrent(0, 1);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        translateKeyMessage(message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        // The pan offset follows the cursor, so the picture is presented again on each move,
        // before the move itself is queued.
        if (panning()) presentRect(0, 0, 1024, 768);
        [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        translateMouseMessage(message, wParam, lParam);
        return 0;
    case WM_COMMAND:
        pushUserEvent(uint32_t(wParam) & 0xFFFF);
        return 0;
    case WM_SYSCOMMAND:
        // Maximising selects display mode 1 instead of enlarging the window.
        if (wParam == SC_MAXIMIZE || wParam == SC_MAXIMIZE2) setDisplayModeNumber(1);
        return 0;
    case WM_QUERYNEWPALETTE:
        return reattachPalette();
    case WM_PALETTECHANGED:
        // wParam names the window that changed it; ours is 1.
        return wParam != 1 ? reattachPalette() : 0;
    case MM_MCINOTIFY:
        // Other notifications, such as an aborted or superseded playback, must not start the next
        // track.
        if (wParam == MCI_NOTIFY_SUCCESSFUL) playNextTrack();
        return 0;
    default:
        return 0;
    }
}

// A full input queue leaves the window's further messages waiting there: keys typed while the program
// was busy reach it in order once there is room, where a full queue would overwrite all but the last.
void pumpWindowMessages() {
    WindowMessage m;
    // Room is tested first, so no message is fetched without a slot for it. Key, mouse and command
    // messages queue at most one event each, so one free slot is enough.
    while (inputEventCount() < kInputQueueSlots && peekMessage(m))
        mainWindowProc(m.message, m.wParam, m.lParam);
}

void setWindowedMode(uint32_t framed) {
    // A frame can be added only in display mode 0, while removing it is allowed in any mode.
    if (currentDisplayMode() != 0 && framed) return;
    if (g_engineSettings) g_engineSettings->framedWindow = framed;
    // The menu (the developer overlay here) leaves with the frame; the guard keeps the window from
    // taking the change for a move of its own.
    ++g_frameChangeGuard;
    plat::setDevMenuOpen(false);
    --g_frameChangeGuard;
    saveOptionsFile();
    // The style word is replaced as a whole, so the visible bit has to be carried over once the
    // window has been shown.
    g_windowStyle = (framed ? WS_FRAMED : WS_CLIPSIBLINGS) | (g_windowShown ? WS_VISIBLE : 0);
    setWindowStyle(g_windowStyle);
}

void resizeMainWindow(uint32_t width, uint32_t height) {
    if (currentDisplayMode() != 0 || g_resizing) return;
    // Setting the client size can bring a WM_SIZE back through processResize; the flag makes a
    // nested call return at once.
    g_resizing = true;
    // Saved rather than cleared afterwards, because createMainWindow may already have it at 2 when
    // this runs.
    int saved = g_resizeInProgress;
    g_resizeInProgress = 1;
    setClientSize(int(width), int(height));
    g_resizeInProgress = saved;
    g_resizing = false;
}

void enableMenuItem(uint32_t id, uint32_t flag) {
    setDevMenuItemEnabled(id, flag != 0);
}
void checkMenuItem(uint32_t id, uint32_t flag) {
    // Read as signed, so 0xFFFFFFFF (-1) unchecks the item, whereas enableMenuItem takes any value
    // but 0 as on.
    setDevMenuItemChecked(id, int32_t(flag) > 0);
}

void destroyMainWindow() {
    destroyWindow();
}

void showMainWindow() {
    // Only the first call has an effect; later ones must not raise the guard or show the window
    // again.
    if (g_windowShown) return;
    g_windowShown = true;
    ++g_frameChangeGuard;
    g_windowStyle |= WS_VISIBLE;
    plat::showWindow();
    --g_frameChangeGuard;
}

void invalidateAndUpdateMainWindow(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    invalidateRect({left, top, right, bottom});
    updateWindow();
}

void resetMainWindowState() {
    g_windowStyle = 0;
    // Back to 1, not 0, so that messages of the next window are ignored until createMainWindow
    // opens the guard.
    g_frameChangeGuard = 1;
    g_resizeInProgress = 0;
    g_engineHooks.syncDebugMenuChecks = nullptr;
    g_engineHooks.setCursorIfCurrent = nullptr;
    g_displaySizeTable[0] = {1024, 768};
    g_resizing = false;
    g_windowShown = false;
    g_autoPlayMessage = 0;
}
