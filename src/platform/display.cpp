/*
 * Models a DirectDraw device in memory, with a primary surface, an offscreen one, a clipper and a
 * palette, and leaves the showing to the display driver. Each call that returns a code first
 * passes through enter, which counts it and can make it fail before any state changes. A frame is
 * drawn by locking the offscreen surface, writing its pixels, unlocking it and calling ddBlt,
 * which copies to the primary and asks the driver to present. All of this shares the one g_dd,
 * whose primary takes its size from the display mode, so the mode has to be set first.
 */
#include "platform/display.h"

#include "platform/display_driver.h"
#include "platform/drivers.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace plat {

namespace {

// Rows lie one after another without padding, so pixel (x, y) starts at (y * width + x) * bpp.
// Here bpp is bytes per pixel, 1 or 2, unlike the bits of the display mode.
struct Surface {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0, bpp = 0;
    bool exists = false;
};

struct Device {
    bool exists = false;
    bool fullScreen = false; // exclusive cooperative level
    // All zero while no mode is set; a nonzero modeWidth is the test for that throughout, separate
    // from fullScreen, which only records the cooperative level.
    int modeWidth = 0, modeHeight = 0, modeBits = 0;
    Surface primary, offscreen;
    bool locked = false;
    bool clipper = false, clipperAttached = false;
    bool palette = false, paletteAttached = false;
    PaletteEntry entries[256] = {};
    // Grows with each accepted ddBlt until clearBlits or the release of the device empties it.
    std::vector<Blit> blits;
};
Device g_dd;

struct Failure {
    int32_t code;
    int times;
};
std::map<DdCall, Failure> g_failures;
std::map<DdCall, int> g_calls;

const DisplayDriver& driver() {
    return *drivers().display;
}

// Counts the call and answers an injected failure, if one is waiting.
int32_t enter(DdCall c) {
    // Counted before the failure is looked up, so failed calls are included in ddCallCount.
    ++g_calls[c];
    auto it = g_failures.find(c);
    if (it == g_failures.end()) return DD_OK;
    int32_t code = it->second.code;
    // With times at 2, two calls fail and the third goes through. A count of 0 or less still fails
    // one call.
    if (--it->second.times <= 0) g_failures.erase(it);
    return code;
}

// The standard colours Windows keeps in the first and last ten palette slots.
constexpr uint8_t kSystemColours[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

DisplayModeReport modeReport(uint32_t w, uint32_t h, uint32_t bits) {
    DisplayModeReport r;
    r.fields = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    r.width = w;
    r.height = h;
    // Bytes per row: 640 pixels of 16 bits make 1280.
    r.pitch = w * bits / 8;
    r.bitCount = bits;
    r.pixelFlags = DDPF_RGB | (bits == 8 ? DDPF_PALETTEINDEXED8 : 0);
    // The masks are those of 5-6-5 colour; an 8-bit mode has palette indices instead and leaves
    // them at their defaults.
    if (bits == 16) {
        r.rMask = 0xF800;
        r.gMask = 0x07E0;
        r.bMask = 0x001F;
    }
    return r;
}

} // namespace

DesktopInfo desktopInfo() {
    return driver().desktop();
}

std::vector<DisplayModeReport> standardDisplayModes() {
    std::vector<DisplayModeReport> v;
    // The 16-bit modes come first: entry 0 is 640 x 480 in 16 bits, entry 3 the same size in 8.
    for (uint32_t bits : {16u, 8u})
        for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
            v.push_back(modeReport(w, h, bits));
    return v;
}

std::vector<DisplayModeReport> enumDisplayModes() {
    return driver().modes();
}

int32_t ddCreate() {
    if (int32_t e = enter(DdCall::Create)) return e;
    g_dd.exists = true;
    return DD_OK;
}
bool ddExists() {
    return g_dd.exists;
}

// Releases the parts while the driver can still be told, then resets the whole device, including
// the blit record and palette entries. Waiting failures and call counts survive; only
// resetDisplayDevice clears those.
void ddRelease() {
    ddReleasePalette();
    ddReleaseClipper();
    ddReleaseOffscreen();
    ddReleasePrimary();
    if (g_dd.fullScreen) driver().leaveFullScreen();
    g_dd = Device{};
}

int32_t ddSetCooperativeLevel(bool exclusive) {
    if (int32_t e = enter(DdCall::SetCooperativeLevel)) return e;
    // Giving up exclusive use also ends a mode that was set. This goes through the public call, so
    // it counts as a RestoreDisplayMode and can use up a failure waiting for it.
    if (!exclusive && g_dd.modeWidth) ddRestoreDisplayMode();
    g_dd.fullScreen = exclusive;
    return DD_OK;
}

int32_t ddSetDisplayMode(int w, int h, int bits) {
    if (int32_t e = enter(DdCall::SetDisplayMode)) return e;
    // A mode needs the exclusive level set beforehand.
    if (!g_dd.fullScreen || (bits != 8 && bits != 16)) return DDERR_GENERIC;
    g_dd.modeWidth = w;
    g_dd.modeHeight = h;
    g_dd.modeBits = bits;
    driver().enterFullScreen(w, h);
    return DD_OK;
}

int32_t ddRestoreDisplayMode() {
    if (int32_t e = enter(DdCall::RestoreDisplayMode)) return e;
    if (g_dd.modeWidth) driver().leaveFullScreen();
    g_dd.modeWidth = g_dd.modeHeight = g_dd.modeBits = 0;
    return DD_OK;
}

int32_t ddGetDisplayMode(DisplayModeReport& out) {
    if (int32_t e = enter(DdCall::GetDisplayMode)) return e;
    if (g_dd.modeWidth) {
        out = modeReport(g_dd.modeWidth, g_dd.modeHeight, g_dd.modeBits);
    } else {
        DesktopInfo d = desktopInfo();
        // Surfaces exist only in 8 and 16 bits, so a 32-bit desktop is reported as 16.
        out = modeReport(d.width, d.height, d.bitsPerPixel >= 16 ? 16 : 8);
    }
    return DD_OK;
}

int32_t ddCreatePrimary() {
    if (int32_t e = enter(DdCall::CreatePrimary)) return e;
    Surface& p = g_dd.primary;
    if (g_dd.modeWidth) {
        p.width = g_dd.modeWidth;
        p.height = g_dd.modeHeight;
        p.bpp = g_dd.modeBits / 8;
    } else {
        // In a window the primary covers just the client area, not the whole screen.
        clientSize(p.width, p.height);
        p.bpp = desktopInfo().bitsPerPixel >= 16 ? 2 : 1;
    }
    // An empty client area still gets a surface of one pixel.
    p.width = std::max(p.width, 1);
    p.height = std::max(p.height, 1);
    p.pixels.assign(size_t(p.width) * p.height * p.bpp, 0);
    p.exists = true;
    return DD_OK;
}
bool ddHasPrimary() {
    return g_dd.primary.exists;
}

// The pixels are ordinary memory and cannot be lost, so there is nothing to restore beyond
// counting the call.
int32_t ddRestorePrimary() {
    return enter(DdCall::RestorePrimary);
}

void ddReleasePrimary() {
    g_dd.primary = Surface{};
    // The palette itself stays and can be attached to the next primary with ddSetPalette.
    g_dd.paletteAttached = false;
    driver().releasePresentation();
}

int32_t ddCreateClipper() {
    if (int32_t e = enter(DdCall::CreateClipper)) return e;
    g_dd.clipper = true;
    return DD_OK;
}
int32_t ddAttachClipper() {
    if (int32_t e = enter(DdCall::AttachClipper)) return e;
    if (!g_dd.clipper || !g_dd.primary.exists) return DDERR_GENERIC;
    g_dd.clipperAttached = true;
    return DD_OK;
}
int32_t ddDetachClipper() {
    if (int32_t e = enter(DdCall::DetachClipper)) return e;
    if (!g_dd.clipperAttached) return DDERR_NOCLIPPERATTACHED;
    g_dd.clipperAttached = false;
    return DD_OK;
}
void ddReleaseClipper() {
    g_dd.clipper = g_dd.clipperAttached = false;
}
bool ddHasClipper() {
    return g_dd.clipper;
}

int32_t ddCreateOffscreen(int w, int h, int bpp) {
    if (int32_t e = enter(DdCall::CreateOffscreen)) return e;
    if (w <= 0 || h <= 0 || (bpp != 1 && bpp != 2)) return DDERR_GENERIC;
    Surface& s = g_dd.offscreen;
    s.width = w;
    s.height = h;
    s.bpp = bpp;
    s.pixels.assign(size_t(w) * h * bpp, 0);
    s.exists = true;
    // The buffer has been replaced, which ends a lock; a pointer from an earlier ddLockOffscreen
    // must no longer be used.
    g_dd.locked = false;
    return DD_OK;
}

void ddReleaseOffscreen() {
    g_dd.offscreen = Surface{};
    g_dd.locked = false;
}

// The pointer is to the surface's own memory, rows packed, and holds until the surface is released
// or created anew. ddBlt is refused until the matching unlock.
int32_t ddLockOffscreen(uint8_t** pixels) {
    if (int32_t e = enter(DdCall::Lock)) return e;
    if (!g_dd.offscreen.exists) return DDERR_GENERIC;
    if (g_dd.locked) return DDERR_SURFACEBUSY;
    g_dd.locked = true;
    *pixels = g_dd.offscreen.pixels.data();
    return DD_OK;
}

int32_t ddUnlockOffscreen() {
    if (int32_t e = enter(DdCall::Unlock)) return e;
    if (!g_dd.locked) return DDERR_GENERIC;
    g_dd.locked = false;
    return DD_OK;
}

int32_t ddBlt(const Rect& dstScreen, const Rect& src) {
    if (int32_t e = enter(DdCall::Blt)) return e;
    Surface &p = g_dd.primary, &o = g_dd.offscreen;
    if (!p.exists || !o.exists) return DDERR_GENERIC;
    if (g_dd.locked) return DDERR_SURFACEBUSY;
    if (p.bpp != o.bpp) return DDERR_GENERIC;
    int ox = 0, oy = 0;
    // In a window the target comes in screen coordinates: with the client area at (100, 50), a
    // left of 110 and a top of 70 become 10 and 20. With a mode set the two systems coincide.
    if (!g_dd.modeWidth) clientOrigin(ox, oy);
    Rect d{dstScreen.left - ox, dstScreen.top - oy, dstScreen.right - ox, dstScreen.bottom - oy};
    // Recorded before cutting, so the rectangles may reach beyond the surfaces.
    g_dd.blits.push_back({d, src});
    // Same-size copy, cut to both surfaces (the clipper keeps it inside the client area).
    int w = std::min(d.right - d.left, src.right - src.left),
        h = std::min(d.bottom - d.top, src.bottom - src.top);
    for (int row = 0; row < h; ++row) {
        int sy = src.top + row, dy = d.top + row;
        // Skipping single rows and columns keeps source and target in step when either one starts
        // outside its surface.
        if (sy < 0 || sy >= o.height || dy < 0 || dy >= p.height) continue;
        for (int col = 0; col < w; ++col) {
            int sx = src.left + col, dx = d.left + col;
            if (sx < 0 || sx >= o.width || dx < 0 || dx >= p.width) continue;
            std::memcpy(&p.pixels[(size_t(dy) * p.width + dx) * p.bpp],
                        &o.pixels[(size_t(sy) * o.width + sx) * o.bpp], p.bpp);
        }
    }
    driver().present(d);
    return DD_OK;
}

int32_t ddCreatePalette(const PaletteEntry entries[256]) {
    if (int32_t e = enter(DdCall::CreatePalette)) return e;
    std::copy(entries, entries + 256, g_dd.entries);
    g_dd.palette = true;
    return DD_OK;
}
bool ddHasPalette() {
    return g_dd.palette;
}

int32_t ddSetPalette() {
    if (int32_t e = enter(DdCall::SetPalette)) return e;
    if (!g_dd.palette || !g_dd.primary.exists) return DDERR_GENERIC;
    g_dd.paletteAttached = true;
    // No pixel has changed, but in 8 bits the colours they stand for have, so the picture is
    // presented again.
    driver().present({});
    return DD_OK;
}

int32_t ddSetPaletteEntries(int first, int count, const PaletteEntry* entries) {
    if (int32_t e = enter(DdCall::SetPaletteEntries)) return e;
    // The range must lie within the 256 slots; a first of 250 allows a count of up to 6.
    if (!g_dd.palette || first < 0 || count < 0 || first + count > 256) return DDERR_GENERIC;
    std::copy(entries, entries + count, g_dd.entries + first);
    if (g_dd.paletteAttached) driver().present({});
    return DD_OK;
}

void ddReleasePalette() {
    g_dd.palette = g_dd.paletteAttached = false;
}

void systemPaletteEntries(int first, int count, PaletteEntry* out) {
    for (int i = 0; i < count; ++i) {
        // Slots 0 to 9 take the first ten colours and 246 to 255 the last ten, 246 - 236 = 10
        // being the eleventh. Those between come out black.
        int n = first + i, k = n < 10 ? n : n >= 246 ? n - 236 : -1;
        out[i] = k < 0 ? PaletteEntry{0, 0, 0, 0}
                       : PaletteEntry{kSystemColours[k][0], kSystemColours[k][1], kSystemColours[k][2], 0};
    }
}

void failDdCall(DdCall call, int32_t code, int times) {
    g_failures[call] = {code, times};
}
int ddCallCount(DdCall call) {
    auto it = g_calls.find(call);
    return it == g_calls.end() ? 0 : it->second;
}
const std::vector<Blit>& blits() {
    return g_dd.blits;
}
void clearBlits() {
    g_dd.blits.clear();
}
int primaryWidth() {
    return g_dd.primary.width;
}
int primaryHeight() {
    return g_dd.primary.height;
}
int primaryBytesPerPixel() {
    return g_dd.primary.bpp;
}
const uint8_t* primaryPixels() {
    return g_dd.primary.pixels.data();
}

// Points outside the surface read as 0. A 16-bit pixel is put together low byte first: 0x1F, 0xF8
// gives 0xF81F.
uint32_t primaryPixel(int x, int y) {
    const Surface& p = g_dd.primary;
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    const uint8_t* q = &p.pixels[(size_t(y) * p.width + x) * p.bpp];
    return p.bpp == 1 ? q[0] : uint32_t(q[0] | (q[1] << 8));
}

bool ddFullScreen() {
    return g_dd.modeWidth != 0;
}
void ddModeSize(int& w, int& h) {
    w = g_dd.modeWidth;
    h = g_dd.modeHeight;
}
const PaletteEntry* currentPalette() {
    // Null until ddSetPalette has attached the palette, even when one has been created.
    return g_dd.paletteAttached ? g_dd.entries : nullptr;
}

void resetDisplayDevice() {
    // Released before the driver is reset, so that the driver is first told to leave full screen
    // and drop its presentation.
    if (g_dd.exists) ddRelease();
    g_dd = Device{};
    g_failures.clear();
    g_calls.clear();
    driver().reset();
}

} // namespace plat
