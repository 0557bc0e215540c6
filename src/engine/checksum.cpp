#include "engine/checksum.h"

uint32_t checksum(const void* bytes, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t h = 0, s = 0;
    for (size_t i = 0; i < length; ++i) {
        uint32_t b = p[i];
        // h = 2h + 4 (h >> 24) + b * 0x20001, with the part that waits on nothing but h's last value
        // summed first: the compiler would otherwise put three steps on the chain from one byte to the
        // next instead of two, and saves spend most of their time here.
        uint32_t x = 2 * h + b * 0x20001u;
        asm("" : "+r"(x));
        h = x + (h >> 24) * 4;
        s += b;
    }
    uint32_t t = (s >> 16) + h + s * 0x10001u;
    return t + (t >> 16);
}
