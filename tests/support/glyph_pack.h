// Block glyphs for every font: each glyph is a solid block of ink as tall as its font, so widths
// and placements can be read off a drawn bitmap. Written as a pack so fonts load as in the game.
#pragma once
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/pack_archive.h"
#include "platform/files.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Ink columns of a glyph; 'j' is drawn one column to the left of the pen.
inline uint32_t blockGlyphWidth(int code) {
    switch (code) {
    case '1':
        return 3;
    case 'i':
        return 2;
    case 'W':
        return 6;
    case 'Z':
        return 5;
    default:
        return 4;
    }
}

inline std::vector<uint8_t> blockGlyphSet(int32_t height) {
    std::vector<ImageSource> images;
    for (int code = 32; code < 256; ++code) {
        uint32_t w = blockGlyphWidth(code);
        std::vector<uint8_t> cells(size_t(w) * uint32_t(height), 255);
        PieceSource piece;
        piece.flags = 0;
        piece.width = w, piece.height = uint32_t(height);
        piece.x = code == 'j' ? -1 : 0;
        piece.y = -(height - 1);
        piece.data = encodeGlyphRuns(cells.data(), w, uint32_t(height), false);
        ImageSource image;
        image.frames.push_back({{}, {piece}});
        images.push_back(image);
    }
    return encodeImageSet(images);
}

// A pack with the block glyph sets of every font: u32 count, {hash A, offset after the directory,
// size} per item, then the items.
inline std::vector<uint8_t> buildGlyphPack() {
    std::vector<uint8_t> directory, items;
    auto put32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(uint8_t(x >> (8 * i)));
    };
    put32(directory, kFontCount);
    for (const FontConstants& k : kFontConstants) {
        auto set = blockGlyphSet(k.height);
        put32(directory, packNameHashA(k.glyphSet));
        put32(directory, uint32_t(items.size()));
        put32(directory, uint32_t(set.size()));
        items.insert(items.end(), set.begin(), set.end());
    }
    directory.insert(directory.end(), items.begin(), items.end());
    return directory;
}

// Puts the glyph pack into the data folder, where the engine's start-up finds it.
inline void placeGlyphPack() {
    static const std::vector<uint8_t> pack = buildGlyphPack();
    ASSERT_TRUE(plat::makeDir("data"));
    ASSERT_TRUE(plat::writeFile("data\\glyphs.pk2", pack.data(), pack.size()));
}
