// The main map screen's own image sets: the side list's row pictures "mwlist.imb" (0 the cargo dot,
// 2-5 the run settings' buttons), the speed dial "speed.imb" (50 needle positions), the train row's
// status icons "mwmisc.imb" (1-7), the info panel's backdrop "brbase.imb", the speed slider
// "slider.imb", the tile of the band under the map "mwbase.imb" and the compass "compass.imb".
#include "datakit/gen_images.h"
#include "datakit/gen_ui_art.h"

#include <cmath>
#include <string>

namespace kit {
namespace {

Bytes setOf(const std::vector<Canvas>& canvases) {
    std::vector<ImageSource> images;
    for (const Canvas& c : canvases) {
        ImageSource image;
        image.paletteNumber = kInterfacePalette;
        image.frames.push_back({{}, {runCodedPiece(c)}});
        images.push_back(std::move(image));
    }
    return encodeImageSet(images);
}

// A small raised button with a letter or a mark on it.
Canvas key(uint32_t w, uint32_t h, const std::string& letter = "") {
    Canvas c(w, h);
    slab(c, 0, 0, int(w), int(h), kConcrete);
    if (!letter.empty()) c.text((int(w) - Canvas::textWidth(letter)) / 2, (int(h) - 5) / 2, letter, kNavy);
    return c;
}

// The run settings' buttons, 2 to 5 in the settings' order: stopped (a red stop sign), low (a short
// blue arrow), normal (one green arrow) and high priority (two amber arrows).
Bytes rowPictures() {
    Canvas dot(4, 4);
    dot.fill(0, 0, 4, 4, kYellow);
    std::vector<Canvas> v{dot, key(16, 16)};
    for (int setting = 0; setting < 4; ++setting) {
        Canvas c = key(16, 16);
        if (setting == 0) {
            disc(c, 8, 8, 5, cube(4, 0, 0));
            c.fill(5, 7, 7, 2, grey(23));
        } else {
            const uint8_t ink = setting == 1 ? cube(0, 1, 4) : setting == 2 ? cube(0, 3, 0) : cube(5, 3, 0);
            const int arrows = setting == 3 ? 2 : 1, len = setting == 1 ? 3 : 4;
            for (int k = 0; k < arrows; ++k)
                for (int j = 0; j <= len; ++j) {
                    c.fill(4 + k * 4 + j, 4 + j, 2, 1, ink);
                    c.fill(4 + k * 4 + j, 12 - j, 2, 1, ink);
                }
        }
        v.push_back(c);
    }
    return setOf(v);
}

// Image n shows the needle at n / 49 of the dial's half turn, left (stopped) to right (fastest).
Bytes speedDial() {
    std::vector<Canvas> v;
    for (int n = 0; n < 50; ++n) {
        Canvas c(40, 40);
        c.frame(0, 0, 40, 40, kDarkGrey);
        const double a = 3.14159265358979 * (1.0 - n / 49.0);
        for (int r = 0; r < 16; ++r)
            c.fill(20 + int(std::lround(r * std::cos(a))), 30 - int(std::lround(r * std::sin(a))), 1, 1,
                   kRed);
        v.push_back(c);
    }
    return setOf(v);
}

// The train row's warnings, 1 to 7: low fuel (a coal heap), low water (a drop), low sand (a sand
// heap), broken down (a wrench), crashed (a red burst), robbed (a money bag), no route (a barrier).
Bytes statusIcons() {
    const int widths[] = {8, 13, 31, 29, 19, 30, 25, 27};
    std::vector<Canvas> v;
    for (int n = 0; n < 8; ++n) {
        const int w = widths[n], cx = w / 2;
        Canvas c(uint32_t(w), 12);
        switch (n) {
        case 0:
            disc(c, 4, 6, 2, kGrey);
            break;
        case 1:
        case 3:
            for (int j = 0; j < 7; ++j) {
                const Ramp& r = n == 1 ? kCoal : kSand;
                c.fill(cx - j, 4 + j, j + 1, 1, r.tone[3]);
                c.fill(cx + 1, 4 + j, j, 1, r.tone[1]);
            }
            break;
        case 2:
            for (int k = -1; k <= 1; k += 2) {
                triangle(c, cx + k * 6, 1, cx + k * 6 - 3, 7, cx + k * 6 + 3, 7, cube(1, 3, 5));
                disc(c, cx + k * 6, 8, 3, cube(1, 2, 5));
                c.fill(cx + k * 6 - 1, 7, 1, 2, grey(23));
            }
            break;
        case 4:
            line(c, 3, 10, 13, 3, grey(14), 2);
            disc(c, 14, 3, 3, grey(14));
            c.fill(14, 1, 3, 3, kClear);
            break;
        case 5:
            for (int a = 0; a < 8; ++a)
                line(c, cx, 6, cx + int(std::lround(9 * std::cos(a * 0.785))),
                     6 + int(std::lround(5 * std::sin(a * 0.785))), a % 2 ? cube(5, 4, 0) : cube(5, 0, 0), 2);
            disc(c, cx, 6, 2, cube(5, 5, 3));
            break;
        case 6:
            ball(c, cx, 7, 4, kWheat);
            c.fill(cx - 1, 1, 3, 3, kWheat.tone[1]);
            c.fill(cx - 1, 6, 2, 3, cube(0, 2, 0));
            break;
        case 7:
            for (int x = 2; x < w - 2; ++x)
                c.fill(x, 3, 1, 3, (x / 4) % 2 ? cube(5, 0, 0) : grey(23));
            c.fill(3, 6, 2, 6, grey(8));
            c.fill(w - 5, 6, 2, 6, grey(8));
            break;
        }
        v.push_back(c);
    }
    return setOf(v);
}

Bytes panelBackdrop() {
    Canvas c(238, 215);
    c.fill(0, 0, 238, 215, kLightGrey);
    c.frame(0, 0, 238, 215, kDarkGrey);
    return setOf({c});
}

// The speed slider: its track (0, 20 x 40: a groove from stopped at the bottom to fastest at the
// top) and its knob (1, 20 x 8).
Bytes speedSlider() {
    Canvas track(20, 40, kBlack);
    track.frame(0, 0, 20, 40, kDarkGrey);
    track.fill(9, 3, 2, 34, kGrey);
    Canvas knob(20, 8, kYellow);
    knob.frame(0, 0, 20, 8, kBrown);
    return setOf({track, knob});
}

// The main screen's lower band under the map, tiled (a tile is a plain 128 x 128 piece): opaque, so
// that what a closed window leaves there is painted over.
Bytes lowerBandTile() {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {plainPiece(Canvas(128, 128, kBlack), false)}});
    return encodeImageSet({image});
}

