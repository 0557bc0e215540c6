// The newspaper's pictures: the sheet's newsprint tone, name plates (a double rule with an ornament
// at each end, the middle band left clear for the paper's title), strips of rules and small
// advertisements set under the columns, and the news pictures as engravings.
#include "datakit/kit.h"

#include "datakit/gen_images.h"
#include "datakit/gen_ui_art.h"

#include <algorithm>
#include <cstdlib>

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
    case 0:
        engine(c, x, y + 20, 3, kInk);
        break;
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
        for (int a = 0; a < 3; ++a)
            c.frame(x + a * 15, y + 5, 16, 14, kInk);
        break;
    case 4:
        c.fill(x + 4, y - 2, 30, 20, kInk);
        c.fill(x + 28, y - 16, 6, 14, kInk);
        for (int p = 0; p < 4; ++p)
            disc(c, x + 31 + p * 3, y - 20 - p * 3, 2 + p / 2, kSepia);
        for (int w = 0; w < 3; ++w)
            c.fill(x + 8 + w * 8, y + 4, 4, 4, kPaper);
        break;
    default:
        c.fill(x, y + 10, 46, 6, kInk);
        c.fill(x + 4, y + 16, 38, 3, kInk);
        c.fill(x + 16, y - 4, 8, 14, kInk);
        c.fill(x + 14, y - 8, 12, 4, kSepia);
        break;
    }
}

// Name plates: rules above and below, an ornament at either end, small capitals beside each (a
// plate is drawn by picture, not by issue, so it carries no edition number); the title is the window's text
// over the clear middle band.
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
        c.text(80, 54, "LATEST NEWS", kInk);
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
            case 0:
                c.fill(x, 6, 2, 2, kInk);
                break;
            case 1:
                c.fill(x, 4, 1, 6, kInk);
                break;
            case 2:
                c.fill(x, 6, 5, 1, kInk);
                c.fill(x + 2, 4, 1, 5, kInk);
                break;
            case 3:
                disc(c, x + 2, 7, 2, kInk);
                break;
            case 4:
                for (int k = 0; k < 5; ++k)
                    c.fill(x + k, 4 + (k % 2) * 4, 1, 2, kInk);
                break;
            default:
                c.fill(x, 5, 6, 4, kSepia);
                break;
            }
        }
        images.push_back(oneImage(c));
    }
    return encodeImageSet(images);
}

