// The screens' shared drawing: shapes, lit solids, textures, scenery, faces and cargo pictures.
#include "datakit/gen_ui_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kit {

// Shifts all three channels by the same step and clamps each to 0..5, the range passed to cube.
// With lighter = 1, (1, 4, 5) becomes cube(2, 5, 5): a channel already at its end stays there, so
// large shifts flatten the hue.
uint8_t pick(Rgb6 c, int lighter) {
    auto k = [lighter](int v) { return std::clamp(v + lighter, 0, 5); };
    return cube(k(c.r), k(c.g), k(c.b));
}

// Hashes three numbers with unsigned arithmetic that wraps on purpose. It keeps no state, so the
// same inputs give the same speckles, faces and hills on each run; changing a constant here
// changes all of those pictures.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

// Radius 0 or less draws nothing, because ellipse returns early. That is why callers with scaled
// radii wrap them in std::max(1, ...).
void disc(Canvas& c, int cx, int cy, int r, uint8_t colour) {
    ellipse(c, cx, cy, r, r, colour);
}

// Fills one row at a time, 2 * half + 1 pixels wide, where half follows from the ellipse equation
// at that row. With both radii 4, row 3 gives 4 * sqrt(1 - 9/16) = 2.65, so half is 3 and the row
// is 7 wide; the end rows are single pixels.
void ellipse(Canvas& c, int cx, int cy, int rx, int ry, uint8_t colour) {
    // Keeps the division by ry * ry below from meeting a zero.
    if (rx <= 0 || ry <= 0) return;
    for (int y = -ry; y <= ry; ++y) {
        const double f = 1.0 - double(y) * y / (double(ry) * ry);
        const int half = int(std::lround(rx * std::sqrt(std::max(0.0, f))));
        c.fill(cx - half, cy + y, 2 * half + 1, 1, colour);
    }
}

// Steps once per pixel along the longer axis and stamps a square brush at each step. The brush is
// centred only for odd thickness: 2 reaches one pixel right and down of the path, 4 covers one
// pixel before it and two after.
void line(Canvas& c, int x0, int y0, int x1, int y1, uint8_t colour, int thickness) {
    // The 1 keeps a line whose ends coincide from dividing by zero; it then stamps the same point
    // twice.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
        c.fill(x - (thickness - 1) / 2, y - (thickness - 1) / 2, thickness, thickness, colour);
    }
}

// For each row, takes the leftmost and rightmost crossing of the three edges and fills between
// them, ends included. The corners may come in any order. For (0,0), (0,9), (9,5), row 5 crosses
// at x = 0 and x = 9 and gets 10 pixels.
void triangle(Canvas& c, int x0, int y0, int x1, int y1, int x2, int y2, uint8_t colour) {
    const int top = std::min({y0, y1, y2}), bottom = std::max({y0, y1, y2});
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    for (int y = top; y <= bottom; ++y) {
        double lo = 1e9, hi = -1e9;
        for (int e = 0; e < 3; ++e) {
            const int ax = xs[e], ay = ys[e], bx = xs[(e + 1) % 3], by = ys[(e + 1) % 3];
            if ((y < std::min(ay, by)) || (y > std::max(ay, by))) continue;
            // A level edge has no single crossing and would divide by zero, so ax stands in here
            // and the next two lines add bx, which makes the whole edge count.
            const double x = ay == by ? ax : ax + double(bx - ax) * (y - ay) / (by - ay);
            lo = std::min({lo, x, ay == by ? double(bx) : x});
            hi = std::max({hi, x, ay == by ? double(bx) : x});
        }
        if (lo <= hi)
            c.fill(int(std::lround(lo)), y, int(std::lround(hi)) - int(std::lround(lo)) + 1, 1, colour);
    }
}

// Blends between neighbouring tones by ordered dithering, since only palette colours can be drawn.
// With 3 tones, level 0.6 lands at 1.2: the fraction 0.2 * 16 = 3.2 exceeds the threshold in 3 of
// every 16 cells, so those take tone 2 and the rest tone 1. The ramp must not be empty, because
// its size minus one is used.
uint8_t ramped(const std::vector<uint8_t>& ramp, double level, int x, int y) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double at = std::clamp(level, 0.0, 1.0) * double(ramp.size() - 1);
    const int lo = int(at);
    const double frac = at - lo;
    // At level 1 lo is already the last tone, so the one above it has to be held inside the ramp.
    const int hi = std::min(lo + 1, int(ramp.size()) - 1);
    return frac * 16 > kBayer[y & 3][x & 3] + 0.5 ? ramp[size_t(hi)] : ramp[size_t(lo)];
}

// The first row gets level 0 and the last level 1; a single row gets level 0, which avoids
// dividing by h - 1 = 0. Dithering goes by canvas position, so the pattern runs on unbroken
// between areas drawn side by side.
void verticalGradient(Canvas& c, int x, int y, int w, int h, const std::vector<uint8_t>& ramp) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            c.fill(x + i, y + j, 1, 1, ramped(ramp, h > 1 ? double(j) / (h - 1) : 0, x + i, y + j));
}

