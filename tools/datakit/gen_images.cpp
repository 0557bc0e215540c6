// The kit's palette sets and the drawing helpers the image generators share.
#include "datakit/gen_images.h"

#include "engine/palette.h"

#include <algorithm>

namespace kit {

namespace {
// 3 x 5 glyphs, one row of three bits per digit (top row first, leftmost pixel the high bit).
struct Glyph {
    char c;
    uint16_t rows[5];
};
// Lookup in Canvas::text folds small letters to capitals first, so only capitals are listed. In
// the row value 6, binary 110, the left and middle pixels are lit.
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {' ', {0, 0, 0, 0, 0}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {':', {0, 2, 0, 2, 0}},
    {'/', {1, 1, 2, 4, 4}}, {'+', {0, 2, 7, 2, 0}}, {'#', {5, 7, 5, 7, 5}},
};

// Nothing is masked here: each channel must already be 0..31, or its high bits spill into the
// neighbouring channel.
constexpr uint16_t rgb(int r, int g, int b) {
    return uint16_t(r << 10 | g << 5 | b);
}

// Multiplies before dividing, so integer rounding costs less than one step, and caps each channel
// at 31 because num may exceed den: 24 * 32 / 17 gives 45, which becomes 31.
uint16_t scaled(uint16_t c, int num, int den) {
    auto ch = [&](int shift) { return std::min(31, ((c >> shift) & 31) * num / den); };
    return rgb(ch(10), ch(5), ch(0));
}
// Brightness weighs red, green and blue 3 : 6 : 1, then is averaged with 16, so black becomes 8
// and white 23 and no result leaves that span.
uint16_t greyed(uint16_t c) {
    int y = (((c >> 10) & 31) * 3 + ((c >> 5) & 31) * 6 + (c & 31)) / 10;
    y = (y + 16) / 2; // greyed and faded toward mid-grey
    return rgb(y, y, y);
}
// Moves each channel a third of the way to 31, so 0 becomes 10 and 31 stays; it can't pass 31 and
// needs no cap.
uint16_t lighter(uint16_t c) {
    auto ch = [&](int shift) { return ((c >> shift) & 31) + (31 - ((c >> shift) & 31)) / 3; };
    return rgb(ch(10), ch(5), ch(0));
}

} // namespace

uint16_t kitColour555(uint8_t i) {
    static const uint16_t named[16] = {
        rgb(0, 0, 0),    rgb(31, 31, 31), rgb(24, 24, 24), rgb(16, 16, 16), rgb(8, 8, 8),   rgb(1, 1, 1),
        rgb(28, 4, 4),   rgb(4, 24, 6),   rgb(6, 10, 28),  rgb(30, 28, 6),  rgb(18, 11, 5), rgb(3, 5, 16),
        rgb(20, 12, 24), rgb(6, 22, 22),  rgb(31, 20, 8),  rgb(12, 20, 10),
    };
    if (i < 16) return named[i];
    if (i < 232) {
        int k = i - 16;
        // Undoes cube(): index 208 gives k = 192, steps 5, 2 and 0, and so channels 31, 12 and 0.
        return rgb((k / 36) * 31 / 5, (k / 6 % 6) * 31 / 5, (k % 6) * 31 / 5);
    }
    int g = (i - 232) * 31 / 23;
    return rgb(g, g, g);
}

Bytes interfacePaletteSet() {
    uint8_t map[kPaletteSlots];
    std::fill(std::begin(map), std::end(map), kNoPalette);
    // The values are the order of the 256-colour blocks filled below (offsets 0, 256 and 512), so
    // the two must change together.
    map[16] = 0;
    map[11] = 1;
    map[20] = 2;
    std::vector<uint16_t> colours(3 * 256);
    for (int i = 0; i < 256; ++i) {
        uint16_t c = kitColour555(uint8_t(i));
        colours[size_t(i)] = c;
        colours[256 + size_t(i)] = greyed(c);
        colours[512 + size_t(i)] = lighter(c);
    }
    return encodePaletteSet(map, colours);
}

Bytes litPaletteSet() {
    uint8_t map[kPaletteSlots];
    std::fill(std::begin(map), std::end(map), kNoPalette);
    std::vector<uint16_t> colours(32 * 256);
    // With level + 1 over 17, level 16 reproduces the colours exactly, level 0 leaves a
    // seventeenth and level 31 nearly doubles them up to the cap.
    for (int level = 0; level < 32; ++level) {
        map[level] = uint8_t(level);
        for (int i = 0; i < 256; ++i)
            colours[size_t(level) * 256 + size_t(i)] = scaled(kitColour555(uint8_t(i)), level + 1, 17);
    }
    return encodePaletteSet(map, colours);
}

// Clips to the canvas, so callers may pass rectangles partly or wholly outside it. The far edge is
// summed in 64 bits to keep x + w from overflowing, and a zero or negative size paints nothing.
void Canvas::fill(int x, int y, int w, int h, uint8_t colour) {
    for (int yy = std::max(y, 0); yy < std::min<int64_t>(int64_t(y) + h, height); ++yy)
        for (int xx = std::max(x, 0); xx < std::min<int64_t>(int64_t(x) + w, width); ++xx)
            pixels[size_t(yy) * width + size_t(xx)] = colour;
}

void Canvas::frame(int x, int y, int w, int h, uint8_t colour) {
    fill(x, y, w, 1, colour);
    fill(x, y + h - 1, w, 1, colour);
    fill(x, y, 1, h, colour);
    fill(x + w - 1, y, 1, h, colour);
}

void Canvas::text(int x, int y, const std::string& s, uint8_t colour) {
    for (char raw : s) {
        char ch = raw >= 'a' && raw <= 'z' ? char(raw - 32) : raw;
        const Glyph* g = nullptr;
        for (const Glyph& k : kGlyphs)
            if (k.c == ch) g = &k;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) {
                // A character without a glyph gets full top and bottom rows and only the outer
                // columns between them.
                bool on = g ? (g->rows[r] >> (2 - c)) & 1 : (r == 0 || r == 4 || c != 1);
                if (on) fill(x + c, y + r, 1, 1, colour);
            }
        // Three columns plus one blank; textWidth counts the same 4 per character, less the last
        // gap.
        x += 4;
    }
}

