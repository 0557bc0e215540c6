// The station screen's pieces seen from the front, as the scene shows them: each improvement and
// station building a shape of its own (sheds with doors, tanks, towers on legs, hotels with rows of
// windows), lit from the left like the map's buildings, clear around its outline.
#include "datakit/gen_building_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {

namespace {

struct Tones {
    uint8_t shade, face, lit;
};
constexpr Tones kBrickFront{cube(3, 1, 0), cube(4, 1, 1), cube(4, 2, 1)};
constexpr Tones kStoneFront{grey(12), cube(3, 3, 2), cube(4, 4, 3)};
constexpr Tones kTimberFront{cube(2, 1, 0), cube(3, 2, 1), cube(4, 3, 1)};
constexpr Tones kWhiteFront{grey(16), grey(20), grey(23)};
constexpr Tones kSteelFront{grey(7), grey(11), grey(15)};
constexpr Tones kSlateRoof{grey(4), cube(1, 1, 2), cube(2, 2, 3)};
constexpr uint8_t kPane = cube(1, 1, 2), kLitPane = cube(5, 5, 2), kDoorDark = cube(1, 0, 0), kInk = grey(1);

// A wall face with a lit left edge and a shaded return on the right, as a box seen a little from the left.
void wall(Canvas& c, int x, int y, int w, int h, Tones t) {
    const int side = std::max(1, w / 8);
    c.fill(x, y, w - side, h, t.face);
    c.fill(x, y, 1, h, t.lit);
    c.fill(x + w - side, y, side, h, t.shade);
    c.fill(x, y + h - 1, w, 1, t.shade);
}
// A pitched roof over [x, x + w), its eaves at y, rising h.
void gableRoof(Canvas& c, int x, int y, int w, int h, Tones t) {
    for (int r = 0; r < h; ++r) {
        const int inset = (h - r) * w / (2 * h + 1);
        c.fill(x + inset, y - h + r, w - 2 * inset, 1, r % 3 == 0 ? t.shade : t.face);
        c.fill(x + inset, y - h + r, std::max(1, (w - 2 * inset) / 2), 1, r % 3 == 0 ? t.face : t.lit);
    }
}
void windowRows(Canvas& c, int x, int y, int w, int h, int storey, uint8_t pane, int spacing = 7) {
    for (int yy = y + storey / 3; yy + storey / 2 <= y + h; yy += storey)
        for (int xx = x + 3; xx + 3 <= x + w - 2; xx += spacing)
            c.fill(xx, yy, 3, std::max(2, storey / 2), pane);
}
void door(Canvas& c, int x, int bottom, int w, int h) {
    c.fill(x, bottom - h, w, h, kDoorDark);
    c.fill(x + 1, bottom - h, w - 2, 1, cube(2, 1, 0));
}
// An upright cylinder: shaded from the lit left to the dark right.
void tank(Canvas& c, int x, int y, int w, int h, Tones t) {
    for (int k = 0; k < w; ++k) {
        const double a = double(k) / std::max(1, w - 1);
        c.fill(x + k, y, 1, h, a < 0.3 ? t.lit : a < 0.75 ? t.face : t.shade);
    }
    c.fill(x, y, w, 2, t.shade);
    for (int yy = y + 6; yy < y + h; yy += 6)
        c.fill(x, yy, w, 1, t.shade);
}
void crown(Canvas& c, int cx, int cy, int r) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r)
                c.fill(cx + dx, cy + dy, 1, 1,
                       dx + dy < -r / 2  ? cube(1, 4, 1)
                       : dx + dy > r / 2 ? cube(0, 2, 0)
                                         : cube(1, 3, 0));
}

