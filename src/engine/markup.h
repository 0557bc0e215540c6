// The mark-up text renderer's shared state: the style stack, the text colours and the two
// alternative fonts. The layout operations themselves are members of Font (font.h).
#pragma once
#include "engine/font.h"

#include <cstddef>
#include <cstdint>

struct TextStyle {
    int32_t justification = 2; // 0 centre, 1 or 3 right, 2 left
    uint32_t colour = 0;       // native pixel value
    int32_t leftMargin = 0, rightMargin = 0, marginSum = 0;
    int32_t drawingStyle = 0; // above 0: glyphs draw both layers
    int32_t underline = 0;    // 0 off, 1 on, 2 on the last fitting line
    int32_t numberMode = 0;   // non-zero: number characters take the font's digitWidth
};

constexpr int kTextStyleLevels = 20;
extern TextStyle g_textStyles[kTextStyleLevels];
extern int32_t g_textStyleDepth;
const TextStyle& currentTextStyle();

constexpr int kTextColourCount = 14;
extern const uint16_t kTextColours555[kTextColourCount];
// Native value of a text colour; indexes outside 0..13 are clamped.
uint32_t textColour(int32_t index);

// Set by the map view's graphics loading; an unset one leaves the call's font in place.
extern Font* g_alternativeFonts[2];

// Texts are laid out from a copy of at most this many bytes, terminator included.
constexpr size_t kTextBufferSize = 6000;

// A frame around every text box when set (or when the settings' showTextRectangles is).
extern uint32_t g_textBoxDebug;
extern uint32_t g_debugColour555;

// Told of each glyph a drawing lays down, once before it is drawn and once after: the text's box,
// the glyph's cell (its advance wide, the font's height high, whatever the clip keeps of it) and
// whether it belongs to the ellipsis of a cut line. Tests measure what a window shows with it; it
// stays null in play.
struct GlyphProbe {
    const Bitmap* bitmap;
    int32_t boxX, boxY, boxW, boxH;
    int32_t x, y, w, h;
    uint32_t colour;
    uint8_t ch;
    bool ellipsis;
    bool drawn;
};
extern void (*g_glyphProbe)(const GlyphProbe&);

// Text 6, appended to a last line that overflows.
constexpr int kEllipsisText = 6;

void resetMarkupState();
