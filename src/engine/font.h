// The ten fixed fonts: a glyph image set per font for single-byte characters and, per glyph size,
// a shared file of 1-bit square glyphs for double-byte characters. Layout is in markup.h.
#pragma once
#include "engine/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct ImageSet;

struct Font {
    int32_t number = 0; // 1..10; -1 when the name matched no font
    int32_t descent = 0;
    int32_t height = 0;
    int32_t spacing = 0;
    int32_t lineGap = 0;
    int32_t ellipsisWidth = 0;
    int32_t underlineOffset = 0;
    int32_t underlineRows = 0;
    uint32_t measureOnly = 0;
    int32_t lines = 0;  // last measuring pass
    int32_t widest = 0; // last measuring pass
    int32_t digitWidth = 0;
    uint32_t capitalsOnly = 0;
    ImageSet* glyphs = nullptr;
    int32_t doubleByteSize = 0;
    // Shared storage of that size (empty when its file is missing or was refused).
    const uint8_t* doubleByteGlyphs = nullptr;
    size_t doubleByteGlyphBytes = 0;
    const uint16_t* doubleByteCodes = nullptr;
    uint32_t doubleByteCount = 0;

    static Font* load(uint32_t nameHash);
    static void free(Font* font);
    static int32_t charWidth(const Font* font, uint8_t c, uint8_t previous);
    static int32_t glyphIndex(const Font* font, uint8_t c);
    // Byte offset of the glyph of the two bytes at chars; kNoGlyph when a code table lacks it.
    static int64_t doubleByteGlyph(const Font* font, const uint8_t* chars, int32_t size);
    // clip corners are inclusive; only draws when bit 0 of drawFlag is set.
    static void drawDoubleByteGlyph(const uint8_t* bits, int32_t size, Bitmap* bitmap, int32_t x, int32_t y,
                                    bool useClip, int32_t clipLeft, int32_t clipTop, int32_t clipRight,
                                    int32_t clipBottom, uint32_t drawFlag, uint32_t colour);

    static constexpr int64_t kNoGlyph = -1;

    // Mark-up layout (markup.cpp). Colour index 0..13; justification 0 centre, 1 or 3 right, 2 left;
    // vertical alignment 0 centre, 4 bottom, other top; clip corners inclusive.
    static void drawText(Font* font, Bitmap* bitmap, const char* text, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t colourIndex, int32_t justification, int32_t verticalAlignment,
                         bool useClip, int32_t clipLeft, int32_t clipTop, int32_t clipRight,
                         int32_t clipBottom, int32_t drawingStyle);
    // direction 1 or 3: the turn of copyRectRotated; draws on the back buffer.
    static void drawTextAt(Font* font, const char* text, int32_t x, int32_t y, int32_t w, int32_t h,
                           int32_t colourIndex, int32_t justification, int32_t verticalAlignment,
                           bool useClip, int32_t clipLeft, int32_t clipTop, int32_t clipRight,
                           int32_t clipBottom, int32_t drawingStyle, int32_t direction);
    static int32_t textWidth(Font* font, const char* text);
    static int32_t textHeight(Font* font, const char* text, int32_t boxWidth, int32_t* widest);
    static int32_t lineCount(Font* font, const char* text, int32_t boxWidth, int32_t* widest);
    // The same without the font switch tag.
    static int32_t countLines(Font* font, const char* text, int32_t boxWidth, int32_t* widest);
    static int32_t measureHeight(Font* font, const char* text, int32_t boxWidth, int32_t* widest);
    // horizontal 2 left, 0 centre, other right; vertical 1 top, 0 centre, other bottom.
    static void placeText(Font* font, const char* text, int32_t horizontal, int32_t vertical, int32_t boxX,
                          int32_t boxY, int32_t boxWidth, int32_t boxHeight, int32_t* outX, int32_t* outY,
                          int32_t* outWidth, int32_t* outHeight);
};
// Bytes of 128 or more pair up as double-byte characters only while the font has double-byte glyphs;
// without them they are the single-byte (Latin-1) characters of the glyph image set.
inline bool usesDoubleBytes(const Font* font) {
    return font->doubleByteGlyphs != nullptr;
}
// charWidth with the number mode given instead of read from the current style.
int32_t fontCharWidth(const Font* font, uint8_t c, uint8_t previous, bool numberMode);

constexpr int kFontCount = 10;
constexpr size_t kFonHeaderSize = 92;
constexpr size_t kFonCountOffset = 56;
constexpr uint32_t kFonNoCodeTable = 0xFFFFFFFF;

struct FontConstants {
    const char* glyphSet;
    int32_t height, descent, spacing, lineGap, underlineOffset, underlineRows, doubleByteSize;
    bool capitalsOnly;
};
// Index = font number - 1.
extern const FontConstants kFontConstants[kFontCount];
// Glyph widths of font 7 by glyph index (code - 32). German raises 'T' for the rest of the run.
extern int8_t g_font7Widths[224];
extern const int8_t kFont7Widths[224];
// '0'..'9', space, '-', '.', '$' and ','; rebuilt whenever a font loads.
extern uint8_t g_numberChars[256];

// A parsed .fon file image. Refused (false) when the code table or the glyph bytes do not fit.
struct DoubleByteTable {
    std::vector<uint8_t> glyphs;
    std::vector<uint16_t> codes;
    bool hasCodes = false;
};
bool parseFonFile(const uint8_t* data, size_t size, DoubleByteTable* out);
// "data\font<size>.fon"
std::string_view fonFileName(int32_t size);
// Users of the shared storage of a glyph size (tests).
int fonUserCount(int32_t size);

// The kit's writer side: run-codes a glyph piece. cells holds w x h coverages (0 = no ink, 255 =
// full ink); inked cells become tint-blend runs, or runs of shade table 0 when shade is set.
std::vector<uint8_t> encodeGlyphRuns(const uint8_t* cells, uint32_t w, uint32_t h, bool shade);

// Puts the font cache builder into the resource cache.
void installFontResourceLoader();
// Drops shared storage and restores the font 7 table and number characters.
void resetFontState();
