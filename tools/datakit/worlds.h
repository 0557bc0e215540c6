// The kit's worlds, built through the game's own operations.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
// The KITCOAL world file's bytes; false with the reason when it could not be built.
bool buildCoalWorld(std::vector<uint8_t>* file, std::string* error);
} // namespace kit
