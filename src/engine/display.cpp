/*
 * Picks a display mode and colour kind that the machine offers, builds a DirectDraw device with
 * its surfaces for them, and copies the off-screen picture to the window on each paint. Control
 * runs from probeDesktop through probeDisplayModes, which fills g_displayModeTable, to
 * setupDisplay, which uses it; resizes and mode switches go through releaseDisplay and then
 * setupDisplay again. The off-screen surface stays locked between paints so that drawing code can
 * write through g_backBuffer.pixels, and paintWindow unlocks it for the blit. Counters such as
 * g_paintDepth, g_resizeDepth and g_frameChangeGuard keep nested window messages from touching a
 * device that is half built or half released. DirectDraw failures are either repaired and retried
 * or end the program through reportDirectDrawError.
 */
#include "engine/display.h"
#include "engine/hooks.h"

#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/color_tables.h"
#include "engine/fatal.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "engine/options.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

DisplayModeEntry g_displayModeTable[2][4];
bool g_displayReady = false;
// Raised by paintWindow and releaseDisplay. While it is nonzero setupDisplay creates no device, a
// nested paint returns at once and the palette functions leave the device alone.
int g_paintDepth = 0;
// When true, g_backBuffer.pixels points into g_separateBuffer and g_shrinkBuffer holds the surface
// address; otherwise the back buffer is the surface memory itself.
bool g_shrinkMode = false;
int g_resizeDepth = 0;
int g_desktopWidth = 0, g_desktopHeight = 0, g_desktopDepth = 0;
bool g_startupFinished = false;

namespace {

bool g_releasing = false;
// Latched by the first reported error: later errors are not reported again and retry loops give
// up. Only resetDisplayState clears it.
bool g_directDrawFailed = false;
// Surface memory, not owned here. Each lock may give another address, so paintWindow stores it
// anew after every blit.
uint8_t* g_shrinkBuffer = nullptr;
std::vector<uint8_t> g_separateBuffer; // the 1024 x 768 back buffer while shrinking
uint32_t g_firstRetryTime = 0;
// Size of the back buffer at the end of the last processResize, not the size that call was given.
uint32_t g_lastWidth = 0, g_lastHeight = 0;
// Entries 0 to 9 and 246 to 255 are the system's colours; the 236 between them come from the game
// palette.
plat::PaletteEntry g_entries[256];

constexpr uint32_t kFullWidth = 1024, kFullHeight = 768;
constexpr uint32_t kShrinkWidth = 800, kShrinkHeight = 600;
// Added modulo 2^32, this cancels the upper half 0x8876 of a DirectDraw error code and leaves the
// plain number: 0x887601C2 becomes 0x1C2, which is 450.
constexpr uint32_t kErrorNumberBias = 0x778A0000;
// A surface that stays busy or lost this often is given up for this copy.
constexpr int kMaxRetries = 200;

bool available(uint32_t kind, uint32_t mode) {
    return g_displayModeTable[kind][mode].available != 0;
}
bool use800x600() {
    return g_options && g_options->use800x600;
}
bool panFlag() {
    return g_options && g_options->panIn800x600;
}

// Without settings nothing is stored, and currentDisplayMode goes on answering 1.
void setMode(uint32_t mode) {
    if (g_engineSettings) g_engineSettings->displayMode = mode;
}

uint32_t bytesPerPixel() {
    return g_isPalettized ? 1 : 2;
}

// The 16-bit code of a mode's masks, whatever colour kind is in force while probing.
int32_t sixteenBitCode(uint32_t r, uint32_t g, uint32_t b) {
    bool was = g_isPalettized;
    g_isPalettized = false;
    int32_t code = pixelFormatCode(r, g, b);
    g_isPalettized = was;
    return code;
}

void stopNoDisplayMode() {
    shutDown(getText(12));
}

// Runs a call until it succeeds, repairing busy or lost surfaces between tries.
template <class Call> void retryDirectDraw(Call call, int tag) {
    for (int attempt = 1; attempt <= kMaxRetries; ++attempt) {
        int32_t r = call();
        // The repair step sets g_directDrawFailed for an error that is neither busy nor lost, so
        // such an error ends the loop after one more call instead of using up all the tries.
        if (r == plat::DD_OK || g_directDrawFailed) return;
        restoreAfterDirectDrawError(r, attempt, tag);
    }
}

// Swaps just the eight-bit flag and keeps the others. It has to run again whenever g_isPalettized
// changes, because the drawing code picks its pixel type from this flag.
void setBackBufferDepth() {
    g_backBuffer.kind = Bitmap::kPlain;
    g_backBuffer.flags =
        uint8_t((g_backBuffer.flags & ~Bitmap::kEightBit) | (g_isPalettized ? Bitmap::kEightBit : 0));
}

} // namespace