// Shades each pixel by how far a sphere's surface there turns to the light, then dithers between
// the four tones. The centre has lit = 0.58, hence level 0.15 + 0.464 = 0.614, mostly tone 2.
// Unlike disc, radius 0 still draws one pixel.
void ball(Canvas& c, int cx, int cy, int r, const Ramp& ramp) {
    const std::vector<uint8_t> tones(ramp.tone, ramp.tone + 4);
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const double d2 = double(x) * x + double(y) * y;
            // The extra r * 0.8 rounds out the tips at the four sides. For r = 4 the limit is
            // 19.2, so (4, 1) with 17 is kept and (4, 2) with 20 is dropped.
            if (d2 > double(r) * r + r * 0.8) continue;
            // Height of the surface toward the viewer. Pixels in the slack ring can lie outside
            // the sphere, such as (3, 3) at r = 4 with 1 - 18/17, so the value is held at 0 before
            // the root.
            const double nz = std::sqrt(std::max(0.0, 1.0 - d2 / (double(r) * r + 1)));
            const double lit = (-x * 0.55 - y * 0.6) / (r + 0.5) + nz * 0.58; // light from the upper left
            c.fill(cx + x, cy + y, 1, 1, ramped(tones, 0.15 + lit * 0.8, cx + x, cy + y));
        }
}

// Pressing darkens the face and swaps the lit and shaded edges, so the same light seems to fall on
// a sunken plate.
void slab(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, bool pressed) {
    c.fill(x, y, w, h, ramp.tone[pressed ? 1 : 2]);
    const uint8_t light = ramp.tone[pressed ? 0 : 3], shade = ramp.tone[pressed ? 3 : 0];
    // The bevel is a tenth of the shorter side, held to 1..3 lines: a 40 x 28 plate gets 2.
    const int e = std::clamp(std::min(w, h) / 10, 1, 3);
    // Starts at 1 because the outermost ring belongs to the frame drawn last. The shade lines come
    // after the light ones and so own the two corners where they meet.
    for (int k = 1; k <= e; ++k) {
        c.fill(x + k, y + k, w - 2 * k, 1, light);
        c.fill(x + k, y + k, 1, h - 2 * k, light);
        c.fill(x + k, y + h - 1 - k, w - 2 * k, 1, shade);
        c.fill(x + w - 1 - k, y + k, 1, h - 2 * k, shade);
    }
    c.frame(x, y, w, h, grey(2));
}

// Recolours the figure's own outermost pixels, so it grows no larger. Pixels beyond the canvas
// count as clear, which gives a figure cut off by the border a rim there too; diagonal neighbours
// do not count.
void rimFigure(Canvas& c, uint8_t rim) {
    // Neighbours are read from this copy, so the result does not depend on scan order. With kClear
    // as the rim, reading from c would let each cleared pixel expose the next.
    const Canvas before = c;
    auto clearAt = [&](int x, int y) {
        return x < 0 || y < 0 || x >= int(c.width) || y >= int(c.height) ||
               before.pixels[size_t(y) * c.width + size_t(x)] == kClear;
    };
    for (int y = 0; y < int(c.height); ++y)
        for (int x = 0; x < int(c.width); ++x)
            if (!clearAt(x, y) &&
                (clearAt(x - 1, y) || clearAt(x + 1, y) || clearAt(x, y - 1) || clearAt(x, y + 1)))
                c.pixels[size_t(y) * c.width + size_t(x)] = rim;
}

// Pixels equal to kClear are skipped and leave what is already on the target, so a figure keeps
// its outline.
void paste(Canvas& onto, const Canvas& picture, int x, int y) {
    for (int j = 0; j < int(picture.height); ++j)
        for (int i = 0; i < int(picture.width); ++i)
            if (const uint8_t v = picture.pixels[size_t(j) * picture.width + size_t(i)]; v != kClear)
                onto.fill(x + i, y + j, 1, 1, v);
}

void speckle(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, uint32_t seed, int base) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Of the 16 values, 0 to 2 go one tone darker, 13 to 15 one lighter, and the other 10
            // keep the base. The hash takes canvas coordinates, so touching areas with the same
            // seed and base join without a seam.
            const uint32_t n = mix(uint32_t(x + i), uint32_t(y + j), seed) % 16;
            const int t = std::clamp(base + (n < 3 ? -1 : n > 12 ? 1 : 0), 0, 3);
            c.fill(x + i, y + j, 1, 1, ramp.tone[t]);
        }
}

