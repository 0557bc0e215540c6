/*
 * Lays out, measures and draws text that carries brace groups and bracket tags for colour,
 * justification, margins, underline and number width. Drawing and measuring both work on a
 * WorkingText copy and run layout, which takes a line at a time: scanLine finds where it ends, the
 * style stack is put back, and walkLine goes over the same bytes again, drawing through drawChar.
 * Measuring leaves its results in the font's lines and widest fields. Those fields and the style
 * stack are shared state that a later call can overwrite, so results must be read before the font
 * is used again.
 */
#include "engine/markup.h"

#include "engine/color.h"
#include "engine/draw_clip.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/palette.h"
#include "engine/settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Level 0 holds the style of the call itself, set by layout; a brace group works on a copy one
// level up. Tags change the current level in place.
TextStyle g_textStyles[kTextStyleLevels];
int32_t g_textStyleDepth = 0;
// Borrowed pointers: resetMarkupState forgets them without freeing the fonts.
Font* g_alternativeFonts[2] = {};
uint32_t g_textBoxDebug = 0;
uint32_t g_debugColour555 = 0x7C1F;
void (*g_glyphProbe)(const GlyphProbe&) = nullptr;

// The number in a [C..] tag and the colourIndex of a drawing call are both indexes into this
// table. Entries are converted at lookup, so the table does not depend on the native pixel format.
const uint16_t kTextColours555[kTextColourCount] = {0x7FFF, 0x7FF0, 0x6318, 0x0001, 0x7FF0, 0x6000, 0x7E0C,
                                                    0x39C4, 0x4A46, 0x03E0, 0x7FE0, 0x7C00, 0x14A2, 0x2D84};

// The reference points at one slot of the stack. After a push or pop it still shows the old level,
// so fetch it again when the new style is wanted.
const TextStyle& currentTextStyle() {
    return g_textStyles[g_textStyleDepth];
}

uint32_t textColour(int32_t index) {
    return convert555ToNative(kTextColours555[std::clamp(index, 0, kTextColourCount - 1)]);
}

