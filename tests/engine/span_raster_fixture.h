// A test texture for the rasterisers: one plain 8-bit piece per level, texel = column + 1 +
// 64 x (row & 1), and 32 palettes whose colour t of palette p is t + 100 p (8-bit mode).
#pragma once
#include "engine/image_set.h"
#include "engine/palette.h"

// The image keeps a pointer to the palettes member, so the object has to stay where it was built
// for as long as the image is in use.
struct RasterTexture {
    ImageRecord image;
    PaletteSet palettes;

    RasterTexture() {
        palettes.count = 32;
        palettes.convertedPalettized = true;
        // Slots from 32 on use palette 0, since colors8 has room for 32 palettes only.
        for (size_t i = 0; i < kPaletteSlots; ++i)
            palettes.indexMap[i] = uint8_t(i < 32 ? i : 0);
        // Colours wrap at 256: colour 10 of palette 3 is 310, stored as 54.
        palettes.colors8.resize(32 * 256);
        for (int p = 0; p < 32; ++p)
            for (int t = 0; t < 256; ++t)
                palettes.colors8[p * 256 + t] = uint8_t(t + 100 * p);
        image.paletteSet = &palettes;
        for (uint32_t level = 0; level < kLevels; ++level) {
            image.frameIndex[level * 2] = level;
            ImageFrame frame;
            Bitmap piece{};
            uint32_t side = 64 >> level;
            piece.init(Bitmap::kPlain, side, side, true);
            piece.level = level;
            // The added 1 keeps texels above 0; the largest, column 63 of an odd row, is 63 + 64 +
            // 1 = 128.
            for (uint32_t y = 0; y < side; ++y)
                for (uint32_t x = 0; x < side; ++x)
                    piece.pixels[y * side + x] = uint8_t(x + 64 * (y & 1) + 1);
            frame.pieces.push_back(piece);
            image.frames.push_back(std::move(frame));
        }
        image.frameCount = kLevels;
    }
    ~RasterTexture() {
        for (ImageFrame& frame : image.frames)
            for (Bitmap& piece : frame.pieces)
                piece.freePixels();
    }
    // A copied image would still point at the original's palettes.
    RasterTexture(const RasterTexture&) = delete;
    RasterTexture& operator=(const RasterTexture&) = delete;
};
