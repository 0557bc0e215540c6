/*
 * Draws the fate of one datagram from a seeded stream, and reads the impairment settings from
 * text.
 */
#include "platform/net_impair.h"

#include <cstdio>

namespace plat {

ImpairFate decideImpairFate(const NetImpairment& im, ImpairStream& s) {
    ImpairFate fate;
    if (s.chance(im.lossPermille)) {
        fate.copies = 0;
        return fate;
    }
    if (s.chance(im.duplicatePermille)) fate.copies = 2;
    for (int i = 0; i < fate.copies; ++i)
        fate.delayMs[i] = im.lagMs + (im.jitterMs ? s.below(im.jitterMs + 1) : 0);
    fate.holdBack = s.chance(im.reorderPermille);
    return fate;
}

bool parseNetImpairment(const char* text, NetImpairment& out) {
    if (!text) return false;
    unsigned loss = 0, dup = 0, reorder = 0, lag = 0, jitter = 0;
    unsigned long long seed = 1;
    // sscanf returns the number of fields read: five are enough and leave the seed at 1, and out
    // is written only when the permille values are in range.
    int n = std::sscanf(text, "%u,%u,%u,%u,%u,%llu", &loss, &dup, &reorder, &lag, &jitter, &seed);
    if (n < 5 || loss > 1000 || dup > 1000 || reorder > 1000) return false;
    out = NetImpairment{loss, dup, reorder, lag, jitter, seed};
    return true;
}

} // namespace plat
