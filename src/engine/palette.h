// Palette sets (PALT%04d.PAL): up to 35 palette slots mapped onto 256-colour palettes,
// converted once to the display's native colours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr size_t kPaletteSlots = 35;
constexpr uint8_t kNoPalette = 255;
constexpr uint32_t kDefaultPaletteSlot = 16;

struct PaletteSet {
    uint32_t count = 0;
    uint32_t packItem = 0; // name hash of the pack item it came from
    bool stale = false;
    bool convertedPalettized = false; // converted for an 8-bit display...
    int32_t loadedColorTables = -1;   // ...with these colour tables in force
    bool prepared = false;
    uint8_t indexMap[kPaletteSlots] = {};
    // The colours as stored (RGB555), kept so a stale set converts again without re-reading.
    std::vector<uint16_t> source;
    // count x 256 native colours: 16-bit values, or palette indices in 8-bit mode.
    std::vector<uint16_t> colors16;
    std::vector<uint8_t> colors8;
};

// Parses and converts a palette file image. Refuses (null, reason in *error) a file whose count,
// size or slot map do not fit.
std::unique_ptr<PaletteSet> parsePaletteSet(const uint8_t* data, size_t size, std::string* error);
// Converts the stored colours for the pixel format in force (also after a format change).
void convertPaletteSet(PaletteSet& set);
// Counts conversions and pending reconversions of any palette set: a picture kept from drawn colours
// is stale once it moves.
extern uint32_t g_paletteGeneration;
// Colour 0 of every palette draws black; stays so across reconversions.
void preparePaletteSet(PaletteSet& set);
// Marks the set for conversion at its next use, unless nothing it depends on has changed.
void refreshPaletteSet(PaletteSet& set);

namespace Palette {
// The native colour table of a slot: 256 uint16_t in 16-bit mode, 256 uint8_t in 8-bit mode.
const void* colors(PaletteSet& set, uint32_t slot);
} // namespace Palette

// The file image of a palette set: the kit's writer, which round-trips with parsePaletteSet.
std::vector<uint8_t> encodePaletteSet(const uint8_t (&indexMap)[kPaletteSlots],
                                      const std::vector<uint16_t>& colours555);
