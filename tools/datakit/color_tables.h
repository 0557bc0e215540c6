// The kit's 8-bit palettes and their nearest-colour tables.
#pragma once
#include "datakit/kit.h"

namespace kit {

Bytes kitPalette(int number);
// Palette index nearest to each 5-5-5 colour, ties to the lower index.
Bytes nearestColorTable(const Bytes& palette);

} // namespace kit
