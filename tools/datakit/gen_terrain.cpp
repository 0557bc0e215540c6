// Ground textures: wrapping value noise picks each texel among a few colours of the kit's colour
// cube, so neighbouring cells join without seams whatever their texture rotation.
#include "datakit/gen_terrain.h"

#include "datakit/gen_images.h"
#include "datakit/hash3.h"

#include <algorithm>
#include <array>

namespace kit {

namespace {

constexpr uint32_t kSide = 64;

constexpr uint8_t cube(int r, int g, int b) {
    return uint8_t(16 + 36 * r + 6 * g + b);
}
constexpr uint8_t grey(int level) { // 0..23
    return uint8_t(232 + level);
}

struct GroundStyle {
    uint32_t seed;
    uint32_t lattice;               // noise cells across the texture
    std::array<uint8_t, 4> colours; // from low noise to high
    uint8_t speck;                  // scattered single texels, 0 = none
};

constexpr GroundStyle kStyles[kGroundImageCount] = {
    {11, 4, {cube(0, 1, 3), cube(0, 1, 4), cube(0, 1, 4), cube(0, 2, 4)}, 0},
    {12, 4, {cube(0, 2, 4), cube(0, 2, 5), cube(0, 3, 5), cube(1, 3, 5)}, 0},
    {13, 8, {cube(4, 4, 2), cube(5, 4, 2), cube(5, 4, 3), cube(5, 5, 3)}, cube(3, 3, 2)},
    {14, 8, {cube(1, 2, 0), cube(1, 3, 0), cube(1, 3, 1), cube(2, 4, 1)}, cube(2, 3, 0)},
    {15, 8, {cube(2, 3, 0), cube(2, 4, 0), cube(3, 4, 1), cube(2, 4, 1)}, cube(5, 5, 1)},
    {16, 16, {cube(0, 1, 0), cube(0, 2, 0), cube(1, 2, 0), cube(1, 3, 1)}, cube(2, 1, 0)},
    {17, 8, {grey(8), grey(11), grey(14), cube(2, 2, 1)}, grey(5)},
    {18, 4, {grey(18), grey(20), grey(22), cube(4, 4, 5)}, grey(23)},
};

// Smooth noise 0..1 over the texture that wraps at its edges: lattice values repeat every
// `lattice` cells, and the lattice divides the side.
double noise(uint32_t seed, uint32_t lattice, double x, double y) {
    const double cell = double(kSide) / lattice;
    const double fx = x / cell, fy = y / cell;
    const uint32_t ix = uint32_t(fx), iy = uint32_t(fy);
    const double tx = fx - ix, ty = fy - iy;
    auto at = [&](uint32_t i, uint32_t j) {
        return (hash3(seed, i % lattice, j % lattice) & 0xFFFF) / 65535.0;
    };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double sx = smooth(tx), sy = smooth(ty);
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

Canvas groundTexture(const GroundStyle& style) {
    Canvas c(kSide, kSide);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            double n = 0.65 * noise(style.seed, style.lattice, x, y) +
                       0.35 * noise(style.seed + 1, style.lattice * 2, x, y);
            int band = std::min(3, int(n * 4));
            uint8_t colour = style.colours[size_t(band)];
            if (style.speck && hash3(style.seed + 2, x, y) % 23 == 0) colour = style.speck;
            c.pixels[size_t(y) * kSide + x] = colour;
        }
    return c;
}


void writeGroundTextures(Output& out) {
    std::vector<ImageSource> images;
    for (const GroundStyle& style : kStyles) {
        images.push_back(reducedTexture(groundTexture(style), kLitPalette));
    }
    out.addPackItem(kMainPack, kDemoGroundSet, encodeImageSet(images));
}

} // namespace

KIT_GENERATOR("demo ground textures", writeGroundTextures);

} // namespace kit
