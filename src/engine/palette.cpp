/*
 * Turns palette file images into sets of RGB555 colours and converts those into tables for the
 * display's pixel format. The source colours stay in the set, so a conversion can be repeated when
 * the format changes. A lookup maps a slot to a palette and first reconverts a set marked stale.
 * Once a set is prepared, each conversion blackens entry 0 of its palettes again.
 */
#include "engine/palette.h"

#include "engine/color.h"
#include "engine/pixel_format.h"

namespace {
constexpr size_t kHeaderSize = 4 + kPaletteSlots;
constexpr size_t kPaletteBytes = 256 * 2;

uint32_t readU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

void zeroEntryZero(PaletteSet& set) {
    for (uint32_t i = 0; i < set.count; ++i) {
        if (set.convertedPalettized)
            set.colors8[size_t(i) * 256] = 0;
        else
            set.colors16[size_t(i) * 256] = 0;
    }
}
} // namespace

std::unique_ptr<PaletteSet> parsePaletteSet(const uint8_t* data, size_t size, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return nullptr;
    };
    if (size < kHeaderSize) return fail("palette file shorter than its header");
    uint32_t count = readU32(data);
    if (count == 0) return fail("palette file holds no palette");
    // Dividing the space left avoids overflow in count * 512. Two palettes need 39 + 1024 = 1063
    // bytes; extra bytes at the end are ignored.
    if (count > (size - kHeaderSize) / kPaletteBytes) return fail("palette count exceeds the file");
    auto set = std::make_unique<PaletteSet>();
    set->count = count;
    for (size_t i = 0; i < kPaletteSlots; ++i) {
        uint8_t n = data[4 + i];
        // Keeps every mapped slot below count, which the lookup relies on when it indexes the
        // tables without a check.
        if (n != kNoPalette && n >= count) return fail("palette slot names a palette the file lacks");
        set->indexMap[i] = n;
    }
    set->source.resize(size_t(count) * 256);
    const uint8_t* p = data + kHeaderSize;
    for (size_t i = 0; i < set->source.size(); ++i)
        set->source[i] = uint16_t(p[2 * i] | p[2 * i + 1] << 8);
    convertPaletteSet(*set);
    return set;
}

uint32_t g_paletteGeneration = 0;

void convertPaletteSet(PaletteSet& set) {
    ++g_paletteGeneration;
    set.convertedPalettized = g_pixelFormat == 6;
    set.loadedColorTables = g_loadedColorTables;
    set.colors16.clear();
    set.colors8.clear();
    if (set.convertedPalettized) {
        set.colors8.resize(set.source.size());
        // Masking bit 15 keeps the table index within 0..32767.
        for (size_t i = 0; i < set.source.size(); ++i)
            set.colors8[i] = g_rgbto8[set.source[i] & 0x7FFF];
    } else {
        set.colors16.resize(set.source.size());
        for (size_t i = 0; i < set.source.size(); ++i) {
            uint16_t c = set.source[i];
            switch (g_pixelFormat) {
            case 1:
                set.colors16[i] = c;
                break;
            case 0:
                // 555 to 565: red and green move up one bit, blue stays, and green's new low bit
                // is 0. White 0x7FFF becomes 0xFFDF.
                set.colors16[i] = uint16_t(((c & 0xFFE0) * 2) | (c & 31));
                break;
            default:
                set.colors16[i] = uint16_t(convert555ToNative(c));
                break;
            }
        }
    }
    set.stale = false;
    // The loops above have just rewritten entry 0 from the source, so a prepared set needs its
    // zeros put back.
    if (set.prepared) zeroEntryZero(set);
}

void preparePaletteSet(PaletteSet& set) {
    if (set.prepared) return;
    set.prepared = true;
    zeroEntryZero(set);
}

void refreshPaletteSet(PaletteSet& set) {
    // Only an 8-bit set with unchanged colour tables skips the work; a set converted to 16 bits is
    // always converted again.
    if (set.convertedPalettized && g_pixelFormat == 6 && set.loadedColorTables == g_loadedColorTables) {
        set.stale = false;
        return;
    }
    convertPaletteSet(set);
}

const void* Palette::colors(PaletteSet& set, uint32_t slot) {
    // Slots past the map fall back like unmapped ones.
    uint8_t n = slot < kPaletteSlots ? set.indexMap[slot] : kNoPalette;
    if (n == kNoPalette) n = set.indexMap[kDefaultPaletteSlot];
    // Last resort after the slot's own entry and slot 16. Palette 0 exists in any parsed set,
    // since a count of 0 is refused.
    if (n == kNoPalette) n = 0;
    // Must come before the table is chosen, as a reconversion can switch between colors8 and
    // colors16. The returned pointer is good only until the next conversion.
    if (set.stale) refreshPaletteSet(set);
    if (set.convertedPalettized) return set.colors8.data() + size_t(n) * 256;
    return set.colors16.data() + size_t(n) * 256;
}

std::vector<uint8_t> encodePaletteSet(const uint8_t (&indexMap)[kPaletteSlots],
                                      const std::vector<uint16_t>& colours555) {
    // A trailing partial palette is dropped: 300 colours give a count of 1 and 256 colours
    // written.
    uint32_t count = uint32_t(colours555.size() / 256);
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + size_t(count) * kPaletteBytes);
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(count >> (8 * i)));
    out.insert(out.end(), indexMap, indexMap + kPaletteSlots);
    for (size_t i = 0; i < size_t(count) * 256; ++i) {
        out.push_back(uint8_t(colours555[i]));
        out.push_back(uint8_t(colours555[i] >> 8));
    }
    return out;
}