// Clamping lets the result index the size and mode tables directly: a stored 9 becomes 3. Without
// settings the answer is 1.
uint32_t currentDisplayMode() {
    return g_engineSettings ? std::min<uint32_t>(g_engineSettings->displayMode, 3) : 1;
}
uint32_t currentColourKind() {
    return g_engineSettings ? std::min<uint32_t>(g_engineSettings->colourKind, 1) : 0;
}
bool panning() {
    return g_engineSettings && currentDisplayMode() == 2 && panFlag();
}

// Maps a shrunk coordinate to the full picture, as 800 x 1.28 = 1024. The last column 799 reads
// 1022 and the last row 599 reads 766, so both stay inside 1024 x 768.
int32_t shrinkScale(int i) {
    return int32_t(i) * 32 / 25;
} // i x 1.28, toward zero

const uint8_t* shrinkBuffer() {
    return g_shrinkBuffer;
}

bool drawingSwitchedOff() {
    return g_frameChangeGuard > 0 || isShuttingDown();
}

bool displayChanging() {
    return g_resizeDepth != 0;
}

// Has to run before probeDisplayModes, which decides from the width and depth found here whether
// the windowed mode is possible.
void probeDesktop() {
    plat::DesktopInfo d = plat::desktopInfo();
    g_desktopWidth = d.width;
    g_desktopHeight = d.height;
    g_desktopDepth = d.bitsPerPixel;
    logMessage("ColorDepth", d.bitsPerPixel);
    logMessage("Screen width", d.width);
    logMessage("Screen height", d.height);
}

namespace {
std::string g_modeReportText;
}

const std::string& displayModeReportText() {
    return g_modeReportText;
}

int onDisplayModeReported(const plat::DisplayModeReport& m) {
    using namespace plat;
    constexpr uint32_t need = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    if ((m.fields & need) != need || !(m.pixelFlags & DDPF_RGB)) return 1;
    g_modeReportText = "\n\nDirect Draw Mode Reported -\n";
    const struct {
        const char* label;
        uint32_t value;
    } lines[] = {{"Width", m.width},
                 {"Height", m.height},
                 {"Pitch", m.pitch},
                 {"Pitch valid", (m.fields & DDSD_PITCH) ? 1u : 0u},
                 {"RGB Bit count", m.bitCount},
                 {"R mask", m.rMask},
                 {"G mask", m.gMask},
                 {"B mask", m.bMask},
                 {"A mask", m.aMask}};
    for (const auto& line : lines) {
        std::string number;
        formatNumber(number, 1, line.value, 20, false);
        g_modeReportText += std::string("   ") + line.label + "  " + number + "\n";
    }
    // Any other size gives 0, the windowed slot, which an enumerated mode must not fill; the test
    // below drops it.
    uint32_t mode = m.width == 1024 && m.height == 768  ? 1
                    : m.width == 800 && m.height == 600 ? 2
                    : m.width == 640 && m.height == 480 ? 3
                                                        : 0;
    uint32_t kind = m.bitCount == 16 ? 0 : m.bitCount == 8 ? 1 : 2;
    if (!mode || kind > 1) return 1;
    uint32_t code = kind == 0 ? uint32_t(sixteenBitCode(m.rMask, m.gMask, m.bMask)) : 0;
    DisplayModeEntry& e = g_displayModeTable[kind][mode];
    // Several 16-bit formats may be reported for one size. Code 0 replaces whatever is stored,
    // code 1 replaces anything but a stored 0, and another code only fills an empty slot. 8-bit
    // modes have code 0, so the last report stays.
    if (e.available && !(code == 0 || (code == 1 && e.formatCode != 0))) return 1;
    e = {1, code, uint16_t(m.rMask), uint16_t(m.gMask), uint16_t(m.bMask)};
    return 1;
}

