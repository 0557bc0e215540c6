// "cdmisc.imb", the company book's pictures: 0 the two pages' background as one sheet (from the left
// page's corner at 230, 117 to the right page's end), 1 and 2 the ribbons over the pages, 3 to 7 the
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

Canvas ribbon(uint8_t colour) {
    Canvas c(240, 30, colour);
    c.frame(0, 0, 240, 30, kLeatherEdge);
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
    std::vector<ImageSource> images = {imageOf(pageSheet()), imageOf(ribbon(kTabColours[0])),
                                       imageOf(ribbon(kTabColours[4]))};
    for (int tab = 0; tab < 5; ++tab)
        images.push_back(imageOf(book(tab)));
    images.push_back(imageOf(tabPicture()));
    out.addPackItem(kMainPack, "cdmisc.imb", encodeImageSet(images));
}

} // namespace

KIT_GENERATOR("company book images", writeBookImages);

} // namespace kit
