// The map effects' image sets: eight frames each of a puff that swells and thins out as it rises
// (three smoke shades for steam, a blue-grey exhaust) and of a spark that flares and dies.
#include "datakit/gen_images.h"
#include "railway/map_effects.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr int kEffectFrames = 8;
constexpr int kSize = 24;

uint8_t grey(int level) { // 0 black .. 23 white
    return uint8_t(232 + std::clamp(level, 0, 23));
}
uint8_t cube(int r, int g, int b) {
    return uint8_t(16 + 36 * r + 6 * g + b);
}

// A disc of radius r, every other pixel left clear once the puff thins (frame past half).
Canvas puffFrame(int frame, uint8_t body, uint8_t rim) {
    Canvas c(kSize, kSize);
    const float r = 3.0f + frame * 1.2f;
    const int centre = kSize / 2;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(float(x - centre), float(y - centre));
            if (d > r) continue;
            if (frame >= kEffectFrames / 2 && (x + y + frame) % (frame - 2) == 0) continue;
            c.pixels[size_t(y) * kSize + size_t(x)] = d > r - 1.5f ? rim : body;
        }
    return c;
}

Canvas sparkFrame(int frame) {
    Canvas c(kSize, kSize);
    const int centre = kSize / 2;
    const int reach = frame < 4 ? 2 + frame * 2 : 2 + (kEffectFrames - frame) * 2;
    const uint8_t colour = frame < 5 ? cube(5, 5, 2) : cube(5, 2, 0);
    for (int k = -reach; k <= reach; ++k) {
        c.pixels[size_t(centre) * kSize + size_t(centre + k)] = colour;
        c.pixels[size_t(centre + k) * kSize + size_t(centre)] = colour;
        if (std::abs(k) <= reach / 2) {
            c.pixels[size_t(centre + k) * kSize + size_t(centre + k)] = colour;
            c.pixels[size_t(centre + k) * kSize + size_t(centre - k)] = colour;
        }
    }
    c.pixels[size_t(centre) * kSize + size_t(centre)] = cube(5, 5, 5);
    return c;
}

// A map object's picture at every zoom, its origin at the middle.
ImageSource effectImage(const Canvas& c) {
    return levelledImage(c, kSize / 2, kSize / 2, kInterfacePalette);
}

Bytes effectSet(Canvas (*frame)(int, uint8_t, uint8_t), uint8_t body, uint8_t rim) {
    std::vector<ImageSource> images;
    for (int f = 0; f < kEffectFrames; ++f)
        images.push_back(effectImage(frame(f, body, rim)));
    return encodeImageSet(images);
}

void writeMapEffectImages(Output& out) {
    out.addPackItem(kMainPack, mapEffectSetName(1), effectSet(puffFrame, grey(21), grey(16))); // white steam
    out.addPackItem(kMainPack, mapEffectSetName(2), effectSet(puffFrame, grey(14), grey(9)));  // grey smoke
    out.addPackItem(kMainPack, mapEffectSetName(3), effectSet(puffFrame, grey(6), grey(2)));   // coal smoke
    out.addPackItem(kMainPack, mapEffectSetName(kExhaustEffectSet),
                    effectSet(puffFrame, cube(2, 2, 3), cube(1, 1, 2)));
    std::vector<ImageSource> sparks;
    for (int f = 0; f < kEffectFrames; ++f)
        sparks.push_back(effectImage(sparkFrame(f)));
    out.addPackItem(kMainPack, mapEffectSetName(kSparkEffectSet), encodeImageSet(sparks));
}

} // namespace

KIT_GENERATOR("map effect images", writeMapEffectImages);

} // namespace kit