namespace {

// Groups opened past the last level are counted, so their closing braces pop nothing real.
int32_t g_styleOverflow = 0;

// Keeps the whole stack, not just the depth, because tags change levels in place and a new group
// overwrites the level of one closed before it. layout goes back to the state at a line's start
// for a second scan and again for walkLine.
struct StyleSnapshot {
    TextStyle styles[kTextStyleLevels];
    int32_t depth, overflow;
};
void saveStyles(StyleSnapshot& s) {
    std::memcpy(s.styles, g_textStyles, sizeof g_textStyles);
    s.depth = g_textStyleDepth, s.overflow = g_styleOverflow;
}
void restoreStyles(const StyleSnapshot& s) {
    std::memcpy(g_textStyles, s.styles, sizeof g_textStyles);
    g_textStyleDepth = s.depth, g_styleOverflow = s.overflow;
}

// The new level starts as a copy, so a group inherits the style around it. With 20 levels, depth
// 19 is the last: a further '{' only raises g_styleOverflow, and tags inside that group change
// level 19 itself.
void pushStyle() {
    if (g_textStyleDepth + 1 >= kTextStyleLevels) {
        ++g_styleOverflow;
        return;
    }
    g_textStyles[g_textStyleDepth + 1] = g_textStyles[g_textStyleDepth];
    ++g_textStyleDepth;
}
// Counted overflow groups close first, since they are the innermost ones. A stray '}' at level 0
// does nothing, so the call's own style stays.
void popStyle() {
    if (g_styleOverflow > 0)
        --g_styleOverflow;
    else if (g_textStyleDepth > 0)
        --g_textStyleDepth;
}

// Changes ASCII letters only, whatever the locale, which lets tags be written in either case and
// leaves bytes from 128 up as they are.
uint8_t upper(uint8_t c) {
    return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c;
}
bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Interprets the tag whose '[' is at p (the text ends with a zero byte, which no check accepts, so
// nothing past it is read). Returns the bytes it takes, 0 when this is not mark-up; *placement is
// set when the justification or the margins changed.
size_t applyTag(const uint8_t* p, TextStyle& style, bool* placement) {
    *placement = false;
    switch (upper(p[1])) {
    case 'C': {
        // Takes one or two digits and then ']'. "[C5]" has n = 1 and returns 4, "[C12]" returns 5;
        // "[C123]" fails because a digit stands where the ']' must be. A number past the table,
        // such as 99, is clamped to 13 by textColour.
        size_t n = 0;
        int32_t value = 0;
        while (n < 2 && isDigit(p[2 + n]))
            value = value * 10 + (p[2 + n++] - '0');
        if (n == 0 || p[2 + n] != ']') return 0;
        style.colour = textColour(value);
        return 3 + n;
    }
    case 'H': {
        // This tag is five bytes long whatever the fifth byte is, as long as it is not the
        // terminator. An unknown letter in the fourth place is swallowed without changing the
        // style.
        if (upper(p[2]) != 'J' || p[3] == 0 || p[4] == 0) return 0;
        switch (upper(p[3])) {
        case 'C':
            style.justification = 0, *placement = true;
            break;
        case 'L':
            style.justification = 2, *placement = true;
            break;
        case 'R':
            style.justification = 1, *placement = true;
            break;
        default:
            break;
        }
        return 5;
    }
    case 'M': {
        // Without this test the digit loop would start reading behind the terminator.
        if (p[2] == 0) return 0;
        size_t n = 0;
        int32_t value = 0;
        // The cap is applied at every digit, so a long run of digits cannot overflow: the largest
        // value before it is 99999 * 10 + 9. No digits at all gives a margin of 0.
        while (isDigit(p[3 + n]))
            value = std::min(value * 10 + (p[3 + n++] - '0'), 99999);
        if (p[3 + n] != ']') return 0;
        // "[ML20]" sets the left margin to 20 and returns 4 + 2 = 6. A letter other than L or R
        // still counts as mark-up and is skipped, but changes no margin.
        if (upper(p[2]) == 'L') style.leftMargin = value, *placement = true;
        if (upper(p[2]) == 'R') style.rightMargin = value, *placement = true;
        style.marginSum = style.leftMargin + style.rightMargin;
        return 4 + n;
    }
    case 'N':
    case 'U': {
        // Exactly one digit is accepted. It is tested first, so p[3] is read only when p[2] is not
        // the terminator.
        if (!isDigit(p[2]) || p[3] != ']') return 0;
        (upper(p[1]) == 'N' ? style.numberMode : style.underline) = p[2] - '0';
        return 4;
    }
    default:
        return 0;
    }
}

struct LineBreak {
    size_t end;      // first byte after the line
    size_t next;     // where the next line starts
    size_t trimEnd;  // end without a breaking space
    int32_t width;   // without a breaking space
    bool overflowed; // broken because the width ran out
};

// The fixed inputs of one layout run. The text pointer is borrowed from a WorkingText that must
// outlive the run; x and y are the box's corner on the bitmap, which is null while measuring.
struct Layout {
    Font* font;
    Bitmap* bitmap;
    const uint8_t* text;
    int32_t x, y, w, h;
    bool useClip;
    ClipBox clip; // the call's clip, inclusive
    bool measuring;
};

// Finds the end of the line that starts at pos, interpreting braces and tags as it goes; the
// caller restores the style stack afterwards.
LineBreak scanLine(const Layout& L, size_t pos, int32_t allowed) {
    const uint8_t* t = L.text;
    int32_t width = 0;
    uint8_t prev = 0;
    bool ink = false; // a break place only counts after something of width
    bool haveBreak = false;
    LineBreak brk{};
    for (size_t i = pos;;) {
        uint8_t c = t[i];
        if (c == 0) return {i, i, i, width, false};
        if (c == '\n') return {i, i + 1, i, width, false};
        size_t len = 1;
        bool breakAfter = false;
        if (c == '{') {
            pushStyle();
        } else if (c == '}') {
            popStyle();
            breakAfter = true;
        } else if (bool placement;
                   c == '[' && (len = applyTag(t + i, g_textStyles[g_textStyleDepth], &placement))) {
            breakAfter = t[i + len - 1] == ']';
        } else {
            len = 1;
            int32_t cw;
            if (c >= 128 && usesDoubleBytes(L.font)) {
                // A lead byte without its second byte ends the text.
                if (t[i + 1] == 0) return {i, i, i, width, false};
                len = 2;
                cw = L.font->doubleByteSize;
            } else {
                cw = fontCharWidth(L.font, c, prev, currentTextStyle().numberMode != 0);
            }
            // Noted before the space's own width is tested, so a space that no longer fits can
            // still be the break. The line's width leaves the space out and the next line starts
            // behind it.
            if (c == ' ' && ink) haveBreak = true, brk = {i + 1, i + 1, i, width, true};
            // The whole line against the box: groups on one line that place themselves by their
            // own margins (columns) must not wrap because one column's margin is wide.
            if (width + cw > allowed) {
                // Goes back to the last break place. Braces and tags between there and i have
                // already changed the style stack, which is why the caller must restore it.
                if (haveBreak) return brk;
                // A word with no break place in it is cut in front of the character that does not
                // fit. The ink test ensures that something of width stays on this line.
                if (i > pos && ink) return {i, i, i, width, true};
                // Not even one character fits: it gets the line to itself.
                return {i + len, i + len, i + len, cw, true};
            }
            width += cw;
            if (cw > 0) ink = true;
            // Unlike a space, these characters stay visible at the line's end, so their width is
            // part of the break.
            if ((c == '-' || c == ']') && ink) haveBreak = true, brk = {i + 1, i + 1, i + 1, width, true};
        }
        if (breakAfter && ink) haveBreak = true, brk = {i + len, i + len, i + len, width, true};
        prev = t[i + len - 1];
        i += len;
    }
}

// Pen position of the rest of the line from `from` with the current style.
int32_t lineStartX(const Layout& L, size_t from, size_t trimEnd) {
    const TextStyle& st = currentTextStyle();
    if (L.w == 0 || st.justification == 2) return st.leftMargin;
    const uint8_t* t = L.text;
    // Tags met ahead are tried on a copy: number mode changes the widths that follow, but the real
    // stack must not move before walkLine reaches those tags.
    TextStyle scratch = st;
    int32_t width = 0;
    uint8_t prev = 0;
    for (size_t i = from; i < trimEnd;) {
        uint8_t c = t[i];
        bool placement;
        if (c == '[') {
            size_t len = applyTag(t + i, scratch, &placement);
            if (placement) break; // the line is placed again from there
            if (len) {
                i += len;
                continue;
            }
        }
        if (c >= 128 && usesDoubleBytes(L.font)) {
            width += L.font->doubleByteSize;
            i += 2;
            continue;
        }
        width += fontCharWidth(L.font, c, prev, scratch.numberMode != 0);
        prev = c;
        ++i;
    }
    if (st.justification == 0) {
        // Halves rounding down for negative values too: 7 spare pixels give 3, and -3 gives (-3 -
        // 1) / 2 = -2. Text wider than the space between the margins therefore starts left of the
        // left margin and sticks out on both sides.
        int32_t free = L.w - st.leftMargin - st.rightMargin - width;
        return (free >= 0 ? free / 2 : (free - 1) / 2) + st.leftMargin;
    }
    // A right margin never pushes the text out of the box on the left.
    return std::max(L.w - st.rightMargin - width, st.leftMargin);
}

// x counts from the box's left edge, not the bitmap's. prev is the byte passed last, which
// fontCharWidth takes together with the next character.
struct Pen {
    int32_t x;
    uint8_t prev;
};

// Draws one single-byte or double-byte character (or only advances past it) and underlines it.
void drawChar(const Layout& L, Pen& pen, const uint8_t* p, int32_t top, bool lastFitting, bool draw,
              bool inEllipsis = false) {
    Font* f = L.font;
    const TextStyle& st = currentTextStyle();
    uint8_t c = p[0];
    int32_t advance;
    if (c >= 128 && usesDoubleBytes(f)) {
        advance = f->doubleByteSize;
        int64_t offset = Font::doubleByteGlyph(f, p, f->doubleByteSize);
        // Rows are padded to whole bytes: a 12-pixel glyph takes 2 bytes in each of 12 rows, 24 in
        // all.
        int64_t bytes = int64_t((f->doubleByteSize + 7) / 8) * f->doubleByteSize;
        // Glyph numbers come from the text: only glyphs wholly inside the file are drawn.
        if (draw && offset >= 0 && offset + bytes <= int64_t(f->doubleByteGlyphBytes)) {
            // A glyph taller than the font's line is lifted by half the difference so that it sits
            // centred on the line: size 16 in a font of height 12 moves up 2 rows.
            int32_t raise = f->doubleByteSize > f->height ? (f->doubleByteSize - f->height) / 2 : 0;
            Font::drawDoubleByteGlyph(f->doubleByteGlyphs + offset, f->doubleByteSize, L.bitmap, L.x + pen.x,
                                      L.y + top - raise, L.useClip, int32_t(L.clip.left), int32_t(L.clip.top),
                                      int32_t(L.clip.right), int32_t(L.clip.bottom), 1, st.colour);
        }
        pen.prev = p[1];
    } else {
        bool numberMode = st.numberMode != 0;
        advance = fontCharWidth(f, c, pen.prev, numberMode);
        // Bytes below 32 are never drawn; neither is a '[' that is not mark-up.
        int32_t index = c < 32 || c == '[' ? 0 : Font::glyphIndex(f, c);
        if (draw && index != 0 && f->glyphs) {
            int32_t gx = pen.x;
            // In number mode the glyph is centred in its wider cell: with an advance of 10 and a
            // width of its own of 6 it moves right by 2. Only the glyph shifts; the pen and the
            // underline keep to the cell.
            if (numberMode && g_numberChars[c]) gx += (advance - fontCharWidth(f, c, pen.prev, false)) / 2;
            GlyphProbe probe{L.bitmap, L.x,       L.y,       L.w, L.h,        L.x + pen.x, L.y + top,
                             advance,  f->height, st.colour, c,   inEllipsis, false};
            if (g_glyphProbe) g_glyphProbe(probe);
            drawImage(ImageSet::image(f->glyphs, uint32_t(index)), L.bitmap, L.x + gx,
                      L.y + top + f->height - 1, L.useClip, int32_t(L.clip.left), int32_t(L.clip.top),
                      int32_t(L.clip.right), int32_t(L.clip.bottom), kDefaultPaletteSlot, 0,
                      st.drawingStyle > 0 ? 3 : 1, st.colour);
            // The same probe is sent a second time, now marked as drawn, so a listener can compare
            // the bitmap before and after the glyph.
            probe.drawn = true;
            if (g_glyphProbe) g_glyphProbe(probe);
        }
        pen.prev = c;
    }
    if (draw && advance > 0 && (st.underline == 1 || (st.underline == 2 && lastFitting))) {
        int32_t row = L.y + top + f->height - 1 + f->underlineOffset;
        // fillRect takes the clip as a corner with width and height, while Layout keeps inclusive
        // edges, hence the + 1 on both sizes.
        fillRect(L.bitmap, L.x + pen.x, row, advance, f->underlineRows, st.colour, L.useClip,
                 int32_t(L.clip.left), int32_t(L.clip.top), int32_t(L.clip.right - L.clip.left + 1),
                 int32_t(L.clip.bottom - L.clip.top + 1));
    }
    // The pen moves even when nothing was drawn, so a missing or rejected glyph leaves a gap and
    // the rest of the line keeps its place.
    pen.x += advance;
}

// Walks the line's bytes with the style stack, drawing when asked.
void walkLine(const Layout& L, const LineBreak& line, size_t pos, int32_t top, bool lastFitting, bool draw,
              const char* ellipsis) {
    const uint8_t* t = L.text;
    // When measuring, the walk still goes through every brace and tag of the line, because the
    // stack it leaves is the starting style of the next line.
    Pen pen{draw ? lineStartX(L, pos, line.trimEnd) : 0, 0};
    for (size_t i = pos; i < line.end;) {
        uint8_t c = t[i];
        if (c == '{') {
            pushStyle();
            ++i;
            continue;
        }
        if (c == '}') {
            // Copied before the pop so that the group's placement can be compared with the style
            // that comes back. If they differ, the rest of the line is placed afresh from here; if
            // not, the pen simply goes on.
            TextStyle group = currentTextStyle();
            popStyle();
            const TextStyle& now = currentTextStyle();
            ++i;
            if (draw && (group.justification != now.justification || group.leftMargin != now.leftMargin ||
                         group.rightMargin != now.rightMargin))
                pen.x = lineStartX(L, i, line.trimEnd);
            continue;
        }
        if (c == '[') {
            bool placement;
            if (size_t len = applyTag(t + i, g_textStyles[g_textStyleDepth], &placement)) {
                i += len;
                if (draw && placement) pen.x = lineStartX(L, i, line.trimEnd);
                continue;
            }
        }
        size_t len = c >= 128 && usesDoubleBytes(L.font) ? 2 : 1;
        if (i + len > line.end) break;
        drawChar(L, pen, t + i, top, lastFitting, draw);
        i += len;
    }
    if (!draw || !ellipsis) return;
    // The ellipsis follows at the pen in whatever style the line ended with. The flag passed last
    // tells the glyph probe that these characters are not part of the text.
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(ellipsis); *p;) {
        size_t len = *p >= 128 && usesDoubleBytes(L.font) ? 2 : 1;
        if (len == 2 && !p[1]) break;
        drawChar(L, pen, p, top, lastFitting, true, true);
        p += len;
    }
}

void measureBuffer(Font* font, const uint8_t* text, int32_t boxWidth);

void layout(const Layout& L, int32_t colourIndex, int32_t justification, int32_t verticalAlignment,
            int32_t drawingStyle) {
    Font* f = L.font;
    int32_t offset = 0;
    // Only centre (0) and bottom (4) need the text's height in advance. The measuring flag also
    // keeps measureBuffer, which calls layout itself, from recursing.
    if (!L.measuring && (verticalAlignment == 0 || verticalAlignment == 4)) {
        measureBuffer(f, L.text, L.w);
        int32_t lines = f->lines;
        // Counts the descent once, below the last line: with height 10, descent 2 and gap 3, two
        // lines take 2 * 12 + 1 * 1 = 25.
        auto heightOf = [f](int32_t n) {
            return n > 0 ? n * (f->height + f->descent) + (n - 1) * (f->lineGap - f->descent) : 0;
        };
        int32_t textHeight = heightOf(lines);
        if (textHeight > L.h && f->lineGap + f->height > 0) {
            // Counts the lines that fit, the first without a gap: in a box 40 high with height 10
            // and gap 2 that is 30 / 12 + 1 = 3. Aligning by the full text height instead would
            // ignore that the rest is cut off.
            lines = (L.h - f->height) / (f->lineGap + f->height) + 1;
            textHeight = heightOf(lines);
        }
        if (textHeight < L.h) offset = verticalAlignment == 0 ? (L.h - textHeight) / 2 : L.h - textHeight;
    }

    // This must come after the measuring above, which runs layout on the same global stack and
    // would wipe the starting style.
    g_textStyleDepth = 0;
    g_styleOverflow = 0;
    g_textStyles[0] = TextStyle{};
    g_textStyles[0].justification = justification;
    g_textStyles[0].colour = textColour(colourIndex);
    g_textStyles[0].drawingStyle = drawingStyle;

    int32_t lines = 0, widest = 0, top = 0;
    for (size_t pos = 0; L.text[pos];) {
        int32_t lineTop = top + offset;
        // A line at the very top is laid out even when the box is lower than the font; any other
        // line must fit whole.
        if (lineTop + f->height > L.h && lineTop != 0) break;
        // True when a second line of full height has no room below this one. In a box 40 high with
        // a font height of 10, a line at 24 is the last (44 > 40), one at 12 is not (32).
        bool lastFitting = lineTop + 2 * f->height > L.h;
        StyleSnapshot start;
        saveStyles(start);
        LineBreak line = scanLine(L, pos, L.w);
        const char* ellipsis = nullptr;
        int32_t width = line.width;
        if (lastFitting && line.overflowed) {
            // The cut line has no room for the ellipsis, so it is scanned again with that much
            // less width. The stack goes back first, since the first scan has already moved it.
            if (line.width + f->ellipsisWidth > L.w) {
                restoreStyles(start);
                line = scanLine(L, pos, L.w - f->ellipsisWidth);
            }
            ellipsis = getText(kEllipsisText);
            width = line.width;
            if (line.end > pos) width += 3 * fontCharWidth(f, L.text[line.end - 1], 0, false);
        }
        restoreStyles(start);
        // The walk begins with the same style as the scan and leaves the stack as it stands at
        // line.end, ready for the next line.
        walkLine(L, line, pos, lineTop, lastFitting, !L.measuring, ellipsis);
        pos = line.next;
        top += f->height + f->lineGap;
        ++lines;
        widest = std::max(widest, width);
    }
    g_textStyleDepth = 0;
    g_styleOverflow = 0;
    if (L.measuring) {
        f->lines = lines;
        f->widest = widest;
    } else if ((g_textBoxDebug || (g_engineSettings && g_engineSettings->showTextRectangles)) &&
               !g_boundsOnlyMode) {
        frameRect(L.bitmap, L.x, L.y, L.w, L.h, 1, convert555ToNative(g_debugColour555), false, 0, 0, 0, 0);
    }
}

// Runs layout without drawing and leaves the line count and widest line in the font. The box is
// 29999 high, so lines beyond that are not counted. Left and top alignment are passed because
// placement does not affect the result. A width below 1 gives 0 lines and width 0. The
// draw-rectangle switch is off during the run and put back afterwards.
void measureBuffer(Font* font, const uint8_t* text, int32_t boxWidth) {
    font->lines = 0, font->widest = 0;
    if (boxWidth < 1) return;
    bool clipToDrawRect = g_clipToDrawRect;
    g_clipToDrawRect = false;
    font->measureOnly = 1;
    Layout L{font, nullptr, text, 0, 0, boxWidth, 29999, false, {}, true};
    layout(L, 0, 2, 1, 0);
    font->measureOnly = 0;
    g_clipToDrawRect = clipToDrawRect;
}

// The working copy of a text: at most kTextBufferSize - 1 bytes, with spare zero bytes behind so
// that look-ahead at the end stays inside.
struct WorkingText {
    std::vector<uint8_t> bytes;
    explicit WorkingText(const char* text) : bytes(kTextBufferSize + 8, 0) {
        if (text) std::memcpy(bytes.data(), text, strnlen(text, kTextBufferSize - 1));
    }
    const uint8_t* data() const { return bytes.data(); }

