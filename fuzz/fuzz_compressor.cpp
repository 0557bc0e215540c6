// LZ blocks received from peers: the stated length, the bit stream and its end.
#include "engine/compressor.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint32_t kCap = 1u << 16; // larger stated lengths are refused the same way
    // Exact-size copies, so any read or write past a buffer is reported.
    std::vector<uint8_t> block(data, data + size);
    int64_t stated = lzStoredLength(block.data(), block.size());
    if (stated >= 0 && stated <= kCap) {
        std::vector<uint8_t> out(static_cast<size_t>(stated));
        if (lzDecompress(out.data(), kCap, block.data(), block.size()) != stated) __builtin_trap();
    } else {
        uint8_t none = 0;
        if (lzDecompress(&none, kCap, block.data(), block.size()) != -1) __builtin_trap();
    }

    // The same bytes as a source must come back unchanged.
    std::vector<uint8_t> packed(lzCompressBound(uint32_t(size)));
    size_t n = lzCompress(packed.data(), packed.size(), data, uint32_t(size));
    if (n < 4) __builtin_trap();
    packed.resize(n);
    std::vector<uint8_t> back(size);
    if (lzDecompress(back.data(), uint32_t(size), packed.data(), packed.size()) != int64_t(size) ||
        (size && std::memcmp(back.data(), data, size) != 0))
        __builtin_trap();
    return 0;
}