// The compass and its quarter-turn buttons, five pictures per view rotation r (image i + 5 r): 0 the
// rose with north marked where the view has it, 1 the letter of the direction the view faces, 2 to 4
// the buttons that turn the view 3, 2 and 1 quarters, each showing the direction it turns to.
Bytes compassPictures() {
    static const char* const kHeading[4] = {"N", "E", "S", "W"};
    std::vector<Canvas> v;
    for (int r = 0; r < 4; ++r) {
        Canvas rose(30, 30, kBlack);
        rose.frame(0, 0, 30, 30, kDarkGrey);
        rose.fill(14, 5, 2, 20, kGrey);
        rose.fill(5, 14, 20, 2, kGrey);
        // North sits up for rotation 0 and moves a quarter clockwise with each turn.
        static const int kNorthX[4] = {13, 22, 13, 3}, kNorthY[4] = {2, 12, 22, 12};
        rose.fill(kNorthX[r], kNorthY[r], 5, 6, kRed);
        v.push_back(rose);
        v.push_back(key(20, 30, kHeading[r]));
        // A turn button: an arrow curving the way the view turns, and where it will face.
        for (int turns : {3, 2, 1}) {
            Canvas b = key(40, 22);
            b.text(27, 9, kHeading[(r + turns) & 3], kNavy);
            for (int k = 0; k < turns; ++k)
                triangle(b, 6 + k * 5, 7, 6 + k * 5, 15, 10 + k * 5, 11, kNavy);
            v.push_back(b);
        }
    }
    return setOf(v);
}

void writeMainScreenImages(Output& out) {
    out.addPackItem(kMainPack, "compass.imb", compassPictures());
    out.addPackItem(kMainPack, "slider.imb", speedSlider());
    out.addPackItem(kMainPack, "mwbase.imb", lowerBandTile());
    out.addPackItem(kMainPack, "mwlist.imb", rowPictures());
    out.addPackItem(kMainPack, "speed.imb", speedDial());
    out.addPackItem(kMainPack, "mwmisc.imb", statusIcons());
    out.addPackItem(kMainPack, "brbase.imb", panelBackdrop());
}

} // namespace

KIT_GENERATOR("main screen images", writeMainScreenImages);

} // namespace kit