    // Removes every font switch tag; the last one names the alternative font to use, if set.
    Font* takeFontSwitch(Font* font) {
        static const char tag[] = "(USEFONT";
        size_t n = strnlen(reinterpret_cast<const char*>(bytes.data()), kTextBufferSize);
        int last = -1;
        // A tag takes ten bytes: the eight of the name, the digit and one closing byte, which is
        // not checked.
        for (size_t i = 0; i + 10 <= n;) {
            bool match = true;
            for (size_t k = 0; k < 8 && match; ++k)
                match = upper(bytes[i + k]) == uint8_t(tag[k]);
            if (!match || (bytes[i + 8] != '0' && bytes[i + 8] != '1')) {
                ++i;
                continue;
            }
            last = bytes[i + 8] - '0';
            // Closes the gap, terminator included. For "(USEFONT1)Hi" n is 12, so 12 - 0 - 10 + 1
            // = 3 bytes move and n becomes 2. i stays where it is, because another tag may have
            // slid into this place.
            std::memmove(&bytes[i], &bytes[i + 10], n - i - 10 + 1);
            n -= 10;
        }
        // The last tag decides; one naming a font the game has not set leaves the call's font.
        Font* alternative = last >= 0 ? g_alternativeFonts[last] : nullptr;
        return alternative ? alternative : font;
    }
};

// The results are read from the font actually used, which a switch tag may have changed. With a
// null font *widest is left untouched, so callers that read it set it first.
int32_t measure(Font* font, const char* text, int32_t boxWidth, int32_t* widest, bool fontSwitch) {
    if (!font) return 0;
    WorkingText work(text);
    if (fontSwitch) font = work.takeFontSwitch(font);
    measureBuffer(font, work.data(), boxWidth);
    if (widest) *widest = font->widest;
    return font->lines;
}

// Here the descent counts for every line: height 10, descent 2 and gap 3 give 2 * 12 + 3 = 27 for
// two lines.
int32_t heightOfLines(const Font* font, int32_t lines) {
    return lines > 0 ? lines * (font->height + font->descent) + (lines - 1) * font->lineGap : 0;
}

} // namespace

