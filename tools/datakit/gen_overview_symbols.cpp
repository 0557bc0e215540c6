// The overview's symbols ("statnsym.imb"): station plates by owner and state with the stop's place
// in pips, waypoints as round pins with their place in pips, train arrowheads by direction and the
// track-cell marker. Each is 9 x 9 with its origin at the top-left corner, so the map centres it on
// a cell by moving 4 pixels up and left. A pip count, not a digit, so the mark reads at this size.
#include "datakit/gen_ui_art.h"

#include <cmath>
#include <vector>

namespace kit {
namespace {

// Stations 0 to 65 and waypoints 67 to 76 by their symbol numbers, the track cell 77, then the trains:
// 78 + heading for the train window's train and 86 + heading for the others (symbols 9 and 17 on).
constexpr int kSymbolCount = 94, kSide = 9;

// Eight headings, clockwise from north.
constexpr int kArrowX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kArrowY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Pips 1 to 10 on a 3 x 3 grid two pixels apart round the centre, laid as on a die; ten adds a
// cross through the middle.
void pips(Canvas& c, int count, uint8_t ink) {
    static const std::vector<int> kLayouts[10] = {{4},
                                                  {0, 8},
                                                  {0, 4, 8},
                                                  {0, 2, 6, 8},
                                                  {0, 2, 4, 6, 8},
                                                  {0, 2, 3, 5, 6, 8},
                                                  {0, 2, 3, 4, 5, 6, 8},
                                                  {0, 1, 2, 3, 5, 6, 7, 8},
                                                  {0, 1, 2, 3, 4, 5, 6, 7, 8},
                                                  {0, 1, 2, 3, 4, 5, 6, 7, 8}};
    if (count < 1) return;
    for (int cell : kLayouts[std::min(count, 10) - 1])
        c.fill(2 + 2 * (cell % 3), 2 + 2 * (cell / 3), 1, 1, ink);
    if (count >= 10) {
        c.fill(3, 4, 3, 1, ink);
        c.fill(4, 3, 1, 3, ink);
    }
}

// A station: a raised plate in the owner's or the state's colour, its rim dark (white when the
// station is marked), its place among the stops in pips.
Canvas plate(const Ramp& face, uint8_t rim, uint8_t ink, int stop) {
    Canvas c(kSide, kSide, kClear);
    c.fill(1, 1, kSide - 2, kSide - 2, face.tone[2]);
    c.fill(1, 1, kSide - 2, 1, face.tone[3]);
    c.fill(1, 1, 1, kSide - 2, face.tone[3]);
    c.fill(2, kSide - 2, kSide - 3, 1, face.tone[1]);
    c.fill(kSide - 2, 2, 1, kSide - 3, face.tone[1]);
    c.frame(0, 0, kSide, kSide, rim);
    pips(c, stop, ink);
    return c;
}

// A waypoint: a round yellow pin head lit from the upper left, its place in pips.
Canvas pin(int place) {
    Canvas c(kSide, kSide, kClear);
    ball(c, 4, 4, 4, Ramp{{cube(3, 2, 0), cube(4, 4, 0), cube(5, 5, 0), cube(5, 5, 3)}});
    rimFigure(c, grey(2));
    pips(c, place, kBlack);
    return c;
}

// A train: an arrowhead pointing along its heading, edged so it reads on any ground. A pixel is
// inside when most of the samples in it are, so the eight headings keep one shape.
Canvas arrowhead(int direction, uint8_t fill, uint8_t edge) {
    Canvas c(kSide, kSide, kClear);
    const double len = std::hypot(kArrowX[direction], kArrowY[direction]);
    const double dx = kArrowX[direction] / len, dy = kArrowY[direction] / len;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            int in = 0;
            for (int s = 0; s < 16; ++s) {
                const double u = x + (s % 4 + 0.5) / 4 - 4.5, v = y + (s / 4 + 0.5) / 4 - 4.5;
                const double along = u * dx + v * dy, across = std::abs(-u * dy + v * dx);
                if (along >= -3.6 && along <= 4.4 && across <= (4.4 - along) * 0.6 &&
                    along >= -3.6 + 1.5 * (1 - across / 4.8))
                    ++in;
            }
            if (in >= 7) c.fill(x, y, 1, 1, fill);
        }
    rimFigure(c, edge);
    return c;
}

Canvas symbol(int n) {
    static const Ramp kOwn{{grey(14), grey(18), grey(21), grey(23)}};
    static const Ramp kRival{{cube(2, 0, 0), cube(3, 0, 0), cube(4, 0, 0), cube(5, 1, 1)}};
    static const Ramp kHovered{{cube(3, 3, 0), cube(4, 4, 0), cube(5, 5, 0), cube(5, 5, 3)}};
    static const Ramp kMarked{{cube(0, 2, 0), cube(0, 3, 0), cube(0, 4, 0), cube(2, 5, 2)}};
    static const Ramp kHoveredMarked{{grey(10), grey(13), grey(16), grey(20)}};
    static const Ramp kRivalHovered{{cube(4, 2, 0), cube(5, 3, 0), cube(5, 4, 1), cube(5, 5, 3)}};
    if (n <= 10) return plate(kOwn, kBlack, kBlack, n);                      // own station, then its stops
    if (n <= 21) return plate(kHovered, kBlack, kBlack, n - 11);             // own station hovered
    if (n <= 32) return plate(kRival, kBlack, kWhite, n - 22);               // another company's station
    if (n <= 43) return plate(kRivalHovered, cube(3, 0, 0), kBlack, n - 33); // another's, hovered
    if (n <= 54) return plate(kMarked, kWhite, kWhite, n - 44);              // a marked station
    if (n <= 66) return plate(kHoveredMarked, kWhite, kBlack, n - 55);       // a hovered marked station
    if (n >= 86) return arrowhead(n - 86, cube(0, 0, 2), grey(20));          // other trains
    if (n >= 78) return arrowhead(n - 78, cube(1, 3, 5), kWhite);            // the train window's train
    if (n != 77) return pin(n - 66);                                         // waypoints 1 to 10
    Canvas c(kSide, kSide, kClear);                                          // 77: the hovered track cell
    c.frame(0, 0, kSide, kSide, kWhite);
    c.frame(2, 2, kSide - 4, kSide - 4, kBlack);
    return c;
}

void writeOverviewSymbols(Output& out) {
    std::vector<ImageSource> images;
    for (int n = 0; n < kSymbolCount; ++n) {
        ImageSource image;
        image.paletteNumber = kInterfacePalette;
        image.frames.push_back({{}, {runCodedPiece(symbol(n))}});
        images.push_back(std::move(image));
    }
    out.addPackItem(kMainPack, "statnsym.imb", encodeImageSet(images));
}

} // namespace

KIT_GENERATOR("overview symbols", writeOverviewSymbols);

} // namespace kit
