/*
 * Turns a PCX picture into map heights in two steps. The import asks for a path and a percentage,
 * decodes the file into memory and marks the result as pending; no terrain changes yet. The
 * conversion later runs through a world screen hook, samples the picture once per map vertex, sets
 * the heights, paints the terrain and frees the picture. Both steps share g_pcx, so the hook must
 * be installed and the picture still pending when the world screen calls it.
 */
#include "editor/pcx_import.h"

#include "engine/format.h"
#include "engine/language.h"
#include "engine/text_utils.h"
#include "mapview/dirty_regions.h"
#include "platform/files.h"
#include "screens/message_box.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/terrain_heights.h"
#include "world/terrain_tiles.h"
#include "world/world_screens.h"

#include <algorithm>
#include <cstring>

PcxImportState g_pcx;

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kPaletteBytes = 768;
constexpr uint8_t kPaletteMarker = 12;
constexpr int32_t kPaintedTerrain = 6;
// A run byte gives at most 63 pixels: a file shorter than its pixels need cannot hold them, so the
// buffers are not made for it.
constexpr uint32_t kLongestRun = 63;

// Reads two bytes, low byte first, whatever the machine's own byte order.
uint16_t word(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// clear alone keeps the capacity, so shrink_to_fit asks for the memory back. The sizes stay set,
// so sample must not run again before a new import.
void freePicture() {
    g_pcx.planes.clear();
    g_pcx.planes.shrink_to_fit();
    g_pcx.palette.clear();
    g_pcx.palette.shrink_to_fit();
}

// With one plane the byte is a palette index, and its three colours are averaged: 30, 60, 90 gives
// 60. With three planes the raw byte is returned and the caller divides by the plane count.
float sample(uint32_t plane, uint32_t x, uint32_t y) {
    const uint8_t value = g_pcx.planes[plane][size_t(y) * g_pcx.width + x];
    if (g_pcx.planeCount != 1) return float(value);
    const uint8_t* rgb = &g_pcx.palette[size_t(value) * 3];
    return float((rgb[0] + rgb[1] + rgb[2]) / 3);
}

} // namespace

bool decodePcx(const uint8_t* data, size_t size, std::vector<std::vector<uint8_t>>& planes, uint32_t& width,
               uint32_t& height, uint32_t& planeCount, std::vector<uint8_t>& palette) {
    if (!data || size < kHeaderBytes) return false;
    // The header stores the last column and row, so 639 means 640 pixels.
    const uint32_t maxX = word(data + 8), maxY = word(data + 10), count = data[65];
    if (count != 1 && count != 3) return false;
    if (maxX + 1 > kMaxPcxSide || maxY + 1 > kMaxPcxSide) return false;
    // Rows are rounded up to an even length: maxX 100 means 101 pixels and gives 102 bytes. This
    // padded length becomes the reported width.
    const uint32_t rowBytes = (maxX + 2) & ~1u, rows = maxY + 1;
    const size_t lineBytes = size_t(rowBytes) * count;
    if ((size - kHeaderBytes) * kLongestRun < lineBytes * rows) return false;

    std::vector<std::vector<uint8_t>> out(count, std::vector<uint8_t>(size_t(rowBytes) * rows));
    std::vector<uint8_t> line(lineBytes);
    size_t at = kHeaderBytes;
    for (uint32_t row = 0; row < rows; ++row) {
        size_t made = 0;
        while (made < lineBytes) {
            if (at >= size) return false;
            uint8_t value = data[at++];
            size_t run = 1;
            // Two set top bits mark a run: 0xC5, 0x20 gives five bytes of 0x20. Any lower byte
            // stands for itself.
            if ((value & 0xC0) == 0xC0) {
                if (at >= size) return false;
                run = value & 0x3F;
                value = data[at++];
            }
            // A run past the end of the line is cut, which keeps memset inside the buffer; the
            // excess does not carry into the next row.
            run = std::min(run, lineBytes - made);
            std::memset(line.data() + made, value, run);
            made += run;
        }
        // A decoded line holds its planes one after another, each rowBytes long.
        for (uint32_t p = 0; p < count; ++p)
            std::memcpy(out[p].data() + size_t(row) * rowBytes, line.data() + size_t(p) * rowBytes, rowBytes);
    }
    std::vector<uint8_t> colours;
    if (count == 1) {
        if (size - at < 1 + kPaletteBytes || data[at] != kPaletteMarker) return false;
        colours.assign(data + at + 1, data + at + 1 + kPaletteBytes);
    }
    // The outputs are written only here, so a refused picture leaves the caller's values as they
    // were.
    planes = std::move(out);
    palette = std::move(colours);
    width = rowBytes;
    height = rows;
    planeCount = count;
    return true;
}

