// The newspaper's pictures: the sheet's newsprint tone, name plates (a double rule with an ornament
// at each end, the middle band left clear for the paper's title), strips of rules and small
// advertisements set under the columns, and the news pictures as captioned engravings.
#include "datakit/kit.h"

#include "datakit/gen_images.h"

#include <string>
#include <vector>

namespace kit {

namespace {

constexpr uint8_t kPaper = 16 + 36 * 5 + 6 * 5 + 4; // cream
constexpr uint8_t kInk = kBlack;
constexpr uint8_t kSepia = 16 + 36 * 3 + 6 * 2 + 1;
constexpr uint8_t kLightSepia = 16 + 36 * 4 + 6 * 3 + 2;
constexpr uint8_t kSky = 16 + 36 * 5 + 6 * 4 + 3;

ImageSource oneImage(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

// Newsprint: the paper tone with a faint fleck, a plain 128 x 128 tile behind the whole sheet.
Bytes sheetSet() {
    Canvas c(128, 128, kPaper);
    for (int i = 0; i < 160; ++i)
        c.fill((i * 37) % 128, (i * 23 + i / 3) % 128, 1, 1, kLightSepia);
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {plainPiece(c, false)}});
    return encodeImageSet({image});
}

void disc(Canvas& c, int cx, int cy, int r, uint8_t colour) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) c.fill(cx + x, cy + y, 1, 1, colour);
}

// An engine in profile, facing right, its wheels on the line y.
void engine(Canvas& c, int x, int y, int s, uint8_t colour) {
    c.fill(x, y - 6 * s, 14 * s, 4 * s, colour);          // boiler
    c.fill(x + 10 * s, y - 10 * s, 5 * s, 8 * s, colour); // cab
    c.fill(x + 2 * s, y - 9 * s, 2 * s, 3 * s, colour);   // chimney
    for (int w = 0; w < 3; ++w)
        disc(c, x + 2 * s + w * 5 * s, y - s, s + s / 2, colour);
}

// Ornaments at the plate's ends: an engine, a globe, a rising sun, a bridge, a smoking mill, a ship.
void ornament(Canvas& c, int kind, int x, int y) {
    switch (kind % 6) {
    case 0: engine(c, x, y + 20, 3, kInk); break;
    case 1:
        disc(c, x + 22, y + 4, 16, kInk);
        disc(c, x + 22, y + 4, 14, kPaper);
        c.fill(x + 6, y + 4, 33, 1, kInk);
        c.fill(x + 22, y - 12, 1, 33, kInk);
        c.frame(x + 14, y - 12, 17, 33, kInk);
        break;
    case 2:
        disc(c, x + 22, y + 14, 14, kInk);
        c.fill(x, y + 14, 46, 10, kPaper);
        for (int r = 0; r < 7; ++r)
            c.fill(x + 2 + r * 6, y - 10 + (r % 2) * 4, 2, 10, kInk);
        c.fill(x, y + 14, 46, 2, kInk);
        break;
    case 3:
        c.fill(x, y + 2, 46, 3, kInk);
        for (int a = 0; a < 3; ++a) c.frame(x + a * 15, y + 5, 16, 14, kInk);
        break;
    case 4:
        c.fill(x + 4, y - 2, 30, 20, kInk);
        c.fill(x + 28, y - 16, 6, 14, kInk);
        for (int p = 0; p < 4; ++p) disc(c, x + 31 + p * 3, y - 20 - p * 3, 2 + p / 2, kSepia);
        for (int w = 0; w < 3; ++w) c.fill(x + 8 + w * 8, y + 4, 4, 4, kPaper);
        break;
    default:
        c.fill(x, y + 10, 46, 6, kInk);
        c.fill(x + 4, y + 16, 38, 3, kInk);
        c.fill(x + 16, y - 4, 8, 14, kInk);
        c.fill(x + 14, y - 8, 12, 4, kSepia);
        break;
    }
}

// Name plates: rules above and below, an ornament at either end, the edition's number in small
// capitals beside the left one; the title is the window's text over the clear middle band.
Bytes plateSet() {
    std::vector<ImageSource> images;
    for (int n = 0; n < 6; ++n) {
        Canvas c(760, 70, kClear);
        c.fill(0, 0, 760, 3, kInk);
        c.fill(0, 5, 760, 1, kInk);
        c.fill(0, 64, 760, 1, kInk);
        c.fill(0, 66, 760, 3, kInk);
        ornament(c, n, 20, 26);
        ornament(c, n + 3, 694, 26);
        c.text(80, 54, "EDITION " + std::to_string(n + 1), kInk);
        c.text(620, 54, "ONE PENNY", kInk);
        images.push_back(oneImage(c));
    }
    return encodeImageSet(images);
}

// Strips under the picture or side column: rules with a repeating mark, 129 wide so the pieces set
// 133 apart leave a gap.
Bytes ruleStripSet() {
    std::vector<ImageSource> images;
    for (int n = 0; n < 6; ++n) {
        Canvas c(129, 14, kClear);
        c.fill(0, 0, 129, 1, kInk);
        c.fill(0, 13, 129, 1, kInk);
        for (int x = 4; x < 125; x += 10) {
            switch (n) {
            case 0: c.fill(x, 6, 2, 2, kInk); break;
            case 1: c.fill(x, 4, 1, 6, kInk); break;
            case 2:
                c.fill(x, 6, 5, 1, kInk);
                c.fill(x + 2, 4, 1, 5, kInk);
                break;
            case 3: disc(c, x + 2, 7, 2, kInk); break;
            case 4:
                for (int k = 0; k < 5; ++k) c.fill(x + k, 4 + (k % 2) * 4, 1, 2, kInk);
                break;
            default: c.fill(x, 5, 6, 4, kSepia); break;
            }
        }
        images.push_back(oneImage(c));
    }
    return encodeImageSet(images);
}

