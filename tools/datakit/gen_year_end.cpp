// The pictures of a scenario's end and of the year-end book. "winlose.imb": 0 the dialog's sheet of
// ledger paper, 1 to 4 the result pictures (bronze, silver and gold medals on their ribbons for the
// three grades of a win, then a signal at danger for the loss). "yearend.imb": 0 the leather cover
// with its gilt tooling and two paper labels where the cover's lines are written, 1 to 4 the
// chapters' ledger pages, 5 the paper tabs shown over the cover, 6 and 7 the turned page corner of
// even chapters (and the cover) and of odd ones, as the book picks them by the chapter's parity, 8 a
// clear tab. The book's text is dark, so everything it is written on is
// paper.
#include "datakit/gen_ui_art.h"
#include "datakit/kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace kit {

namespace {

constexpr Ramp kLeather{{cube(1, 0, 0), cube(2, 0, 0), cube(2, 1, 0), cube(3, 1, 1)}};
constexpr Ramp kGilt{{cube(3, 2, 0), cube(4, 3, 0), cube(5, 4, 1), cube(5, 5, 3)}};
constexpr Ramp kSilver{{grey(9), grey(14), grey(19), grey(23)}};
constexpr Ramp kBronze{{cube(2, 1, 0), cube(3, 1, 0), cube(4, 2, 1), cube(5, 4, 2)}};
constexpr Ramp kPaperTones{{cube(4, 4, 3), cube(5, 4, 3), cube(5, 5, 4), cube(5, 5, 5)}};
constexpr uint8_t kRule = cube(3, 4, 5), kMargin = cube(5, 2, 2), kPaper = cube(5, 5, 4);

ImageSource imageOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

// Paper with a faint fibre: mostly the sheet's tone, a light and a warm fleck here and there.
void paperAt(Canvas& c, int x, int y, int w, int h, uint32_t seed) {
    speckle(c, x, y, w, h, kPaperTones, seed, 2);
}

// A gilt rule: a lit line over a shaded one, as tooling pressed into leather.
void giltFrame(Canvas& c, int x, int y, int w, int h) {
    c.frame(x, y, w, h, kGilt.tone[3]);
    c.frame(x + 1, y + 1, w - 2, h - 2, kGilt.tone[1]);
}

// A ledger page: ruled in faint blue every 20 pixels under a red double margin.
void ledger(Canvas& c, int x, int y, int w, int h, uint32_t seed) {
    paperAt(c, x, y, w, h, seed);
    for (int ry = y + 38; ry < y + h - 4; ry += 20)
        c.fill(x + 4, ry, w - 8, 1, kRule);
    c.fill(x + 4, y + 30, w - 8, 1, kMargin);
    c.fill(x + 4, y + 32, w - 8, 1, kMargin);
    c.fill(x + 12, y + 4, 1, h - 8, kMargin);
    c.fill(x + 14, y + 4, 1, h - 8, kMargin);
}

// Leather: a grain of fine creases over the hide's tone, darker toward the edges.
void leather(Canvas& c, int x0, int y0, int w, int h) {
    const std::vector<uint8_t> tones(kLeather.tone, kLeather.tone + 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double edge = std::min({x, y, w - 1 - x, h - 1 - y}) / 40.0;
            const double crease = (mix(uint32_t(x / 3), uint32_t(y / 2), 41) % 100) / 100.0;
            const double level = 0.35 + 0.25 * std::min(edge, 1.0) + 0.2 * (crease - 0.5);
            c.fill(x0 + x, y0 + y, 1, 1, ramped(tones, level, x, y));
        }
}

// A paper tab with a rounded outer end and a gilt edge, for a chapter's name.
void tab(Canvas& c, int x, int y, int w, int h, bool current) {
    paperAt(c, x, y + 3, w, h - 6, current ? 7 : 9);
    paperAt(c, x, y, w - 3, h, current ? 7 : 9);
    if (!current) {
        c.fill(x, y, 2, h, kPaperTones.tone[0]);
        c.fill(x, y + h - 2, w - 3, 2, kPaperTones.tone[0]);
    }
    c.frame(x, y, w - 3, h, kGilt.tone[1]);
}

Canvas cover() {
    Canvas c(560, 560);
    leather(c, 0, 0, 560, 560);
    giltFrame(c, 14, 14, 532, 532);
    giltFrame(c, 22, 22, 516, 516);
    // Corner fleurons: a gilt lozenge with a dot in each inner corner.
    for (const auto& [cx, cy] :
         {std::pair{40, 40}, std::pair{520, 40}, std::pair{40, 520}, std::pair{520, 520}}) {
        for (int k = 0; k < 8; ++k)
            c.fill(cx - k, cy - 8 + k, 2 * k + 1, 1, kGilt.tone[2]);
        for (int k = 0; k < 8; ++k)
            c.fill(cx - 7 + k, cy + k, 15 - 2 * k, 1, kGilt.tone[1]);
        ball(c, cx, cy, 2, kGilt);
    }
    // The labels the cover's lines are written on (the page area starts at 30, 20).
    for (const auto& r : {std::array<int, 4>{185, 136, 280, 56}, std::array<int, 4>{85, 277, 360, 140}}) {
        c.fill(r[0] + 3, r[1] + 3, r[2], r[3], kLeather.tone[0]);
        paperAt(c, r[0], r[1], r[2], r[3], 3);
        giltFrame(c, r[0] - 2, r[1] - 2, r[2] + 4, r[3] + 4);
        c.frame(r[0] + 4, r[1] + 4, r[2] - 8, r[3] - 8, kGilt.tone[0]);
    }
    // A winged wheel tooled in gilt under the labels.
    ball(c, 280, 470, 20, kGilt);
    disc(c, 280, 470, 14, kLeather.tone[1]);
    for (int s = 0; s < 8; ++s)
        line(c, 280, 470, 280 + int(std::lround(14 * std::cos(s * 0.785))),
             470 + int(std::lround(14 * std::sin(s * 0.785))), kGilt.tone[2]);
    ball(c, 280, 470, 4, kGilt);
    for (int side : {-1, 1})
        for (int f = 0; f < 4; ++f)
            line(c, 280 + side * 24, 462 + 5 * f, 280 + side * (70 - 10 * f), 452 + 7 * f,
                 kGilt.tone[2 - f % 2], 2);
    return c;
}

// A chapter's page: the ledger with a leather spine down the tab column and the four paper tabs,
// the chapter's own one in front.
Canvas chapterPage(int chapter) {
    Canvas c(560, 560);
    leather(c, 0, 0, 560, 560);
    ledger(c, 20, 20, 450, 520, uint32_t(chapter));
    c.fill(466, 20, 4, 520, kPaperTones.tone[0]);
    for (int t = 0; t < 4; ++t)
        tab(c, 478, 46 + 92 * t, 70, 84, t + 1 == chapter);
    return c;
}

// The paper tabs standing out from the cover's edge.
Canvas tabStrip() {
    Canvas c(80, 520, kClear);
    for (int t = 0; t < 4; ++t)
        tab(c, 8, 26 + 92 * t, 70, 84, false);
    return c;
}

// A page corner turned up: the back of the sheet, shaded, over a shadow, at the left (odd) or the
// right (even) end.
Canvas corner(bool odd) {
    Canvas c(40, 30, kClear);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const int u = odd ? x : 39 - x;
            if (u + (29 - y) * 4 / 3 < 40)
                c.fill(x, y, 1, 1,
                       ramped({kPaperTones.tone[0], kPaperTones.tone[2], kPaperTones.tone[3]},
                              double(u) / 40 + 0.2, x, y));
            else if (u + (29 - y) * 4 / 3 < 44)
                c.fill(x, y, 1, 1, grey(6));
        }
    return c;
}

