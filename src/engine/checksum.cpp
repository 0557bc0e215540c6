#include "engine/checksum.h"

uint32_t checksum(const void* bytes, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t h = 0, s = 0;
    for (size_t i = 0; i < length; ++i) {
        uint32_t b = p[i];
        h = ((h & 0xFF000000u) >> 22) + 2 * h + b * 0x20001u;
        s += b;
    }
    uint32_t t = (s >> 16) + h + s * 0x10001u;
    return t + (t >> 16);
}
