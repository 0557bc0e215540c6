// The set-up screen's row pictures "setupb.imb": 0 the screen's backdrop tile, 14 and 15 the own seat's row (plain and selected), 22
// and 23 the ready mark (not ready, ready), 26 to 28 the file mark (has the file, not reported, lacks
// it); the other numbers are plain framed squares.
#include "datakit/gen_images.h"

#include <string>

namespace kit {
namespace {

Canvas mark(uint32_t w, uint32_t h, uint8_t fill, const std::string& label) {
    Canvas c(w, h);
    c.fill(0, 0, int(w), int(h), fill);
    c.frame(0, 0, int(w), int(h), kBlack);
    c.text((int(w) - Canvas::textWidth(label)) / 2, (int(h) - 5) / 2, label, kBlack);
    return c;
}

// Opaque, and a tile (a plain 128 x 128 block): the start panel tiles it under everything the screen
// shows.
ImageSource backdrop() {
    Canvas c(128, 128, kBlack);
    for (int y = 0; y < 128; y += 8)
        for (int x = (y / 8) % 2 * 4; x < 128; x += 8)
            c.fill(x, y, 1, 1, kNavy);
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {plainPiece(c, false)}});
    return image;
}

Bytes rowPictures() {
    std::vector<ImageSource> images{backdrop()};
    for (int n = 1; n < 29; ++n) {
        Canvas c = mark(16, 16, kGrey, std::to_string(n));
        if (n == 14 || n == 15) c = mark(440, 18, n == 14 ? kNavy : kBrown, "");
        if (n == 22) c = mark(16, 16, kRed, "");
        if (n == 23) c = mark(16, 16, kGreen, "R");
        if (n == 26) c = mark(18, 16, kGreen, "F");
        if (n == 27) c = mark(18, 16, kGrey, "?");
        if (n == 28) c = mark(18, 16, kRed, "X");
        ImageSource image;
        image.paletteNumber = kInterfacePalette;
        image.frames.push_back({{}, {runCodedPiece(c)}});
        images.push_back(std::move(image));
    }
    return encodeImageSet(images);
}

void writeSetupScreenImages(Output& out) {
    out.addPackItem(kMainPack, "setupb.imb", rowPictures());
}

} // namespace

KIT_GENERATOR("set-up screen images", writeSetupScreenImages);

} // namespace kit
