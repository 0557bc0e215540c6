// The kit's worlds, built through the game's own operations.
#pragma once
#include <cstdint>
#include <functional>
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
// The same for a map, with the colour preview the file chooser shows drawn by the kit. With
// humanInEverySeat its limits admit a human in every chairman's seat: a network game of that many
// machines may start on it.
bool takeMapFile(const char* name, std::vector<uint8_t>* file, bool humanInEverySeat = false);
// Runs a world's build and puts back what a build touches (the game's random stream, the local seat
// and the current company), so the kit's other worlds keep their bytes whatever ran before them.
bool buildKeepingGameState(const std::function<bool()>& build);
class Output;
// Adds a built world's file to the kit at path, or fails the kit with the reason.
void addWorldFile(Output& out, const std::string& path, bool built, std::vector<uint8_t>& file,
                  const std::string& error);
} // namespace kit
