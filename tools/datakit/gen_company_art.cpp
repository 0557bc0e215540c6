// The companies' 41 logos in their four sizes, the 40 managers' and the 41 chairmen's portraits. A logo is a disc in its
// own colour with its number, so two companies are told apart at a glance on the map, in the lists
// and in the company book; a portrait is a face of its own.
#include "datakit/gen_company_art.h"

#include "datakit/gen_images.h"
#include "datakit/gen_ui_art.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kit {

namespace {

constexpr int kLogos = kCompanyLogoCount;
constexpr int kManagerPortraits = 40;
constexpr int kChairmanPortraits = 41;

// The built-in 3 x 5 lettering drawn s times as large, centred on (cx, cy).
void bigText(Canvas& c, int cx, int cy, const std::string& s, int scale, uint8_t colour) {
    Canvas small(uint32_t(Canvas::textWidth(s)), 5, kClear);
    small.text(0, 0, s, kWhite);
    const int x0 = cx - int(small.width) * scale / 2, y0 = cy - 5 * scale / 2;
    for (uint32_t y = 0; y < small.height; ++y)
        for (uint32_t x = 0; x < small.width; ++x)
            if (small.pixels[y * small.width + x] != kClear)
                c.fill(x0 + int(x) * scale, y0 + int(y) * scale, scale, scale, colour);
}

Canvas logoPicture(int logo, int size) {
    Canvas c{uint32_t(size), uint32_t(size), kClear};
    const int r = size / 2 - 1, mid = size / 2;
    disc(c, mid, mid, r, kBlack);
    disc(c, mid, mid, r - std::max(1, size / 28), logoColour(logo));
    const std::string number = std::to_string(logo);
    const int scale = std::max(1, size / 14);
    bigText(c, mid, mid, number, scale, letteringOn(logo));
    return c;
}

Bytes logoSet(int size) {
    std::vector<ImageSource> images;
    for (int logo = 0; logo < kLogos; ++logo) {
        ImageSource image;
        image.paletteNumber = kInterfacePalette;
        image.frames.push_back({{}, {runCodedPiece(logoPicture(logo, size))}});
        images.push_back(std::move(image));
    }
    return encodeImageSet(images);
}

// A head and shoulders that differ by the number (hair, skin, features, coat); a chairman in a
// dark coat and a bow tie.
Canvas portrait(int manager, bool chairman = false) {
    Canvas c(64, 80);
    face(c, 0, 0, 64, 80, chairman ? manager + 100 : manager, chairman);
    return c;
}

// Nearest-neighbour scaling, for the small and the large chairman portraits.
Canvas resized(const Canvas& c, uint32_t w, uint32_t h) {
    Canvas out(w, h, kClear);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            out.pixels[size_t(y) * w + x] = c.pixels[size_t(y * c.height / h) * c.width + x * c.width / w];
    return out;
}

ImageSource portraitImage(int n, bool chairman, uint32_t w, uint32_t h) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    const Canvas face = portrait(n, chairman);
    image.frames.push_back({{}, {runCodedPiece(w == face.width ? face : resized(face, w, h))}});
    return image;
}

Bytes portraitSet(int count, bool chairman, uint32_t w, uint32_t h) {
    std::vector<ImageSource> images;
    for (int n = 0; n < count; ++n)
        images.push_back(portraitImage(n, chairman, w, h));
    return encodeImageSet(images);
}

void writeCompanyArt(Output& out) {
    out.addPackItem(kMainPack, "clogo_56.imb", logoSet(56));
    out.addPackItem(kMainPack, "clogo_14.imb", logoSet(14));
    out.addPackItem(kMainPack, "clogom14.imb", logoSet(14));
    for (int logo = 0; logo < kLogos; ++logo) {
        char name[32];
        std::snprintf(name, sizeof name, "brlogo%02d.imb", logo);
        std::vector<ImageSource> images(1);
        images[0].paletteNumber = kInterfacePalette;
        images[0].frames.push_back({{}, {runCodedPiece(logoPicture(logo, 160))}});
        out.addPackItem(kMainPack, name, encodeImageSet(images));
    }
    out.addPackItem(kMainPack, "portmang.imb", portraitSet(kManagerPortraits, false, 64, 80));
    // The chairmen of the 41 profiles: lists, the player window and the large biography picture.
    out.addPackItem(kMainPack, "port_56.imb", portraitSet(kChairmanPortraits, true, 56, 70));
    out.addPackItem(kMainPack, "port_14.imb", portraitSet(kChairmanPortraits, true, 14, 17));
    for (int n = 0; n < kChairmanPortraits; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "brplyr%02d.imb", n);
        out.addPackItem(kMainPack, name, encodeImageSet({portraitImage(n, true, 128, 160)}));
    }
    // The chairman's screen's big portraits, one set for each profile's portrait.
    for (int n = 0; n < kChairmanPortraits; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "bigp%02d.imb", n);
        out.addPackItem(kMainPack, name, encodeImageSet({portraitImage(n, true, 200, 250)}));
    }
}

} // namespace

// Colour-cube entries (16 + 36 r + 6 g + b, each 0..5) far enough apart to be named apart.
uint8_t logoColour(int logo) {
    static const uint8_t rgb[kLogos][3] = {
        {5, 0, 0}, {0, 3, 0}, {0, 0, 5}, {5, 5, 0}, {5, 0, 5}, {0, 5, 5}, {5, 2, 0}, {2, 0, 4}, {0, 2, 1},
        {3, 1, 0}, {5, 3, 3}, {1, 1, 3}, {3, 5, 0}, {0, 3, 5}, {4, 0, 2}, {2, 2, 2}, {5, 4, 2}, {1, 4, 3},
        {3, 0, 0}, {0, 1, 3}, {4, 4, 0}, {3, 0, 5}, {0, 5, 2}, {5, 1, 3}, {2, 3, 5}, {4, 2, 0}, {1, 3, 1},
        {5, 5, 3}, {0, 0, 2}, {3, 3, 0}, {2, 5, 5}, {5, 0, 1}, {1, 5, 0}, {4, 3, 5}, {2, 1, 1}, {0, 4, 4},
        {5, 3, 0}, {3, 2, 4}, {1, 2, 0}, {4, 5, 4}, {0, 2, 4},
    };
    const uint8_t* c = rgb[logo];
    return uint8_t(16 + 36 * c[0] + 6 * c[1] + c[2]);
}

// White lettering on dark colours, black on light ones.
uint8_t letteringOn(int logo) {
    const uint8_t k = uint8_t(logoColour(logo) - 16);
    const int brightness = 3 * (k / 36) + 6 * (k / 6 % 6) + (k % 6);
    return brightness >= 24 ? kBlack : kWhite;
}

KIT_GENERATOR("company logos and manager portraits", writeCompanyArt);

} // namespace kit
