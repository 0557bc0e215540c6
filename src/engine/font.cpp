/*
 * Builds fonts for the resource cache, measures single characters, and finds and draws double-byte
 * glyphs. Font::load turns a name hash into a font number, which selects the row of kFontConstants
 * that supplies the metrics, the glyph image set and the double-byte size. Fonts of the same
 * double-byte size point into one table in g_fon, which is counted by users and dropped when the
 * last of them is freed. Width measuring depends on both glyph sources, so load computes its
 * derived widths after they are in place. encodeGlyphRuns stands apart and turns coverage cells
 * into run-coded pieces.
 */
#include "engine/font.h"

#include "engine/draw_clip.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/markup.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

// The last number of each row, the double-byte size, must be one of the sizes in g_fon; with
// another size the font would get no double-byte glyphs.
const FontConstants kFontConstants[kFontCount] = {
    {"copp6.imb", 6, 1, 1, 4, 1, 1, 12, false},   {"copp8.imb", 8, 2, 2, 5, 1, 1, 12, false},
    {"copp14.imb", 14, 2, 1, 5, 2, 2, 16, false}, {"copp24.imb", 24, 2, 2, 7, 2, 3, 24, false},
    {"copp10.imb", 10, 2, 2, 6, 1, 1, 12, false}, {"copp12.imb", 12, 2, 0, 5, 1, 1, 12, false},
    {"scri11.imb", 11, 0, 1, 8, 1, 1, 12, false}, {"fran13.imb", 13, 2, 2, 8, 1, 1, 16, false},
    {"haet46.imb", 46, 0, 3, 15, 3, 4, 48, true}, {"htra46.imb", 46, 0, 3, 15, 3, 4, 48, true},
};

// Rows of 32 glyphs from codes 32, 64, ..., 224.
// clang-format off
const int8_t kFont7Widths[224] = {
    // 32
    0, 3, 4, 9, 6, 10, 11, 2, 2, 7, 6, 8, 3, 5, 3, 7,
    8, 4, 7, 6, 7, 7, 7, 5, 7, 7, 4, 4, 8, 9, 8, 7,
    // 64
    12, 9, 11, 9, 13, 11, 9, 10, 11, 6, 8, 9, 10, 15, 12, 10,
    11, 10, 10, 9, 9, 13, 11, 16, 8, 9, 10, 4, 5, 6, 6, 10,
    // 96
    2, 8, 7, 7, 8, 6, 6, 8, 7, 4, 4, 8, 4, 10, 8, 7,
    8, 7, 6, 7, 5, 8, 9, 13, 9, 7, 8, 4, 2, 5, 9, 1,
    // 128
    0, 0, 2, 0, 5, 13, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0,
    0, 3, 3, 5, 5, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0,
    // 160
    0, 4, 0, 9, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7,
    // 192
    12, 12, 12, 0, 12, 0, 0, 9, 11, 11, 11, 11, 7, 7, 7, 7,
    0, 12, 11, 11, 11, 0, 11, 0, 0, 13, 13, 13, 13, 0, 0, 10,
    // 224
    7, 7, 7, 0, 7, 0, 0, 6, 6, 6, 6, 6, 5, 5, 5, 5,
    0, 8, 6, 6, 6, 0, 6, 0, 0, 8, 8, 8, 8, 0, 0, 0,
};
// clang-format on
int8_t g_font7Widths[224];
uint8_t g_numberChars[256];

