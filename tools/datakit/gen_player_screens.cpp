// The chairmen's screens' pictures: "playrdtl.imb" (0 the open book behind the pages, 1 the ribbon of
// the first spread, 3 the frame over the big portrait), "plroller.imb" (2 to 5 the list's turning
// rollers) and "edextra.imb" (0 the biography field's frame). The big portraits are with the others.
#include "datakit/gen_images.h"
#include "datakit/kit.h"

#include <cmath>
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

// A brass cogwheel of eight teeth with four spokes, turned a quarter of a tooth further in each
// picture, so the four pictures in turn set it turning as the list moves.
Canvas roller(int turn) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr uint8_t kBrass = cube(4, 3, 1), kBrassEdge = cube(2, 1, 0), kHub = cube(3, 2, 0);
    Canvas c(48, 48, kClear);
    const double start = turn * kPi / 16;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = x + 0.5 - 24, dy = y + 0.5 - 24, r = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx) - start;
            // A tooth stands where the angle's eighth of a turn is in its first half.
            const double phase = std::fmod(a / (2 * kPi) * 8 + 16, 1.0);
            const double outer = phase < 0.5 ? 22 : 17;
            // Four spokes between the rim and the hub, turning with the teeth.
            const double spoke = std::fmod(a / (2 * kPi) * 4 + 8.125, 1.0);
            uint8_t colour = uint8_t(kClear);
            if (r < 3)
                colour = kBrassEdge;
            else if (r < 7)
                colour = kHub;
            else if (r < 13)
                colour = spoke < 0.25 ? kBrass : uint8_t(kClear);
            else if (r < outer)
                colour = r > outer - 1.5 || r < 14 ? kBrassEdge : kBrass;
            c.pixels[size_t(y) * 48 + size_t(x)] = colour;
        }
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
