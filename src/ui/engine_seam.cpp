#include "ui/engine_seam.h"

#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/ui_event.h"

#include <deque>

// Stand-ins until the services arrive: the default back-buffer size with no pixels behind it, a clip
// state of our own, no fonts, sounds or cursor, and a plain first-in first-out input queue.
namespace seam {
namespace {
ClipState g_clip;
std::deque<UiEvent> g_inputQueue;
bool g_cursorManager = false;
} // namespace

int32_t screenWidth() {
    return 1024;
}
int32_t screenHeight() {
    return 768;
}
bool isPalettized() {
    return false;
}
uint32_t readPixel(int32_t, int32_t) {
    return 0;
}
void writePixel(int32_t, int32_t, uint32_t) {}
ClipState saveClip() {
    return g_clip;
}
void restoreClip(const ClipState& s) {
    g_clip = s;
}
void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_clip = {left, top, right, bottom, true};
}
void beginHitTestDrawing() {}
void endHitTestDrawing() {}
void drawLine(int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void frameRect(int32_t, int32_t, int32_t, int32_t, uint32_t) {}
uint32_t packColor(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 31) << 11 | (g & 31) << 6 | (b & 31);
}

bool drawingSwitchedOff() {
    return false;
}
bool displayChanging() {
    return false;
}
void applyPalette() {}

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
int32_t fontHeight(void*) {
    return 0;
}
int32_t fontLineSpacing(void*) {
    return 0;
}
void drawText(void*, const char*, int32_t, int32_t, int32_t, int32_t) {}

void playSound(int, int) {}

void popInputEvent(UiEvent* out) {
    if (g_inputQueue.empty()) {
        *out = UiEvent{};
        return;
    }
    *out = g_inputQueue.front();
    g_inputQueue.pop_front();
}

void pushInputEvent(const UiEvent& event) {
    g_inputQueue.push_back(event);
}
void clearInputEvents() {
    g_inputQueue.clear();
}

void createCursorManager(bool) {
    g_cursorManager = true;
}
void destroyCursorManager() {
    g_cursorManager = false;
}
bool cursorManagerExists() {
    return g_cursorManager;
}
void cursorFollowMouse(int32_t, int32_t) {}
bool cursorCarriesImage() {
    return false;
}
void cursorBeginCarry(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void cursorEndCarry() {}
void setCursor(int32_t) {}
bool cursorAnimationRect(int32_t&, int32_t&, int32_t&, int32_t&) {
    return false;
}
void presentScreenRect(int32_t, int32_t, int32_t, int32_t) {}

void runLineEditor(Control*) {}

bool subtitleShowing() {
    return false;
}
void drawSubtitle() {}

void writeScreenShot(const std::string&, int) {}

} // namespace seam