// One hash of n decides all features, each read from it with its own divisor, so a number keeps
// its face; a changed divisor or table size changes existing portraits. It paints back to front on
// a canvas of its own: cloth, coat, collar, neck, ears, head, hair, features, frame. The same n
// with chairman set keeps head and hair and changes the dress.
void face(Canvas& c, int x, int y, int w, int h, int n, bool chairman) {
    const uint32_t k = mix(uint32_t(n), 77);
    // The backdrop: a studio cloth darker below, in one of four tints.
    static const std::vector<uint8_t> kCloths[4] = {{cube(3, 4, 4), cube(2, 3, 4), cube(1, 2, 3)},
                                                    {cube(4, 4, 3), cube(3, 3, 2), cube(2, 2, 1)},
                                                    {cube(3, 4, 3), cube(2, 3, 2), cube(1, 2, 1)},
                                                    {cube(4, 3, 3), cube(3, 2, 2), cube(2, 1, 1)}};
    Canvas f{uint32_t(w), uint32_t(h)};
    verticalGradient(f, 0, 0, w, h, kCloths[k % 4]);
    static const Ramp kSkins[5] = {{{cube(3, 2, 1), cube(4, 3, 2), cube(5, 4, 3), cube(5, 5, 4)}},
                                   {{cube(3, 1, 1), cube(4, 2, 1), cube(5, 3, 2), cube(5, 4, 3)}},
                                   {{cube(2, 1, 0), cube(3, 2, 1), cube(4, 3, 2), cube(5, 4, 3)}},
                                   {{cube(1, 0, 0), cube(2, 1, 0), cube(3, 2, 1), cube(4, 3, 2)}},
                                   {{cube(3, 2, 2), cube(4, 3, 3), cube(5, 4, 3), cube(5, 5, 4)}}};
    static const uint8_t kHair[6] = {grey(3),  cube(2, 1, 0), cube(4, 3, 1),
                                     grey(15), cube(3, 1, 0), grey(20)};
    static const Ramp kCoats[4] = {kTar, kBlueWall, kDarkBrick, kOlive};
    const Ramp& skin = kSkins[k / 4 % 5];
    const uint8_t hair = kHair[k / 20 % 6];
    const Ramp& coat = chairman ? (k % 3 ? kTar : kBlueWall) : kCoats[k / 120 % 4];
    // Proportions in a 64 x 80 frame, scaled.
    auto X = [w](double v) { return int(std::lround(v * w / 64.0)); };
    // Small portraits round narrow parts away: 1 unit at w = 24 is 0.375 and becomes 0. The parts
    // that must not vanish are therefore wrapped in std::max(1, ...).
    auto Y = [h](double v) { return int(std::lround(v * h / 80.0)); };
    // In the 64 x 80 frame the head's half-width is 12 to 15 and its half-height 16 to 18. The
    // chin then falls at row 50 to 52, below the neck's top at 46, so no gap opens between them.
    const int headW = X(12 + k / 7 % 4), headH = Y(16 + k / 11 % 3), cx = X(32), cy = Y(34);
    // Shoulders and coat, lit on the left; shirt and tie or a high collar.
    for (int j = Y(58); j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const double dx = (i - cx) / double(X(30));
            // Slopes the shoulders. At 80 rows high, row 58 keeps |dx| up to 1 - 0.25 * 0.8 = 0.8,
            // and the limit widens to the full 1.0 by row 66.
            if (std::abs(dx) > 1.0 - 0.25 * std::max(0.0, (Y(66) - j) / double(Y(10)))) continue;
            f.fill(i, j, 1, 1, coat.tone[dx < -0.45 ? 3 : dx < 0.2 ? 2 : dx < 0.7 ? 1 : 0]);
        }
    triangle(f, cx - X(6), Y(58), cx + X(6), Y(58), cx, Y(74), grey(chairman ? 23 : 21));
    if (!chairman) {
        static const uint8_t kTies[4] = {cube(4, 0, 0), cube(0, 1, 4), cube(0, 3, 1), cube(4, 3, 0)};
        triangle(f, cx - X(2), Y(60), cx + X(2), Y(60), cx, Y(74), kTies[k / 5 % 4]);
    } else {
        f.fill(cx - X(1), Y(61), X(3), Y(3), kBlack); // a bow tie
        f.fill(cx - X(4), Y(60), X(3), Y(5), kBlack);
        f.fill(cx + X(2), Y(60), X(3), Y(5), kBlack);
    }
    // Neck, then the head as a lit oval, ears at its sides.
    f.fill(cx - X(5), Y(46), X(10), Y(14), skin.tone[1]);
    // The head gets its own canvas so that the ears can be drawn on f first and the head pasted
    // over their inner halves.
    Canvas head{uint32_t(w), uint32_t(h)};
    for (int j = -headH; j <= headH; ++j)
        for (int i = -headW; i <= headW; ++i) {
            const double d =
                double(i) * i / (double(headW) * headW) + double(j) * j / (double(headH) * headH);
            if (d > 1.0) continue;
            // Brighter to the left, toward the top and at the middle, where 1 - d bulges. The
            // centre reaches level 0.35 + 0.5 * 0.6 = 0.65, while the right edge falls just below
            // 0 and is clamped to the darkest tone.
            const double lit = -i / double(headW) * 0.6 - j / double(headH) * 0.3 + (1 - d) * 0.5;
            head.fill(
                cx + i, cy + j, 1, 1,
                ramped({skin.tone[0], skin.tone[1], skin.tone[2], skin.tone[3]}, 0.35 + lit * 0.6, i, j));
        }
    disc(f, cx - headW, cy + Y(2), std::max(1, X(2)), skin.tone[2]);
    disc(f, cx + headW, cy + Y(2), std::max(1, X(2)), skin.tone[1]);
    paste(f, head, 0, 0);
    // Hair: a cap over the crown, a parting or bald by the number; grey hair on the older.
    const int style = int(k / 3 % 4);
    if (style != 3) {
        // The cap is an ellipse slightly larger than the head, so hair stands out past the skull.
        // It stops a third of the head's half-height above the centre, which leaves the face bare.
        for (int j = -headH - Y(2); j < -headH / 3; ++j)
            for (int i = -headW - X(1); i <= headW + X(1); ++i) {
                const double d = double(i) * i / double((headW + X(1)) * (headW + X(1))) +
                                 double(j) * j / double((headH + Y(2)) * (headH + Y(2)));
                if (d <= 1.0) f.fill(cx + i, cy + j, 1, 1, hair);
            }
        if (style == 1) f.fill(cx - X(3), cy - headH - Y(1), 1, headH * 2 / 3, skin.tone[2]); // a parting
        if (style == 2) {                                                                     // side whiskers
            f.fill(cx - headW, cy - Y(4), X(3), Y(12), hair);
            f.fill(cx + headW - X(2), cy - Y(4), X(3), Y(12), hair);
        }
    } else {
        f.fill(cx - headW, cy - Y(6), X(2), Y(6), hair);
        f.fill(cx + headW - X(1), cy - Y(6), X(2), Y(6), hair);
    }
    // Brows, eyes, nose, mouth; a moustache or beard on some.
    const int eyeY = cy - Y(1), eyeDX = X(5);
    for (int s : {-1, 1}) {
        f.fill(cx + s * eyeDX - X(2), eyeY - Y(3), X(4), std::max(1, Y(1)),
               hair == grey(20) ? grey(12) : hair);
        f.fill(cx + s * eyeDX - X(1), eyeY, std::max(1, X(3)), std::max(1, Y(2)), grey(23));
        // Drawn over the white of the line before. The colour depends on k and not on s, so both
        // eyes match.
        f.fill(cx + s * eyeDX, eyeY, std::max(1, X(1)), std::max(1, Y(2)),
               k / 9 % 2 ? cube(0, 1, 3) : cube(1, 1, 0));
    }
    line(f, cx, eyeY + Y(1), cx - X(1), eyeY + Y(7), skin.tone[0]);
    f.fill(cx - X(1), eyeY + Y(7), X(3), std::max(1, Y(1)), skin.tone[1]);
    const int mouthY = cy + Y(9);
    f.fill(cx - X(3), mouthY, X(7), std::max(1, Y(1)), cube(3, 0, 0));
    // About one face in three has a moustache and one in five a beard; the two tests are separate,
    // so a face can have both.
    if (k / 13 % 3 == 0) f.fill(cx - X(4), mouthY - Y(2), X(9), std::max(1, Y(2)), hair);
    // The beard starts under the mouth, leaving it visible, and loses a third of a pixel a row on
    // each side. In the 64 x 80 frame with headW 12 and headH 16 it narrows from 20 pixels to 14,
    // ending below the chin.
    if (k / 17 % 5 == 0)
        for (int j = mouthY + Y(1); j < cy + headH + Y(3); ++j)
            f.fill(cx - headW + X(2) + (j - mouthY) / 3, j, 2 * headW - X(4) - 2 * (j - mouthY) / 3, 1, hair);
    // k % 4 also picks the cloth, so the monocle goes with the second cloth. Its 24 dots, 0.2618
    // radians apart, close the circle around the right-hand eye.
    if (chairman && k % 4 == 1) { // a monocle
        for (int a = 0; a < 24; ++a)
            f.fill(cx + eyeDX + int(std::lround(X(3) * std::cos(a * 0.2618))),
                   eyeY + 1 + int(std::lround(Y(3) * std::sin(a * 0.2618))), 1, 1, cube(4, 4, 1));
    }
    f.frame(0, 0, w, h, grey(2));
    paste(c, f, x, y);
}

