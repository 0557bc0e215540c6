// The main screen's tool buttons "toolbar.imb": for each tool a raised 40 x 40 button with a picture
// of the tool, image 2 n up and 2 n + 1 pressed (sunk, the picture a pixel lower and to the right).
// By n: 0 the heights (a hill with arrows), 1 paint (a brush), 2 fill (a bucket), 3 trees, 4
// territory (a boundary flag), 5 track (rails on sleepers), 6 bulldozer, 7 station, 8 building (a
// house), 9 none (the undo button shows the buttons' set's arrow), 10 scenario (a scroll), 11
// trains (an engine), 12 stock (a rising chart), 13 options (a gear), 14 file (a disk), 15 the
// overview (a map and a lens), 16 the side list (a ledger).
#include "datakit/gen_ui_art.h"

#include <cmath>
#include <functional>

namespace kit {
namespace {

using Picture = std::function<void(Canvas&, int, int)>; // draws at an offset (the press sinks it)

const Ramp kBrass{{cube(2, 1, 0), cube(3, 2, 0), cube(4, 3, 1), cube(5, 5, 2)}};

// The hill is painted twice: the whole triangle in the darker green, then its left half, up to the
// ridge at x = 20, again in the lighter one, so it looks lit from the left. Every coordinate
// carries dx and dy, so the press moves the picture as a whole.
void heights(Canvas& c, int dx, int dy) {
    triangle(c, 6 + dx, 32 + dy, 20 + dx, 12 + dy, 34 + dx, 32 + dy, kGrass.tone[2]);
    triangle(c, 6 + dx, 32 + dy, 20 + dx, 12 + dy, 20 + dx, 32 + dy, kGrass.tone[3]);
    // The arrowhead's base and the top of its shaft share row 14, so no gap opens between them.
    triangle(c, 28 + dx, 8 + dy, 24 + dx, 14 + dy, 32 + dx, 14 + dy, cube(5, 0, 0));
    c.fill(27 + dx, 14 + dy, 2, 5, cube(5, 0, 0));
}
void brush(Canvas& c, int dx, int dy) {
    line(c, 28 + dx, 7 + dy, 16 + dx, 22 + dy, kTimber.tone[2], 3);
    c.fill(12 + dx, 21 + dy, 7, 4, kSteel.tone[3]);
    triangle(c, 9 + dx, 25 + dy, 19 + dx, 25 + dy, 12 + dx, 33 + dy, cube(4, 0, 0));
}
// The bucket is built row by row. Each five rows the left edge moves in one pixel and the width
// drops by two, which keeps it centred: row 0 starts at x = 11 and is 18 wide, row 15 starts at 14
// and is 12 wide. The first three rows are paint; below them every fourth row is a darker band.
void bucket(Canvas& c, int dx, int dy) {
    for (int j = 0; j < 16; ++j)
        c.fill(11 + dx + j / 5, 14 + dy + j, 18 - 2 * (j / 5), 1,
               j < 3 ? cube(0, 2, 4) : kSteel.tone[j % 4 == 0 ? 2 : 3]);
    line(c, 11 + dx, 14 + dy, 20 + dx, 6 + dy, grey(4));
    line(c, 20 + dx, 6 + dy, 29 + dx, 14 + dy, grey(4));
    disc(c, 31 + dx, 26 + dy, 2, cube(0, 2, 4));
}
void trees(Canvas& c, int dx, int dy) {
    c.fill(13 + dx, 24 + dy, 3, 9, kTimber.tone[1]);
    ball(c, 14 + dx, 18 + dy, 8, kLeaf);
    c.fill(26 + dx, 26 + dy, 2, 7, kTimber.tone[1]);
    // The whole conifer goes down first in the darker leaf tone; the next triangle repaints its
    // left half lighter.
    triangle(c, 20 + dx, 27 + dy, 33 + dx, 27 + dy, 27 + dx, 8 + dy, kLeaf.tone[1]);
    triangle(c, 20 + dx, 27 + dy, 27 + dx, 27 + dy, 27 + dx, 8 + dy, kLeaf.tone[2]);
}
void flag(Canvas& c, int dx, int dy) {
    for (int x = 6; x < 34; x += 4)
        c.fill(x + dx, 30 + dy, 2, 2, grey(4));
    // The pole comes after the dashes because it stands on the one at x = 14.
    c.fill(14 + dx, 7 + dy, 2, 24, grey(6));
    triangle(c, 16 + dx, 7 + dy, 16 + dx, 17 + dy, 30 + dx, 12 + dy, cube(0, 2, 5));
}
// Six sleepers climb five pixels right and four up at a time, from (8, 30) to (33, 10). They come
// before the rails, which must lie over them.
void rails(Canvas& c, int dx, int dy) {
    for (int k = 0; k < 6; ++k) {
        // The press offset is already in x and y here, so the line below must not add it again.
        const int x = 8 + k * 5 + dx, y = 30 - k * 4 + dy;
        line(c, x - 5, y - 5, x + 5, y + 3, kTimber.tone[2], 3);
    }
    line(c, 6 + dx, 27 + dy, 31 + dx, 7 + dy, kSteel.tone[3], 2);
    line(c, 11 + dx, 33 + dy, 35 + dx, 13 + dy, kSteel.tone[3], 2);
}
void bulldozer(Canvas& c, int dx, int dy) {
    slab(c, 12 + dx, 14 + dy, 18, 12, kYellowWall);
    c.fill(20 + dx, 9 + dy, 8, 6, kGlass.tone[2]);
    c.frame(19 + dx, 8 + dy, 10, 7, grey(3));
    c.fill(6 + dx, 12 + dy, 4, 18, kSteel.tone[2]); // the blade
    c.fill(6 + dx, 12 + dy, 1, 18, kSteel.tone[3]);
    // The tracks overlap the body's last two rows, so they have to follow it.
    c.fill(10 + dx, 24 + dy, 22, 8, grey(3)); // the tracks
    for (int x = 12; x < 32; x += 5)
        disc(c, x + dx, 28 + dy, 2, grey(10));
}
void station(Canvas& c, int dx, int dy) {
    c.fill(8 + dx, 18 + dy, 24, 12, kBrick.tone[2]);
    c.fill(8 + dx, 18 + dy, 12, 12, kBrick.tone[3]);
    triangle(c, 5 + dx, 18 + dy, 35 + dx, 18 + dy, 20 + dx, 8 + dy, kSlate.tone[2]);
    c.fill(17 + dx, 22 + dy, 6, 8, kTimber.tone[0]);
    for (int x : {11, 26})
        c.fill(x + dx, 21 + dy, 3, 4, kGlass.tone[3]);
    c.fill(4 + dx, 30 + dy, 32, 3, kPlatform.tone[2]);
}
void house(Canvas& c, int dx, int dy) {
    c.fill(10 + dx, 18 + dy, 20, 14, kPlaster.tone[3]);
    c.fill(20 + dx, 18 + dy, 10, 14, kPlaster.tone[1]);
    triangle(c, 7 + dx, 18 + dy, 33 + dx, 18 + dy, 20 + dx, 7 + dy, kTiles.tone[2]);
    // Drawn after the roof, so the chimney's foot covers the slope instead of vanishing behind it.
    c.fill(26 + dx, 8 + dy, 3, 7, kBrick.tone[1]);
    c.fill(13 + dx, 22 + dy, 4, 4, kGlass.tone[2]);
    c.fill(22 + dx, 24 + dy, 4, 8, kTimber.tone[0]);
}
void scroll(Canvas& c, int dx, int dy) {
    c.fill(10 + dx, 9 + dy, 20, 23, cube(5, 5, 4));
    c.fill(10 + dx, 9 + dy, 2, 23, cube(5, 5, 5));
    for (int y = 13; y < 28; y += 3)
        c.fill(13 + dx, y + dy, 14, 1, grey(12));
    ball(c, 10 + dx, 9 + dy, 3, kWheat);
    ball(c, 30 + dx, 32 + dy, 3, kWheat);
    // Painted last, as it covers the right end of the lowest text line.
    ball(c, 26 + dx, 27 + dy, 4, kRedBarn); // the seal
}
void engine(Canvas& c, int dx, int dy) {
    c.fill(9 + dx, 16 + dy, 16, 9, cube(0, 2, 1));
    c.fill(9 + dx, 16 + dy, 16, 2, cube(1, 3, 2));
    c.fill(24 + dx, 10 + dy, 9, 15, cube(0, 2, 1));
    c.fill(26 + dx, 13 + dy, 5, 4, kGlass.tone[3]);
    c.fill(23 + dx, 9 + dy, 11, 2, grey(3));
    c.fill(11 + dx, 9 + dy, 4, 7, grey(3));
    // The comma joins both discs into one statement, so the hub is painted over each wheel inside
    // the loop.
    for (int x : {12, 19, 28})
        disc(c, x + dx, 28 + dy, 3, grey(3)), disc(c, x + dx, 28 + dy, 1, cube(4, 0, 0));
    c.fill(6 + dx, 22 + dy, 3, 3, cube(4, 0, 0));
}
void chart(Canvas& c, int dx, int dy) {
    c.fill(7 + dx, 8 + dy, 26, 25, grey(23));
    c.frame(7 + dx, 8 + dy, 26, 25, grey(8));
    for (int y = 14; y < 32; y += 6)
        c.fill(8 + dx, y + dy, 24, 1, grey(19));
    // Screen y grows downward, so a falling second number is a rising curve; the third point dips
    // slightly, from 24 to 26. Five points give four segments, and the loop below reads k + 1, so
    // its limit must stay one less than the number of points.
    const int pts[][2] = {{9, 29}, {14, 24}, {19, 26}, {24, 17}, {30, 11}};
    for (int k = 0; k < 4; ++k)
        line(c, pts[k][0] + dx, pts[k][1] + dy, pts[k + 1][0] + dx, pts[k + 1][1] + dy, cube(0, 3, 0), 2);
}
// Eight teeth sit 45 degrees apart on a circle of radius 11, and the body of radius 10 then covers
// their inner parts. For a = 1 both offsets are 7.78, rounded to 8, which puts the tooth at (28,
// 28).
void gear(Canvas& c, int dx, int dy) {
    for (int a = 0; a < 8; ++a) {
        const double t = a * 3.14159 / 4;
        // Only the tooth's own offset is rounded; dx and dy are added as whole pixels, so the
        // pressed gear keeps the same shape.
        disc(c, 20 + dx + int(std::lround(11 * std::cos(t))), 20 + dy + int(std::lround(11 * std::sin(t))), 3,
             kSteel.tone[1]);
    }
    ball(c, 20 + dx, 20 + dy, 10, kSteel);
    disc(c, 20 + dx, 20 + dy, 4, grey(6));
}
void disk(Canvas& c, int dx, int dy) {
    slab(c, 9 + dx, 9 + dy, 22, 22, kBlueWall);
    c.fill(14 + dx, 10 + dy, 12, 7, kSteel.tone[3]);
    c.fill(21 + dx, 11 + dy, 3, 5, grey(6));
    c.fill(13 + dx, 21 + dy, 14, 9, grey(23));
}
void overview(Canvas& c, int dx, int dy) {
    c.fill(6 + dx, 8 + dy, 24, 20, kWater.tone[2]);
    ellipse(c, 15 + dx, 17 + dy, 8, 6, kGrass.tone[3]);
    ellipse(c, 24 + dx, 22 + dy, 5, 4, kGrass.tone[2]);
    c.frame(6 + dx, 8 + dy, 24, 20, grey(4));
    // A dark disc with a smaller glass one over it leaves a rim two pixels wide, and the handle
    // starts at that rim.
    disc(c, 26 + dx, 24 + dy, 7, grey(3));
    disc(c, 26 + dx, 24 + dy, 5, kGlass.tone[3]);
    line(c, 31 + dx, 29 + dy, 35 + dx, 34 + dy, kTimber.tone[1], 3);
}
void ledger(Canvas& c, int dx, int dy) {
    c.fill(9 + dx, 7 + dy, 22, 27, cube(5, 5, 4));
    c.frame(9 + dx, 7 + dy, 22, 27, kTimber.tone[0]);
    for (int y = 11; y < 31; y += 4) {
        c.fill(12 + dx, y + dy, 3, 2, cube(4, 0, 0));
        c.fill(17 + dx, y + dy, 11, 1, grey(8));
    }
}

Bytes toolbarImages() {
    // The position in this list is the tool's n and so fixes its image numbers: trees at 3 become
    // images 6 and 7. The nullptr at 9 keeps the later tools in place, so an entry can't be
    // dropped or moved without renumbering the rest.
    const Picture pictures[17] = {heights, brush,  bucket, trees, flag, rails, bulldozer, station, house,
                                  nullptr, scroll, engine, chart, gear, disk,  overview,  ledger};
    std::vector<ImageSource> images;
    for (const Picture& draw : pictures)
        for (bool pressed : {false, true}) {
            Canvas c(40, 40);
            // The button face fills the whole canvas, so it has to be drawn before the picture.
            slab(c, 0, 0, 40, 40, kConcrete, pressed);
            // An empty std::function throws when called, so the test leaves button 9 blank in both
            // states.
            if (draw) draw(c, pressed ? 1 : 0, pressed ? 1 : 0);
            ImageSource image;
            image.paletteNumber = kInterfacePalette;
            image.frames.push_back({{}, {runCodedPiece(c)}});
            images.push_back(std::move(image));
        }
    return encodeImageSet(images);
}

void writeToolbar(Output& out) {
    out.addPackItem(kMainPack, "toolbar.imb", toolbarImages());
}

} // namespace

// writeToolbar is local to this file and nothing else here calls it, so this line is its only link
// to the kit.
KIT_GENERATOR("toolbar pictures", writeToolbar);

} // namespace kit
