// The screens' backdrops "scenebg.imb", each a 128 x 128 tile that repeats without a seam, a material
// that says where the screen is: 0 a walnut desk (the company book, the chairman's papers, the
// year-end book), 1 a depot's brick wall (the train screens), 2 the exchange hall's marble (the stock
// screen, the company list), 3 a station concourse's stone floor (the station screens), 4 a drafting
// table's blueprint (the map editor's windows), 5 a club room's striped wallpaper (the options, the
// chairmen's list).
#include "datakit/gen_ui_art.h"

#include <cmath>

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

Canvas desk() {
    Canvas c(kTile, kTile);
    const std::vector<uint8_t> wood{cube(1, 0, 0), cube(2, 1, 0), cube(2, 1, 0), cube(3, 1, 0),
                                    cube(3, 2, 1)};
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int plank = y / 32;
            const double grain = 0.5 +
                                 0.3 * std::sin(y * kTurn * 9 + 2.5 * std::sin(x * kTurn * 2 + plank * 1.7)) +
                                 0.15 * std::sin(x * kTurn * 3 + y * kTurn * 4 + plank);
            c.fill(x, y, 1, 1, ramped(wood, grain + 0.1 * (wrapNoise(x, y, 1) - 0.5), x, y));
        }
    for (int p = 0; p < 4; ++p) { // the seams between the planks: a dark line, a lit edge under it
        c.fill(0, p * 32, kTile, 1, cube(1, 0, 0));
        c.fill(0, p * 32 + 1, kTile, 1, cube(3, 2, 1));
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

Canvas marble() {
    Canvas c(kTile, kTile);
    const std::vector<uint8_t> stone{grey(17), grey(19), cube(4, 4, 3), grey(21), cube(5, 5, 4), grey(23)};
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double vein =
                std::sin((x + 20 * std::sin(y * kTurn * 2) + 9 * std::sin(x * kTurn * 3)) * kTurn * 2);
            const double level =
                0.65 + 0.3 * std::sin(x * kTurn + y * kTurn) * 0.5 - (std::abs(vein) < 0.06 ? 0.55 : 0);
            c.fill(x, y, 1, 1, ramped(stone, level + 0.08 * (wrapNoise(x, y, 5) - 0.5), x, y));
        }
    for (int k : {0, 64}) { // the slabs' joints
        c.fill(0, k, kTile, 1, grey(12));
        c.fill(k, 0, 1, kTile, grey(12));
    }
    return c;
}

Canvas stoneFloor() {
    Canvas c(kTile, kTile);
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 4; ++tx) {
            const Ramp& r = (tx + ty) % 2 ? kStone : kSand;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const int t = x == 0 || y == 0                               ? 3
                                  : x == 31 || y == 31                           ? 0
                                  : wrapNoise(tx * 32 + x, ty * 32 + y, 7) < 0.1 ? 1
                                                                                 : 2;
                    c.fill(tx * 32 + x, ty * 32 + y, 1, 1, r.tone[t]);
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

Canvas wallpaper() {
    Canvas c(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int band = (x / 16) % 2;
            c.fill(x, y, 1, 1, band ? cube(0, 2, 1) : cube(0, 1, 1));
        }
    for (int y = 8; y < kTile; y += 32) // a small lit flower in every other band
        for (int x = 8; x < kTile; x += 32) {
            ball(c, x, y, 3, Ramp{{cube(2, 2, 0), cube(3, 3, 0), cube(4, 4, 1), cube(5, 5, 3)}});
            ball(c, x + 16 - 8 + 8, y + 16, 2,
                 Ramp{{cube(1, 2, 1), cube(2, 3, 1), cube(3, 4, 2), cube(4, 5, 3)}});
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
