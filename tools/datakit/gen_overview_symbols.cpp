// The overview's symbols ("statnsym.imb"): station squares by owner and state, numbered stops,
// waypoint diamonds, train arrows by direction and the track-cell marker. Each is 9 x 9 with its
// origin at the top-left corner, so the map centres it on a cell by moving 4 pixels up and left.
#include "datakit/gen_images.h"

#include <string>
#include <vector>

namespace kit {
namespace {

constexpr int kSymbolCount = 78, kSide = 9;

// Eight arrow shapes, clockwise from north: the head's cell offset for each direction.
constexpr int kArrowX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kArrowY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

Canvas square(uint8_t fill, uint8_t edge, int number) {
    Canvas c(kSide, kSide, kClear);
    c.fill(0, 0, kSide, kSide, edge);
    c.fill(1, 1, kSide - 2, kSide - 2, fill);
    if (number > 0) c.text(3, 2, std::to_string(number % 10), edge == kWhite ? kWhite : kBlack);
    return c;
}

Canvas diamond(int number) {
    Canvas c(kSide, kSide, kClear);
    for (int y = 0; y < kSide; ++y) {
        const int half = 4 - (y < 4 ? 4 - y : y - 4);
        c.fill(4 - half, y, 2 * half + 1, 1, kYellow);
    }
    c.text(3, 2, std::to_string(number % 10), kBlack);
    return c;
}

Canvas arrow(int direction, uint8_t colour) {
    Canvas c(kSide, kSide, kClear);
    c.fill(2, 2, 5, 5, colour);
    for (int k = 1; k <= 3; ++k)
        c.fill(4 + kArrowX[direction] * k, 4 + kArrowY[direction] * k, 1, 1, kWhite);
    return c;
}

Canvas symbol(int n) {
    if (n <= 8) return square(kWhite, kBlack, n);           // own station, then its stop numbers
    if (n <= 16) return arrow(n - 9, kBlue);                 // the train window's train
    if (n <= 24) return arrow(n - 17, kNavy);                // other trains
    if (n <= 32) return square(kRed, kBlack, n - 22);        // another company's station
    if (n <= 43) return square(kYellow, kBlack, n - 33);     // a hovered station
    if (n <= 54) return square(kGreen, kWhite, n - 44);      // a marked station
    if (n <= 66) return square(kLightGrey, kWhite, n - 55);  // a hovered marked station
    if (n <= 76) return diamond(n - 66);                     // waypoints 1 to 10
    Canvas c(kSide, kSide, kClear);                          // 77: the hovered track cell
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
