// Image sets (.imb): images of 6 levels x 2 layers of frames, each frame a base piece and
// animation pieces chosen through an order table.
#pragma once
#include "engine/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PaletteSet;

constexpr size_t kImageRecordSize = 68;
constexpr size_t kPieceHeaderSize = 29;
constexpr uint32_t kLevels = 6;

// A run-coded piece's data with every byte already turned into a target pixel through one
// colour table, so literal runs copy straight across. Made on the second draw in a row with the
// same table (and the same piece data and depth); a different table only replaces the remembered
// one, so pieces drawn in alternating palettes never churn.
struct ConvertedPiece {
    const uint8_t* source = nullptr; // the piece data it was made from
    uint32_t depth = 0;              // bytes per target pixel
    std::vector<uint8_t> table;      // the colour table's 256 entries, as bytes
    std::vector<uint8_t> pixels;     // one target pixel per data byte; empty until made
};

struct ImageFrame {
    uint32_t steps = 0; // length of the animation order; 0 or 1: not animated
    uint16_t pieceCount = 0;
    std::vector<uint8_t> order;                    // empty when steps < 2
    std::vector<Bitmap> pieces;                    // each owns its data
    mutable std::vector<ConvertedPiece> converted; // beside pieces, filled as they are drawn
};

struct ImageRecord {
    uint32_t layers = 0; // bit 0: layer 1 present; bit 1: layer 2 present
    uint32_t paletteNumber = 0;
    PaletteSet* paletteSet = nullptr; // acquired through the resource cache
    uint32_t frameIndex[12] = {};     // by level x 2 + layer
    uint32_t frameCount = 0;
    std::vector<ImageFrame> frames;
};

struct ImageSet {
    uint16_t imageCount = 0;
    std::vector<ImageRecord> images;
    ImageSet() = default;
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;
    ~ImageSet();

    static ImageRecord* image(ImageSet* set, uint32_t n) { return &set->images[n]; }
};

// Parses an image file. Refuses (null, reason in *error) anything whose counts, frame indexes,
// piece orders, levels, sizes or run codes do not fit, so drawing never reads past a piece.
// Palette sets are not acquired here.
std::unique_ptr<ImageSet> parseImageSet(const uint8_t* data, size_t size, std::string* error);
// Checks run-coded piece data; returns the number of bytes it uses (0 = refused).
size_t checkRunCodedPiece(const uint8_t* data, size_t size, uint32_t width, uint32_t height);

// Null when the slot is out of range (never for a parsed image).
const ImageFrame* frameOf(const ImageRecord* image, uint32_t level, uint32_t layer);
const Bitmap* pieceAt(const ImageRecord* image, uint32_t level, uint32_t layer, uint32_t tick);
struct FrameBox {
    int32_t left, top, width, height;
};
void frameBounds(FrameBox* box, const ImageRecord* image, uint32_t level);
int32_t frameWidth(const ImageRecord* image, uint32_t level);
int32_t frameHeight(const ImageRecord* image, uint32_t level);

// Raised by the pixel-exact hit test while it runs; screen door is off then.
extern int32_t g_hitTestDepth;
// Four shade tables supplied by the map view: 65536 uint16_t or 256 uint8_t entries each.
extern const void* g_shadeTables[4];
constexpr uint32_t kNoTint = 253;

// mode bit 0: layer 1, bit 1: layer 2, bit 2: screen door. Clip corners are inclusive.
void drawImage(const ImageRecord* image, Bitmap* bitmap, int32_t x, int32_t y, bool useClip, int32_t clipLeft,
               int32_t clipTop, int32_t clipRight, int32_t clipBottom, uint32_t paletteSlot, uint32_t level,
               uint32_t mode, uint32_t tint);

// The kit's writer side.
struct PieceSource {
    uint8_t flags = Bitmap::kEightBit;
    uint32_t level = 0;
    uint32_t kind = 1; // 2 = plain
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> data; // run-coded bytes, or width x height indices when plain
};
struct FrameSource {
    std::vector<uint8_t> order;
    std::vector<PieceSource> pieces;
};
struct ImageSource {
    uint32_t layers = 1;
    uint32_t paletteNumber = 0;
    uint32_t frameIndex[12] = {};
    std::vector<FrameSource> frames;
};
std::vector<uint8_t> encodeImageSet(const std::vector<ImageSource>& images);
// Run-codes a block of palette indices: transparentIndex (-1 = none) becomes transparent runs.
std::vector<uint8_t> encodeRuns(const uint8_t* indices, uint32_t width, uint32_t height,
                                int transparentIndex);

// Installs the image-set and palette-set builders into the resource cache. A file that does not
// parse stops the program like a short read of its item.
void installImageResourceLoaders();
