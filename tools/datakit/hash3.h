// A well-mixed 32-bit value from three integers, for generated pictures and fields that must come
// out the same on every machine.
#pragma once
#include <cstdint>

namespace kit {

inline uint32_t hash3(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ b * 0x85EBCA77u ^ c * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

} // namespace kit
