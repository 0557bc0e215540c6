// The game's synchronised random stream, keyed values, and the unsynchronised standard generator.
#pragma once
#include <cstdint>

// The stream's seed: part of the game state every network peer advances identically.
int32_t getRandomSeed();
void setRandomSeed(int32_t seed);

// Next value of the game stream in lo..hi. No draw when lo = hi, two draws when hi - lo is more than
// 32767, else one: the number of draws is synchronised state.
int32_t randomRange(int32_t lo, int32_t hi);

// A value in lo..hi derived from the key alone, the same on every machine; the stream is untouched.
int32_t hashedRandomRange(uint32_t key, int32_t lo, int32_t hi);

// A value in lo..hi from the standard generator, for effects peers need not share.
int32_t randomRangeUnseeded(int32_t lo, int32_t hi);

// Seed back to its start value 7.
void resetRandomState();