namespace {

// A hill line: smooth noise from summed waves.
double ridge(double x, uint32_t seed, double scale) {
    // The seed sets the three waves' phases, 0 to 6.27 radians, nearly a full turn, so each seed
    // gives its own skyline.
    const double a = (mix(seed, 1) % 628) / 100.0, b = (mix(seed, 2) % 628) / 100.0,
                 d = (mix(seed, 3) % 628) / 100.0;
    // The weights add up to 1, so the result stays within plus or minus scale. The first layer, at
    // scale 26, moves its hill line by at most 26 pixels.
    return scale *
           (0.55 * std::sin(x / 97.0 + a) + 0.3 * std::sin(x / 41.0 + b) + 0.15 * std::sin(x / 17.0 + d));
}

// base is the row of the trunk's foot. The trunk is drawn first so that the crown covers its upper
// end.
void tree(Canvas& c, int x, int base, int size, uint32_t seed) {
    c.fill(x - 1, base - size / 2, 3, size / 2 + 1, kTimber.tone[1]);
    if (seed % 3 == 0) { // a conifer
        for (int j = 0; j < size * 3 / 2; ++j) {
            // Half-width of the cone at row j, growing downward. For size 8 there are 12 rows and
            // the last has 11 * 8 / 12 / 2 + 1 = 4. Multiplying before dividing keeps the slope
            // from collapsing to zero.
            const int half = j * size / (size * 3 / 2) / 2 + 1;
            c.fill(x - half, base - size * 3 / 2 - size / 3 + j, half, 1, kLeaf.tone[1]);
            c.fill(x, base - size * 3 / 2 - size / 3 + j, half + 1, 1, kLeaf.tone[0]);
        }
    } else {
        ball(c, x, base - size, size * 2 / 3, kLeaf);
    }
}

} // namespace

