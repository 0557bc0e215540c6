// The vegetation and object families of the map, one image set per family and view rotation
// ("treoak_1.imb" ... "city__4.imb", names from the map view's table): 32 pictures each, one per
// content subtype, growing with it; each family has its own shape and colours, and the rotation
// shifts the light side so the four sets can be told apart.
#include "datakit/gen_images.h"
#include "datakit/hash3.h"
#include "world/terrain_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kit {

namespace {

struct Rgb {
    int r, g, b;
};
uint8_t cube(Rgb c, int shift = 0) {
    auto k = [shift](int v) { return std::clamp(v + shift, 0, 5); };
    return uint8_t(16 + 36 * k(c.r) + 6 * k(c.g) + k(c.b));
}

struct FamilyLook {
    Rgb crown, trunk;
    int shape; // 0 round crown, 1 cone, 2 low bush, 3 palm, 4 cactus, 5 rows of crops, 6 fence
};
constexpr FamilyLook kLooks[kObjectFamilies - 1] = {
    {{1, 3, 0}, {2, 1, 0}, 0}, // oak
    {{0, 2, 1}, {2, 1, 0}, 1}, // pine
    {{1, 3, 0}, {2, 1, 0}, 2}, // scrub and crops
    {{1, 4, 0}, {3, 2, 1}, 3}, // palm
    {{1, 3, 1}, {1, 3, 1}, 4}, // cactus
    {{2, 3, 0}, {2, 1, 0}, 2}, // brush
    {{2, 3, 1}, {2, 1, 0}, 0}, // mesquite
    {{0, 2, 0}, {1, 1, 0}, 0}, // rainforest
    {{1, 2, 1}, {1, 1, 0}, 0}, // swamp trees
    {{3, 4, 0}, {2, 2, 0}, 5}, // produce fields
    {{1, 2, 0}, {2, 1, 1}, 3}, // rubber
    {{0, 3, 1}, {2, 1, 0}, 2}, // coffee
    {{3, 2, 1}, {2, 1, 0}, 6}, // town fences and yards
};

constexpr int kW = 32, kH = 40;

void put(Canvas& c, int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < kW && y < kH) c.pixels[size_t(y) * kW + size_t(x)] = colour;
}

// Light falls from the left (from the right in odd rotations, so the four sets differ) and from above.
struct Light {
    double x, y, z;
};
Light lightOf(int rotation) {
    return {rotation % 2 == 0 ? -0.55 : 0.55, -0.45, 0.7};
}

// A lump of foliage: an ellipsoid shaded by its normal, with a grain of leaves; `seed` varies the grain.
void foliage(Canvas& c, Rgb colour, double cx, double cy, double rx, double ry, Light l, uint32_t seed) {
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry, d = nx * nx + ny * ny;
            if (d > 1) continue;
            const double nz = std::sqrt(1 - d), lit = nx * l.x + ny * l.y + nz * l.z;
            const double grain = (hash3(seed, uint32_t(x + 64), uint32_t(y + 64)) % 100) / 100.0 - 0.5;
            const double v = lit + 0.35 * grain;
            put(c, x, y, cube(colour, v > 0.75 ? 1 : v > 0.3 ? 0 : v > -0.1 ? -1 : -2));
        }
}

void trunk(Canvas& c, Rgb colour, int x, int top, int bottom, int width, bool litLeft) {
    for (int y = top; y < bottom; ++y)
        for (int k = 0; k < width; ++k)
            put(c, x - width / 2 + k, y, cube(colour, (k < width / 2) == litLeft ? 0 : -1));
}

