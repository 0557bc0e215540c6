// Golden comparisons of screens: the screen (or any bitmap) is written as the game's own PCX
// screen shot and the file's bytes hashed. Regenerate a golden value only on purpose.
#pragma once
#include "engine/bitmap.h"
#include "engine/pcx.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string screenshotHash(const Bitmap& source = g_backBuffer, bool twentyFourBit = false) {
    const char* name = "screenshot-for-hash.pcx";
    if (writePcxScreenshot(name, source, twentyFourBit, 0, 0, int32_t(source.width),
                           int32_t(source.height)) != 0)
        return "<not written>";
    auto bytes = plat::readWholeFile(name);
    plat::removeFile(name);
    if (!bytes) return "<not read>";
    // KDX_KEEP_SHOTS=DIR keeps each hashed picture, so a changed golden is looked at before it is re-pinned.
    if (const char* keep = std::getenv("KDX_KEEP_SHOTS")) {
        static int kept = 0;
        const std::string path = std::string(keep) + "/shot_" + std::to_string(++kept) + ".pcx";
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes->data(), 1, bytes->size(), f);
            std::fclose(f);
        }
    }
    uint64_t h = 14695981039346656037ull; // FNV-1a, 64 bits
    for (uint8_t b : *bytes)
        h = (h ^ b) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}
