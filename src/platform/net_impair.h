// The impairment both backends can apply: a seeded stream decides each datagram's fate.
#pragma once
#include "platform/net.h"

#include <cstdint>

namespace plat {

class ImpairStream {
  public:
    explicit ImpairStream(uint64_t seed) : state_(seed ? seed : 1) {}
    // 0..n-1 (n > 0).
    uint32_t below(uint32_t n) { return uint32_t(next() % n); }
    bool chance(uint32_t permille) { return permille && below(1000) < permille; }

  private:
    uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

// How many copies of a datagram go out (0 lost, 2 duplicated) and the delay of each.
struct ImpairFate {
    int copies = 1;
    uint32_t delayMs[2] = {0, 0};
    bool holdBack = false;
};
ImpairFate decideImpairFate(const NetImpairment& impairment, ImpairStream& stream);

} // namespace plat