Canvas picture(const FamilyLook& look, int subtype, int rotation) {
    Canvas c(kW, kH);
    const int size = 6 + (subtype % 9) * 2 / 2 + subtype / 9; // grows with the subtype
    const int cx = kW / 2, base = kH - 2, variant = subtype % 4;
    const Light l = lightOf(rotation);
    const bool litLeft = l.x < 0;
    const uint32_t seed = uint32_t(subtype * 7 + rotation);
    const Rgb g = look.crown;
    switch (look.shape) {
    case 0: { // a trunk under a crown of a few lumps; the variant shifts and sizes the lumps
        const double r = size * 0.62, top = base - size * 1.55;
        trunk(c, look.trunk, cx, int(top), base, size > 10 ? 3 : 2, litLeft);
        const double side = variant % 2 ? 0.55 : 0.4;
        foliage(c, g, cx - r * side, top + r * 0.35, r * 0.75, r * 0.68, l, seed);
        foliage(c, g, cx + r * side, top + r * 0.3, r * 0.72, r * 0.66, l, seed + 1);
        foliage(c, g, cx + (variant == 2 ? 1 : 0), top - r * 0.15, r * 0.85, r * 0.78, l, seed + 2);
        break;
    }
    case 1: { // a pine: tiers of needles narrowing upward, each tier lit on one side
        const int height = size * 2 + 4;
        trunk(c, look.trunk, cx, base - 4, base, 2, litLeft);
        for (int y = 0; y < height - 3 && base - 3 - y >= 0; ++y) {
            const double tier =
                std::fmod(y, size / 2.0 + 2) / (size / 2.0 + 2); // each tier widest at its foot
            const int half = int((height - y) * 0.32 * (1.15 - 0.45 * tier)) + 1;
            for (int x = -half; x <= half; ++x) {
                const bool lit = (x < 0) == litLeft;
                const bool grain = hash3(seed, uint32_t(x + 64), uint32_t(y)) % 5 == 0;
                const int shade = std::abs(x) == half ? -2 : lit ? (grain ? 0 : 1) : (grain ? -2 : -1);
                put(c, cx + x, base - 3 - y, cube(g, shade));
            }
        }
        break;
    }
    case 3: { // palm: a leaning trunk and drooping fronds
        const int height = size * 2;
        const double lean = variant % 2 ? 0.12 : -0.12;
        for (int y = 0; y < height; ++y) {
            const int x = cx + int(std::lround(lean * y));
            put(c, x, base - y, cube(look.trunk, y % 3 == 0 ? -1 : 0)); // rings of the bark
            put(c, x + 1, base - y, cube(look.trunk, -1));
        }
        const double hx = cx + lean * height, hy = base - height;
        for (int f = 0; f < 6; ++f) {
            const double dx = std::cos((f + 0.5) * 3.14159 / 6);
            for (int k = 1; k <= size; ++k) {
                const double t = double(k) / size;
                const int x = int(std::lround(hx + (f < 3 ? 1 : -1) * k * (0.5 + 0.5 * std::abs(dx))));
                const int y =
                    int(std::lround(hy - size * 0.35 * std::sin(3.14159 * t * 0.8) + (f % 3) * t * 2));
                const bool lit = (x < hx) == litLeft;
                put(c, x, y, cube(g, lit ? 0 : -1));
                put(c, x, y + 1, cube(g, -2));
            }
        }
        break;
    }
    case 4: { // cactus: a ribbed column with arms, rounded by the light
        const int height = size * 2, w = 4;
        auto column = [&](int x0, int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int k = 0; k < w; ++k)
                    put(c, x0 + k, y, cube(g, ((k < w / 2) == litLeft) ? (k == 1 || k == 2 ? 1 : 0) : -1));
        };
        column(cx - 2, std::max(base - height, 0), base);
        column(cx - 7, base - size - 4, base - size + 2);
        c.fill(cx - 5, base - size, 3, 2, cube(g, 0));
        column(cx + 3, base - size - 7, base - size - 1);
        c.fill(cx + 2, base - size - 3, 2, 2, cube(g, -1));
        break;
    }
    case 5: { // rows of a field, each row a ridge lit on its near face; more and taller rows as it grows
        const int rows = 1 + subtype % 4, tall = 1 + subtype / 8;
        for (int row = 0; row < rows; ++row) {
            c.fill(2, base - 4 * row - 1 - tall, kW - 4, tall, cube(g, 1));
            c.fill(2, base - 4 * row - 1, kW - 4, 1, cube(g, -1));
        }
        break;
    }
    case 6: { // a fence: posts and rails, longer as it grows
        const int end = std::min(kW - 2, 8 + subtype);
        for (int x = 2; x < end; x += 6)
            trunk(c, look.trunk, x + 1, base - 8, base, 2, litLeft);
        c.fill(2, base - 7, end - 2, 1, cube(g, 1));
        c.fill(2, base - 4, end - 2, 1, cube(g, 0));
        break;
    }
    default: // low bush: two or three lumps on the ground
        foliage(c, g, cx - size * 0.35, base - size * 0.45, size * 0.6, size * 0.45, l, seed);
        foliage(c, g, cx + size * 0.35, base - size * 0.4, size * 0.55, size * 0.42, l, seed + 1);
        if (variant >= 2) foliage(c, g, cx, base - size * 0.7, size * 0.5, size * 0.45, l, seed + 2);
    }
    return c;
}

void writeObjectFamilies(Output& out) {
    for (int f = 0; f < kObjectFamilies; ++f) {
        if (!kObjectFamilyNames[f]) continue;
        for (int r = 0; r < 4; ++r) {
            std::vector<ImageSource> images;
            for (int subtype = 0; subtype < 32; ++subtype) {
                // The origin is the foot of the picture, where it stands on the ground.
                images.push_back(levelledImage(picture(kLooks[f], subtype, r), 16, 38, kLitPalette));
            }
            out.addPackItem(kMainPack, std::string(kObjectFamilyNames[f]) + std::to_string(r + 1) + ".imb",
                            encodeImageSet(images));
        }
    }
}

} // namespace

KIT_GENERATOR("object families", writeObjectFamilies);

} // namespace kit
