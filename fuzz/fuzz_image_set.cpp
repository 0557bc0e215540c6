// Image files (.imb): the loader's checks, then drawing every image in every variant, so a file
// that passes the loader can never make a blitter read or write outside its buffers.
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/image_set.h"
#include "engine/palette.h"
#include "engine/pixel_format.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
// Draws up to eight images of a parsed file onto a 16-bit and an 8-bit bitmap, at each level and
// in three modes. Targets holds what the drawing borrows: both bitmaps, one palette set per depth
// and the shade tables. It is built once and outlives each parsed set, because the images and the
// global shade tables point into it.
struct Targets {
    Bitmap wide, bytes;
    std::unique_ptr<PaletteSet> colours16, colours8;
    uint16_t shade16[65536];
    uint8_t shade8[256];
    Targets() {
        wide.init(Bitmap::kPlain, 48, 40, false);
        bytes.init(Bitmap::kPlain, 48, 40, true);
        std::vector<uint16_t> c(256);
        // The largest entry is 255 * 131 = 33405, which still fits 16 bits.
        for (int i = 0; i < 256; ++i) c[size_t(i)] = uint16_t(i * 131);
        uint8_t map[kPaletteSlots];
        std::memset(map, 0, sizeof map);
        auto file = encodePaletteSet(map, c);
        setPixelFormatMasks(0xF800, 0x07E0, 0x001F);
        colours16 = parsePaletteSet(file.data(), file.size(), nullptr);
        g_isPalettized = true;
        // The same palette file is parsed a second time in palettized mode; the 5-6-5 masks come
        // back afterwards.
        setPixelFormatMasks(0, 0, 0);
        colours8 = parsePaletteSet(file.data(), file.size(), nullptr);
        g_isPalettized = false;
        setPixelFormatMasks(0xF800, 0x07E0, 0x001F);
        for (int i = 0; i < 65536; ++i) shade16[i] = uint16_t(i >> 1);
        for (int i = 0; i < 256; ++i) shade8[i] = uint8_t(i >> 1);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Targets t;
    std::string why;
    auto set = parseImageSet(data, size, &why);
    if (!set) return 0;
    g_animationTick = 3;
    g_lastAnimationTick = 2;
    for (size_t n = 0; n < set->images.size() && n < 8; ++n) {
        ImageRecord& image = set->images[n];
        for (int depth = 0; depth < 2; ++depth) {
            Bitmap& target = depth ? t.bytes : t.wide;
            image.paletteSet = depth ? t.colours8.get() : t.colours16.get();
            for (auto& table : g_shadeTables) table = depth ? static_cast<const void*>(t.shade8) : t.shade16;
            for (uint32_t level = 0; level < kLevels; ++level) {
                for (uint32_t mode : {3u, 5u, 6u}) {
                    uint32_t tint = mode == 5 ? kNoTint : 7;
                    drawImage(&image, &target, 10, 12, false, 0, 0, 0, 0, 16, level, mode, tint);
                    // This call starts left of the bitmap at -7 and low down at 30 of its 40 rows,
                    // so clipping has work to do.
                    drawImage(&image, &target, -7, 30, true, 3, 4, 40, 33, 20, level, mode, tint);
                }
            }
            frameWidth(&image, 0);
        }
        // The palette set belongs to t, so the image drops the borrowed pointer before set is
        // destroyed.
        image.paletteSet = nullptr;
    }
    return 0;
}
