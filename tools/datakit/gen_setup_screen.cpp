// The set-up screen's pictures "setupb.imb": 0 the title picture the start panel shows over the whole
// screen (a train crossing a landscape), 1 the panels' backdrop tile, 14 and 15 the own
// seat's row (plain and selected), 22 and 23 the ready mark (a lamp: not ready, ready), 26 to 28 the
// file mark (a sheet: has the file, not reported, lacks it); the other numbers are plain slate squares.
#include "datakit/gen_train_art.h"
#include "datakit/gen_ui_art.h"
#include "world/tables/fixed_tables.h"

#include <cmath>
#include <cstring>
#include <string>

namespace kit {
namespace {

ImageSource imageOf(const Canvas& c, bool plain = false) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {plain ? plainPiece(c, false) : runCodedPiece(c)}});
    return image;
}

const CarType* unit(const char* code) {
    for (const CarType& t : kCarTypes)
        if (!std::strncmp(t.code, code, sizeof t.code)) return &t;
    return nullptr;
}

// A puff of steam: lit balls drifting back from the chimney and thinning out.
void steam(Canvas& c, int x, int y) {
    static const Ramp kSteam{{grey(14), grey(17), grey(20), grey(23)}};
    for (int k = 0; k < 9; ++k) {
        const int r = 9 + k * 4;
        ball(c, x + k * 34 + int(mix(uint32_t(k)) % 13), y - k * 17 - int(mix(uint32_t(k), 3) % 11), r,
             kSteam);
    }
}

// The embankment and the track along it, rails catching the light.
void railway(Canvas& c, int railY) {
    const int w = int(c.width);
    for (int y = railY + 4; y < railY + 40; ++y)
        for (int x = 0; x < w; ++x) {
            const int fromTop = y - railY - 4;
            const Ramp& r = fromTop < 6 ? kGravel : kSoil;
            c.fill(x, y, 1, 1,
                   r.tone[mix(uint32_t(x), uint32_t(y), 41) % 5 == 0 ? 0
                          : fromTop < 6                              ? 2
                          : fromTop < 20                             ? 2
                                                                     : 1]);
        }
    for (int x = 2; x < w; x += 9)
        c.fill(x, railY + 2, 5, 3, kTimber.tone[1]);
    c.fill(0, railY, w, 2, kSteel.tone[3]);
    c.fill(0, railY + 2, w, 1, kSteel.tone[0]);
}

Canvas titlePicture() {
    constexpr int kW = 1024, kH = 768, kHorizon = 420, kRail = 580;
    Canvas c(kW, kH);
    // A morning sky: deep blue overhead to a warm haze at the horizon.
    verticalGradient(c, 0, 0, kW, kHorizon,
                     {cube(0, 1, 3), cube(1, 2, 4), cube(1, 3, 4), cube(2, 3, 5), cube(3, 4, 5),
                      cube(4, 4, 5), cube(5, 5, 4), cube(5, 4, 3)});
    // The sun in the upper left, where the light comes from, with a halo.
    for (int r = 90; r > 38; r -= 13)
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r && (x + y + r) % 2 == 0 && 150 + y > 0)
                    c.fill(150 + x, 150 + y, 1, 1, cube(5, 5, 3));
    ball(c, 150, 150, 36, Ramp{{cube(5, 4, 1), cube(5, 5, 2), cube(5, 5, 3), cube(5, 5, 5)}});
    // Clouds: clusters of lit balls.
    static const Ramp kCloud{{grey(17), grey(20), grey(22), grey(23)}};
    const int clouds[][3] = {{420, 120, 0}, {640, 64, 1}, {600, 220, 2}, {900, 250, 3}, {300, 280, 4}};
    for (const auto& cl : clouds)
        for (int k = 0; k < 6; ++k)
            ball(c, cl[0] + k * 22 - 55 + int(mix(uint32_t(cl[2]), uint32_t(k)) % 11),
                 cl[1] - int(mix(uint32_t(k), uint32_t(cl[2]), 5) % 19) + (k == 0 || k == 5 ? 10 : 0),
                 16 + int(mix(uint32_t(k), uint32_t(cl[2])) % 10), kCloud);
    // Mountains far off, snow on the peaks, lit on their left flanks.
    for (int x = 0; x < kW; ++x) {
        const double peak =
            210 + 60 * std::sin(x / 83.0 + 1.3) + 34 * std::sin(x / 29.0 + 0.4) + 12 * std::sin(x / 11.0);
        const double top = kHorizon - 40 - std::max(0.0, peak - 150);
        const double next = 210 + 60 * std::sin((x + 1) / 83.0 + 1.3) + 34 * std::sin((x + 1) / 29.0 + 0.4) +
                            12 * std::sin((x + 1) / 11.0);
        const bool litFlank = next > peak;
        for (int y = int(top); y < kHorizon; ++y) {
            const bool snow = y < top + 14 && top < kHorizon - 120;
            const uint8_t rock = litFlank ? cube(2, 2, 3) : cube(1, 1, 2);
            c.fill(x, y, 1, 1,
                   snow ? (litFlank ? grey(23) : grey(18)) : (y - top < 2 ? cube(3, 3, 4) : rock));
        }
    }
    landscape(c, kHorizon, 7);
    // A village on the far hill: white walls, red roofs, lit from the left.
    for (int k = 0; k < 6; ++k) {
        const int hx = 700 + k * 23 + int(mix(uint32_t(k), 9) % 8),
                  hy = kHorizon + 8 + int(mix(uint32_t(k), 4) % 10);
        c.fill(hx, hy, 14, 9, kWhiteWall.tone[k % 2 ? 2 : 3]);
        c.fill(hx + 9, hy, 5, 9, kWhiteWall.tone[1]);
        triangle(c, hx - 2, hy, hx + 16, hy, hx + 7, hy - 7, kTiles.tone[2]);
        c.fill(hx + 3, hy + 3, 2, 3, kGlass.tone[1]);
    }
    railway(c, kRail);
    // The train: an engine, its tender and four coaches heading left, steam trailing back.
    const CarType* engine = unit("s440_");
    const CarType* tender = unit("t440_");
    const CarType* coach = unit("FPAS1");
    const CarType* mail = unit("FMAL1");
    constexpr double kScale = 5.0;
    int x = 120;
    if (engine) {
        const Canvas e = carSideViewAt(*engine, kScale);
        paste(c, e, x, kRail - int(e.height) + 2);
        steam(c, x + int(e.width) / 5, kRail - int(e.height) - 12);
        x += int(e.width) - 6;
    }
    for (const CarType* car : {tender, mail, coach, coach, coach})
        if (car) {
            const Canvas e = carSideViewAt(*car, kScale);
            paste(c, e, x, kRail - int(e.height) + 2);
            x += int(e.width) - 4;
        }
    // The foreground: a fence of posts along the line, and flowers in the grass.
    for (int fx = 6; fx < kW; fx += 38) {
        c.fill(fx, 640, 4, 26, kTimber.tone[2]);
        c.fill(fx + 3, 640, 1, 26, kTimber.tone[0]);
    }
    c.fill(0, 646, kW, 2, kTimber.tone[3]);
    c.fill(0, 656, kW, 2, kTimber.tone[2]);
    for (int k = 0; k < 220; ++k) {
        const int fx = int(mix(uint32_t(k), 71) % kW), fy = 672 + int(mix(uint32_t(k), 72) % 92);
        static const uint8_t kFlowers[4] = {cube(5, 5, 1), cube(5, 1, 1), cube(5, 4, 5), cube(5, 5, 5)};
        c.fill(fx, fy, 2, 2, kFlowers[k % 4]);
    }
    // A white plate under the version line (20, 740, 300 x 16), on which its olive text reads.
    c.frame(19, 739, 302, 18, grey(8));
    c.fill(20, 740, 300, 16, grey(23));
    return c;
}