void probeDisplayModes() {
    // Clearing the flag is enough: the first report for a slot then overwrites its old masks and
    // format code.
    for (auto& kind : g_displayModeTable)
        for (auto& e : kind)
            e.available = 0;
    // The windowed mode depends on the desktop, not on the enumeration: it needs more than 1024
    // columns and at most 16 bits per pixel. The 5-5-5 masks are provisional; for 16-bit colour
    // setupDisplay replaces them with those the display reports.
    if (g_desktopWidth > 1024 && g_desktopDepth <= 16) {
        DisplayModeEntry& e = g_displayModeTable[g_desktopDepth == 16 ? 0 : 1][0];
        e = {1, 0, 0x7C00, 0x03E0, 0x001F};
    }
    // A device made just for the enumeration is released again below; one that already existed is
    // left in place.
    bool created = false;
    if (!plat::ddExists()) {
        checkDirectDrawResult(plat::ddCreate());
        created = true;
    }
    for (const plat::DisplayModeReport& m : plat::enumDisplayModes())
        onDisplayModeReported(m);
    if (created) plat::ddRelease();

    uint32_t k = g_isPalettized ? 1 : 0, m = currentDisplayMode();
    // Tries a mode in the current colour kind first and then in the other one. On success it
    // changes k and m, so later steps start from the new pair.
    auto tryPair = [&](uint32_t mode) {
        if (available(k, mode))
            m = mode;
        else if (available(1 - k, mode))
            k = 1 - k, m = mode;
        else
            return false;
        return true;
    };
    // The wanted mode is tried in both kinds, then the windowed mode, or mode 1 if windowed was
    // wanted, then modes 1 and 2. If mode 3 is wanted but missing, the order is 3, 0, 1, 2; mode 3
    // is never a substitute for another mode.
    if (!available(k, m) && !tryPair(m)) tryPair(m != 0 ? 0 : 1);
    if (!available(k, m) && !tryPair(1) && !tryPair(2)) return stopNoDisplayMode();
    if (!available(k, m)) return stopNoDisplayMode();
    g_isPalettized = k == 1;
    setMode(m);
}

void chooseDisplayMode(bool setUp) {
    probeDisplayModes();
    // The choice is read back because setMode stores nothing without settings: the mode is then 1
    // again, whatever the probe picked, and must exist in one of the two kinds.
    uint32_t k = g_isPalettized ? 1 : 0, m = currentDisplayMode();
    if (!available(k, m)) {
        if (!available(1 - k, m)) return stopNoDisplayMode();
        g_isPalettized = k == 0;
    }
    if (setUp) setupDisplay();
}