bool readPcxFile(const std::string& path, std::vector<std::vector<uint8_t>>& planes, uint32_t& width,
                 uint32_t& height, uint32_t& planeCount, std::vector<uint8_t>& palette) {
    if (!plat::fileExists(path)) {
        showMessageBox(formatMessage(getText(7), path.c_str()).c_str(), 0);
        return false;
    }
    // The largest file a refused picture could not exceed: every pixel of every plane as a two-byte run.
    constexpr uint64_t kMaxBytes =
        kHeaderBytes + uint64_t(kMaxPcxSide) * kMaxPcxSide * 3 * 2 + 1 + kPaletteBytes;
    const auto bytes = plat::readWholeFile(path, kMaxBytes);
    if (!bytes || !decodePcx(bytes->data(), bytes->size(), planes, width, height, planeCount, palette)) {
        showMessageBox(kPcxReadError, 0);
        return false;
    }
    return true;
}

bool importMapFromPcx() {
    std::string prompt;
    for (int32_t text = 248; text <= 251; ++text)
        prompt += getText(text);
    char path[301];
    std::snprintf(path, sizeof path, "%s\\%s", ".", "EXAMPLE.PCX");
    if (!askYesNo(prompt.c_str(), kBoxOk, path, 300, 0)) return false;
    // Read into a local first, so a failed read keeps a picture that is already pending.
    PcxImportState read;
    if (!readPcxFile(path, read.planes, read.width, read.height, read.planeCount, read.palette)) return false;
    char percent[6] = "100";
    askYesNo(formatMessage(getText(252), path).c_str(), kBoxOk, percent, 5, 0);
    int32_t value = 0;
    if (!parseInteger(percent, &value)) value = 0;
    // Text that is no number counts as 0 and is raised to 1 percent; "250" gives a scale of 2.5.
    read.heightScale = float(std::clamp(value, 1, 2000)) * 0.01f;
    read.pending = 1;
    g_pcx = std::move(read);
    return true;
}

void convertPendingPcxToTerrain() {
    if (!g_pcx.pending) return;
    const int32_t w = g_mapWidth, h = g_mapHeight;
    if (w > 0 && h > 0 && g_pcx.width > 0 && g_pcx.height > 0) {
        // A map of w cells has w + 1 vertices across: 99 cells and a 200 pixel picture give a step
        // of 2.
        const float sx = float(g_pcx.width) / float(w + 1), sy = float(g_pcx.height) / float(h + 1);
        for (int32_t y = 0; y <= h; ++y)
            for (int32_t x = 0; x <= w; ++x) {
                const float fx = std::min(float(x) * sx, float(g_pcx.width - 1));
                const float fy = std::min(float(y) * sy, float(g_pcx.height - 1));
                const uint32_t ix = uint32_t(fx), iy = uint32_t(fy);
                // Weights of the nearer column and row: fx 2.25 takes 0.75 of column 2 and 0.25 of
                // column 3.
                float wx = 1.0f - (fx - float(ix)), wy = 1.0f - (fy - float(iy));
                // A weight of 1 skips the neighbour, which on the last column or row would lie
                // outside the picture.
                if (wx > 0.99f) wx = 1.0f;
                if (wy > 0.99f) wy = 1.0f;
                float sum = 0.0f;
                for (uint32_t p = 0; p < g_pcx.planeCount; ++p) {
                    sum += sample(p, ix, iy) * wx * wy;
                    if (wy < 1.0f) sum += sample(p, ix, iy + 1) * wx * (1.0f - wy);
                    if (wx < 1.0f) sum += sample(p, ix + 1, iy) * (1.0f - wx) * wy;
                    if (wx < 1.0f && wy < 1.0f) sum += sample(p, ix + 1, iy + 1) * (1.0f - wx) * (1.0f - wy);
                }
                // Three planes of 100 at scale 1 give (300 - 1) / 3, cut to 99.
                const int32_t height = int32_t((sum - 1.0f) * g_pcx.heightScale / float(g_pcx.planeCount));
                // Each corner is reached as a corner of a cell on the map.
                if (x < w && y < h)
                    setVertexHeight(x, y, 0, height, 0);
                else if (y < h)
                    setVertexHeight(x - 1, y, 1, height, 0);
                else if (x == w)
                    setVertexHeight(x - 1, y - 1, 2, height, 0);
                else
                    setVertexHeight(x, y - 1, 3, height, 0);
            }
        addDirtyRect(0, 0, w - 1, h - 1);
        paintTerrainRect(0, 0, w, h, kPaintedTerrain, 0, 1, 0, 1);
    }
    // Reached for an empty map too, so the picture is dropped either way.
    freePicture();
    updateScreen();
    g_pcx.pending = 0;
}

void installPcxImport() {
    g_worldScreenHooks.convertPcxToTerrain = convertPendingPcxToTerrain;
}
void removePcxImport() {
    g_worldScreenHooks.convertPcxToTerrain = nullptr;
}
// Discards a pending picture without converting it.
void resetPcxImportState() {
    g_pcx = PcxImportState{};
}
