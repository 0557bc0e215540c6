// The mouse cursor: a software cursor drawn over every presented rectangle from "mousco.imb", or the
// system cursor; 24 numbered shapes, busy nesting, a hide count and an image carried for drag and drop.
#pragma once
#include "engine/bitmap.h"

#include <cstdint>

struct CursorShape {
    uint8_t remembered;
    uint8_t width, height;
    int8_t hotX, hotY;
};
constexpr int kCursorCount = 24;
constexpr int32_t kRememberedCursor = 0x7FFF;
constexpr int32_t kBusyCursor = 18;
extern const CursorShape kCursorTable[kCursorCount];
extern const int8_t kSystemCursorHotSpots[kCursorCount][2];

class CursorManager {
  public:
    bool initialised = false;
    int32_t current = -1;
    int32_t width = 0, height = 0, hotX = 0, hotY = 0;
    int32_t mouseX = 0, mouseY = 0;
    int32_t drawnLeft = 0, drawnTop = 0, drawnRight = -1, drawnBottom = -1;
    int32_t cornerX = 0, cornerY = 0;
    int32_t lastDrawn = -1;
    uint32_t drawnFrame = 0;
    int32_t busyDepth = 0;
    int32_t restoreAfterBusy = 0;
    int32_t hideCount = 1;
    bool carrying = false;
    uint32_t carriedId = 0;
    int32_t carriedValue = 0;
    void* imageSet = nullptr; // "mousco.imb" while the software cursor is in use
    Bitmap saveUnder{};
    uint32_t systemCursors[kCursorCount] = {}; // platform cursors, made on first use

    CursorManager();
    ~CursorManager();
    void init();
    void shutdown();
    void setCursor(int32_t n);
    void beginBusy();
    void endBusy();
    void hide(bool keepSystemCursor);
    void show(bool keepSystemCursor);
    void setSoftwareCursor(bool on);
    void carryImage(bool on, uint32_t controlId, int32_t value, int32_t w, int32_t h, int32_t hx, int32_t hy);
    void followMouse();
    void drawSoftwareCursor(bool force);
    void presentWithCursor(int32_t x, int32_t y, int32_t w, int32_t h);
    void rebuildForColourFormat();
    void ensureSaveUnder(int32_t w, int32_t h);
    // The drawn rectangle when the current cursor's animation frame changed since it was drawn.
    bool animationChanged(int32_t& l, int32_t& t, int32_t& r, int32_t& b);

  private:
    bool guard = false;
    void takeShape(int32_t n);
    void applySystemCursor(int32_t n);
    void drawCursorImage();
    void saveBehind(int32_t l, int32_t t, int32_t r, int32_t b);
    void restoreBehind(int32_t l, int32_t t, int32_t r, int32_t b);
};

extern CursorManager* g_cursorManager;
// The software-cursor count: the setting, raised by one while an image is carried.
extern int32_t g_softwareCursorCount;
extern int32_t g_rememberedCursor;

// The one cursor manager, made by the toolkit's start (in the way the settings ask) and freed by its end.
void createCursorManager(bool softwareCursor);
void destroyCursorManager();
// Whether an image is carried with the mouse, and the id of the control it was carried from (0: none).
bool cursorCarriesImage();
uint32_t carriedControlId();

void setCursorIfCurrent(int32_t n, bool force);
void getMousePosition(int32_t* x, int32_t* y);
void presentScreenRect(int32_t x, int32_t y, int32_t w, int32_t h);
// The system cursor's 32 x 64 AND/XOR mask from an 8-bit 32 x 32 image: 0 transparent, 1 white, other black.
void buildCursorMask(const uint8_t* pixels, uint32_t stride, uint8_t mask[256]);