// Small advertisements under the body, each boxed with its own wording.
Bytes advertStripSet() {
    static const char* const kAdverts[][2] = {
        {"BUY RAILWAY BONDS", "FOUR PER CENT"}, {"COAL FOR SALE", "BY THE TON"},    {"TIMETABLES", "AT EVERY STATION"},
        {"GRAND HOTEL", "BY THE STATION"},      {"FINE TAILORING", "SUITS MADE"},   {"STEAMERS DAILY", "TO THE COAST"},
        {"PATENT TONIC", "CURES ALL ILLS"},     {"LAMPS AND OIL", "LOW PRICES"},
    };
    std::vector<ImageSource> images;
    for (const auto& advert : kAdverts) {
        Canvas c(129, 40, kClear);
        c.frame(0, 0, 129, 40, kInk);
        c.frame(2, 2, 125, 36, kInk);
        for (int line = 0; line < 2; ++line) {
            const std::string s = advert[line];
            c.text((129 - Canvas::textWidth(s)) / 2, 10 + line * 14, s, kInk);
        }
        images.push_back(oneImage(c));
    }
    return encodeImageSet(images);
}

// News pictures: sepia engravings of what the news is about, each captioned.
Canvas engraving(int n, const char* caption) {
    constexpr int w = 250, h = 170, ground = 130;
    Canvas c(w, h, kSky);
    c.frame(0, 0, w, h, kInk);
    c.fill(1, ground, w - 2, h - ground - 1, kLightSepia);
    switch (n) {
    case 0: // an engine on the line
        c.fill(10, ground - 2, w - 20, 2, kInk);
        engine(c, 60, ground - 3, 8, kSepia);
        break;
    case 1: // a station: a long building with a platform roof
        c.fill(30, 60, 190, 70, kSepia);
        c.fill(20, 50, 210, 10, kInk);
        for (int x = 45; x < 210; x += 30) c.fill(x, 80, 14, 24, kSky);
        c.fill(110, 100, 30, 30, kInk);
        break;
    case 2: // a factory with chimneys
        c.fill(40, 80, 170, 50, kSepia);
        for (int x = 60; x < 200; x += 50) c.fill(x, 30, 12, 50, kSepia);
        for (int p = 0; p < 5; ++p) disc(c, 66 + p * 6, 24 - p * 4, 4 + p, kLightSepia);
        break;
    case 3: // a bank: columns under a pediment
        c.fill(50, 50, 150, 10, kSepia);
        for (int x = 60; x < 190; x += 25) c.fill(x, 60, 10, 60, kSepia);
        c.fill(45, 120, 160, 10, kSepia);
        for (int k = 0; k < 25; ++k) c.fill(50 + k * 3, 49 - k, 150 - k * 6, 1, kSepia);
        break;
    case 4: // a bridge over water
        c.fill(1, ground, w - 2, h - ground - 1, kSky);
        c.fill(10, 80, 230, 8, kSepia);
        for (int x = 30; x < 230; x += 50) c.fill(x, 88, 10, 80, kSepia);
        engine(c, 90, 79, 4, kInk);
        break;
    case 5: // a city skyline
        for (int b = 0; b < 9; ++b) c.fill(15 + b * 25, ground - 30 - (b * 37) % 60, 20, 30 + (b * 37) % 60, kSepia);
        break;
    case 6: // a mine head
        c.fill(90, 40, 6, 90, kSepia);
        c.fill(150, 40, 6, 90, kSepia);
        c.fill(90, 40, 66, 6, kSepia);
        disc(c, 123, 36, 14, kInk);
        c.fill(40, 110, 40, 20, kInk);
        break;
    default: // a ship at sea
        c.fill(1, ground - 30, w - 2, h - ground + 29, kSky);
        c.fill(50, 110, 150, 20, kSepia);
        c.fill(90, 70, 12, 40, kSepia);
        c.fill(130, 70, 12, 40, kSepia);
        break;
    }
    const std::string s = caption;
    c.fill(1, h - 20, w - 2, 19, kPaper);
    c.text((w - Canvas::textWidth(s)) / 2, h - 13, s, kInk);
    return c;
}

Bytes pictureSet() {
    static const char* const kCaptions[] = {"THE NEW ENGINE", "A STATION",  "INDUSTRY", "THE EXCHANGE",
                                            "THE NEW BRIDGE", "THE CITY",   "THE MINES", "SHIPPING"};
    std::vector<ImageSource> images;
    for (int n = 0; n < int(std::size(kCaptions)); ++n)
        images.push_back(oneImage(engraving(n, kCaptions[n])));
    return encodeImageSet(images);
}

void writeNewspaper(Output& out) {
    out.addPackItem(kMainPack, "paperbg.imb", sheetSet());
    out.addPackItem(kMainPack, "papern.imb", plateSet());
    out.addPackItem(kMainPack, "paperth.imb", ruleStripSet());
    out.addPackItem(kMainPack, "papertb.imb", advertStripSet());
    out.addPackItem(kMainPack, "paperp.imb", pictureSet());
}

} // namespace

KIT_GENERATOR("newspaper pictures", writeNewspaper);

} // namespace kit