// The dialog's sheet: ledger paper inside a gilt-ruled leather border.
Canvas dialogSheet() {
    Canvas c(628, 560);
    leather(c, 0, 0, 628, 560);
    giltFrame(c, 6, 6, 616, 548);
    paperAt(c, 12, 12, 604, 536, 21);
    for (int ry = 296; ry < 480; ry += 20)
        c.fill(24, ry, 580, 1, kRule);
    c.frame(16, 16, 596, 528, kGilt.tone[0]);
    return c;
}

// A medal on its ribbon for a win: bronze, silver, gold by grade, a locomotive struck on it.
Canvas medal(int grade) {
    Canvas c(260, 240);
    paperAt(c, 0, 0, 260, 240, 30 + uint32_t(grade));
    const Ramp& metal = grade == 3 ? kGilt : grade == 2 ? kSilver : kBronze;
    // The ribbon: two tails in the grade's stripes meeting behind the medal.
    const uint8_t stripes[3][3] = {{cube(4, 0, 0), grey(23), cube(4, 0, 0)},
                                   {cube(0, 1, 4), grey(23), cube(0, 1, 4)},
                                   {cube(0, 2, 0), cube(5, 4, 0), cube(0, 2, 0)}};
    for (int side : {-1, 1})
        for (int k = 0; k < 48; ++k) {
            const int x0 = 130 + side * (58 - k / 2) - 24, y0 = 4 + k * 2;
            for (int s = 0; s < 3; ++s)
                c.fill(x0 + s * 16, y0, 16, 2, stripes[grade - 1][s]);
        }
    triangle(c, 82, 8, 106, 8, 94, 20, kPaper);
    triangle(c, 154, 8, 178, 8, 166, 20, kPaper);
    c.fill(112, 96, 36, 14, metal.tone[1]); // the clasp
    c.frame(112, 96, 36, 14, metal.tone[0]);
    ball(c, 130, 160, 62, metal);
    disc(c, 130, 160, 50, metal.tone[1]);
    ball(c, 130, 160, 48, metal);
    // The engine struck in relief: shade below and right, light above and left.
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass ? 0 : 2;
        const uint8_t tone = pass ? metal.tone[3] : metal.tone[0];
        c.fill(96 + d, 150 + d, 56, 18, tone);  // boiler
        c.fill(146 + d, 136 + d, 18, 32, tone); // cab
        c.fill(104 + d, 136 + d, 8, 14, tone);  // chimney
        for (int w = 0; w < 3; ++w)
            disc(c, 108 + w * 20 + d, 174 + d, 7, tone);
    }
    return c;
}

