// Drawing the kit's pictures: a canvas of palette indices, a small built-in lettering for the
// pictures whose subject is text, and the pieces, image sets and palette sets made from it.
#pragma once
#include "datakit/kit.h"
#include "engine/image_set.h"

#include <string>
#include <vector>

namespace kit {

// The kit's 256 colours (RGB555): 0 black (clear in pieces that say so), 1..15 the interface
// colours below, 16..231 a 6 x 6 x 6 colour cube, 232..255 a grey ramp.
enum KitColour : uint8_t {
    kClear = 0,
    kWhite = 1,
    kLightGrey = 2,
    kGrey = 3,
    kDarkGrey = 4,
    kBlack = 5,
    kRed = 6,
    kGreen = 7,
    kBlue = 8,
    kYellow = 9,
    kBrown = 10,
    kNavy = 11,
};
uint16_t kitColour555(uint8_t index);
// A colour of the cube by its red, green and blue steps (0..5 each), and grey n of the ramp (0 black .. 23
// white).
constexpr uint8_t cube(int r, int g, int b) {
    return uint8_t(16 + 36 * r + 6 * g + b);
}
constexpr uint8_t grey(int n) {
    return uint8_t(232 + n);
}

// The kit's palette sets: "PALT0000.PAL" for the interface (slot 16 normal, 11 inactive (greyed),
// 20 hover (lighter); other slots fall back to 16) and "PALT0001.PAL" with 32 light levels in
// slots 0..31 (slot 16 unlit).
constexpr uint32_t kInterfacePalette = 0, kLitPalette = 1;
Bytes interfacePaletteSet();
Bytes litPaletteSet();

struct Canvas {
    uint32_t width, height;
    std::vector<uint8_t> pixels; // palette indices, row by row
    Canvas(uint32_t w, uint32_t h, uint8_t fill = kClear)
        : width(w), height(h), pixels(size_t(w) * h, fill) {}
    void fill(int x, int y, int w, int h, uint8_t colour);
    void frame(int x, int y, int w, int h, uint8_t colour);
    // Capitals, digits and a few signs in 3 x 5 cells, 4 pixels apart; others show as a box.
    void text(int x, int y, const std::string& s, uint8_t colour);
    static int textWidth(const std::string& s) { return s.empty() ? 0 : int(s.size()) * 4 - 1; }
};

// A piece of the canvas: run-coded with index 0 clear, or plain.
PieceSource runCodedPiece(const Canvas& c, int32_t x = 0, int32_t y = 0, uint32_t level = 0);
PieceSource plainPiece(const Canvas& c, bool zeroClear, int32_t x = 0, int32_t y = 0, uint32_t level = 0);

// A map object's picture at every zoom: the canvas is drawn for zoom 5 (cells 32 pixels wide, image
// level 2) with its origin at canvas pixel (ox, oy); levels 0 and 1 enlarge it 4 and 2 times,
// levels 3 to 5 reduce it (a block keeps its first coloured pixel, so thin lines stay). A level
// given in `drawn` takes that picture, drawn for its own scale, instead.
struct DrawnLevel {
    uint32_t level;
    const Canvas* canvas;
    int ox, oy;
};
ImageSource levelledImage(const Canvas& c, int ox, int oy, uint32_t paletteNumber,
                          const std::vector<DrawnLevel>& drawn = {});

// A square texture at every level: level l keeps every 2^l-th texel of every 2^l-th row.
ImageSource reducedTexture(const Canvas& full, uint32_t paletteNumber);

// A texel (0..63 each way) of a terrain type's first plain ground tile, unlit: the index means the same
// colour in the interface palette as at the lit palette's unlit level.
uint8_t plainGroundTexel(int32_t type, int32_t x, int32_t y);

// A piece's palette indices row by row, -1 where it is clear (a shadow run shows as dark grey).
std::vector<int> piecePixels(const Bitmap& piece);

} // namespace kit
