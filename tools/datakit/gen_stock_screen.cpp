// The stock screen's pictures, "stockdtl.imb": 0 and 1 the two view tabs, 2 the paper behind the page,
// 3 and 4 the view markers (view + 2), 5 clear (the overview's own control), 8 the frame over the chosen
// chairman's portrait; 6 and 7 are unused.
#include "datakit/gen_images.h"
#include "datakit/gen_ui_art.h"
#include "datakit/kit.h"

#include <iterator>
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

// A plain tab: its caption names the view.
Canvas tab() {
    Canvas c(86, 30, kTabFace);
    c.frame(0, 0, 86, 30, kInk);
    return c;
}

Canvas paper() {
    Canvas c(940, 500, kPaper);
    c.frame(0, 0, 940, 500, kInk);
    return c;
}

// The marker of a view, light on the screen's backdrop, a picture of what the view shows: the overview's
// market as a price line rising over its axes, the company view's company as its office.
Canvas marker(int view) {
    Canvas c(80, 30, kClear);
    if (view == 1) {
        c.fill(8, 3, 2, 24, kTabFace);
        c.fill(8, 25, 64, 2, kTabFace);
        const int points[][2] = {{12, 21}, {24, 15}, {34, 18}, {46, 10}, {56, 12}, {68, 4}};
        for (size_t i = 0; i + 1 < std::size(points); ++i)
            line(c, points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], kPaper, 2);
    } else {
        // A pediment over a front of columns on a step.
        for (int r = 0; r < 7; ++r)
            c.fill(40 - 3 * r - 3, 3 + r, 6 * r + 6, 1, kPaper);
        c.fill(22, 10, 36, 2, kTabFace);
        for (int col = 0; col < 5; ++col)
            c.fill(24 + 7 * col, 12, 3, 11, kPaper);
        c.fill(20, 23, 40, 2, kTabFace);
        c.fill(18, 25, 44, 2, kTabFace);
    }
    return c;
}

// Nothing the screen shows needs a rule under the overview: its picture is clear.
Canvas rule() {
    return Canvas(260, 6, kClear);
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
        encodeImageSet({imageOf(tab()), imageOf(tab()), imageOf(paper()), imageOf(marker(1)),
                        imageOf(marker(2)), imageOf(rule()), unused, unused, imageOf(portraitFrame())}));
}

} // namespace

KIT_GENERATOR("stock screen", writeStockScreenImages);

} // namespace kit