// The loss: a home signal at danger against a grey sky, its arm level and its lamp red.
Canvas signalAtDanger() {
    Canvas c(260, 240);
    verticalGradient(c, 0, 0, 260, 190, {grey(10), grey(13), grey(15), grey(17)});
    for (int k = 0; k < 40; ++k) { // rain
        const int x = int(mix(uint32_t(k), 3) % 260), y = int(mix(uint32_t(k), 5) % 180);
        line(c, x, y, x - 3, y + 9, grey(19));
    }
    verticalGradient(c, 0, 190, 260, 50, {kSoil.tone[2], kSoil.tone[1], kSoil.tone[0]});
    c.fill(0, 214, 260, 4, grey(6)); // the rail
    for (int x = 6; x < 260; x += 22)
        c.fill(x, 218, 12, 4, kTimber.tone[1]);
    slab(c, 120, 30, 12, 186, kSteel); // the post
    ball(c, 126, 26, 6, kSteel);
    // The arm, level: red with a white band, its spectacle beside the post.
    slab(c, 132, 52, 100, 18, kRedBarn);
    c.fill(200, 55, 10, 12, grey(23));
    c.fill(102, 48, 18, 26, grey(3));
    disc(c, 110, 61, 7, cube(5, 1, 0));
    disc(c, 108, 59, 3, cube(5, 4, 3));
    // The ladder up the post.
    for (int y = 80; y < 214; y += 10)
        c.fill(136, y, 14, 2, grey(5));
    c.fill(136, 80, 2, 134, grey(5));
    c.fill(148, 80, 2, 134, grey(5));
    c.frame(0, 0, 260, 240, grey(4));
    return c;
}

void writeYearEndImages(Output& out) {
    out.addPackItem(kMainPack, "winlose.imb",
                    encodeImageSet({imageOf(dialogSheet()), imageOf(medal(1)), imageOf(medal(2)),
                                    imageOf(medal(3)), imageOf(signalAtDanger())}));
    std::vector<ImageSource> book = {imageOf(cover())};
    for (int chapter = 1; chapter <= 4; ++chapter)
        book.push_back(imageOf(chapterPage(chapter)));
    book.push_back(imageOf(tabStrip()));
    book.push_back(imageOf(corner(false)));
    book.push_back(imageOf(corner(true)));
    book.push_back(imageOf(Canvas(60, 80, kClear)));
    out.addPackItem(kMainPack, "yearend.imb", encodeImageSet(book));
}

} // namespace

KIT_GENERATOR("year end", writeYearEndImages);

} // namespace kit
