// Small image and palette files for drawing tests, made with the kit's own writers.
#pragma once
#include "engine/image_set.h"
#include "engine/palette.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// One run-coded row: the codes get their length prefix (which counts itself and the codes).
inline std::vector<uint8_t> runRow(std::initializer_list<uint8_t> codes) {
    std::vector<uint8_t> row{uint8_t(codes.size() + 1)};
    row.insert(row.end(), codes);
    return row;
}
inline std::vector<uint8_t> runPiece(std::initializer_list<std::vector<uint8_t>> rows) {
    std::vector<uint8_t> out;
    for (auto& r : rows)
        out.insert(out.end(), r.begin(), r.end());
    out.push_back(0xC0);
    return out;
}

inline PieceSource runCodedPiece(uint32_t w, uint32_t h, std::vector<uint8_t> data, int32_t x = 0,
                                 int32_t y = 0, uint32_t level = 0) {
    PieceSource p;
    p.kind = 1, p.width = w, p.height = h, p.data = std::move(data), p.x = x, p.y = y, p.level = level;
    return p;
}
inline PieceSource plainPiece(uint32_t w, uint32_t h, std::vector<uint8_t> indices, bool zeroClear = false,
                              int32_t x = 0, int32_t y = 0, uint32_t level = 0) {
    PieceSource p;
    p.kind = Bitmap::kPlain, p.width = w, p.height = h, p.data = std::move(indices), p.x = x, p.y = y;
    p.level = level;
    if (zeroClear) p.flags |= Bitmap::kTransparentZero;
    return p;
}
// An image of one layer whose every level uses frame 0.
inline ImageSource singleFrameImage(std::vector<PieceSource> pieces, std::vector<uint8_t> order = {}) {
    ImageSource image;
    image.frames.push_back({std::move(order), std::move(pieces)});
    return image;
}

inline std::unique_ptr<ImageSet> parseOrFail(const std::vector<uint8_t>& bytes) {
    std::string why;
    auto set = parseImageSet(bytes.data(), bytes.size(), &why);
    if (!set) ADD_FAILURE() << "refused: " << why;
    return set;
}

// Palette 0 gives index i the RGB555 colour i, palette 1 the colour 0x7C00 | i; every slot maps
// to palette 0 except slot 20, which maps to palette 1.
inline std::vector<uint8_t> testPaletteFile() {
    uint8_t map[kPaletteSlots];
    for (auto& m : map)
        m = 0;
    map[20] = 1;
    std::vector<uint16_t> colours(512);
    for (int i = 0; i < 256; ++i)
        colours[size_t(i)] = uint16_t(i), colours[256 + size_t(i)] = uint16_t(0x7C00 | i);
    return encodePaletteSet(map, colours);
}
inline std::unique_ptr<PaletteSet> testPalette() {
    auto bytes = testPaletteFile();
    return parsePaletteSet(bytes.data(), bytes.size(), nullptr);
}