// The station building by size, its roof in the art style's colour.
void stationFront(Canvas& c, int size, uint8_t roofColour) {
    const int w = int(c.width), h = int(c.height);
    const Tones walls = size == 1 ? kTimberFront : size == 2 ? kBrickFront : kStoneFront;
    const Tones roof{kSlateRoof.shade, roofColour, kSlateRoof.lit};
    const int roofH = h / 3, base = h - 1;
    if (size == 3) {
        // A hall with two wings and a clock tower.
        wall(c, 0, roofH + 6, w, base - roofH - 6, walls);
        gableRoof(c, 0, roofH + 6, w, roofH - 2, roof);
        const int tw = w / 8, tx = (w - tw) / 2;
        wall(c, tx, 6, tw, roofH + 2, walls);
        gableRoof(c, tx - 1, 7, tw + 2, 6, roof);
        c.fill(tx + 2, 10, tw - 4, tw - 4, grey(23));
        c.fill(tx + tw / 2, 12, 1, (tw - 4) / 2, kInk);
        windowRows(c, 3, roofH + 10, w - 6, base - roofH - 24, 12, kLitPane, 10);
        door(c, w / 2 - 6, base, 12, 16);
    } else {
        wall(c, 0, roofH, w, base - roofH, walls);
        gableRoof(c, 0, roofH, w, roofH, roof);
        windowRows(c, 3, roofH + 4, w - 6, base - roofH - 14, 10, kLitPane, 9);
        door(c, w / 2 - 4, base, 8, 13);
    }
    // The platform's edge in front.
    c.fill(0, base - 2, w, 3, grey(17));
    c.fill(0, base - 2, w, 1, cube(5, 5, 1));
}

} // namespace

