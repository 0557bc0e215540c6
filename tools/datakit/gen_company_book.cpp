// "cdmisc.imb", the company book's pictures: 0 the two pages' background as one sheet (from the left
// page's corner at 230, 117 to the right page's end), 1 and 2 the track and train signs (the territory
// list's column heads, also shown over the pages on tab 0), 3 to 7 the
// open book with the tab of that frame's tab lit, 8 a tab.
#include "datakit/gen_images.h"
#include "datakit/kit.h"

#include <vector>

namespace kit {

namespace {

constexpr uint8_t kPaper = uint8_t(16 + 36 * 5 + 6 * 5 + 4), kPaperShade = uint8_t(16 + 36 * 4 + 6 * 4 + 3);
constexpr uint8_t kLeather = uint8_t(16 + 36 * 2 + 6 * 1 + 0), kLeatherEdge = uint8_t(16 + 36 * 1);
constexpr uint8_t kTabColours[5] = {uint8_t(16 + 36 * 4 + 6 * 1), uint8_t(16 + 36 * 1 + 6 * 3 + 1),
                                    uint8_t(16 + 6 * 2 + 4), uint8_t(16 + 36 * 3 + 6 * 3),
                                    uint8_t(16 + 36 * 2 + 6 * 4 + 4)};

ImageSource imageOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

// The sheet behind both pages: paper with a shaded gutter where the pages meet (screen x 470 to 567).
Canvas pageSheet() {
    Canvas c(577, 490, kPaper);
    c.fill(240, 0, 97, 490, kPaperShade);
    c.fill(286, 0, 5, 490, kLeatherEdge);
    for (int y = 30; y < 480; y += 24) {
        c.fill(12, y, 216, 1, kPaperShade);
        c.fill(349, y, 216, 1, kPaperShade);
    }
    return c;
}

constexpr int kSign = 22;

// Two rails on their ties.
Canvas trackSign() {
    Canvas c(kSign, kSign, kPaper);
    c.frame(0, 0, kSign, kSign, kLeatherEdge);
    for (int x = 4; x < 18; x += 4)
        c.fill(x, 5, 2, 12, kLeather);
    c.fill(3, 7, 16, 2, kLeatherEdge);
    c.fill(3, 13, 16, 2, kLeatherEdge);
    return c;
}

// An engine: boiler, cab, chimney and two wheels.
Canvas trainSign(uint8_t colour) {
    Canvas c(kSign, kSign, kPaper);
    c.frame(0, 0, kSign, kSign, kLeatherEdge);
    c.fill(4, 8, 10, 6, colour);
    c.fill(13, 4, 5, 10, colour);
    c.fill(6, 4, 2, 4, kLeatherEdge);
    c.fill(5, 15, 3, 3, kLeatherEdge);
    c.fill(13, 15, 3, 3, kLeatherEdge);
    return c;
}

// The open book: a leather cover behind the pages; the lit tab's colour runs along the cover's foot.
Canvas book(int tab) {
    Canvas c(640, 530, kLeather);
    c.frame(0, 0, 640, 530, kLeatherEdge);
    c.frame(3, 3, 634, 524, kLeatherEdge);
    c.fill(20, 510, 600, 8, kTabColours[tab]);
    return c;
}

Canvas tabPicture() {
    Canvas c(32, 88, kPaper);
    c.frame(0, 0, 32, 88, kLeatherEdge);
    return c;
}

void writeBookImages(Output& out) {
    std::vector<ImageSource> images = {imageOf(pageSheet()), imageOf(trackSign()),
                                       imageOf(trainSign(kTabColours[0]))};
    for (int tab = 0; tab < 5; ++tab)
        images.push_back(imageOf(book(tab)));
    images.push_back(imageOf(tabPicture()));
    out.addPackItem(kMainPack, "cdmisc.imb", encodeImageSet(images));
}

} // namespace

KIT_GENERATOR("company book images", writeBookImages);

} // namespace kit
