// The map's sprite list: everything on the map that is not a terrain tile (buildings, train cars,
// effects, raised track, fittings, decorations, flags and labels) is queued per cell while the
// renderer walks the cells back to front, then drawn in queue order after two local reorderings.
#pragma once
#include <cstdint>
#include <vector>

struct Font;
struct ImageSet;

enum : uint8_t { kSpriteImage = 1, kSpriteText = 2 };
// Object classes, as pick mode reports them.
enum : uint8_t {
    kSpriteLabel = 0, // labels and ownership flags
    kSpriteBuilding = 1,
    kSpriteCar = 2,
    kSpriteCityMarker = 3,
    kSpriteDecoration = 4,
    kSpriteEffect = 5,
    kSpriteFitting = 6,
    kSpriteRaisedTrack = 7,
};

// One queued sprite; fields in this order, packed (it is never stored or sent). A text entry owns
// its text (malloc'd) until it is drawn or the list is emptied.
#pragma pack(push, 1)
struct SpriteEntry {
    int16_t x, y; // on the target bitmap
    uint8_t kind;
    char* text;
    Font* font;
    uint8_t textColour;
    uint8_t shadow;
    ImageSet* imageSet;
    uint8_t image;
    uint32_t drawState; // the animation counter the entry is drawn with
    uint8_t palette;
    uint16_t cellX, cellY;
    uint32_t depthKey; // compared unsigned
    uint8_t mode;      // added drawing-mode bits
    uint8_t objectClass;
    uint32_t id;
    uint32_t tint; // 253 none
};
#pragma pack(pop)

constexpr int32_t kSpriteListCapacity = 2000;

// The frame's list: allocated by beginSpriteFrame, freed by endSpriteFrame. Without a list (it
// could not be allocated, or no frame runs) queueing does nothing.
void beginSpriteFrame();
void endSpriteFrame();
bool spriteListAllocated();
int32_t queuedSpriteCount();
const SpriteEntry* queuedSprites();

// Appends one entry; a full list is drawn and emptied first, so nothing is dropped. The text is
// copied.
void queueSprite(uint8_t kind, Font* font, const char* text, uint8_t textColour, uint8_t image, uint32_t drawState,
                 int32_t x, int32_t y, uint8_t palette, ImageSet* imageSet, uint8_t shadow, int32_t cellX,
                 int32_t cellY, uint32_t depthKey, uint8_t mode, uint8_t objectClass, uint32_t id, uint32_t tint);
// Draws the list (reordered when depth sorting is on; shadows, images, then texts) and empties it.
void flushSpriteList();

// The two local reorderings, each at most 4 sweeps over neighbours within 3 cells (Manhattan).
// They work on any array of entries; the frame's rotation decides "in front" for buildings.
void reorderSpritesByKey(SpriteEntry* entries, int32_t count);
void reorderBuildingSprites(SpriteEntry* entries, int32_t count, int32_t rotation);

// Pick mode: the caller names a pixel of the target and fills it with a marker value before the
// frame; after each image the pixel is compared, and the last entry that changed it is reported.
struct MapPick {
    bool active = false;
    int32_t x = 0, y = 0;
    uint32_t marker = 0;
    bool found = false;
    uint8_t objectClass = 0;
    uint32_t id = 0;
};
extern MapPick g_mapPick;

// The per-cell passes, on cell (x, y) of the running frame.
void queueCellObjects(int32_t x, int32_t y);
void queueCellDecoration(int32_t x, int32_t y);
void queueGradeLabel(int32_t x, int32_t y);
void queueTrackPreviewLabel(int32_t x, int32_t y);
void queueGhostBuildings(int32_t x, int32_t y);
// The map effects (puffs, sparks) of the map view's own layer over the cell.
void queueMapEffects(int32_t x, int32_t y);
// Frees the effect image sets (with the map view's other pictures).
void releaseSpriteImages();

// The colour code of a grade label: 9 below 2.0 %, 10 below 4.0 %, 11 from there (grade in tenths).
uint8_t gradeLabelColour(int32_t gradeTenths);
// At most this many cars of one cell are drawn.
constexpr int32_t kCarsPerCell = 20;
// The depth key of a car of `train` at sub-cell point (sx, sy) of cell (x, y), heading h.
uint32_t carDepthKey(int32_t rotation, int32_t x, int32_t y, int32_t sx, int32_t sy, uint32_t train, int32_t heading);
