// The stock screen's pictures, "stockdtl.imb": 0 and 1 the two view tabs, 2 the paper behind the page,
// 3 and 4 the view markers (view + 2), 5 the rule under the overview, 8 the frame over the chosen
// chairman's portrait; 6 and 7 are unused.
#include "datakit/gen_images.h"
#include "datakit/kit.h"

#include <vector>

namespace kit {

namespace {

constexpr uint8_t kPaper = uint8_t(16 + 36 * 5 + 6 * 5 + 4), kInk = uint8_t(16 + 36 * 1 + 6 * 1 + 2);
constexpr uint8_t kTabFace = uint8_t(16 + 36 * 4 + 6 * 4 + 3), kMarker = uint8_t(16 + 36 * 0 + 6 * 2 + 4);

ImageSource imageOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

Canvas tab(int mark) {
    Canvas c(86, 30, kTabFace);
    c.frame(0, 0, 86, 30, kInk);
    c.fill(10 + 30 * mark, 10, 20, 10, kInk);
    return c;
}

Canvas paper() {
    Canvas c(940, 500, kPaper);
    c.frame(0, 0, 940, 500, kInk);
    return c;
}

// The marker of a view: one block for the overview, two for the company view.
Canvas marker(int view) {
    Canvas c(80, 30, kClear);
    for (int i = 0; i < view; ++i)
        c.fill(8 + 30 * i, 8, 20, 14, kMarker);
    return c;
}

Canvas rule() {
    return Canvas(260, 6, kInk);
}

// A frame whose inside stays clear, so the portrait under it shows.
Canvas portraitFrame() {
    Canvas c(32, 40, kClear);
    c.frame(0, 0, 32, 40, kMarker);
    c.frame(1, 1, 30, 38, kMarker);
    return c;
}

void writeStockScreenImages(Output& out) {
    const ImageSource unused = imageOf(Canvas(4, 4, kClear));
    out.addPackItem(
        kMainPack, "stockdtl.imb",
        encodeImageSet({imageOf(tab(0)), imageOf(tab(1)), imageOf(paper()), imageOf(marker(1)),
                        imageOf(marker(2)), imageOf(rule()), unused, unused, imageOf(portraitFrame())}));
}

} // namespace

KIT_GENERATOR("stock screen", writeStockScreenImages);

} // namespace kit