PieceSource runCodedPiece(const Canvas& c, int32_t x, int32_t y, uint32_t level) {
    PieceSource p;
    p.kind = 1, p.width = c.width, p.height = c.height, p.x = x, p.y = y, p.level = level;
    // Index 0 is left out of the runs, so black that must show has to be drawn with kBlack.
    p.data = encodeRuns(c.pixels.data(), c.width, c.height, kClear);
    return p;
}

PieceSource plainPiece(const Canvas& c, bool zeroClear, int32_t x, int32_t y, uint32_t level) {
    PieceSource p;
    p.kind = Bitmap::kPlain, p.width = c.width, p.height = c.height, p.x = x, p.y = y, p.level = level;
    // The pixels are stored whole either way; only this flag makes index 0 transparent.
    if (zeroClear) p.flags |= Bitmap::kTransparentZero;
    p.data = c.pixels;
    return p;
}

ImageSource reducedTexture(const Canvas& full, uint32_t paletteNumber) {
    ImageSource image;
    image.paletteNumber = paletteNumber;
    for (uint32_t level = 0; level < kLevels; ++level) {
        // Only the width is consulted, so the canvas must be square. From 64 texels, level 2 has
        // side 16 and its texel (3, 1) comes from (12, 4).
        const uint32_t side = full.width >> level;
        Canvas c(side, side);
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x)
                c.pixels[size_t(y) * side + x] = full.pixels[size_t(y << level) * full.width + (x << level)];
        image.frameIndex[level * 2] = level;
        image.frames.push_back({{}, {plainPiece(c, false, 0, 0, level)}});
    }
    return image;
}

ImageSource levelledImage(const Canvas& c, int ox, int oy, uint32_t paletteNumber,
                          const std::vector<DrawnLevel>& drawn) {
    ImageSource image;
    image.paletteNumber = paletteNumber;
    for (uint32_t level = 0; level < kLevels; ++level) {
        image.frameIndex[level * 2] = level;
        Canvas out(1, 1);
        int px, py;
        // A picture drawn for this level wins over scaling; if two entries name the same level,
        // the first is used.
        const auto own = std::find_if(drawn.begin(), drawn.end(),
                                      [level](const DrawnLevel& d) { return d.level == level; });
        if (own != drawn.end()) {
            out = *own->canvas;
            // The offset is the negated origin, which puts the origin pixel at the piece's zero
            // point whatever the scale.
            px = -own->ox, py = -own->oy;
        } else if (level <= 2) {
            const int k = 1 << (2 - level);
            out = Canvas(c.width * uint32_t(k), c.height * uint32_t(k));
            for (uint32_t y = 0; y < out.height; ++y)
                for (uint32_t x = 0; x < out.width; ++x)
                    out.pixels[size_t(y) * out.width + x] =
                        c.pixels[size_t(y / uint32_t(k)) * c.width + x / uint32_t(k)];
            px = -ox * k, py = -oy * k;
        } else {
            const uint32_t k = 1u << (level - 2);
            // Rounds up so a partial block at the right or bottom edge still gets a pixel: 33
            // columns halved give 17.
            out = Canvas(std::max(1u, (c.width + k - 1) / k), std::max(1u, (c.height + k - 1) / k));
            for (uint32_t y = 0; y < out.height; ++y)
                for (uint32_t x = 0; x < out.width; ++x) {
                    uint8_t v = kClear;
                    // Both loops stop at the first pixel that isn't clear, scanning the block row
                    // by row; a wholly clear block stays clear.
                    for (uint32_t j = 0; j < k && v == kClear; ++j)
                        for (uint32_t i = 0; i < k && v == kClear; ++i) {
                            const uint32_t sx = x * k + i, sy = y * k + j;
                            // Blocks at the edge can overhang the canvas after the rounding up, so
                            // samples outside it are skipped.
                            if (sx < c.width && sy < c.height) v = c.pixels[size_t(sy) * c.width + sx];
                        }
                    out.pixels[size_t(y) * out.width + x] = v;
                }
            px = -ox / int(k), py = -oy / int(k);
        }
        // Frames are appended in level order, which is what makes the frameIndex entry set above
        // point at the right one.
        image.frames.push_back({{}, {runCodedPiece(out, px, py, level)}});
    }
    return image;
}

namespace {
void writePaletteSets(Output& out) {
    out.addPackItem(kMainPack, "PALT0000.PAL", interfacePaletteSet());
    out.addPackItem(kMainPack, "PALT0001.PAL", litPaletteSet());
}
} // namespace

KIT_GENERATOR("palette sets", writePaletteSets);

} // namespace kit
