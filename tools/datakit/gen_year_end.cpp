// The pictures of a scenario's end and of the year-end book. "winlose.imb": 0 the dialog's paper,
// 1 to 4 the result pictures (three grades of a win, then the loss). "yearend.imb": 0 the cover,
// 1 to 4 the chapters' pages, 5 the tab strip shown inside the chapters, 6 and 7 the page corner of
// odd and even chapters, 8 a clear tab.
#include "datakit/gen_images.h"
#include "datakit/kit.h"

#include <string>
#include <vector>

namespace kit {

namespace {

constexpr uint8_t kPaper = uint8_t(16 + 36 * 5 + 6 * 5 + 4), kInk = uint8_t(16 + 36 * 1 + 6 * 1 + 2);
constexpr uint8_t kCover = uint8_t(16 + 36 * 1 + 6 * 2 + 1), kGold = uint8_t(16 + 36 * 5 + 6 * 4 + 0);
constexpr uint8_t kTabFace = uint8_t(16 + 36 * 4 + 6 * 4 + 3), kLoss = uint8_t(16 + 36 * 3 + 6 * 0 + 0);

ImageSource imageOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

Canvas paper(uint32_t w, uint32_t h) {
    Canvas c(w, h, kPaper);
    c.frame(0, 0, int(w), int(h), kInk);
    c.frame(3, 3, int(w) - 6, int(h) - 6, kInk);
    return c;
}

// A medal of as many rings as the grade; the loss a plain cross.
Canvas result(int level) {
    Canvas c(260, 240, kPaper);
    c.frame(0, 0, 260, 240, kInk);
    if (level == 4) {
        for (int i = 0; i < 160; ++i) {
            c.fill(50 + i, 40 + i, 6, 6, kLoss);
            c.fill(204 - i, 40 + i, 6, 6, kLoss);
        }
        return c;
    }
    c.fill(80, 60, 100, 120, kGold);
    for (int ring = 0; ring < level; ++ring) c.frame(90 + 10 * ring, 70 + 10 * ring, 80 - 20 * ring, 100 - 20 * ring, kInk);
    return c;
}

Canvas cover() {
    Canvas c(560, 560, kCover);
    c.frame(10, 10, 540, 540, kGold);
    c.frame(20, 20, 520, 520, kGold);
    return c;
}

Canvas chapterPage(int chapter) {
    Canvas c = paper(560, 560);
    c.fill(470, 20, 80, 520, kTabFace);
    c.fill(20, 530, 12 * chapter, 8, kInk);
    return c;
}

Canvas tabStrip() {
    Canvas c(80, 520, kClear);
    for (int tab = 0; tab < 4; ++tab) c.frame(10, 28 + 92 * tab, 60, 80, kInk);
    return c;
}

Canvas corner(bool odd) {
    Canvas c(40, 30, kPaper);
    c.frame(0, 0, 40, 30, kInk);
    c.fill(odd ? 4 : 24, 10, 12, 10, kInk);
    return c;
}

void writeYearEndImages(Output& out) {
    out.addPackItem(kMainPack, "winlose.imb",
                    encodeImageSet({imageOf(paper(628, 560)), imageOf(result(1)), imageOf(result(2)),
                                    imageOf(result(3)), imageOf(result(4))}));
    std::vector<ImageSource> book = {imageOf(cover())};
    for (int chapter = 1; chapter <= 4; ++chapter) book.push_back(imageOf(chapterPage(chapter)));
    book.push_back(imageOf(tabStrip()));
    book.push_back(imageOf(corner(true)));
    book.push_back(imageOf(corner(false)));
    book.push_back(imageOf(Canvas(60, 80, kClear)));
    out.addPackItem(kMainPack, "yearend.imb", encodeImageSet(book));
}

} // namespace

KIT_GENERATOR("year end", writeYearEndImages);

} // namespace kit