// Paints from far to near: each hill layer fills down to the canvas's foot and the next one covers
// its lower part, then the meadow covers the rest. The sky is left as the caller had it, so it
// must be drawn first.
void landscape(Canvas& c, int horizon, uint32_t seed) {
    const int w = int(c.width), h = int(c.height);
    // Far hills in the haze, blue-green, lit on the slopes that face left.
    for (int layer = 0; layer < 3; ++layer) {
        const int base = horizon - 40 + layer * 30;
        const Ramp ramp = layer == 0   ? Ramp{{cube(1, 2, 3), cube(2, 3, 3), cube(2, 3, 4), cube(3, 4, 4)}}
                          : layer == 1 ? Ramp{{cube(0, 2, 1), cube(1, 2, 1), cube(1, 3, 1), cube(2, 3, 2)}}
                                       : kGrass;
        for (int x = 0; x < w; ++x) {
            // The rows grow downward, so a larger ridge value means a higher hill. For the far
            // layer the brow lies within 26 rows of horizon - 60.
            const double top = base - ridge(x + layer * 311.0, seed + uint32_t(layer), 26.0 - layer * 6) - 20;
            // Height difference between the right and left neighbours. Above 0.4 the ground climbs
            // to the right, so it faces left and takes the lit tone 3; below -0.4 it takes tone 1.
            const double slope = ridge(x + 1 + layer * 311.0, seed + uint32_t(layer), 26.0 - layer * 6) -
                                 ridge(x - 1 + layer * 311.0, seed + uint32_t(layer), 26.0 - layer * 6);
            // The slope's light fades into the hill's own tone below its brow.
            const int t = slope < -0.4 ? 1 : slope > 0.4 ? 3 : 2;
            for (int y = std::max(0, int(top)); y < h; ++y) {
                // The top rows get one tone more than the slope, the next 14 to 21 the slope's
                // own, and the rest tone 2. The hash varies that depth by column, so the boundary
                // is ragged.
                const int tt = y < top + 2                                ? std::min(3, t + 1)
                               : y < top + 14 + int(mix(x, 11, seed) % 8) ? t
                                                                          : 2;
                // One pixel in nine is a tone darker. tt is at least 1 in all three cases above,
                // so tt - 1 stays a valid index.
                c.fill(x, y, 1, 1, ramp.tone[(mix(x, y, seed) % 9 == 0) ? tt - 1 : tt]);
            }
        }
        // The trees stand on the middle layer and are drawn before the nearest one, which can then
        // hide their feet. Gaps run from 23 to 53 pixels.
        if (layer == 1)
            for (int x = 12; x < w; x += 23 + int(mix(x, seed) % 31)) {
                // Must repeat the offset, seed and scale that layer 1 uses above (311, seed + 1,
                // 26 - 6 = 20), or the trees leave the brow they stand on.
                const int top = int(base - ridge(x + 311.0, seed + 1, 20.0) - 20);
                tree(c, x, top + 6 + int(mix(x, 5) % 6), 6 + int(mix(x, 9) % 4), mix(x, seed));
            }
    }
    // The meadow below: grass darkening toward the viewer, with tufts.
    for (int y = horizon + 20; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // 0 at the meadow's top row and just under 1 at the last. The ramp below is listed
            // from light to dark, so the grass darkens as this grows.
            const double near = double(y - horizon - 20) / std::max(1, h - horizon - 20);
            const uint8_t g =
                ramped({kGrass.tone[3], kGrass.tone[2], kGrass.tone[1], kGrass.tone[0]}, near, x, y);
            c.fill(x, y, 1, 1, mix(x, y, seed) % 23 == 0 ? kGrass.tone[0] : g);
        }
}

