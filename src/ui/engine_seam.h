// Every call the toolkit makes into services that are still being built (subtitles), into the
// cursor manager and line editor, and the few it makes into drawing, display, packs, fonts, sound and
// the input queue. Each answers as a world without that service would; the modules that bring the
// service replace the bodies in engine_seam.cpp and nothing else changes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UiEvent;
class Control;

namespace seam {

// The drawing state a piece of toolkit drawing changes and puts back.
struct ClipState {
    int32_t left = 10000, top = 10000, right = -1, bottom = -1;
    bool clipping = false;
    bool boundsOnly = false, animationOnly = false;
};

// Back buffer and drawing state.
int32_t screenWidth();
int32_t screenHeight();
bool isPalettized();
uint32_t readPixel(int32_t x, int32_t y);
void writePixel(int32_t x, int32_t y, uint32_t value);
ClipState saveClip();
void restoreClip(const ClipState& s);
void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Switches the bounds-only and animation-only modes off and raises the hit-test counter.
void beginHitTestDrawing();
void endHitTestDrawing();
void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);
void frameRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
uint32_t packColor(uint32_t r, uint32_t g, uint32_t b);

// Display layer.
bool drawingSwitchedOff();
bool displayChanging();
void applyPalette();

// Packs and resources. Layout bytes: the whole pack item, or nothing when the packs lack it.
std::optional<std::vector<uint8_t>> readPackItem(const char* name);
void* loadImageSet(const char* name);
void* loadFont(int number);
void releaseResource(void* object);
int32_t fontHeight(void* font);
int32_t fontLineSpacing(void* font);
void drawText(void* font, const char* text, int32_t x, int32_t y, int32_t w, int32_t h);

// Sound: a row of the sound table at the given volume.
void playSound(int row, int volume);
// Told of every sound the toolkit plays (tests listen here; the sound device may be silent).
using SoundObserver = void (*)(int row, int volume);
extern SoundObserver g_soundObserver;

// Input queue: the oldest event, or the null event.
void popInputEvent(UiEvent* out);

// Cursor manager.
void createCursorManager(bool softwareCursor);
void destroyCursorManager();
bool cursorManagerExists();
void cursorFollowMouse(int32_t x, int32_t y);
bool cursorCarriesImage();
// The id of the control whose image is carried, 0 when none.
uint32_t carriedControlId();
void cursorBeginCarry(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
void cursorEndCarry();
void setCursor(int32_t number);
// The drawn software cursor's rectangle when its animation frame changed.
bool cursorAnimationRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
void presentScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Line editor of a text control; returns when editing ends.
void runLineEditor(Control* control);

// Video subtitle line, drawn over everything while it shows.
bool subtitleShowing();
void drawSubtitle();

// PCX picture of the whole back buffer.
void writeScreenShot(const std::string& fileName, int mode);

} // namespace seam
