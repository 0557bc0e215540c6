// Double-byte glyph files (.fon): the code table and glyph bytes against the file size, then text
// drawn through them, whose bytes pick glyph numbers.
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/markup.h"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DoubleByteTable table;
    if (!parseFonFile(data, size, &table)) return 0;
    Font font;
    font.number = 1, font.height = 6, font.descent = 1, font.lineGap = 4;
    font.doubleByteSize = 12;
    font.doubleByteGlyphs = table.glyphs.data();
    font.doubleByteGlyphBytes = table.glyphs.size();
    if (table.hasCodes) {
        font.doubleByteCodes = table.codes.data();
        font.doubleByteCount = uint32_t(table.codes.size());
    }
    // The text: the header's first bytes, so every input also names glyphs.
    std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 48));
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    Bitmap target{};
    target.init(Bitmap::kPlain, 40, 30, true);
    std::memset(target.pixels, 0, 40 * 30);
    Font::drawText(&font, &target, text.c_str(), 0, 0, 40, 30, 0, 2, 1, false, 0, 0, 0, 0, 0);
    Font::drawText(&font, &target, text.c_str(), -5, 3, 50, 20, 0, 0, 0, true, 0, 0, 39, 29, 0);
    target.freePixels();
    return 0;
}