// Builds the device when none exists, and in every case sets the pixel masks and the back buffer's
// depth for the mode in force. If a paint is running or a full-screen mode comes before the end of
// start-up, only that last part is done.
void setupDisplay() {
    uint32_t kind = g_isPalettized ? 1 : 0, mode = currentDisplayMode();
    if (g_isPalettized) loadColorTables(g_requestedPaletteNumber);
    if (g_paintDepth == 0 && !plat::ddExists() && (mode == 0 || g_startupFinished)) {
        int savedFlag = g_resizeInProgress;
        // processResize rebuilds the display only when this is 1. With 2, a resize message caused
        // by the window changes below cannot release the device being created.
        g_resizeInProgress = 2;
        checkDirectDrawResult(plat::ddCreate());
        if (mode == 0) {
            setWindowedMode(1);
            checkDirectDrawResult(plat::ddSetCooperativeLevel(false));
            if (g_engineSettings)
                resizeMainWindow(g_engineSettings->clientWidth, g_engineSettings->clientHeight);
            // The position is read after the frame and size have changed, so the settings receive
            // the final place of the window.
            plat::Rect wr = plat::windowRect();
            int ox, oy;
            plat::clientOrigin(ox, oy);
            if (g_engineSettings) {
                g_engineSettings->windowX = uint32_t(wr.left);
                g_engineSettings->windowY = uint32_t(wr.top);
                g_engineSettings->clientOriginX = uint32_t(ox);
                g_engineSettings->clientOriginY = uint32_t(oy);
            }
        } else {
            setWindowedMode(0);
            // The cooperative level comes before the mode change, as DirectDraw requires.
            checkDirectDrawResult(plat::ddSetCooperativeLevel(true));
            checkDirectDrawResult(plat::ddSetDisplayMode(int(g_displaySizeTable[mode].width),
                                                         int(g_displaySizeTable[mode].height),
                                                         g_isPalettized ? 8 : 16));
        }
        // The masks now in force replace the probed ones. On a 5-6-5 desktop the provisional green
        // mask 0x03E0 becomes 0x07E0, and the format code follows.
        if (!g_isPalettized) {
            plat::DisplayModeReport r;
            checkDirectDrawResult(plat::ddGetDisplayMode(r));
            DisplayModeEntry& e = g_displayModeTable[kind][mode];
            e.rMask = uint16_t(r.rMask);
            e.gMask = uint16_t(r.gMask);
            e.bMask = uint16_t(r.bMask);
            e.formatCode = uint32_t(pixelFormatCode(r.rMask, r.gMask, r.bMask));
        }
        checkDirectDrawResult(plat::ddCreatePrimary());
        // In a window the clipper keeps blits off other windows that cover it; the full-screen
        // modes go without.
        if (mode == 0) {
            checkDirectDrawResult(plat::ddCreateClipper());
            checkDirectDrawResult(plat::ddAttachClipper());
        }
        // Both variants of mode 2 let the game draw at 1024 x 768. Panning makes the surface that
        // large and shows a part of it; shrinking keeps an 800 x 600 surface and draws into
        // separate memory that is scaled down at paint time.
        bool pan = mode == 2 && panFlag(), shrink = mode == 2 && !panFlag();
        uint32_t modeW = g_displaySizeTable[mode].width, modeH = g_displaySizeTable[mode].height;
        uint32_t surfW = pan ? kFullWidth : modeW, surfH = pan ? kFullHeight : modeH;
        uint8_t* surface = nullptr;
        checkDirectDrawResult(plat::ddCreateOffscreen(int(surfW), int(surfH), int(bytesPerPixel())));
        checkDirectDrawResult(plat::ddLockOffscreen(&surface));
        g_shrinkMode = shrink;
        if (shrink) {
            g_shrinkBuffer = surface;
            g_separateBuffer.assign(size_t(kFullWidth) * kFullHeight * bytesPerPixel(), 0);
            g_backBuffer.pixels = g_separateBuffer.data();
        } else {
            g_backBuffer.pixels = surface;
        }
        g_backBuffer.width = shrink || pan ? kFullWidth : modeW;
        g_backBuffer.height = shrink || pan ? kFullHeight : modeH;
        setBackBufferDepth();
        if (g_backBuffer.pixels) {
            size_t bytes =
                std::min<size_t>(size_t(modeW) * modeH, size_t(g_backBuffer.width) * g_backBuffer.height);
            std::memset(g_backBuffer.pixels, 0, bytes * bytesPerPixel());
        }
        // Set before the first presentRect, since paintWindow does nothing until the display is
        // ready.
        g_displayReady = true;
        presentRect(0, 0, int32_t(modeW), int32_t(modeH));
        g_resizeInProgress = savedFlag;
    }
    // Read after the block above, which may have corrected this entry's masks.
    const DisplayModeEntry& e = g_displayModeTable[kind][mode];
    setPixelFormatMasks(e.rMask, e.gMask, e.bMask);
    if (plat::ddExists()) createDisplayPalette();
    setBackBufferDepth();
}

// Does nothing without a device or when called again during a release. It leaves
// g_backBuffer.pixels null, so an address taken from it earlier must not be used afterwards.
void releaseDisplay() {
    if (!plat::ddExists() || g_releasing) return;
    // Both counters are raised first, so that neither a paint nor a drawing call uses the surfaces
    // while they go away.
    ++g_paintDepth;
    ++g_frameChangeGuard;
    g_releasing = true;
    if (g_shrinkMode) {
        g_shrinkMode = false;
        g_separateBuffer.clear();
        g_separateBuffer.shrink_to_fit();
        g_backBuffer.pixels = g_shrinkBuffer;
        g_shrinkBuffer = nullptr;
    }
    g_displayReady = false;
    g_loadedColorTables = -1;
    plat::ddRestoreDisplayMode();
    if (plat::ddHasClipper()) {
        // A clipper that was never attached is no failure here, so that one code is accepted. The
        // clipper and the surfaces go before the device that made them.
        checkDirectDrawResult(plat::ddDetachClipper(), plat::DDERR_NOCLIPPERATTACHED);
        plat::ddReleaseClipper();
    }
    plat::ddReleaseOffscreen();
    plat::ddReleasePrimary();
    checkDirectDrawResult(plat::ddSetCooperativeLevel(false));
    plat::ddRelease();
    --g_frameChangeGuard;
    --g_paintDepth;
    g_backBuffer.pixels = nullptr;
    g_releasing = false;
}