// Draws into the square of side size at (x, y) without clearing it, so the caller's background
// shows around the shape. Measures are integer fractions of the size, and the worked figures below
// use 12, the size the 20 x 14 cargo badges ask for.
void cargoPicture(Canvas& c, int x, int y, int size, int cargo) {
    const int s = size, cx = x + s / 2, cy = y + s / 2;
    auto heap = [&](const Ramp& r) {
        for (int j = 0; j < s / 2; ++j) {
            // At size 12 the half-width goes from 0 in the first row to 5 in the sixth, a pile 11
            // pixels across.
            const int half = (s / 2 - 1) * (j + 1) / (s / 2);
            for (int i = -half; i <= half; ++i) {
                // t is 1 to 3, so the darker grain at t - 1 stays inside the ramp. The cargo
                // number seeds the grain, so two heaps do not share a pattern.
                const int t = i < -half / 3 ? 3 : i < half / 3 ? 2 : 1;
                c.fill(cx + i, y + s / 3 + j, 1, 1, mix(i, j, cargo) % 5 == 0 ? r.tone[t - 1] : r.tone[t]);
            }
        }
        c.fill(x + 1, y + s / 3 + s / 2, s - 2, 1, r.tone[0]);
    };
    auto barrel = [&](const Ramp& r) {
        // At size 12: 7 wide and 9 high, with hoops on rows 2 and 6. The lid comes last and lies
        // across the top edge.
        const int bw = s * 5 / 8, bh = s * 3 / 4, bx = cx - bw / 2, by = cy - bh / 2;
        for (int i = 0; i < bw; ++i)
            c.fill(bx + i, by, 1, bh, r.tone[i < bw / 4 ? 3 : i < bw / 2 ? 2 : i < bw * 3 / 4 ? 1 : 0]);
        for (int hoop : {bh / 4, bh * 3 / 4})
            c.fill(bx, by + hoop, bw, 1, grey(4));
        ellipse(c, cx, by, bw / 2, std::max(1, s / 12), r.tone[3]);
    };
    auto crate = [&](const Ramp& r) {
        const int b = s * 3 / 4;
        slab(c, cx - b / 2, cy - b / 2, b, b, r);
        // The braces run from one pixel inside the slab's edge, so they do not cut through its
        // frame.
        line(c, cx - b / 2 + 1, cy - b / 2 + 1, cx + b / 2 - 2, cy + b / 2 - 2, r.tone[0]);
        line(c, cx + b / 2 - 2, cy - b / 2 + 1, cx - b / 2 + 1, cy + b / 2 - 2, r.tone[0]);
    };
    auto sack = [&](const Ramp& r) {
        ball(c, cx, cy + s / 8, s * 3 / 8, r);
        c.fill(cx - s / 10, y + s / 6, s / 5 + 1, s / 6, r.tone[1]);
        c.fill(cx - s / 8, y + s / 6 + s / 8, s / 4 + 1, 1, grey(6));
    };
    auto people = [&](const Ramp& coat) {
        for (int p = 0; p < 2; ++p) {
            // The second figure stands lower and is drawn later in a darker coat, so it reads as
            // the nearer one.
            const int px = cx - s / 5 + p * s * 2 / 5, top = y + s / 8 + p * s / 10;
            disc(c, px, top + s / 8, std::max(1, s / 8), cube(5, 4, 3));
            c.fill(px - s / 7, top + s / 4, s * 2 / 7 + 1, s / 2, coat.tone[p ? 1 : 2]);
            c.fill(px - s / 7, top + s / 4, std::max(1, s / 14), s / 2, coat.tone[3]);
        }
    };
    auto envelope = [&](uint8_t paper) {
        const int ew = s * 7 / 8, eh = s * 9 / 16, ex = cx - ew / 2, ey = cy - eh / 2;
        c.fill(ex, ey, ew, eh, paper);
        c.frame(ex, ey, ew, eh, grey(9));
        line(c, ex, ey, cx, ey + eh / 2, grey(9));
        line(c, ex + ew - 1, ey, cx, ey + eh / 2, grey(9));
        c.fill(ex + ew - s / 4, ey + 1, s / 6, s / 6, cube(4, 0, 0));
    };
    auto logs = [&](const Ramp& r) {
        // At least 2, because the inner disc has radius lr - 1 and a disc of radius 0 draws
        // nothing. The centres below are 2 * lr apart, so the logs touch in rows of three, two and
        // one.
        const int lr = std::max(2, s / 6);
        const int at[6][2] = {{-2, 1}, {0, 1}, {2, 1}, {-1, -1}, {1, -1}, {0, -3}};
        for (const auto& a : at) {
            disc(c, cx + a[0] * lr, cy + a[1] * lr + lr, lr, r.tone[0]);
            disc(c, cx + a[0] * lr, cy + a[1] * lr + lr, lr - 1, r.tone[3]);
            if (lr > 3) disc(c, cx + a[0] * lr, cy + a[1] * lr + lr, lr / 3, r.tone[2]);
        }
    };
    auto planks = [&](const Ramp& r) {
        for (int k = 0; k < 4; ++k) {
            const int py = cy - s / 4 + k * s / 8 + 1;
            c.fill(x + 1 + (k % 2), py, s - 3, std::max(1, s / 8 - 1), r.tone[k % 2 ? 2 : 3]);
            c.fill(x + 1 + (k % 2), py + std::max(1, s / 8 - 1), s - 3, 1, r.tone[0]);
        }
    };
    auto beam = [&](const Ramp& r) {
        const int bw = s - 4, top = cy - s / 4;
        c.fill(cx - bw / 2, top, bw, std::max(1, s / 10), r.tone[3]);
        c.fill(cx - bw / 2 + bw / 3, top, std::max(1, s / 8), s / 2, r.tone[2]);
        // Placed so that the lower flange ends on the web's last row; at size 12 both end at top +
        // 5.
        c.fill(cx - bw / 2, top + s / 2 - std::max(1, s / 10), bw, std::max(1, s / 10), r.tone[1]);
    };
    auto churn = [&]() {
        const int bw = s / 2;
        for (int i = 0; i < bw; ++i)
            c.fill(cx - bw / 2 + i, cy - s / 8, 1, s / 2,
                   kSteel.tone[i < bw / 3       ? 3
                               : i < bw * 2 / 3 ? 2
                                                : 1]);
        c.fill(cx - bw / 4, cy - s / 3, bw / 2, s / 5, kSteel.tone[2]);
        c.fill(cx - bw / 3, cy - s / 3 - 1, bw * 2 / 3, 2, kSteel.tone[3]);
    };
    auto cow = [&](uint8_t hide, uint8_t patch) {
        ellipse(c, cx, cy, s * 3 / 8, s / 5, hide);
        ellipse(c, cx + s / 3, cy - s / 8, s / 8, s / 9, hide);
        for (int lx : {-s / 4, -s / 8, s / 8, s / 4})
            c.fill(cx + lx, cy + s / 6, std::max(1, s / 14), s / 5, hide);
        disc(c, cx - s / 10, cy - s / 20, std::max(1, s / 9), patch);
    };
    auto car = [&](uint8_t body) {
        c.fill(cx - s * 3 / 8, cy - s / 10, s * 3 / 4, s / 5, body);
        c.fill(cx - s / 5, cy - s / 4, s * 2 / 5, s / 6, body);
        c.fill(cx - s / 6, cy - s / 4 + 1, s / 7, s / 8, cube(2, 3, 4));
        c.fill(cx + s / 30, cy - s / 4 + 1, s / 7, s / 8, cube(2, 3, 4));
        disc(c, cx - s / 4, cy + s / 8, std::max(1, s / 9), grey(2));
        disc(c, cx + s / 4, cy + s / 8, std::max(1, s / 9), grey(2));
    };
    auto sheaf = [&]() {
        // k * s is multiplied before dividing: at size 12, 3 * 12 / 14 is 2, while 3 * (12 / 14)
        // would be 0 and the stalks would not fan out. The smaller offset at the foot narrows the
        // sheaf.
        for (int k = -3; k <= 3; ++k)
            line(c, cx + k * s / 14, y + s / 8, cx + k * s / 24, y + s * 7 / 8, kWheat.tone[k < 0 ? 3 : 2]);
        c.fill(cx - s / 6, cy + s / 10, s / 3 + 1, std::max(1, s / 10), kWheat.tone[0]);
    };
    auto fluff = [&](const Ramp& r) {
        for (const auto& a : {std::pair{-1, 1}, std::pair{1, 1}, std::pair{0, -1}})
            ball(c, cx + a.first * s / 5, cy + a.second * s / 8, s / 4, r);
    };
    auto roll = [&]() {
        for (int i = 0; i < s * 3 / 4; ++i)
            c.fill(x + s / 8 + i, cy - s / 4, 1, s / 2, kWhiteWall.tone[i < s / 4 ? 3 : i < s / 2 ? 2 : 1]);
        // Drawn after the body so that the roll's round end covers the body's left edge.
        ellipse(c, x + s / 8, cy, std::max(1, s / 8), s / 4, kWhiteWall.tone[3]);
        disc(c, x + s / 8, cy, std::max(1, s / 16), grey(8));
    };
    auto ingots = [&]() {
        for (int k = 0; k < 3; ++k) {
            // k = 0 and 1 lie side by side; k = 2 moves s/6 right and s/5 up and, drawn last,
            // rests across the joint. At size 12 they start at cx - 4, cx and cx - 2.
            const int ix = cx - s / 3 + (k % 2) * s / 3 + (k / 2) * s / 6, iy = cy + s / 8 - (k / 2) * s / 5;
            slab(c, ix, iy, s / 3, std::max(3, s / 6), kSteel);
        }
    };
    auto tyre = [&]() {
        disc(c, cx, cy, s * 3 / 8, grey(2));
        disc(c, cx, cy, s * 3 / 8 - 1, grey(5));
        disc(c, cx, cy, s / 6, grey(12));
        // Twelve marks 0.5236 radians apart make one turn. Their radius, 0.3 of the size, lies
        // between the hub at s/6 and the rim at 3/8.
        for (int a = 0; a < 12; ++a)
            c.fill(cx + int(std::lround(s * 0.3 * std::cos(a * 0.5236))),
                   cy + int(std::lround(s * 0.3 * std::sin(a * 0.5236))), 1, 1, grey(1));
    };
    auto fruit = [&]() {
        ball(c, cx - s / 6, cy + s / 8, s / 5, kRedBarn);
        ball(c, cx + s / 6, cy + s / 8, s / 5,
             Ramp{{cube(3, 2, 0), cube(4, 3, 0), cube(5, 4, 0), cube(5, 5, 2)}});
        ball(c, cx, cy - s / 8, s / 5, Ramp{{cube(0, 2, 0), cube(1, 3, 0), cube(2, 4, 0), cube(3, 5, 1)}});
    };
    auto shells = [&]() {
        for (int k = -1; k <= 1; ++k) {
            const int sx = cx + k * s / 4;
            c.fill(sx - s / 12, cy - s / 8, s / 6 + 1, s * 3 / 8, kWheat.tone[2]);
            // The tip's base row coincides with the casing's top row, so the two join without a
            // gap.
            triangle(c, sx - s / 12, cy - s / 8, sx + s / 12, cy - s / 8, sx, cy - s / 3, grey(10));
        }
    };
    // The numbers 0 to 42 each have a case, and cargoes sharing a shape are mostly told apart by
    // their ramp. A new cargo number needs its own case here, or it shows the empty pallet.
    switch (cargo) {
    case 0:
        people(kBlueWall);
        break; // passengers
    case 36:
        people(kRedBarn);
        break; // customers
    case 37:
        people(kOlive);
        break; // workers
    case 39:
        people(kSlate);
        break; // air passengers
    case 32:
        people(kOlive);
        break; // troops
    case 1:
        envelope(grey(22));
        break; // mail
    case 41:
        envelope(cube(5, 5, 3));
        break; // business mail
    case 2:
        planks(kLogs);
        break; // lumber
    case 3:
        logs(kLogs);
        break; // logs
    case 25:
        logs(kTimber);
        break; // pulpwood
    case 4:
        churn();
        break; // milk
    case 5:
        cow(cube(3, 1, 0), grey(22));
        break; // cattle
    case 6:
        beam(kSteel);
        break; // steel
    case 7:
        crate(kLogs);
        break; // goods
    case 38:
        crate(kYellowWall);
        break; // products
    case 40:
        crate(kBlueWall);
        break; // air freight
    case 42:
        crate(kTimber);
        break; // freight
    case 34:
        crate(kOlive);
        break; // weapons
    case 8:
        car(cube(4, 0, 0));
        break; // autos
    case 9:
        sack(kConcrete);
        break; // cement
    case 10:
        fruit();
        break; // food
    case 11:
        fluff(kWhiteWall);
        break; // cotton
    case 12:
        fluff(kPlaster);
        break; // wool
    case 13:
        roll();
        break; // paper
    case 14:
        barrel(kTar);
        break; // oil
    case 15:
        barrel(Ramp{{cube(0, 2, 2), cube(0, 3, 3), cube(1, 4, 4), cube(2, 5, 5)}});
        break; // chemicals
    case 16:
        sack(kOlive);
        break; // fertilizer
    case 17:
        heap(kRust);
        break; // waste
    case 18:
        heap(kCoal);
        break; // coal
    case 19:
        sheaf();
        break; // grain
    case 20:
        ingots();
        break; // aluminium
    case 21:
        sack(kTimber);
        break; // coffee
    case 22:
        tyre();
        break; // tires
    case 23:
        sack(kWhiteWall);
        break; // sugar
    case 24:
        barrel(kYellowWall);
        break; // uranium
    case 26:
        heap(kGravel);
        break; // gravel
    case 27:
        heap(kOre);
        break; // iron ore
    case 28:
        fruit();
        break; // produce
    case 29:
        heap(kBauxite);
        break; // bauxite
    case 30:
        barrel(kRedBarn);
        break; // diesel
    case 31:
        fluff(kTar);
        break; // rubber
    case 33:
        shells();
        break; // munitions
    case 35:
        barrel(kTimber);
        break; // alcohol
    default:   // nothing loaded: an empty pallet
        // At size 12 the board covers x + 2 to x + 9, and the two feet sit one pixel in from its
        // ends.
        c.fill(x + 2, cy + s / 4, s - 4, std::max(1, s / 10), kLogs.tone[2]);
        c.fill(x + 3, cy + s / 4 + std::max(1, s / 10), 2, 2, kLogs.tone[0]);
        c.fill(x + s - 5, cy + s / 4 + std::max(1, s / 10), 2, 2, kLogs.tone[0]);
    }
}

} // namespace kit
