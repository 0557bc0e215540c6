// The screens' backdrops "scenebg.imb", each a 128 x 128 tile that repeats without a seam, a material
// that says where the screen is: 0 an oak desk (the company book, the chairman's papers, the
// high-score table), 1 a depot's brick wall (the train screens), 2 the exchange hall's green marble
// (the stock screen, the company list), 3 a station concourse's flagstones (the station screens), 4 a
// drafting table's blueprint (the map editor's windows), 5 a club room's striped wallpaper (the
// options, the chairmen's list). Each is calm and of a tone the inks its screens write on it read
// against.
#include "datakit/gen_ui_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kit {
namespace {

constexpr int kTile = 128;
constexpr double kTurn = 2 * 3.14159265358979 / kTile; // one period across the tile

ImageSource tileOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {plainPiece(c, false)}});
    return image;
}

// Noise that wraps at the tile's edge.
double wrapNoise(int x, int y, uint32_t seed) {
    return (mix(uint32_t(x & (kTile - 1)), uint32_t(y & (kTile - 1)), seed) % 1000) / 1000.0;
}

// Oak in the middle of the tone scale, its grain thin lighter streaks, so both the white and the dark
// inks of the screens over it read.
Canvas desk() {
    Canvas c(kTile, kTile);
    const std::vector<uint8_t> wood{cube(3, 2, 1), cube(3, 2, 1), cube(4, 2, 1)};
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int plank = y / 32;
            const double wave = std::sin(y * kTurn * 8 + 1.5 * std::sin(x * kTurn * 2 + plank * 1.7));
            const double grain =
                0.2 + 0.55 * std::pow(std::max(0.0, wave), 8) + 0.08 * std::sin(x * kTurn * 3 + plank);
            c.fill(x, y, 1, 1, ramped(wood, grain + 0.08 * (wrapNoise(x, y, 1) - 0.5), x, y));
        }
    for (int p = 0; p < 4; ++p) { // the seams between the planks: a dark line, a lit edge under it
        c.fill(0, p * 32, kTile, 1, cube(2, 1, 0));
        c.fill(0, p * 32 + 1, kTile, 1, cube(4, 2, 2));
    }
    return c;
}

Canvas brickWall() {
    Canvas c(kTile, kTile, grey(12)); // the mortar
    for (int row = 0; row < kTile / 8; ++row)
        for (int col = -1; col < kTile / 16 + 1; ++col) {
            const int x0 = col * 16 + (row % 2) * 8, y0 = row * 8;
            const uint32_t k = mix(uint32_t(row), uint32_t((col + 8) % 8), 3) % 4;
            const Ramp& r = k == 3 ? kDarkBrick : kBrick;
            for (int y = 1; y < 7; ++y)
                for (int x = 1; x < 15; ++x) {
                    const int t = y == 1 ? 3 : y == 6 ? 0 : x == 1 ? 3 : x == 14 ? 1 : 2;
                    c.fill((x0 + x + kTile) % kTile, y0 + y, 1, 1,
                           wrapNoise(x0 + x, y0 + y, 9) < 0.12 ? r.tone[1] : r.tone[t]);
                }
        }
    return c;
}

// A dark green marble with pale veins and the slabs' fine joints: deep enough for the white lettering
// of the exchange's screens.
Canvas marble() {
    Canvas c(kTile, kTile);
    const std::vector<uint8_t> stone{cube(0, 1, 1), grey(5), cube(0, 1, 1), cube(1, 2, 2)};
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double vein =
                std::sin((x + 20 * std::sin(y * kTurn * 2) + 9 * std::sin(x * kTurn * 3)) * kTurn * 2);
            const double cloud =
                0.45 + 0.2 * std::sin(x * kTurn + y * kTurn * 2) * std::sin(y * kTurn * 3 - x * kTurn);
            const uint8_t ground = ramped(stone, cloud + 0.15 * (wrapNoise(x, y, 5) - 0.5), x, y);
            c.fill(x, y, 1, 1, std::abs(vein) < 0.05 ? cube(1, 2, 2) : ground);
        }
    for (int k : {0, 64}) { // the slabs' joints
        c.fill(0, k, kTile, 1, grey(2));
        c.fill(k, 0, 1, kTile, grey(2));
    }
    return c;
}

// A station concourse paved in square flagstones laid in staggered rows, each a grey of its own with
// a worn, lit upper edge and a shaded lower one, fine dark joints between.
Canvas stoneFloor() {
    Canvas c(kTile, kTile, grey(3));
    static const Ramp kFlags[3] = {{{grey(5), grey(7), grey(9), grey(11)}},
                                   {{grey(6), grey(8), grey(10), grey(12)}},
                                   {{grey(4), grey(6), grey(8), grey(10)}}};
    for (int row = 0; row < kTile / 32; ++row)
        for (int col = -1; col < kTile / 32 + 1; ++col) {
            const int x0 = col * 32 + (row % 2) * 16, y0 = row * 32;
            const Ramp& r = kFlags[mix(uint32_t(row), uint32_t((col + 4) % 4), 13) % 3];
            for (int y = 1; y < 31; ++y)
                for (int x = 1; x < 31; ++x) {
                    if ((x == 1 || x == 30) && (y == 1 || y == 30)) continue; // worn corners
                    const int t = y == 1 || x == 1 ? 3 : y == 30 || x == 30 ? 0 : 2;
                    const double wear = wrapNoise(x0 + x, y0 + y, 7);
                    c.fill((x0 + x + kTile) % kTile, y0 + y, 1, 1,
                           t == 2 && wear < 0.05   ? r.tone[1]
                           : t == 2 && wear > 0.97 ? r.tone[3]
                                                   : r.tone[t]);
                }
        }
    return c;
}

Canvas blueprint() {
    Canvas c(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            c.fill(x, y, 1, 1, wrapNoise(x, y, 11) < 0.08 ? cube(0, 1, 3) : cube(0, 1, 2));
    for (int k = 0; k < kTile; k += 16) {
        c.fill(0, k, kTile, 1, cube(1, 2, 4));
        c.fill(k, 0, 1, kTile, cube(1, 2, 4));
    }
    for (int k = 0; k < kTile; k += 64) {
        c.fill(0, k, kTile, 1, cube(2, 3, 5));
        c.fill(k, 0, 1, kTile, cube(2, 3, 5));
    }
    return c;
}

// A club room's wallpaper: broad stripes of two close dark greens, a faint diamond in every other
// band, quiet enough to write on.
Canvas wallpaper() {
    Canvas c(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int band = (x / 16) % 2;
            c.fill(x, y, 1, 1, band ? cube(0, 2, 1) : cube(0, 1, 1));
        }
    for (int y = 16; y < kTile; y += 32)
        for (int x = 24; x < kTile; x += 32)
            for (int k = -4; k <= 4; ++k) {
                const int half = 4 - std::abs(k);
                c.fill(x - half, y + k, 1, 1, cube(1, 2, 1));
                c.fill(x + half, y + k, 1, 1, cube(1, 2, 1));
            }
    return c;
}

void writeBackdrops(Output& out) {
    out.addPackItem(kMainPack, "scenebg.imb",
                    encodeImageSet({tileOf(desk()), tileOf(brickWall()), tileOf(marble()),
                                    tileOf(stoneFloor()), tileOf(blueprint()), tileOf(wallpaper())}));
}

} // namespace

KIT_GENERATOR("screen backdrops", writeBackdrops);

} // namespace kit
