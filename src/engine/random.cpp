#include "engine/random.h"

#include "engine/hooks.h"

#include <cstdlib>

namespace {
constexpr int32_t kStartSeed = 7;
int32_t g_randomSeed = kStartSeed;

int32_t draw15() {
    g_randomSeed = static_cast<int32_t>(static_cast<uint32_t>(g_randomSeed) * 1103515245u + 12345u);
    return (g_randomSeed >> 16) & 0x7FFF;
}

int32_t keyed15(uint32_t key) {
    return (static_cast<int32_t>(12345u - key * 1043968403u) >> 16) & 0x7FFF;
}

// hi - lo as the 32-bit difference the stream's callers have always used (it wraps).
int32_t span(int32_t lo, int32_t hi) {
    return static_cast<int32_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo));
}

int32_t plusLo(uint32_t v, int32_t lo) {
    return static_cast<int32_t>(v + static_cast<uint32_t>(lo));
}

int32_t wide(int32_t a, int32_t b, int32_t lo, int32_t hi) {
    uint32_t size = static_cast<uint32_t>(span(lo, hi)) + 1u;
    return plusLo(((static_cast<uint32_t>(a) << 15) | static_cast<uint32_t>(b)) % size, lo);
}

// One 15-bit value r taken into lo..hi. hi = lo - 1 (a full 32-bit span, or lo just above hi) has
// a range size of 0: there is nothing to divide by, so lo > hi gives lo and a full span lo + r.
int32_t narrow(int32_t r, int32_t lo, int32_t hi) {
    int32_t size = static_cast<int32_t>(static_cast<uint32_t>(span(lo, hi)) + 1u);
    if (size == 0) return lo > hi ? lo : plusLo(static_cast<uint32_t>(r), lo);
    return plusLo(static_cast<uint32_t>(r % size), lo);
}
} // namespace

int32_t getRandomSeed() {
    return g_randomSeed;
}
void setRandomSeed(int32_t seed) {
    g_randomSeed = seed;
}
void resetRandomState() {
    g_randomSeed = kStartSeed;
}

int32_t randomRange(int32_t lo, int32_t hi) {
    if (span(lo, hi) > 32767) {
        int32_t a = draw15();
        int32_t b = draw15();
        return wide(a, b, lo, hi);
    }
    if (hi == lo) return hi;
    return narrow(draw15(), lo, hi);
}

int32_t hashedRandomRange(uint32_t key, int32_t lo, int32_t hi) {
    // Older peers go on with the negative range; the session only drops that once all are newer.
    if (hi < lo && getSessionMinimumVersion() >= 9005) return lo;
    if (span(lo, hi) > 32767) return wide(keyed15(key), keyed15(key + 7), lo, hi);
    if (hi == lo) return hi;
    return narrow(keyed15(key), lo, hi);
}

int32_t randomRangeUnseeded(int32_t lo, int32_t hi) {
    if (hi == lo) return hi;
    if (hi < lo) return lo;
    uint64_t size = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    uint64_t v;
    if (size > 32768) {
        uint64_t first = std::rand() & 0x7FFF;
        uint64_t second = std::rand() & 0x7FFF;
        v = ((first << 15) | second) % size;
    } else {
        v = static_cast<uint64_t>(std::rand()) % size;
    }
    return plusLo(static_cast<uint32_t>(v), lo);
}
