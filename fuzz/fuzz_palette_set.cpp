// Palette files (PALT%04d.PAL): the loader's checks, then every slot's colour table in both depths.
#include "engine/palette.h"
#include "engine/pixel_format.h"

// Parses one palette set and reads the last entry of 40 slots' tables, first as 16-bit colours and
// then as 8-bit ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_isPalettized = false;
    setPixelFormatMasks(0x7C00, 0x03E0, 0x001F);
    auto set = parsePaletteSet(data, size, nullptr);
    if (!set) return 0;
    preparePaletteSet(*set);
    // Volatile keeps the table reads from being optimised away, as nothing uses the sum.
    volatile uint32_t sum = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t slot = 0; slot < 40; ++slot) {
            const void* table = Palette::colors(*set, slot);
            sum = sum + (pass ? static_cast<const uint8_t*>(table)[255] : static_cast<const uint16_t*>(table)[255]);
        }
        g_isPalettized = true;
        setPixelFormatMasks(0, 0, 0);
        // The tables were made for the previous pixel format, so the set is marked stale once that
        // changes.
        set->stale = true;
    }
    g_isPalettized = false;
    return 0;
}
