// The kit's fonts: glyph image sets for the ten fonts, and a small double-byte glyph file.
#pragma once
#include "datakit/kit.h"

namespace kit {

// The glyph image set of font 1..10 ("copp6.imb" ... "htra46.imb").
Bytes glyphImageSet(int fontNumber);
// A .fon of three 12 x 12 glyphs without a code table; for tests, never put in the data folder
// (a .fon turns high bytes into double-byte characters for every font of its size).
Bytes smallFonFile();

} // namespace kit
