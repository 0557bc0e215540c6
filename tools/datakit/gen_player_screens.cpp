// The chairmen's screens' pictures: "playrdtl.imb" (0 the open book behind the pages, 1 the ribbon of
// the first spread, 3 the frame over the big portrait), "plroller.imb" (2 to 5 the list's turning
// rollers) and "edextra.imb" (0 the biography field's frame). The big portraits are with the others.
#include "datakit/gen_images.h"
#include "datakit/kit.h"

#include <vector>

namespace kit {

namespace {

constexpr uint8_t kPaper = uint8_t(16 + 36 * 5 + 6 * 5 + 4), kPaperShade = uint8_t(16 + 36 * 4 + 6 * 4 + 3);
constexpr uint8_t kLeather = uint8_t(16 + 36 * 1 + 6 * 1 + 2), kLeatherEdge = uint8_t(16 + 36 * 1);
constexpr uint8_t kRibbon = uint8_t(16 + 36 * 4 + 6 * 0 + 1);

ImageSource imageOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

// The pages stand at 27 and 327 of the book, 296 wide and 490 high; the gutter between them is shaded.
Canvas book() {
    Canvas c(640, 530, kLeather);
    c.frame(0, 0, 640, 530, kLeatherEdge);
    c.fill(27, 17, 596, 490, kPaper);
    c.fill(318, 17, 14, 490, kPaperShade);
    return c;
}

Canvas ribbon() {
    Canvas c(40, 200, kRibbon);
    c.frame(0, 0, 40, 200, kLeatherEdge);
    return c;
}

// A frame whose inside stays clear, so the portrait under it shows.
Canvas portraitFrame() {
    Canvas c(200, 250, kClear);
    c.frame(0, 0, 200, 250, kLeatherEdge);
    c.frame(1, 1, 198, 248, kLeatherEdge);
    c.frame(2, 2, 196, 246, kPaperShade);
    return c;
}

// A roller of four teeth, turned a quarter further in each picture.
Canvas roller(int turn) {
    Canvas c(48, 48, kGrey);
    c.frame(0, 0, 48, 48, kBlack);
    const int x = 8 + 8 * turn;
    c.fill(x, 4, 8, 40, kDarkGrey);
    return c;
}

Canvas fieldFrame() {
    Canvas c(337, 127, kWhite);
    c.frame(0, 0, 337, 127, kDarkGrey);
    return c;
}

void writePlayerScreenImages(Output& out) {
    out.addPackItem(kMainPack, "playrdtl.imb",
                    encodeImageSet({imageOf(book()), imageOf(ribbon()), imageOf(Canvas(4, 4, kClear)),
                                    imageOf(portraitFrame())}));
    std::vector<ImageSource> rollers = {imageOf(Canvas(4, 4, kClear)), imageOf(Canvas(4, 4, kClear))};
    for (int turn = 0; turn < 4; ++turn)
        rollers.push_back(imageOf(roller(turn)));
    out.addPackItem(kMainPack, "plroller.imb", encodeImageSet(rollers));
    out.addPackItem(kMainPack, "edextra.imb", encodeImageSet({imageOf(fieldFrame())}));
}

} // namespace

KIT_GENERATOR("chairmen's screens", writePlayerScreenImages);

} // namespace kit
