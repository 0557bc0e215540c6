// A new map's heights taken from a PCX picture: the set-up screen's import reads the picture and keeps
// it; the random-map start then turns it into the corner heights and frees it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The picture waiting for the next random map.
struct PcxImportState {
    std::vector<std::vector<uint8_t>> planes; // one per colour plane, width x height bytes, top row first
    uint32_t width = 0;                       // bytes per row of one plane: the picture's width made even
    uint32_t height = 0;
    uint32_t planeCount = 0;      // 1 palette picture, 3 true colour
    std::vector<uint8_t> palette; // 768 bytes (R, G, B) for one plane, else empty
    float heightScale = 1.0f;     // percent x 0.01
    uint32_t pending = 0;
};
extern PcxImportState g_pcx;

// Sides above this are refused: the plane buffers are sized from the header before anything is read.
constexpr uint32_t kMaxPcxSide = 8192;
constexpr const char* kPcxReadError = "Error reading .PCX file.";

// Asks for the file and the height scale and keeps the picture; false when cancelled or unreadable.
// It starts no map: the caller does, with its picture argument set.
bool importMapFromPcx();
// Reads a 1- or 3-plane picture. A missing file shows text 7, a damaged or refused one the read error;
// nothing is handed back then.
bool readPcxFile(const std::string& path, std::vector<std::vector<uint8_t>>& planes, uint32_t& width,
                 uint32_t& height, uint32_t& planeCount, std::vector<uint8_t>& palette);
// The file's bytes decoded with no message: false for any shape or content the reader refuses.
bool decodePcx(const uint8_t* data, size_t size, std::vector<std::vector<uint8_t>>& planes, uint32_t& width,
               uint32_t& height, uint32_t& planeCount, std::vector<uint8_t>& palette);
// Resamples the pending picture onto the current map's corners, paints every cell with terrain type 6
// and frees the picture. Nothing without a pending picture. The world's convertPcxToTerrain
// (world/world_screens.h) reaches it once installPcxImport has run.
void convertPendingPcxToTerrain();
void installPcxImport();
void removePcxImport();
void resetPcxImportState();
