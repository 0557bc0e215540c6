// Pixel buffers, the back buffer, the shared drawing state and the primitive drawing operations.
#pragma once
#include <cstdint>

struct ImageRecord;

// One pixel buffer. Image files store the same header as 29 packed bytes (see image_set.h);
// in memory the fields keep their order and types, with a native pointer for the pixels.
struct Bitmap {
    uint8_t flags;   // bit 0: index 0 is transparent; bit 1: 8-bit pixels, else 16-bit
    uint32_t level;  // image pieces: the level drawn unshrunk; 0 elsewhere
    uint32_t kind;   // 2 = plain pixel array; any other value = run-coded image data
    int32_t x, y;    // offset of a piece from its image's origin
    uint32_t width;  // pixels; rows follow each other directly (stride = width x bytes per pixel)
    uint32_t height; // pixels
    uint8_t* pixels; // owned

    static constexpr uint8_t kTransparentZero = 1;
    static constexpr uint8_t kEightBit = 2;
    static constexpr uint32_t kPlain = 2;

    // Clears the header, stores kind and size and allocates (uncleared) pixel memory.
    void init(uint32_t kind, uint32_t width, uint32_t height, bool eightBit);
    void freePixels();
    bool isEightBit() const { return flags & kEightBit; }
    uint32_t bytesPerPixel() const { return isEightBit() ? 1 : 2; }
    uint32_t stride() const { return width * bytesPerPixel(); }
};

// Inclusive corners; empty when right < left.
struct DrawRect {
    int32_t left, top, right, bottom;
};

// The frame everything is drawn into before it is presented. The display layer sets its size,
// depth flag and pixels (which it owns) and nulls the pixels when the display is released.
extern Bitmap g_backBuffer;
// Clip rectangle or dirty box, depending on the caller.
extern DrawRect g_drawRect;
extern bool g_clipToDrawRect;    // every clipped operation also clips to g_drawRect
extern bool g_boundsOnlyMode;    // operations that honour it only grow g_drawRect
extern bool g_animationOnlyMode; // primitives draw nothing; images only their changed animations
extern bool g_objectPassMode;    // the map redraws only its moving objects over the picture already there
extern uint32_t g_animationTick, g_lastAnimationTick;
extern uint8_t g_blackIndex; // black in 8-bit mode
extern Bitmap* g_snapshotA;
extern Bitmap* g_snapshotB;
extern uint32_t g_presentTimeTotal, g_presentCount;

void resetClipRect();
// The drawing state a piece of drawing changes and puts back.
struct DrawState {
    DrawRect rect;
    bool clipping, boundsOnly, animationOnly;
};
DrawState saveDrawState();
void restoreDrawState(const DrawState& state);
// Clips every following clipped operation to the inclusive rectangle.
void clipDrawingTo(int32_t left, int32_t top, int32_t right, int32_t bottom);
// A back-buffer pixel in the buffer's own depth; 0 off the buffer, where writing does nothing.
uint32_t backBufferPixel(int32_t x, int32_t y);
void setBackBufferPixel(int32_t x, int32_t y, uint32_t value);
// A one-pixel frame on the back buffer, as the developer outlines draw it.
void frameOnBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
// Grows g_drawRect to include the inclusive rectangle (the dirty box of bounds-only mode).
void growDrawRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

void copyRect(const Bitmap* source, Bitmap* target, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
              int32_t width, int32_t height);
void fillRect(Bitmap* bitmap, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
              bool useClip, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight);
void frameRect(Bitmap* bitmap, int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness,
               uint32_t colour, bool useClip, int32_t clipX, int32_t clipY, int32_t clipWidth,
               int32_t clipHeight);
void clearRect(Bitmap* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom);
// table: 65536 u16 entries for 16-bit bitmaps, 256 u8 entries for 8-bit ones.
void remapRect(Bitmap* bitmap, const void* table, int32_t left, int32_t top, int32_t right, int32_t bottom);
void drawAntialiasedLine(Bitmap* bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                         bool useClip, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                         bool antialias);
void setPixel(Bitmap* bitmap, int32_t x, int32_t y, uint32_t colour, bool unused, int32_t clipX,
              int32_t clipY, int32_t clipWidth, int32_t clipHeight);
void fillTrapezoid(Bitmap* bitmap, int32_t left, int32_t leftStep, int32_t right, int32_t rightStep,
                   int32_t firstRow, int32_t rowCount);
void tileImageInRect(Bitmap* bitmap, const ImageRecord* image, int32_t xPhase, int32_t yPhase, int32_t left,
                     int32_t top, int32_t right, int32_t bottom);
void copyRectColourKeyed(const Bitmap* source, Bitmap* target, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
                         int32_t width, int32_t height);
// offsets: one per column from left to right.
void shiftColumnsUp(Bitmap* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    const uint8_t* offsets);
// direction 1 turns clockwise, any other value counter-clockwise.
void copyRectRotated(const Bitmap* source, Bitmap* target, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
                     int32_t width, int32_t height, int32_t direction);
void stippleRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void stippleRectB(int32_t left, int32_t top, int32_t right, int32_t bottom);

// A new plain copy of the back buffer; the caller frees it with freeBitmap.
Bitmap* copyScreen();
void freeBitmap(Bitmap*& bitmap);
void snapshotScreenA();
void snapshotScreenB();
// 0 when the bitmaps are equal, else 1 and the inclusive box of every difference.
int32_t findChangedBox(const Bitmap* a, const Bitmap* b, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom);
// Dissolves the changed area from snapshot A to snapshot B over the duration, then frees both.
void restoreChangedArea(uint32_t durationMs);

// Shows a back-buffer rectangle on the main window now (scaled or panned on an 800 x 600 screen).
void presentRect(int32_t x, int32_t y, int32_t width, int32_t height);

// Puts the drawing state and the snapshots back to their start-of-process values.
void resetDrawingState();