// The panels' backdrop: a dark slate tile.
Canvas slateTile() {
    Canvas c(128, 128, cube(0, 1, 1));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (const uint32_t n = mix(uint32_t(x), uint32_t(y), 3) % 24; n < 2)
                c.fill(x, y, 1, 1, n ? cube(1, 1, 2) : cube(0, 0, 1));
    return c;
}

// A lamp lit from the upper left: red when not ready, green when ready.
Canvas lamp(bool ready) {
    Canvas c(16, 16);
    disc(c, 8, 8, 7, grey(2));
    ball(c, 8, 8, 6,
         ready ? Ramp{{cube(0, 2, 0), cube(0, 3, 0), cube(1, 5, 1), cube(4, 5, 4)}}
               : Ramp{{cube(2, 0, 0), cube(3, 0, 0), cube(5, 1, 1), cube(5, 4, 4)}});
    return c;
}

// A sheet of paper with a mark on it: 0 a green tick, 1 dots (not told yet), 2 a red cross.
Canvas sheet(int mark) {
    Canvas c(18, 16);
    c.fill(4, 1, 11, 14, grey(22));
    c.fill(4, 1, 1, 14, grey(23));
    c.fill(14, 1, 1, 14, grey(15));
    c.frame(3, 0, 13, 16, grey(4));
    for (int y = 4; y < 13; y += 3)
        c.fill(6, y, 7, 1, grey(16));
    if (mark == 0) {
        line(c, 5, 9, 8, 12, cube(0, 3, 0), 2);
        line(c, 8, 12, 15, 3, cube(0, 3, 0), 2);
    } else if (mark == 1) {
        for (int dx : {6, 9, 12})
            c.fill(dx, 8, 2, 2, grey(8));
    } else {
        line(c, 5, 4, 13, 12, cube(4, 0, 0), 2);
        line(c, 13, 4, 5, 12, cube(4, 0, 0), 2);
    }
    return c;
}

// The own seat's row: a lit band in the seat's colour, amber when selected.
Canvas seatRow(bool selected) {
    Canvas c(440, 18);
    verticalGradient(c, 0, 0, 440, 18,
                     selected ? std::vector<uint8_t>{cube(5, 4, 1), cube(4, 3, 0), cube(3, 2, 0)}
                              : std::vector<uint8_t>{cube(1, 2, 4), cube(1, 1, 3), cube(0, 1, 2)});
    c.frame(0, 0, 440, 18, grey(2));
    return c;
}

Bytes rowPictures() {
    std::vector<ImageSource> images{imageOf(titlePicture(), true), imageOf(slateTile(), true)};
    for (int n = 2; n < 29; ++n) {
        Canvas c(16, 16);
        slab(c, 0, 0, 16, 16, kSlate);
        if (n == 14 || n == 15) c = seatRow(n == 15);
        if (n == 22 || n == 23) c = lamp(n == 23);
        if (n >= 26 && n <= 28) c = sheet(n - 26);
        images.push_back(imageOf(c));
    }
    return encodeImageSet(images);
}

void writeSetupScreenImages(Output& out) {
    out.addPackItem(kMainPack, "setupb.imb", rowPictures());
}

} // namespace

KIT_GENERATOR("set-up screen images", writeSetupScreenImages);

} // namespace kit