Canvas stationScenePicture(const std::string& name, int w, int h, int style) {
    Canvas c{uint32_t(w), uint32_t(h)};
    const uint8_t styleRoof = cube(style % 6, (style * 2 + 1) % 6, (5 - style) % 6);
    const int base = h - 1;
    if (name == "ROAD_" || name == "ROADB") {
        c.fill(0, 0, w, h, grey(10));
        c.frame(0, 0, w, h, grey(14));
        if (w > h)
            for (int x = 4; x < w; x += 16)
                c.fill(x, h / 2, 8, 1, grey(20));
        else
            for (int y = 4; y < h; y += 16)
                c.fill(w / 2, y, 1, 8, grey(20));
    } else if (name == "TRAK1" || name == "TRAK2") {
        c.fill(0, 0, w, h, cube(2, 2, 1));
        for (int x = 1; x < w; x += 5)
            c.fill(x, 1, 2, h - 2, cube(2, 1, 0));
        c.fill(0, 1, w, 1, grey(18));
        c.fill(0, h - 3, w, 1, grey(18));
    } else if (name.rfind("ELEC", 0) == 0) {
        c.fill(0, 0, w, h, kClear);
        c.fill(0, h / 2, w, 1, grey(3));
        for (int x = 0; x < w; x += 48)
            c.fill(x, 0, 1, h, grey(6));
    } else if (name.rfind("STAT", 0) == 0) {
        stationFront(c, name[4] - '0', styleRoof);
    } else if (name == "ENGIN") {
        // The engine shed: long brick walls, tall doors, smoke vents on the ridge.
        wall(c, 0, h / 3, w, base - h / 3, kBrickFront);
        gableRoof(c, 0, h / 3, w, h / 3 - 2, kSlateRoof);
        for (int k = 0; k < 2; ++k)
            door(c, 10 + k * (w / 2 - 4), base, w / 4, base - h / 3 - 6);
        for (int x = w / 4; x < w - 4; x += w / 4)
            c.fill(x, 2, 4, 6, grey(3));
    } else if (name == "ROUND") {
        // The roundhouse: a low curved front of many stalls.
        wall(c, 0, h / 3, w, base - h / 3, kBrickFront);
        c.fill(0, h / 3 - 5, w, 5, kSlateRoof.face);
        c.fill(0, h / 3 - 5, w, 1, kSlateRoof.lit);
        for (int x = 4; x + 12 < w; x += 18)
            door(c, x, base, 12, base - h / 3 - 5);
    } else if (name == "WAREH") {
        wall(c, 0, h / 3, w, base - h / 3, kTimberFront);
        for (int x = 3; x < w - 4; x += 4)
            c.fill(x, h / 3, 1, base - h / 3, kTimberFront.shade);
        gableRoof(c, 0, h / 3, w, h / 3, kSteelFront);
        door(c, w / 2 - 12, base, 24, base - h / 3 - 4);
    } else if (name == "GRAIN") {
        // The elevator: a tall tin tower with its head house on top.
        wall(c, 2, h / 5, w - 4, base - h / 5, kSteelFront);
        for (int y = h / 5 + 4; y < base; y += 6)
            c.fill(2, y, w - 4, 1, kSteelFront.shade);
        wall(c, 6, 6, w - 12, h / 5 - 6, kSteelFront);
        gableRoof(c, 5, 6, w - 10, 6, kSlateRoof);
    } else if (name == "REFRG") {
        wall(c, 0, 8, w, base - 8, kWhiteFront);
        c.fill(0, 6, w, 3, kWhiteFront.shade);
        door(c, w / 2 - 6, base, 12, 20);
        c.fill(w / 2 - 6, base - 20, 12, 20, cube(2, 4, 5));
    } else if (name == "LIQID") {
        tank(c, 1, 6, w / 2 - 2, base - 6, kWhiteFront);
        tank(c, w / 2 + 1, 12, w / 2 - 2, base - 12, kSteelFront);
    } else if (name == "HOTLS" || name == "HOTLB") {
        const Tones walls = name == "HOTLB" ? kStoneFront : kBrickFront;
        wall(c, 0, 8, w, base - 8, walls);
        c.fill(0, 4, w, 5, walls.shade);
        c.fill(0, 4, w, 1, walls.lit);
        windowRows(c, 2, 12, w - 4, base - 26, 11, kLitPane);
        door(c, w / 2 - 5, base, 10, 14);
        c.fill(w / 2 - 9, base - 16, 18, 3, cube(4, 0, 0)); // the canopy over the door
    } else if (name == "TURNT") {
        // The turntable: an oval pit with its bridge across.
        for (int y = 0; y < h; ++y) {
            const double dy = (y - (h - 1) / 2.0) / (h / 2.0);
            const int half = int(std::sqrt(std::max(0.0, 1 - dy * dy)) * w / 2);
            c.fill(w / 2 - half, y, 2 * half, 1, y < h / 3 ? grey(5) : grey(9));
        }
        c.fill(4, h / 2 - 2, w - 8, 4, cube(3, 1, 0));
        c.fill(4, h / 2 - 2, w - 8, 1, grey(18));
    } else if (name == "trees") {
        for (int k = 0; k < w / 20; ++k) {
            const int cx = 10 + k * 20, r = 8 + (k * 7) % 4;
            c.fill(cx - 1, h - 12, 3, 12, cube(2, 1, 0));
            crown(c, cx, h - 12 - r + 4, r);
        }
    } else if (name == "WATER") {
        // The water tower: a tank on four legs with its spout.
        for (int x : {2, w - 4})
            c.fill(x, h / 2, 2, base - h / 2, cube(2, 1, 0));
        c.fill(2, h * 3 / 4, w - 4, 1, cube(2, 1, 0));
        tank(c, 0, 6, w, h / 2 - 6, kTimberFront);
        gableRoof(c, 0, 7, w, 6, kSlateRoof);
        c.fill(w - 3, h / 2, 6, 2, grey(4));
    } else if (name == "SANDT") {
        c.fill(w / 2 - 1, h / 3, 3, base - h / 3, grey(8));
        wall(c, 1, 4, w - 2, h / 3, kSteelFront);
        for (int r = 0; r < 5; ++r)
            c.fill(1 + r, h / 3 + 4 + r, w - 2 - 2 * r, 1, kSteelFront.shade);
    } else if (name == "CUSTM") {
        wall(c, 0, h / 3, w, base - h / 3, kStoneFront);
        c.fill(0, h / 3 - 3, w, 3, kStoneFront.shade);
        windowRows(c, 2, h / 3 + 2, w - 4, base - h / 3 - 12, 8, kPane);
        door(c, w / 2 - 3, base, 6, 10);
        c.fill(w - 6, 0, 1, h / 3 - 3, grey(4));
        c.fill(w - 5, 0, 5, 4, cube(0, 1, 4));
    } else if (name == "POSTO") {
        wall(c, 0, h / 3, w, base - h / 3, kBrickFront);
        gableRoof(c, 0, h / 3, w, h / 3 - 1, kSlateRoof);
        c.fill(4, h / 3 + 2, w - 10, 5, cube(5, 5, 0));
        door(c, w / 2 - 3, base, 6, 10);
    } else if (name == "SALOO") {
        // A false front over a timber porch.
        wall(c, 0, 4, w, base - 4, kTimberFront);
        c.fill(0, 4, w, 1, kTimberFront.lit);
        c.fill(0, base - 10, w, 2, kTimberFront.shade);
        door(c, w / 2 - 4, base, 8, 9);
        c.fill(w / 2 - 4, base - 7, 8, 4, cube(4, 3, 1));
    } else if (name == "RESTS" || name == "RESTB") {
        wall(c, 0, h / 3, w, base - h / 3, kWhiteFront);
        gableRoof(c, 0, h / 3, w, h / 3 - 1, {kSlateRoof.shade, styleRoof, kSlateRoof.lit});
        for (int x = 0; x < w; x += 4) // the striped awning
            c.fill(x, h / 3 + 2, 2, 4, cube(5, 0, 0));
        windowRows(c, 2, h / 3 + 8, w - 4, base - h / 3 - 10, 10, kLitPane, 6);
        door(c, w / 2 - 3, base, 6, 9);
    } else if (name == "GRAPH") {
        c.fill(w / 2 - 1, 0, 1, h, cube(3, 2, 1)); // the pole, lit on its left
        c.fill(w / 2, 0, 1, h, cube(2, 1, 0));
        for (int y : {2, 7}) {
            c.fill(0, y, w, 1, cube(2, 1, 0));
            c.fill(0, y - 1, 1, 1, grey(22)); // the insulators
            c.fill(w - 1, y - 1, 1, 1, grey(22));
        }
    } else if (name == "PHONE") {
        wall(c, 0, 4, w, base - 4, {cube(3, 0, 0), cube(5, 0, 0), cube(5, 1, 1)});
        c.fill(0, 2, w, 3, cube(3, 0, 0));
        c.fill(3, 8, w - 7, base - 14, kPane);
    } else {
        wall(c, 0, 0, w, h, kStoneFront);
    }
    return c;
}

} // namespace kit

namespace kit {

Canvas improvementPreview(const Canvas& piece, int w, int h) {
    Canvas c{uint32_t(w), uint32_t(h)};
    const int ground = h * 4 / 5;
    for (int y = 0; y < ground; ++y)
        c.fill(0, y, w, 1, cube(2 + y * 3 / ground, 3 + y * 2 / ground, 5));
    c.fill(0, ground, w, h - ground, cube(1, 3, 0));
    c.fill(0, ground, w, 1, cube(2, 4, 1));
    // The largest whole enlargement that fits, standing on the ground line.
    const int scale = std::max(1, std::min((w - 16) / int(piece.width), (ground - 8) / int(piece.height)));
    const int x0 = (w - int(piece.width) * scale) / 2, y0 = ground + 4 - int(piece.height) * scale;
    for (int y = 0; y < int(piece.height); ++y)
        for (int x = 0; x < int(piece.width); ++x)
            if (const uint8_t v = piece.pixels[size_t(y) * piece.width + size_t(x)]; v != kClear)
                c.fill(x0 + x * scale, y0 + y * scale, scale, scale, v);
    c.frame(0, 0, w, h, kBlack);
    return c;
}

} // namespace kit