// Small advertisements under the body, each boxed with its own wording.
Bytes advertStripSet() {
    static const char* const kAdverts[][2] = {
        {"BUY RAILWAY BONDS", "FOUR PER CENT"}, {"COAL FOR SALE", "BY THE TON"},
        {"TIMETABLES", "AT EVERY STATION"},     {"GRAND HOTEL", "BY THE STATION"},
        {"FINE TAILORING", "SUITS MADE"},       {"STEAMERS DAILY", "TO THE COAST"},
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

// News pictures: engravings of what the news is about. A scene is first laid out in tones (0 the
// bare paper .. 10 solid ink), then cut as an engraver would: horizontal lines growing closer as the
// tone darkens, a diagonal cross-hatch in the shadows, and a line wherever one tone meets another
// much darker or lighter, so the shapes keep their edges.
Canvas engraved(const Canvas& tones) {
    Canvas c(tones.width, tones.height, kPaper);
    auto tone = [&](int x, int y) {
        x = std::clamp(x, 0, int(tones.width) - 1), y = std::clamp(y, 0, int(tones.height) - 1);
        return int(tones.pixels[size_t(y) * tones.width + size_t(x)]);
    };
    for (int y = 0; y < int(tones.height); ++y)
        for (int x = 0; x < int(tones.width); ++x) {
            const int t = tone(x, y);
            const bool hatch = (t >= 1 && y % 6 == 0) || (t >= 3 && y % 3 == 0) || (t >= 5 && y % 2 == 0) ||
                               (t >= 7 && (x + y) % 4 == 0) || (t >= 8 && (x - y + 400) % 4 == 0) || t >= 10;
            const bool edge = std::abs(t - tone(x + 1, y)) >= 3 || std::abs(t - tone(x, y + 1)) >= 3;
            if (hatch || edge) c.fill(x, y, 1, 1, kInk);
        }
    c.frame(0, 0, int(tones.width), int(tones.height), kInk);
    c.frame(2, 2, int(tones.width) - 4, int(tones.height) - 4, kInk);
    return c;
}

// An engine in profile, facing right, its wheels on the line y, in tones: the boiler lit on top.
void toneEngine(Canvas& c, int x, int y, int s) {
    c.fill(x, y - 6 * s, 14 * s, 4 * s, 6);
    c.fill(x, y - 6 * s, 14 * s, s, 3);
    c.fill(x + 10 * s, y - 10 * s, 5 * s, 8 * s, 7);
    c.fill(x + 11 * s, y - 9 * s, 2 * s, 2 * s, 1);
    c.fill(x + 2 * s, y - 9 * s, 2 * s, 3 * s, 8);
    for (int w = 0; w < 3; ++w) {
        disc(c, x + 2 * s + w * 5 * s, y - s, s + s / 2, 9);
        disc(c, x + 2 * s + w * 5 * s, y - s, s / 2, 4);
    }
    for (int p = 0; p < 5; ++p)
        disc(c, x + 3 * s - p * 2 * s, y - 11 * s - p * s, s + p * s / 2, 4);
}

Canvas engraving(int n) {
    constexpr int w = 250, h = 170, ground = 130;
    Canvas c(w, h, 0);
    c.fill(0, 0, w, ground / 2, 1); // the sky, shaded overhead
    c.fill(0, ground, w, h - ground, 4);
    switch (n) {
    case 0: // an engine on the line
        c.fill(0, ground - 2, w, 3, 9);
        for (int x = 4; x < w; x += 12)
            c.fill(x, ground + 1, 6, 3, 7);
        toneEngine(c, 60, ground - 3, 8);
        break;
    case 1: // a station: a long building under its roof, the platform in front
        c.fill(30, 60, 190, 70, 3);
        c.fill(150, 60, 70, 70, 6);
        triangle(c, 20, 60, 230, 60, 125, 30, 7);
        for (int x = 45; x < 210; x += 30)
            c.fill(x, 80, 14, 24, 9);
        c.fill(110, 100, 30, 30, 10);
        c.fill(0, ground, w, 8, 1);
        break;
    case 2: // a factory with chimneys and smoke
        c.fill(40, 80, 170, 50, 3);
        for (int k = 0; k < 4; ++k)
            triangle(c, 40 + k * 42, 80, 82 + k * 42, 80, 82 + k * 42, 62, 6);
        for (int x = 60; x < 200; x += 50)
            c.fill(x, 30, 12, 50, 7);
        for (int p = 0; p < 6; ++p)
            disc(c, 66 + p * 8, 22 - p * 3, 4 + p, 4);
        for (int x = 50; x < 200; x += 20)
            c.fill(x, 100, 10, 12, 9);
        break;
    case 3: // a bank: columns before a shaded hall under a pediment, steps below
        c.fill(55, 60, 140, 60, 8);
        for (int x = 60; x < 190; x += 25) {
            c.fill(x, 60, 10, 60, 2);
            c.fill(x + 7, 60, 3, 60, 6);
        }
        c.fill(45, 50, 160, 10, 5);
        triangle(c, 45, 48, 205, 48, 125, 20, 7);
        triangle(c, 65, 44, 185, 44, 125, 28, 3);
        for (int k = 0; k < 3; ++k)
            c.fill(45 - 4 * k, 120 + 4 * k, 160 + 8 * k, 4, 3 + k);
        break;
    case 4: // a bridge over water
        c.fill(0, ground - 20, w, h - ground + 20, 5);
        for (int y = ground - 16; y < h; y += 7)
            c.fill(int(mix(uint32_t(y)) % 200), y, 40, 1, 1);
        c.fill(10, 80, 230, 8, 7);
        for (int x = 30; x < 230; x += 50) {
            c.fill(x, 88, 10, 80, 4);
            c.fill(x + 7, 88, 3, 80, 8);
        }
        toneEngine(c, 90, 79, 4);
        break;
    case 5: // a city skyline
        for (int b = 0; b < 9; ++b) {
            const int top = ground - 30 - (b * 37) % 60, x = 15 + b * 25;
            c.fill(x, top, 20, ground - top, 3);
            c.fill(x + 14, top, 6, ground - top, 7);
            for (int y = top + 6; y < ground - 6; y += 10)
                c.fill(x + 4, y, 6, 4, 9);
        }
        break;
    case 6: // a mine head: the frame and its wheel over the shaft, a spoil heap
        line(c, 90, 130, 118, 40, 8, 5);
        line(c, 156, 130, 128, 40, 8, 5);
        c.fill(100, 86, 46, 4, 8);
        disc(c, 123, 36, 16, 9);
        disc(c, 123, 36, 12, 1);
        for (int s = 0; s < 4; ++s)
            line(c, 107, 36, 139, 36, 9, 2), line(c, 123, 20, 123, 52, 9, 2);
        triangle(c, 10, 130, 80, 130, 45, 95, 6);
        c.fill(160, 100, 60, 30, 3);
        c.fill(200, 100, 20, 30, 7);
        break;
    default: // a ship at sea
        c.fill(0, ground - 30, w, h - ground + 30, 5);
        for (int y = ground - 26; y < h; y += 6)
            c.fill(int(mix(uint32_t(y), 1) % 200), y, 50, 1, 1);
        triangle(c, 40, 110, 210, 110, 190, 130, 8);
        c.fill(50, 100, 150, 10, 3);
        c.fill(90, 70, 12, 30, 7);
        c.fill(130, 70, 12, 30, 7);
        for (int p = 0; p < 5; ++p)
            disc(c, 100 - p * 8, 62 - p * 3, 3 + p, 4);
        break;
    }
    return engraved(c);
}

Bytes pictureSet() {
    std::vector<ImageSource> images;
    for (int n = 0; n < 8; ++n)
        images.push_back(oneImage(engraving(n)));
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
