/*
 * Passes the toolkit's calls on to the engine's back buffer, drawing state, packs, fonts, sound
 * and input queue, and to the cursor manager. The drawing functions share the global back buffer
 * and the draw rectangle with its mode flags, which saveClip and restoreClip carry around a piece
 * of drawing. The cursor functions share one global manager between createCursorManager and
 * destroyCursorManager. Most of them do nothing or answer false or 0 without it, but
 * cursorFollowMouse needs it to exist.
 */
#include "ui/engine_seam.h"

#include "engine/bitmap.h"
#include "engine/hooks.h"
#include "engine/color.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/input_queue.h"
#include "engine/pack_archive.h"
#include "engine/pcx.h"
#include "engine/pixel_format.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "engine/ui_event.h"
#include "ui/control_kinds.h"
#include "ui/cursor.h"
#include "ui/text_control.h"
#include "ui/video_section.h"

namespace seam {

int32_t screenWidth() {
    return int32_t(g_backBuffer.width);
}
int32_t screenHeight() {
    return int32_t(g_backBuffer.height);
}
bool isPalettized() {
    return g_backBuffer.isEightBit();
}

// Reads 0 outside the buffer or when there are no pixels, which a caller cannot tell from a stored
// 0. The index counts pixels, not bytes, with rows lying directly after one another: at width 640,
// x 3 and y 2 give 2 * 640 + 3 = 1283, which is byte 2566 in the 16-bit format.
uint32_t readPixel(int32_t x, int32_t y) {
    const Bitmap& b = g_backBuffer;
    if (!b.pixels || x < 0 || y < 0 || uint32_t(x) >= b.width || uint32_t(y) >= b.height) return 0;
    size_t at = size_t(y) * b.width + size_t(x);
    return b.isEightBit() ? b.pixels[at] : reinterpret_cast<const uint16_t*>(b.pixels)[at];
}

void writePixel(int32_t x, int32_t y, uint32_t value) {
    Bitmap& b = g_backBuffer;
    if (!b.pixels || x < 0 || y < 0 || uint32_t(x) >= b.width || uint32_t(y) >= b.height) return;
    size_t at = size_t(y) * b.width + size_t(x);
    if (b.isEightBit())
        b.pixels[at] = uint8_t(value);
    else
        reinterpret_cast<uint16_t*>(b.pixels)[at] = uint16_t(value);
}

// Takes the two mode flags along with the rectangle because beginHitTestDrawing clears them. The
// hit-test counter is not part of the state, so restoreClip leaves it as it is.
ClipState saveClip() {
    return {g_drawRect.left,  g_drawRect.top,   g_drawRect.right,   g_drawRect.bottom,
            g_clipToDrawRect, g_boundsOnlyMode, g_animationOnlyMode};
}
void restoreClip(const ClipState& s) {
    g_drawRect = {s.left, s.top, s.right, s.bottom};
    g_clipToDrawRect = s.clipping;
    g_boundsOnlyMode = s.boundsOnly;
    g_animationOnlyMode = s.animationOnly;
}
void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_drawRect = {left, top, right, bottom};
    g_clipToDrawRect = true;
}
void beginHitTestDrawing() {
    g_boundsOnlyMode = false;
    g_animationOnlyMode = false;
    ++g_hitTestDepth;
}
// Lowers the counter only. The two modes that beginHitTestDrawing switched off stay off until
// restoreClip puts back a state saved before it.
void endHitTestDrawing() {
    --g_hitTestDepth;
}
void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    drawAntialiasedLine(&g_backBuffer, x0, y0, x1, y1, colour, false, 0, 0, 0, 0, false);
}
void frameRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    ::frameRect(&g_backBuffer, x, y, w, h, 1, colour, false, 0, 0, 0, 0);
}
uint32_t packColor(uint32_t r, uint32_t g, uint32_t b) {
    // The leading :: is needed here and in the other functions that share a name with the
    // engine's: without it the call would find the seam function itself and recurse without end.
    return ::packColor(r, g, b);
}

bool drawingSwitchedOff() {
    return ::drawingSwitchedOff();
}
bool displayChanging() {
    return ::displayChanging();
}
void applyPalette() {
    applyPaletteEntries(g_gamePalette);
}

