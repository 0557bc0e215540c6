// The kit's maps (terrain, water, rivers, vegetation and a few cities), made by the game's own
// operations; the benchmarks build the same worlds in memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
constexpr int32_t kKitBenchSide = 384, kKitSmallSide = 64;
// The map file's bytes as the editor saves them; false with the reason when it could not be built.
// The world is torn down afterwards.
bool buildKitMap(int32_t side, const char* name, std::vector<uint8_t>* file, std::string* error);
} // namespace kit
