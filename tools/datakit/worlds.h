// The kit's worlds, built through the game's own operations.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
// The KITCOAL world file's bytes; false with the reason when it could not be built.
bool buildCoalWorld(std::vector<uint8_t>* file, std::string* error);
// The KITRIVALS world file's bytes (three computer chairmen, an idle human, no company yet).
bool buildRivalWorld(std::vector<uint8_t>* file, std::string* error);
// Saves the world being built as a world file in memory, copies its bytes out and tears the world
// down; false when it could not be saved.
bool takeWorldFile(const char* name, std::vector<uint8_t>* file);
} // namespace kit
