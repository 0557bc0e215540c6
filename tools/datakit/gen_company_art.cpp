// The companies' 41 logos in their four sizes, the 40 managers' and the 41 chairmen's portraits. A logo
// is a badge in its own colour with a device on it, so two companies are told apart at a glance on
// the map, in the lists and in the company book; a portrait is a face of its own.
#include "datakit/gen_company_art.h"

#include "datakit/gen_images.h"
#include "datakit/gen_ui_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace kit {

namespace {

constexpr int kLogos = kCompanyLogoCount;
constexpr int kManagerPortraits = 40;
constexpr int kChairmanPortraits = 41;

// A point inside a polygon (even-odd rule).
bool inside(double u, double v, const std::vector<std::pair<double, double>>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [ui, vi] = poly[i];
        const auto [uj, vj] = poly[j];
        if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) in = !in;
    }
    return in;
}

// The badge's outline: a disc, a shield, an octagon or a lozenge, by the tens of the logo.
bool inField(int logo, double u, double v) {
    switch (logo / 10 % 4) {
    case 0:
        return u * u + v * v <= 0.9;
    case 1:
        return std::abs(u) <= 0.88 && v >= -0.9 &&
               (v <= 0.15 || u * u + (v - 0.15) * (v - 0.15) / 0.6 <= 0.72);
    case 2:
        return std::abs(u) <= 0.9 && std::abs(v) <= 0.9 && std::abs(u) + std::abs(v) <= 1.3;
    default:
        return std::abs(u) / 0.98 + std::abs(v) / 0.98 <= 1.0 || (std::abs(u) <= 0.55 && std::abs(v) <= 0.55);
    }
}

// The device on the badge, by the units of the logo: a star, a wheel, a chevron, a diamond, a
// crescent, a cross, a lightning bolt, twin peaks, three bars, a pair of rails on their sleepers.
bool inDevice(int logo, double u, double v) {
    const double r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
    switch (logo % 10) {
    case 0: { // five points, one up
        const double k =
            std::fmod(a + 3.14159265 / 2 + 20 * 3.14159265, 2 * 3.14159265 / 5) / (2 * 3.14159265 / 5);
        return r <= 0.22 + 0.36 * std::abs(1 - 2 * k) + 0.02;
    }
    case 1: {
        if (r >= 0.4 && r <= 0.58) return true;
        if (r <= 0.16) return true;
        for (int s = 0; s < 6; ++s) {
            const double sa = s * 3.14159265 / 3;
            if (r < 0.45 && std::abs(-u * std::sin(sa) + v * std::cos(sa)) < 0.06) return true;
        }
        return false;
    }
    case 2:
        return (std::abs(v + 0.5 * std::abs(u) - 0.05) < 0.14 ||
                std::abs(v + 0.5 * std::abs(u) - 0.45) < 0.14) &&
               std::abs(u) < 0.6;
    case 3:
        return std::abs(u) + std::abs(v) <= 0.58 && !(std::abs(u) + std::abs(v) <= 0.22);
    case 4:
        return r <= 0.58 && (u - 0.25) * (u - 0.25) + (v + 0.12) * (v + 0.12) > 0.2;
    case 5:
        return (std::abs(u) < 0.15 && std::abs(v) < 0.6) || (std::abs(v + 0.12) < 0.15 && std::abs(u) < 0.45);
    case 6:
        return inside(
            u, v, {{0.15, -0.65}, {-0.35, 0.08}, {-0.02, 0.08}, {-0.15, 0.65}, {0.35, -0.08}, {0.02, -0.08}});
    case 7:
        return inside(u, v, {{-0.65, 0.4}, {-0.25, -0.45}, {0.0, 0.0}, {0.2, -0.3}, {0.65, 0.4}});
    case 8:
        return std::abs(u) < 0.55 &&
               (std::abs(v) < 0.1 || std::abs(v - 0.36) < 0.1 || std::abs(v + 0.36) < 0.1);
    default:
        return (std::abs(std::abs(u) - 0.3) < 0.08 && std::abs(v) < 0.65) ||
               (std::abs(u) < 0.5 &&
                (std::abs(v + 0.4) < 0.07 || std::abs(v) < 0.07 || std::abs(v - 0.4) < 0.07));
    }
}

// A logo: its badge in the company's colour, lit from the upper left and darkening to the lower
// right inside a dark rim, and the device in its ink. Each pixel takes what most of a 4 x 4 grid
// of samples inside it shows, so the small sizes keep the shapes.
Canvas logoPicture(int logo, int size) {
    Canvas c{uint32_t(size), uint32_t(size), kClear};
    const uint8_t k = uint8_t(logoColour(logo) - 16);
    const Rgb6 field{k / 36, k / 6 % 6, k % 6};
    const uint8_t ink = emblemInk(logo);
    const std::vector<uint8_t> shades{pick(field, -1), pick(field), pick(field, 1)};
    const double rim = std::max(0.08, 2.2 / size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int inBadge = 0, inCore = 0, onDevice = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double u = ((x + (sx + 0.5) / 4) / size) * 2 - 1,
                                 v = ((y + (sy + 0.5) / 4) / size) * 2 - 1;
                    if (!inField(logo, u, v)) continue;
                    ++inBadge;
                    if (inField(logo, u / (1 - rim), v / (1 - rim))) ++inCore;
                    if (inDevice(logo, u, v)) ++onDevice;
                }
            if (inBadge < 8) continue;
            const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
            if (inCore < 8)
                c.fill(x, y, 1, 1, grey(2));
            else if (onDevice >= 8)
                c.fill(x, y, 1, 1, ink);
            else
                c.fill(x, y, 1, 1, ramped(shades, 0.5 - (u + v) * 0.45, x, y));
        }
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

// The info panel writes its pages in white, and their warnings in salmon, over the large logo: the
// logo is a dark plate as large as the panel with the badge laid in low greys by its lightness, dark
// enough under either ink everywhere while the badge still shows.
constexpr uint32_t kPanelW = 238, kPanelH = 215;
constexpr int kPlate = 2, kDarkest = 3, kLightest = 7;
Canvas panelLogo(int logo) {
    Canvas badge = logoPicture(logo, 160);
    for (uint8_t& p : badge.pixels) {
        if (p == kClear) continue;
        const uint16_t c = kitColour555(p);
        const int lightness = 2 * (c >> 10 & 31) + 5 * (c >> 5 & 31) + (c & 31); // 0 .. 248
        p = grey(kDarkest + lightness * (kLightest - kDarkest) / 248);
    }
    Canvas plate(kPanelW, kPanelH, grey(kPlate));
    paste(plate, badge, int(kPanelW - badge.width) / 2, int(kPanelH - badge.height) / 2);
    return plate;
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
        images[0].frames.push_back({{}, {runCodedPiece(panelLogo(logo))}});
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

// A white device on dark colours, a near-black one on light ones.
uint8_t emblemInk(int logo) {
    const uint8_t k = uint8_t(logoColour(logo) - 16);
    const int brightness = 3 * (k / 36) + 6 * (k / 6 % 6) + (k % 6);
    return brightness >= 24 ? kBlack : kWhite;
}

KIT_GENERATOR("company logos and manager portraits", writeCompanyArt);

} // namespace kit
