/*
 * Draws small figures into tiny bitmaps and compares the pixels with pictures written as rows of
 * characters. The cases include points outside the bitmap, which must be dropped. Several drawing
 * calls depend on globals such as g_drawRect, g_clipToDrawRect and g_blackIndex, so a test sets
 * them before it draws.
 */
#include "engine/bitmap.h"
#include "support/drawing_fixture.h"

#include <array>
#include <vector>

namespace {

using LineDrawing = DrawingTest;
using Rows = std::vector<std::string>;

// The minor coordinate loses its fraction at each step. From (4,3) to (0,0) y runs 3, 2.25, 1.5,
// 0.75, 0 and lands on rows 3, 2, 1, 0, 0. Equal end points still give one pixel.
TEST_F(LineDrawing, PlainLinesVisitMaxDeltaPlusOnePoints) {
    struct Case {
        int x1, y1, x2, y2;
        Rows expect;
    } cases[] = {
        {2, 2, 2, 2, {".....", ".....", "..#..", "....."}},
        {0, 0, 4, 2, {"##...", "..##.", "....#", "....."}},
        {4, 3, 0, 0, {"##...", "..#..", "...#.", "....#"}},
        {1, 0, 1, 3, {".#...", ".#...", ".#...", ".#..."}},
    };
    for (const Case& c : cases) {
        Bitmap* b = make(5, 4, false, 0);
        drawAntialiasedLine(b, c.x1, c.y1, c.x2, c.y2, 7, false, 0, 0, 0, 0, false);
        EXPECT_EQ(picture(*b, 0, {{7, '#'}}), c.expect) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// A sloped line splits its colour nearly in half even where it meets a whole row. Horizontal and
// vertical lines must not go through that split, or they would come out as two dim rows or
// columns.
TEST_F(LineDrawing, StraightAntialiasedLinesDrawLikePlainOnes) {
    use555();
    Bitmap* plain = make(6, 6, false, 0);
    Bitmap* smooth = make(6, 6, false, 0);
    for (auto [x1, y1, x2, y2] : {std::array{0, 1, 5, 1}, std::array{3, 0, 3, 5}}) {
        drawAntialiasedLine(plain, x1, y1, x2, y2, 0x7FFF, false, 0, 0, 0, 0, false);
        drawAntialiasedLine(smooth, x1, y1, x2, y2, 0x7FFF, false, 0, 0, 0, 0, true);
    }
    EXPECT_EQ(picture(*plain, 0), picture(*smooth, 0));
}

TEST_F(LineDrawing, AntialiasedCoverageSplitsAcrossTheMinorAxis) {
    use555();
    Bitmap* b = make(5, 3, false, 0);
    drawAntialiasedLine(b, 0, 0, 4, 2, 0x7FFF, false, 0, 0, 0, 0, true);
    // Steps (1, 0.5): coverage 127 at whole rows (neighbour above takes 129), 255 between
    // (neighbour below takes 1), each channel (31 x weight) >> 8.
    auto grey = [](uint32_t v) { return v << 10 | v << 5 | v; };
    // Point (2,1) gives 31 x 127 >> 8 = 15 to itself and 31 x 129 >> 8 = 15 to (2,0). Point (1,0)
    // keeps 31 x 255 >> 8 = 30, and the weight of 1 below it comes to 0.
    uint32_t expect[3][5] = {{15, 30, 15, 0, 0}, {0, 0, 15, 30, 15}, {0, 0, 0, 0, 15}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(at(*b, x, y), grey(expect[y][x])) << x << "," << y;
}

TEST_F(LineDrawing, LinesClipToTheClipAndTheBitmap) {
    Bitmap* b = make(6, 4, true, 0);
    drawAntialiasedLine(b, -10, 1, 20, 1, 3, false, 0, 0, 0, 0,
                        false); // unclipped by rule, cut by the bitmap
    // The clip is x, y, width, height, so 2, 0, 2, 4 leaves columns 2 and 3.
    drawAntialiasedLine(b, 0, 3, 5, 3, 4, true, 2, 0, 2, 4, false);
    drawAntialiasedLine(b, -5, -5, -1, -1, 5, false, 0, 0, 0, 0, true);
    EXPECT_EQ(picture(*b, 0, {{3, '-'}, {4, '='}}), (Rows{"......", "------", "......", "..==.."}));
}

TEST_F(LineDrawing, SetPixelNeedsDrawRectAndWithClipToDrawRectTheGivenClip) {
    Bitmap* b = make(4, 4, false, 0);
    setPixel(b, 1, 1, 9, false, 0, 0, 4, 4); // empty drawRect: dropped
    g_drawRect = {0, 0, 3, 3};
    setPixel(b, 1, 1, 9, false, 3, 3, 1, 1); // clip ignored without clipToDrawRect
    g_clipToDrawRect = true;
    setPixel(b, 2, 2, 9, false, 3, 3, 1, 1); // outside the given clip
    // Inside the given clip, and drawn with g_drawRect at {0, 0, 3, 3}, so column 3 and row 3 are
    // not cut.
    setPixel(b, 3, 3, 9, false, 3, 3, 1, 1);
    g_drawRect = {0, 0, 10, 10};
    setPixel(b, 5, 5, 9, false, 0, 0, 10, 10); // off the bitmap
    EXPECT_EQ(picture(*b, 0, {{9, '#'}}), (Rows{"....", ".#..", "....", "...#"}));
}

// The screen position picks the pixels, not the distance from the rectangle's corner. Row 0 takes
// x = 4 and 8, row 1 takes 2 and 6; stippleRectB takes those where x + y is even.
TEST_F(LineDrawing, StipplePatternsAreFixedToTheScreen) {
    makeBackBuffer(10, 4, false, 5);
    stippleRect(1, 0, 9, 1);
    stippleRectB(1, 2, 8, 3);
    EXPECT_EQ(picture(g_backBuffer, 5, {{0, 'o'}}),
              (Rows{"....o...o.", "..o...o...", "..o.o.o.o.", ".o.o.o.o.."}));
}

TEST_F(LineDrawing, RotatedCopyTurnsAQuarterEachWay) {
    Bitmap* src = make(3, 2, true, 0);
    for (int i = 0; i < 6; ++i)
        put(*src, i % 3, i / 3, uint32_t('a' + i)); // abc / def
    Bitmap* ccw = make(2, 3, true, '.');
    Bitmap* cw = make(2, 3, true, '.');
    // The size 3 x 2 is measured in the source, so the target is 2 x 3.
    copyRectRotated(src, ccw, 0, 0, 0, 0, 3, 2, 0);
    copyRectRotated(src, cw, 0, 0, 0, 0, 3, 2, 1);
    auto text = [](const Bitmap& b) {
        Rows rows;
        for (uint32_t y = 0; y < b.height; ++y)
            rows.emplace_back(reinterpret_cast<char*>(b.pixels) + y * b.width, b.width);
        return rows;
    };
    EXPECT_EQ(text(*ccw), (Rows{"cf", "be", "ad"}));
    EXPECT_EQ(text(*cw), (Rows{"da", "eb", "fc"}));
    copyRectRotated(src, cw, 0, 0, 1, 1, 3, 2, 1); // hangs off the target: cut, not written past it
    EXPECT_EQ(text(*cw), (Rows{"da", "ed", "fe"}));
}

TEST_F(LineDrawing, ShiftColumnsUpKeepsTheBottomRows) {
    Bitmap* b = make(3, 4, true, 0);
    for (int i = 0; i < 12; ++i)
        put(*b, i % 3, i / 3, uint32_t('a' + i)); // abc def ghi jkl
    uint8_t offsets[3] = {0, 1, 2};
    // A pixel takes the value offsets[x] rows below it, unless that lies past row 3. Column 2
    // holds c f i l with offset 2 and becomes i l i l.
    shiftColumnsUp(b, 0, 0, 2, 3, offsets);
    Rows rows;
    for (int y = 0; y < 4; ++y)
        rows.emplace_back(reinterpret_cast<char*>(b->pixels) + y * 3, 3);
    EXPECT_EQ(rows, (Rows{"aei", "dhl", "gki", "jkl"}));
}

TEST_F(LineDrawing, TrapezoidFillsSpansAndCutsWhereTheEdgesCross) {
    g_blackIndex = 1;
    for (bool eightBit : {true, false}) {
        Bitmap* b = make(8, 6, eightBit, 0);
        // Edges close in by one pixel each side a row: the fifth row would be empty.
        fillTrapezoid(b, 1, 1, 6, -1, 0, 6);
        uint32_t black = eightBit ? 1 : 0x0101;
        // The spans are columns 1 to 6, 2 to 5 and 3 to 4. Row 3 would run from 4 back to 3, so
        // filling ends there.
        EXPECT_EQ(picture(*b, 0, {{black, '#'}}),
                  (Rows{".######.", "..####..", "...##...", "........", "........", "........"}));
    }
    Bitmap* b = make(4, 3, true, 0);
    fillTrapezoid(b, -3, 0, 9, 0, 1, 9); // off every edge: cut to the bitmap
    EXPECT_EQ(picture(*b, 0, {{1, '#'}}), (Rows{"....", "####", "####"}));
}

} // namespace
