// The kit's worlds, built through the game's own operations.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TextTable;

namespace kit {
// The KITCOAL world file's bytes; false with the reason when it could not be built.
bool buildCoalWorld(std::vector<uint8_t>* file, std::string* error);
// The KITRIVALS world file's bytes (three computer chairmen, an idle human, no company yet).
bool buildRivalWorld(std::vector<uint8_t>* file, std::string* error);
// Saves the world being built as a world file in memory, copies its bytes out and tears the world
// down; false when it could not be saved. Its colour preview is the overview of its terrain, or with
// overviewPreview false, water, track and land in three flat colours.
bool takeWorldFile(const char* name, std::vector<uint8_t>* file, bool overviewPreview = false);
// The same for a saved game, as the game saves one at the world's date: the roster's slot table
// counted from the chairmen's seat flags, and every engine on sale to the current company then taken
// as announced, as a game run to that date holds them.
bool takeSavedGameFile(const char* name, std::vector<uint8_t>* file);
// The same for a map, with the colour preview the file chooser shows drawn by the kit. With
// humanInEverySeat its limits admit a human in every chairman's seat: a network game of that many
// machines may start on it.
bool takeMapFile(const char* name, std::vector<uint8_t>* file, bool humanInEverySeat = false);
// The same for a map whose seats are its chairmen's as the editor keeps them: the limits counted from
// each chairman's seat flags (who must sit, whether a computer or a human may), the preview the
// overview of its terrain.
bool takeSeatedMapFile(const char* name, std::vector<uint8_t>* file);
// The flat colour table the kit writes as "FLATC16.DAT": each ground image's colour at 32 lights.
const std::vector<uint16_t>& kitFlatColours();
// Runs a world's build and puts back what a build touches (the game's random stream, the local seat
// and the current company), so the kit's other worlds keep their bytes whatever ran before them.
bool buildKeepingGameState(const std::function<bool()>& build);
// A city founded at the cell as the game founds one, then given a name of the kit's own (the game
// names every new city after a placeholder text, and the editor renames it): stations take their
// names from their city.
uint32_t createNamedKitCity(int32_t x, int32_t y);
// While one lives, the game's texts are the kit's own: the worlds are named from them (stations after
// their cities), whatever table the process holds; the held table comes back afterwards.
class KitTextsInPlace {
  public:
    KitTextsInPlace();
    ~KitTextsInPlace();
    KitTextsInPlace(const KitTextsInPlace&) = delete;
    KitTextsInPlace& operator=(const KitTextsInPlace&) = delete;

  private:
    std::unique_ptr<TextTable> held_;
};
class Output;
// Adds a built world's file to the kit at path, or fails the kit with the reason.
void addWorldFile(Output& out, const std::string& path, bool built, std::vector<uint8_t>& file,
                  const std::string& error);
} // namespace kit
