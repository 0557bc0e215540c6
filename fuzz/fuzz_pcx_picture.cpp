// PCX pictures for the terrain import from outside bytes: whatever the header claims, the reader stays
// within the bytes and the buffers it made, and a picture it takes has the shape it reports.
#include "editor/pcx_import.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::vector<uint8_t>> planes;
    std::vector<uint8_t> palette;
    uint32_t width = 0, height = 0, count = 0;
    if (!decodePcx(data, size, planes, width, height, count, palette)) return 0;
    if (planes.size() != count || (count != 1 && count != 3) || width % 2 || width > kMaxPcxSide + 1 ||
        height > kMaxPcxSide || palette.size() != (count == 1 ? 768u : 0u))
        __builtin_trap();
    for (const auto& plane : planes)
        if (plane.size() != size_t(width) * height) __builtin_trap();
    return 0;
}