void Font::drawText(Font* font, Bitmap* bitmap, const char* text, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t colourIndex, int32_t justification, int32_t verticalAlignment, bool useClip,
                    int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom,
                    int32_t drawingStyle) {
    if (!font || !bitmap || !text || w < 1 || h < 1 || g_animationOnlyMode) return;
    ClipBox box = xywhBox(x, y, w, h);
    // Without a clip the box covers the whole integer range, so the intersections below leave the
    // text box as it is.
    ClipBox clip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    if (useClip) clip = {clipLeft, clipTop, clipRight, clipBottom};
    if (g_clipToDrawRect) clip = intersect(clip, boxOf(g_drawRect));
    // Text that cannot show is dropped before the costly part, the copy and the layout.
    if (intersect(box, clip).empty() || intersect(box, boxOf(*bitmap)).empty()) return;
    WorkingText work(text);
    font = work.takeFontSwitch(font);
    Layout L{font, bitmap, work.data(), x, y, w, h, useClip, {clipLeft, clipTop, clipRight, clipBottom},
             false};
    layout(L, colourIndex, justification, verticalAlignment, drawingStyle);
}

int32_t Font::textWidth(Font* font, const char* text) {
    int32_t widest = 0;
    // The box is so wide that in practice only newlines end a line, which makes this the width of
    // the longest written line.
    measure(font, text, 99999, &widest, true);
    return widest;
}

