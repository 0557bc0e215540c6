// The display device: our stand-in for DirectDraw. Calls answer DirectDraw result codes so the
// engine's error handling stays as written; only the codes below ever come back.
#pragma once
#include "platform/window.h"

#include <cstdint>
#include <vector>

namespace plat {

constexpr int32_t DD_OK = 0;
constexpr int32_t DDERR_GENERIC = int32_t(0x80004005);
constexpr int32_t DDERR_NOCLIPPERATTACHED = int32_t(0x887600CD);
constexpr int32_t DDERR_SURFACEBUSY = int32_t(0x887601AE);
constexpr int32_t DDERR_SURFACELOST = int32_t(0x887601C2);
constexpr int32_t DDERR_WRONGMODE = int32_t(0x8876024B);

// Mode description fields and pixel-format flags, as the mode enumeration reports them.
inline constexpr uint32_t DDSD_CAPS = 0x1;
inline constexpr uint32_t DDSD_HEIGHT = 0x2;
inline constexpr uint32_t DDSD_WIDTH = 0x4;
inline constexpr uint32_t DDSD_PITCH = 0x8;
inline constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
inline constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
inline constexpr uint32_t DDPF_RGB = 0x40;

struct DisplayModeReport {
    uint32_t fields = 0; // DDSD_*
    uint32_t width = 0, height = 0, pitch = 0;
    uint32_t pixelFlags = 0; // DDPF_*
    uint32_t bitCount = 0, rMask = 0, gMask = 0, bMask = 0, aMask = 0;
};

struct DesktopInfo {
    int width = 0, height = 0, bitsPerPixel = 0;
};

struct PaletteEntry {
    uint8_t red, green, blue, flags;
};
constexpr uint8_t PC_NOCOLLAPSE = 0x04;

// Desktop: the sdl backend reports its real size and 16 bits, so windowed play is offered.
DesktopInfo desktopInfo();
std::vector<DisplayModeReport> enumDisplayModes();

int32_t ddCreate();
bool ddExists();
void ddRelease();
int32_t ddSetCooperativeLevel(bool exclusiveFullScreen);
int32_t ddSetDisplayMode(int width, int height, int bitsPerPixel);
int32_t ddRestoreDisplayMode();
int32_t ddGetDisplayMode(DisplayModeReport& out);

// The primary surface is the window's picture; the clipper keeps windowed output inside the client.
int32_t ddCreatePrimary();
bool ddHasPrimary();
int32_t ddRestorePrimary();
void ddReleasePrimary();
int32_t ddCreateClipper();
int32_t ddAttachClipper(); // to the main window and to the primary surface
int32_t ddDetachClipper();
void ddReleaseClipper();
bool ddHasClipper();

// The off-screen surface, width x bytesPerPixel bytes per row.
int32_t ddCreateOffscreen(int width, int height, int bytesPerPixel);
void ddReleaseOffscreen();
int32_t ddLockOffscreen(uint8_t** pixels);
int32_t ddUnlockOffscreen();
// Copies src of the off-screen surface to dst in screen coordinates on the primary surface.
int32_t ddBlt(const Rect& dstScreen, const Rect& src);

int32_t ddCreatePalette(const PaletteEntry entries[256]);
bool ddHasPalette();
int32_t ddSetPalette(); // on the primary surface
int32_t ddSetPaletteEntries(int first, int count, const PaletteEntry* entries);
void ddReleasePalette();
// The 20 colours the desktop keeps for itself (0..9 and 246..255).
void systemPaletteEntries(int first, int count, PaletteEntry* out);

// Headless control and observation.
enum class DdCall {
    Create,
    SetCooperativeLevel,
    SetDisplayMode,
    RestoreDisplayMode,
    GetDisplayMode,
    CreatePrimary,
    RestorePrimary,
    CreateClipper,
    AttachClipper,
    DetachClipper,
    CreateOffscreen,
    Lock,
    Unlock,
    Blt,
    CreatePalette,
    SetPalette,
    SetPaletteEntries,
};
// The next `times` calls of that kind fail with the code.
void failDdCall(DdCall call, int32_t code, int times = 1);
int ddCallCount(DdCall call);
void setHeadlessDesktop(int width, int height, int bitsPerPixel);
void setHeadlessDisplayModes(std::vector<DisplayModeReport> modes);
// The three full-screen sizes in 16-bit 5-6-5 and in 8 bits.
std::vector<DisplayModeReport> standardDisplayModes();

struct Blit {
    Rect dst, src; // dst in client coordinates of the primary surface
};
const std::vector<Blit>& blits();
void clearBlits();
// The picture as shown: primary surface pixels in its own depth.
int primaryWidth();
int primaryHeight();
int primaryBytesPerPixel();
uint32_t primaryPixel(int x, int y);
const uint8_t* primaryPixels();
bool ddFullScreen();
// The full-screen mode's size, while one is set.
void ddModeSize(int& width, int& height);
const PaletteEntry* currentPalette(); // null unless a palette is set on the primary surface

void resetDisplayDevice();

} // namespace plat
