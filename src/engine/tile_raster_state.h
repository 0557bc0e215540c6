// The record the map view and the tile rasteriser fill before each cell primitive is drawn,
// read by the span rasterisers. Main thread only.
#pragma once
#include <cstdint>

struct Bitmap;
struct ImageRecord;
struct ImageSet;

// One decal of a cell's draw list, built by the map view in a pool; lists link by pool index.
struct CellDrawNode {
    uint16_t image;    // bits 0-2 layer, 3-5 image-set slot, 6-15 image number
    uint8_t rotation;  // quarter turns
    int8_t lightDelta; // added to the cell's lights while this node is drawn
    uint32_t next;     // pool index of the next node, 0 = end of list
};

struct TileRasterState {
    // Per pass (map view).
    Bitmap* target = nullptr;
    void* targetPixels = nullptr;
    int32_t targetWidth = 0, targetHeight = 0;
    int32_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
    bool clipIsWholeView = false;
    int32_t originX = 0, originY = 0;
    int32_t zoomShift = 0;
    int32_t viewRotation = 0;
    int32_t cornerIndex[4] = {};
    bool textured = false, plainFill = false, useRamp = false, animate = false, gouraudEnabled = false;
    uint8_t hiddenLayers = 0; // bit n hides layer n
    bool markCells = false;
    uint32_t markColour = 0;
    bool outline = false, outlineFromRamp = false, outlineDiagonal = false;
    uint32_t outlineColour = 0;
    ImageSet* layerImages[8] = {};
    ImageSet* terrainImages = nullptr;
    const uint16_t* tileImage = nullptr;    // per terrain tile
    const uint8_t* terrainTypeOf = nullptr; // per terrain tile
    uint32_t terrainTileCount = 0;          // entries of tileImage and terrainTypeOf
    int32_t waterImageBase = 0;
    const void* colourRamps = nullptr; // 32 native colours per terrain image number
    uint32_t colourRampCount = 0;      // ramps in colourRamps
    const uint8_t* highlightMap = nullptr;
    uint32_t animationTick = 0;
    const CellDrawNode* nodePool = nullptr;
    uint32_t nodePoolSize = 0;

    // Per cell (map view): the cell's data copied out of the world records.
    uint32_t cellIndex = 0;
    uint16_t cellTile = 0;             // bit 3 mark, 4-5 ground texture rotation, 6-15 terrain tile
    uint8_t cellFlags = 0;             // bit 5 own stored light, bit 7 ground texture inset
    uint8_t cellLight = 0;             // the stored light
    uint32_t cellDrawList = 0;         // pool index of the first node, 0 = none
    uint8_t mapCornerLight[4] = {};    // light of the cell's corners in map orientation
    const int32_t* vertices = nullptr; // x, y pairs at zoom shift 0, relative to the origin
    int16_t gradients[4] = {};
    bool cellNeedsClip = false;

    // Per primitive (tile rasteriser).
    int32_t x[4] = {}, y[4] = {}, L[4] = {};
    const ImageRecord* currentImage = nullptr;
    int32_t texShift = 0, texMax = 0, texMaskHigh = 0, texRowShift = 10;
    int32_t stepU = 0, stepV = 0;
    int32_t texU[4] = {}, texV[4] = {};
    const void* ramp = nullptr; // 32 native colours
    bool secondHalf = false, fillEmptyOnly = false, clampTexture = false;
};

extern TileRasterState g_tileRasterState;