int32_t Font::lineCount(Font* font, const char* text, int32_t boxWidth, int32_t* widest) {
    return measure(font, text, boxWidth, widest, true);
}

int32_t Font::countLines(Font* font, const char* text, int32_t boxWidth, int32_t* widest) {
    // Font switch tags are not taken out here, so they are measured as ordinary characters.
    return measure(font, text, boxWidth, widest, false);
}

int32_t Font::textHeight(Font* font, const char* text, int32_t boxWidth, int32_t* widest) {
    if (!font) return 0;
    // Does the steps of measure itself because the height must be worked out with the switched
    // font, and measure does not hand that font back.
    WorkingText work(text);
    Font* used = work.takeFontSwitch(font);
    measureBuffer(used, work.data(), boxWidth);
    if (widest) *widest = used->widest;
    return heightOfLines(used, used->lines);
}

int32_t Font::measureHeight(Font* font, const char* text, int32_t boxWidth, int32_t* widest) {
    int32_t lines = measure(font, text, boxWidth, widest, false);
    return font ? heightOfLines(font, lines) : 0;
}

// Works out where a text would stand in a box without drawing it. Horizontal 2 is left, 0 centre,
// others right; vertical 1 is top, 0 middle, others bottom. A text 120 wide centred in a box of
// 200 starts at boxX + 40. Any output pointer may be null.
void Font::placeText(Font* font, const char* text, int32_t horizontal, int32_t vertical, int32_t boxX,
                     int32_t boxY, int32_t boxWidth, int32_t boxHeight, int32_t* outX, int32_t* outY,
                     int32_t* outWidth, int32_t* outHeight) {
    int32_t widest = 0;
    int32_t height = std::min(textHeight(font, text, boxWidth, &widest), boxHeight);
    int32_t x = horizontal == 2   ? boxX
                : horizontal == 0 ? boxX + (boxWidth - widest) / 2
                                  : boxX + boxWidth - widest;
    int32_t y = vertical == 1   ? boxY
                : vertical == 0 ? boxY + (boxHeight - height) / 2
                                : boxY + boxHeight - height;
    if (outX) *outX = x;
    if (outY) *outY = y;
    if (outWidth) *outWidth = widest;
    if (outHeight) *outHeight = height;
}