namespace {

// One shared double-byte table per glyph size.
struct SharedFon {
    int32_t size;
    int users = 0;
    DoubleByteTable table;
    bool present = false;
};
SharedFon g_fon[] = {{12, 0, {}, false}, {16, 0, {}, false}, {24, 0, {}, false}, {48, 0, {}, false}};

SharedFon* sharedOf(int32_t size) {
    for (SharedFon& s : g_fon)
        if (s.size == size) return &s;
    return nullptr;
}

// Set once the font 7 widths have been copied, so that later loads do not undo a change made to
// them.
bool g_font7Ready = false;

void markNumberChars() {
    std::memset(g_numberChars, 0, sizeof g_numberChars);
    for (const char* p = "0123456789 -.$,"; *p; ++p)
        g_numberChars[uint8_t(*p)] = 1;
}

// A hash cannot be turned back into a name, so the candidates font0.dat to font10.dat are built
// and compared under both pack hashes. A result of 0 or -1 makes load return a font without
// metrics or glyphs.
int32_t fontNumberOf(uint32_t hash) {
    int32_t number = -1;
    std::string digits;
    for (int n = 0; n <= kFontCount; ++n) {
        std::string name = formatMessage("font%1.dat", formatNumber(digits, 1, n, 20, false).c_str());
        if (hash == packNameHashA(name) || hash == packNameHashB(name)) number = n;
    }
    return number;
}

// The font receives raw pointers into the shared vectors, so the table must not change while it
// has users. When the file could not be used, present stays false and the next font of that size
// tries to read it again.
void acquireDoubleByteTable(Font* font) {
    SharedFon* shared = sharedOf(font->doubleByteSize);
    if (!shared) return;
    if (!shared->present) {
        // A missing or refused file leaves the size without double-byte glyphs.
        auto bytes = plat::readWholeFile(fonFileName(shared->size));
        if (bytes && parseFonFile(bytes->data(), bytes->size(), &shared->table)) shared->present = true;
    }
    // Counted even when the file is missing, because the release counts down without looking at
    // present.
    ++shared->users;
    if (!shared->present) return;
    font->doubleByteGlyphs = shared->table.glyphs.data();
    font->doubleByteGlyphBytes = shared->table.glyphs.size();
    // Without a code table doubleByteCodes stays null, which makes doubleByteGlyph compute the
    // position directly.
    if (shared->table.hasCodes) {
        font->doubleByteCodes = shared->table.codes.data();
        font->doubleByteCount = uint32_t(shared->table.codes.size());
    }
}

void releaseDoubleByteTable(const Font* font) {
    SharedFon* shared = sharedOf(font->doubleByteSize);
    if (!shared || shared->users == 0) return;
    // The last user takes the storage with it, so any glyph pointer taken from a font of this size
    // is dead from here on.
    if (--shared->users == 0) {
        shared->table = DoubleByteTable{};
        shared->present = false;
    }
}

void* constructFont(uint32_t hash) {
    return Font::load(hash);
}
void destroyFont(void* object) {
    Font::free(static_cast<Font*>(object));
}

// Reads little-endian byte by byte, so p needs no alignment.
uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

bool parseFonFile(const uint8_t* data, size_t size, DoubleByteTable* out) {
    *out = DoubleByteTable{};
    if (!data || size < kFonHeaderSize) return false;
    uint32_t count = readU32(data + kFonCountOffset);
    size_t at = kFonHeaderSize;
    if (count != kFonNoCodeTable) {
        // The 64-bit product cannot overflow for a huge count. With 100 bytes in the file 8 are
        // left after the header, so 4 codes fit and 5 are refused.
        if (uint64_t(count) * 2 > size - at) return false;
        out->hasCodes = true;
        out->codes.resize(count);
        for (uint32_t i = 0; i < count; ++i, at += 2)
            out->codes[i] = uint16_t(data[at] | data[at + 1] << 8);
    }
    // Whatever follows the codes, or the header when there are none, is glyph data.
    out->glyphs.assign(data + at, data + size);
    return true;
}

std::string_view fonFileName(int32_t size) {
    switch (size) {
    case 12:
        return "data\\font12.fon";
    case 16:
        return "data\\font16.fon";
    case 24:
        return "data\\font24.fon";
    case 48:
        return "data\\font48.fon";
    default:
        return {};
    }
}

int fonUserCount(int32_t size) {
    const SharedFon* s = sharedOf(size);
    return s ? s->users : 0;
}

Font* Font::load(uint32_t nameHash) {
    markNumberChars();
    if (!g_font7Ready) {
        std::memcpy(g_font7Widths, kFont7Widths, sizeof g_font7Widths);
        g_font7Ready = true;
    }
    // Widens the T from 9 to 13. It stands outside the one-time copy, so a load after a language
    // change still applies it.
    if (g_languageStyle == 1) g_font7Widths['T' - 32] = 13;

    // Owned here until built: a fatal stop while reading throws in tests.
    std::unique_ptr<Font> font = std::make_unique<Font>();
    font->number = fontNumberOf(nameHash);
    pushPackPosition();
    if (font->number >= 1 && font->number <= kFontCount) {
        const FontConstants& k = kFontConstants[font->number - 1];
        font->height = k.height, font->descent = k.descent, font->spacing = k.spacing;
        font->lineGap = k.lineGap, font->underlineOffset = k.underlineOffset;
        font->underlineRows = k.underlineRows, font->doubleByteSize = k.doubleByteSize;
        font->capitalsOnly = k.capitalsOnly;
        font->glyphs = loadImageSet(k.glyphSet);
        acquireDoubleByteTable(font.get());
    }
    // This has to follow the loading of the glyphs, or the widths would be 0. If number mode is
    // on, charWidth raises its result to digitWidth, which here is the maximum so far, so the
    // outcome is the same.
    for (const char* p = "0123456789.$-, "; *p; ++p)
        font->digitWidth = std::max(font->digitWidth, charWidth(font.get(), uint8_t(*p), 0));
    font->ellipsisWidth = 3 * charWidth(font.get(), '.', 0);
    popPackPosition();
    return font.release();
}

void Font::free(Font* font) {
    if (!font) return;
    if (font->glyphs) releaseResource(font->glyphs);
    releaseDoubleByteTable(font);
    delete font;
}

// A font with capitals only folds small and accented Latin-1 letters to the plain capital first:
// code 233 becomes E, 69, and so index 37.
int32_t Font::glyphIndex(const Font* font, uint8_t c) {
    if (font->capitalsOnly) {
        auto in = [c](int lo, int hi) { return c >= lo && c <= hi; };
        if (in(217, 220) || in(249, 252))
            c = 'U';
        else if (in(210, 214) || in(242, 246))
            c = 'O';
        else if (in(204, 207) || in(236, 239))
            c = 'I';
        else if (in(200, 203) || in(232, 235))
            c = 'E';
        else if (in(192, 197) || in(224, 229))
            c = 'A';
        else if (c == 221 || c == 253 || c == 255)
            c = 'Y';
        else if (c == 209 || c == 241)
            c = 'N';
        else if (c == 199 || c == 231)
            c = 'C';
        else if (in('a', 'z'))
            c = uint8_t(c - 'a' + 'A');
    }
    int32_t index = int32_t(c) - 32;
    uint32_t count = font->glyphs ? font->glyphs->imageCount : 0;
    // A code without an image falls back to index 0. That is also the answer for an empty set, so
    // callers must check that there are images before using it.
    return index < 0 || uint32_t(index) >= count ? 0 : index;
}

int32_t fontCharWidth(const Font* font, uint8_t c, uint8_t previous, bool numberMode) {
    switch (c) {
    case '[':
    case ']':
    case '{':
    case '}':
    case '|':
        return 0;
    default:
        break;
    }
    if (c < 32) return 0;
    bool doubleBytes = usesDoubleBytes(font);
    // A space is as wide as the digit 1, except after a high byte in a double-byte font, where it
    // takes a single pixel.
    if (c == ' ') {
        if (previous >= 128 && doubleBytes) return 1;
        c = '1';
    }
    // Each byte of a pair counts for half the glyph, so a 12-pixel character measures 6 + 6.
    if (c >= 128 && doubleBytes) return font->doubleByteSize / 2;
    int32_t w = 0;
    if (font->number == 7) {
        w = g_font7Widths[c - 32] + font->spacing;
    } else if (font->glyphs && font->glyphs->imageCount > 0) {
        const ImageRecord& image = font->glyphs->images[size_t(Font::glyphIndex(font, c))];
        // A piece that starts left of the origin loses that part of its width: width 10 at x -2
        // advances 8. A positive x adds nothing.
        if (const Bitmap* piece = pieceAt(&image, 0, 0, 0)) w = int32_t(piece->width) + std::min(piece->x, 0);
        w += font->spacing;
    }
    // In number mode all number characters share at least the widest one's width, so columns of
    // figures line up.
    if (numberMode && g_numberChars[c]) w = std::max(w, font->digitWidth);
    return w;
}

int32_t Font::charWidth(const Font* font, uint8_t c, uint8_t previous) {
    return fontCharWidth(font, c, previous, currentTextStyle().numberMode != 0);
}

int64_t Font::doubleByteGlyph(const Font* font, const uint8_t* chars, int32_t size) {
    uint8_t first = chars[0], second = chars[1];
    // Both bytes must lie in 161..254, a grid of 94 x 94; any other pair is given the first glyph.
    if (first < 161 || first > 254 || second < 161 || second > 254) return 0;
    int64_t glyph;
    if (!font->doubleByteCodes) {
        // Bytes 176 and 161 give 15 * 94 + 0 = 1410. At size 12 a glyph takes 2 * 12 = 24 bytes,
        // so its offset is 33840.
        glyph = int64_t(first - 161) * 94 + (second - 161);
    } else {
        uint16_t code = uint16_t(first | second << 8);
        const uint16_t* end = font->doubleByteCodes + font->doubleByteCount;
        // The binary search needs the file's codes in ascending order as 16-bit values with the
        // second byte on top; parseFonFile does not sort them.
        const uint16_t* at = std::lower_bound(font->doubleByteCodes, end, code);
        if (at == end || *at != code) return kNoGlyph;
        glyph = at - font->doubleByteCodes;
    }
    return glyph * ((size + 7) / 8) * size;
}

void Font::drawDoubleByteGlyph(const uint8_t* bits, int32_t size, Bitmap* bitmap, int32_t x, int32_t y,
                               bool useClip, int32_t clipLeft, int32_t clipTop, int32_t clipRight,
                               int32_t clipBottom, uint32_t drawFlag, uint32_t colour) {
    if (!bits || size < 1) return;
    ClipBox box = intersect(xywhBox(x, y, size, size), boxOf(*bitmap));
    if (useClip) box = intersect(box, ClipBox{clipLeft, clipTop, clipRight, clipBottom});
    if (g_clipToDrawRect) box = intersect(box, boxOf(g_drawRect));
    if (box.empty()) return;
    // Comes before the drawFlag test, so a glyph that would not be drawn still grows the bounds.
    if (g_boundsOnlyMode) {
        growDrawRect(int32_t(box.left), int32_t(box.top), int32_t(box.right), int32_t(box.bottom));
        return;
    }
    if (!(drawFlag & 1) || !bitmap->pixels) return;
    const int64_t rowBytes = (size + 7) / 8;
    byDepth(*bitmap, [&](auto tag) {
        using P = decltype(tag);
        for (int64_t ty = box.top; ty <= box.bottom; ++ty) {
            // Rows and columns are counted from the unclipped corner, so a glyph cut at the left
            // or top starts in the middle of its bits.
            const uint8_t* row = bits + (ty - y) * rowBytes;
            P* out = pixelRow<P>(*bitmap, ty);
            for (int64_t tx = box.left; tx <= box.right; ++tx) {
                int64_t c = tx - x;
                // The highest bit is the leftmost pixel: column 9 is tested in byte 1 with mask
                // 0x40.
                if (row[c >> 3] & (0x80 >> (c & 7))) out[tx] = P(colour);
            }
        }
    });
}

// Each row is written as its length, its runs and a 0, and a single 0xC0 ends the piece. The cells
// 0, 0, 255 without shade become 05 C2 A1 00 00: the length, two blanks, one inked cell with
// weight 0, and the row's end.
std::vector<uint8_t> encodeGlyphRuns(const uint8_t* cells, uint32_t w, uint32_t h, bool shade) {
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = cells + size_t(y) * w;
        std::vector<uint8_t> codes;
        for (uint32_t x = 0; x < w;) {
            uint32_t n = 0;
            if (row[x] == 0) {
                // The count has six bits here, five for tint runs and three for shade runs, so a
                // longer run is split into several codes.
                while (x + n < w && row[x + n] == 0 && n < 63)
                    ++n;
                codes.push_back(uint8_t(0xC0 | n));
            } else if (shade) {
                while (x + n < w && row[x + n] != 0 && n < 7)
                    ++n;
                codes.push_back(uint8_t(0x80 | n));
            } else {
                while (x + n < w && row[x + n] != 0 && n < 31)
                    ++n;
                codes.push_back(uint8_t(0xA0 | n));
                // Weight 0 is the tint itself; a weight a mixes in a / 256 of it.
                for (uint32_t k = 0; k < n; ++k)
                    codes.push_back(row[x + k] == 255 ? 0 : row[x + k]);
            }
            x += n;
        }
        codes.push_back(0);
        size_t len = codes.size() + 1;
        // The length includes its own bytes, hence the extra one for the two-byte form: 127 code
        // bytes give 129, written 80 81. A row must stay below 0x4000 bytes, or its first byte
        // would reach the 0xC0 that ends the piece.
        if (len < 0x80) {
            out.push_back(uint8_t(len));
        } else {
            ++len;
            out.push_back(uint8_t(0x80 | (len >> 8)));
            out.push_back(uint8_t(len));
        }
        out.insert(out.end(), codes.begin(), codes.end());
    }
    out.push_back(0xC0);
    return out;
}

void installFontResourceLoader() {
    g_resourceLoaders[kResourceFont] = {constructFont, destroyFont, nullptr};
}

// Fonts still loaded keep pointers into the tables cleared here, so none of them may be used
// afterwards.
void resetFontState() {
    for (SharedFon& s : g_fon) {
        s.users = 0;
        s.table = DoubleByteTable{};
        s.present = false;
    }
    std::memcpy(g_font7Widths, kFont7Widths, sizeof g_font7Widths);
    g_font7Ready = true;
    markNumberChars();
}
