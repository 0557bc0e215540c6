// Glyph image sets of the ten fonts, drawn from a 5 x 7 bitmap font of our own (two more rows for
// descenders) scaled to each font's height. Ink is a tint-blend run (the text colour); layer 2 is a
// shadow one pixel down and right, in shade table 0, drawn only with drawing style above 0.
#include "datakit/gen_fonts.h"

#include "engine/font.h"
#include "engine/image_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {
namespace {

constexpr int kBaseRows = 9; // 7 above and on the baseline, 2 below
constexpr int kCapRows = 7;
constexpr double kNarrowing = 0.8;

// Codes 32..126, one row per value, bit 4 the leftmost of five columns; rows 7 and 8 are below the
// baseline and default to empty.
const uint8_t kBaseGlyphs[95][kBaseRows] = {
    {0, 0, 0, 0, 0, 0, 0},                                  // space
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04},             // !
    {0x0A, 0x0A, 0, 0, 0, 0, 0},                            // "
    {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A},             // #
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04},             // $
    {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03},             // %
    {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D},             // &
    {0x04, 0x04, 0, 0, 0, 0, 0},                            // '
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},             // (
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08},             // )
    {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00},             // *
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00},             // +
    {0, 0, 0, 0, 0, 0x04, 0x04, 0x08},                      // ,
    {0, 0, 0, 0x1F, 0, 0, 0},                               // -
    {0, 0, 0, 0, 0, 0x0C, 0x0C},                            // .
    {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00},             // /
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},             // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},             // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},             // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},             // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},             // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},             // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},             // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},             // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},             // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},             // 9
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},             // :
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08},             // ;
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02},             // <
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00},             // =
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08},             // >
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},             // ?
    {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E},             // @
    {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11},             // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},             // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},             // C
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},             // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},             // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},             // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},             // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},             // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},             // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},             // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},             // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},             // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},             // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},             // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},             // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},             // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},             // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},             // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},             // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},             // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},             // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},             // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},             // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},             // X
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04},             // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},             // Z
    {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E},             // [
    {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00},             // backslash
    {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E},             // ]
    {0x04, 0x0A, 0x11, 0, 0, 0, 0},                         // ^
    {0, 0, 0, 0, 0, 0, 0x1F},                               // _
    {0x08, 0x04, 0, 0, 0, 0, 0},                            // `
    {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F},             // a
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E},             // b
    {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E},             // c
    {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F},             // d
    {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E},             // e
    {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08},             // f
    {0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x11, 0x0E}, // g
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11},             // h
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E},             // i
    {0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, // j
    {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12},             // k
    {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},             // l
    {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11},             // m
    {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11},             // n
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E},             // o
    {0x00, 0x00, 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, // p
    {0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x01}, // q
    {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10},             // r
    {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E},             // s
    {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06},             // t
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D},             // u
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04},             // v
    {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A},             // w
    {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11},             // x
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x11, 0x0E}, // y
    {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F},             // z
    {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02},             // {
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},             // |
    {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08},             // }
    {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00},             // ~
};

// Latin-1 192..255: the base letter and its mark (g grave, a acute, c circumflex, t tilde,
// d diaeresis, r ring, n none).
const char kLatinBase[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPBaaaaaaaceeeeiiiidnooooo/ouuuuypy";
const char kLatinMark[] = "gactdrnngacdgacdntgactdnngacdann"
                          "gactdrnngacdgacdntgactdnngacdand";
static_assert(sizeof kLatinBase == 65 && sizeof kLatinMark == 65);

uint8_t markRow(char mark) {
    switch (mark) {
    case 'g':
        return 0x08;
    case 'a':
        return 0x02;
    case 'c':
        return 0x0E;
    case 't':
        return 0x0D;
    case 'd':
        return 0x0A;
    case 'r':
        return 0x04;
    default:
        return 0;
    }
}

// The 5 x 9 rows of a code; empty for codes without a drawing.
void baseRows(int code, uint8_t rows[kBaseRows]) {
    std::memset(rows, 0, kBaseRows);
    if (code >= 32 && code <= 126) {
        std::memcpy(rows, kBaseGlyphs[code - 32], kBaseRows);
    } else if (code >= 192) {
        char base = kLatinBase[code - 192];
        baseRows(uint8_t(base), rows);
        uint8_t mark = markRow(kLatinMark[code - 192]);
        if (!mark) return;
        if (base >= 'A' && base <= 'Z') {
            // Capitals give up their third row to make room for the mark.
            for (int r = 2; r > 0; --r)
                rows[r] = rows[r - 1];
        }
        rows[0] = mark;
    }
}

// Ink columns [first, last] of the rows; first > last when blank.
void inkColumns(const uint8_t rows[kBaseRows], int* first, int* last) {
    uint8_t all = 0;
    for (int r = 0; r < kBaseRows; ++r)
        all |= rows[r];
    *first = 5, *last = -1;
    for (int c = 0; c < 5; ++c)
        if (all & (0x10 >> c)) *first = std::min(*first, c), *last = std::max(*last, c);
}

// The piece of a glyph at a font's height: coverage of each target pixel by the scaled base
// glyph, hard-edged for small fonts and smoothed for large ones.
struct Raster {
    uint32_t width = 1, height = 1;
    std::vector<uint8_t> cells;
};
Raster rasterise(const uint8_t rows[kBaseRows], int first, int last, int32_t height, uint32_t inkWidth) {
    Raster out;
    double scale = double(height) / kCapRows;
    uint32_t below = uint32_t(std::lround(2 * scale));
    out.width = std::max<uint32_t>(inkWidth, 1);
    out.height = uint32_t(height) + below;
    out.cells.assign(size_t(out.width) * out.height, 0);
    if (first > last) return out;
    double sx = double(last - first + 1) / inkWidth, sy = 1.0 / scale;
    bool smooth = height >= 20;
    const int samples = 4;
    for (uint32_t y = 0; y < out.height; ++y)
        for (uint32_t x = 0; x < out.width; ++x) {
            if (!smooth) {
                // Centre sampling keeps every base row and column at least one pixel thick. A font
                // shorter than the base gives up the rows under the top one, never the middle row
                // that holds the bars of -, +, H and e.
                int bx = first + int((x + 0.5) * sx), by = int((y + 0.5) * sy);
                if (height < kCapRows) by = y == 0 ? 0 : int(y) + (kCapRows - height);
                bool ink = by < kBaseRows && bx <= last && (rows[by] & (0x10 >> bx));
                out.cells[size_t(y) * out.width + x] = ink ? 255 : 0;
                continue;
            }
            int hits = 0;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    int bx = first + int((x + (i + 0.5) / samples) * sx);
                    int by = int((y + (j + 0.5) / samples) * sy);
                    if (by < kBaseRows && bx <= last && (rows[by] & (0x10 >> bx))) ++hits;
                }
            out.cells[size_t(y) * out.width + x] = uint8_t(hits * 255 / (samples * samples));
        }
    return out;
}