int paintWindow() {
    if (!g_displayReady) return 0;
    // Answers 1, as if handled, when a paint arrives inside another paint or a release.
    if (g_paintDepth != 0 || !plat::ddExists()) return 1;
    ++g_paintDepth;
    plat::Rect src = plat::beginPaint();
    // An empty update rectangle means that the whole client area is painted.
    if (src.right == 0 || src.bottom == 0) {
        int w, h;
        plat::clientSize(w, h);
        src = {0, 0, w, h};
    }
    int ox, oy;
    plat::clientOrigin(ox, oy);
    // The primary surface is addressed in screen coordinates, so the client origin is added. This
    // is done before panning moves the source, because panning must not move the picture's place
    // on the screen.
    plat::Rect dst{src.left + ox, src.top + oy, src.right + ox, src.bottom + oy};
    // DirectDraw does not blit from a locked surface. From here to the lock below the stored pixel
    // address is out of date, and the raised g_paintDepth keeps nested paints out.
    checkDirectDrawResult(plat::ddUnlockOffscreen());
    uint32_t mode = currentDisplayMode();
    int32_t maxW = int32_t(g_displaySizeTable[mode].width), maxH = int32_t(g_displaySizeTable[mode].height);
    if (panning()) {
        int32_t px, py;
        panOffsetFromCursor(px, py);
        src = {src.left + px, src.top + py, src.right + px, src.bottom + py};
        maxW = kFullWidth;
        maxH = kFullHeight;
    }
    src.left = std::max(src.left, 0);
    src.top = std::max(src.top, 0);
    src.right = std::min(src.right, maxW);
    src.bottom = std::min(src.bottom, maxH);
    if (src.right > src.left && src.bottom > src.top) {
        if (g_shrinkMode) {
            // The rectangle's right and bottom are exclusive: the shrunk picture's last column and row
            // are blitted too.
            src.bottom = std::min(src.bottom, int32_t(kShrinkHeight));
            src.right = std::min(src.right, int32_t(kShrinkWidth));
            shrinkToSurface(src.left, src.top, src.right - 1, src.bottom - 1);
        }
        retryDirectDraw([&] { return plat::ddBlt(dst, src); }, 2);
    }
    // Locked again even if nothing was blitted, so that drawing can go on. The address goes to
    // whichever pointer stands for the surface in the current mode.
    uint8_t* surface = nullptr;
    checkDirectDrawResult(plat::ddLockOffscreen(&surface));
    if (g_shrinkMode) {
        g_shrinkBuffer = surface;
    } else {
        g_backBuffer.pixels = surface;
    }
    --g_paintDepth;
    return 1;
}

// All four bounds are inclusive, unlike those of the rectangle in paintWindow. Each target pixel
// takes one source pixel, with no blending.
void shrinkToSurface(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!g_shrinkBuffer || !g_backBuffer.pixels) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min<int32_t>(right, kShrinkWidth - 1);
    bottom = std::min<int32_t>(bottom, kShrinkHeight - 1);
    size_t bpp = g_backBuffer.bytesPerPixel();
    const uint8_t* from = g_backBuffer.pixels;
    auto copyRow = [&](int32_t r) {
        uint8_t* out = g_shrinkBuffer + (size_t(r) * kShrinkWidth + size_t(left)) * bpp;
        const uint8_t* in = from + size_t(shrinkScale(r)) * kFullWidth * bpp;
        for (int32_t c = left; c <= right; ++c, out += bpp)
            std::memcpy(out, in + size_t(shrinkScale(c)) * bpp, bpp);
    };
    // Rows go from the bottom up in groups of four, and the last group is held at top. For rows 0
    // to 5 the order is 5, 4, 3, 2, then 1, 0, 0, 0; repeating a row does no harm.
    for (int32_t r = bottom; r >= top; r -= 4)
        for (int32_t k = 0; k < 4; ++k)
            copyRow(std::max(r - k, top));
}

// The view moves one pixel for about three of the cursor, reaching 223 at x = 669. The factor is
// slightly above a third so that multiples of three do not round down. The limits keep the view
// inside the picture: 800 + 223 = 1023 and 600 + 167 = 767.
void panOffsetFromCursor(int32_t& x, int32_t& y) {
    int cx, cy, ox, oy;
    plat::cursorPos(cx, cy);
    plat::clientOrigin(ox, oy);
    x = std::clamp(int32_t((cx - ox) * 0.33334), 0, 223);
    y = std::clamp(int32_t((cy - oy) * 0.33334), 0, 167);
}

