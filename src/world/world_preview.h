// The world file's colour preview, drawn as the overview map draws the terrain, from the world's cells
// and heights and the kit's flat colours alone: a program with no view (kdx-sim, the kit) writes the
// same picture as the game, whatever the display.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The overview's shading noise: for each terrain type, light (0..31) and variant (0..31), the colour of
// the type's first plain ground image at that light, the variants above 0 moved by one or two steps per
// channel. The draws come from the game stream seeded with 123, put back after: every build gives the
// same noise and the stream is left as it was. `flat(image, light, rgb)` gives the image's colour as
// 5-bit channels; `put(entry, rgb)` takes entry ((type x 32) + light) x 32 + variant.
void buildTerrainNoise(const std::function<void(int32_t image, int32_t light, int32_t rgb[3])>& flat,
                       const std::function<void(size_t entry, const int32_t rgb[3])>& put);

// The noise variant (0..31) of pixel (column, row) of a picture whose rows start at firstColumn.
uint32_t overviewNoise(int32_t row, int32_t firstColumn, int32_t column);

// The whole map into side x side pixels of 5-5-5 colour (u16, little-endian) in rows of rowPixels,
// a non-square map centred; blank (all 0) while no pack holds the flat colours.
void drawWorldPreview(uint8_t* out, int32_t side, int32_t rowPixels);
// The same from a flat colour table laid out as "FLATC16.DAT" after its header (5-5-5 colours by ground
// image and light): the kit draws its maps' previews from the table it writes, before any pack holds it.
void drawWorldPreviewIn(const std::vector<uint16_t>& flat, uint8_t* out, int32_t side, int32_t rowPixels);
