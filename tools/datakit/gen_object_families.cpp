// The vegetation and object families of the map, one image set per family and view rotation
// ("treoak_1.imb" ... "city__4.imb", names from the map view's table): 32 pictures each, one per
// content subtype, growing with it; each family has its own shape and colours, and the rotation
// shifts the light side so the four sets can be told apart.
#include "datakit/gen_images.h"
#include "mapview/terrain_tables.h"

#include <algorithm>
#include <string>

namespace kit {

namespace {

constexpr uint8_t cube(int r, int g, int b) {
    return uint8_t(16 + 36 * r + 6 * g + b);
}

struct FamilyLook {
    uint8_t crown, light, trunk;
    int shape; // 0 round crown, 1 cone, 2 low bush, 3 palm, 4 cactus, 5 rows of crops, 6 fence
};
constexpr FamilyLook kLooks[kObjectFamilies - 1] = {
    {cube(0, 3, 0), cube(1, 4, 1), cube(2, 1, 0), 0}, // oak
    {cube(0, 2, 1), cube(0, 3, 1), cube(2, 1, 0), 1}, // pine
    {cube(1, 3, 0), cube(2, 4, 1), cube(2, 1, 0), 2}, // scrub and crops
    {cube(1, 4, 0), cube(2, 5, 1), cube(3, 2, 1), 3}, // palm
    {cube(1, 3, 1), cube(2, 4, 2), cube(1, 3, 1), 4}, // cactus
    {cube(2, 3, 0), cube(3, 4, 1), cube(2, 1, 0), 2}, // brush
    {cube(2, 3, 1), cube(3, 4, 2), cube(2, 1, 0), 0}, // mesquite
    {cube(0, 2, 0), cube(0, 3, 0), cube(1, 1, 0), 0}, // rainforest
    {cube(1, 2, 1), cube(1, 3, 2), cube(1, 1, 0), 0}, // swamp trees
    {cube(3, 4, 0), cube(4, 5, 1), cube(2, 2, 0), 5}, // produce fields
    {cube(1, 2, 0), cube(2, 3, 1), cube(2, 1, 1), 3}, // rubber
    {cube(0, 3, 1), cube(1, 4, 1), cube(2, 1, 0), 2}, // coffee
    {cube(3, 2, 1), cube(4, 3, 2), cube(2, 1, 0), 6}, // town fences and yards
};

Canvas picture(const FamilyLook& look, int subtype, int rotation) {
    constexpr int kW = 32, kH = 40;
    Canvas c(kW, kH);
    const int size = 6 + (subtype % 9) * 2 / 2 + subtype / 9; // grows with the subtype
    const int cx = kW / 2, base = kH - 2;
    auto lit = [&](int x) { return ((x < cx) == (rotation % 2 == 0)) ? look.light : look.crown; };
    switch (look.shape) {
    case 0: // trunk and round crown
        c.fill(cx - 1, base - size, 3, size, look.trunk);
        for (int y = -size; y <= size; ++y)
            for (int x = -size; x <= size; ++x)
                if (x * x + y * y <= size * size && base - size * 2 + y >= 0)
                    c.pixels[size_t(base - size * 2 + y) * kW + size_t(std::clamp(cx + x, 0, kW - 1))] = lit(cx + x);
        break;
    case 1: // cone
        c.fill(cx - 1, base - 3, 3, 3, look.trunk);
        for (int y = 0; y < size * 3 && base - 3 - y >= 0; ++y)
            for (int x = -(size * 3 - y) / 3; x <= (size * 3 - y) / 3; ++x)
                c.pixels[size_t(base - 3 - y) * kW + size_t(std::clamp(cx + x, 0, kW - 1))] = lit(cx + x);
        break;
    case 3: // palm: tall trunk, fronds
        c.fill(cx - 1, std::max(base - size * 2, 0), 2, size * 2, look.trunk);
        for (int k = -size; k <= size; ++k)
            c.pixels[size_t(std::max(base - size * 2 + std::abs(k) / 2, 0)) * kW + size_t(std::clamp(cx + k, 0, kW - 1))] =
                lit(cx + k);
        break;
    case 4: // cactus: column with arms
        c.fill(cx - 2, std::max(base - size * 2, 0), 4, size * 2, look.crown);
        c.fill(cx - 6, base - size, 4, 2, look.light);
        c.fill(cx + 2, base - size - 3, 4, 2, look.light);
        break;
    case 5: // rows of a field
        for (int row = 0; row < 4; ++row)
            c.fill(2, base - 4 * row - 2, kW - 4, 2, row % 2 ? look.crown : look.light);
        break;
    case 6: // a fence: posts and rails
        for (int x = 2; x < kW - 2; x += 6)
            c.fill(x, base - 8, 2, 8, look.trunk);
        c.fill(2, base - 7, kW - 4, 1, look.light);
        c.fill(2, base - 4, kW - 4, 1, look.light);
        break;
    default: // low bush
        for (int y = 0; y < size; ++y)
            for (int x = -size + y / 2; x <= size - y / 2; ++x)
                c.pixels[size_t(base - y) * kW + size_t(std::clamp(cx + x, 0, kW - 1))] = lit(cx + x);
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
