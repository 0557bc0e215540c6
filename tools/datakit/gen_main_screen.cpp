// The main map screen's own image sets: the side list's row pictures "mwlist.imb" (0 the cargo dot,
// 2-5 the run settings' buttons), the speed dial "speed.imb" (50 needle positions), the train row's
// status icons "mwmisc.imb" (1-7), the info panel's backdrop "brbase.imb", the speed slider
// "slider.imb", the tile of the band under the map "mwbase.imb" and the compass "compass.imb".
#include "datakit/gen_images.h"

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

Canvas labelled(uint32_t w, uint32_t h, uint8_t fill, const std::string& label) {
    return labelledCanvas(w, h, fill, label);
}

Bytes rowPictures() {
    Canvas dot(4, 4);
    dot.fill(0, 0, 4, 4, kYellow);
    std::vector<Canvas> v{dot, labelled(16, 16, kGrey, "")};
    const char* settings[] = {"E", "X", "L", "F"};
    for (const char* s : settings)
        v.push_back(labelled(16, 16, kLightGrey, s));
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
            c.fill(20 + int(std::lround(r * std::cos(a))), 30 - int(std::lround(r * std::sin(a))), 1, 1, kRed);
        v.push_back(c);
    }
    return setOf(v);
}

Bytes statusIcons() {
    const int widths[] = {8, 13, 31, 29, 19, 30, 25, 27};
    std::vector<Canvas> v;
    for (int n = 0; n < 8; ++n)
        v.push_back(labelled(uint32_t(widths[n]), 12, n == 0 ? kGrey : kYellow, std::to_string(n)));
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
        v.push_back(labelled(20, 30, kGrey, kHeading[r]));
        for (int turns : {3, 2, 1})
            v.push_back(labelled(40, 22, kLightGrey, std::to_string(turns) + kHeading[(r + turns) & 3]));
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