// Tries the name's first hash and falls back to the second when the packs do not hold the first.
// The seek must come before the read, as readPackBytes is given no position. An item of size 0
// gives an empty vector, not nullopt.
std::optional<std::vector<uint8_t>> readPackItem(const char* name) {
    uint32_t hash = packNameHashA(name);
    if (!packHashExists(hash)) hash = packNameHashB(name);
    seekPackItem(hash); // a missing item is a fatal stop
    if (!packHashExists(hash)) return std::nullopt;
    std::vector<uint8_t> bytes(packItemSize(hash));
    if (!bytes.empty()) readPackBytes(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}
void* loadImageSet(const char* name) {
    return ::loadImageSet(name);
}
void* loadFont(int number) {
    return ::loadFont(number);
}
void releaseResource(void* object) {
    ::releaseResource(object);
}
int32_t fontHeight(void* font) {
    return font ? static_cast<Font*>(font)->height : 0;
}
int32_t fontLineSpacing(void* font) {
    return font ? static_cast<Font*>(font)->lineGap : 0;
}
// Centred both ways in colour 0, drawing style 1, within the clip rectangle in force.
void drawText(void* font, const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!font) return;
    Font::drawText(static_cast<Font*>(font), &g_backBuffer, text, x, y, w, h, 0, 0, 0, g_clipToDrawRect,
                   g_drawRect.left, g_drawRect.top, g_drawRect.right, g_drawRect.bottom, 1);
}

SoundObserver g_soundObserver = nullptr;
// The observer hears every call, even one whose row is out of range and plays nothing. Row 0
// counts as out of range. The volume is narrowed to a byte for the engine, so it should stay
// within 0 to 255.
void playSound(int row, int volume) {
    if (g_soundObserver) g_soundObserver(row, volume);
    if (row > 0 && row < kSoundTableRows) ::playSound(&soundTable[row], 0, uint8_t(volume), -1, 0);
}

void popInputEvent(UiEvent* out) {
    ::popInputEvent(*out);
}

// A second call changes nothing, not even the cursor setting. The counts are set before the
// manager is built and initialised, so both steps can already read them. The hook goes in last,
// once the manager is ready for presented rectangles.
void createCursorManager(bool softwareCursor) {
    if (g_cursorManager) return;
    installControlKinds();
    g_softwareCursorCount = softwareCursor ? 1 : 0;
    g_rememberedCursor = 0;
    g_cursorManager = new CursorManager();
    g_cursorManager->init();
    g_engineHooks.presentScreenRect = ::presentScreenRect;
}
// Takes the hook out first, so that the engine no longer presents through it while the manager
// shuts down.
void destroyCursorManager() {
    if (!g_cursorManager) return;
    g_engineHooks.presentScreenRect = nullptr;
    g_cursorManager->shutdown();
    delete g_cursorManager;
    g_cursorManager = nullptr;
    g_softwareCursorCount = 0;
}
bool cursorManagerExists() {
    return g_cursorManager != nullptr;
}
// The coordinates are ignored; followMouse is given none. The count is also above 0 while an image
// is carried, so drawing happens then even if the setting asks for the system cursor.
void cursorFollowMouse(int32_t, int32_t) {
    g_cursorManager->followMouse();
    if (g_softwareCursorCount) g_cursorManager->drawSoftwareCursor(false);
}
bool cursorCarriesImage() {
    return g_cursorManager && g_cursorManager->carrying;
}
uint32_t carriedControlId() {
    return g_cursorManager && g_cursorManager->carrying ? g_cursorManager->carriedId : 0;
}
void cursorBeginCarry(uint32_t id, int32_t value, int32_t w, int32_t h, int32_t hx, int32_t hy) {
    if (g_cursorManager) g_cursorManager->carryImage(true, id, value, w, h, hx, hy);
}
void cursorEndCarry() {
    if (g_cursorManager) g_cursorManager->carryImage(false, 0, 0, 0, 0, 0, 0);
}
void setCursor(int32_t number) {
    if (g_cursorManager) g_cursorManager->setCursor(number);
}
bool cursorAnimationRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
    return g_cursorManager && g_cursorManager->animationChanged(left, top, right, bottom);
}
// Right and bottom are inclusive here, while the engine's function takes a size: left 10 and right
// 19 become width 10.
void presentScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ::presentScreenRect(left, top, right - left + 1, bottom - top + 1);
}

void runLineEditor(Control* control) {
    // The cast gives null for a null control or one of another kind, and the call then returns at
    // once.
    if (auto* text = dynamic_cast<TextControl*>(control)) text->edit();
}

bool subtitleShowing() {
    return ::subtitleShowing();
}
void drawSubtitle() {
    ::drawSubtitle();
}

void writeScreenShot(const std::string& fileName, int mode) {
    writePcxScreenshot(fileName, g_backBuffer, mode != 0, 0, 0, int32_t(g_backBuffer.width),
                       int32_t(g_backBuffer.height));
}

} // namespace seam
