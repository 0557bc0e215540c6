#include "engine/markup.h"
#include "font_fixture.h"
#include "platform/files.h"
#include "support/screenshot.h"

#include <string>

namespace {

// Font 6 has no spacing: block glyphs are 4 pixels wide ('1' 3, 'i' 2, 'W' 6, 'Z' 5), 12 high,
// line advance 17.
class Markup : public FontTest {
  protected:
    Font* f6 = nullptr;
    Font* f2 = nullptr;
    void SetUp() override {
        FontTest::SetUp();
        f6 = loadFont(6);
        f2 = loadFont(2);
        ASSERT_TRUE(f6 && f6->glyphs && f2 && f2->glyphs);
    }
    void TearDown() override {
        releaseResource(f6);
        releaseResource(f2);
        FontTest::TearDown();
    }
    void useLanguage(const std::string& lines) {
        ASSERT_TRUE(plat::writeFile("default2.lng", lines.data(), lines.size()));
        loadLanguageTables();
    }
};

TEST_F(Markup, JustificationAndMarginsPlaceTheLine) {
    struct Case {
        const char* text;
        int justification;
        int first, last; // ink columns of the line in a 100-pixel box
    } cases[] = {
        {"AAAAAAAAAA", 2, 0, 39},
        {"[HJR]AAAAAAAAAA", 2, 60, 99},
        {"[hjr][MR10]AAAAAAAAAA", 2, 50, 89},
        {"AAAAAAAAAA", 1, 60, 99},
        {"AAAAAAAAAA", 0, 30, 69},
        {"[ML7]AAAAAAAAAA", 2, 7, 46},
        {"[ML10][MR20]AAAAAAAAAA", 0, 25, 64}, // (100 - 30 - 40) / 2 + 10
        {"[HJX]AAAAAAAAAA", 1, 60, 99},        // an unknown fourth letter changes nothing
    };
    for (const Case& c : cases) {
        Bitmap* b = make(100, 12, false);
        draw(f6, b, c.text, 100, 12, c.justification);
        EXPECT_EQ(firstInk(*b, 5, white()), c.first) << c.text;
        EXPECT_EQ(lastInk(*b, 5, white()), c.last) << c.text;
    }
}

// Columns: groups that each place themselves by their own right margin share one line whenever the
// whole line fits the box, even when a column is wider than its margin leaves; such a column keeps to
// the box's left edge.
TEST_F(Markup, ColumnsPlacedByTheirMarginsShareOneLine) {
    const char* columns = "{[HJR][MR90]AAA}{[HJR][MR50]AA}{[HJR][MR0]A}";
    int32_t widest = -1;
    EXPECT_EQ(Font::lineCount(f6, columns, 100, &widest), 1);
    Bitmap* b = make(100, 12, false);
    draw(f6, b, columns, 100, 12, 2);
    EXPECT_EQ(row(*b, 3, white()), std::string(12, '#') + std::string(30, '.') + std::string(8, '#') +
                                       std::string(46, '.') + std::string(4, '#'));
}

TEST_F(Markup, ClosingBraceRestoresTheOuterJustificationForTheRestOfTheLine) {
    Bitmap* b = make(100, 12, false);
    draw(f6, b, "{[HJL]AA}BB", 100, 12, 1);
    EXPECT_EQ(row(*b, 3, white()), std::string(8, '#') + std::string(84, '.') + std::string(8, '#'));
}

// A figure's point is ink like any letter: "$0.50" must not read "$050".
TEST_F(Markup, APeriodIsDrawnInItsOwnWidth) {
    Bitmap* b = make(100, 12, false);
    draw(f6, b, "A.A", 100, 12, 2);
    EXPECT_EQ(row(*b, 3, white()), std::string(12, '#') + std::string(88, '.'));
}

TEST_F(Markup, WrappingBreaksAtSpacesHyphensAndTagsElseInsideTheWord) {
    struct Case {
        const char* text;
        int boxWidth, lines, widest;
    } cases[] = {
        {"AAAAAAAAAA", 20, 2, 20}, // one word wider than the box: longest prefix that fits
        {"AAA AAA AA", 30, 2, 27}, // the breaking space (3, as '1') does not count
        {"AAA-AAAAA", 30, 2, 20},  // the hyphen stays on the first line
        {"A\nA\n\nA", 99, 4, 4},
        {"AA[C5]AAAAA", 20, 2, 20},  // breaks after the tag
        {"[C5]AAAAAAAA", 20, 2, 20}, // a tag alone is no place to break
        {"", 20, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t widest = -1;
        EXPECT_EQ(Font::lineCount(f6, c.text, c.boxWidth, &widest), c.lines) << c.text;
        EXPECT_EQ(widest, c.widest) << c.text;
    }
    EXPECT_EQ(Font::textWidth(f6, "AAA\nAAAAA AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), 5 * 4 + 3 + 32 * 4);
}

TEST_F(Markup, HeightsAndPlacement) {
    EXPECT_EQ(Font::textHeight(f2, "", 100, nullptr), 0);
    EXPECT_EQ(Font::textHeight(f2, "A", 100, nullptr), 8 + 2);
    EXPECT_EQ(Font::textHeight(f2, "A\nA\nA", 100, nullptr), 3 * (8 + 2) + 2 * 5);
    EXPECT_EQ(Font::measureHeight(f2, "A\nA", 100, nullptr), 2 * (8 + 2) + 5);
    struct Case {
        int horizontal, vertical, x, y, h;
    } cases[] = {{2, 1, 10, 20, 25}, {0, 0, 10 + 38, 20 + 12, 25}, {1, 4, 10 + 76, 20 + 25, 25}};
    for (const Case& c : cases) {
        int32_t x, y, w, h;
        // widest line 24 pixels (4 x 6) in a 100 x 50 box at (10, 20)
        Font::placeText(f2, "AAAA\nA", c.horizontal, c.vertical, 10, 20, 100, 50, &x, &y, &w, &h);
        EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(c.x, c.y, 24, c.h)) << c.horizontal;
    }
    int32_t x, y, w, h;
    Font::placeText(f2, "A\nA\nA\nA", 1, 1, 0, 0, 100, 20, &x, &y, &w, &h);
    EXPECT_EQ(h, 20); // no taller than the box
}

TEST_F(Markup, NumberModeGivesEveryNumberCharacterTheDigitWidth) {
    EXPECT_EQ(Font::textWidth(f2, "11"), 2 * 5);
    EXPECT_EQ(Font::textWidth(f2, "[N1]11"), 2 * 6);
    EXPECT_EQ(Font::textWidth(f2, "[N1]1{[N0]1}1"), 6 + 5 + 6);
    // A narrow digit is centred in its cell.
    Bitmap* b = make(20, 8, false);
    draw(f6, b, "[N1]1", 20, 8);
    EXPECT_EQ(row(*b, 2, white()), "###.................");
    Font* f5 = loadFont(5);
    Bitmap* c = make(20, 10, false);
    draw(f5, c, "[N1]11", 20, 10); // cells of 6, glyph '1' of 3 + 2 spacing: offset 0
    EXPECT_EQ(row(*c, 2, white()), "###...###...........");
    releaseResource(f5);
}

TEST_F(Markup, ColoursUnderlineAndFontSwitch) {
    Bitmap* b = make(40, 20, false);
    draw(f2, b, "A[C11]A[c99]A[U1]A[U0]", 40, 20, 2, 1, 9);
    EXPECT_EQ(at(*b, 0, 3), textColour(9));
    EXPECT_EQ(at(*b, 6, 3), textColour(11));
    EXPECT_EQ(at(*b, 12, 3), textColour(13)); // colour numbers above 13 are clamped
    EXPECT_EQ(row(*b, 8, textColour(13)), "..................######................");
    // Lines of the same text in the alternative font, which the tag names and is cut from.
    const char* text = "AAAAA(USEFONT1xAAAAA";
    EXPECT_EQ(Font::lineCount(f2, text, 20, nullptr), 4); // no alternative set: the tag goes all the same
    g_alternativeFonts[1] = f6;
    EXPECT_EQ(Font::lineCount(f2, text, 20, nullptr), 2);
    EXPECT_EQ(Font::countLines(f2, "(usefont1xAAAAAAAAAA", 20, nullptr), 7); // 20 characters of 6
    // The last tag decides: naming the unset font 0 last leaves the call's font.
    EXPECT_EQ(Font::lineCount(f2, "(USEFONT1xAAAAA(USEFONT0xAAAAA", 20, nullptr), 4);
    EXPECT_EQ(Font::lineCount(f2, "(USEFONT0xAAAAA(USEFONT1xAAAAA", 20, nullptr), 2);
}

TEST_F(Markup, OverflowingLastLineEndsInTheEllipsisText) {
    useLanguage("6 \"ZZ\"\n");
    // Box of two lines (17 + 12): three lines of text; the second overflows the width.
    Bitmap* b = make(40, 30, false);
    draw(f6, b, "AAA AAA AAA AAA AAA AAA", 40, 30);
    EXPECT_EQ(row(*b, 3, white()), "############...############.............");
    // The text follows the line as drawn, breaking space included.
    EXPECT_EQ(row(*b, 20, white()), "############...############...##########");
    EXPECT_EQ(row(*b, 29, white()), std::string(40, '.'));
}

} // namespace

namespace {

TEST_F(Markup, VerticalAlignment) {
    struct Case {
        const char* text;
        int vertical, boxHeight, firstRow;
    } cases[] = {
        {"A", 1, 40, 0},       {"A", 0, 40, 13}, // a line counts its descent: (40 - 14) / 2
        {"A", 4, 40, 26},                        // 40 - 14
        {"A\nA", 0, 40, 4},                      // two lines: 2 x 14 + (5 - 2) = 31
        {"A\nA\nA", 4, 30, 0},                   // three lines do not fit; two are 31 high, more than the box
    };
    for (const Case& c : cases) {
        Bitmap* b = make(10, uint32_t(c.boxHeight), false);
        draw(f6, b, c.text, 10, c.boxHeight, 2, c.vertical);
        int first = -1;
        for (int y = 0; y < c.boxHeight && first < 0; ++y)
            if (firstInk(*b, y, white()) >= 0) first = y;
        EXPECT_EQ(first, c.firstRow) << c.text << " " << c.vertical;
    }
}

TEST_F(Markup, OutsideInputIsClampedNeverOverrun) {
    // Groups nested deeper than the stack: every brace still pairs up, so the colour after the
    // outermost group is the call's own again.
    std::string deep = "A";
    for (int i = 0; i < 30; ++i)
        deep += "{[C" + std::to_string(1 + i % 12) + "]";
    deep += "A";
    for (int i = 0; i < 30; ++i)
        deep += "}";
    deep += "A";
    Bitmap* b = make(20, 12, false);
    draw(f6, b, deep.c_str(), 20, 12, 2, 1, 9);
    EXPECT_EQ(at(*b, 0, 2), textColour(9));
    EXPECT_EQ(at(*b, 8, 2), textColour(9));
    EXPECT_EQ(g_textStyleDepth, 0);
    // A text longer than the working buffer is cut to 5999 bytes.
    std::string longText(7000, 'A');
    EXPECT_EQ(Font::textWidth(f6, longText.c_str()), 5999 * 4);
    // A double-byte lead at the very end stops the line; its half is never drawn.
    auto fon = std::vector<uint8_t>(kFonHeaderSize + 24 * 2, 0xFF);
    uint32_t none = kFonNoCodeTable;
    std::memcpy(&fon[kFonCountOffset], &none, 4);
    ASSERT_TRUE(plat::makeDir("data"));
    ASSERT_TRUE(plat::writeFile("data\\font16.fon", fon.data(), fon.size()));
    Font* f3 = loadFont(3);
    EXPECT_EQ(Font::textWidth(f3, "AA\xA1"), 2 * 5);
    EXPECT_EQ(Font::textWidth(f3, "AA\xA1\xA1"), 2 * 5 + 16);
    // Glyph numbers past the file's glyph bytes draw nothing but still advance.
    Bitmap* c = make(60, 20, false);
    draw(f3, c, "\xA1\xA1\xFE\xFE\xA1\xA1", 60, 20);
    EXPECT_EQ(row(*c, 5, white()),
              std::string(16, '#') + std::string(16, '.') + std::string(16, '#') + std::string(12, '.'));
    releaseResource(f3);
}

TEST_F(Markup, RotatedTextIsTheHorizontalTextTurned) {
    // Horizontal reference: the text laid out in a 30 x 12 box.
    Bitmap* flat = make(30, 12, false);
    draw(f6, flat, "Ai W", 30, 12);
    for (int direction : {1, 3}) {
        makeBackBuffer(40, 40, false);
        g_drawRect = {0, 0, 39, 39};
        Font::drawTextAt(f6, "Ai W", 5, 2, 12, 30, 0, 2, 1, false, 0, 0, 0, 0, 0, direction);
        int mismatches = 0;
        for (int r = 0; r < 12; ++r)
            for (int col = 0; col < 30; ++col) {
                int qx = direction == 1 ? 5 + 11 - r : 5 + r;
                int qy = direction == 1 ? 2 + col : 2 + 29 - col;
                mismatches += at(g_backBuffer, qx, qy) != at(*flat, col, r);
            }
        EXPECT_EQ(mismatches, 0) << direction;
        g_backBuffer.freePixels();
    }
}

TEST_F(Markup, ParagraphScreenShot) {
    useLanguage("6 \"...\"\n");
    makeBackBuffer(160, 90, false, packColor(2, 4, 8));
    const char* paragraph = "[HJC]{[C9]Fonts} and [U1]mark-up[U0] text\n"
                            "[HJL][ML4]Left with a margin, [C11]red[C0] and [N1]12,345.67[N0] "
                            "wrapping over the box, and this last line overflows the box";
    Font::drawText(f2, &g_backBuffer, paragraph, 4, 4, 150, 80, 0, 2, 1, true, 0, 0, 159, 89, 0);
    Font::drawText(f6, &g_backBuffer, "[HJR]right", 4, 70, 150, 16, 10, 2, 0, true, 0, 0, 159, 89, 1);
    EXPECT_EQ(screenshotHash(), "c647eb08c350ae19");
}

} // namespace
