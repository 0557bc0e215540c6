// The map's sprite list: everything on the map that is not a terrain tile (buildings, train cars,
// effects, raised track, fittings, decorations, flags and labels) is queued per cell while the
// renderer walks the cells back to front, then drawn in queue order after two local reorderings.
#pragma once
#include <cstdint>
#include <vector>

struct Font;
struct ImageSet;
struct TrainUnit;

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
void queueSprite(uint8_t kind, Font* font, const char* text, uint8_t textColour, uint8_t image,
                 uint32_t drawState, int32_t x, int32_t y, uint8_t palette, ImageSet* imageSet,
                 uint8_t shadow, int32_t cellX, int32_t cellY, uint32_t depthKey, uint8_t mode,
                 uint8_t objectClass, uint32_t id, uint32_t tint);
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
// What the decoration pass shows on cell (x, y), in the order the cell's key gives it: each item's
// sub-cell point (0..63 each way, on the unturned map) and image number. The key is stateless, so a
// cell looks the same at every frame.
struct DecorationItem {
    int32_t u, v, image;
};
constexpr int32_t kMaxDecorationItems = 32;
int32_t cellDecorationItems(int32_t x, int32_t y, DecorationItem items[kMaxDecorationItems]);
void queueGradeLabel(int32_t x, int32_t y);
void queueTrackPreviewLabel(int32_t x, int32_t y);
void queueGhostBuildings(int32_t x, int32_t y);
// The map effects (puffs, sparks) of the map view's own layer over the cell.
void queueMapEffects(int32_t x, int32_t y);
// Frees the effect image sets (with the map view's other pictures).
void releaseSpriteImages();

// The colour code of a grade label: 9 below 2.0 %, 10 below 4.0 %, 11 from there (grade in tenths).
uint8_t gradeLabelColour(int32_t gradeTenths);
// The full-scale point of sub-cell point (u, v) (map-relative, 0..63) of cell (x, y) as a view in the
// rotation draws it: on the terrain, or on the raised run the cell is part of. Reads the rotation's
// vertex cache as it stands.
void cellPointOnMap(int32_t rotation, int32_t x, int32_t y, int32_t u, int32_t v, int32_t* X, int32_t* Y);
// The full-scale point at which a car listed on cell (x, y) has its picture, in a view of that rotation
// and zoom shift: its track point, lowered by its heading on the screen.
void carPicturePoint(const TrainUnit* u, int32_t x, int32_t y, int32_t rotation, int32_t shift, int32_t* X,
                     int32_t* Y);
// At most this many cars of one cell are drawn.
constexpr int32_t kCarsPerCell = 20;
// The depth key of a car of `train` at sub-cell point (sx, sy) of cell (x, y), heading h.
uint32_t carDepthKey(int32_t rotation, int32_t x, int32_t y, int32_t sx, int32_t sy, uint32_t train,
                     int32_t heading);

// ---- The map's own sprite sets in the kit ----
// Ownership flags: one picture per company logo (0..40), its foot where the pole stands.
constexpr const char* kFlagSetName = "flags.imb";
constexpr int32_t kFlagImages = 41;
// Decks and supports of track off the ground: bridges, and the raised-track layout. Images 0-3 a
// single deck along screen axis a (0 up-right, 1 across, 2 down-right, 3 down), 4-7 a double deck,
// 8-11 the support under it.
constexpr const char* kDeckSetNames[2] = {"bdeck.imb", "rdeck.imb"};
constexpr int32_t kDeckImages = 12;
// Catenary fittings by view rotation: single track one picture per track shape; double track
// pictures 2 shape + 4 (the masts in front) and 2 shape + 5 (the masts behind).
const char* fittingSetName(bool doubleTrack, int32_t rotation);
// Station cargo boxes: the frame (its corner 24 pixels right of the image's left edge) and the
// background tiled inside it; drawn unscaled.
constexpr const char* kCargoBoxFrameSet = "cboxfram.imb";
constexpr const char* kCargoBoxBackSet = "cboxback.imb";
constexpr int32_t kCargoBoxTile = 16; // the background is a square tile of this side
// City markers of the map editor by view rotation, one picture per marker byte value (0..3).
const char* cityMarkerSetName(int32_t rotation);
constexpr int32_t kCityMarkerImages = 4;

// The raised-track and fitting passes, and the cargo boxes of the main view (station-box mode).
void queueRaisedTrack(int32_t x, int32_t y);
void queueTrackFittings(int32_t x, int32_t y);
void drawStationCargoBoxes();
// The bars a revenue shows in a cargo box's column: none below 1, else (v - 2500) / 10000 + 1, at most 104.
int32_t cargoBoxBars(int64_t revenue);