void processResize(uint32_t width, uint32_t height) {
    if ((plat::windowStyle() & (plat::WS_MINIMIZE | plat::WS_MAXIMIZE)) || isShuttingDown()) return;
    uint32_t mode = currentDisplayMode();
    if (mode != 0 && (width != g_displaySizeTable[mode].width || height != g_displaySizeTable[mode].height) &&
        g_engineSettings)
        logMessage("Process Resize", int32_t(g_engineSettings->colourKind),
                   int32_t(g_engineSettings->pixelFormatOverride), int32_t(g_engineSettings->framedWindow),
                   int32_t(width), int32_t(height));
    ++g_resizeDepth;
    // The new client size must be in the table before setupDisplay runs, because it takes the
    // surface size of the windowed mode from there.
    if (mode == 0) g_displaySizeTable[0] = {width, height};
    // Rebuilds only for a real change of size, when a back buffer exists and g_resizeInProgress is
    // 1. The value 2, used during set-up and mode switches, leaves just the bookkeeping below.
    if ((width != g_lastWidth || height != g_lastHeight) && g_backBuffer.pixels && g_resizeInProgress == 1) {
        releaseDisplay();
        setupDisplay();
    }
    g_lastWidth = g_backBuffer.width;
    g_lastHeight = g_backBuffer.height;
    --g_resizeDepth;
    if (g_engineHooks.displayModeChanged) g_engineHooks.displayModeChanged();
    if (mode == 0 && g_engineSettings) {
        g_engineSettings->clientWidth = width;
        g_engineSettings->clientHeight = height;
    }
}

// A negative kind or mode keeps the current one. The result is 1 when the wanted state is reached
// or was already in force, and 0, with nothing released or changed, when it is not usable.
int setDisplayMode(int32_t kind, int32_t mode, bool fallback) {
    for (;;) {
        uint32_t m = mode < 0 ? currentDisplayMode() : std::min<uint32_t>(uint32_t(mode), 3);
        uint32_t k = kind < 0 ? (g_isPalettized ? 1 : 0) : std::min<uint32_t>(uint32_t(kind), 1);
        if (m == currentDisplayMode() && (k == 1) == g_isPalettized) return 1;
        uint32_t base = use800x600() ? 2 : 1;
        // The kind must offer mode 1, or mode 2 if the options allow 800 x 600. The windowed mode
        // also needs a desktop of that colour depth.
        bool usable = (available(k, 1) || (use800x600() && available(k, 2))) && (m != 0 || available(k, 0));
        if (!usable) {
            if (!fallback) return 0;
            // The other colour kind gets one try. Clearing the flag stops the loop from switching
            // between two unusable kinds for ever.
            fallback = false;
            kind = int32_t(1 - k);
            mode = int32_t(m);
            continue;
        }
        // A copy, because processResize may overwrite the windowed entry before the sizes are
        // compared.
        DisplaySize old = g_displaySizeTable[currentDisplayMode()];
        ++g_resizeDepth;
        ++g_frameChangeGuard;
        releaseDisplay();
        setMode(m);
        // The kind is stored as a preference only if the other kind was possible too; a kind
        // forced by the hardware leaves the stored one alone.
        if (available(1 - k, base) && g_engineSettings) g_engineSettings->colourKind = k;
        g_isPalettized = k == 1;
        setupDisplay();
        --g_frameChangeGuard;
        DisplaySize now = g_displaySizeTable[m];
        if (!isShuttingDown() && (now.width != old.width || now.height != old.height)) {
            int saved = g_resizeInProgress;
            // The display has just been rebuilt, so processResize may only record the new size,
            // not rebuild it again.
            g_resizeInProgress = 2;
            processResize(now.width, now.height);
            g_resizeInProgress = saved;
        }
        --g_resizeDepth;
        if (g_engineHooks.displayModeChanged) g_engineHooks.displayModeChanged();
        return 1;
    }
}

int setColourKind(int32_t kind) {
    return setDisplayMode(kind, -1, false);
}

// Starts from the stored colour kind, not the one in force, and may fall back to the other one.
int setDisplayModeNumber(int32_t mode) {
    if (!g_engineSettings) return 0;
    return setDisplayMode(int32_t(currentColourKind()), mode, true);
}