std::vector<uint8_t> shadowOf(const Raster& r) {
    std::vector<uint8_t> s(r.cells.size(), 0);
    for (uint32_t y = 1; y < r.height; ++y)
        for (uint32_t x = 1; x < r.width; ++x)
            if (r.cells[size_t(y - 1) * r.width + x - 1] && !r.cells[size_t(y) * r.width + x])
                s[size_t(y) * r.width + x] = 255;
    return s;
}

} // namespace

Bytes glyphImageSet(int fontNumber) {
    const FontConstants& k = kFontConstants[fontNumber - 1];
    double scale = double(k.height) / kCapRows;
    std::vector<ImageSource> images;
    for (int code = 32; code < 256; ++code) {
        uint8_t rows[kBaseRows];
        baseRows(code, rows);
        int first, last;
        inkColumns(rows, &first, &last);
        uint32_t inkWidth;
        if (fontNumber == 7) {
            // The font's own widths leave one column of the advance free.
            inkWidth = uint32_t(std::max(kFont7Widths[code - 32] - 1, 1));
        } else if (first > last) {
            inkWidth = uint32_t(std::max<long>(std::lround(2 * scale), 1)); // space and blanks
        } else {
            // Narrower than tall, as printed figures are: at the full scale a 5-column digit of the
            // book's font took 8 of its 8 rows' width. Every column keeps a pixel: the smallest
            // font dropped the middle one, and with it the stems of T, + and 1.
            const int columns = last - first + 1;
            inkWidth = uint32_t(std::max<long>(std::lround(columns * scale * kNarrowing), columns));
        }
        Raster r = rasterise(rows, first, last, k.height, inkWidth);
        if (fontNumber == 7) r.width = uint32_t(std::max<int>(kFont7Widths[code - 32], 1));
        // A font without spacing keeps a free column in each glyph.
        if (k.spacing == 0 && first <= last) r.width = inkWidth + 1;
        if (r.cells.size() != size_t(r.width) * r.height) {
            // Widened by the table: keep the drawn columns at the left.
            Raster wide = r;
            wide.cells.assign(size_t(r.width) * r.height, 0);
            uint32_t old = inkWidth;
            for (uint32_t y = 0; y < r.height; ++y)
                for (uint32_t x = 0; x < std::min(old, r.width); ++x)
                    wide.cells[size_t(y) * r.width + x] = r.cells[size_t(y) * old + x];
            r = wide;
        }
        ImageSource image;
        image.layers = 3;
        for (uint32_t level = 0; level < kLevels; ++level)
            image.frameIndex[level * 2] = 0, image.frameIndex[level * 2 + 1] = 1;
        for (bool shadow : {false, true}) {
            PieceSource piece;
            piece.flags = 0; // no palette: blend and shade runs only
            piece.width = r.width, piece.height = r.height;
            piece.y = -(k.height - 1);
            std::vector<uint8_t> cells = shadow ? shadowOf(r) : r.cells;
            piece.data = encodeGlyphRuns(cells.data(), r.width, r.height, shadow);
            image.frames.push_back({{}, {piece}});
        }
        images.push_back(std::move(image));
    }
    return encodeImageSet(images);
}

Bytes smallFonFile() {
    // Three 12 x 12 glyphs (a frame, a cross, a full block) with no code table.
    Bytes f(kFonHeaderSize, 0);
    uint32_t none = kFonNoCodeTable;
    std::memcpy(&f[kFonCountOffset], &none, 4);
    for (int g = 0; g < 3; ++g)
        for (int y = 0; y < 12; ++y) {
            uint16_t row = 0;
            for (int x = 0; x < 12; ++x) {
                bool ink = g == 0   ? (x == 0 || y == 0 || x == 11 || y == 11)
                           : g == 1 ? (x == y || x == 11 - y)
                                    : true;
                if (ink) row |= uint16_t(0x8000 >> x);
            }
            f.push_back(uint8_t(row >> 8));
            f.push_back(uint8_t(row));
        }
    return f;
}

namespace {
void writeFonts(Output& out) {
    for (int n = 1; n <= kFontCount; ++n)
        out.addPackItem(kMainPack, kFontConstants[n - 1].glyphSet, glyphImageSet(n));
}
} // namespace

KIT_GENERATOR("fonts", writeFonts);

} // namespace kit