// Draws turned text on the back buffer. The screen under the box is copied with the opposite turn,
// the text is drawn upright over that copy, and the result is turned back and copied to the
// screen, so the background stays behind the letters.
void Font::drawTextAt(Font* font, const char* text, int32_t x, int32_t y, int32_t w, int32_t h,
                      int32_t colourIndex, int32_t justification, int32_t verticalAlignment, bool useClip,
                      int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom,
                      int32_t drawingStyle, int32_t direction) {
    Bitmap& screen = g_backBuffer;
    if (!font || g_boundsOnlyMode || w < 1 || h < 1 || !screen.pixels) return;
    ClipBox box = xywhBox(x, y, w, h);
    ClipBox screenBox = boxOf(screen);
    // The box is read from the screen as well as written, so a box that is not wholly on the
    // screen draws nothing.
    if (box.left < 0 || box.top < 0 || box.right > screenBox.right || box.bottom > screenBox.bottom) return;
    Bitmap turned{}, back{};
    turned.init(Bitmap::kPlain, uint32_t(h), uint32_t(w), screen.isEightBit());
    back.init(Bitmap::kPlain, uint32_t(w), uint32_t(h), screen.isEightBit());
    // Directions 1 and 3 undo each other; any other direction is paired with 1.
    int32_t undo = direction == 1 ? 3 : 1;
    copyRectRotated(&screen, &turned, x, y, 0, 0, w, h, undo);
    // The text is drawn into the turned copy alone, not clipped by the screen's dirty box.
    bool clipToDrawRect = g_clipToDrawRect;
    g_clipToDrawRect = false;
    // Width and height change places: a box 20 wide and 100 high is laid out as 100 wide and 20
    // high.
    drawText(font, &turned, text, 0, 0, h, w, colourIndex, justification, verticalAlignment, true, 0, 0,
             h - 1, w - 1, drawingStyle);
    g_clipToDrawRect = clipToDrawRect;
    copyRectRotated(&turned, &back, 0, 0, 0, 0, h, w, direction);
    // The caller's clip is in screen coordinates, so it is applied only now, to the finished
    // picture. Without one, the draw rectangle limits the copy.
    ClipBox limit = useClip ? ClipBox{clipLeft, clipTop, clipRight, clipBottom} : boxOf(g_drawRect);
    ClipBox out = intersect(box, limit);
    if (!out.empty())
        copyRect(&back, &screen, int32_t(out.left - x), int32_t(out.top - y), int32_t(out.left),
                 int32_t(out.top), int32_t(out.right - out.left + 1), int32_t(out.bottom - out.top + 1));
    turned.freePixels();
    back.freePixels();
}

void resetMarkupState() {
    for (TextStyle& s : g_textStyles)
        s = TextStyle{};
    g_textStyleDepth = 0;
    g_styleOverflow = 0;
    g_alternativeFonts[0] = g_alternativeFonts[1] = nullptr;
    g_textBoxDebug = 0;
    g_debugColour555 = 0x7C1F;
}