void restoreAfterDirectDrawError(int32_t code, int attempt, int tag) {
    logMessage("DD AGEH", code, int32_t(uint32_t(code) + kErrorNumberBias), attempt, tag);
    if (attempt == 1) g_firstRetryTime = getTickMs();
    // A busy surface needs no repair; the caller simply tries again.
    if (code == plat::DDERR_SURFACEBUSY) return;
    if (code != plat::DDERR_SURFACELOST) return reportDirectDrawError(code);
    logMessage("DD AGEHA", code);
    int32_t r = plat::ddRestorePrimary();
    logMessage("DD AGEHB", r, int32_t(uint32_t(r) + kErrorNumberBias));
    // The screen has left the mode the surface was made for, so the mode is set again before the
    // second restore.
    if (r == plat::DDERR_WRONGMODE) {
        uint32_t mode = currentDisplayMode();
        checkDirectDrawResult(plat::ddSetDisplayMode(int(g_displaySizeTable[mode].width),
                                                     int(g_displaySizeTable[mode].height),
                                                     g_isPalettized ? 8 : 16));
        checkDirectDrawResult(plat::ddRestorePrimary());
    } else if (r != plat::DD_OK) {
        reportDirectDrawError(r);
    }
}

void reportDirectDrawError(int32_t code) {
    if (g_directDrawFailed) return;
    // Set before anything else, so that errors met while stopping do not start a second report.
    g_directDrawFailed = true;
    if (plat::ddExists()) plat::ddRestoreDisplayMode();
    std::string number = std::to_string(int32_t(uint32_t(code) + kErrorNumberBias));
    shutDown(formatMessage("DirectDraw Error #%s", number.c_str()).c_str());
}

void checkDirectDrawResult(int32_t code, int32_t accepted) {
    if (code != plat::DD_OK && code != accepted) reportDirectDrawError(code);
}

void createDisplayPalette() {
    if (!g_isPalettized || g_paintDepth != 0) return;
    plat::systemPaletteEntries(0, 10, g_entries);
    plat::systemPaletteEntries(246, 10, g_entries + 246);
    const uint8_t* pal = g_gamePalette;
    // The palette holds three bytes per colour, so entry 10 starts at byte 30. PC_NOCOLLAPSE asks
    // Windows to give a colour its own entry instead of merging it with an equal system colour.
    for (int i = 10; i < 246; ++i)
        g_entries[i] = {pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2], plat::PC_NOCOLLAPSE};
    checkDirectDrawResult(plat::ddCreatePalette(g_entries));
    if (plat::ddHasPrimary()) retryDirectDraw([] { return plat::ddSetPalette(); }, 1);
}

// Changes entries 10 to 245 of the existing palette without building a new one; the system colours
// at both ends stay.
void applyPaletteEntries(const uint8_t* pal) {
    if (!g_isPalettized || !g_displayReady || g_paintDepth != 0 || !pal) return;
    for (int i = 10; i < 246; ++i)
        g_entries[i] = {pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2], plat::PC_NOCOLLAPSE};
    checkDirectDrawResult(plat::ddSetPaletteEntries(10, 236, g_entries + 10));
}

// Answers 1 when the palette could not be attached at this moment, and 0 when it was attached or
// the colour kind needs none.
int reattachPalette() {
    if (!g_isPalettized) return 0;
    if (g_paintDepth != 0 || !plat::ddExists() || !plat::ddHasPrimary() || !plat::ddHasPalette()) return 1;
    retryDirectDraw([] { return plat::ddSetPalette(); }, 1);
    return 0;
}

// Resets variables only and does not release a device, so releaseDisplay belongs before it.
void resetDisplayState() {
    g_backBuffer.pixels = nullptr;
    g_backBuffer.width = g_backBuffer.height = 0;
    for (auto& kind : g_displayModeTable)
        for (auto& e : kind)
            e = {};
    g_displayReady = false;
    g_paintDepth = 0;
    g_shrinkMode = false;
    g_resizeDepth = 0;
    g_desktopWidth = g_desktopHeight = g_desktopDepth = 0;
    g_startupFinished = false;
    g_engineHooks.displayModeChanged = nullptr;
    g_releasing = false;
    g_directDrawFailed = false;
    g_shrinkBuffer = nullptr;
    g_separateBuffer.clear();
    g_firstRetryTime = 0;
    g_lastWidth = g_lastHeight = 0;
}
