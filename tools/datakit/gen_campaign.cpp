// The credits text and the campaign screen's pictures: "credits2.lng" (pages with CRLF line ends),
// the two background strips "campaign.imb" and "campaig2.imb" (24 tiles of 128 x 384 per row, upper
// row first), "campmisc.imb" (0 and 1 the choice box unticked and ticked, 2 to 5 the medals of
// results 1 to 4, 21 and 22 the emblems of campaign sets 1 and 0), "campglas.imb" (the three panels' glass
// frames) and "campbrok.imb" (15 broken panes).
#include "datakit/gen_images.h"
#include "datakit/gen_ui_art.h"
#include "datakit/kit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kit {

namespace {

ImageSource imageOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

// One tile of a strip: a sky over hills and rails, the tiles joined side by side into one landscape;
// the second look is a night scene with stars.
Canvas stripTile(int tile, bool night) {
    constexpr int kW = 128, kH = 384;
    const bool lower = tile >= 24;
    const int column = tile % 24;
    const uint8_t sky = night ? cube(0, 0, 2) : cube(2, 4, 5);
    const uint8_t ground = night ? cube(0, 1, 0) : cube(1, 3, 1);
    Canvas c(kW, kH, lower ? ground : sky);
    if (!lower) {
        verticalGradient(c, 0, 0, kW, 300,
                         night ? std::vector<uint8_t>{cube(0, 0, 1), cube(0, 0, 2), cube(1, 1, 3)}
                               : std::vector<uint8_t>{cube(1, 2, 4), cube(2, 4, 5), cube(4, 5, 5)});
        if (night)
            for (int k = 0; k < 12; ++k)
                c.fill(int(mix(uint32_t(column), uint32_t(k)) % kW),
                       int(mix(uint32_t(column), uint32_t(k), 1) % 220), 1, 1, grey(22));
        // Hills along the bottom of the upper row, rising and falling across the strip, lit on the
        // slopes that face the upper left.
        for (int x = 0; x < kW; ++x) {
            const int g = column * kW + x;
            const bool rising = g % 700 < 350;
            const int top = 300 - (rising ? g % 350 : 350 - g % 350) / 6;
            c.fill(x, top, 1, kH - top, ground);
            c.fill(x, top, 1, 3, night ? cube(0, 2, 1) : rising ? cube(2, 4, 1) : cube(1, 2, 0));
        }
    } else {
        c.fill(0, 300, kW, 6, cube(2, 1, 0));
        for (int x = 4; x < kW; x += 16)
            c.fill(x, 296, 6, 14, cube(3, 2, 1));
    }
    return c;
}

// The light signboards the campaign screen writes its start and back lines on, in the strip's own
// coordinates (day strip first): those lines are dark, and the ground and sky behind them are too.
struct Board {
    int x, y, w, h;
};
constexpr Board kBoards[2][6] = {
    // Each panel's start line (a panel's left edge, 327 below its top, 439 x 40), then its back line.
    {{309, 520, 439, 40},
     {1290, 520, 439, 40},
     {2329, 520, 439, 40},
     {400, 115, 116, 41},
     {1356, 110, 116, 41},
     {2409, 115, 116, 41}},
    {{85, 555, 439, 40},
     {1136, 555, 439, 40},
     {2278, 555, 439, 40},
     {133, 618, 76, 38},
     {1213, 618, 76, 38},
     {2845, 618, 76, 38}}};

// By day the scenarios' titles, written in white, stand on dark slate boards behind each panel's six
// rows (a panel's left edge + 190, 12 below its top, 236 x 212): on the sky they could not be read.
constexpr Board kSlates[3] = {
    {309 + 190, 193 + 12, 236, 212}, {1290 + 190, 193 + 12, 236, 212}, {2329 + 190, 193 + 12, 236, 212}};

void drawBoards(Canvas& c, int tile, bool night) {
    const int left = (tile % 24) * 128, top = tile >= 24 ? 384 : 0;
    for (const Board& b : kBoards[night ? 1 : 0]) {
        c.fill(b.x - left, b.y - top, b.w, b.h, cube(5, 5, 4));
        c.frame(b.x - left, b.y - top, b.w, b.h, cube(2, 1, 0));
    }
    if (!night)
        for (const Board& b : kSlates) {
            c.fill(b.x - left, b.y - top, b.w, b.h, cube(0, 1, 1));
            c.frame(b.x - left, b.y - top, b.w, b.h, cube(2, 1, 0));
        }
}

Bytes strip(bool night) {
    std::vector<ImageSource> images;
    for (int tile = 0; tile < 48; ++tile) {
        Canvas c = stripTile(tile, night);
        drawBoards(c, tile, night);
        images.push_back(imageOf(c));
    }
    return encodeImageSet(images);
}

Canvas box(bool ticked) {
    Canvas c(24, 24, cube(5, 5, 4));
    c.frame(0, 0, 24, 24, kBlack);
    if (ticked) c.fill(6, 6, 12, 12, kBlack);
    return c;
}

// A medal on its ribbon: bronze, silver and gold for results 1 to 3 (3 the best, as the scenario's
// result dialog shows them), lit from the upper left; 4 (played without success) a plain grey disc
// without a ribbon.
Canvas medal(int result) {
    static const Ramp kMetals[4] = {{{cube(2, 1, 0), cube(3, 1, 0), cube(4, 2, 1), cube(5, 3, 2)}},
                                    {{grey(10), grey(14), grey(18), grey(23)}},
                                    {{cube(3, 2, 0), cube(4, 3, 0), cube(5, 4, 1), cube(5, 5, 3)}},
                                    {{grey(6), grey(8), grey(10), grey(12)}}};
    Canvas c(32, 32, kClear);
    if (result < 4) {
        triangle(c, 9, 0, 15, 0, 16, 14, cube(4, 0, 0));
        triangle(c, 17, 0, 23, 0, 16, 14, cube(0, 1, 4));
    }
    ball(c, 16, 20, 11, kMetals[result - 1]);
    return c;
}

// A campaign's emblem for the set-up screen's choice: a shield in the set's colour, a winged wheel on
// set 1's, a star on set 0's.
Canvas emblem(int set) {
    Canvas c(200, 120, cube(1, 1, 2));
    c.frame(0, 0, 200, 120, kBlack);
    const uint8_t field = set == 1 ? cube(4, 1, 0) : cube(0, 2, 4), rim = cube(5, 5, 3);
    for (int y = 10; y < 104; ++y) { // a shield: straight above, rounding to a point below
        const int half =
            y < 60 ? 40 : int(40 * std::sqrt(std::max(0.0, 1.0 - (y - 60) * (y - 60) / (44.0 * 44.0))));
        c.fill(100 - half, y, 2 * half, 1, rim);
        if (half > 3) c.fill(100 - half + 3, y, 2 * half - 6, 1, field);
    }
    if (set == 1) {
        disc(c, 100, 52, 16, rim);
        disc(c, 100, 52, 12, field);
        for (int a = 0; a < 8; ++a)
            line(c, 100, 52, 100 + int(std::lround(12 * std::cos(a * 0.785))),
                 52 + int(std::lround(12 * std::sin(a * 0.785))), rim);
        for (int k = 0; k < 3; ++k) { // the wings
            line(c, 84, 46 + k * 5, 66 + k * 3, 40 + k * 7, rim, 2);
            line(c, 116, 46 + k * 5, 134 - k * 3, 40 + k * 7, rim, 2);
        }
    } else {
        for (int a = 0; a < 5; ++a) {
            const double t = -3.14159 / 2 + a * 2 * 3.14159 / 5, u = t + 3.14159 / 5;
            triangle(c, 100, 54, 100 + int(std::lround(26 * std::cos(t))),
                     54 + int(std::lround(26 * std::sin(t))), 100 + int(std::lround(10 * std::cos(u))),
                     54 + int(std::lround(10 * std::sin(u))), rim);
            triangle(c, 100, 54, 100 + int(std::lround(26 * std::cos(t))),
                     54 + int(std::lround(26 * std::sin(t))),
                     100 + int(std::lround(10 * std::cos(t - 3.14159 / 5))),
                     54 + int(std::lround(10 * std::sin(t - 3.14159 / 5))), rim);
        }
    }
    return c;
}

Bytes misc() {
    std::vector<ImageSource> images = {imageOf(box(false)), imageOf(box(true))};
    for (int result = 1; result <= 4; ++result)
        images.push_back(imageOf(medal(result)));
    // 6 to 20 unused; 21 and 22 the emblems of sets 1 and 0.
    while (images.size() < 21)
        images.push_back(imageOf(Canvas(1, 1, kBlack)));
    images.push_back(imageOf(emblem(1)));
    images.push_back(imageOf(emblem(0)));
    return encodeImageSet(images);
}

// The glass over a panel: a frame whose inside stays clear.
Bytes glass() {
    std::vector<ImageSource> images;
    for (int p = 0; p < 3; ++p) {
        // Each panel's glass has its own tint; a glint across its upper left corner, where the light is.
        static const uint8_t kTints[3][2] = {
            {cube(3, 4, 5), cube(4, 5, 5)}, {cube(3, 5, 4), cube(4, 5, 4)}, {cube(4, 4, 5), cube(5, 5, 5)}};
        Canvas c(438, 378, kClear);
        c.frame(0, 0, 438, 378, kTints[p][0]);
        c.frame(3, 3, 432, 372, kTints[p][1]);
        for (int k = 0; k < 40 + 10 * p; ++k)
            c.fill(8 + k, 48 + 10 * p - k, 2, 1, kTints[p][1]);
        images.push_back(imageOf(c));
    }
    return encodeImageSet(images);
}

Bytes brokenPanes() {
    std::vector<ImageSource> images;
    for (int i = 0; i < 15; ++i) {
        Canvas c(49, 71, cube(1, 1, 2));
        c.frame(0, 0, 49, 71, kBlack);
        for (int k = 0; k < 40; ++k)
            c.fill(4 + (k * 7 + i) % 40, 4 + (k * 13 + 3 * i) % 62, 2, 2, kLightGrey);
        images.push_back(imageOf(c));
    }
    return encodeImageSet(images);
}

// Several pages, each ended by the marker and a CRLF line end.
Bytes credits() {
    const std::vector<std::vector<std::string>> pages = {
        {"KDX", "", "A railway business game", "", "Made by the KDX team"},
        {"PROGRAMMING", "", "The screens team", "The simulation team", "The network team"},
        {"PICTURES AND SOUND", "", "Drawn by the data kit", "from the team's own code"},
        {"THANKS", "", "To everyone who played the early builds", "", "Thank you for playing"},
    };
    std::string text;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const std::string& line : pages[p])
            text += line + "\r\n";
        if (p + 1 < pages.size()) text += "[pagebreak]\r\n";
    }
    return Bytes(text.begin(), text.end());
}

void writeCampaignItems(Output& out) {
    out.addPackItem(kMainPack, "credits2.lng", credits());
    out.addPackItem(kMainPack, "campaign.imb", strip(false));
    out.addPackItem(kMainPack, "campaig2.imb", strip(true));
    out.addPackItem(kMainPack, "campmisc.imb", misc());
    out.addPackItem(kMainPack, "campglas.imb", glass());
    out.addPackItem(kMainPack, "campbrok.imb", brokenPanes());
}

} // namespace

KIT_GENERATOR("campaign and credits", writeCampaignItems);

} // namespace kit
